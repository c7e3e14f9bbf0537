#pragma once
// Upper- and lower-case conversion of UTF-8 text by the rules of the user's
// locale. The result is array-new (the caller frees it with delete[]) and may
// differ in length from the input; null for null. Text that is not well-formed
// UTF-8 comes back unchanged.

namespace Vesk::System {

char* ToLowerCase(const char* text);
char* ToUpperCase(const char* text);

} // namespace Vesk::System
