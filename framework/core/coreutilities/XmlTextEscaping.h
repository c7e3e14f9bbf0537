#pragma once

#include <string>

namespace Vesk::CoreUtilities {

// Appends text escaped for XML attribute text to out: the five special characters become entity
// references and control bytes "&#xHH;". With keepHexReferences, an existing hexadecimal
// character reference ("&#x" hex digits ";") is kept as it is; without, every '&' is escaped
// (for text from outside, where a kept reference could smuggle a raw quote into the output).
void AppendEscapedXmlText(std::string& out, const char* text, bool keepHexReferences);

// Escapes text for writers that assemble XML attribute text themselves: the five special
// characters become entity references, control bytes become "&#xHH;", and an existing
// hexadecimal character reference ("&#x" hex digits ";") is kept as it is.
// Returns an array-new buffer that the caller frees with delete[]; null text gives "".
char* EscapeXmlText(const char* text);

} // namespace Vesk::CoreUtilities
