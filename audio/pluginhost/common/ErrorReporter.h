#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/events/ICommand.h"

namespace Vesk::System {
class IThreadInvoker;
}

namespace Vesk::Audio::PluginHost {

class IMissingPluginsReport;

// Collects the plug-ins that slot values could not load and shows them in one report. Loading
// (on any thread) only records a line and posts the reporter to the main thread's invoker; the
// posted run that comes last in a burst adds every recorded line, sorted and without
// duplicates, to the report and shows it. So a whole preset that names one missing plug-in in
// ten slots shows it once, and no window is ever made on a loading thread.
// One instance per process (GetInstance), alive until exit.
class ErrorReporter : public Core::ICommand {
public:
    static ErrorReporter& GetInstance();

    // Installs the report window and the invoker of its (main) thread; both not owned, null
    // removes them. Lines reported without a window stay recorded until one comes.
    // Main thread.
    void SetReportWindow(IMissingPluginsReport* report, System::IThreadInvoker* invoker);
    // Records a line and posts the reporter to the main thread. Any thread.
    void AddLine(std::string line);
    // Main thread (the posted run).
    void Execute() override;

    // Lines recorded and not shown yet. Any thread.
    [[nodiscard]] int32_t GetPendingLinesCount() const;

private:
    mutable std::recursive_mutex m_lock;
    IMissingPluginsReport* m_report = nullptr;
    System::IThreadInvoker* m_invoker = nullptr;
    int32_t m_pendingRuns = 0;
    std::vector<std::string> m_lines;
};

// Records a plug-in that a slot could not load: name, or name + " (" + file name + ")" when a
// path with a file name is given, or the file name alone when the name is empty. Any thread.
void ReportMissingPlugin(const char* name, const char* path);

} // namespace Vesk::Audio::PluginHost
