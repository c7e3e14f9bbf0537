/*
 * Scans plug-ins in child processes, so that a plug-in that crashes or hangs takes down the child
 * and not this process. Execute settles the folder, the program and the formats, then starts a
 * thread that runs one child after another until one ends with status 0, the scan is stopped or
 * the runs bring too little progress. The thread and StopScan share m_child under m_lock; m_wanted
 * tells the thread to stop, and m_finished tells StopScan that it has.
 */
#include "audio/pluginhost/common/CScanPluginsAction.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "audio/plugin/paths/DataFolders.h"
#include "audio/pluginhost/common/CPluginsScanner.h"
#include "audio/pluginhost/common/PluginFormatScan.h"
#include "audio/pluginhost/common/PluginsScanExec.h"
#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/system/CCommandThread.h"
#include "framework/core/system/CModulePath.h"
#include "framework/core/system/CProcess.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::PluginHost {

namespace {

constexpr const char* kRunletOption = "--Runlet";
constexpr const char* kLoaderPath = "bin/Runlet";

// What changes while a child writes its log: the size and the modification time.
struct SLogSign {
    // The size -1 stands for a file that stat cannot reach, so a log that appears counts as a
    // change even while it is empty.
    long long size = -1;
    long long modified = 0;
    bool operator!=(const SLogSign& other) const { return size != other.size || modified != other.modified; }
};

SLogSign ReadLogSign(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {};
    // The time is in nanoseconds (2 s and 5 ns give 2000000005), so two writes within one second
    // can differ even when the size stays the same.
    return {static_cast<long long>(status.st_size),
            static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec};
}

// The file's text (at most kMaxKeptLogBytes of its end), the file emptied.
constexpr size_t kMaxKeptLogBytes = 4u << 20;

std::string TakeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The cut is made at the front, so the newest lines survive: a 5 MiB log loses its first 1
    // MiB. The first line kept may be a partial one.
    if (text.size() > kMaxKeptLogBytes)
        text.erase(0, text.size() - kMaxKeptLogBytes);
    // A child that died in the middle of a line leaves no line end; adding one puts the note
    // appended next on its own line.
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    in.close();
    std::ofstream(path, std::ios::trunc);
    return text;
}

// Puts earlier lines before what the file holds now.
void PutFileBack(const std::string& path, const std::string& earlier)
{
    // The present text must be read before the file is opened for writing, as trunc empties it.
    std::string last;
    {
        std::ifstream in(path, std::ios::binary);
        last.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << earlier << last;
}

// The plug-in a child was scanning when it ended: the last "Scanning " line of its log that names
// no step and no search folder (the scan logs a file's path before it opens it).
std::string LastScannedPlugin(const std::string& log, const std::vector<SPluginFormat>& formats)
{
    constexpr std::string_view kScanning = "Scanning ";
    std::istringstream lines(log);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        if (line.rfind(kScanning, 0) != 0)
            continue;
        const std::string named = line.substr(kScanning.size());
        // A step message is compared with the whole line, a folder only with what follows the
        // prefix. After "Scanning " with a search folder and then "Scanning " with a file in it,
        // the first is passed over and the second is the answer.
        bool step = false;
        for (const SPluginFormat& format : formats) {
            step = step || line == format.stepMessage;
            for (const std::string& folder : SplitFolderList(format.searchPaths))
                step = step || named == GetOnDiskPath(folder);
        }
        if (!step)
            last = named;
    }
    return last;
}

// Empty lines do not count, and a file that cannot be opened gives 0.
size_t CountLines(const std::string& path)
{
    std::ifstream in(path);
    size_t count = 0;
    std::string line;
    while (std::getline(in, line))
        count += line.empty() ? 0 : 1;
    return count;
}

} // namespace

CScanPluginsAction::CScanPluginsAction(const Containers::IConstNamedAttributes& attributes)
    : CScanPluginsAction(AppEngine::ActionAttributes::ReadText(attributes, "scanner_output_path"))
{
}

CScanPluginsAction::CScanPluginsAction(std::string outputPath) : m_outputPath(std::move(outputPath)) {}

CScanPluginsAction::~CScanPluginsAction()
{
    // The scan thread works on this object's members, so it must have ended before they are
    // destroyed.
    StopScan();
}

void CScanPluginsAction::SetOutputRoots(const System::CRootPathList& roots)
{
    m_outputRoots = std::make_unique<System::CRootPathList>(roots);
}

void CScanPluginsAction::SetChildProgram(std::string executable, std::string firstArgument)
{
    // The flag makes FindChildProgram keep both strings as given; an empty executable then ends
    // Execute with an error.
    m_executable = std::move(executable);
    m_firstArgument = std::move(firstArgument);
    m_childProgramSet = true;
}

bool CScanPluginsAction::Connect(AppEngine::IAppModelConnect&)
{
    Disconnect();
    return true;
}

std::string CScanPluginsAction::ReadVSTPaths() const
{
    // The flag decides, not the text: a program list set to empty stays empty and does not fall
    // back to the default folders.
    return m_programVSTPathsSet ? m_programVSTPaths : GetDefaultVSTFolders();
}

// This program runs the scan entry itself ("--Runlet"); a plug-in loaded by another program starts
// the loader of its data folder on its bundle. Without a loader nothing is scanned: other makers'
// plug-ins are never opened inside the host's process.
void CScanPluginsAction::FindChildProgram()
{
    if (m_childProgramSet)
        return;
    const System::CModulePath program;
    const System::CModulePath module(nullptr);
    Core::CCharString programPath(program.GetPath());
    Core::CCharString modulePath(module.GetPath());
    // Both paths are normalized first, so that two spellings of one file compare equal below.
    System::NormalizePath(programPath);
    System::NormalizePath(modulePath);
    if (!programPath.IsEmpty() && std::string(programPath.GetString()) == modulePath.GetString()) {
        m_executable = programPath.GetString();
        m_firstArgument = kRunletOption;
        return;
    }
    const Core::CCharString dataFolder = Plugin::GetModuleDataFolder();
    const std::string loader = dataFolder.IsEmpty() ? "" : std::string(dataFolder.GetString()) + "/" + kLoaderPath;
    // A loader that is absent or not executable leaves m_executable empty, which Execute reports
    // as having no scan program.
    m_executable = !loader.empty() && ::access(loader.c_str(), X_OK) == 0 ? loader : "";
    m_firstArgument = Plugin::GetModuleBundlePath().GetString();
}

void CScanPluginsAction::Execute()
{
    // A scan still under way is ended first, because its thread reads the members written below.
    StopScan();
    m_vstPaths = ReadVSTPaths();
    Core::CCharString folder(m_outputPath.c_str());
    System::NormalizePath(folder);
    m_outputFolder = folder.GetString();
    // The normalized path is tested, not the text given, since it is the one the child receives.
    if (m_outputRoots && !AppEngine::ActionAttributes::IsInsideRoots(*m_outputRoots, m_outputFolder)) {
        LogError((m_outputPath + ": Scan output folder refused (outside the data folders).").c_str());
        return;
    }
    FindChildProgram();
    if (m_executable.empty()) {
        LogError("Plug-in scan: no scan program.");
        return;
    }
    m_scanFormats = m_formats;
    if (m_scanFormats.empty()) {
        // This scanner only supplies its default formats; it is never started.
        CPluginsScanner defaults;
        defaults.SetVSTPaths(m_vstPaths.c_str());
        m_scanFormats = defaults.GetFormats();
    }
    m_wanted.store(true);
    m_starts.store(0);
    // This must come before the thread starts: a reset afterwards could erase the end of a short
    // scan, and StopScan would then wait without end.
    m_finished.Reset();
    m_thread = std::make_unique<System::CCommandThread>(&m_threadBody, false, false);
    m_thread->Start(-1.0f);
}

void CScanPluginsAction::StopScan()
{
    // Cleared before the child is ended, so that the thread finds the stop when RunChild returns
    // and launches no other child.
    m_wanted.store(false);
    {
        std::lock_guard guard(m_lock);
        if (m_child && m_child->IsRunning())
            (void)m_child->Terminate();
    }
    // The grace time lets the child close down by itself. A child registered only after the block
    // above got no Terminate, and the Kill below reaches it as well.
    if (!m_finished.Wait(kTerminateGraceMs)) {
        {
            std::lock_guard guard(m_lock);
            if (m_child && m_child->IsRunning())
                (void)m_child->Kill();
        }
        (void)m_finished.Wait(-1);
    }
    if (m_thread) {
        m_thread->Join();
        m_thread.reset();
    }
}

CScanPluginsAction::SChildEnd CScanPluginsAction::RunChild()
{
    // These pointers lead into members that Execute writes only after StopScan has joined the
    // thread.
    const char* arguments[] = {m_firstArgument.c_str(), kScanEntryName, m_outputFolder.c_str(), m_vstPaths.c_str()};
    System::CProcess* child = System::CProcess::Launch(m_executable.c_str(), 4, arguments);
    if (child == nullptr)
        return {};
    ++m_starts;
    {
        // From here StopScan can reach the child. The local pointer stays usable without the lock,
        // as m_child is reset only on this thread, at the end of this method.
        std::lock_guard guard(m_lock);
        m_child.reset(child);
    }
    SChildEnd end;
    const std::string logPath = ScanLogPath();
    SLogSign sign = ReadLogSign(logPath);
    auto lastSign = std::chrono::steady_clock::now();
    // Polling serves the silence limit alone; with a limit of 0 or less the loop is skipped and
    // the endless wait below does the work.
    while (m_silenceLimitMs > 0 && !child->Wait(kChildPollMs)) {
        const SLogSign now = ReadLogSign(logPath);
        // Each change of the log restarts the clock. With a limit of 60000 ms and a last change
        // seen at 10 s, the child is ended at the first poll from 70 s on.
        if (now != sign) {
            sign = now;
            lastSign = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - lastSign >= std::chrono::milliseconds(m_silenceLimitMs)) {
            end.silent = true;
            EndSilentChild(*child);
            break;
        }
    }
    (void)child->Wait(-1);
    (void)child->GetExitCode(&end.status);
    // ScanThreadBody takes status 0 as the end of the whole scan and would launch no further
    // child.
    if (end.silent && end.status == 0)
        end.status = SIGKILL; // it ended of itself just as it was ended: still a failure
    // The lock keeps StopScan from using the child while it is deleted here.
    std::lock_guard guard(m_lock);
    m_child.reset();
    return end;
}

void CScanPluginsAction::EndSilentChild(System::CProcess& child)
{
    // Held through the grace wait too, so a StopScan at the same moment waits here before it looks
    // at the child. The final wait for the child's end is left to RunChild.
    std::lock_guard guard(m_lock);
    (void)child.Terminate();
    if (!child.Wait(kTerminateGraceMs))
        (void)child.Kill();
}

size_t CScanPluginsAction::CountListedLines() const
{
    // The sum over the lists of all scanned formats is the measure of progress that ScanThreadBody
    // compares from child to child.
    size_t count = 0;
    for (const SPluginFormat& format : m_scanFormats)
        count += CountLines(m_outputFolder + "/" + format.listName);
    return count;
}

std::string CScanPluginsAction::ScanLogPath() const
{
    return m_outputFolder + "/" + kScanLogName;
}

std::string CScanPluginsAction::ReportNoProgress(int status)
{
    const std::string text = "Scan process ended with status " + std::to_string(status) + " without progress; scan stopped.";
    LogError(text.c_str());
    return text + "\n";
}

std::string CScanPluginsAction::DescribeFailedChild(const SChildEnd& end, const std::string& childLog)
{
    const std::string plugin = LastScannedPlugin(childLog, m_scanFormats);
    // When no line names a plug-in there is nothing to blame: no error is logged, and the child's
    // lines are kept without a note.
    if (plugin.empty())
        return std::string();
    // The division gives whole seconds: a limit of 90500 ms reads as 90 s.
    const std::string text = end.silent ? "Scan process silent for " + std::to_string(m_silenceLimitMs / 1000) +
                                              " s while scanning " + plugin + ": ended; the plug-in is skipped."
                                        : "Scan process crashed (status " + std::to_string(end.status) + ") while scanning " +
                                              plugin + "; the plug-in is skipped.";
    LogError(text.c_str());
    return text + "\n";
}

// Each child starts "last-scan.log" anew: the lines of the children that failed are kept here, each
// followed by what became of it, and put back before the last child's lines when the scan ends.
void CScanPluginsAction::ScanThreadBody()
{
    size_t candidates = 0;
    for (const SPluginFormat& format : m_scanFormats)
        candidates += CountPluginCandidates(format);
    // Allows one failed child per candidate and a few more. With 12 candidates and
    // kRunsWithoutProgress at 3 the cap is 15, so a failure at the 16th start ends the scan.
    const size_t cap = candidates + kRunsWithoutProgress;
    int withoutProgress = 0;
    // Lines left by earlier scans are counted here as well, so only growth from this number on is
    // progress.
    size_t listed = CountListedLines();
    std::string earlierLines;
    while (m_wanted.load()) {
        const SChildEnd end = RunChild();
        // A child ended by StopScan can report a failure too; asking m_wanted again keeps it from
        // being noted as a crash.
        if (end.status == 0 || !m_wanted.load())
            break;
        const std::string childLog = TakeFile(ScanLogPath());
        earlierLines += childLog + DescribeFailedChild(end, childLog);
        const size_t nowListed = CountListedLines();
        const bool grew = nowListed > listed;
        listed = nowListed;
        // withoutProgress is not reset by a run that grew the lists: it counts the fruitless runs
        // of the whole scan, in a row or not.
        if ((!grew && ++withoutProgress > kRunsWithoutProgress) || static_cast<size_t>(m_starts.load()) > cap) {
            earlierLines += ReportNoProgress(end.status);
            break;
        }
    }
    // Reached by every way out of the loop, so the failed children's lines also survive a success
    // or a stop.
    if (!earlierLines.empty())
        PutFileBack(ScanLogPath(), earlierLines);
    // Comes last, after the log is written, because StopScan takes it as the sign that the
    // thread's work is done.
    m_finished.Set();
}

} // namespace Vesk::Audio::PluginHost
