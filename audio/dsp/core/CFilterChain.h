#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CAggregateFilter.h"
#include "audio/dsp/core/CAudioStreamsRoom.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CStreamsSnapshot.h"
#include "framework/core/containers/TVectorMapper.h"
#include "framework/core/coreutilities/TDynamicCollection.h"

namespace Vesk::Audio::DSP {

// An aggregate that runs its children one after the other on the same block: the first child
// reads the chain's inputs and writes its outputs, every later child works in place on the
// outputs. Channels a child does not produce are carried past it; channels beyond the chain's
// own counts live in scratch streams. Latencies and tails add up along the chain; every block
// reads each child's latency after it ran (a leaf whose latency changes only at set-up is read
// once, at Setup), so asking for the chain's latency between blocks costs no walk of the
// children (only set-up, a property change or a skipped block makes the next question walk
// them). On the caller's own streams the chain resolves their sample pointers once per block
// and hands them to every child that takes them (CBaseCoreDSPFilter::ReadsChannelPointers):
// such children do not ask the streams for their buffers. A chain of children that need nothing
// around their ProcessAudio runs each through its plain block (CBaseCoreDSPFilter::GetPlainBlock)
// when the block brings that child no property change. Processing allocates nothing once
// Setup has sized the maps, the pointer tables and the scratch streams.
class CFilterChain : public CAggregateFilter {
public:
    // itemsCapacity: how many children the composite will add.
    explicit CFilterChain(int32_t itemsCapacity = 0);
    CFilterChain(const CFilterChain& other);
    CFilterChain& operator=(const CFilterChain&) = delete;
    ~CFilterChain() override = default;

    IFilter* Clone() const override { return new CFilterChain(*this); }
    void Setup(const CProcessSetup& setup, double sampleRate) override;
    int32_t GetTailSize() const override;
    // Held at rest, the reading stands until a filter below announces a change made outside
    // the blocks; otherwise the last block's (or walk's) reading stands until the next block,
    // set-up or property change.
    int32_t GetLatency() const override
    {
        if (!m_latencyDirty && !(m_latencyHeldAtRest && IsWakeRaised()))
            return m_cachedLatency;
        return ReadChildLatencies();
    }
    void Process(const CProcessData& data) noexcept override;
    bool ProcessIfNeeded(const CProcessData& data) noexcept override;
    void OnInputPropertiesChanged(const IConstFilterProperties& properties) override;

    // The output channel count of the child recorded at Setup.
    virtual int32_t GetChildOutputsCount(int32_t index) const;
    // Called just before the child a chain names (DeclareBeforeChildProcess) runs, and before no
    // other: a chain that has not named one never calls it.
    virtual void BeforeChildProcess(int32_t index);

    // MapParam on the last child.
    int32_t MapLastFilterParam(int32_t childParam, const DataModel::Objects::IConstParamInfo* record = nullptr);
    int32_t MapLastFilterParam(int32_t childParam, std::unique_ptr<DataModel::Objects::CParamInfo> record);

    int32_t GetWidestChannelsCount() const { return m_widest; }
    int32_t GetFirstStageLimit() const { return m_firstStageLimit; }
    int32_t GetScratchStreamsCount() const { return m_scratch.GetCount(); }

protected:
    // BeforeChildProcess(index) runs just before child index. Set-up only (not while processing).
    void DeclareBeforeChildProcess(int32_t index) { m_hookedChild = index; }
    // A silent block for which NeedsProcessing (asked with the inputs absent) just answered
    // false: what ProcessIfNeeded does then, without asking again. Audio thread.
    bool AnswerBlockNoChildNeeds(const CProcessData& data) noexcept;
    // A silent block in which no child ran: nobody read their latencies in it. A chain that slept
    // through asking only children that tell of a new latency, with nothing reaching it since
    // they were read (properties, set-up, reset, a wake), keeps what it read.
    // Audio thread: no allocation, no lock.
    void HoldLatencyAtRest() noexcept
    {
        m_latencyHeldAtRest = SleepsWithLatenciesTold() && GetAwakenings() == m_latencyAwakenings;
        if (!m_latencyHeldAtRest)
            m_latencyDirty = true;
    }

private:
    using StreamMap = Containers::TVectorMapper<IAudioStream, IAudioStreams>;
    struct CChildWalk;

    // BeforeChildProcess, for the child a chain named.
    void RunChildHook(int32_t index)
    {
        if (index == m_hookedChild)
            BeforeChildProcess(index);
    }
    // Every child's bypass manager writes into m_bypassWetStreams.
    // Set-up only (not while processing).
    void ShareBypassWetStreams();
    // The counts recorded at Setup (read per child per block), or read now for a child put in
    // since.
    void GetChildCounts(int32_t index, int32_t& inputs, int32_t& outputs) const
    {
        if (index < m_countsRecorded) {
            const CChildCounts& counts = m_childCounts[static_cast<size_t>(index)];
            inputs = counts.inputs;
            outputs = counts.outputs;
            return;
        }
        ReadChildCounts(index, inputs, outputs);
    }
    void ReadChildCounts(int32_t index, int32_t& inputs, int32_t& outputs) const;
    // Entries survive a cut, so a map that already has the count is left as it is.
    static void CutMap(StreamMap& map, int32_t count)
    {
        if (map.GetCount() != count)
            map.SetCount(count);
    }
    void PrepareScratch(int32_t n);
    // How far the channels past the first child are carried (the first stage's limit): up to
    // the last of the chain's ins input channels that a later child reads before any child gives
    // it, or that reaches the chain's outputs untouched. Set-up only (not while processing).
    [[nodiscard]] int32_t CarriedPastFirstChild(int32_t ins) const;
    // A map the chain makes of one vector (the caller's inputs, or its outputs) and what it
    // remembers of that vector: the map is kept from block to block while the vector holds the
    // same streams, for the scratch streams change only at Setup.
    struct CKeptMap {
        StreamMap map;
        CStreamsSnapshot made;
    };
    // Entry j is (source, j) below the source's count, then the scratch streams up to the widest
    // count; answers the number of entries.
    int32_t MapThenScratch(StreamMap& map, IAudioStreams* source);
    // MapThenScratch, unless the map was made of source and source still holds those streams.
    // mapped: the number of entries MapThenScratch gives a map of source.
    void KeepOrMap(CKeptMap& kept, IAudioStreams* source, int32_t mapped)
    {
        // Every cut of a map is restored after its child, but a kept map's count is set anyway:
        // it is what MapThenScratch would give it.
        if (kept.made.Matches(source)) {
            CutMap(kept.map, mapped);
            return;
        }
        MapAgain(kept, source);
    }
    // The map made of source again, and source remembered.
    void MapAgain(CKeptMap& kept, IAudioStreams* source);
    // The number of entries MapThenScratch gives a map of a source of sourceCount streams.
    [[nodiscard]] int32_t MappedCount(int32_t sourceCount) const noexcept
    {
        return std::min(m_widest, std::min(sourceCount, m_widest) + m_scratch.GetVector().GetCount());
    }
    // One side of a block's walk on maps: the streams its map names (the caller's, then the
    // scratch streams), how many entries that makes, and whether the map holds them in this
    // block. A map is made only for a child that cannot be handed the caller's streams as they
    // are.
    struct CMappedSide {
        IAudioStreams* source = nullptr;
        // The map of source.
        CKeptMap* kept = nullptr;
        // The source's own count.
        int32_t sourceCount = 0;
        int32_t mapped = 0;
        bool ready = false;
    };
    struct CMappedBlock {
        CMappedSide inputs;
        CMappedSide outputs;
        // The input side names the outputs (set once the in-place stage begins): both sides then
        // name the same streams, entry by entry.
        bool inputsOnOutputs = false;
        // Both sides name the caller's outputs, no wider than the widest count, with as many
        // entries each (NoteCallersOutputs): what HandsCallersOutputs asks of the block.
        bool onCallersOutputs = false;
    };
    // Sets block.onCallersOutputs from its sides, once they stand for the rest of the block.
    // The children's hand-offs are planned for the block's count of the caller's outputs then.
    void NoteCallersOutputs(CMappedBlock& block) noexcept
    {
        const CMappedSide& outputs = block.outputs;
        block.onCallersOutputs = block.inputsOnOutputs && block.inputs.mapped == outputs.mapped && outputs.source != nullptr &&
                                 outputs.sourceCount > 0 && outputs.sourceCount <= m_widest &&
                                 block.inputs.source == outputs.source;
        if (block.onCallersOutputs && outputs.sourceCount != m_handOffsFor)
            PlanHandOffs(outputs.sourceCount);
    }
    // Both sides of a block whose first child reads source (its inputs, or its outputs in place).
    // inputsOnOutputs: source is the outputs, read in place.
    // (Inline, as every block of a mapped walk begins with it.)
    [[nodiscard]] CMappedBlock BeginMappedBlock(IAudioStreams* source, IAudioStreams* outputs, bool inputsOnOutputs) noexcept
    {
        CMappedBlock block;
        block.inputsOnOutputs = inputsOnOutputs;
        if (m_widest > 0) {
            block.outputs = Side(outputs, m_outputMap);
            if (inputsOnOutputs && source == outputs)
                block.inputs = InPlaceSide(block.outputs);
            else
                block.inputs = Side(source, inputsOnOutputs ? m_inPlaceInputMap : m_inputMap);
        }
        NoteCallersOutputs(block);
        return block;
    }
    [[nodiscard]] CMappedSide Side(IAudioStreams* source, CKeptMap& kept) const noexcept
    {
        CMappedSide side;
        side.source = source;
        side.kept = &kept;
        side.sourceCount = source ? StreamsCount(*source) : 0;
        side.mapped = MappedCount(side.sourceCount);
        return side;
    }
    // Side(outputs.source, m_inPlaceInputMap), from the output side of the same streams.
    [[nodiscard]] CMappedSide InPlaceSide(const CMappedSide& outputs) noexcept
    {
        CMappedSide side = outputs;
        side.kept = &m_inPlaceInputMap;
        side.ready = false;
        return side;
    }
    // The first count entries of one side for a child: the caller's streams themselves when they
    // are exactly those entries (and not the vector given to the child's other side), an empty
    // map for none, else the side's map cut to count. cut: the map was cut (the child's block
    // restores it).
    IAudioStreams* SideForChild(CMappedSide& side, int32_t count, const IAudioStreams* other, bool& cut)
    {
        cut = false;
        // Below its own count (and the widest) every entry is the source's own stream at the
        // same place: handed the source, the child reads the same streams. A vector the child
        // gets on both sides stays the map, so that it sees the two sides as it did.
        if (side.source != nullptr && count == side.sourceCount && count <= m_widest && side.source != other)
            return side.source;
        if (count <= 0)
            return &m_noStreams;
        StreamMap& map = ReadyMap(side);
        CutMap(map, count);
        cut = true;
        return &map;
    }
    // The side's map, made (or kept) for this block if it is not yet.
    StreamMap& ReadyMap(CMappedSide& side)
    {
        if (!side.ready) {
            KeepOrMap(*side.kept, side.source, side.mapped);
            side.ready = true;
        }
        return side.kept->map;
    }
    // One child of the in-place stage (Process, and the second stage of ProcessIfNeeded).
    // childData: a copy of data that the walk hands every child, with the fields each child gets
    // of its own set here (streams, transport, property changes, pointers). walk: the child's
    // record (RecordOf), or nullptr.
    void RunChild(const CProcessData& data, CProcessData& childData, int32_t index, int32_t childrenCount, CMappedBlock& block,
                  const ITransportInfo* transport, const CChildWalk* walk)
    {
        const int32_t narrowed = HandsCallersOutputs(block, index, childData);
        if (narrowed < 0) {
            RunMappedChild(data, childData, index, childrenCount, block, transport, walk);
            return;
        }
        RunInPlaceChild(data, childData, index, transport, walk);
        if (narrowed > 0)
            CutMap(m_outputMap.map, block.outputs.mapped);
    }
    // Past the second child, with both sides naming the caller's outputs entry by entry (nothing
    // is carried past a child), a child that takes and gives exactly the caller's outputs, or
    // takes them and gives nothing, is handed the caller's streams (or no streams), and one that
    // takes and gives fewer of them the output map cut to its count on both sides, as
    // RunMappedChild would hand them: sets childData's streams and answers 0, or the count the
    // map was cut to (restored after the child ran); -1 for any other child.
    int32_t HandsCallersOutputs(CMappedBlock& block, int32_t index, CProcessData& childData) noexcept
    {
        if (index < 2 || !block.onCallersOutputs)
            return -1;
        CMappedSide& outputs = block.outputs;
        const int32_t handOff = index < m_countsRecorded ? m_childCounts[static_cast<size_t>(index)].handOff
                                                         : ReadHandOff(index, outputs.sourceCount);
        if (handOff == kHandCallers || handOff == kHandCallersNoOutputs) {
            childData.inputs = outputs.source;
            childData.outputs = handOff == kHandCallers ? outputs.source : &m_noStreams;
            return 0;
        }
        if (handOff == kHandMapped)
            return -1;
        StreamMap& map = ReadyMap(outputs);
        CutMap(map, handOff);
        childData.inputs = &map;
        childData.outputs = &map;
        return handOff;
    }
    // How HandsCallersOutputs hands a child the caller's outputs, on a block of sourceCount of
    // them: the caller's streams on both sides (kHandCallers), the caller's streams and no outputs
    // (kHandCallersNoOutputs), the mapped step (kHandMapped), or the output map cut to the
    // child's count (that count).
    static constexpr int32_t kHandCallers = 0;
    static constexpr int32_t kHandMapped = -1;
    static constexpr int32_t kHandCallersNoOutputs = -2;
    [[nodiscard]] static int32_t HandOffFor(int32_t inputs, int32_t outputs, int32_t sourceCount) noexcept
    {
        if (inputs == sourceCount && outputs == inputs)
            return kHandCallers;
        if (inputs == sourceCount && outputs == 0)
            return kHandCallersNoOutputs;
        if (inputs != outputs || outputs <= 0 || outputs >= sourceCount)
            return kHandMapped;
        return outputs;
    }
    // HandOffFor a child put in since Setup, its counts read now.
    [[nodiscard]] int32_t ReadHandOff(int32_t index, int32_t sourceCount) const
    {
        int32_t inputs = 0;
        int32_t outputs = 0;
        ReadChildCounts(index, inputs, outputs);
        return HandOffFor(inputs, outputs, sourceCount);
    }
    // Every recorded child's hand-off for blocks of sourceCount caller's outputs, kept until the
    // count or the next Setup changes it. Audio thread: no allocation, no lock.
    void PlanHandOffs(int32_t sourceCount) noexcept;
    // RunMappedChild for such a child, its streams set. Audio thread: no allocation, no lock.
    void RunInPlaceChild(const CProcessData& data, CProcessData& childData, int32_t index, const ITransportInfo* transport,
                         const CChildWalk* walk) noexcept
    {
        childData.variations = data.variations ? ChildVariations(data, index) : nullptr;
        childData.channels = nullptr;
        childData.transport = transport;
        RunChildHook(index);
        RunChildBlock(GetItem(index), walk, childData);
        if (childData.variations)
            ClearChildVariationsFlags();
    }
    void RunMappedChild(const CProcessData& data, CProcessData& childData, int32_t index, int32_t childrenCount,
                        CMappedBlock& block, const ITransportInfo* transport, const CChildWalk* walk);
    // After a child ran: carries the channels it does not produce but later children (or the
    // chain's outputs) need, from the input side onto the output side.
    void CarryPastChild(int32_t index, int32_t childrenCount, CMappedBlock& block, int32_t n);
    // A chain whose children all take and give exactly its channels, called with exactly that
    // many streams, hands the caller's streams to its children as they are: no maps, no scratch,
    // nothing to carry past a child.
    [[nodiscard]] bool RunsOnCallersStreams(const CProcessData& data) const noexcept
    {
        return m_uniform && data.inputs != nullptr && data.outputs != nullptr && StreamsCount(*data.inputs) == m_widest &&
               StreamsCount(*data.outputs) == m_widest;
    }
    // The stream vector most callers keep: streams that own their buffers, in one collection.
    using COwnedStreams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;
    // streams as exactly such a collection (not a subclass), or nullptr: its streams are then
    // reached without a call through the interfaces. The test reads the object's type and calls
    // nothing; a collection whose type identity came from another shared object may fail it,
    // and is then reached through the interfaces.
    [[nodiscard]] static COwnedStreams* AsOwnedStreams(IAudioStreams& streams) noexcept
    {
        return &typeid(streams) == &typeid(COwnedStreams) ? static_cast<COwnedStreams*>(&streams) : nullptr;
    }
    [[nodiscard]] static int32_t StreamsCount(IAudioStreams& streams) noexcept
    {
        const COwnedStreams* owned = AsOwnedStreams(streams);
        return owned ? owned->GetVector().GetCount() : streams.GetCount();
    }
    // What the walk on the caller's streams needs of one child, read at Setup: it stays true
    // until the next Setup (a child or bypass manager put in since is walked as before).
    struct CChildWalk {
        CFilterItem* item = nullptr;
        IFilter* filter = nullptr;
        const CFilterBypassManager* bypassManager = nullptr;
        // The child as a leaf with no bypass manager (called directly), or nullptr.
        CBaseCoreDSPFilter* leaf = nullptr;
        // A leaf that takes the block's resolved sample pointers.
        bool readsPointers = false;
        // A leaf (bypass manager or not) whose latency changes only at set-up, and that latency.
        bool fixedLatency = false;
        int32_t latency = 0;
        // A leaf whose block is its ProcessAudio alone (CBaseCoreDSPFilter::RunsProcessAudioOnly).
        bool processAudioOnly = false;
        // The leaf's plain block (CBaseCoreDSPFilter::GetPlainBlock), or nullptr.
        CBaseCoreDSPFilter::PlainBlock plainBlock = nullptr;
    };
    void ReadChildWalks();
    // The child's block: a leaf its record describes is called directly, through
    // ProcessAudioOnly when its block is that alone. walk: the child's record, or nullptr.
    // Audio thread: no allocation, no lock.
    static void RunChildBlock(CFilterItem& item, const CChildWalk* walk, const CProcessData& data) noexcept
    {
        if (walk == nullptr || walk->leaf == nullptr)
            item.Process(data);
        else if (walk->processAudioOnly)
            walk->leaf->ProcessAudioOnly(data);
        else
            walk->leaf->Process(data);
    }
    // Whether every child is a leaf that takes pointers, runs ProcessAudio alone and has no
    // latency, around which a chain without a child hook has nothing to do (read at Setup).
    [[nodiscard]] bool CanWalkDirectly() const noexcept;
    // Every child's ProcessAudio on the pointers resolved once, with no other step between them
    // (a child's plain block instead, when the block brings it no property change); from a child
    // whose record no longer describes it on (or from the first, when a stream is no plain
    // buffer of the block's length) the walk takes every step. Answers the latencies' sum.
    int32_t WalkDirectly(const CProcessData& data) noexcept;
    // The first part of WalkDirectly for a block that brings no property change to a chain of
    // plain blocks alone: each child's plain block, in order, on the pointers resolved for the
    // block, with nothing else asked per child. Answers the number of children it walked: it
    // stops at a child whose record no longer describes it or whose block declined (that child
    // has not run), for WalkDirectly to take on from there.
    int32_t RunPlainBlocks() noexcept;
    // Whether the record still describes this item and its child.
    [[nodiscard]] static bool Describes(const CChildWalk& walk, const CFilterItem& item) noexcept
    {
        return walk.item == &item && item.GetFilter() == walk.filter && item.bypassManager.get() == walk.bypassManager;
    }
    // The record of child index when it still describes item, else nullptr.
    [[nodiscard]] const CChildWalk* RecordOf(int32_t index, const CFilterItem& item) const noexcept
    {
        if (index >= m_walksRecorded || !Describes(m_childWalks[static_cast<size_t>(index)], item))
            return nullptr;
        return &m_childWalks[static_cast<size_t>(index)];
    }
    // Walks the children from first on on the caller's streams (those before it ran directly);
    // answers the sum of their latencies.
    int32_t WalkCallersStreams(const CProcessData& data, int32_t first) noexcept;

    // Points m_firstChannels and m_laterChannels at the caller's streams (the outputs made
    // writable); false when a stream is not a plain buffer of the block's length.
    bool ResolveCallersChannels(const CProcessData& data) noexcept;
    // Children that wrote through the pointers left the silent flags as they were: a stream
    // flagged silent that no longer holds zeros is marked audible.
    void MarkWrittenOutputsAudible(const CProcessData& data) noexcept;
    // One child of the first stage of ProcessIfNeeded, on silent input: it runs only when it
    // needs to. Adds its latency; true when it produced output (the in-place stage starts).
    bool RunChildIfNeeded(const CProcessData& data, int32_t index, int32_t outputsMapped, int64_t& latency,
                          int32_t& sum) noexcept;
    // After a child ran: adds the latency later children's transport is shifted by, and the
    // child's own latency to the chain's sum.
    void AddChildLatency(const CFilterItem& item, int64_t& shift, int32_t& sum) const noexcept
    {
        // Read right after the child ran, by the thread that ran it: a latency the child changed
        // in this block (a hosted plug-in's new latency) is in the sum the chain reports.
        const int32_t own = item.GetFilter()->GetLatency();
        shift += item.bypassManager ? item.bypassManager->GetLatency() : own;
        sum += own;
    }
    // AddChildLatency, or the latency the child's record holds when it changes only at set-up.
    void AddLatencyOf(const CFilterItem& item, const CChildWalk* walk, int64_t& shift, int32_t& sum) const noexcept
    {
        if (walk == nullptr || !walk->fixedLatency) {
            AddChildLatency(item, shift, sum);
            return;
        }
        shift += walk->latency;
        sum += walk->latency;
    }
    // A block read every child's latency after it ran: the sum is the chain's latency until the
    // next block, set-up or property change (no walk of the children when the owner asks).
    void StoreBlockLatency(int32_t sum) noexcept;
    // Sums the children's latencies and keeps the sum as the reading.
    int32_t ReadChildLatencies() const;
    const IConstFilterPropertiesVariations* ChildVariations(const CProcessData& data, int32_t index);
    void ClearChildVariationsFlags();

    // Lends the scratch streams their samples.
    CAudioStreamsRoom m_scratchRoom;
    CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream> m_scratch;
    // The wet streams every child's bypass manager writes into (the children run one at a time).
    CFilterBypassManagerBase::CStreamCollection m_bypassWetStreams;
    // Lends the wet streams their samples (the children's managers lay them out).
    CAudioStreamsRoom m_bypassWetRoom;
    // Handed to a child for a side with no entry; never given any.
    StreamMap m_noStreams;
    int32_t m_widest = 0;
    int32_t m_firstStageLimit = 0;
    // Every child's configuration has the chain's channels (set at Setup).
    bool m_uniform = false;
    // The child before which BeforeChildProcess runs, or -1 (none).
    int32_t m_hookedChild = -1;
    // CanWalkDirectly, read at Setup.
    bool m_walksDirectly = false;
    // Walked directly, and every child has a plain block (read at Setup).
    bool m_runsPlainBlocks = false;
    mutable int32_t m_cachedLatency = 0;
    mutable bool m_latencyDirty = true;
    // The awakenings count when GetLatency last read the children (a block's own reading moves
    // the count past it), and whether the chain kept that reading through a block it skipped (it
    // is read again once the wake flag is raised).
    mutable uint32_t m_latencyAwakenings = 0;
    mutable bool m_latencyHeldAtRest = false;
    // The current block's property changes carry nothing (CarriesNoChange).
    bool m_variationsUnchanged = false;
    // Channel counts of every child's configuration, recorded at Setup (read per child per block).
    struct CChildCounts {
        int32_t inputs = 0;
        int32_t outputs = 0;
        // HandOffFor these counts and m_handOffsFor caller's outputs (valid while that is not -1).
        int32_t handOff = kHandMapped;
    };
    std::vector<CChildCounts> m_childCounts;
    std::vector<CChildWalk> m_childWalks;
    // The sizes of m_childCounts and m_childWalks, as the walk compares an index with them.
    int32_t m_countsRecorded = 0;
    int32_t m_walksRecorded = 0;
    // The count of caller's outputs the recorded hand-offs were planned for, or -1 (none yet).
    int32_t m_handOffsFor = -1;
    // The caller's sample pointers of the current block (sized at Setup to the widest count):
    // the first child reads the inputs', the later ones work in place on the outputs'.
    std::vector<const float*> m_inputPointers;
    std::vector<float*> m_outputPointers;
    // The output streams those pointers came from (their flags are made right after the walk).
    std::vector<IAudioStream*> m_outputStreams;
    CChannelPointers m_firstChannels;
    CChannelPointers m_laterChannels;
    // The maps of the caller's inputs (read by the first child), of its outputs, and of its
    // outputs as the in-place children's inputs: each is made of one vector only, so that a
    // block that brings the same streams keeps all three.
    CKeptMap m_inputMap;
    CKeptMap m_outputMap;
    CKeptMap m_inPlaceInputMap;
};

} // namespace Vesk::Audio::DSP
