/*
 * Keeps a slot's plug-in, or the state that stands in for it while nothing is loaded. Loads,
 * reloads and failed document loads pass through AttachPlugin, which swaps the held plug-in and
 * moves the state document between it and m_kept. Path, class identifier and name describe the
 * plug-in in both cases, and m_pathAdmitted decides whether ReloadPlugin may load it again.
 * Serialize writes the live plug-in's state or else the kept one, under an object name built from
 * the class identifier.
 */
#include "audio/pluginhost/vst3/CVST3PluginPropertyValue.h"

#include <cstdio>
#include <cstring>

#include "audio/pluginhost/common/DocumentPluginGate.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "audio/pluginhost/common/TSlotValueClassFactory.h"
#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::VST3Host {

namespace {

bool SameClass(const Steinberg::Vst3Iid& a, const Steinberg::Vst3Iid& b)
{
    return Steinberg::IidEquals(a.bytes, b.bytes);
}

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit; ParseClassId relies on the
// negative value.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool CVST3PluginPropertyValue::RegisterFactories()
{
    return PluginHost::TSlotValueClassFactory<CVST3PluginPropertyValue>::RegisterBoth();
}

const bool CVST3PluginPropertyValue::Registered = CVST3PluginPropertyValue::RegisterFactories();

// The kept state is copied in depth, because either value may later fill or drop its own in
// AttachPlugin.
CVST3PluginPropertyValue::CVST3PluginPropertyValue(const CVST3PluginPropertyValue& other)
    : CAudioPluginPropertyValue(other), m_path(other.m_path), m_name(other.m_name), m_classId(other.m_classId),
      m_kept(other.m_kept ? std::make_unique<CVST3StateData>(*other.m_kept) : nullptr),
      m_autoScaleEditor(other.m_autoScaleEditor), m_pathAdmitted(other.m_pathAdmitted), m_missingStatus(other.m_missingStatus)
{
}

CVST3PluginPropertyValue::~CVST3PluginPropertyValue() = default;

void* CVST3PluginPropertyValue::GetMember(const char* id)
{
    return const_cast<void*>(static_cast<const CVST3PluginPropertyValue*>(this)->GetMember(id));
}

const void* CVST3PluginPropertyValue::GetMember(const char* id) const
{
    if (id != nullptr && std::strcmp(id, ClassId) == 0)
        return this;
    // The cast picks the base whose address goes into the void pointer. With several bases these
    // addresses can differ, and the receiver casts straight back to the type the identifier stands
    // for.
    if (id != nullptr && std::strcmp(id, PluginHost::IPluginEditorScaling::InterfaceId) == 0)
        return static_cast<const PluginHost::IPluginEditorScaling*>(this);
    if (id != nullptr && std::strcmp(id, PluginHost::IRelocatablePluginValue::InterfaceId) == 0)
        return static_cast<const PluginHost::IRelocatablePluginValue*>(this);
    return CAudioPluginPropertyValue::GetMember(id);
}

bool CVST3PluginPropertyValue::Equals(const IDynamicPropertyValue& other) const
{
    if (!CAudioPluginPropertyValue::Equals(other))
        return false;
    // Null when other is a different kind of value; otherwise GetMember returned this as exactly
    // this class, which the cast depends on. The stored name, the kept state and the admission are
    // not compared here.
    const auto* value = static_cast<const CVST3PluginPropertyValue*>(other.GetMember(ClassId));
    return value != nullptr && SameClass(value->m_classId, m_classId) && value->m_path == m_path &&
           value->m_autoScaleEditor == m_autoScaleEditor;
}

const char* CVST3PluginPropertyValue::GetDisplayName() const
{
    if (const Plugin::IAudioPlugin* plugin = GetHeldPlugin())
        return plugin->GetProductInfo().GetName();
    if (!m_name.empty())
        return m_name.c_str();
    // The returned text lives in a member, so a later call may overwrite it.
    m_displayName = System::GetFileNameWithoutExtension(m_path.c_str()).GetString();
    return m_displayName.c_str();
}

const char* CVST3PluginPropertyValue::GetIdText() const
{
    m_idText = ClassIdText(m_classId);
    return m_idText.c_str();
}

std::string CVST3PluginPropertyValue::ClassIdText(const Steinberg::Vst3Iid& classId)
{
    return CVST3PluginAdapter::ClassIdText(classId.bytes);
}

bool CVST3PluginPropertyValue::ParseClassId(const std::string& text, Steinberg::Vst3Iid& classId)
{
    if (text.size() != 2 * sizeof(Steinberg::TUID))
        return false;
    // Parsed into a local, so a bad character leaves the caller's identifier as it was;
    // DeSerialize counts on that. The first character is the high half: "7F" gives (7 << 4) | 15 =
    // 127.
    Steinberg::Vst3Iid parsed{};
    for (std::size_t i = 0; i < sizeof(Steinberg::TUID); ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        parsed.bytes[i] = static_cast<char>((high << 4) | low);
    }
    classId = parsed;
    return true;
}

void CVST3PluginPropertyValue::AttachPlugin(std::unique_ptr<CVST3PluginAdapter> adapter, const std::string& path,
                                            const Steinberg::Vst3Iid& classId)
{
    // No adapter means the slot goes empty, so the state is read while the old plug-in is still
    // held and m_classId still names its class. For a different class nothing is copied, since the
    // state would be saved under the wrong identifier.
    if (!adapter) {
        if (!m_kept)
            m_kept = std::make_unique<CVST3StateData>();
        if (Plugin::IAudioPlugin* loaded = GetHeldPlugin(); loaded && SameClass(classId, m_classId))
            (void)CopyStateDocument(*loaded, *m_kept);
    }
    m_path = path;
    m_classId = classId;
    ReleasePlugin();
    if (!adapter)
        return;
    // Read before release() gives up the adapter.
    m_name = adapter->GetProductInfo().GetName();
    SetPlugin(adapter.release());
    // Without a requested sample rate there is nothing to set up yet. The argument is true when no
    // kept state is about to follow.
    if (GetRequestedInit().sampleRate > 0.0)
        ReinitProcessor(m_kept == nullptr);
    // The state goes in after the processor set-up and is then dropped, as Serialize now takes it
    // from the live plug-in.
    if (m_kept) {
        (void)CopyStateDocument(*m_kept, *GetHeldPlugin());
        m_kept.reset();
    }
}

bool CVST3PluginPropertyValue::LoadPlugin(const std::string& path, const Steinberg::Vst3Iid& classId)
{
    std::unique_ptr<CVST3PluginAdapter> adapter = CVST3PluginAdapter::Create(path.c_str(), classId.bytes);
    if (!SameClass(classId, m_classId)) {
        // A kept state belongs to the plug-in it was read for.
        if (adapter)
            m_kept.reset();
        // The old name belongs to another class; once cleared, GetDisplayName falls back to the
        // bundle's name until a load supplies a new one.
        m_name.clear();
    }
    // A failed load is attached too: path and class are stored and the state is kept for a later
    // try.
    AttachPlugin(std::move(adapter), path, classId);
    return GetHeldPlugin() != nullptr;
}

bool CVST3PluginPropertyValue::LoadFromPath(const char* path)
{
    if (path == nullptr)
        return false;
    // Unlike LoadPlugin, a failure here returns before anything in the value has changed.
    std::unique_ptr<CVST3PluginAdapter> adapter = CVST3PluginAdapter::Create(path, m_classId.bytes);
    if (!adapter)
        return false;
    m_pathAdmitted = true;
    m_missingStatus.clear();
    PluginHost::NoteUserLoadedPlugin(PluginHost::kVST3FormatName, path);
    AttachPlugin(std::move(adapter), path, m_classId);
    return true;
}

void CVST3PluginPropertyValue::SetDescription(const std::string& path, const Steinberg::Vst3Iid& classId, const std::string& name)
{
    m_path = path;
    m_classId = classId;
    m_name = name;
    m_pathAdmitted = true;
}

void CVST3PluginPropertyValue::ReloadPlugin()
{
    const std::string path = m_path;
    const Steinberg::Vst3Iid classId = m_classId;
    // Attaching nothing first moves the running plug-in's state into m_kept, from where the load
    // below restores it. Loading directly would lose it, as AttachPlugin does not read the old
    // plug-in when given an adapter.
    AttachPlugin(nullptr, path, classId);
    // A path a document named and the gate refused stays unloaded (its state kept).
    if (m_pathAdmitted)
        (void)LoadPlugin(path, classId);
}

bool CVST3PluginPropertyValue::Serialize(Serialization::IWriteDataStream& stream) const
{
    // The write stands before "&& ok" so that later fields are still written after one has failed.
    bool ok = SaveProcessingOptions(stream);
    ok = stream.WriteString("type", kTypeText) && ok;
    ok = stream.WriteString("path", MakeDocumentPath(m_path).c_str()) && ok;
    ok = stream.WriteString("pluginID", ClassIdText(m_classId).c_str()) && ok;
    const Plugin::IAudioPlugin* plugin = GetHeldPlugin();
    ok = stream.WriteBool("savedState", plugin != nullptr || m_kept != nullptr) && ok;
    if (plugin != nullptr)
        ok = stream.WriteObject(StateObjectName().c_str(), *plugin) && ok;
    else if (m_kept)
        ok = stream.WriteObject(StateObjectName().c_str(), *m_kept) && ok;
    ok = stream.WriteString("pluginName", GetDisplayName()) && ok;
    ok = stream.WriteBool("autoScaleEditor", m_autoScaleEditor) && ok;
    return ok;
}

} // namespace Vesk::Audio::VST3Host
