/*
 * Builds strings from UTF-8, measures them in UTF-16 units and changes their case in place.
 * Lowercase and uppercase differ only in the character function they pass to MapCase, which works
 * on code points with one locale kept for the process.
 */
#include "platform/corefoundation/CFString.h"

#include <utf8.h>

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <wctype.h>

namespace Vesk::Platform::CF {

namespace {

// The user's character-type locale: the one the environment names when it
// is a UTF-8 locale, else C.UTF-8. Made once and kept for the process.
locale_t GetUserCaseLocale()
{
    static locale_t userLocale = [] {
        locale_t loc = newlocale(LC_CTYPE_MASK, "", nullptr);
        if (loc) {
            const char* codeset = nl_langinfo_l(CODESET, loc);
            if (!codeset || std::strcmp(codeset, "UTF-8") != 0) {
                freelocale(loc);
                loc = nullptr;
            }
        }
        // If this fails too, the locale is null and MapCase leaves the characters as they are.
        if (!loc)
            loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        return loc;
    }();
    return userLocale;
}

// Maps each code point to exactly one other, so a change that needs more letters, such as ß to SS,
// isn't made.
template <typename Map>
void MapCase(CFStringRef string, Map map)
{
    if (!string)
        return;
    std::u16string& units = string->GetMutableUnits();
    std::u16string out;
    out.reserve(units.size());
    locale_t loc = GetUserCaseLocale();
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        bool pair = cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        // The pair D801 DC00 gives 0x10000 + (1 << 10) + 0 = 0x10400. Its lowercase 0x10428 is
        // split again below into D801 DC28.
        if (pair)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
        else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // Half of a pair on its own is no character, so it is copied unchanged.
            out.push_back(units[i]);
            continue;
        }
        char32_t mapped = loc ? static_cast<char32_t>(map(static_cast<wint_t>(cp), loc)) : cp;
        if (mapped >= 0x10000) {
            mapped -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (mapped >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (mapped & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(mapped));
        }
        // The low half was used together with the high one.
        if (pair)
            ++i;
    }
    units.swap(out);
}

} // namespace

CFStringRef StringCreateWithUTF8(const char* text)
{
    if (!text)
        return nullptr;
    const char* end = text + std::strlen(text);
    // Tested first because utf8to16 throws on malformed input; such text gives null instead.
    if (!utf8::is_valid(text, end))
        return nullptr;
    std::u16string units;
    utf8::utf8to16(text, end, std::back_inserter(units));
    return new CFString(std::move(units));
}

CFStringRef StringCreateMutableCopy(CFStringRef string)
{
    return string ? new CFString(string->GetUnits()) : nullptr;
}

long StringGetLength(CFStringRef string)
{
    return string ? static_cast<long>(string->GetUnits().size()) : 0;
}

long StringGetMaximumUTF8Size(long length)
{
    // A UTF-16 unit never needs more than three UTF-8 bytes (a pair of two needs four).
    return length * 3;
}

void StringLowercase(CFStringRef string)
{
    MapCase(string, [](wint_t c, locale_t loc) { return towlower_l(c, loc); });
}

void StringUppercase(CFStringRef string)
{
    MapCase(string, [](wint_t c, locale_t loc) { return towupper_l(c, loc); });
}

} // namespace Vesk::Platform::CF
