/*
 * Builds file URLs from POSIX paths, wraps URL text after checking its scheme, and turns file URLs
 * back into paths. Decoding undoes the encoding of an absolute path byte by byte, apart from
 * trailing slashes, which the decoder strips. Failure shows as null from the create functions and
 * as false from URLCopyPOSIXPath.
 */
#include "platform/corefoundation/CFURL.h"

#include <cctype>
#include <cstring>

namespace Vesk::Platform::CF {

namespace {

// Takes an unsigned char because std::isalnum is undefined for the negative values a plain char
// can hold.
bool IsUnreserved(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

CFURLRef URLCreateFileURLFromPOSIXPath(const char* path, bool isDirectory)
{
    if (!path || path[0] != '/')
        return nullptr;
    static const char kHex[] = "0123456789ABCDEF";
    std::string text = "file://";
    for (const char* p = path; *p; ++p) {
        auto c = static_cast<unsigned char>(*p);
        if (IsUnreserved(c)) {
            text += static_cast<char>(c);
        } else {
            // A space (0x20) becomes %20: its high and low four bits, 2 and 0, index kHex.
            text += '%';
            text += kHex[c >> 4];
            text += kHex[c & 15];
        }
    }
    if (isDirectory && text.back() != '/')
        text += '/';
    return new CFURL(std::move(text));
}

CFURLRef URLCreateWithText(const char* text)
{
    if (!text || !std::isalpha(static_cast<unsigned char>(text[0])))
        return nullptr;
    const char* colon = std::strchr(text, ':');
    if (!colon || colon[1] == '\0')
        return nullptr;
    // Only the scheme is checked; what follows the colon is stored as given.
    for (const char* p = text; p < colon; ++p) {
        auto c = static_cast<unsigned char>(*p);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return nullptr;
    }
    return new CFURL(text);
}

// The pointer belongs to the URL object and must not outlive it.
const char* URLGetText(CFURLRef url)
{
    return url ? url->GetText().c_str() : "";
}

bool URLCopyPOSIXPath(CFURLRef url, std::string& path)
{
    if (!url)
        return false;
    const std::string& text = url->GetText();
    std::string rest;
    if (text.compare(0, 7, "file://") == 0)
        rest = text.substr(7);
    else
        return false;
    // The host part: empty or "localhost".
    size_t slash = rest.find('/');
    if (slash == std::string::npos)
        return false;
    std::string host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost")
        return false;
    rest.erase(0, slash);
    // A query or fragment has no place in a file path.
    if (rest.find_first_of("?#") != std::string::npos)
        return false;
    std::string decoded;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            decoded += rest[i];
            continue;
        }
        // Two characters must follow the percent sign: in /a%4 it stands at index 2 of 4, and 2 +
        // 2 >= 4 fails.
        if (i + 2 >= rest.size())
            return false;
        int hi = HexValue(rest[i + 1]);
        int lo = HexValue(rest[i + 2]);
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
            return false;
        decoded += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    while (decoded.size() > 1 && decoded.back() == '/')
        decoded.pop_back();
    // path is written only on success.
    path = std::move(decoded);
    return true;
}

} // namespace Vesk::Platform::CF
