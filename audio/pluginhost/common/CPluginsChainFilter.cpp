/*
 * Runs a row of hosted plug-in slots as one audio filter whose output channels are brought to one
 * common latency. Slot contents arrive as custom properties and bypass switches as parameters;
 * SetInputProperties applies both, and ProcessAudio calls it with the start values before the
 * audio and the end values after it. OnSetup has to come first, because PrepareBuffers fixes the
 * channel counts, streams, output map and delay lines that a block relies on. RefreshLatency
 * stores the slots' latencies and publishes their sum, which AlignOutputs uses as the target for
 * each channel.
 */
#include "audio/pluginhost/common/CPluginsChainFilter.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CAutoAudioIOMappingFactory.h"
#include "audio/dsp/core/FilterKinds.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/plugin/IAudioProcessor.h"
#include "audio/pluginhost/common/PluginFileLoaders.h"
#include "audio/pluginhost/common/PluginSlotsChain.h"
#include "framework/core/core/VeskAssert.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::Audio::DSP::Filters {

using DataModel::Objects::CCustomPropertyInfo;
using DataModel::Objects::CEnumToText;
using DataModel::Objects::CMTSharedMetadata;
using DataModel::Objects::CParamInfo;
using PluginHost::HostedPluginSlot;

namespace {

// Stream size when the set-up gives no maximum block size.
constexpr int32_t kDefaultBlockSize = 256;

// "Bypass 1", "Bypass 2", ... or the bare word when there is only one slot.
void SlotName(char (&buffer)[32], const char* word, int32_t slot, int32_t count)
{
    if (count == 1)
        std::snprintf(buffer, sizeof(buffer), "%s", word);
    else
        std::snprintf(buffer, sizeof(buffer), "%s %d", word, static_cast<int>(slot + 1));
}

int32_t Saturate(int64_t value)
{
    // Sums are made in 64 bits and only the upper end is clamped: two slots of 2,000,000,000
    // samples give 4,000,000,000, which becomes 2,147,483,647.
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

} // namespace

CPluginsChainFilter::CPluginsChainFilter(const IProcessInfo& processInfo, const Config& config)
    : m_records(config.records != nullptr ? config.records : MakeSlotRecords(config)), m_processInfo(processInfo)
{
    // The locked flag is read only while records are made, so it would have no effect on records
    // handed in ready-made.
    VESK_ASSERT(config.records == nullptr || !config.locked);
    // A slot's new latency makes NeedsProcessing answer true until a block read it.
    DeclareTellsLatencyChanges();
    ShareInputParamInfos(m_records->bypassSwitches);
    // A negative count is taken as no slots, here and in MakeSlotRecords, so the slots and their
    // descriptions agree in number.
    m_slots.Resize(std::max(config.slotsCount, int32_t(0)));
    for (HostedPluginSlot& slot : m_slots)
        slot.Init();
    if (config.ioMapper != nullptr)
        m_ioAdapter = CAutoAudioIOMapper(config.ioMapper->GetMinInputsCount(), config.ioMapper->GetMinOutputsCount(),
                                         config.ioMapper->GetInner());
}

// Describes the slots to the outside: one custom property per slot and, if asked for, one bypass
// switch per slot. The result is constant from then on, which lets copies of the filter share it.
std::shared_ptr<const CPluginsChainFilter::CSlotRecords> CPluginsChainFilter::MakeSlotRecords(const Config& config)
{
    const int32_t count = std::max(config.slotsCount, int32_t(0));
    auto records = std::make_shared<CSlotRecords>();
    CMTSharedMetadata slotMetadata;
    if (config.locked)
        slotMetadata.AddLockedMetadata(0.0);
    if (config.readOnly)
        slotMetadata.AddReadOnlyMetadata();
    if (config.isReference)
        slotMetadata.AddIsReferenceMetadata();
    // The plug-in files a slot can load ("vst3_file_loader", ...), then the owner's own loaders.
    slotMetadata.AddObjectsFactory(PluginHost::PluginFileLoaders());
    if (config.objectsFactory != nullptr)
        slotMetadata.AddObjectsFactory(*config.objectsFactory);
    slotMetadata.AddObjectsFactory(CAutoAudioIOMappingFactory(config.ioMapper));

    char name[32];
    auto& properties = records->slots.GetVector();
    properties.SetCount(count, true);
    for (int32_t i = 0; i < count; ++i) {
        SlotName(name, "Plugin", i, count);
        // Named and given the metadata in place: the record's metadata is cloned once.
        properties[i].SetName(name);
        properties[i].SetFactory(&slotMetadata);
        if (config.defaultSlotValue != nullptr)
            properties[i].SetDefault(*config.defaultSlotValue);
    }
    // Without switches the list stays empty, and SetInputProperties then has no parameter to take
    // as a bypass.
    if (!config.bypassParams)
        return records;
    CMTSharedMetadata bypassMetadata;
    bypassMetadata.AddLockedMetadata(0.0);
    auto& params = records->bypassSwitches.GetVector();
    params.SetCount(count, true);
    for (int32_t i = 0; i < count; ++i) {
        SlotName(name, "Bypass", i, count);
        // SetSlotBypass takes a value above 0.5 as "Bypassed" and the rest as "Active".
        params[i] = CParamInfo(DataModel::Objects::kParamBoolean, name, nullptr, nullptr, new CEnumToText("Active;Bypassed", 0),
                               0.0, 1.0, 0.0, nullptr, config.locked ? &bypassMetadata : nullptr);
    }
    return records;
}

// The copy gets the same number of slots but not their plug-ins: its slots start fresh and are
// filled when SetInputProperties attaches the slot values to them.
CPluginsChainFilter::CPluginsChainFilter(const CPluginsChainFilter& other)
    : CBaseCoreDSPFilter(other), m_records(other.m_records), m_processInfo(other.m_processInfo),
      m_intermediateStreams(other.m_intermediateStreams), m_extraOutputs(other.m_extraOutputs), m_midiRouter(other.m_midiRouter),
      m_firstSlotIndex(other.m_firstSlotIndex), m_ioAdapter(other.m_ioAdapter), m_ins(other.m_ins), m_outs(other.m_outs),
      m_blockOutputs(other.m_blockOutputs)
{
    m_slots.Resize(other.m_slots.GetCount());
    for (HostedPluginSlot& slot : m_slots)
        slot.Init();
    // The output map must point at this filter's own extra streams, not the original's.
    if (other.m_sampleRate > 0.0)
        PrepareBuffers();
}

CPluginsChainFilter::~CPluginsChainFilter()
{
    for (HostedPluginSlot& slot : m_slots)
        slot.Unload();
}

const IConstFilterProductInfo& CPluginsChainFilter::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Plugins Chainer", "2", kFilterCopyright, nullptr);
    return info;
}

// Both values are only stored here; they reach the slots through the context that ProcessAudio
// builds for each block.
void CPluginsChainFilter::SetMIDIRouterClient(MIDI::CMIDIRouterClient* client, int32_t firstSlotIndex)
{
    m_midiRouter = client;
    m_firstSlotIndex = firstSlotIndex;
}

void CPluginsChainFilter::OnSetup(const CProcessSetup&, bool, double, double)
{
    for (HostedPluginSlot& slot : m_slots)
        if (Plugin::IAudioProcessor* processor = slot.GetProcessor())
            processor->Start();
    PrepareBuffers();
    // Comes after the processors have started, so the published sum is read from them in their
    // running state.
    RefreshLatency();
}

void CPluginsChainFilter::PrepareBuffers()
{
    const IIOConfiguration& configuration = GetCurrentIOConfiguration();
    m_ins = configuration.GetInputs().GetCount();
    m_outs = configuration.GetOutputs().GetCount();
    // The owner may connect fewer outputs than the configuration has; the rest are extra streams.
    m_blockOutputs = std::clamp(m_outputsCount, int32_t(0), m_outs);
    // The larger count is used because the streams have to carry the inputs as well as the outputs
    // through the slots.
    const int32_t channels = std::max(m_ins, m_outs);
    const int32_t blockSize = m_maxBlockSize > 0 ? m_maxBlockSize : kDefaultBlockSize;

    // No channel is delayed before a block has run the slots.
    InitDelayLines(m_delayLines, m_blockOutputs);
    m_delayRoom.SetChannels(m_blockOutputs);

    m_intermediateStreams.GetVector().SetCount(channels, false);
    // The room is laid out for the largest block, so ProcessAudio only has to set the streams to
    // the length of its block.
    m_intermediateRoom.LayOut(m_intermediateStreams.GetVector(), blockSize);
    m_latencies.Resize(channels);
    // AlignOutputs subtracts these values, so none may remain from an earlier set-up.
    for (int32_t& latency : m_latencies)
        latency = 0;
    m_extraOutputs.GetVector().SetCount(channels - m_blockOutputs, false);
    m_extraRoom.LayOut(m_extraOutputs.GetVector(), blockSize);

    m_outputMap.SetCount(channels);
    // With 2 inputs, 6 outputs and 2 of them connected, there are 6 channels and 4 extra streams,
    // and entries 2 to 5 lead to extra streams 0 to 3. Entries 0 and 1 are set by ProcessAudio,
    // since the owner's streams come with the block.
    for (int32_t i = m_blockOutputs; i < channels; ++i)
        m_outputMap.SetItem(i, &m_extraOutputs, i - m_blockOutputs);
}

// The slot index must be in range. An empty slot ignores the value; SetInputProperties applies the
// switch again when a plug-in is attached.
void CPluginsChainFilter::SetSlotBypass(int32_t slot, double value)
{
    if (Plugin::IAudioProcessor* processor = m_slots[slot].GetProcessor())
        processor->SetBypass(value > 0.5);
}

void CPluginsChainFilter::SetInputProperties(const IConstFilterProperties& properties) noexcept
{
    // Before set-up the channel counts that the slots need are not known yet.
    if (m_sampleRate == 0.0)
        return;
    const auto& params = properties.GetParamsValues();
    // The smallest of the three counts bounds the index, so a short parameter list or a filter
    // without switches is never read past its end.
    const int32_t bypassCount = std::min({GetInputParamsInfo().GetCount(), params.GetCount(), m_slots.GetCount()});

    const auto& valueFlags = properties.GetDirtyFlags(kCustomPropertiesKind);
    const auto& values = properties.GetCustomPropertiesValues();
    const int32_t slots = std::min({valueFlags.GetCount(), values.GetCount(), m_slots.GetCount()});
    for (int32_t i = 0; i < slots; ++i) {
        // A slot whose value did not change keeps its plug-in and is not attached again.
        if (!valueFlags.GetAt(i).IsDirty())
            continue;
        HostedPluginSlot& slot = m_slots[i];
        slot.Attach(values.GetAt(i));
        if (Plugin::IAudioProcessor* processor = slot.GetProcessor()) {
            CAudioInitInfo request;
            request.inputsCount = m_ins;
            request.outputsCount = m_outs;
            // The plug-in's own channel information is weighed against the chain's channel counts,
            // and the result limits how many channels the slot gives it.
            const CAudioInitInfo adapted = m_ioAdapter.Adapt(processor->GetProcessInfo(), request);
            slot.SetChannelLimits(adapted.inputsCount, adapted.outputsCount);
            // A newly attached processor has not seen the switch, whose own flag may not be dirty,
            // so the current value is applied here regardless of that flag.
            if (i < bypassCount)
                processor->SetBypass(params.GetAt(i) > 0.5);
        }
        slot.SetSpreadCount(std::min(m_ins, m_outs));
    }

    const auto& paramFlags = properties.GetDirtyFlags(kParamsKind);
    const int32_t switches = std::min(bypassCount, paramFlags.GetCount());
    // Handles switches that moved while their slot stayed the same. It runs after the attaching,
    // so the value reaches the plug-in now in the slot.
    for (int32_t i = 0; i < switches; ++i)
        if (paramFlags.GetAt(i).IsDirty())
            SetSlotBypass(i, params.GetAt(i));
    // Attaching or bypassing can change a slot's latency, so the sum is published again before the
    // owner asks for it.
    RefreshLatency();
}

int32_t CPluginsChainFilter::GetTailSize() const
{
    int64_t tail = 0;
    for (const HostedPluginSlot& slot : m_slots) {
        if (!slot.IsLoaded())
            continue;
        const int32_t slotTail = slot.GetTail();
        // One slot with a negative tail settles the answer for the whole chain, whatever the other
        // slots report.
        if (slotTail < 0)
            return -1;
        // Tails add up because what one slot still rings out has to pass through the slots after
        // it: 1000 and 500 samples give 1500.
        tail += slotTail;
    }
    return Saturate(tail);
}

bool CPluginsChainFilter::RefreshLatency() noexcept
{
    // Empty slots are passed over by the block and count nothing: they are not asked.
    int64_t latency = 0;
    bool loaded = false;
    for (HostedPluginSlot& slot : m_slots) {
        if (!slot.IsLoaded())
            continue;
        loaded = true;
        // UpdateLatency must come before GetLatency, which returns the stored value;
        // NeedsProcessing compares that same value with a fresh reading.
        slot.UpdateLatency();
        latency += slot.GetLatency();
    }
    // Relaxed order is enough, as the sum is a single number and no other data is published
    // through it.
    m_latency.store(Saturate(latency), std::memory_order_relaxed);
    return loaded;
}

void CPluginsChainFilter::AlignOutputs(int32_t latency) noexcept
{
    // Every channel leaves with the chain's whole latency: each is delayed by what its slots
    // did not already delay it by.
    const int32_t count = GetDelayLinesCount(m_delayLines);
    // A channel without a recorded latency is delayed by the full amount. With a latency of 100
    // and channels recorded at 100 and 30, the delays are 0 and 70; the floor of 0 covers a
    // channel recorded above the total.
    const int32_t known = std::min(count, m_latencies.GetCount());
    auto delayOf = [&](int32_t c) { return std::max(c < known ? latency - m_latencies[c] : latency, int32_t(0)); };
    int32_t longest = 0;
    for (int32_t c = 0; c < count; ++c)
        longest = std::max(longest, delayOf(c));
    // While the lines lack room for the longest delay, all channels keep their present delays, and
    // a later block tries again.
    if (!m_delayRoom.FitDelayLinesOrAsk(m_delayLines, longest, m_roomAgent))
        return;
    for (int32_t c = 0; c < count; ++c)
        SetDelayLineDelay(m_delayLines, c, delayOf(c));
}

void CPluginsChainFilter::PassInputs(const IAudioStreams* inputs, IAudioStreams& outputs, int32_t n) noexcept
{
    // What the slots' walk leaves when no slot runs.
    if (inputs != nullptr)
        CopyStreamsOrClear(inputs, &outputs, n);
    else
        ClearStreams(outputs, n);
}

void CPluginsChainFilter::OnProcessSkipped(int32_t) noexcept
{
    // A skipped block still takes in new latencies; otherwise NeedsProcessing would go on seeing a
    // difference.
    RefreshLatency();
}

void CPluginsChainFilter::SetSuspended(bool suspended)
{
    for (HostedPluginSlot& slot : m_slots) {
        Plugin::IAudioProcessor* processor = slot.GetProcessor();
        if (processor == nullptr)
            continue;
        if (suspended)
            processor->Stop();
        else
            processor->Start();
    }
}

bool CPluginsChainFilter::IsGenerating() const
{
    // One generator is enough, since it can make sound while the chain's input is silent.
    return std::any_of(m_slots.begin(), m_slots.end(), [](const HostedPluginSlot& slot) { return slot.IsGenerator(); });
}

bool CPluginsChainFilter::NeedsProcessing(const CProcessData& data) const noexcept
{
    if (CBaseCoreDSPFilter::NeedsProcessing(data))
        return true;
    // Compares a fresh reading with the stored latency. Empty slots are left out, as
    // RefreshLatency does not update them.
    return std::any_of(m_slots.begin(), m_slots.end(),
                       [](const HostedPluginSlot& slot) { return slot.IsLoaded() && slot.ReadLatency() != slot.GetLatency(); });
}

bool CPluginsChainFilter::MayWakeOnItsOwn() const noexcept
{
    // A loaded plug-in may change its latency with no new input or parameter, so a single one is
    // enough for yes.
    return std::any_of(m_slots.begin(), m_slots.end(), [](const HostedPluginSlot& slot) { return slot.IsLoaded(); });
}

bool CPluginsChainFilter::AcceptsMIDI() const
{
    // Any loaded slot counts; the plug-ins are not asked whether they use MIDI.
    return std::any_of(m_slots.begin(), m_slots.end(), [](const HostedPluginSlot& slot) { return slot.IsLoaded(); });
}

void CPluginsChainFilter::ProcessAudio(const CProcessData& data) noexcept
{
    // Applied before the audio, so a plug-in or bypass that changes at the start of the block
    // already counts for this block.
    if (data.variations)
        SetInputProperties(data.variations->GetStartProperties());
    const int32_t n = data.samplesCount;
    IAudioStreamVector* outputs = data.outputs;
    if (outputs != nullptr && outputs->GetCount() < m_blockOutputs) {
        // Fewer outputs than set up: nothing sensible can be delivered.
        ClearStreams(*outputs, n);
        // From here on, null means that no slot runs, while the latencies and the end properties
        // are still taken in.
        outputs = nullptr;
    }

    // The block reads its slots' latencies once: the owner's questions between blocks ask none.
    const bool loaded = RefreshLatency();
    // The short way is open only once the delay lines have run empty: after the last plug-in is
    // removed they can still hold delayed samples, which the longer branch plays out.
    if (outputs != nullptr && !loaded && AllChannelsPassClear(m_delayLines) && m_delayLines.tailCounter == 0) {
        PassInputs(data.inputs, *outputs, n);
    } else if (outputs != nullptr) {
        // Taken from the refresh just above and used again after the slots have run, so the whole
        // block is aligned to one value.
        const int32_t latency = GetLatency();
        for (CDynamicAudioStream& stream : m_intermediateStreams.GetVector())
            stream.Resize(n);
        for (CDynamicAudioStream& stream : m_extraOutputs.GetVector())
            stream.Resize(n);
        // Set anew for each block, because the owner may pass other streams every time; the extra
        // entries stay as PrepareBuffers set them.
        for (int32_t i = 0; i < m_blockOutputs; ++i)
            m_outputMap.SetItem(i, outputs, i);

        CProcessData chain = data;
        chain.outputs = &m_outputMap;
        // The variations belong to this filter and are applied around the chain, so the data for
        // the slots carries none.
        chain.variations = nullptr;
        PluginHost::SlotChainContext context;
        PluginHost::InitSlotChainContext(context, &m_latencies, &m_intermediateStreams, m_midiRouter, m_firstSlotIndex);
        // The walk uses m_latencies from the context for what each channel was delayed by, and
        // changes chain.inputs when a slot has written to the output map.
        PluginHost::ProcessSlotChain(context, m_slots.GetData(), 0, m_slots.GetCount(), chain, data.midiInput, m_sampleRate);

        // No slot ran: the inputs are the result.
        if (chain.inputs != &m_outputMap)
            PassInputs(chain.inputs, *outputs, n);

        // Has to follow the walk, whose channel latencies it reads, and precede the delay lines,
        // which then work in place on the owner's outputs.
        AlignOutputs(latency);
        ProcessDelayLines(m_delayLines, outputs, outputs, n);
    }

    // Applied last, so the end values take effect from the next block and not in the audio just
    // made.
    if (data.variations)
        SetInputProperties(data.variations->GetEndProperties());
}

} // namespace Vesk::Audio::DSP::Filters
