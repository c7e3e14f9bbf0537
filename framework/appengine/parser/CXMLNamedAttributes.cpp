/*
 * Converts the UTF-16 names and values of attributes to UTF-8 and stores them in the inherited
 * set. Runs of ASCII are copied in bulk; other characters are encoded one code point at a time.
 */
#include "framework/appengine/parser/CXMLNamedAttributes.h"

#include <algorithm>
#include <cstddef>

namespace Vesk::AppEngine {

namespace {

// The lead byte carries the top bits and each following byte six more: U+20AC gives E2 82 AC.
void AppendCodePoint(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

void TranscodeToUTF8(const char16_t* text, std::string& out)
{
    out.clear();
    if (text == nullptr)
        return;
    for (const char16_t* p = text;;) {
        // Markup is ASCII mostly: a run of it goes over a byte a unit, in one step.
        const char16_t* run = p;
        while (*p != 0 && *p < 0x80)
            ++p;
        if (p != run) {
            const std::size_t at = out.size();
            out.resize(at + static_cast<std::size_t>(p - run));
            std::transform(run, p, out.begin() + static_cast<std::ptrdiff_t>(at),
                           [](char16_t unit) { return static_cast<char>(unit); });
        }
        if (*p == 0)
            return;
        char32_t c = *p;
        // Reading p[1] stays within the text: *p is not the terminator, so p[1] is at worst the
        // terminator, which fails the range test. The pair D83D DE00 gives 0x10000 + 0xF400 +
        // 0x200 = U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendCodePoint(out, c);
        ++p;
    }
}

void CXMLNamedAttributes::SetXMLValue(const char16_t* name, const char16_t* value)
{
    std::string nameText;
    std::string valueText;
    // A null name or value becomes an empty text, so SetValue gets no null pointer.
    TranscodeToUTF8(name, nameText);
    TranscodeToUTF8(value, valueText);
    SetValue(nameText.c_str(), valueText.c_str());
}

} // namespace Vesk::AppEngine
