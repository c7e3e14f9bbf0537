/*
 * Holds one hosted unit by its three component codes, either with the unit loaded, whose live
 * state is then what gets saved, or without it, when m_stored may keep a state document in its
 * place. SetAdapter changes between the two: it copies the state of a dropped unit of the same
 * identity into m_stored, and plays m_stored into a newly installed unit before clearing it.
 * LoadPlugin, ReloadPlugin and DeSerialize go through it. DeSerialize settles the identity before
 * it reads the nested state, because that object's name is built from the codes.
 */
#include "audio/pluginhost/au/CAUPluginPropertyValue.h"

#include <cstring>

#include "audio/pluginhost/au/AUComponents.h"
#include "audio/pluginhost/au/CAUPluginAdapter.h"
#include "audio/pluginhost/common/ErrorReporter.h"
#include "audio/pluginhost/common/TSlotValueClassFactory.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/StreamText.h"

namespace Vesk::Audio::AUHost {

namespace AU = Platform::AU;

namespace {

constexpr const char* kLegacyStateName = "plugin";

// Leaves code untouched when the value is missing, so the caller's preset code stands.
bool ReadCode(const Serialization::IReadDataStream& stream, const char* name, AU::OSType& code)
{
    int32_t value = 0;
    if (!stream.ReadInt(name, value))
        return false;
    code = static_cast<AU::OSType>(value);
    return true;
}

} // namespace

bool CAUPluginPropertyValue::RegisterFactories()
{
    return PluginHost::TSlotValueClassFactory<CAUPluginPropertyValue>::RegisterBoth();
}

const bool CAUPluginPropertyValue::Registered = CAUPluginPropertyValue::RegisterFactories();

// The kept state is copied deeply, so a later read into one value leaves the other's document
// alone. The id text is not copied because GetIdText rebuilds it.
CAUPluginPropertyValue::CAUPluginPropertyValue(const CAUPluginPropertyValue& other)
    : CAudioPluginPropertyValue(other), m_id(other.m_id), m_name(other.m_name),
      m_stored(other.m_stored ? std::make_unique<CAUStateData>(*other.m_stored) : nullptr)
{
}

CAUPluginPropertyValue::~CAUPluginPropertyValue() = default;

// The pointer is that of this class itself, so a caller must cast the void pointer back to exactly
// this type. Ids are compared by their text, and others go to the base.
void* CAUPluginPropertyValue::GetMember(const char* id)
{
    if (id && std::strcmp(id, ClassId) == 0)
        return this;
    return CAudioPluginPropertyValue::GetMember(id);
}

const void* CAUPluginPropertyValue::GetMember(const char* id) const
{
    if (id && std::strcmp(id, ClassId) == 0)
        return this;
    return CAudioPluginPropertyValue::GetMember(id);
}

const char* CAUPluginPropertyValue::GetDisplayName() const
{
    if (const Plugin::IAudioPlugin* plugin = GetHeldPlugin())
        return plugin->GetProductInfo().GetName();
    return m_name.c_str();
}

std::string CAUPluginPropertyValue::IdText(const AUComponentId& id)
{
    return OSTypeToString(id.manufacturer) + "-" + OSTypeToString(id.type) + "-" + OSTypeToString(id.subType);
}

// The text lives in a member that each call rewrites, so the pointer must not be kept across
// calls.
const char* CAUPluginPropertyValue::GetIdText() const
{
    m_idText = IdText(m_id);
    return m_idText.c_str();
}

std::string CAUPluginPropertyValue::StateObjectName() const
{
    // The codes are written as signed decimals, as Serialize writes them: 0xFFFFFFFF becomes "-1".
    // Type 1, manufacturer 3 and subtype 2 give "plugin1_3_2". Changing this form would stop saved
    // states from being found.
    auto number = [](AU::OSType code) { return std::to_string(static_cast<int32_t>(code)); };
    return "plugin" + number(m_id.type) + "_" + number(m_id.manufacturer) + "_" + number(m_id.subType);
}

void CAUPluginPropertyValue::SetAdapter(std::unique_ptr<CAUPluginAdapter> adapter, const AUComponentId& id)
{
    // Without an adapter m_stored must exist afterwards, since DeSerialize reads the state into
    // it. The old unit's state is taken only when the identity stays the same, and before
    // ReleasePlugin lets the unit go.
    if (!adapter) {
        if (!m_stored)
            m_stored = std::make_unique<CAUStateData>();
        if (Plugin::IAudioPlugin* loaded = GetHeldPlugin(); loaded && id == m_id)
            (void)CopyStateDocument(*loaded, *m_stored);
    }
    m_id = id;
    ReleasePlugin();
    if (!adapter)
        return;
    m_name = adapter->GetProductInfo().GetName();
    SetPlugin(adapter.release());
    if (GetRequestedInit().sampleRate > 0.0)
        ReinitProcessor(m_stored == nullptr);
    // The kept state goes in after the processor set-up and is then dropped, as from here on the
    // unit itself holds the state.
    if (m_stored) {
        (void)CopyStateDocument(*m_stored, *GetHeldPlugin());
        m_stored.reset();
    }
}

bool CAUPluginPropertyValue::LoadPlugin(const AUComponentId& id, const std::string& name)
{
    std::unique_ptr<CAUPluginAdapter> adapter = CreateAUPluginAdapter({id.type, id.subType, id.manufacturer, 0, 0});
    // A new unit must not receive the state of another one, so the kept state is dropped here.
    // With the same identity it stays, and SetAdapter plays it into the new instance; ReloadPlugin
    // relies on this.
    if (!(id == m_id)) {
        if (adapter)
            m_stored.reset();
        m_name = name;
    }
    SetAdapter(std::move(adapter), id);
    return GetHeldPlugin() != nullptr;
}

void CAUPluginPropertyValue::SetIdentity(const AUComponentId& id, const std::string& name)
{
    m_id = id;
    m_name = name;
}

void CAUPluginPropertyValue::ReloadPlugin()
{
    const AUComponentId id = m_id;
    const std::string name = m_name;
    SetAdapter(nullptr, id);
    (void)LoadPlugin(id, name);
}

bool CAUPluginPropertyValue::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = SaveProcessingOptions(stream);
    // The write stands before "&& ok" so that it still runs after an earlier one has failed.
    ok = stream.WriteString("type", "au") && ok;
    ok = stream.WriteString("pluginName", m_name.c_str()) && ok;
    ok = stream.WriteInt("pluginID.type", static_cast<int32_t>(m_id.type)) && ok;
    ok = stream.WriteInt("pluginID.subType", static_cast<int32_t>(m_id.subType)) && ok;
    ok = stream.WriteInt("pluginID.manufacturer", static_cast<int32_t>(m_id.manufacturer)) && ok;
    const Plugin::IAudioPlugin* plugin = GetHeldPlugin();
    const bool saved = plugin || m_stored;
    ok = stream.WriteBool("savedState", saved) && ok;
    if (plugin)
        ok = stream.WriteObject(StateObjectName().c_str(), *plugin) && ok;
    else if (m_stored)
        ok = stream.WriteObject(StateObjectName().c_str(), *m_stored) && ok;
    return ok;
}

bool CAUPluginPropertyValue::ReadStateObject(const Serialization::IReadDataStream& stream,
                                             Serialization::IDeSerialize& target) const
{
    // Looks for the name built from the current codes first, then for the fixed older name, so
    // m_id must already be the one that belongs to the stream.
    const std::string name = StateObjectName();
    if (stream.HasValue(name.c_str()))
        return stream.ReadObject(name.c_str(), target);
    return stream.ReadObject(kLegacyStateName, target);
}

bool CAUPluginPropertyValue::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool incremental = stream.IsIncremental();
    const bool optionsChanged = LoadProcessingOptions(stream);
    const bool loadUnits = LoadsExternalResources(stream);
    std::string type;
    const bool haveType = Serialization::ReadText(stream, "type", type);
    const bool haveName = Serialization::ReadText(stream, "pluginName", m_name);
    if (!haveName && !incremental)
        m_name.clear();
    // Starts from the present codes, so a stream that carries only the subtype changes only that
    // one.
    AUComponentId id = m_id;
    // All three are read, whichever of them is missing.
    const bool haveIdType = ReadCode(stream, "pluginID.type", id.type);
    const bool haveIdSubType = ReadCode(stream, "pluginID.subType", id.subType);
    const bool haveIds = ReadCode(stream, "pluginID.manufacturer", id.manufacturer) && haveIdType && haveIdSubType;
    if (id == m_id) {
        if (GetHeldPlugin() && optionsChanged && GetRequestedInit().sampleRate > 0.0)
            ReloadPlugin();
    } else if (loadUnits) {
        (void)LoadPlugin(id, m_name);
    } else {
        SetAdapter(nullptr, id);
    }
    bool saved = false;
    const bool haveSaved = stream.ReadBool("savedState", saved);
    bool stateRead = true;
    // A missing flag counts as a state in an incremental stream, but as none in a full one. A flag
    // of false skips the read in both, and in a full read without a unit it also drops the kept
    // state.
    if ((haveSaved && saved) || (!haveSaved && incremental)) {
        if (Plugin::IAudioPlugin* plugin = GetHeldPlugin())
            stateRead = ReadStateObject(stream, *plugin);
        else if (m_stored)
            stateRead = ReadStateObject(stream, *m_stored);
    } else if (!incremental && GetHeldPlugin() == nullptr) {
        m_stored.reset(); // a document without a state keeps none, and writes none back
    }
    if (loadUnits && !GetHeldPlugin())
        PluginHost::ReportMissingPlugin(m_name.c_str(), kFormatText);
    // A full read succeeds only with all fields present and the state, if flagged, read; an
    // incremental one may lack any of them and still succeeds.
    if (haveType && haveName && haveIds && haveSaved && stateRead)
        return true;
    return incremental;
}

} // namespace Vesk::Audio::AUHost
