/*
 * Formats and parses decimal numbers without consulting the locale. Integer parsing is done by
 * hand with overflow checks. Decimal parsing first measures the accepted syntax with
 * DecimalLength, then narrows the ASCII text and converts it with std::from_chars, using
 * DecimalMagnitude to choose between infinity and zero when the value is out of range. FormatFixed
 * prints the exact decimal expansion of a double with std::to_chars and rounds that digit string
 * itself. The strict parsers reject anything that is not a whole number, while the leading forms
 * take a prefix and clamp instead of failing.
 */
#include "platform/text/numbers.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/text/text_edit.h"

namespace platform {

namespace {

std::wstring Widen(const char* first, const char* last) {
    return std::wstring(first, last);
}

// Length of the decimal number at the start of `text`:
// [+-]digits[.digits][(e|E)[+-]digits] with at least one mantissa digit.
// An exponent without digits is not part of the number. 0 when there is none.
size_t DecimalLength(std::wstring_view text) {
    // "-.5x" gives 3, "1e" gives 1 because the 'e' is left over, "2e+7z" gives 4, and "." or "+"
    // give 0.
    size_t i = 0;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        ++i;
    }
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i, ++digits;
    }
    if (i < text.size() && text[i] == L'.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i, ++digits;
        }
    }
    // Digits on either side of the point count, so ".5" and "5." are numbers but "." is not.
    if (digits == 0) {
        return 0;
    }
    if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == L'+' || text[j] == L'-')) {
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    return i;
}

// Decimal exponent of the first significant digit of an unsigned number
// checked by DecimalLength ("123" gives 2, "0.05e-3" gives -5); large
// exponents are capped, which keeps the sign right.
long long DecimalMagnitude(const char* first, const char* last) {
    // For "123" there are 3 integer digits and the first significant digit is at index 0, giving
    // 3-0-1 = 2; for "0.05e-3" there is 1 integer digit, the first significant digit is at index 2
    // and the exponent is -3, giving 1-2-1-3 = -5.
    long long integerDigits = 0;
    long long firstSignificant = -1;
    long long index = 0;
    bool seenPoint = false;
    const char* p = first;
    for (; p < last && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            seenPoint = true;
            continue;
        }
        if (!seenPoint) {
            ++integerDigits;
        }
        if (*p != '0' && firstSignificant < 0) {
            firstSignificant = index;
        }
        ++index;
    }
    long long exponent = 0;
    if (p < last) {
        ++p;
        const bool negative = *p == '-';
        if (*p == '+' || *p == '-') {
            ++p;
        }
        for (; p < last; ++p) {
            // Capping at 10^12 keeps the multiplication from overflowing while leaving the
            // magnitude far outside double's range either way.
            exponent = std::min<long long>(exponent * 10 + (*p - '0'), 1'000'000'000'000LL);
        }
        if (negative) {
            exponent = -exponent;
        }
    }
    // An all-zero mantissa has no significant digit; LLONG_MIN makes it count as tiny.
    if (firstSignificant < 0) {
        return LLONG_MIN;
    }
    return integerDigits - firstSignificant - 1 + exponent;
}

// Converts a text already checked by DecimalLength. Beyond double's range
// gives +-infinity; below it gives (signed) zero or a subnormal.
double ConvertDecimal(std::wstring_view number) {
    std::string narrow;
    narrow.reserve(number.size());
    for (wchar_t c : number) {
        // The text has passed DecimalLength, so every character is ASCII and narrows unchanged.
        narrow.push_back(static_cast<char>(c));
    }
    const char* first = narrow.data();
    const char* last = first + narrow.size();
    const bool negative = *first == '-';
    // from_chars accepts no '+', so the sign is removed here and put back on the result; this also
    // gives -0.0 for "-0".
    if (*first == '+' || *first == '-') {
        ++first;
    }
    double value = 0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // On out of range, from_chars leaves value untouched, so the magnitude decides: "1e400"
    // (magnitude 400) gives infinity and "1e-400" (magnitude -400) gives zero.
    if (result.ec == std::errc::result_out_of_range) {
        value = DecimalMagnitude(first, last) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

template <typename T>
std::optional<T> ParseWholeInteger(std::wstring_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    // Empty text and a sign on its own are rejected.
    if (i == text.size()) {
        return std::nullopt;
    }
    // Accumulate towards the sign so that the most negative value fits.
    T value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) {
            return std::nullopt;
        }
        const T digit = static_cast<T>(text[i] - L'0');
        if (negative) {
            // For int, "-2147483648" reaches value -214748364 before its last digit; the bound
            // (INT_MIN+8)/10 is also -214748364, so the check passes and value becomes INT_MIN. A
            // final 9 raises the bound to -214748363, and the parse fails.
            if (value < (std::numeric_limits<T>::min() + digit) / 10) {
                return std::nullopt;
            }
            value = value * 10 - digit;
        } else {
            // For "2147483648" the bound (INT_MAX-8)/10 is 214748363, which 214748364 exceeds, so
            // the parse fails.
            if (value > (std::numeric_limits<T>::max() - digit) / 10) {
                return std::nullopt;
            }
            value = value * 10 + digit;
        }
    }
    return value;
}

}  // namespace

std::wstring FormatInt(long long value) {
    // 32 bytes hold the longest long long, which is 20 characters with its sign, so to_chars
    // cannot run out of room.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return Widen(buffer, result.ptr);
}

std::wstring FormatFixed(double value, int decimals) {
    if (std::isnan(value)) {
        return L"nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? L"-inf" : L"inf";
    }
    decimals = std::clamp(decimals, 0, 100);
    // The exact decimal expansion of the binary value, so that rounding sees
    // the true digits: 0.125 rounds to 0.13 and 2.675 (really 2.67499...) to
    // 2.67. A double never needs more than 1074 fraction digits.
    int exponent = 0;
    // frexp gives value = m * 2^exponent with m in [0.5, 1). The lowest bit of a normal double is
    // 2^(exponent-53), whose exact decimal needs 53-exponent fraction digits; 0.125 has exponent
    // -2 and gets 55 digits.
    std::frexp(value, &exponent);
    const int exactDigits = std::clamp(53 - exponent, decimals + 1, 1100);
    // The extra 400 bytes hold the integer part, which is at most 309 digits for the largest
    // double, and the point.
    std::vector<char> buffer(static_cast<size_t>(exactDigits) + 400);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                      std::fabs(value), std::chars_format::fixed, exactDigits);
    std::string digits(buffer.data(), result.ptr);
    const size_t point = digits.find('.');
    // exactDigits is at least decimals+1, so the digit after the last kept one exists. Because the
    // digits are exact, a '5' or more means at least half, and rounding the magnitude up moves
    // away from zero since the sign is added later.
    const bool roundUp = digits[point + 1 + static_cast<size_t>(decimals)] >= '5';
    digits.resize(decimals == 0 ? point : point + 1 + static_cast<size_t>(decimals));
    if (roundUp) {
        size_t i = digits.size();
        // Carries move left across the point and turn each '9' into '0'; a carry out of the first
        // digit prepends '1', so 9.96 at one decimal goes from "9.9" to "10.0".
        for (;;) {
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                break;
            }
            --i;
            if (digits[i] == '.') {
                continue;
            }
            if (digits[i] == '9') {
                digits[i] = '0';
                continue;
            }
            ++digits[i];
            break;
        }
    }
    // A negative value that rounds to zero, such as -0.004 at two decimals giving "0.00", gets no
    // sign.
    const bool allZero = digits.find_first_not_of("0.") == std::string::npos;
    if (value < 0 && !allZero) {
        digits.insert(digits.begin(), '-');
    }
    return Widen(digits.data(), digits.data() + digits.size());
}

std::optional<int> ParseInt(std::wstring_view text) {
    return ParseWholeInteger<int>(text);
}

std::optional<long long> ParseInt64(std::wstring_view text) {
    return ParseWholeInteger<long long>(text);
}

std::optional<double> ParseDouble(std::wstring_view text) {
    // The number must cover the whole text: "1.5 " measures 3 of its 4 characters and is rejected.
    if (text.empty() || DecimalLength(text) != text.size()) {
        return std::nullopt;
    }
    const double value = ConvertDecimal(text);
    // Overflow is rejected, while underflow to zero is accepted.
    if (std::isinf(value)) {
        return std::nullopt;
    }
    return value;
}

// "  -12ab" gives -12 with consumed 5, while "  -x" gives 0 with consumed 0, because blanks and a
// sign are not counted without digits.
int ParseLeadingInt(std::wstring_view text, size_t* consumed) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    const size_t digitsStart = i;
    long long value = 0;
    while (i < text.size() && IsDigit(text[i])) {
        // Past the int range the value only needs to stay past it.
        value = std::min<long long>(value * 10 + (text[i] - L'0'), 1LL << 40);
        ++i;
    }
    if (i == digitsStart) {
        if (consumed) {
            *consumed = 0;
        }
        return 0;
    }
    if (consumed) {
        *consumed = i;
    }
    if (negative) {
        value = -value;
    }
    // "99999999999" stops growing at 2^40 and then clamps to INT_MAX.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double ParseLeadingDouble(std::wstring_view text, size_t* consumed) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    // DecimalLength measures the text after the blanks, so consumed adds them back: " 2.5e" gives
    // 2.5 with consumed 4.
    const size_t length = DecimalLength(text.substr(i));
    if (length == 0) {
        if (consumed) {
            *consumed = 0;
        }
        return 0;
    }
    if (consumed) {
        *consumed = i + length;
    }
    const double value = ConvertDecimal(text.substr(i, length));
    if (std::isinf(value)) {
        // "1e999" gives DBL_MAX, and "-1e999" gives -DBL_MAX.
        return value < 0 ? -DBL_MAX : DBL_MAX;
    }
    return value;
}

// Clamps before the cast, which would be undefined for an out-of-range double; values in range are
// truncated toward zero, so 2.9 gives 2 and -2.9 gives -2.
int ClampToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

}  // namespace platform
