#include "audio/pluginhost/common/CScanPluginsAction.h"

#include <unistd.h>

#include <fstream>

#include "audio/plugin/paths/DataFolders.h"
#include "audio/pluginhost/common/CPluginsScanner.h"
#include "audio/pluginhost/common/PluginFormatScan.h"
#include "audio/pluginhost/common/PluginsScanExec.h"
#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/runtime/IDynamicObject.h"
#include "framework/core/runtime/INamedObjectsFactory.h"
#include "framework/core/system/CCommandThread.h"
#include "framework/core/system/CModulePath.h"
#include "framework/core/system/CProcess.h"
#include "framework/core/system/Paths.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::Audio::PluginHost {

namespace {

constexpr const char* kGlobalObjectName = "global";
constexpr const char* kRunletOption = "--Runlet";
constexpr const char* kOldVSTPathsPreference = "vst_plugins_path";
constexpr const char* kLoaderPath = "bin/Runlet";

std::string ReadString(const Runtime::INamedObjectsFactory& preferences, const char* name, bool& found)
{
    std::unique_ptr<DataModel::IConstCaptureString> object(static_cast<DataModel::IConstCaptureString*>(
        preferences.CreateNamedObject(name, Runtime::TTypeInfo<DataModel::IConstCaptureString>::Id(), nullptr)));
    found = object != nullptr;
    const char* text = found ? object->GetValue() : nullptr;
    return text != nullptr ? text : "";
}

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
    StopScan();
}

void CScanPluginsAction::SetOutputRoots(const System::CRootPathList& roots)
{
    m_outputRoots = std::make_unique<System::CRootPathList>(roots);
}

void CScanPluginsAction::SetChildProgram(std::string executable, std::string firstArgument)
{
    m_executable = std::move(executable);
    m_firstArgument = std::move(firstArgument);
    m_childProgramSet = true;
}

bool CScanPluginsAction::Connect(AppEngine::IAppModelConnect& model)
{
    Disconnect();
    Runtime::IDynamicObject* global = model.GetObject(kGlobalObjectName);
    if (global == nullptr) {
        AppEngine::ReportLookupFailure(GetMessageLog(), kGlobalObjectName, false, nullptr);
        return false;
    }
    m_preferences = static_cast<const Runtime::INamedObjectsFactory*>(
        global->GetMember(Runtime::TTypeInfo<Runtime::INamedObjectsFactory>::Id()));
    if (m_preferences == nullptr)
        AppEngine::ReportLookupFailure(GetMessageLog(), kGlobalObjectName, true, "object");
    return m_preferences != nullptr;
}

std::string CScanPluginsAction::ReadVSTPaths() const
{
    if (m_preferences == nullptr)
        return {};
    bool found = false;
    std::string paths = ReadString(*m_preferences, kVSTPathsPreference, found);
    if (!found)
        paths = ReadString(*m_preferences, kOldVSTPathsPreference, found);
    return paths;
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
    System::NormalizePath(programPath);
    System::NormalizePath(modulePath);
    if (!programPath.IsEmpty() && std::string(programPath.GetString()) == modulePath.GetString()) {
        m_executable = programPath.GetString();
        m_firstArgument = kRunletOption;
        return;
    }
    const Core::CCharString dataFolder = Plugin::GetModuleDataFolder();
    const std::string loader = dataFolder.IsEmpty() ? "" : std::string(dataFolder.GetString()) + "/" + kLoaderPath;
    m_executable = !loader.empty() && ::access(loader.c_str(), X_OK) == 0 ? loader : "";
    m_firstArgument = Plugin::GetModuleBundlePath().GetString();
}

void CScanPluginsAction::Execute()
{
    StopScan();
    m_vstPaths = ReadVSTPaths();
    Core::CCharString folder(m_outputPath.c_str());
    System::NormalizePath(folder);
    m_outputFolder = folder.GetString();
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
        CPluginsScanner defaults;
        defaults.SetVSTPaths(m_vstPaths.c_str());
        m_scanFormats = defaults.GetFormats();
    }
    m_wanted.store(true);
    m_starts.store(0);
    m_finished.Reset();
    m_thread = std::make_unique<System::CCommandThread>(&m_threadBody, false, false);
    m_thread->Start(-1.0f);
}

void CScanPluginsAction::StopScan()
{
    m_wanted.store(false);
    {
        std::lock_guard guard(m_lock);
        if (m_child && m_child->IsRunning())
            (void)m_child->Terminate();
    }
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

int CScanPluginsAction::RunChild()
{
    const char* arguments[] = {m_firstArgument.c_str(), kScanEntryName, m_outputFolder.c_str(), m_vstPaths.c_str()};
    System::CProcess* child = System::CProcess::Launch(m_executable.c_str(), 4, arguments);
    if (child == nullptr)
        return 0;
    ++m_starts;
    {
        std::lock_guard guard(m_lock);
        m_child.reset(child);
    }
    (void)child->Wait(-1);
    int status = 0;
    (void)child->GetExitCode(&status);
    std::lock_guard guard(m_lock);
    m_child.reset();
    return status;
}

size_t CScanPluginsAction::CountListedLines() const
{
    size_t count = 0;
    for (const SPluginFormat& format : m_scanFormats)
        count += CountLines(m_outputFolder + "/" + format.listName);
    return count;
}

// After the child's own lines: the child that follows (if any) truncates the file again.
void CScanPluginsAction::ReportNoProgress(int status)
{
    const std::string text = "Scan process ended with status " + std::to_string(status) + " without progress; scan stopped.";
    std::ofstream log(m_outputFolder + "/" + kScanLogName, std::ios::app);
    log << text << "\n";
    LogError(text.c_str());
}

void CScanPluginsAction::ScanThreadBody()
{
    size_t candidates = 0;
    for (const SPluginFormat& format : m_scanFormats)
        candidates += CountPluginCandidates(format);
    const size_t cap = candidates + kRunsWithoutProgress;
    int withoutProgress = 0;
    size_t listed = CountListedLines();
    while (m_wanted.load()) {
        const int status = RunChild();
        if (status == 0 || !m_wanted.load())
            break;
        const size_t nowListed = CountListedLines();
        const bool grew = nowListed > listed;
        listed = nowListed;
        if (!grew && ++withoutProgress > kRunsWithoutProgress) {
            ReportNoProgress(status);
            break;
        }
        if (static_cast<size_t>(m_starts.load()) > cap) {
            ReportNoProgress(status);
            break;
        }
    }
    m_finished.Set();
}

} // namespace Vesk::Audio::PluginHost
