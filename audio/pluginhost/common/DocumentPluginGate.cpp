#include "audio/pluginhost/common/DocumentPluginGate.h"

#include <cstring>
#include <mutex>
#include <string>

#include "audio/pluginhost/common/CPluginPathGate.h"
#include "audio/pluginhost/common/CPluginPathRule.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "framework/core/system/StandardFolders.h"

namespace Vesk::Audio::PluginHost {

namespace {

struct SInstalledGate {
    std::mutex lock;
    CPluginPathGate* gate = nullptr;
};

SInstalledGate& Installed()
{
    static SInstalledGate installed;
    return installed;
}

// The default folders of a file format; none for a format without files.
std::string DefaultFolders(const std::string& formatName)
{
    if (formatName == kVST3FormatName)
        return GetDefaultVST3Folders();
    if (formatName == kVSTFormatName)
        return GetDefaultVSTFolders();
    return std::string();
}

} // namespace

void SetDocumentPluginGate(CPluginPathGate* gate)
{
    std::lock_guard<std::mutex> guard(Installed().lock);
    Installed().gate = gate;
}

namespace {

// The installed gate's answer, asking or not; without a gate, the default folders'.
bool CheckDocumentPlugin(const char* formatName, const char* path, bool ask)
{
    if (formatName == nullptr || path == nullptr)
        return false;
    {
        std::lock_guard<std::mutex> guard(Installed().lock);
        if (Installed().gate != nullptr)
            return ask ? Installed().gate->Admit(formatName, path) : Installed().gate->Allows(formatName, path);
    }
    // The folders are read at every check: they follow the home folder of the moment.
    CPluginPathRule rule;
    rule.SetFolders(formatName, DefaultFolders(formatName));
    return rule.IsAllowed(formatName, path);
}

} // namespace

bool AdmitDocumentPlugin(const char* formatName, const char* path)
{
    return CheckDocumentPlugin(formatName, path, true);
}

bool IsDocumentPluginAllowed(const char* formatName, const char* path)
{
    return CheckDocumentPlugin(formatName, path, false);
}

CPluginPathGate* GetDocumentPluginGate()
{
    std::lock_guard<std::mutex> guard(Installed().lock);
    return Installed().gate;
}

void NoteUserLoadedPlugin(const char* formatName, const char* path)
{
    std::lock_guard<std::mutex> guard(Installed().lock);
    if (Installed().gate != nullptr)
        Installed().gate->AdmitForSession(formatName, path);
}

std::string GetStandardScanOutputFolder()
{
    return System::GetUserPreferencesPath(kStandardScanFolder);
}

} // namespace Vesk::Audio::PluginHost
