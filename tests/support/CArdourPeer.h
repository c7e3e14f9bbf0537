#pragma once
// Ardour 7 as Debian installs it, run headless as a peer host of our plug-ins: its VST3 and
// VST 2 scanners, and its Lua session interpreter on the "None (Dummy)" back end, whose "Sine
// Wave" device feeds the first capture port a -18 dBFS sine. Every run has a temporary HOME
// of its own (Ardour keeps its plug-in caches and settings there), runs under `timeout` and
// ends its scripts with os.exit(0), since the interpreter can hang at exit.
#include <string>
#include <vector>

#include "tests/support/CTempFolder.h"
#include "tests/support/CTimedChild.h"

namespace Vesk::TestSupport {

class CArdourPeer {
public:
    static constexpr const char* kLua = "/usr/bin/ardour7-lua";
    static constexpr const char* kVST3Scanner = "/usr/lib/ardour7/ardour-vst3-scanner";
    static constexpr const char* kVSTScanner = "/usr/lib/ardour7/ardour-vst-scanner";
    static constexpr int kSeconds = 120;

    // What the session script read: the track's peak meter per audio channel once it settled
    // (windows counted in the audio the engine processed) and the peak of the sine at the
    // track's input in the same windows, the parameter after saving and reloading the project,
    // and both meters again after reloading. Peaks are in dBFS; a plug-in's gain is the output's
    // peak less the input's, since the device's sine may miss its crest between samples.
    struct SSessionRun {
        CTimedChild::SResult child;
        std::string error;
        std::vector<double> meters;
        double input = 0.0;
        double reloadedParam = 0.0;
        bool reloaded = false;
        std::vector<double> reloadedMeters;
        double reloadedInput = 0.0;
    };

    CArdourPeer();

    const std::string& GetHome() const { return m_home; }
    // A child with Ardour's environment; the variable is also set for every later child.
    void SetEnvironment(const std::string& name, const std::string& value);
    [[nodiscard]] CTimedChild Child() const;
    // Copies a file or bundle folder into the folder under HOME; the copy's path.
    std::string CopyInto(const std::string& source, const std::string& relativeFolder) const;
    // Runs a scanner on one plug-in path.
    [[nodiscard]] CTimedChild::SResult Scan(const char* scanner, const std::string& path) const;
    // The text of every file of Ardour's plug-in cache folder whose name ends with extension.
    [[nodiscard]] std::vector<std::string> CacheFiles(const std::string& extension) const;
    // New project, mono track with input monitoring, the plug-in (by name, of the Lua plug-in
    // type "VST3" or "LXVST") added first, the parameter of that label set to a plain value, the
    // meter read once settled; the project saved, closed and loaded, the parameter and the meter
    // read again.
    [[nodiscard]] SSessionRun PlayOnTrack(const std::string& plugin, const std::string& type, const std::string& parameter,
                                          double value) const;

private:
    CTempFolder m_folder;
    std::string m_home;
    std::vector<std::pair<std::string, std::string>> m_environment;
};

} // namespace Vesk::TestSupport
