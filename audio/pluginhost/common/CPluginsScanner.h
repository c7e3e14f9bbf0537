#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "audio/pluginhost/common/PluginFormats.h"
#include "framework/core/events/ICommand.h"

namespace Vesk::Core {
class IMessageLog;
}
namespace Vesk::System {
class CCommandThread;
class IThreadInvoker;
} // namespace Vesk::System

namespace Vesk::Audio::PluginHost {

// Finds the installed plug-ins of each format on a thread of its own and keeps the scanned lists
// and the description files of an output folder up to date (RunPluginsScan). Plug-in files are
// opened, and described, on the invoker's thread. Set-up, Start, Wait and destruction: the
// owner's thread; Cancel: any thread.
class CPluginsScanner : public Core::ICommand {
public:
    // The Audio Unit, VST and VST3 formats with their default folders, each opening its files.
    CPluginsScanner();
    // Cancels and waits for a scan that still runs. Not on the invoker's thread while a scan
    // runs: the scan may be waiting there for a plug-in file to be opened. Cancel, keep the
    // invoker's thread running until the done command ran, then destroy.
    ~CPluginsScanner() override;
    CPluginsScanner(const CPluginsScanner&) = delete;
    CPluginsScanner& operator=(const CPluginsScanner&) = delete;

    // The VST search folders, separated by ';' (empty: the VST step is left out).
    void SetVSTPaths(const char* paths);
    void SetOutputFolder(const char* folder) { m_outputFolder = folder != nullptr ? folder : ""; }
    // Replaces the formats scanned, in the order given.
    void SetFormats(std::vector<SPluginFormat> formats) { m_formats = std::move(formats); }
    [[nodiscard]] std::vector<SPluginFormat>& GetFormats() { return m_formats; }

    // Starts the scan thread; log, invoker and done are not owned (invoker and done may be null).
    // The done command runs once when the scan ends, posted to the invoker when there is one.
    // False, changing nothing, while a scan thread exists.
    bool Start(Core::IMessageLog* log, System::IThreadInvoker* invoker, Core::ICommand* done);
    // Any thread: the scan ends at its next check.
    void Cancel() { m_running.store(false); }
    // Joins the scan thread, when there is one, and forgets log, invoker and done. Not on the
    // invoker's thread while a scan runs (see the destructor).
    void Wait();
    // Any thread: whether the scan thread has ended its scan (true before any Start).
    [[nodiscard]] bool HasFinished() const { return m_finished.load(); }
    // The scan, on the scan thread.
    void Execute() override;

private:
    Core::IMessageLog* m_log = nullptr;
    System::IThreadInvoker* m_invoker = nullptr;
    Core::ICommand* m_done = nullptr;
    std::unique_ptr<System::CCommandThread> m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_finished{true};
    std::vector<SPluginFormat> m_formats;
    std::string m_outputFolder;
};

} // namespace Vesk::Audio::PluginHost
