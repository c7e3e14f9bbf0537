#pragma once

#include "framework/core/core/IMessageLog.h"
#include "framework/graphics/CFontManager.h"
#include "framework/graphics/IFont.h"

namespace Vesk::Graphics {

// The process-wide font manager, made on first use. Any thread.
CFontManager& GetFontManager();
// The process-wide default font (the user-interface font), made on first use. Any thread; the
// font itself is used by one thread at a time: text drawers take a Clone.
IFont& GetDefaultFont();
const IFontDescription& GetDefaultFontDescription();
// Makes the fonts of a file available to this process only (fontconfig's application fonts,
// which no other process sees). False when the file cannot be added. Main thread.
[[nodiscard]] bool RegisterFontFile(const char* path);
// Undoes RegisterFontFile. Main thread.
void UnregisterFontFile(const char* path);
// Counts the changes of the registered font files, so that text layout can notice them. Any thread.
[[nodiscard]] unsigned GetFontFilesGeneration();
// Registers a font file that a skin names: the name is resolved against the skin's folder and must
// stay inside it; a name that escapes is logged and refused (false). Main thread.
[[nodiscard]] bool RegisterSkinFontFile(const char* skinFolder, const char* name, Core::IMessageLog* log);

} // namespace Vesk::Graphics
