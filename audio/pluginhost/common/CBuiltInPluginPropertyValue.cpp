/*
 * Holds a built-in effect in a slot, creates it by id through the class registry, and saves and
 * restores its state as XML text. While no effect can be created, the state waits as pending text
 * and is given to the next effect installed or written back on saving. Every change of effect goes
 * through InstallPlugin, which keeps id, name, pending state and live plug-in in step. Loading
 * reads the processing options first, then the id, then the state, because the effect is built
 * with the options and the state's key is derived from the id.
 */
#include "audio/pluginhost/common/CBuiltInPluginPropertyValue.h"

#include <cstring>

#include "audio/pluginhost/common/ErrorReporter.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/coreutilities/Base64.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/INamedObjectsFactory.h"
#include "framework/core/runtime/IObjectFactory.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/StreamText.h"

namespace Vesk::Audio::PluginHost {

namespace {

constexpr const char* kTypeName = "Builtin";
constexpr const char* kStateRoot = "Root";
// Names both the metadata item to ask for on connecting and the context attribute that tells an
// effect about the lock.
constexpr const char* kHostLockName = "host_controller_locked";

// The effect's state as XML text; false when it cannot be written or printed.
bool StateText(const Plugin::IAudioPlugin& plugin, std::string& text)
{
    Serialization::CXmlDataObject document(kStateRoot, Serialization::CXmlDataObject::eAttributeMode);
    if (!plugin.Serialize(document))
        return false;
    char* printed = nullptr;
    if (!document.SaveToText(printed) || printed == nullptr)
        return false;
    // The printed text is an array this function must free. The caller's string is assigned only
    // here, so a failure leaves it as it was.
    text = printed;
    delete[] printed;
    return true;
}

// Makes new empty built-in values for the class registry, under one interface id.
class CBuiltInValueFactory : public Runtime::IObjectFactory {
public:
    explicit CBuiltInValueFactory(const char* interfaceId) : m_interfaceId(interfaceId) {}

    void* Create(const char* classId, const char* interfaceId) override
    {
        if (classId == nullptr || interfaceId == nullptr || std::strcmp(classId, CBuiltInPluginPropertyValue::ClassId) != 0 ||
            std::strcmp(interfaceId, m_interfaceId) != 0)
            return nullptr;
        auto* value = new CBuiltInPluginPropertyValue;
        // The result travels as void*, so it must be converted to exactly the interface asked for;
        // the base subobjects may lie at different addresses.
        if (std::strcmp(m_interfaceId, IAudioPluginPropertyValue::InterfaceId) == 0)
            return static_cast<IAudioPluginPropertyValue*>(value);
        return static_cast<DataModel::Objects::IDynamicPropertyValue*>(value);
    }

private:
    // Not copied, so the string must outlive the factory; the interface constants passed in
    // RegisterFactories do.
    const char* m_interfaceId;
};

} // namespace

// The plug-in and the host lock are shared with the original, the lock by taking one more
// reference. The pending text is duplicated, so each copy can replace or drop its own.
CBuiltInPluginPropertyValue::CBuiltInPluginPropertyValue(const CBuiltInPluginPropertyValue& other)
    : CAudioPluginPropertyValue(other), m_pluginName(other.m_pluginName), m_pluginId(other.m_pluginId),
      m_pendingState(other.m_pendingState ? std::make_unique<std::string>(*other.m_pendingState) : nullptr),
      m_hostLock(other.m_hostLock)
{
    if (m_hostLock != nullptr)
        m_hostLock->AddRef();
}

CBuiltInPluginPropertyValue::~CBuiltInPluginPropertyValue()
{
    ReleaseHostLock();
}

void CBuiltInPluginPropertyValue::ReleaseHostLock()
{
    if (m_hostLock != nullptr)
        m_hostLock->Release();
    m_hostLock = nullptr;
}

void CBuiltInPluginPropertyValue::ConnectMetadata(const Runtime::INamedObjectsFactory& metadata)
{
    CAudioPluginPropertyValue::ConnectMetadata(metadata);
    // Lets go of an earlier lock first, so connecting twice leaks nothing and a metadata source
    // without the item leaves no stale lock behind.
    ReleaseHostLock();
    void* item = metadata.CreateNamedObject(kHostLockName, Runtime::TTypeInfo<DataModel::IConstCaptureParam>::Id(), nullptr);
    if (item != nullptr)
        m_hostLock = new HostLockHolder(static_cast<DataModel::IConstCaptureParam*>(item));
}

void CBuiltInPluginPropertyValue::DisconnectMetadata(const Runtime::INamedObjectsFactory& metadata)
{
    CAudioPluginPropertyValue::DisconnectMetadata(metadata);
    ReleaseHostLock();
}

bool CBuiltInPluginPropertyValue::IsHostLockedPreset(const Serialization::IReadDataStream& stream) const
{
    const Containers::IConstNamedAttributes* context = stream.GetContext();
    const char* applicative = context != nullptr ? context->GetValue("ApplicativeContext") : nullptr;
    // All three must hold: the document is being read as a preset, a lock is connected, and its
    // value is not zero.
    return applicative != nullptr && std::strcmp(applicative, "Preset") == 0 && m_hostLock != nullptr &&
           m_hostLock->GetConst().GetValue() != 0.0;
}

bool CBuiltInPluginPropertyValue::RegisterFactories()
{
    // Static because the registry is given their addresses. Two are needed, since each factory
    // answers for a single interface id.
    static CBuiltInValueFactory asValue(DataModel::Objects::IDynamicPropertyValue::InterfaceId);
    static CBuiltInValueFactory asSlotValue(IAudioPluginPropertyValue::InterfaceId);
    const bool first = Runtime::RegisterClass(ClassId, DataModel::Objects::IDynamicPropertyValue::InterfaceId, &asValue);
    const bool second = Runtime::RegisterClass(ClassId, IAudioPluginPropertyValue::InterfaceId, &asSlotValue);
    // Both registrations have been tried by now, so a failure of the first does not prevent the
    // second.
    return first && second;
}

void* CBuiltInPluginPropertyValue::GetMember(const char* id)
{
    if (id != nullptr && std::strcmp(id, ClassId) == 0)
        return this;
    if (id != nullptr && std::strcmp(id, Plugin::IPluginHolderValue::InterfaceId) == 0)
        return static_cast<Plugin::IPluginHolderValue*>(this);
    return CAudioPluginPropertyValue::GetMember(id);
}

const void* CBuiltInPluginPropertyValue::GetMember(const char* id) const
{
    if (id != nullptr && std::strcmp(id, ClassId) == 0)
        return this;
    return CAudioPluginPropertyValue::GetMember(id);
}

const char* CBuiltInPluginPropertyValue::GetDisplayName() const
{
    if (const Plugin::IAudioPlugin* plugin = GetHeldPlugin())
        return plugin->GetProductInfo().GetName();
    return m_pluginName.c_str();
}

const char* CBuiltInPluginPropertyValue::GetIdText() const
{
    // Kept in a member so that the returned pointer outlives the call; the next call overwrites
    // the text.
    m_idText = std::string(ClassId) + "-" + m_pluginId;
    return m_idText.c_str();
}

void CBuiltInPluginPropertyValue::ReloadPlugin()
{
    const std::string id = m_pluginId;
    // Installing nothing moves the live effect's state into the pending text. The id stays the
    // same, so LoadPluginByID keeps that text and the new instance receives it.
    InstallPlugin(nullptr, id);
    LoadPluginByID(id.c_str());
}

bool CBuiltInPluginPropertyValue::LoadPluginByID(const char* id)
{
    // Copied first, because id may point into m_pluginId, which changes further down.
    const std::string newId = id != nullptr ? id : "";
    auto* plugin = static_cast<Plugin::IAudioPlugin*>(Runtime::CreateObject(newId.c_str(), Plugin::IAudioPlugin::InterfaceId));
    if (newId != m_pluginId) {
        // The pending text belongs to the former id and must not reach a different effect that was
        // created successfully.
        if (plugin != nullptr)
            m_pendingState.reset();
        m_pluginName.clear();
    }
    InstallPlugin(plugin, newId);
    return GetHeldPlugin() != nullptr;
}

void CBuiltInPluginPropertyValue::InstallPlugin(Plugin::IAudioPlugin* plugin, const std::string& id)
{
    if (plugin == nullptr) {
        // From here on a slot without an effect has a pending text, possibly empty; ReadState
        // relies on it to have somewhere to store a state.
        if (!m_pendingState)
            m_pendingState = std::make_unique<std::string>();
        std::string text;
        // The state must be taken before ReleasePlugin below drops the effect. If it cannot be
        // written, an earlier pending text stays.
        if (const Plugin::IAudioPlugin* current = GetHeldPlugin(); current != nullptr && StateText(*current, text))
            *m_pendingState = std::move(text);
    }
    m_pluginId = id;
    ReleasePlugin();
    if (plugin == nullptr)
        return;
    // Read before SetPlugin takes over ownership of the pointer.
    m_pluginName = plugin->GetProductInfo().GetName();
    SetPlugin(plugin);
    if (m_pendingState) {
        Serialization::CXmlDataObject document(kStateRoot, Serialization::CXmlDataObject::eAttributeMode);
        if (document.LoadFromText(m_pendingState->c_str()))
            (void)GetHeldPlugin()->DeSerialize(document); // a rejected state leaves the defaults
        // Dropped even when the state was rejected, so a live effect and a pending text do not
        // exist side by side.
        m_pendingState.reset();
    }
    // Without a requested sample rate there is nothing to prepare for yet. The state is applied
    // first, so the processor is prepared with it in place.
    if (GetRequestedInit().sampleRate > 0.0)
        ReinitProcessor(false);
}

std::string CBuiltInPluginPropertyValue::StateKey() const
{
    // The key depends on the id: for "abc" the encoded text is "pluginabc". A state is therefore
    // found only under the id it was saved with, and m_pluginId must be current before reading.
    const std::string raw = "plugin" + m_pluginId;
    char* encoded = CoreUtilities::EncodeBase64FileSafe(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
    std::string key = encoded != nullptr ? encoded : "";
    delete[] encoded;
    return key;
}

bool CBuiltInPluginPropertyValue::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = SaveProcessingOptions(stream);
    const Plugin::IAudioPlugin* plugin = GetHeldPlugin();
    // The write stands before "&& ok" here and below so that it still runs after an earlier one
    // has failed.
    ok = stream.WriteString("type", kTypeName) && ok;
    ok = stream.WriteString("pluginID", m_pluginId.c_str()) && ok;
    ok = stream.WriteBool("savedState", plugin != nullptr || m_pendingState != nullptr) && ok;
    const std::string key = StateKey();
    std::string text;
    if (plugin != nullptr && StateText(*plugin, text))
        ok = stream.WriteString(key.c_str(), text.c_str()) && ok;
    // Does not write the key twice, as InstallPlugin clears the pending text once an effect is in
    // place.
    if (m_pendingState)
        ok = stream.WriteString(key.c_str(), m_pendingState->c_str()) && ok;
    ok = stream.WriteString("pluginName", GetDisplayName()) && ok;
    return ok;
}

namespace {

// A string read into text; false when absent.
} // namespace

bool CBuiltInPluginPropertyValue::ReadState(const Serialization::IReadDataStream& stream)
{
    std::string text;
    if (!Serialization::ReadText(stream, StateKey().c_str(), text))
        return false;
    Plugin::IAudioPlugin* plugin = GetHeldPlugin();
    if (plugin == nullptr) {
        // An unknown effect keeps its state for the next save.
        if (m_pendingState)
            *m_pendingState = std::move(text);
        return true;
    }
    Serialization::CXmlDataObject document(kStateRoot, Serialization::CXmlDataObject::eAttributeMode);
    if (!document.LoadFromText(text.c_str()))
        return false;
    Containers::CNamedAttributes locked;
    if (IsHostLockedPreset(stream)) {
        // Tells the effect through the document's context that the host holds the lock while a
        // preset is read.
        locked.SetValue(kHostLockName, "true");
        document.SetContext(&locked);
    }
    const bool read = plugin->DeSerialize(document);
    // The context points to a local that is destroyed before the document, so it is taken away
    // first.
    document.SetContext(nullptr);
    return read;
}

bool CBuiltInPluginPropertyValue::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool partial = stream.IsIncremental();
    // Comes before the id, because SetPlugin wraps a new effect according to the oversampling
    // settings held at that time.
    bool changed = LoadProcessingOptions(stream);
    std::string type;
    bool ok = Serialization::ReadText(stream, "type", type);

    std::string id;
    if (!Serialization::ReadText(stream, "pluginID", id)) {
        ok = false;
    } else if (id != m_pluginId) {
        LoadPluginByID(id.c_str());
        changed = false; // a fresh effect needs no reload
    }
    // The same effect with changed options is rebuilt to take them up, its state carried over.
    // Before a sample rate is known, no reload is made.
    if (GetHeldPlugin() != nullptr && changed && GetRequestedInit().sampleRate > 0.0)
        ReloadPlugin();

    bool saved = false;
    const bool savedRead = stream.ReadBool("savedState", saved);
    if (!savedRead)
        ok = false;
    // An incremental document may carry a state without the flag, so the key is tried anyway. A
    // full document needs the flag set to true.
    if ((savedRead && saved) || (!savedRead && partial))
        ok = ReadState(stream) && ok;

    // An incremental document without a name keeps the present one; a full document without it
    // clears the name.
    if (!Serialization::ReadText(stream, "pluginName", m_pluginName) && !partial)
        m_pluginName.clear();
    if (GetHeldPlugin() == nullptr)
        ReportMissingPlugin(m_pluginName.c_str(), nullptr);
    // Missing parts are normal in an incremental document, so it always counts as read.
    return ok || partial;
}

} // namespace Vesk::Audio::PluginHost
