#pragma once
// The plug-in formats the scanner knows, and where each looks on this system. A format names its
// scanned list, its description folder and suffix, the extension of its candidates and how its
// plug-in files are opened. Every folder is settable: the defaults below are where Debian puts
// plug-ins and where users install their own.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/pluginhost/common/IPluginFileIterator.h"

namespace Vesk::Audio::PluginHost {

inline constexpr const char* kAudioUnitFormatName = "Audio Unit";
inline constexpr const char* kVST3FormatName = "VST3";
inline constexpr const char* kVSTFormatName = "VST";
// The preference that holds the VST search folders, separated by ';'.
inline constexpr const char* kVSTPathsPreference = "vst_plugins_paths_x64";

struct SPluginFormat {
    // The description folder under "Plugins" and the description suffix (" [VST3]").
    std::string folderName;
    std::string suffix;
    // Logged when the format's step starts ("Scanning VST3 plug-ins").
    std::string stepMessage;
    // The scanned list in the output folder ("scanned-vst3.txt").
    std::string listName;
    // Candidates end in "." + extension exactly (letter case counts); with alsoSharedObjects,
    // plain ".so" files are candidates too.
    std::string extension;
    bool alsoSharedObjects = false;
    // The folders walked, separated by ';' (empty pieces are skipped).
    std::string searchPaths;
    // Makes the iterator over one plug-in file (not opened yet); null when the format cannot.
    std::function<std::unique_ptr<IPluginFileIterator>(const std::string& path)> openFile;
    // A format of registered components instead of files (Audio Units) sets this: the iterator
    // over every installed component. Its list keys are the components' identifiers, with empty
    // stamps, and it has no folders.
    std::function<std::unique_ptr<IPluginFileIterator>()> openComponents;
};

// "~" stands for $HOME; a folder under it is left out when there is no home.
// VST3: ~/.vst3, /usr/lib/vst3, /usr/local/lib/vst3.
[[nodiscard]] std::string GetDefaultVST3Folders();
// VST: ~/.vst, ~/.lxvst, /usr/lib/vst, /usr/lib/lxvst, /usr/local/lib/vst, /usr/local/lib/lxvst.
[[nodiscard]] std::string GetDefaultVSTFolders();
// The pieces of a ';'-separated folder list, empty ones left out.
[[nodiscard]] std::vector<std::string> SplitFolderList(const std::string& folders);

// The formats with their defaults. The Audio Unit format lists the units of the component
// registry; the VST3 format opens bundles through the VST3 host's scan iterator; openFile of the
// VST format is left for its own code to set.
[[nodiscard]] SPluginFormat MakeAudioUnitFormat();
[[nodiscard]] SPluginFormat MakeVST3Format();
[[nodiscard]] SPluginFormat MakeVSTFormat();

// The path in the letter case found on disk, normalised. On a case-sensitive file system a path
// that exists is its own answer, so only a missing one costs the folder listings.
[[nodiscard]] std::string GetOnDiskPath(const std::string& path);

// The file in a bundle that a format loads: for a bundle folder, the file its Info.plist names
// (Platform::CF::BundleFindExecutable), else "Name.ext/Contents/x86_64-linux/Name.so"; the path
// itself for a plain file. Gates check this file, since it is the one that loads. And back: the bundle of such a file, cut at
// "/Contents/x86_64-linux/", or the path itself when it lies in no bundle.
[[nodiscard]] std::string GetBundleBinaryPath(const std::string& bundlePath);
[[nodiscard]] std::string GetBundleOfBinary(const std::string& binaryPath);

} // namespace Vesk::Audio::PluginHost
