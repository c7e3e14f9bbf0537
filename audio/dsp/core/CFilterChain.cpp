#include "audio/dsp/core/CFilterChain.h"

#include <algorithm>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CTransportInfoAdapter.h"
#include "audio/dsp/core/IIOConfiguration.h"

namespace Vesk::Audio::DSP {

CFilterChain::CFilterChain(int32_t itemsCapacity) : CAggregateFilter(itemsCapacity) {}

CFilterChain::CFilterChain(const CFilterChain& other)
    : IFilter(other), CAggregateFilter(other), m_scratch(other.m_scratch), m_bypassWetStreams(other.m_bypassWetStreams),
      m_widest(other.m_widest), m_firstStageLimit(other.m_firstStageLimit), m_hookedChild(other.m_hookedChild),
      m_cachedLatency(other.m_cachedLatency), m_latencyDirty(other.m_latencyDirty), m_childCounts(other.m_childCounts),
      m_countsRecorded(other.m_countsRecorded), m_inputPointers(other.m_inputPointers.size()),
      m_outputPointers(other.m_outputPointers.size()), m_outputStreams(other.m_outputStreams.size())
{
    // The walk records name the other chain's children: this one reads its own at Setup.
    ShareBypassWetStreams();
}

void CFilterChain::ShareBypassWetStreams()
{
    for (int32_t i = 0; i < GetChildrenCount(); ++i)
        if (CFilterBypassManager* manager = GetItem(i).bypassManager.get())
            manager->ShareWetStreams(&m_bypassWetStreams, &m_bypassWetRoom);
}

int32_t CFilterChain::MapLastFilterParam(int32_t childParam, const DataModel::Objects::IConstParamInfo* record)
{
    if (GetChildrenCount() == 0)
        return -1;
    return MapParam(GetChildrenCount() - 1, childParam, record);
}

int32_t CFilterChain::MapLastFilterParam(int32_t childParam, std::unique_ptr<DataModel::Objects::CParamInfo> record)
{
    if (GetChildrenCount() == 0)
        return -1;
    return MapParam(GetChildrenCount() - 1, childParam, std::move(record));
}

int32_t CFilterChain::GetChildOutputsCount(int32_t index) const
{
    return GetItem(index).outputsCount;
}

void CFilterChain::BeforeChildProcess(int32_t) {}

void CFilterChain::OnInputPropertiesChanged(const IConstFilterProperties&)
{
    m_latencyDirty = true;
}

void CFilterChain::ReadChildCounts(int32_t index, int32_t& inputs, int32_t& outputs) const
{
    const CFilterItem& item = GetItem(index);
    const IIOConfiguration* configuration = item.currentIOConfiguration;
    if (!configuration && item.GetFilter())
        configuration = &item.GetFilter()->GetCurrentIOConfiguration();
    inputs = configuration ? configuration->GetInputs().GetCount() : 0;
    outputs = configuration ? configuration->GetOutputs().GetCount() : 0;
}

int32_t CFilterChain::CarriedPastFirstChild(int32_t ins) const
{
    // Channel j is carried when the first later child that touches it reads it (in place, below
    // its input count), or when none touches it and it is one of the chain's outputs. A child
    // that gives it without taking it (a selector widening two channels to sixteen) ends its
    // need: whatever came before is never read.
    int32_t limit = 0;
    for (int32_t j = 0; j < ins; ++j) {
        bool needed = j < GetOutputsCount();
        for (size_t i = 1; i < m_childCounts.size(); ++i) {
            if (j < m_childCounts[i].inputs) {
                needed = true;
                break;
            }
            if (j < m_childCounts[i].outputs) {
                needed = false;
                break;
            }
        }
        if (needed)
            limit = j + 1;
    }
    return limit;
}

void CFilterChain::Setup(const CProcessSetup& setup, double sampleRate)
{
    ShareBypassWetStreams();
    CAggregateFilter::Setup(setup, sampleRate);
    const IIOConfiguration& configuration = GetCurrentIOConfiguration();
    const int32_t ins = configuration.GetInputs().GetCount();
    const int32_t outs = configuration.GetOutputs().GetCount();
    const int32_t children = GetChildrenCount();

    int32_t widest = std::max(ins, outs);
    bool uniform = ins == outs && ins > 0;
    // The streams the output side must have (every child writes there, and from the second
    // child on reads there too) and those the first child reads.
    int32_t outputSide = outs;
    int32_t firstInputs = 0;
    m_childCounts.assign(static_cast<size_t>(children), CChildCounts());
    m_countsRecorded = children;
    m_handOffsFor = -1;
    for (int32_t i = 0; i < children; ++i) {
        int32_t cin = 0;
        int32_t cout = 0;
        if (GetItem(i).GetFilter())
            ReadChildCounts(i, cin, cout);
        m_childCounts[static_cast<size_t>(i)] = {cin, cout};
        if (GetItem(i).GetFilter() && (cin != ins || cout != outs))
            uniform = false;
        widest = std::max({widest, cin, cout});
        outputSide = std::max({outputSide, cout, i > 0 ? cin : 0});
        if (i == 0)
            firstInputs = cin;
    }
    m_firstStageLimit = CarriedPastFirstChild(ins);
    m_widest = std::max(widest, 0);
    m_uniform = uniform;

    for (CKeptMap* kept : {&m_inputMap, &m_outputMap, &m_inPlaceInputMap}) {
        kept->map.SetCount(m_widest);
        kept->made.Forget();
    }
    // Scratch streams stand in only for channels that neither side provides: a strip that
    // selects two of sixteen inputs needs none (each stream is a block of samples cleared in
    // every block).
    const int32_t scratch = std::max({outputSide - outs, firstInputs - ins, 0});
    m_scratch.GetVector().SetCount(scratch, false);
    const int32_t length = setup.maxBlockSize < 0 ? 256 : setup.maxBlockSize;
    m_scratchRoom.LayOut(m_scratch.GetVector(), length);

    m_inputPointers.assign(static_cast<size_t>(m_widest), nullptr);
    m_outputPointers.assign(static_cast<size_t>(m_widest), nullptr);
    m_outputStreams.assign(static_cast<size_t>(m_widest), nullptr);
    // The pointer records name these tables until the next Setup; each block that resolves the
    // pointers sets their streams and length.
    m_firstChannels = {nullptr, nullptr, m_inputPointers.data(), m_outputPointers.data(), m_widest, m_widest, 0};
    m_laterChannels = {nullptr, nullptr, m_outputPointers.data(), m_outputPointers.data(), m_widest, m_widest, 0};
    ReadChildWalks();

    SetProcessed(false);
    m_latencyDirty = true;
}

void CFilterChain::ReadChildWalks()
{
    const int32_t children = GetChildrenCount();
    m_childWalks.assign(static_cast<size_t>(children), CChildWalk());
    m_walksRecorded = children;
    for (int32_t i = 0; i < children; ++i) {
        CFilterItem& item = GetItem(i);
        CChildWalk& walk = m_childWalks[static_cast<size_t>(i)];
        walk.item = &item;
        walk.filter = item.GetFilter();
        walk.bypassManager = item.bypassManager.get();
        auto* leaf = dynamic_cast<CBaseCoreDSPFilter*>(item.GetFilter());
        if (leaf == nullptr)
            continue;
        walk.fixedLatency = leaf->HasSetUpOnlyLatency();
        walk.latency = leaf->GetLatency();
        // A bypass manager hands its child other streams; its latency is the child's, read at its
        // Setup and again at every block, so it too stays the child's fixed one.
        if (walk.bypassManager != nullptr)
            continue;
        walk.leaf = leaf;
        walk.readsPointers = leaf->ReadsChannelPointers();
        walk.processAudioOnly = leaf->RunsProcessAudioOnly();
        if (walk.readsPointers && walk.processAudioOnly)
            walk.plainBlock = leaf->GetPlainBlock();
    }
    m_walksDirectly = CanWalkDirectly();
    m_runsPlainBlocks = m_walksDirectly && std::all_of(m_childWalks.begin(), m_childWalks.end(), [](const CChildWalk& walk) {
                            return walk.filter == nullptr || walk.plainBlock != nullptr;
                        });
}

bool CFilterChain::CanWalkDirectly() const noexcept
{
    if (m_hookedChild >= 0)
        return false;
    bool any = false;
    for (const CChildWalk& walk : m_childWalks) {
        if (walk.filter == nullptr)
            continue;
        if (walk.leaf == nullptr || !walk.readsPointers || !walk.processAudioOnly || !walk.fixedLatency || walk.latency != 0)
            return false;
        any = true;
    }
    // Without a child, nothing asks for the pointers (nor clears an output's silent flag).
    return any;
}

namespace {

// Whether the first count streams (all there are, when fewer) hold silence.
bool AreFirstStreamsSilent(const IAudioStreams& streams, int32_t count) noexcept
{
    const int32_t n = std::min(count, static_cast<int32_t>(streams.GetCount()));
    for (int32_t j = 0; j < n; ++j)
        if (!IsStreamSilent(streams.GetAt(j), kSilenceThreshold))
            return false;
    return true;
}

} // namespace

void CFilterChain::PrepareScratch(int32_t n)
{
    // A stream still flagged silent since the last block's clear holds zeros: its flag, asked
    // without a call, is the whole work.
    for (CDynamicAudioStream& stream : m_scratch.GetVector()) {
        stream.Resize(n);
        if (!stream.IsSilent())
            ClearStream(stream, n);
    }
}

int32_t CFilterChain::MapThenScratch(StreamMap& map, IAudioStreams* source)
{
    const int32_t own = source ? std::min(source->GetCount(), m_widest) : 0;
    // Without enough scratch streams (a caller that passes fewer channels than the layout) the
    // map simply ends early.
    const int32_t count = std::min(m_widest, own + m_scratch.GetCount());
    map.SetCount(count);
    // Mapped again whenever the source may hold other streams (KeepOrMap), and neither the
    // caller's streams nor the scratch streams move during a block: the children's reads go
    // straight to the streams. An entry set to what it holds is not written, so a map made again
    // of the same streams keeps its change count. Streams of a collection of the common kind (the
    // scratch streams always) are taken from it without a call.
    COwnedStreams* owned = own > 0 ? AsOwnedStreams(*source) : nullptr;
    for (int32_t j = 0; j < own; ++j) {
        if (owned != nullptr)
            map.SetResolvedItem(j, source, j, owned->GetVector()[j]);
        else
            map.SetResolvedItem(j, source, j);
    }
    for (int32_t j = own; j < count; ++j)
        map.SetResolvedItem(j, &m_scratch, j - own, m_scratch.GetVector()[j - own]);
    return count;
}

void CFilterChain::PlanHandOffs(int32_t sourceCount) noexcept
{
    for (CChildCounts& counts : m_childCounts)
        counts.handOff = HandOffFor(counts.inputs, counts.outputs, sourceCount);
    m_handOffsFor = sourceCount;
}

void CFilterChain::MapAgain(CKeptMap& kept, IAudioStreams* source)
{
    MapThenScratch(kept.map, source);
    kept.made.Take(source);
}

void CFilterChain::ClearChildVariationsFlags()
{
    GetChildVariations().GetStart().ClearDirtyFlags();
    GetChildVariations().GetEnd().ClearDirtyFlags();
}

const IConstFilterPropertiesVariations* CFilterChain::ChildVariations(const CProcessData& data, int32_t index)
{
    if (!data.variations)
        return nullptr;
    return UpdateChildVariations(index, *data.variations, m_variationsUnchanged) ? &GetChildVariations() : nullptr;
}

void CFilterChain::RunMappedChild(const CProcessData& data, CProcessData& childData, int32_t i, int32_t children,
                                  CMappedBlock& block, const ITransportInfo* transport, const CChildWalk* walk)
{
    CFilterItem& item = GetItem(i);
    childData.variations = data.variations ? ChildVariations(data, i) : nullptr;
    childData.channels = nullptr;
    int32_t cin = 0;
    int32_t cout = 0;
    GetChildCounts(i, cin, cout);
    if (i == 1 && m_widest > 0) {
        // From the second child on every child reads and writes the same streams.
        // The output side is the caller's outputs already: the input side is the same but for its map.
        block.inputs = block.outputs.source == data.outputs ? InPlaceSide(block.outputs) : Side(data.outputs, m_inPlaceInputMap);
        block.inputsOnOutputs = true;
        NoteCallersOutputs(block);
    }
    bool inputsCut = false;
    bool outputsCut = false;
    if (m_widest > 0) {
        childData.outputs = SideForChild(block.outputs, std::min(cout, block.outputs.mapped), nullptr, outputsCut);
        // A child that works in place on as many channels as it writes is handed its outputs as
        // its inputs too (the two sides name the same streams): a copy of its inputs to its
        // outputs (a pass, a bypass) then sees one vector and has nothing to do.
        if (block.inputsOnOutputs && cin == cout && block.inputs.mapped == block.outputs.mapped)
            childData.inputs = childData.outputs;
        else
            childData.inputs = SideForChild(block.inputs, std::min(cin, block.inputs.mapped), childData.outputs, inputsCut);
    } else {
        childData.inputs = data.outputs;
        childData.outputs = data.outputs;
    }
    childData.transport = transport;
    RunChildHook(i);
    RunChildBlock(item, walk, childData);

    if (inputsCut)
        CutMap(block.inputs.kept->map, block.inputs.mapped);
    if (outputsCut)
        CutMap(block.outputs.kept->map, block.outputs.mapped);
    // A transfer that marked nothing left every flag clear (and the child was not given the set).
    if (childData.variations)
        ClearChildVariationsFlags();
    // In place, with as many entries on both sides, every channel to carry would be a stream
    // copied onto itself.
    if (m_widest > 0 && !(block.inputsOnOutputs && block.inputs.mapped == block.outputs.mapped))
        CarryPastChild(i, children, block, data.samplesCount);
}

void CFilterChain::CarryPastChild(int32_t i, int32_t children, CMappedBlock& block, int32_t n)
{
    int32_t reach;
    if (i == 0) {
        reach = m_firstStageLimit;
    } else if (i < children - 1) {
        int32_t nextIn = 0;
        int32_t nextOut = 0;
        if (GetItem(i + 1).GetFilter())
            GetChildCounts(i + 1, nextIn, nextOut);
        reach = nextIn;
    } else {
        reach = GetOutputsCount();
    }
    const int32_t end = std::min(block.outputs.mapped, reach);
    const int32_t first = end > 0 ? std::max(GetChildOutputsCount(i), 0) : 0;
    if (first >= end)
        return;
    // Each map holds all its entries here (a child that was cut one restored it).
    StreamMap& inputs = ReadyMap(block.inputs);
    StreamMap& outputs = ReadyMap(block.outputs);
    for (int32_t j = first; j < end; ++j) {
        if (j < block.inputs.mapped)
            CopyStream(inputs.GetAt(j), outputs.GetAt(j), n);
        else
            ClearStream(outputs.GetAt(j), n);
    }
}

bool CFilterChain::ResolveCallersChannels(const CProcessData& data) noexcept
{
    // RunsOnCallersStreams saw the widest count on both sides.
    const int32_t n = data.samplesCount;
    const int32_t count = m_widest;
    COwnedStreams* ownedInputs = AsOwnedStreams(*data.inputs);
    COwnedStreams* ownedOutputs = AsOwnedStreams(*data.outputs);
    if (ownedInputs != nullptr && ownedOutputs != nullptr) {
        // The same answers as below; the qualified calls need no table.
        using S = CDynamicAudioStream;
        const S* inputs = ownedInputs->GetVector().GetItems();
        S* outputs = ownedOutputs->GetVector().GetItems();
        for (int32_t j = 0; j < count; ++j) {
            const float* in = inputs[j].S::GetPlainSamples(n);
            float* out = outputs[j].S::GetPlainSamplesForWriting(n);
            if (in == nullptr || out == nullptr)
                return false;
            m_inputPointers[static_cast<size_t>(j)] = in;
            m_outputPointers[static_cast<size_t>(j)] = out;
            m_outputStreams[static_cast<size_t>(j)] = &outputs[j];
        }
    } else {
        for (int32_t j = 0; j < count; ++j) {
            IAudioStream& output = data.outputs->GetAt(j);
            const float* in = data.inputs->GetAt(j).GetPlainSamples(n);
            float* out = output.GetPlainSamplesForWriting(n);
            if (in == nullptr || out == nullptr)
                return false;
            m_inputPointers[static_cast<size_t>(j)] = in;
            m_outputPointers[static_cast<size_t>(j)] = out;
            m_outputStreams[static_cast<size_t>(j)] = &output;
        }
    }
    // The records' tables and counts were set at Setup.
    m_firstChannels.inputStreams = data.inputs;
    m_firstChannels.outputStreams = data.outputs;
    m_firstChannels.samplesCount = n;
    m_laterChannels.inputStreams = data.outputs;
    m_laterChannels.outputStreams = data.outputs;
    m_laterChannels.samplesCount = n;
    return true;
}

void CFilterChain::MarkWrittenOutputsAudible(const CProcessData& data) noexcept
{
    const int32_t n = data.samplesCount;
    for (int32_t j = 0; j < m_firstChannels.outputsCount; ++j) {
        IAudioStream& out = *m_outputStreams[static_cast<size_t>(j)];
        if (!out.IsSilent())
            continue;
        const float* samples = m_outputPointers[static_cast<size_t>(j)];
        if (std::any_of(samples, samples + n, [](float v) { return v != 0.0f; }))
            out.GetSamplesForWriting();
    }
}

int32_t CFilterChain::WalkCallersStreams(const CProcessData& data, int32_t first) noexcept
{
    CTransportInfoAdapter shifted(data.transport);
    // The children before first ran directly: they have no latency and wrote through the
    // pointers resolved for the block.
    int64_t latency = 0;
    int32_t sum = 0;
    // The pointers describe the caller's streams and every output's flag is clear.
    bool resolved = first > 0;
    // A stream of the block is no plain buffer: every child asks the streams.
    bool unresolvable = false;
    // A child wrote through the pointers since the flags were last made right.
    bool written = first > 0;
    // One record for every child: only the fields that differ from child to child are set.
    CProcessData childData = data;
    const int32_t children = GetChildrenCount();
    const int32_t recorded = std::min(children, m_walksRecorded);
    for (int32_t i = first; i < children; ++i) {
        CFilterItem& item = GetItem(i);
        const CChildWalk* walk = i < recorded && Describes(m_childWalks[static_cast<size_t>(i)], item)
                                     ? &m_childWalks[static_cast<size_t>(i)]
                                     : nullptr;
        if (!item.GetFilter())
            continue;
        childData.variations = data.variations ? ChildVariations(data, i) : nullptr;
        // The first child reads the inputs, the others work in place on the outputs.
        if (i > 0)
            childData.inputs = data.outputs;
        // Later children see the transport shifted back by the latency of those before them.
        if (latency != 0 && data.transport) {
            shifted.SetOffset(-latency, GetSampleRate());
            childData.transport = &shifted;
        }
        // Only a child that takes them gets pointers, and only those resolved here.
        childData.channels = nullptr;
        if (walk && walk->readsPointers) {
            if (!resolved && !unresolvable) {
                resolved = ResolveCallersChannels(data);
                unresolvable = !resolved;
            }
            if (resolved)
                childData.channels = i == 0 ? &m_firstChannels : &m_laterChannels;
        } else if (written) {
            // This child reads the streams' flags.
            MarkWrittenOutputsAudible(data);
            written = false;
        }
        RunChildHook(i);
        RunChildBlock(item, walk, childData);
        if (childData.variations)
            ClearChildVariationsFlags();
        if (childData.channels)
            written = true;
        else
            resolved = false;
        AddLatencyOf(item, walk, latency, sum);
    }
    if (written)
        MarkWrittenOutputsAudible(data);
    return sum;
}

int32_t CFilterChain::RunPlainBlocks() noexcept
{
    const int32_t recorded = std::min(GetChildrenCount(), m_walksRecorded);
    // A plain block touches neither the records nor the chain: they are read from here on.
    const CChildWalk* const walks = m_childWalks.data();
    const CChannelPointers* channels = &m_firstChannels;
    for (int32_t i = 0; i < recorded; ++i) {
        const CChildWalk& walk = walks[i];
        if (!Describes(walk, GetItem(i)))
            return i;
        // An item without a child (the record says so, and Describes saw it still has none).
        if (walk.leaf != nullptr && !walk.leaf->RunPlainBlock(walk.plainBlock, *channels))
            return i;
        channels = &m_laterChannels;
    }
    return recorded;
}

int32_t CFilterChain::WalkDirectly(const CProcessData& data) noexcept
{
    if (!ResolveCallersChannels(data))
        return WalkCallersStreams(data, 0);
    const int32_t children = GetChildrenCount();
    int32_t first = 0;
    if (data.variations == nullptr && m_runsPlainBlocks) {
        first = RunPlainBlocks();
        if (first == children)
            return 0;
    }
    const int32_t recorded = std::min(children, m_walksRecorded);
    CProcessData childData = data;
    // A child was handed the streams (and may have flagged one silent). Children that ran their
    // plain block touched no flag, and resolving the pointers left every output's flag clear.
    bool streamsHanded = false;
    for (int32_t i = first; i < children; ++i) {
        // A child put in since Setup: the rest of the walk takes every step.
        if (i >= recorded || !Describes(m_childWalks[static_cast<size_t>(i)], GetItem(i)))
            return WalkCallersStreams(data, i);
        const CChildWalk& walk = m_childWalks[static_cast<size_t>(i)];
        if (walk.leaf == nullptr)
            continue;
        // The first child reads the inputs, the others work in place on the outputs.
        const CChannelPointers& channels = i == 0 ? m_firstChannels : m_laterChannels;
        const IConstFilterPropertiesVariations* variations = data.variations ? ChildVariations(data, i) : nullptr;
        if (variations == nullptr && walk.plainBlock != nullptr && walk.leaf->RunPlainBlock(walk.plainBlock, channels))
            continue;
        childData.inputs = i == 0 ? data.inputs : data.outputs;
        childData.channels = &channels;
        childData.variations = variations;
        walk.leaf->ProcessAudioOnly(childData);
        streamsHanded = true;
        if (variations)
            ClearChildVariationsFlags();
    }
    if (streamsHanded)
        MarkWrittenOutputsAudible(data);
    return 0;
}

void CFilterChain::Process(const CProcessData& data) noexcept
{
    // Looked at once for the block rather than child by child.
    m_variationsUnchanged = data.variations && CarriesNoChange(*data.variations);
    if (RunsOnCallersStreams(data)) {
        const int32_t sum = m_walksDirectly ? WalkDirectly(data) : WalkCallersStreams(data, 0);
        SetProcessed(true);
        StoreBlockLatency(sum);
        return;
    }
    PrepareScratch(data.samplesCount);
    CMappedBlock block = BeginMappedBlock(data.inputs, data.outputs, false);
    const int32_t children = GetChildrenCount();
    CTransportInfoAdapter shifted(data.transport);
    int64_t latency = 0;
    int32_t sum = 0;
    // One record for every child: RunChild sets the fields that differ from child to child.
    CProcessData childData = data;
    for (int32_t i = 0; i < children; ++i) {
        CFilterItem& item = GetItem(i);
        if (!item.GetFilter())
            continue;
        // Later children see the transport shifted back by the latency of those before them.
        const ITransportInfo* transport = data.transport;
        if (latency != 0 && data.transport) {
            shifted.SetOffset(-latency, GetSampleRate());
            transport = &shifted;
        }
        const CChildWalk* walk = RecordOf(i, item);
        RunChild(data, childData, i, children, block, transport, walk);
        AddLatencyOf(item, walk, latency, sum);
    }
    SetProcessed(true);
    StoreBlockLatency(sum);
}

void CFilterChain::StoreBlockLatency(int32_t sum) noexcept
{
    m_cachedLatency = sum;
    m_latencyDirty = false;
}

bool CFilterChain::RunChildIfNeeded(const CProcessData& data, int32_t i, int32_t outputsMapped, int64_t& latency,
                                    int32_t& sum) noexcept
{
    const int32_t n = data.samplesCount;
    CFilterItem& item = GetItem(i);
    CProcessData childData = data;
    childData.variations = ChildVariations(data, i);
    childData.channels = nullptr;
    int32_t cin = 0;
    int32_t cout = 0;
    GetChildCounts(i, cin, cout);
    if (m_widest > 0) {
        CutMap(m_outputMap.map, std::min(cout, outputsMapped));
        childData.outputs = &m_outputMap.map;
    } else {
        childData.outputs = data.outputs;
    }
    // The chain's inputs are silent here. Absent inputs are silence to every child too, and only
    // they let a composite child skip: one given input streams runs on them.
    childData.inputs = nullptr;
    CTransportInfoAdapter shifted(data.transport);
    if (latency != 0 && data.transport) {
        shifted.SetOffset(-latency, GetSampleRate());
        childData.transport = &shifted;
    }
    RunChildHook(i);
    const bool ran = item.ProcessIfNeeded(childData);
    if (ran)
        SetProcessed(true);
    if (childData.variations)
        ClearChildVariationsFlags();
    if (m_widest > 0)
        CutMap(m_outputMap.map, outputsMapped);
    if (i == 0 && m_widest > 0) {
        for (int32_t j = std::max(GetChildOutputsCount(0), 0); j < outputsMapped; ++j)
            ClearStream(m_outputMap.map.GetAt(j), n);
    }
    AddChildLatency(item, latency, sum);
    // A child that ran but left silence (a sender passing its silent input through, say) hands
    // the next ones silence again: they are asked whether they need to run, as the first was.
    return ran && cout > 0 && !AreFirstStreamsSilent(*childData.outputs, cout);
}

bool CFilterChain::AnswerBlockNoChildNeeds(const CProcessData& data) noexcept
{
    if (data.variations) {
        SetInputProperties(data.variations->GetStartProperties());
        SetInputProperties(data.variations->GetEndProperties());
    }
    if (data.outputs)
        ClearStreams(*data.outputs, data.samplesCount);
    HoldLatencyAtRest();
    return IsProcessed();
}

bool CFilterChain::ProcessIfNeeded(const CProcessData& data) noexcept
{
    const int32_t n = data.samplesCount;
    // The inputs are silent, and the block below never reads them (every child starts on
    // absent inputs): asked as absent, they let a sleeping chain answer with one check.
    CProcessData silent = data;
    silent.inputs = nullptr;
    if (!NeedsProcessing(silent))
        return AnswerBlockNoChildNeeds(data);

    m_variationsUnchanged = data.variations && CarriesNoChange(*data.variations);
    PrepareScratch(n);
    // In place from the start; the first stage hands its children the output map.
    CMappedBlock block = BeginMappedBlock(data.outputs, data.outputs, true);
    if (m_widest > 0)
        ReadyMap(block.outputs);
    const int32_t outputsMapped = block.outputs.mapped;
    SetProcessed(false);
    int64_t latency = 0;
    int32_t sum = 0;
    const int32_t children = GetChildrenCount();
    int32_t i = 0;

    // First stage: silent input, children run only when they need to, until one produced output.
    for (; i < children; ++i) {
        if (!GetItem(i).GetFilter())
            continue;
        if (RunChildIfNeeded(data, i, outputsMapped, latency, sum)) {
            ++i;
            break;
        }
    }

    // Second stage: the rest runs in place on what the first stage produced.
    CProcessData childData = data;
    for (; i < children; ++i) {
        if (!GetItem(i).GetFilter())
            continue;
        const CChildWalk* walk = RecordOf(i, GetItem(i));
        RunChild(data, childData, i, children, block, data.transport, walk);
        AddLatencyOf(GetItem(i), walk, latency, sum);
    }
    StoreBlockLatency(sum);
    return IsProcessed();
}

int32_t CFilterChain::ReadChildLatencies() const
{
    int32_t sum = 0;
    for (int32_t i = 0; i < GetChildrenCount(); ++i) {
        if (const IFilter* child = GetItem(i).GetFilter())
            sum += child->GetLatency();
    }
    m_cachedLatency = sum;
    m_latencyDirty = false;
    m_latencyAwakenings = GetAwakenings();
    return sum;
}

int32_t CFilterChain::GetTailSize() const
{
    int32_t result = 0;
    int32_t run = 0;
    for (int32_t i = 0; i < GetChildrenCount(); ++i) {
        const IFilter* child = GetItem(i).GetFilter();
        if (!child)
            continue;
        const int32_t tail = child->GetTailSize();
        if (tail < 0)
            return -1;
        const int32_t sum = tail + run;
        result = std::max(result, sum);
        if (child->GetCurrentIOConfiguration().GetOutputs().GetCount() > 0)
            run = sum;
    }
    return result;
}

} // namespace Vesk::Audio::DSP
