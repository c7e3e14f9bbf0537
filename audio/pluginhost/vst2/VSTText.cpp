/*
 * Converts text between plug-in buffers, UTF-8 strings and numbers. The buffer form of
 * RepairedText finds the length within the capacity and passes the bytes to the string form, which
 * repairs them.
 */
#include "audio/pluginhost/vst2/VSTText.h"

#include <utf8.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace Vesk::Audio::VSTHost {

std::string RepairedText(const char* buffer, std::size_t capacity)
{
    if (buffer == nullptr || capacity == 0)
        return {};
    // The search stops at the capacity, so a buffer without a zero is taken whole and not read
    // past its end.
    const void* end = std::memchr(buffer, 0, capacity);
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - buffer) : capacity;
    return RepairedText(std::string(buffer, length));
}

std::string RepairedText(const std::string& text)
{
    if (utf8::is_valid(text.begin(), text.end()))
        return text;
    std::string repaired;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(repaired), 0xFFFDu);
    return repaired;
}

void CopyToField(const std::string& text, char* field, std::size_t capacity)
{
    if (capacity == 0)
        return;
    // Zeroing the whole field supplies the terminator: with a capacity of 8 at most 7 bytes are
    // copied and the last stays zero.
    std::memset(field, 0, capacity);
    std::memcpy(field, text.data(), std::min(text.size(), capacity - 1));
}

std::string WholeNumberText(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.0f", value);
    return buffer;
}

bool ParseNumber(const char* text, double& value)
{
    if (text == nullptr)
        return false;
    while (*text == ' ')
        ++text;
    const char* end = text + std::strlen(text);
    while (end > text && end[-1] == ' ')
        --end;
    if (text == end)
        return false;
    // from_chars accepts no leading plus sign.
    if (*text == '+')
        ++text;
    double parsed = 0.0;
    const auto result = std::from_chars(text, end, parsed);
    // The number must reach the end, so "12 dB" fails. from_chars also reads "inf" and "nan",
    // which isfinite turns away. On failure value is left as it was.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

} // namespace Vesk::Audio::VSTHost
