/*
 * Turns version text into one packed integer in two stages: it splits at the dots, then the number
 * of parts picks one of two layouts. No state is kept between calls.
 */
#include "plugins/au/AUVersionNumber.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace VeskExt::AUPlugin {

namespace {

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            return parts;
        start = dot + 1;
    }
}

uint32_t Number(const std::string& part)
{
    // The conversion stops at the first character that is no digit, so "3b1" counts as 3 and an
    // empty part as 0.
    return static_cast<uint32_t>(std::strtoul(part.c_str(), nullptr, 10));
}

} // namespace

uint32_t AUVersionFromString(const char* text)
{
    if (text == nullptr || *text == 0)
        return 0;
    const std::vector<std::string> parts = Split(text);
    // The masks keep a second or third number above 255 from spilling into the field above it.
    if (parts.size() >= 3)
        return (Number(parts[0]) << 16) | ((Number(parts[1]) & 0xFFu) << 8) | (Number(parts[2]) & 0xFFu);
    uint32_t version = Number(parts[0]) << 16;
    // The next free byte, counted from bit 0 (1 = bits 8 to 15).
    int byte = 1;
    // In "1.05" the zero moves byte from 1 to 0 and the 5 lands in bits 0 to 7. In "1.412" the 4
    // and the 1 use up both bytes, byte becomes -1 and the 2 is dropped.
    for (size_t p = 1; p < parts.size() && byte >= 0; ++p) {
        const std::string& part = parts[p];
        size_t i = 0;
        while (i < part.size() && part[i] == '0' && byte >= 0) {
            --byte;
            ++i;
        }
        for (; i < part.size() && byte >= 0; ++i) {
            if (part[i] < '0' || part[i] > '9')
                break;
            version |= static_cast<uint32_t>(part[i] - '0') << (8 * byte);
            --byte;
        }
    }
    return version;
}

} // namespace VeskExt::AUPlugin
