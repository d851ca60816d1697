// The display scale factors, set once at start-up from the screen's
// horizontal dots per inch and read by every layout and control font.
#pragma once

// Factor by which layouts multiply their pixel metrics.
extern double LayoutScale;
// Divisor of the controls' font sizes (tenths of a point).
extern double FontDivisor;

void SetDisplayScale(int dotsPerInch);

// A size in tenths of a point divided by FontDivisor, truncated.
int ScaledFontSize(int tenthsOfPoint);
