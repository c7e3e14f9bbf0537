/*
 * Holds a shared, reference-counted plug-in together with the settings it is run with, and brings
 * the processor in line when they change. Init stores the requested format and its adapted form;
 * ReinitProcessor combines them with the IO map into one Prepare call. Oversampling instead
 * decides in SetPlugin whether the plug-in is wrapped, so changing it goes through ReloadPlugin.
 * The loading methods only store values and report a change, leaving it to the caller to apply
 * them.
 */
#include "audio/pluginhost/common/CAudioPluginPropertyValue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/pluginhost/common/CAudioPluginWrapper.h"
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/runtime/INamedObjectsFactory.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Audio::PluginHost {

namespace {

constexpr const char* kAudioInitConfigName = "AudioInitConfig";

bool Is(const char* id, const char* other)
{
    return std::strcmp(id, other) == 0;
}

// Init skips its work on this answer, so a field missing here would let a change in that field
// alone go unnoticed.
bool SameInit(const DSP::CAudioInitInfo& a, const DSP::CAudioInitInfo& b)
{
    return a.sampleRate == b.sampleRate && a.maxBlockSize == b.maxBlockSize && a.inputsCount == b.inputsCount &&
           a.outputsCount == b.outputsCount && a.inputBussesCount == b.inputBussesCount &&
           a.outputBussesCount == b.outputBussesCount && a.offline == b.offline;
}

// The configuration of the processor that fits the counts: the exact one, else the first that
// has room for them; -1 when none does.
int32_t FindIOConfiguration(const DSP::IProcessInfo& info, int32_t inputs, int32_t outputs)
{
    const auto& configurations = info.GetIOConfigurations();
    // Remembers the first configuration with room while the search for an exact one goes on. For 1
    // input and 2 outputs, the list 2/2, 1/2 sets this to 0 and then returns 1; without the second
    // entry the result is 0.
    int32_t roomy = -1;
    for (int32_t i = 0; i < configurations.GetCount(); ++i) {
        const DSP::IIOConfiguration& configuration = configurations.GetAt(i);
        const int32_t ins = configuration.GetInputs().GetCount();
        const int32_t outs = configuration.GetOutputs().GetCount();
        if (ins == inputs && outs == outputs)
            return i;
        // An unset count of -1 is below every channel count, so it fits any configuration.
        if (roomy < 0 && ins >= inputs && outs >= outputs)
            roomy = i;
    }
    return roomy;
}

} // namespace

// Passes the state through a document in memory. If writing it fails, the target is not touched.
bool CAudioPluginPropertyValue::CopyStateDocument(const Serialization::ISerialize& from, Serialization::IDeSerialize& to)
{
    Serialization::CMemDataObject document;
    return from.Serialize(document) && to.DeSerialize(document);
}

// Loading is the default: a missing context or attribute counts as yes, and only the exact text
// "false" turns it off.
bool CAudioPluginPropertyValue::LoadsExternalResources(const Serialization::IReadDataStream& stream)
{
    const Containers::IConstNamedAttributes* context = stream.GetContext();
    const char* value = context != nullptr ? context->GetValue("loadExternalResources") : nullptr;
    return value == nullptr || std::strcmp(value, "false") != 0;
}

// Copies mappings for the used channels only; a side with the automatic count -1 has none to copy.
void CopyIOMap(const DSP::CProcessorIOMap& from, DSP::CProcessorIOMap& to)
{
    to.SetInputsCount(from.GetInputsCount());
    to.SetOutputsCount(from.GetOutputsCount());
    for (int32_t i = 0; i < from.GetInputsCount(); ++i)
        to.SetInputMapping(i, from.GetInputMapping(i));
    for (int32_t i = 0; i < from.GetOutputsCount(); ++i)
        to.SetOutputMapping(i, from.GetOutputMapping(i));
    to.SetMuteUnusedChannels(from.GetMuteUnusedChannels());
}

// Counts of -1 stand for "not set yet" and pass through the limits in ReinitProcessor unchanged.
DSP::CAudioInitInfo CAudioPluginPropertyValue::EmptyInit()
{
    DSP::CAudioInitInfo info;
    info.inputsCount = -1;
    info.outputsCount = -1;
    return info;
}

double CAudioPluginPropertyValue::OfferedRatio(double ratio)
{
    // Written as a negation so that NaN, which fails every comparison, also ends up at 1.0.
    if (!(ratio >= 1.5))
        return 1.0;
    if (ratio >= kMaxOversamplingRatio)
        return kMaxOversamplingRatio;
    // Rounds to the nearest power of two on the logarithmic scale: 3 has log2 of about 1.58,
    // rounded to 2, which gives 4, while 2.5 has about 1.32 and gives 2.
    return std::exp2(std::round(std::log2(ratio)));
}

CAudioPluginPropertyValue::CAudioPluginPropertyValue() = default;

// The copy shares the plug-in and the init configuration instead of cloning them. The pointers are
// copied first, then each gets the extra reference that the destructor gives back. Nothing is
// prepared again.
CAudioPluginPropertyValue::CAudioPluginPropertyValue(const CAudioPluginPropertyValue& other)
    : m_plugin(other.m_plugin), m_ratio(other.m_ratio), m_quality(other.m_quality), m_offlineRatio(other.m_offlineRatio),
      m_offlineQuality(other.m_offlineQuality), m_infiniteTail(other.m_infiniteTail), m_latency(other.m_latency),
      m_initConfig(other.m_initConfig), m_requested(other.m_requested), m_effective(other.m_effective)
{
    CopyIOMap(other.m_ioMap, m_ioMap);
    if (m_plugin != nullptr)
        m_plugin->AddRef();
    if (m_initConfig != nullptr)
        m_initConfig->AddRef();
}

CAudioPluginPropertyValue::~CAudioPluginPropertyValue()
{
    ReleasePlugin();
    if (m_initConfig != nullptr)
        m_initConfig->Release();
}

// Each result is cast to the asked interface before it becomes a void pointer, because the bases
// of one object can lie at different addresses and the caller casts straight back. The plug-in id
// gives null while none is held.
const void* CAudioPluginPropertyValue::Find(const char* id, bool withStateLock) const
{
    if (id == nullptr)
        return nullptr;
    if (Is(id, ClassId) || Is(id, IAudioPluginPropertyValue::InterfaceId))
        return static_cast<const IAudioPluginPropertyValue*>(this);
    if (Is(id, DSP::IAudioInit::InterfaceId))
        return static_cast<const DSP::IAudioInit*>(this);
    if (Is(id, Plugin::IMetadataConnect::InterfaceId))
        return static_cast<const Plugin::IMetadataConnect*>(this);
    if (Is(id, Plugin::IPreferencesConnect::InterfaceId))
        return static_cast<const Plugin::IPreferencesConnect*>(this);
    if (Is(id, Plugin::IAudioProcessingOptions::InterfaceId))
        return static_cast<const Plugin::IAudioProcessingOptions*>(this);
    if (Is(id, Plugin::IAudioPlugin::InterfaceId) && m_plugin != nullptr)
        return m_plugin->GetConst();
    if (Is(id, kIOMapId))
        return &m_ioMap;
    if (withStateLock && Is(id, kStateLockId))
        return m_plugin != nullptr ? m_plugin->GetConst()->GetStateLock() : nullptr;
    return nullptr;
}

// Only this non-const form hands out the state lock. The const_cast is valid since the object is
// not const here.
void* CAudioPluginPropertyValue::GetMember(const char* id)
{
    return const_cast<void*>(Find(id, true));
}

const void* CAudioPluginPropertyValue::GetMember(const char* id) const
{
    return Find(id, false);
}

// The pointer is borrowed: no reference is added, so it must not be kept beyond the next change of
// the plug-in.
Plugin::IAudioPlugin* CAudioPluginPropertyValue::GetHeldPlugin() const
{
    return m_plugin != nullptr ? m_plugin->GetConst() : nullptr;
}

void CAudioPluginPropertyValue::ReleasePlugin()
{
    if (m_plugin != nullptr)
        m_plugin->Release();
    m_plugin = nullptr;
}

// Wraps the plug-in only if some oversampling is wanted: ratio 1 with offline ratio 4 wraps, ratio
// 1 with offline 0 or 1 does not. The old holder is let go first, so the argument must not rely on
// it to stay alive. The processor is not prepared here.
void CAudioPluginPropertyValue::SetPlugin(Plugin::IAudioPlugin* plugin)
{
    ReleasePlugin();
    if (m_ratio != 1.0 || m_offlineRatio > 1.0) {
        auto* wrapper = new CAudioPluginWrapper(plugin, m_quality, m_ratio);
        wrapper->GetProcessorWrapper().SetOfflineOversampling(m_offlineQuality, m_offlineRatio);
        plugin = wrapper;
    }
    m_plugin = new PluginHolder(plugin);
}

// An equal map returns early, which spares the processor a needless Prepare.
void CAudioPluginPropertyValue::SetIOMap(const DSP::CProcessorIOMap& map)
{
    if (map == m_ioMap)
        return;
    CopyIOMap(map, m_ioMap);
    ReinitProcessor(false);
}

// The wrapper gets ratio and quality when SetPlugin builds it, so new values need a reload and not
// just another Prepare.
void CAudioPluginPropertyValue::SetOversampling(double ratio, int32_t quality)
{
    if (ratio == m_ratio && quality == m_quality)
        return;
    m_ratio = ratio;
    m_quality = quality;
    ReloadPlugin();
}

void CAudioPluginPropertyValue::SetOfflineOversampling(double ratio, int32_t quality)
{
    if (ratio == m_offlineRatio && quality == m_offlineQuality)
        return;
    m_offlineRatio = ratio;
    m_offlineQuality = quality;
    ReloadPlugin();
}

// Null from the factory is allowed: Adapted then returns requests unchanged. A new configuration
// takes effect at the next Init or ReinitProcessor.
void CAudioPluginPropertyValue::ConnectMetadata(const Runtime::INamedObjectsFactory& metadata)
{
    if (m_initConfig != nullptr)
        m_initConfig->Release();
    m_initConfig = nullptr;
    void* object = metadata.CreateNamedObject(kAudioInitConfigName, DSP::IAudioInitConfig::InterfaceId, nullptr);
    if (object != nullptr)
        m_initConfig = new InitConfigHolder(static_cast<DSP::IAudioInitConfig*>(object));
}

void CAudioPluginPropertyValue::DisconnectMetadata(const Runtime::INamedObjectsFactory&)
{
    if (m_initConfig != nullptr)
        m_initConfig->Release();
    m_initConfig = nullptr;
}

DSP::CAudioInitInfo CAudioPluginPropertyValue::Adapted(const DSP::CAudioInitInfo& requested) const
{
    Plugin::IAudioPlugin* plugin = GetHeldPlugin();
    Plugin::IAudioProcessor* processor = plugin != nullptr ? plugin->GetProcessor() : nullptr;
    if (m_initConfig == nullptr || processor == nullptr)
        return requested;
    return m_initConfig->GetConst().Adapt(processor->GetProcessInfo(), requested);
}

// The adapted result is compared too, because the same request can adapt differently once the
// plug-in or the configuration has changed.
void CAudioPluginPropertyValue::Init(const DSP::CAudioInitInfo& params)
{
    const DSP::CAudioInitInfo effective = Adapted(params);
    if (SameInit(params, m_requested) && SameInit(effective, m_effective))
        return;
    m_requested = params;
    m_effective = effective;
    ReinitProcessor(false);
}

void CAudioPluginPropertyValue::ReinitProcessor(bool leading)
{
    Plugin::IAudioPlugin* plugin = GetHeldPlugin();
    Plugin::IAudioProcessor* processor = plugin != nullptr ? plugin->GetProcessor() : nullptr;
    // The request stays stored, so a later call can use it once there is a processor.
    if (processor == nullptr)
        return;
    DSP::CAudioInitInfo chosen = m_requested;
    if (m_initConfig != nullptr) {
        m_effective = Adapted(m_requested);
        chosen = m_effective;
    }
    int32_t inputs = chosen.inputsCount;
    int32_t outputs = chosen.outputsCount;
    // An active map overrides the requested counts, except where its own count is negative and so
    // automatic.
    if (m_ioMap.IsActive()) {
        if (m_ioMap.GetInputsCount() >= 0)
            inputs = m_ioMap.GetInputsCount();
        if (m_ioMap.GetOutputsCount() >= 0)
            outputs = m_ioMap.GetOutputsCount();
    }
    const DSP::IProcessInfo& info = processor->GetProcessInfo();
    // The plug-in's own channels are the upper limit. A request for 2 inputs with a map asking for
    // 6 and a plug-in that has 4 ends at 4; with an automatic map it stays at 2.
    inputs = std::min(inputs, info.GetInputs().GetCount());
    outputs = std::min(outputs, info.GetOutputs().GetCount());

    Plugin::ProcessSetup setup;
    setup.leading = leading;
    setup.maxBlockSize = chosen.maxBlockSize;
    setup.mode = Plugin::kSlotProcessMode;
    // This is -1 when no configuration has room; Prepare is still called and receives the counts
    // as well.
    setup.ioConfigurationIndex = FindIOConfiguration(info, inputs, outputs);
    setup.inputsCount = inputs;
    setup.outputsCount = outputs;
    setup.offline = chosen.offline;
    processor->Prepare(setup, chosen.sampleRate);
}

// Each write stands before "&& ok", so one failure does not stop the later writes but still makes
// the result false. The offline values are left out at their defaults 0.0 and -1, which a full
// load restores for missing entries.
bool CAudioPluginPropertyValue::SaveProcessingOptions(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteObject("ioMap", m_ioMap);
    ok = stream.WriteDouble("oversamplingRatio", m_ratio) && ok;
    ok = stream.WriteInt("oversamplingQuality", m_quality) && ok;
    if (m_offlineRatio != 0.0)
        ok = stream.WriteDouble("offRatio", m_offlineRatio) && ok;
    if (m_offlineQuality != -1)
        ok = stream.WriteInt("offQuality", m_offlineQuality) && ok;
    ok = stream.WriteBool("infiniteTail", m_infiniteTail) && ok;
    ok = stream.WriteInt("latency", m_latency) && ok;
    return ok;
}

// Reads into a copy so that the old map remains for the comparison. If the entry cannot be read, a
// full load falls back to the default map, while an incremental one keeps the current settings.
bool CAudioPluginPropertyValue::LoadIOMap(const Serialization::IReadDataStream& stream)
{
    DSP::CProcessorIOMap map;
    CopyIOMap(m_ioMap, map);
    if (!stream.ReadObject("ioMap", map) && !stream.IsIncremental()) {
        DSP::CProcessorIOMap defaults;
        CopyIOMap(defaults, map);
    }
    if (map == m_ioMap)
        return false;
    CopyIOMap(map, m_ioMap);
    return true;
}

bool CAudioPluginPropertyValue::LoadOversampling(const Serialization::IReadDataStream& stream)
{
    const bool partial = stream.IsIncremental();
    double ratio = m_ratio;
    int32_t quality = m_quality;
    double offlineRatio = m_offlineRatio;
    int32_t offlineQuality = m_offlineQuality;
    if (!stream.ReadDouble("oversamplingRatio", ratio) && !partial)
        ratio = 1.0;
    if (!stream.ReadInt("oversamplingQuality", quality) && !partial)
        quality = 1;
    if (!stream.ReadDouble("offRatio", offlineRatio) && !partial)
        offlineRatio = 0.0;
    if (!stream.ReadInt("offQuality", offlineQuality) && !partial)
        offlineQuality = -1;
    // Stored ratios come from outside: only the offered ones reach the wrapper.
    ratio = OfferedRatio(ratio);
    // 0 means that no offline ratio is set and must survive; OfferedRatio would turn it into 1.0,
    // which would then be saved.
    if (offlineRatio != 0.0)
        offlineRatio = OfferedRatio(offlineRatio);
    // Compared after rounding, so a stored 3 is no change while the ratio is already 4.
    if (ratio == m_ratio && quality == m_quality && offlineRatio == m_offlineRatio && offlineQuality == m_offlineQuality)
        return false;
    m_ratio = ratio;
    m_quality = quality;
    m_offlineRatio = offlineRatio;
    m_offlineQuality = offlineQuality;
    return true;
}

// Both loaders run before their results are combined; calling them inside the "||" would skip the
// oversampling whenever the map had changed. The result does not tell about a changed tail or
// latency.
bool CAudioPluginPropertyValue::LoadProcessingOptions(const Serialization::IReadDataStream& stream)
{
    const bool mapChanged = LoadIOMap(stream);
    const bool oversamplingChanged = LoadOversampling(stream);
    const bool partial = stream.IsIncremental();
    if (!stream.ReadBool("infiniteTail", m_infiniteTail) && !partial)
        m_infiniteTail = false;
    if (!stream.ReadInt("latency", m_latency) && !partial)
        m_latency = -1;
    // Owners size delay lines after it: a stored override never asks for more than the cap.
    m_latency = std::clamp(m_latency, int32_t(-1), kMaxLatencyOverride);
    return mapChanged || oversamplingChanged;
}

} // namespace Vesk::Audio::PluginHost
