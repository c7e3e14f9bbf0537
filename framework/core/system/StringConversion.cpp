#include "framework/core/system/StringConversion.h"

#include <utf8.h>

namespace Vesk::GUI {

bool ConvertCFStringToUTF8(Platform::CF::CFStringRef string, Core::CCharString& out)
{
    if (!string)
        return false;
    const std::u16string& units = string->GetUnits();
    std::string bytes;
    bytes.reserve(static_cast<size_t>(Platform::CF::StringGetMaximumUTF8Size(Platform::CF::StringGetLength(string))));
    try {
        utf8::utf16to8(units.begin(), units.end(), std::back_inserter(bytes));
    } catch (const utf8::exception&) {
        out.SetString("");
        return false;
    }
    // A NUL unit would cut the text short; such a text has no place in a framework string.
    if (bytes.find('\0') != std::string::npos) {
        out.SetString("");
        return false;
    }
    out.SetString(bytes.c_str());
    return true;
}

} // namespace Vesk::GUI
