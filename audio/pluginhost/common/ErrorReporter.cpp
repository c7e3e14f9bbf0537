/*
 * Gathers missing plug-in lines under one lock and counts the runs posted for them, so that a
 * burst ends in a single report. AddLine and SetReportWindow raise the count and post; Execute
 * lowers it and shows the lines when it reaches zero. Posting and showing happen after the lock is
 * released, so neither holds up threads that record lines.
 */
#include "audio/pluginhost/common/ErrorReporter.h"

#include <algorithm>
#include <cstring>

#include "audio/pluginhost/common/IMissingPluginsReport.h"
#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::Audio::PluginHost {

namespace {

// The last path component; "" when the path ends with a separator.
std::string FileNameOf(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? std::string(slash + 1) : std::string(path);
}

} // namespace

ErrorReporter& ErrorReporter::GetInstance()
{
    static ErrorReporter reporter;
    return reporter;
}

void ErrorReporter::SetReportWindow(IMissingPluginsReport* report, System::IThreadInvoker* invoker)
{
    System::IThreadInvoker* post = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_report = report;
        m_invoker = invoker;
        // Runs posted to an earlier invoker may never come: count afresh. Lines recorded before
        // the window existed are shown by one run.
        m_pendingRuns = 0;
        // One run is enough for all waiting lines, because Execute takes the whole vector.
        if (invoker != nullptr && !m_lines.empty()) {
            ++m_pendingRuns;
            post = invoker;
        }
    }
    if (post != nullptr)
        post->Post(this, false);
}

void ErrorReporter::AddLine(std::string line)
{
    System::IThreadInvoker* post = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_lines.push_back(std::move(line));
        if (m_invoker != nullptr) {
            ++m_pendingRuns;
            post = m_invoker;
        }
    }
    if (post != nullptr)
        post->Post(this, false);
}

void ErrorReporter::Execute()
{
    std::vector<std::string> lines;
    IMissingPluginsReport* report = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        // A run posted before SetReportWindow reset the count may still arrive; the test keeps the
        // count from going below zero.
        if (m_pendingRuns > 0)
            --m_pendingRuns;
        // Three lines added before the first run give a count of 3: the runs see 2, 1 and 0, and
        // only the last goes on. Without a report the lines stay in m_lines.
        if (m_pendingRuns != 0 || m_lines.empty() || m_report == nullptr)
            return;
        lines.swap(m_lines);
        report = m_report;
    }
    std::sort(lines.begin(), lines.end());
    // std::unique drops only neighbouring duplicates, so the sort must come first.
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    for (const std::string& line : lines)
        report->AddLine(line.c_str());
    report->Show();
}

int32_t ErrorReporter::GetPendingLinesCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return static_cast<int32_t>(m_lines.size());
}

void ReportMissingPlugin(const char* name, const char* path)
{
    std::string line = name != nullptr ? name : "";
    const std::string file = path != nullptr ? FileNameOf(path) : std::string();
    // "Echo" with "/p/Echo.so" gives "Echo (Echo.so)"; with "/p/Echo/" the file name is empty and
    // the line stays "Echo".
    if (!file.empty())
        line = line.empty() ? file : line + " (" + file + ")";
    ErrorReporter::GetInstance().AddLine(std::move(line));
}

} // namespace Vesk::Audio::PluginHost
