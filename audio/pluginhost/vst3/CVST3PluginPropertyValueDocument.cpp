// The VST3 slot value's document side: reading a slot document, the document form of bundle
// paths, and finding a bundle that moved.
#include <memory>

#include "audio/pluginhost/common/CPluginPathRule.h"
#include "audio/pluginhost/common/CRelocatedPathsCache.h"
#include "audio/pluginhost/common/DocumentPluginGate.h"
#include "audio/pluginhost/common/ErrorReporter.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "audio/pluginhost/vst3/CVST3PluginFileChecker.h"
#include "audio/pluginhost/vst3/CVST3PluginPropertyValue.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/StreamText.h"
#include "framework/core/system/DirectoryOperations.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::VST3Host {

namespace {

constexpr const char* kLegacyStateName = "plugin";

// Something that can be loaded lies at path: a file, or a folder that is a bundle.
bool IsLoadable(const std::string& path)
{
    return System::PathExists(path.c_str()) && (!System::IsDirectory(path.c_str()) || System::IsPackage(path.c_str()));
}

// Gives ReadState one target type for both the live plug-in and the kept state. It holds a
// reference, so the object behind it must outlive the read.
struct CStateTarget : Serialization::IDeSerialize {
    explicit CStateTarget(Serialization::IDeSerialize& target) : m_target(target) {}
    bool DeSerialize(const Serialization::IReadDataStream& stream) override { return m_target.DeSerialize(stream); }
    Serialization::IDeSerialize& m_target;
};

// The first folder that holds a bundle of that name, searched without looking inside bundles.
std::string FindBundle(const std::vector<std::string>& folders, const char* name, System::IFindFileCheck* check)
{
    for (const std::string& folder : folders) {
        // The text FindPackage hands back is an array this function must delete, on the failing
        // way too; deleting null does nothing.
        char* found = nullptr;
        if (System::FindPackage(folder.c_str(), name, &found, false, check) && found != nullptr) {
            std::string path = found;
            delete[] found;
            return path;
        }
        delete[] found;
    }
    return std::string();
}

} // namespace

std::vector<std::string> CVST3PluginPropertyValue::GetDefaultFolders()
{
    std::vector<std::string> folders;
    // The order of the list matters: MakeDocumentPath and ReadDocumentPath both settle on the
    // first folder that fits.
    for (const std::string& folder : PluginHost::SplitFolderList(PluginHost::GetDefaultVST3Folders()))
        folders.push_back(PluginHost::GetOnDiskPath(folder));
    return folders;
}

std::string CVST3PluginPropertyValue::MakeDocumentPath(const std::string& path)
{
    Core::CCharString text(path.c_str());
    System::ToForwardSlashes(text);
    for (const std::string& folder : GetDefaultFolders()) {
        // Each try works on a fresh copy because the call rewrites its argument. An empty result
        // would name no bundle, so that folder is passed over; if no folder fits, the full path
        // stays.
        Core::CCharString relative(text);
        if (System::MakeRelativePath(relative, folder.c_str()) && !relative.IsEmpty()) {
            text = relative;
            break;
        }
    }
    // Splitting off the folder and joining the bare name again drops the extension:
    // Synths/Pad.vst3 becomes Synths/Pad.
    Core::CCharString document = System::GetFolderPart(text.GetString());
    System::AppendPathComponent(document, System::GetFileNameWithoutExtension(text.GetString()).GetString());
    return document.GetString();
}

std::string CVST3PluginPropertyValue::ReadDocumentPath(const std::string& text)
{
    // An empty path names no bundle (not one called ".vst3").
    if (text.empty())
        return std::string();
    Core::CCharString path(text.c_str());
    System::ToForwardSlashes(path);
    System::NormalizePath(path);
    // The extension is appended as text rather than replaced, so a dot in the name survives: "Pad
    // 1.5" becomes "Pad 1.5.vst3".
    const std::string withExtension = std::string(path.GetString()) + "." + kBundleExtension;
    if (System::IsAbsolutePath(path.GetString()))
        return withExtension;
    const std::vector<std::string> folders = GetDefaultFolders();
    std::string first;
    for (const std::string& folder : folders) {
        Core::CCharString absolute(withExtension.c_str());
        (void)System::MakeAbsolutePath(absolute, folder.c_str());
        // Remembers the candidate in the first folder. If the bundle exists in none of them, this
        // is the path returned, and RelocateBundle then starts its search from it.
        if (first.empty())
            first = absolute.GetString();
        if (System::PathExists(absolute.GetString()))
            return absolute.GetString();
    }
    return first.empty() ? withExtension : first;
}

std::string CVST3PluginPropertyValue::RelocateBundle(const std::string& path, const Steinberg::Vst3Iid& classId)
{
    PluginHost::CRelocatedPathsCache& cache = PluginHost::CRelocatedPathsCache::Get();
    std::string found;
    // A remembered move counts only while something loadable still lies there; otherwise the
    // folders are searched again and the new place is inserted.
    if (cache.Find(path, found) && IsLoadable(found))
        return found;
    const std::vector<std::string> folders = GetDefaultFolders();
    // The plain name search comes first; the class check runs only when no bundle of that name
    // turns up.
    found = FindBundle(folders, System::GetFileNamePart(path.c_str()).GetString(), nullptr);
    if (found.empty()) {
        // The checker loads candidates only from inside the folders searched.
        PluginHost::CPluginPathRule inside;
        // The rule covers the same default folders that are searched. It must stay alive until the
        // search is done, since the checker keeps just a pointer to it.
        inside.SetFolders(PluginHost::kVST3FormatName, PluginHost::GetDefaultVST3Folders());
        CVST3PluginFileChecker checker(path, classId, &inside);
        found = FindBundle(folders, nullptr, &checker);
    }
    // Handing back the old path tells the caller nothing was found; LoadDocumentPlugin tests it
    // once more.
    if (found.empty())
        return path;
    if (found != path)
        cache.Insert(path, found);
    return found;
}

void CVST3PluginPropertyValue::LoadDocumentPlugin(std::string path, const Steinberg::Vst3Iid& classId, bool loadExternal)
{
    // A document read only for what it describes keeps its path as written.
    if (loadExternal && !IsLoadable(path))
        path = RelocateBundle(path, classId);
    const bool loadable = loadExternal && IsLoadable(path);
    // The gate is asked after relocation, about the binary inside the bundle that would really
    // load, and not at all when there is nothing to load. The status text is therefore set for a
    // refusal and stays empty for a missing bundle.
    m_pathAdmitted =
        loadable && PluginHost::AdmitDocumentPlugin(PluginHost::kVST3FormatName, PluginHost::GetBundleBinaryPath(path).c_str());
    m_missingStatus = loadable && !m_pathAdmitted ? PluginHost::kPluginNotAdmittedStatus : "";
    if (m_pathAdmitted)
        (void)LoadPlugin(path, classId);
    else
        AttachPlugin(nullptr, path, classId);
}

// Must run after the path and class have been applied, because the object's name is built from
// m_classId and the target is whichever of plug-in or kept state exists by then. The counts flag
// limits the result for an object named after the class; an older "plugin" object succeeds by its
// read alone.
bool CVST3PluginPropertyValue::ReadState(const Serialization::IReadDataStream& stream, bool counts)
{
    std::unique_ptr<CStateTarget> target;
    if (Plugin::IAudioPlugin* plugin = GetHeldPlugin())
        target = std::make_unique<CStateTarget>(*plugin);
    else if (m_kept)
        target = std::make_unique<CStateTarget>(*m_kept);
    const std::string name = StateObjectName();
    if (stream.HasValue(name.c_str()))
        return target != nullptr && stream.ReadObject(name.c_str(), *target) && counts;
    // Older documents name the object "plugin" alone.
    return target != nullptr && stream.ReadObject(kLegacyStateName, *target);
}

bool CVST3PluginPropertyValue::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool incremental = stream.IsIncremental();
    // The result is held back until path and class are known: changed options cause a reload only
    // when the same plug-in stays.
    const bool optionsChanged = LoadProcessingOptions(stream);
    // This pattern returns below: a field missing from an incremental document keeps its value,
    // while in a full document it falls back to the default.
    if (!stream.ReadBool("autoScaleEditor", m_autoScaleEditor) && !incremental)
        m_autoScaleEditor = false;
    const bool loadExternal = LoadsExternalResources(stream);
    std::string text;
    (void)Serialization::ReadText(stream, "type", text);
    // An incremental document may give a path alone, so the current class is the starting value.
    // In a full one, a missing or unreadable identifier leaves the zero identifier.
    Steinberg::Vst3Iid classId = incremental ? m_classId : Steinberg::Vst3Iid{};
    const bool havePath = Serialization::ReadText(stream, "path", text);
    std::string path = havePath ? ReadDocumentPath(text) : m_path;
    std::string idText;
    const bool haveId = Serialization::ReadText(stream, "pluginID", idText) && ParseClassId(idText, classId);
    if (havePath || haveId) {
        // With path and class unchanged the running plug-in is left in place and just receives the
        // new state below.
        if (path != m_path || !Steinberg::IidEquals(classId.bytes, m_classId.bytes))
            LoadDocumentPlugin(path, classId, loadExternal);
        else if (GetHeldPlugin() != nullptr && optionsChanged && GetRequestedInit().sampleRate > 0.0)
            ReloadPlugin();
    }
    bool saved = false;
    const bool haveSaved = stream.ReadBool("savedState", saved);
    // Starts as "the three fields were present". A full document with path, identifier and
    // savedState false thus succeeds without a state; the same document without a path fails.
    bool stateRead = haveSaved && havePath && haveId;
    // The flag decides when it is present. Without it, an incremental document is still tried for
    // a state object, while a full one is taken to have none.
    if (haveSaved ? saved : incremental)
        stateRead = ReadState(stream, stateRead);
    else if (!incremental && GetHeldPlugin() == nullptr)
        m_kept.reset(); // a document without a state keeps none, and writes none back
    // Read after the load, because LoadPlugin and AttachPlugin may clear or replace m_name, and
    // before the report below, which shows it.
    if (!Serialization::ReadText(stream, "pluginName", m_name) && !incremental)
        m_name.clear();
    if (loadExternal && GetHeldPlugin() == nullptr && !m_path.empty())
        PluginHost::ReportMissingPlugin(GetDisplayName(), m_path.c_str());
    // An incremental document may leave out the state, so it succeeds either way.
    return stateRead || incremental;
}

} // namespace Vesk::Audio::VST3Host
