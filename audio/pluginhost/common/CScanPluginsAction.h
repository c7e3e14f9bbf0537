#pragma once
// The skin action that scans the installed plug-ins in a process of its own, so that a plug-in
// that crashes while it is opened takes only that process down. The child runs this program
// ("--Runlet PluginsScanExec <output folder> <VST folders>") on a thread of this action; a child
// that fails is started again, and since every bundle is listed before it is opened, the next
// child skips the one that brought the last down. A failed child is started again only while the
// lists grew (at most three runs without progress are tried again) and never more often than
// the candidates the folders hold plus three; a run that gave up is reported in the log file and
// the action's log. A child that writes nothing to its log for the silence limit (a plug-in that
// hangs while it is opened) is ended and counts as one that crashed. Each child that failed is
// named with the plug-in it was scanning, in the action's log and in "last-scan.log", which keeps
// the lines of every child of the scan (each child starts the file anew; the action puts the
// earlier children's lines back when the scan ends).
// Threads: Execute, Connect, StopScan and destruction on the GUI thread; the children are started
// and waited for on the scan thread.

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/pluginhost/common/PluginFormats.h"
#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CEvent.h"
#include "framework/core/system/CRootPathList.h"

namespace Vesk::Containers {
class IConstNamedAttributes;
}
namespace Vesk::System {
class CCommandThread;
class CProcess;
} // namespace Vesk::System

namespace Vesk::Audio::PluginHost {

class CScanPluginsAction : public AppEngine::CBaseCustomAction {
public:
    static constexpr const char* kActionName = "PluginHost::ScanPlugins";
    // How long a child asked to end may take before it is killed.
    static constexpr int kTerminateGraceMs = 1000;
    // The runs without progress tried again, and what the cap adds to the candidates.
    static constexpr int kRunsWithoutProgress = 3;
    // How long a child may stay silent (nothing new in its log) before it is ended.
    static constexpr int kDefaultSilenceLimitMs = 20000;
    // How often a running child's log is looked at.
    static constexpr int kChildPollMs = 100;

    // "scanner_output_path".
    explicit CScanPluginsAction(const Containers::IConstNamedAttributes& attributes);
    explicit CScanPluginsAction(std::string outputPath);
    // Stops a running scan first.
    ~CScanPluginsAction() override;

    void Execute() override;
    // The skin's model supplies nothing: the folders a scan searches are the program's own
    // (SetVSTPaths), never what an object of the skin's model (one named "global", say) says.
    bool Connect(AppEngine::IAppModelConnect& model) override;
    void Disconnect() override {}

    // Asks a running child to end (SIGTERM), kills it when it still runs a second later, and
    // joins the scan thread.
    void StopScan();

    // Set-up: the VST folders the program's preferences name, separated by ';' (by default the
    // default VST folders).
    void SetVSTPaths(std::string paths)
    {
        m_programVSTPaths = std::move(paths);
        m_programVSTPathsSet = true;
    }
    // Set-up. The folders the output folder must lie below (a skin names it); without, any.
    void SetOutputRoots(const System::CRootPathList& roots);
    // The program started as the child and its first argument (by default this program
    // and "--Runlet").
    void SetChildProgram(std::string executable, std::string firstArgument);
    // The formats whose candidates set the cap on restarts and whose lists show progress (by
    // default the scanner's, with the VST folders read at Execute).
    void SetFormats(std::vector<SPluginFormat> formats) { m_formats = std::move(formats); }
    // Set-up: the silence limit of a child (at least one poll); 0 or less: no limit, a child is
    // waited for however long it takes.
    void SetSilenceLimit(int milliseconds) { m_silenceLimitMs = milliseconds > 0 ? std::max(milliseconds, kChildPollMs) : 0; }

    // Any thread: the finished event (set while no scan thread runs).
    [[nodiscard]] bool WaitUntilFinished(int milliseconds) { return m_finished.Wait(milliseconds); }
    // Any thread: the children started by the last Execute.
    [[nodiscard]] int GetChildStarts() const { return m_starts.load(); }

private:
    void ScanThreadBody();
    [[nodiscard]] std::string ReadVSTPaths() const;
    void FindChildProgram();
    struct SChildEnd {
        // The termination status (0 when it could not start).
        int status = 0;
        // Ended by us after the silence limit.
        bool silent = false;
    };
    // Starts one child and waits for it, ending it when it stays silent too long.
    [[nodiscard]] SChildEnd RunChild();
    // Ends a child that gave no sign of life: SIGTERM, then SIGKILL after the grace time.
    void EndSilentChild(System::CProcess& child);
    [[nodiscard]] size_t CountListedLines() const;
    // The line naming a failed child's plug-in (also logged); empty when it named none.
    [[nodiscard]] std::string DescribeFailedChild(const SChildEnd& end, const std::string& childLog);
    [[nodiscard]] std::string ReportNoProgress(int status);
    [[nodiscard]] std::string ScanLogPath() const;

    std::string m_outputPath;
    std::unique_ptr<System::CRootPathList> m_outputRoots;
    std::string m_programVSTPaths;
    bool m_programVSTPathsSet = false;
    std::string m_executable;
    std::string m_firstArgument;
    bool m_childProgramSet = false;
    std::string m_vstPaths;
    std::string m_outputFolder;
    std::vector<SPluginFormat> m_formats;
    std::vector<SPluginFormat> m_scanFormats;
    std::mutex m_lock; // guards m_child
    std::unique_ptr<System::CProcess> m_child;
    Core::TCommand<CScanPluginsAction> m_threadBody{this, &CScanPluginsAction::ScanThreadBody};
    std::unique_ptr<System::CCommandThread> m_thread;
    std::atomic<bool> m_wanted{false};
    std::atomic<int> m_starts{0};
    int m_silenceLimitMs = kDefaultSilenceLimitMs;
    System::CEvent m_finished{true};
};

} // namespace Vesk::Audio::PluginHost
