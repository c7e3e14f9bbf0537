#include "audio/pluginhost/common/DocumentPluginGate.h"

#include <cstring>
#include <mutex>
#include <string>

#include "audio/pluginhost/common/CPluginPathGate.h"
#include "audio/pluginhost/common/CPluginPathRule.h"
#include "audio/pluginhost/common/PluginFormats.h"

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

bool AdmitDocumentPlugin(const char* formatName, const char* path)
{
    if (formatName == nullptr || path == nullptr)
        return false;
    {
        std::lock_guard<std::mutex> guard(Installed().lock);
        if (Installed().gate != nullptr)
            return Installed().gate->Admit(formatName, path);
    }
    // The folders are read at every check: they follow the home folder of the moment.
    CPluginPathRule rule;
    rule.SetFolders(formatName, DefaultFolders(formatName));
    return rule.IsAllowed(formatName, path);
}

} // namespace Vesk::Audio::PluginHost
