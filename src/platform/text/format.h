// printf-style formatting of wide texts, locale-free and type-safe.
// "%s" takes a wide text, as the program's format strings expect.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// One argument of Format: an integer, a double or a wide text (convert a
// UTF-8 text with FromUtf8 first).
class FormatArg {
  public:
    FormatArg(int v) : value_(static_cast<long long>(v)) {}
    FormatArg(long v) : value_(static_cast<long long>(v)) {}
    FormatArg(long long v) : value_(v) {}
    FormatArg(unsigned v) : value_(static_cast<unsigned long long>(v)) {}
    FormatArg(unsigned long v) : value_(static_cast<unsigned long long>(v)) {}
    FormatArg(unsigned long long v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(const wchar_t* v) : value_(std::wstring_view(v ? v : L"")) {}
    FormatArg(const std::wstring& v) : value_(std::wstring_view(v)) {}
    FormatArg(std::wstring_view v) : value_(v) {}

    using Value = std::variant<long long, unsigned long long, double, std::wstring_view>;
    const Value& value() const { return value_; }

  private:
    Value value_;
};

// Supports %%, %d %i %u %x %X %c %s %f %e %g with flags (-, 0, +, blank, #),
// width and precision given as digits. "%ls" and "%S" are taken as %s; "*"
// widths, %n and %p are not supported and are written out literally.
// An argument whose type does not fit its conversion is converted (an
// integer for %f, a number for %s is written as a number); a missing
// argument writes nothing. Never reads beyond `args`.
std::wstring FormatV(std::wstring_view format, std::initializer_list<FormatArg> args);

template <typename... Args>
std::wstring Format(std::wstring_view format, const Args&... args) {
    return FormatV(format, {FormatArg(args)...});
}

// True when both formats hold the same conversions in the same order (the
// conversion letters and their argument kinds, not widths or flags). A
// translated text is used as a format only when it agrees with the English
// one.
bool SameConversions(std::wstring_view a, std::wstring_view b);

}  // namespace platform
