#include "framework/core/coreutilities/XmlTextEscaping.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace Vesk::CoreUtilities {

namespace {

// Length of a complete hexadecimal character reference at text ("&#x", at least one hex
// digit, ";"), or 0. Only a well-formed reference is passed through: anything else is
// ordinary text whose ampersand must be escaped, or the output would not be valid XML.
std::size_t HexReferenceLength(const char* text)
{
    if (text[0] != '&' || text[1] != '#' || text[2] != 'x')
        return 0;
    std::size_t i = 3;
    while (std::isxdigit(static_cast<unsigned char>(text[i])))
        ++i;
    if (i == 3 || text[i] != ';')
        return 0;
    return i + 1;
}

} // namespace

void AppendEscapedXmlText(std::string& out, const char* text, bool keepHexReferences)
{
    if (text == nullptr)
        return;
    for (const char* p = text; *p != '\0';) {
        if (const std::size_t reference = keepHexReferences ? HexReferenceLength(p) : 0) {
            out.append(p, reference);
            p += reference;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(*p++);
        switch (c) {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '\'': out += "&apos;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default:
            if (c < 32) {
                char reference[8];
                std::snprintf(reference, sizeof reference, "&#x%02X;", c);
                out += reference;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
}

char* EscapeXmlText(const char* text)
{
    std::string out;
    AppendEscapedXmlText(out, text, true);
    char* result = new char[out.size() + 1];
    std::memcpy(result, out.c_str(), out.size() + 1);
    return result;
}

} // namespace Vesk::CoreUtilities
