// Reading a VST 2 slot value from a document: where the stored plug-in is now, and which state it
// gets.
#include <cstring>

#include "audio/pluginhost/common/CPluginPathRule.h"
#include "audio/pluginhost/common/CRelocatedPathsCache.h"
#include "audio/pluginhost/common/ErrorReporter.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
#include "audio/pluginhost/vst2/CVSTPluginFileChecker.h"
#include "audio/pluginhost/vst2/CVSTPluginPropertyValue.h"
#include "audio/pluginhost/vst2/VSTSearchPaths.h"
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::VSTHost {

namespace {

bool ReadText(const Serialization::IReadDataStream& stream, const char* name, std::string& text)
{
    char* read = nullptr;
    if (!stream.ReadString(name, read))
        return false;
    text = read ? read : "";
    delete[] read;
    return true;
}

bool ShouldLoadPlugins(const Serialization::IReadDataStream& stream)
{
    const Containers::IConstNamedAttributes* context = stream.GetContext();
    const char* value = context ? context->GetValue("loadExternalResources") : nullptr;
    return !value || std::strcmp(value, "false") != 0;
}

// A plug-in file, or a bundle folder: anything but a plain folder.
bool IsPluginFile(const std::string& path)
{
    return System::PathExists(path.c_str()) && (!System::IsDirectory(path.c_str()) || System::IsPackage(path.c_str()));
}

// The stored text with the file extension (then the bundle extension), made absolute against the
// first search folder in which it exists; the first spelling when it exists nowhere.
std::string ResolveStoredPath(const std::string& text, const System::CRootPathList& folders)
{
    // An empty path, or one whose file name is empty ("a/", "a\", "/x/"), names no plug-in (not a
    // file called ".so").
    if (text.empty() || text.back() == '/' || text.back() == '\\')
        return std::string();
    std::string first;
    for (const char* extension : {GetVSTFileExtension(), kVSTBundleExtension}) {
        Core::CCharString candidate((text + "." + extension).c_str());
        System::NormalizePath(candidate);
        (void)folders.ResolvePath(candidate, true, -1);
        if (IsPluginFile(candidate.GetString()))
            return candidate.GetString();
        if (first.empty())
            first = candidate.GetString();
    }
    return first;
}

} // namespace

std::string CVSTPluginPropertyValue::FindPluginFile(const std::string& candidate, int32_t id,
                                                    const System::CRootPathList& folders) const
{
    if (IsPluginFile(candidate))
        return candidate;
    PluginHost::CRelocatedPathsCache& cache = PluginHost::CRelocatedPathsCache::Get();
    std::string found;
    if (cache.Find(candidate, found) && IsPluginFile(found))
        return found;
    found = candidate;
    bool searched = FindVSTFile(folders, found, nullptr);
    if (!searched) {
        // Look-alike files are loaded to read their identifiers: only those that lie inside the
        // searched folders (links resolved).
        std::string folderText;
        for (int i = 0; i < folders.GetCount(); ++i)
            folderText += std::string(i > 0 ? ";" : "") + folders.GetRootPath(i);
        PluginHost::CPluginPathRule inside;
        inside.SetFolders(PluginHost::kVSTFormatName, folderText);
        CVSTPluginFileChecker checker(candidate, id, &inside);
        searched = FindVSTFile(folders, found, &checker);
    }
    if (!searched)
        return candidate;
    if (found != candidate)
        cache.Insert(candidate, found);
    return found;
}

void CVSTPluginPropertyValue::InstallFromDocument(const std::string& candidate, int32_t id, bool loadPlugins)
{
    std::unique_ptr<CVSTPluginAdapter> adapter;
    if (loadPlugins)
        adapter = CreateAdapter(candidate, id, true);
    if (adapter) {
        id = adapter->GetUniqueID();
        if (id != m_pluginID)
            m_keptState.reset();
    }
    if (id != m_pluginID)
        m_name.clear();
    SetVSTPlugin(std::move(adapter), candidate, id);
}

// Into the loaded plug-in, else into the kept state; under "plugin" + the identifier, else (older
// documents) under "plugin". False when neither read; fellBack tells whether the first failed.
bool CVSTPluginPropertyValue::ReadStateObject(const Serialization::IReadDataStream& stream, bool& fellBack)
{
    fellBack = false;
    Serialization::IDeSerialize* target = GetHeldPlugin();
    if (target == nullptr)
        target = m_keptState.get();
    if (target == nullptr)
        return true;
    const std::string name = kStateObjectPrefix + std::to_string(m_pluginID);
    if (stream.ReadObject(name.c_str(), *target))
        return true;
    fellBack = true;
    return stream.ReadObject(kStateObjectPrefix, *target);
}

bool CVSTPluginPropertyValue::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool incremental = stream.IsIncremental();
    bool optionsChanged = LoadProcessingOptions(stream);
    bool scale = false;
    if (stream.ReadBool("autoScaleEditor", scale))
        m_autoScaleEditor = scale;
    else if (!incremental)
        m_autoScaleEditor = false;
    const bool loadPlugins = ShouldLoadPlugins(stream);
    std::string ignored;
    (void)ReadText(stream, "type", ignored);
    int32_t id = incremental ? m_pluginID : 0;
    std::string pathText;
    const bool havePath = ReadText(stream, "path", pathText);
    const bool haveID = stream.ReadInt("pluginID", id);
    const System::CRootPathList folders = GetSearchFolders();
    std::string candidate = m_path;
    if (havePath)
        candidate = ResolveStoredPath(pathText, folders);
    if ((havePath || haveID) && (candidate != m_path || id != m_pluginID)) {
        // A document read only for what it describes keeps its path as written: finding a moved
        // plug-in may load look-alikes to read their identifiers.
        if (loadPlugins)
            candidate = FindPluginFile(candidate, id, folders);
        InstallFromDocument(candidate, id, loadPlugins);
        optionsChanged = false;
    }
    if (GetHeldPlugin() != nullptr && optionsChanged && GetRequestedInit().sampleRate > 0.0)
        ReloadPlugin();
    bool saved = false;
    const bool haveSaved = stream.ReadBool("savedState", saved);
    bool stateRead = true;
    bool fellBack = false;
    const bool stateGiven = (haveSaved && saved) || (!haveSaved && incremental);
    if (stateGiven)
        stateRead = ReadStateObject(stream, fellBack);
    else if (!incremental && GetHeldPlugin() == nullptr)
        m_keptState.reset(); // a document without a state keeps none, and writes none back
    if (!ReadText(stream, "pluginName", m_name) && !incremental)
        m_name.clear();
    if (loadPlugins && GetHeldPlugin() == nullptr)
        PluginHost::ReportMissingPlugin(m_name.c_str(), candidate.c_str());
    if (haveSaved && havePath && (!fellBack || stateRead))
        return true;
    return incremental;
}

} // namespace Vesk::Audio::VSTHost
