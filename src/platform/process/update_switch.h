// The switch Plakato starts the updater with, filled with its version times
// 100 (300 for 3.00). Both programs take it from here.
#pragma once

inline constexpr wchar_t UpdateSwitchFormat[] = L"/do-some-magic#%u";
