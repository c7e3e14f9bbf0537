#pragma once
// The string conversions of the platform layer: system strings from UTF-8 and the canonical
// precomposed form of paths. Any thread.
#include "platform/corefoundation/CFString.h"

namespace Vesk::GUI {

// A new system string from UTF-8 text, owned by the caller (Platform::CF::Release); the empty
// string for null, null for ill-formed text.
[[nodiscard]] Platform::CF::CFStringRef MakeNSString(const char* utf8);
// The canonical precomposed form (NFC: "e" and a combining acute accent become one "é") of a UTF-8
// path, as a new[] buffer the caller deletes[]. A null path gives a null buffer and true; ill-formed
// text gives a null buffer and false.
[[nodiscard]] bool GetPrecomposedUTF8(const char* utf8Path, char*& precomposed);

} // namespace Vesk::GUI
