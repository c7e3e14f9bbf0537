#pragma once

#include <cstddef>
#include <string>

namespace Vesk::Graphics {

// Puts UTF-8 text into precomposed canonical form (NFC) into out, reusing its buffer. False, with
// out emptied, for null text or text that is not valid UTF-8. Any thread.
bool NormalizeText(const char* text, std::string& out);
// True when the first bytes of text (all of it up to its terminator when bytes is negative) are
// valid UTF-8: no truncated or overlong sequence, no encoded surrogate, nothing beyond U+10FFFF.
// False for null text. Any thread.
[[nodiscard]] bool IsValidText(const char* text, std::ptrdiff_t bytes = -1);
// The text itself when it is valid UTF-8, otherwise "" (invalid text draws nothing and measures
// empty). Any thread.
[[nodiscard]] const char* ValidTextOrEmpty(const char* text);

} // namespace Vesk::Graphics
