#pragma once
// The data folder that ships beside a piece of executable code: inside a bundle
// (Name.ext/Contents/x86_64-linux/Name.so) it is Contents/Resources/"Name data", beside a plain
// program or module it is "Name data" in the same folder. Paths use '/'.

#include "framework/core/core/CCharString.h"

namespace Vesk::System {

// Whether the folder is a bundle's code folder (…/Contents/x86_64-linux).
[[nodiscard]] bool IsBundleCodeFolder(const Core::CCharString& folder);
// The data folder of the program or module at that path.
[[nodiscard]] Core::CCharString GetDataFolderOf(const char* executablePath);

} // namespace Vesk::System
