#pragma once
// The document gate a program or a plug-in module installs while it runs (SetDocumentPluginGate).
// It admits what lies below the formats' folders (the default folders and the VST folders of the
// program's preferences, links the system installed there included), what the scanned lists hold
// (those of the product's standard scan folder only, known from the start, so that a state a host
// restores before any editor opens sees the scans of earlier sessions; each entry while its path
// keeps the stamp the scan saw; a list is read again when it changes; the folders skins name for
// their scans never count), and what the user loaded by hand in this session.
// Anything else stays missing, and the user is asked once, in a message box, where there is a
// window to ask in: the program's own, or an open editor of a module. A binary that a document
// alone names never loads without that answer.
// Construction, SetVSTFolders, Install and destruction: main thread; the checks: any thread.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "audio/pluginhost/common/CPluginPathGate.h"
#include "audio/pluginhost/common/CPluginPathRule.h"
#include "audio/pluginhost/common/CToolkitPluginPathQuestion.h"

namespace Vesk::System {
class IThreadInvoker;
}

namespace Vesk::Audio::PluginHost {

class CProgramPluginGate {
public:
    // mainThread (not owned) runs the questions. programWindow: the program has a window of its
    // own to ask in (the standalone program); a module asks only while one of its editors is open.
    CProgramPluginGate(System::IThreadInvoker& mainThread, bool programWindow);
    // Uninstalls the gate when it is the installed one.
    ~CProgramPluginGate();
    CProgramPluginGate(const CProgramPluginGate&) = delete;
    CProgramPluginGate& operator=(const CProgramPluginGate&) = delete;

    // The VST folders of the program's preferences, separated by ';', besides the default ones.
    void SetVSTFolders(std::string folders);
    // Makes this the documents' gate.
    void Install();
    [[nodiscard]] CPluginPathGate& GetGate() { return m_gate; }

    // A plug-in module's gate: made and installed at the first call (on the host's main thread,
    // at the module's start), alive as long as the module is loaded. Main thread.
    static void InstallForModule();

private:
    [[nodiscard]] bool IsAllowed(const std::string& formatName, const std::string& path);
    // Builds the rule again when the home folder moved or a list changed. Under m_lock.
    void RefreshRule();

    std::mutex m_lock;
    CPluginPathRule m_rule;
    std::string m_vstFolders;
    // The stamp of each list the rule holds, by list path.
    std::map<std::string, std::string> m_listStamps;
    bool m_ruleBuilt = false;
    CToolkitPluginPathQuestion m_question;
    CPluginPathGate m_gate;
    bool m_installed = false;
};

} // namespace Vesk::Audio::PluginHost
