#pragma once

namespace Vesk::CoreUtilities {

// Escapes text for writers that assemble XML attribute text themselves: the five special
// characters become entity references, control bytes become "&#xHH;", and an existing
// hexadecimal character reference ("&#x" hex digits ";") is kept as it is.
// Returns an array-new buffer that the caller frees with delete[]; null text gives "".
char* EscapeXmlText(const char* text);

} // namespace Vesk::CoreUtilities
