/*
 * Builds the descriptions of the three plug-in formats that a scan runs on, and does the path work
 * around them. Default folders are joined into one ';'-separated string, which SplitFolderList
 * takes apart again when the folders are walked. The last two functions map a bundle to the binary
 * inside it and back, sharing one folder constant. Nothing here keeps state between calls.
 */
#include "audio/pluginhost/common/PluginFormats.h"

#include "audio/pluginhost/au/CAUComponentsScanIterator.h"
#include "audio/pluginhost/vst3/CVST3PluginScanIterator.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "framework/core/system/DirectoryOperations.h"
#include "framework/core/system/Paths.h"
#include "platform/corefoundation/CFBundle.h"

namespace Vesk::Audio::PluginHost {

namespace {

// Both slashes count: the bundle path goes directly before this text and the file name directly
// after it, and GetBundleOfBinary searches for the same text.
constexpr const char* kBundleCodeFolder = "/Contents/x86_64-linux/";

// The folders joined by ';', the ones below the user's home first (only for an absolute HOME).
// The text is measured first and built in one block.
std::string JoinFolders(std::initializer_list<const char*> homeFolders, std::initializer_list<const char*> systemFolders)
{
    const char* home = std::getenv("HOME");
    const std::string_view homeText = home != nullptr && home[0] == '/' ? home : "";
    std::size_t size = 0;
    if (!homeText.empty()) {
        // Each home folder needs two extra characters, its '/' and a ';'. With HOME=/home/u the
        // VST3 defaults reserve 14 + 14 + 20 = 48 for a text of 47, since the first folder has no
        // ';' before it.
        for (const char* folder : homeFolders)
            size += homeText.size() + std::strlen(folder) + 2;
    }
    for (const char* folder : systemFolders)
        size += std::strlen(folder) + 1;
    std::string joined;
    joined.reserve(size);
    const auto separate = [&joined] {
        if (!joined.empty())
            joined += ';';
    };
    if (!homeText.empty()) {
        for (const char* folder : homeFolders) {
            separate();
            joined.append(homeText).append(1, '/').append(folder);
        }
    }
    for (const char* folder : systemFolders) {
        separate();
        joined.append(folder);
    }
    return joined;
}

} // namespace

std::string GetDefaultVST3Folders()
{
    return JoinFolders({".vst3"}, {"/usr/lib/vst3", "/usr/local/lib/vst3"});
}

std::string GetDefaultVSTFolders()
{
    return JoinFolders({".vst", ".lxvst"}, {"/usr/lib/vst", "/usr/lib/lxvst", "/usr/local/lib/vst", "/usr/local/lib/lxvst"});
}

std::vector<std::string> SplitFolderList(const std::string& folders)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // Each round moves start past the ';' it found, so the loop ends once start exceeds the size.
    // "a;;b" gives "a" (0 to 1), nothing (2 to 2), then "b" (3 to 4).
    while (start <= folders.size()) {
        size_t end = folders.find(';', start);
        if (end == std::string::npos)
            end = folders.size();
        if (end > start)
            pieces.push_back(folders.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

SPluginFormat MakeAudioUnitFormat()
{
    SPluginFormat format;
    format.folderName = kAudioUnitFormatName;
    format.suffix = " [AU]";
    format.stepMessage = "Scanning Audio Units";
    format.listName = "scanned-au.txt";
    // Setting this is what makes a scan take the component path, so extension, searchPaths and
    // openFile stay empty.
    format.openComponents = [] { return AUHost::CAUComponentsScanIterator::Open(); };
    return format;
}

SPluginFormat MakeVST3Format()
{
    SPluginFormat format;
    format.folderName = kVST3FormatName;
    format.suffix = " [VST3]";
    format.stepMessage = "Scanning VST3 plug-ins";
    format.listName = "scanned-vst3.txt";
    format.extension = "vst3";
    format.searchPaths = GetDefaultVST3Folders();
    format.openFile = [](const std::string& path) { return std::make_unique<VST3Host::CVST3PluginScanIterator>(path); };
    return format;
}

SPluginFormat MakeVSTFormat()
{
    SPluginFormat format;
    format.folderName = kVSTFormatName;
    format.suffix = " [VST]";
    format.stepMessage = "Scanning VST plug-ins";
    format.listName = "scanned-vst.txt";
    format.extension = "vst";
    format.alsoSharedObjects = true;
    format.searchPaths = GetDefaultVSTFolders();
    // While openFile is unset, RunPluginsScan passes this format over and leaves its list and
    // descriptions alone.
    return format;
}

std::string GetOnDiskPath(const std::string& path)
{
    Core::CCharString normalized(path.c_str());
    System::NormalizePath(normalized);
    // Where letter case is ignored, a path can exist under a different spelling, so existence
    // settles the answer only on a case-sensitive file system.
    if (!System::IsCaseInsensitiveFileSystem() && System::PathExists(normalized.GetString()))
        return normalized.GetString();
    return System::GetCaseCorrectPath(path.c_str()).GetString();
}

std::string GetBundleBinaryPath(const std::string& bundlePath)
{
    if (!System::IsDirectory(bundlePath.c_str()))
        return bundlePath;
    // What loading the bundle would load (its Info.plist may name another file than its own name).
    std::string executable = Platform::CF::BundleFindExecutable(bundlePath);
    if (!executable.empty())
        return executable;
    const Core::CCharString name = System::GetFileNameWithoutExtension(bundlePath.c_str());
    std::string folder = bundlePath;
    // The constant brings its own leading slash, so trailing ones go first.
    // "/usr/lib/vst3/Foo.vst3" becomes "/usr/lib/vst3/Foo.vst3/Contents/x86_64-linux/Foo.so",
    // which is not checked for existence.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder + kBundleCodeFolder + name.GetString() + ".so";
}

std::string GetBundleOfBinary(const std::string& binaryPath)
{
    // The last match is taken, so a bundle nested in another yields the inner one. A match at 0
    // has no bundle path before it and counts as none.
    const size_t at = binaryPath.rfind(kBundleCodeFolder);
    if (at == std::string::npos || at == 0)
        return binaryPath;
    return binaryPath.substr(0, at);
}

} // namespace Vesk::Audio::PluginHost
