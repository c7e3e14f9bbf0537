/*
 * Holds a slot's plug-in by path, identifier and name, with either a live adapter or the state
 * kept for one that is not loaded. LoadPlugin, Relocate and ReloadPlugin create an adapter first
 * and pass it to SetVSTPlugin, which swaps instances and moves state between the adapter and
 * m_keptState. Serialize writes whichever of the two exists. The search-path preference is shared
 * and reference-counted, and m_preferenceLock guards it.
 */
#include "audio/pluginhost/vst2/CVSTPluginPropertyValue.h"

#include <cstring>

#include "audio/pluginhost/common/DocumentPluginGate.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
#include "audio/pluginhost/vst2/VSTSearchPaths.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/IObjectFactory.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::VSTHost {

namespace {

// Makes new empty values for the class registry, under one interface id (exact matches only).
class CVSTValueFactory : public Runtime::IObjectFactory {
public:
    explicit CVSTValueFactory(const char* interfaceId) : m_interfaceId(interfaceId) {}
    void* Create(const char* classId, const char* interfaceId) override
    {
        if (!classId || !interfaceId || std::strcmp(classId, CVSTPluginPropertyValue::ClassId) != 0 ||
            std::strcmp(interfaceId, m_interfaceId) != 0)
            return nullptr;
        auto* value = new CVSTPluginPropertyValue;
        // The registry hands out void*, so the pointer must already be that of the registered
        // interface; the two base pointers need not be equal.
        if (std::strcmp(m_interfaceId, PluginHost::IAudioPluginPropertyValue::InterfaceId) == 0)
            return static_cast<PluginHost::IAudioPluginPropertyValue*>(value);
        return static_cast<DataModel::Objects::IDynamicPropertyValue*>(value);
    }

private:
    // Not copied, so the text must outlive the factory.
    const char* m_interfaceId;
};

} // namespace

bool CVSTPluginPropertyValue::RegisterFactories()
{
    // Function-local statics are built on the first call, so they are ready even though that call
    // comes from the initialiser of Registered.
    static CVSTValueFactory asValue(DataModel::Objects::IDynamicPropertyValue::InterfaceId);
    static CVSTValueFactory asSlotValue(PluginHost::IAudioPluginPropertyValue::InterfaceId);
    const bool first = Runtime::RegisterClass(ClassId, DataModel::Objects::IDynamicPropertyValue::InterfaceId, &asValue);
    const bool second = Runtime::RegisterClass(ClassId, PluginHost::IAudioPluginPropertyValue::InterfaceId, &asSlotValue);
    return first && second;
}

const bool CVSTPluginPropertyValue::Registered = CVSTPluginPropertyValue::RegisterFactories();

// The kept state is copied in depth, so the two values can change it independently. The preference
// is shared instead, and its extra reference is taken under the other value's lock so that it
// cannot be released in between.
CVSTPluginPropertyValue::CVSTPluginPropertyValue(const CVSTPluginPropertyValue& other)
    : CAudioPluginPropertyValue(other), m_path(other.m_path), m_name(other.m_name), m_pluginID(other.m_pluginID),
      m_keptState(other.m_keptState ? std::make_unique<CVSTStateData>(*other.m_keptState) : nullptr),
      m_autoScaleEditor(other.m_autoScaleEditor), m_loadedPath(other.m_loadedPath), m_missingStatus(other.m_missingStatus)
{
    std::lock_guard<std::mutex> guard(other.m_preferenceLock);
    m_preference = other.m_preference;
    if (m_preference != nullptr)
        m_preference->AddRef();
}

CVSTPluginPropertyValue::~CVSTPluginPropertyValue()
{
    ReleasePreference();
}

// The casts matter: each interface may sit at its own address inside the object, and the caller
// gets only a void*. The const overload must answer the same ids.
void* CVSTPluginPropertyValue::GetMember(const char* id)
{
    if (id && std::strcmp(id, ClassId) == 0)
        return this;
    if (id && std::strcmp(id, PluginHost::IPluginEditorScaling::InterfaceId) == 0)
        return static_cast<PluginHost::IPluginEditorScaling*>(this);
    if (id && std::strcmp(id, PluginHost::IRelocatablePluginValue::InterfaceId) == 0)
        return static_cast<PluginHost::IRelocatablePluginValue*>(this);
    return CAudioPluginPropertyValue::GetMember(id);
}

const void* CVSTPluginPropertyValue::GetMember(const char* id) const
{
    if (id && std::strcmp(id, ClassId) == 0)
        return this;
    if (id && std::strcmp(id, PluginHost::IPluginEditorScaling::InterfaceId) == 0)
        return static_cast<const PluginHost::IPluginEditorScaling*>(this);
    if (id && std::strcmp(id, PluginHost::IRelocatablePluginValue::InterfaceId) == 0)
        return static_cast<const PluginHost::IRelocatablePluginValue*>(this);
    return CAudioPluginPropertyValue::GetMember(id);
}

CVSTPluginAdapter* CVSTPluginPropertyValue::GetAdapter() const
{
    return dynamic_cast<CVSTPluginAdapter*>(GetHeldPlugin());
}

// Prefers the live plug-in's name, then the stored one, then the file name. The last is kept in
// m_fileName, so the returned text lasts only until that member changes.
const char* CVSTPluginPropertyValue::GetDisplayName() const
{
    if (const Plugin::IAudioPlugin* plugin = GetHeldPlugin())
        return plugin->GetProductInfo().GetName();
    if (!m_name.empty())
        return m_name.c_str();
    m_fileName = System::GetFileNameWithoutExtension(m_path.c_str()).GetString();
    return m_fileName.c_str();
}

const char* CVSTPluginPropertyValue::GetIdText() const
{
    m_idText = std::to_string(m_pluginID);
    return m_idText.c_str();
}

void CVSTPluginPropertyValue::ReleasePreference()
{
    std::lock_guard<std::mutex> guard(m_preferenceLock);
    if (m_preference != nullptr)
        m_preference->Release();
    m_preference = nullptr;
}

void CVSTPluginPropertyValue::ConnectPreferences(const Runtime::INamedObjectsFactory& preferences)
{
    // Done before the lookup, so a missing preference leaves none behind, and before the guard
    // below, because ReleasePreference takes the same non-recursive mutex.
    ReleasePreference();
    DataModel::IConstCaptureString* found = FindVSTPathsPreference(preferences);
    if (found == nullptr)
        return;
    std::lock_guard<std::mutex> guard(m_preferenceLock);
    m_preference = new PreferenceHolder(found);
}

void CVSTPluginPropertyValue::DisconnectPreferences(const Runtime::INamedObjectsFactory&)
{
    ReleasePreference();
}

System::CRootPathList CVSTPluginPropertyValue::GetSearchFolders() const
{
    std::string text;
    {
        std::lock_guard<std::mutex> guard(m_preferenceLock);
        const DataModel::IConstCaptureString* preference = m_preference ? m_preference->GetConst() : nullptr;
        const char* value = preference ? preference->GetValue() : nullptr;
        // The text is copied while the lock is held, since the preference owns it. Only a null
        // value falls back to the default path; an empty one is used as it is.
        text = value ? value : GetDefaultVSTSearchPath();
    }
    System::CRootPathList folders;
    folders.AddFromText(text.c_str(), ';');
    return folders;
}

// Gives the path a document stores: relative where the folders allow it, with forward slashes and
// no extension.
std::string CVSTPluginPropertyValue::StoredPathText(const std::string& path, const System::CRootPathList& folders)
{
    Core::CCharString relative(path.c_str());
    (void)folders.MakePathRelative(relative);
    std::string text = relative.GetString();
    for (char& c : text)
        if (c == '\\')
            c = '/';
    const std::size_t slash = text.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = text.rfind('.');
    // Only a dot inside the file name counts, and not a leading one: "Acme/My.Synth.so" becomes
    // "Acme/My.Synth", while "Acme.v2/Synth" and ".synth" stay whole.
    if (dot != std::string::npos && dot > nameStart)
        text.resize(dot);
    return text;
}

std::unique_ptr<CVSTPluginAdapter> CVSTPluginPropertyValue::CreateAdapter(const std::string& path, int32_t id, bool gated)
{
    m_missingStatus.clear();
    // Only gated loads ask for admission, and a path this value has already loaded is not asked
    // about again. The status tells a refusal from a failed load, which leaves it empty.
    if (gated && path != m_loadedPath && !PluginHost::AdmitDocumentPlugin(PluginHost::kVSTFormatName, path.c_str())) {
        m_missingStatus = PluginHost::kPluginNotAdmittedStatus;
        return nullptr;
    }
    return CVSTPluginAdapter::Create(path.c_str(), id);
}

// Installs the adapter, or with null unloads the plug-in and keeps its state for a later load.
void CVSTPluginPropertyValue::SetVSTPlugin(std::unique_ptr<CVSTPluginAdapter> adapter, const std::string& path, int32_t id)
{
    if (!adapter) {
        if (!m_keptState)
            m_keptState = std::make_unique<CVSTStateData>();
        // Must come before ReleasePlugin, which ends the instance being read. With another id the
        // loaded plug-in's state is not taken, as it would not fit.
        if (Plugin::IAudioPlugin* loaded = GetHeldPlugin(); loaded && id == m_pluginID) {
            Serialization::CMemDataObject document;
            if (loaded->Serialize(document))
                (void)m_keptState->DeSerialize(document);
        }
    }
    m_path = path;
    m_pluginID = id;
    ReleasePlugin();
    if (!adapter)
        return;
    // The effect's own identifier replaces the requested one, which may have been 0.
    m_pluginID = adapter->GetUniqueID();
    m_name = adapter->GetProductInfo().GetName();
    m_loadedPath = path;
    SetPlugin(adapter.release());
    // Processing was already set up for this slot, so the new plug-in is prepared the same way
    // before any kept state is applied.
    if (GetRequestedInit().sampleRate > 0.0)
        ReinitProcessor(m_keptState == nullptr);
    if (m_keptState) {
        (void)GetHeldPlugin()->DeSerialize(m_keptState->GetValues());
        m_keptState.reset();
    }
}

bool CVSTPluginPropertyValue::LoadPlugin(const std::string& path, int32_t id, const std::string& name)
{
    std::unique_ptr<CVSTPluginAdapter> adapter = CreateAdapter(path, id, false);
    // Compared while m_pluginID is still the old one: if the slot held 100 and the file gives 200,
    // the state kept for 100 is dropped instead of being fed to 200.
    if (adapter && adapter->GetUniqueID() != m_pluginID)
        m_keptState.reset();
    if (!adapter)
        m_name = name;
    SetVSTPlugin(std::move(adapter), path, id);
    return GetHeldPlugin() != nullptr;
}

// Changes only the description; nothing is loaded or released.
void CVSTPluginPropertyValue::SetIdentity(const std::string& path, int32_t id, const std::string& name)
{
    m_path = path;
    m_pluginID = id;
    m_name = name;
}

bool CVSTPluginPropertyValue::Relocate(const std::string& path)
{
    // The candidate is tried beside the current plug-in, so one that fails or has another
    // identifier leaves the slot's plug-in, path and state in place.
    std::unique_ptr<CVSTPluginAdapter> adapter = CreateAdapter(path, m_pluginID, false);
    if (!adapter || adapter->GetUniqueID() != m_pluginID)
        return false;
    // The user chose this file: documents may name it for the rest of the session.
    PluginHost::NoteUserLoadedPlugin(PluginHost::kVSTFormatName, path.c_str());
    SetVSTPlugin(std::move(adapter), path, m_pluginID);
    return true;
}

void CVSTPluginPropertyValue::ReloadPlugin()
{
    // Unloads first, which moves the state into m_keptState, so the old instance is gone before
    // the same file loads again. If loading fails, that state remains for the next attempt.
    const std::string path = m_path;
    const int32_t id = m_pluginID;
    SetVSTPlugin(nullptr, path, id);
    std::unique_ptr<CVSTPluginAdapter> adapter = CreateAdapter(path, id, true);
    int32_t loadedID = id;
    if (adapter) {
        loadedID = adapter->GetUniqueID();
        if (loadedID != id)
            m_keptState.reset();
    }
    // The stored name belonged to the previous identifier.
    if (loadedID != m_pluginID)
        m_name.clear();
    SetVSTPlugin(std::move(adapter), path, loadedID);
}

bool CVSTPluginPropertyValue::Serialize(Serialization::IWriteDataStream& stream) const
{
    const std::string pathText = StoredPathText(m_path, GetSearchFolders());
    bool ok = SaveProcessingOptions(stream);
    ok = stream.WriteString("type", kTypeText) && ok;
    ok = stream.WriteString("path", pathText.c_str()) && ok;
    ok = stream.WriteInt("pluginID", m_pluginID) && ok;
    const Plugin::IAudioPlugin* plugin = GetHeldPlugin();
    const bool saved = plugin != nullptr || m_keptState != nullptr;
    ok = stream.WriteBool("savedState", saved) && ok;
    // The identifier is part of the object's name, so a reader needs "pluginID" to find the state.
    const std::string objectName = kStateObjectPrefix + std::to_string(m_pluginID);
    if (plugin != nullptr)
        ok = stream.WriteObject(objectName.c_str(), *plugin) && ok;
    else if (m_keptState)
        ok = stream.WriteObject(objectName.c_str(), *m_keptState) && ok;
    ok = stream.WriteString("pluginName", GetDisplayName()) && ok;
    return stream.WriteBool("autoScaleEditor", m_autoScaleEditor) && ok;
}

} // namespace Vesk::Audio::VSTHost
