#pragma once

#include <string>

namespace Vesk::Graphics {

// Puts UTF-8 text into precomposed canonical form (NFC) into out, reusing its buffer. False, with
// out emptied, for null text or text that is not valid UTF-8. Any thread.
bool NormalizeText(const char* text, std::string& out);

} // namespace Vesk::Graphics
