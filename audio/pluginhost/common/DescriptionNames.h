#pragma once
// File names made from a plug-in's vendor and name. Both texts come from other makers' binaries,
// so they are made safe before they name anything on disk.

#include <string>

namespace Vesk::Audio::PluginHost {

// The longest file name the file systems here take, in bytes.
inline constexpr size_t kMaxFileNameBytes = 255;

// The text as one file name: '/', ':', '\' and control characters become blanks, and the text
// is cut to maxBytes without splitting a UTF-8 sequence. Empty when nothing usable is left:
// only blanks, or "." or "..".
[[nodiscard]] std::string MakeDescriptionName(const std::string& text, size_t maxBytes);

} // namespace Vesk::Audio::PluginHost
