#pragma once
// The skin action that scans the installed plug-ins in a process of its own, so that a plug-in
// that crashes while it is opened takes only that process down. The child runs this program
// ("--Runlet PluginsScanExec <output folder> <VST folders>") on a thread of this action; a child
// that fails is started again, and since every bundle is listed before it is opened, the next
// child skips the one that brought the last down. A failed child is started again only while the
// lists grew (at most three runs without progress are tried again) and never more often than
// the candidates the folders hold plus three; a run that gave up is reported in the log file and
// the action's log.
// Threads: Execute, Connect, StopScan and destruction on the GUI thread; the children are started
// and waited for on the scan thread.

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
namespace Vesk::Runtime {
class INamedObjectsFactory;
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

    // "scanner_output_path".
    explicit CScanPluginsAction(const Containers::IConstNamedAttributes& attributes);
    explicit CScanPluginsAction(std::string outputPath);
    // Stops a running scan first.
    ~CScanPluginsAction() override;

    void Execute() override;
    bool Connect(AppEngine::IAppModelConnect& model) override;
    void Disconnect() override { m_preferences = nullptr; }

    // Asks a running child to end (SIGTERM), kills it when it still runs a second later, and
    // joins the scan thread.
    void StopScan();

    // Set-up. The folders the output folder must lie below (a skin names it); without, any.
    void SetOutputRoots(const System::CRootPathList& roots);
    // The program started as the child and its first argument (by default this program
    // and "--Runlet").
    void SetChildProgram(std::string executable, std::string firstArgument);
    // The formats whose candidates set the cap on restarts and whose lists show progress (by
    // default the scanner's, with the VST folders read at Execute).
    void SetFormats(std::vector<SPluginFormat> formats) { m_formats = std::move(formats); }

    // Any thread: the finished event (set while no scan thread runs).
    [[nodiscard]] bool WaitUntilFinished(int milliseconds) { return m_finished.Wait(milliseconds); }
    // Any thread: the children started by the last Execute.
    [[nodiscard]] int GetChildStarts() const { return m_starts.load(); }

private:
    void ScanThreadBody();
    [[nodiscard]] std::string ReadVSTPaths() const;
    void FindChildProgram();
    // Starts one child and waits for it; its termination status (0 when it could not start).
    [[nodiscard]] int RunChild();
    [[nodiscard]] size_t CountListedLines() const;
    void ReportNoProgress(int status);

    std::string m_outputPath;
    std::unique_ptr<System::CRootPathList> m_outputRoots;
    const Runtime::INamedObjectsFactory* m_preferences = nullptr;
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
    System::CEvent m_finished{true};
};

} // namespace Vesk::Audio::PluginHost
