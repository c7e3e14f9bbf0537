#include "framework/datamodel/objects/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "framework/core/core/CCharString.h"

namespace Vesk::DataModel::Objects::NumberText {

namespace {

// The "C" locale object, made once and never changed.
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A plain fixed conversion: "%", an optional "+" flag, an optional "." with a precision, and
// "f" ("%f", "%.2f", "%+.1f"); precision -1 for any other checked format.
struct SPlainFixed {
    int precision = -1;
    bool plus = false;
};

SPlainFixed ReadPlainFixed(const char* format)
{
    SPlainFixed plain;
    const char* p = format + 1;
    const bool plus = *p == '+';
    if (plus)
        ++p;
    int precision = 6;
    if (*p == '.') {
        precision = 0;
        for (++p; IsDigit(*p); ++p)
            precision = precision * 10 + (*p - '0');
    }
    if (*p == 'f' && p[1] == '\0') {
        plain.precision = precision;
        plain.plus = plus;
    }
    return plain;
}

// A plain fixed conversion of a finite value below 1e15 printed without the C library and its
// locale switch: the value's exact decimal digits rounded as printf rounds them (to nearest, ties
// to even), and a "+" before a value without a minus sign when the format asks for it, so the
// text is printf's to the byte. False when the format or the value is not of that kind.
bool PrintPlainFixed(char* buffer, std::size_t size, const char* format, double value, int& written)
{
    constexpr int kMostPrecise = 17;
    const SPlainFixed plain = ReadPlainFixed(format);
    if (plain.precision < 0 || plain.precision > kMostPrecise || !std::isfinite(value) || std::fabs(value) >= 1e15)
        return false;
    // A sign, 15 whole digits, the point and the decimals.
    char text[1 + 15 + 1 + kMostPrecise];
    char* digits = text;
    if (plain.plus && !std::signbit(value))
        *digits++ = '+';
    const std::to_chars_result printed =
        std::to_chars(digits, text + sizeof text, value, std::chars_format::fixed, plain.precision);
    if (printed.ec != std::errc())
        return false;
    const auto length = static_cast<std::size_t>(printed.ptr - text);
    const std::size_t kept = std::min(length, size - 1);
    std::memcpy(buffer, text, kept);
    buffer[kept] = '\0';
    written = static_cast<int>(kept);
    return true;
}

} // namespace

bool IsSingleFloatConversion(const char* format)
{
    if (format == nullptr || *format != '%')
        return false;
    const char* p = format + 1;
    while (*p != '\0' && std::strchr("+- #0", *p) != nullptr)
        ++p;
    int digits = 0;
    while (IsDigit(*p)) {
        ++p;
        ++digits;
    }
    if (digits > 2)
        return false;
    if (*p == '.') {
        ++p;
        digits = 0;
        while (IsDigit(*p)) {
            ++p;
            ++digits;
        }
        if (digits > 2)
            return false;
    }
    if (*p == '\0' || std::strchr("fFeEgG", *p) == nullptr)
        return false;
    return p[1] == '\0';
}

int Print(char* buffer, std::size_t size, const char* format, double value)
{
    if (buffer == nullptr || size == 0)
        return 0;
    buffer[0] = '\0';
    if (!IsSingleFloatConversion(format))
        return 0;
    if (int written = 0; PrintPlainFixed(buffer, size, format, value, written))
        return written;
    const locale_t c = CLocale();
    locale_t previous = c ? uselocale(c) : static_cast<locale_t>(nullptr);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int written = std::snprintf(buffer, size, format, value);
#pragma GCC diagnostic pop
    if (c)
        uselocale(previous);
    if (written < 0) {
        buffer[0] = '\0';
        return 0;
    }
    if (static_cast<std::size_t>(written) >= size)
        written = static_cast<int>(size - 1);
    return written;
}

bool ParseDouble(const char* text, double& value)
{
    double parsed = 0.0;
    if (Core::ParseDouble(text, parsed) <= 0)
        return false;
    value = parsed;
    return true;
}

bool ParseInt32(const char* text, std::int32_t& value)
{
    if (text == nullptr)
        return false;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    if (end == text)
        return false;
    if (parsed > INT32_MAX)
        value = INT32_MAX;
    else if (parsed < INT32_MIN)
        value = INT32_MIN;
    else
        value = static_cast<std::int32_t>(parsed);
    return true;
}

std::int32_t SaturateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

std::int64_t SaturateToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775807.0)
        return INT64_MAX;
    if (value <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<std::int64_t>(value);
}

char* NewText(const char* text)
{
    return Core::DuplicateText(text != nullptr ? text : "");
}

} // namespace Vesk::DataModel::Objects::NumberText
