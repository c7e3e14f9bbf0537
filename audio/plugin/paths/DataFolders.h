#pragma once
// Where a plug-in's folders are. The data folder ships beside the executable code: inside a
// bundle (Name.ext/Contents/x86_64-linux/Name.so) it is Contents/Resources/"Name data", beside a
// plain module it is "Name data" in the module's folder. User folders lie under the XDG folders:
// documents under $XDG_DOCUMENTS_DIR (or ~/Documents), preferences under $XDG_CONFIG_HOME (or
// ~/.config). Paths use '/'; a folder that cannot be found gives the empty text.

#include "framework/core/core/CCharString.h"

namespace Vesk::Audio::Plugin {

// The vendor used when the package information gives none.
inline constexpr const char* kDefaultVendor = "Tarnwick Audio";

// base, then sub when not empty, then name when not empty; with create, each level is created.
// Empty when base is empty.
[[nodiscard]] Core::CCharString MakeFolderPath(const char* base, const char* sub, const char* name, bool create);
// The preferences folder, sub and the module name.
[[nodiscard]] Core::CCharString GetUserPreferencesFolder(const char* sub, bool create);
// The vendor's preferences folder: the preferences folder, vendor, then the module name; with
// create, each level is created. False (path empty) when no folder can be found.
[[nodiscard]] bool GetVendorPreferencesFolder(const char* vendor, Core::CCharString& path, bool create);
// The documents folder, sub and name.
[[nodiscard]] Core::CCharString GetUserDocumentsFolder(const char* sub, const char* name, bool create);
// The documents folder, sub and the module name.
[[nodiscard]] Core::CCharString GetModuleDocumentsFolder(const char* sub, bool create);
// The data folder of the module that holds this code, or of the main executable.
[[nodiscard]] Core::CCharString GetModuleDataFolder();
[[nodiscard]] Core::CCharString GetApplicationDataFolder();
// The bundle folder of this code's module, or the module's own path.
[[nodiscard]] Core::CCharString GetModuleBundlePath();
// The module's file name without its extension.
[[nodiscard]] Core::CCharString GetModuleName();

// The rules on a given executable path.
[[nodiscard]] Core::CCharString GetDataFolderOf(const char* executablePath);
[[nodiscard]] Core::CCharString GetBundlePathOf(const char* executablePath);

} // namespace Vesk::Audio::Plugin
