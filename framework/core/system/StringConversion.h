#pragma once
// Conversion of the system's text objects to the framework's UTF-8 strings
// (a GUI toolkit helper that the core's clipboard and case conversion use).
#include "framework/core/core/CCharString.h"
#include "platform/corefoundation/CFString.h"

namespace Vesk::GUI {

// False for a null string (out untouched); false with out set to "" when the
// text is not well-formed UTF-16; true with out holding the UTF-8 form otherwise.
bool ConvertCFStringToUTF8(Platform::CF::CFStringRef string, Core::CCharString& out);

} // namespace Vesk::GUI
