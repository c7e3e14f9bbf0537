/*
 * Changes the case of UTF-8 text through a mutable CFString; both public functions share one
 * helper and differ only in the conversion they pass.
 */
#include "framework/core/system/CaseConversion.h"

#include "framework/core/core/CCharString.h"
#include "framework/core/system/StringConversion.h"
#include "platform/corefoundation/CFString.h"

namespace Vesk::System {

namespace CF = Platform::CF;

namespace {

// Null gives null. When the text cannot be turned into a CFString or back, the result is a
// duplicate with its case unchanged.
char* ConvertCase(const char* text, void (*convert)(CF::CFStringRef))
{
    if (!text)
        return nullptr;
    CF::CFStringRef source = CF::StringCreateWithUTF8(text);
    if (!source)
        return Core::DuplicateText(text);
    CF::CFStringRef mutableCopy = CF::StringCreateMutableCopy(source);
    CF::Release(source);
    convert(mutableCopy);
    Core::CCharString result;
    bool converted = GUI::ConvertCFStringToUTF8(mutableCopy, result);
    CF::Release(mutableCopy);
    return converted ? result.Duplicate() : Core::DuplicateText(text);
}

} // namespace

char* ToLowerCase(const char* text)
{
    return ConvertCase(text, &CF::StringLowercase);
}

char* ToUpperCase(const char* text)
{
    return ConvertCase(text, &CF::StringUppercase);
}

} // namespace Vesk::System
