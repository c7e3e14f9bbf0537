#pragma once
// Where VST 2 plug-ins are looked for: the file extensions, the default folders, the preference
// that lists the user's folders, and the search that finds a plug-in file again in those folders.

#include <string>

#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::Runtime {
class INamedObjectsFactory;
}
namespace Vesk::System {
class CRootPathList;
class IFindFileCheck;
} // namespace Vesk::System

namespace Vesk::Audio::VSTHost {

// The extension of a plug-in file, without the dot: "so" (a plain shared object). A stored path
// without extension is tried with it first, then with kVSTBundleExtension.
[[nodiscard]] const char* GetVSTFileExtension();
// The extension of a bundle folder that holds a plug-in (Name.vst/Contents/x86_64-linux/Name.so).
inline constexpr const char* kVSTBundleExtension = "vst";
// The default folders, separated by ';', computed once. Any thread.
[[nodiscard]] const std::string& GetDefaultVSTSearchPath();
// The preference string object that lists the user's VST folders ("vst_plugins_paths_x64", else
// "vst_plugins_path"), a new object the caller owns, or null. Main thread.
[[nodiscard]] DataModel::IConstCaptureString* FindVSTPathsPreference(const Runtime::INamedObjectsFactory& filter);

// How deep the search goes below each search folder.
inline constexpr int kMaxVSTSearchDepth = 16;
// Searches the folders' trees, in order, for a plug-in file or bundle: without check, one whose
// name equals the file name of path; with check, one it accepts. Bundles are not searched inside
// and links to folders are not followed. On success path becomes the one found. The caller's
// thread.
[[nodiscard]] bool FindVSTFile(const System::CRootPathList& folders, std::string& path, System::IFindFileCheck* check);

} // namespace Vesk::Audio::VSTHost
