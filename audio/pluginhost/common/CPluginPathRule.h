#pragma once

#include <map>
#include <string>
#include <vector>

#include "audio/pluginhost/common/CScannedList.h"
#include "audio/pluginhost/common/PluginFormats.h"

namespace Vesk::Audio::PluginHost {

// Which plug-in binaries a preset, a state, the clipboard or a skin may make us load. A binary
// loads only when, after every link and ".." is resolved, it lies below one of the configured
// folders of its format, or it (or the bundle that holds it) is in that format's scanned list, or
// it is reached below a folder through links the system installed (IsSystemInstalledRoute: a
// link a user could have planted does not count).
// Everything else stays unloaded: the loaders keep the slot's state as missing and ask the user
// (CPluginPathGate). Built and changed on the main thread; the checks only read.
class CPluginPathRule {
public:
    CPluginPathRule() = default;

    // The formats' folders (their search paths) and, when outputFolder is not empty, their
    // scanned lists in it.
    void Configure(const std::vector<SPluginFormat>& formats, const std::string& outputFolder);
    // The folders of one format, separated by ';'.
    void SetFolders(const std::string& formatName, const std::string& folders);
    // Reads the format's scanned list again (a missing list is empty). An entry counts while its
    // path has the stamp the scan saw.
    void LoadList(const std::string& formatName, const std::string& listPath);
    // Adds what another list of the format holds to what is listed already.
    void AddList(const std::string& formatName, const std::string& listPath);

    // Whether the binary at path may be loaded as a plug-in of that format.
    [[nodiscard]] bool IsAllowed(const std::string& formatName, const std::string& path) const;

private:
    struct SFormatPaths {
        std::vector<std::string> folders;
        // The folders as configured (normalised, links kept), for the system's links inside them.
        std::vector<std::string> namedFolders;
        // The listed bundles, links resolved.
        std::vector<std::string> listed;
    };

    std::map<std::string, SFormatPaths> m_formats;
};

// Where a path really leads: links and ".." resolved as far as the path exists; false when it is
// not absolute, cannot be resolved, or a ".." is left in the part that does not exist.
[[nodiscard]] bool ResolvePluginPath(const std::string& path, std::string& resolved);

} // namespace Vesk::Audio::PluginHost
