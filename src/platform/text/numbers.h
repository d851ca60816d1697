// Locale-free number formatting and parsing. The desktop's locale never
// changes how a number is written or read: a German desktop still writes
// "120.5".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// '0' to '9': the digits of numbers as they are written and read here.
inline bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

std::wstring FormatInt(long long value);
// As printf's "%.<decimals>f", rounding half away from zero on the exact
// binary value, never "-0.0" for a value that rounds to zero.
std::wstring FormatFixed(double value, int decimals);

// Strict whole-text parsing: optional sign, decimal digits, nothing else (no
// blanks, no hex). Empty, malformed or out-of-range text gives nullopt.
std::optional<int> ParseInt(std::wstring_view text);
std::optional<long long> ParseInt64(std::wstring_view text);
// Strict whole-text decimal: [+-]digits[.digits][(e|E)[+-]digits], at least
// one digit before or after the point. No hex, inf or nan; a result beyond
// the range of double gives nullopt.
std::optional<double> ParseDouble(std::wstring_view text);

// Leading-prefix forms, as the C library's wcstol/wcstod read: leading white
// space skipped, the longest valid prefix taken, 0 when there is none; never
// hex, inf or nan. `consumed` (when given) receives the characters used,
// white space included, 0 when no number was read.
// ParseLeadingInt clamps to the range of int.
int ParseLeadingInt(std::wstring_view text, size_t* consumed = nullptr);
// ParseLeadingDouble clamps a value beyond double's range to +-DBL_MAX.
double ParseLeadingDouble(std::wstring_view text, size_t* consumed = nullptr);

// Conversion to int that clamps first (NaN gives 0), for every double that
// becomes a device unit or an index.
int ClampToInt(double value);

}  // namespace platform
