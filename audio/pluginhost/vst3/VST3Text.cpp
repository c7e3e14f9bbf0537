/*
 * Converts plug-in text between fixed-size fields and strings, one code point at a time. Reading
 * joins surrogate pairs and hands each code point to AppendUtf8; writing takes each one from
 * DecodeUtf8 and splits it into a pair again where needed. Input that cannot be decoded costs one
 * U+FFFD, not the rest of the text. The functions share no state, so calls are independent.
 */
#include "audio/pluginhost/vst3/VST3Text.h"

#include <cstring>

namespace Vesk::Audio::VST3Host {

namespace {

// Expects c to be at most 0x10FFFF. U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at text[i]; advances i. Malformed bytes give U+FFFD.
char32_t DecodeUtf8(const unsigned char* text, std::size_t length, std::size_t& i)
{
    const unsigned char lead = text[i++];
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80)
        return lead;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it starts the next character: E2 41 gives U+FFFD
        // and then "A".
        if (i >= length || (text[i] & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (text[i++] & 0x3F);
    }
    return c > 0x10FFFF ? 0xFFFD : c;
}

} // namespace

std::string Utf16FieldToUtf8(const Steinberg::char16* field, std::size_t capacity)
{
    std::string out;
    if (field == nullptr)
        return out;
    for (std::size_t i = 0; i < capacity && field[i] != 0; ++i) {
        char32_t c = field[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < capacity && field[i + 1] >= 0xDC00 && field[i + 1] < 0xE000) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The second unit is skipped
            // because it is already used.
            c = 0x10000 + ((c - 0xD800) << 10) + (field[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string CharFieldToString(const char* field, std::size_t capacity)
{
    if (field == nullptr)
        return {};
    // The search stops at the capacity; with no zero found, the whole field is the text. Bytes
    // pass through unconverted.
    const void* end = std::memchr(field, 0, capacity);
    return std::string(field, end != nullptr ? static_cast<const char*>(end) - field : capacity);
}

void Utf8ToUtf16Field(const char* text, Steinberg::char16* field, std::size_t capacity)
{
    if (capacity == 0)
        return;
    std::size_t out = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
    const std::size_t length = std::strlen(reinterpret_cast<const char*>(bytes));
    for (std::size_t i = 0; i < length;) {
        const char32_t c = DecodeUtf8(bytes, length, i);
        const std::size_t units = c >= 0x10000 ? 2 : 1;
        // Keeps one unit free for the terminator and never writes half a pair: with capacity 4 and
        // two units written, a character above U+FFFF is dropped whole (2 + 2 >= 4).
        if (out + units >= capacity)
            break;
        if (units == 2) {
            field[out++] = static_cast<Steinberg::char16>(0xD800 + ((c - 0x10000) >> 10));
            field[out++] = static_cast<Steinberg::char16>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            field[out++] = static_cast<Steinberg::char16>(c);
        }
    }
    field[out] = 0;
}

} // namespace Vesk::Audio::VST3Host
