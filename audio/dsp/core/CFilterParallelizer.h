#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/dsp/core/CAggregateFilter.h"
#include "audio/dsp/core/CAudioStreamsRoom.h"
#include "audio/dsp/core/CDelayLines.h"
#include "audio/dsp/core/CDelayLinesRoom.h"
#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CEmptyStreams.h"
#include "audio/dsp/core/CFilterBypassManager.h"
#include "audio/dsp/core/COutputSumsTarget.h"
#include "audio/dsp/core/CStreamsSnapshot.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "framework/core/containers/TVectorMapper.h"
#include "framework/core/core/HotPath.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/core/events/ICommand.h"

namespace Vesk::Audio::DSP {

namespace Filters {
class CIOBypassFilter;
}

// Children side by side: every child gets the same input block, each child's output is delayed
// to the largest child latency, and the outputs are added. An optional summing child is called
// once per other child, with that child's output as input and the sum as output, and so decides
// how each child enters the sum. Children from the active limit on only receive parameter
// changes. With the idle pass-through on, the input reaches the output (crossfaded) while no
// child produces sound.
//
// Threads: children, the summing child and the idle pass-through are set up on the main thread
// while the parallelizer is not processing. A block runs on the audio thread; a derived class
// whose RunChildren answers true runs the children's commands on workers (a multi-core
// scheduler) and the audio thread waits for them before it sums, so a command's streams and MIDI
// belong to one worker for the length of a block. Nothing on the block path allocates or locks.
//
// The delays that align the children hold rings only as long as the latencies at set-up need
// (none while every child has the same latency). A child whose latency changes while it runs
// may need longer rings: they are made off the audio thread (PrepareLatencyRoom, which the
// latency room agent has run), and until they are taken over the children keep the alignment
// they had.
class CFilterParallelizer : public CAggregateFilter {
public:
    using StreamCollection = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;
    using StreamMap = Containers::TVectorMapper<IAudioStream, IAudioStreams>;

    // Runs one child for the current block: maps its inputs, processes it into its output
    // streams and delays them to the target latency.
    // Cache-line aligned: children running on different workers write their
    // commands at every block, so no two commands share a line.
    class alignas(64) CFilterProcessCommand : public Core::ICommand {
    public:
        // Nothing is owned. variations: where the child's mapped property changes go;
        // outputs: the streams the child writes (at least as many as it has outputs).
        CFilterProcessCommand(CFilterItem* item, CFilterPropertiesVariations* variations, StreamCollection* outputs);
        ~CFilterProcessCommand() override = default;

        void Execute() override;

        // The calling thread, before a block: sets a field the worker reads without writing it
        // when it holds the value already.
        template <class T>
        static void UpdateIfChanged(T& field, const T& value) noexcept
        {
            if (field != value)
                field = value;
        }

        CFilterItem* item;
        // What ReadLayout found: the channel counts of layoutFilter (a child put in since is asked
        // at each run). Written at Setup only, beside the other fields a run reads and never
        // writes.
        const IFilter* layoutFilter = nullptr;
        int32_t layoutInputs = 0;
        int32_t layoutOutputs = 0;
        CDelayLines latencyDelay;
        CFilterPropertiesVariations* variations;
        StreamCollection* outputs;
        // The streams outputs names while the child runs on the calling thread (set-up only).
        StreamCollection* callingThreadOutputs = nullptr;
        StreamMap inputMap;
        StreamMap outputMap;
        int32_t targetLatency = 0;
        const CProcessData* block = nullptr;
        bool active = true;
        // Where the child's MIDI goes instead of the block's targets (null: the block's own).
        MIDI::IMIDITarget* midiOutput = nullptr;
        MIDI::IMIDITarget* midiReturn = nullptr;
        // What a run leaves for the thread that mixes the child: on a line of their own, written
        // at the run's end and only when they change. The fields above are read by the calling
        // thread before every block, and a write among them at a run's start would wait for that
        // thread's copy of the line. The child's latency as read after its last run (or the last
        // walk of the children), and whether the run produced output.
        alignas(64) int32_t childLatency = 0;
        bool processed = false;

        // Set-up: the alignment is chosen again at the next run.
        void ResetAlignment() noexcept
        {
            m_alignedTarget = -1;
            m_alignedOwn = -1;
        }
        // Set-up only (not while processing): the child's channel counts, which its configuration
        // fixes until the next Setup, are read once here rather than at every run.
        void ReadLayout(const IFilter* filter) noexcept;

        // Longer rings for latencyDelay, and who is told when they are wanted (may be null).
        CDelayLinesRoom latencyRoom;
        Core::ICommand* roomAgent = nullptr;

    private:
        // The steps of Execute for an active child, in this order; RunChild answers whether the
        // child produced output.
        void MapStreams(const CProcessData& data, const IFilter* filter);
        // The input side of MapStreams: ins entries of inputs, then silence.
        void MapInputs(IAudioStreams& inputs, int32_t ins, int32_t n);
        // The delays change only once their rings hold them: until then they stay as they were
        // and are tried again at the next run.
        void AlignLatency(const IFilter* filter);
        [[nodiscard]] bool RunChild(const CProcessData& data, bool changed);

        CEmptyStreams m_silence{1, 0};
        // The target and own latency the delays were last set for (-1: not yet).
        int32_t m_alignedTarget = -1;
        int32_t m_alignedOwn = -1;
        // What the input map was made of (kept while the block's inputs hold the same streams).
        CStreamsSnapshot m_inputsMade;
    };

    explicit CFilterParallelizer(int32_t initialCapacity);
    ~CFilterParallelizer() override;

    IFilter* Clone() const override;
    void Setup(const CProcessSetup& setup, double sampleRate) override;
    int32_t GetTailSize() const override;
    int32_t GetLatency() const override;
    void Process(const CProcessData& data) noexcept override;
    bool ProcessIfNeeded(const CProcessData& data) noexcept override;
    bool IsSpilloverEnabled() const override;
    VESK_HOT_PATH bool IsChildActive(int32_t index) const override;
    void OnInputPropertiesChanged(const IConstFilterProperties& properties) override;
    void SetProcessInfo(const IProcessInfo& info) override;

    virtual CFilterProcessCommand* CreateChildProcessCommand(int32_t index);
    // False when the commands are to run inside the block loop on this thread.
    virtual bool RunChildren();
    // False only while the child's bypass manager reports it fully bypassed.
    virtual bool IsChildEnabled(int32_t index) const;

    // Adds the summing child. While the output count still follows the children, it becomes the
    // summing child's output count and stops following later children.
    int32_t AddSummingFilter(IFilter* filter, bool owned);
    int32_t GetSummingIndex() const { return m_summingIndex; }
    // Takes effect at the next Setup.
    void SetIdlePassThrough(bool on) { m_idlePassThrough = on; }
    int32_t GetActiveCount() const;
    // Resets the children that leave the active range.
    void SetActiveCount(int32_t count);
    int32_t GetChildLatency(int32_t index) const;
    // Whether ProcessIfNeeded of the block with its inputs absent would only clear the outputs:
    // the parallelizer sleeps asking no child (SleepsAskingNoChild) and the block brings nothing
    // that wakes it (SleepsThroughSilence); a block with property changes never rests (a derived
    // class's ProcessIfNeeded may do more only for those). Changes nothing.
    // Audio thread: no allocation, no lock.
    [[nodiscard]] bool RestsThroughSilence(const CProcessData& data) const noexcept
    {
        return data.variations == nullptr && SleepsAskingNoChild() && SleepsThroughSilence(data);
    }

    // Who has PrepareLatencyRoom run when a child's alignment needs longer rings than it has:
    // Execute is called on the thread running the child (the audio thread or a worker) and must
    // neither block nor allocate, except for an offline block; it may be called from several
    // workers at once. Without an agent the alignment waits for a set-up or for the owner's
    // PrepareLatencyRoom. Not owned; not copied by Clone.
    // Main thread, not while processing.
    virtual void SetLatencyRoomAgent(Core::ICommand* agent);
    // Makes the rings the children's alignment asked for; they are taken over at the children's
    // next runs.
    // Any thread but those running the children; serialised with set-up.
    virtual void PrepareLatencyRoom();
    // Some child's alignment waits for rings.
    // Any thread but those running the children.
    [[nodiscard]] bool WantsLatencyRoom();

protected:
    CFilterParallelizer(const CFilterParallelizer& other);

    CFilterProcessCommand* GetCommand(int32_t index) const { return m_commands[static_cast<size_t>(index)].get(); }
    int32_t GetCommandsCount() const { return static_cast<int32_t>(m_commands.size()); }
    StreamCollection& GetScratchStreams() { return m_scratchStreams; }
    // The streams child index writes while its block runs on the calling thread: a set of its
    // own when the sums go straight to the caller's outputs (the children then all run before
    // the first is summed), the shared scratch otherwise.
    // Set-up only (not while processing).
    StreamCollection& GetCallingThreadOutputs(int32_t index) noexcept
    {
        const auto at = static_cast<size_t>(index);
        return at < m_ownOutputs.size() && m_ownOutputs[at] ? m_ownOutputs[at]->streams : m_scratchStreams;
    }
    // Hands the MIDI a child collected during a multi-core run to the block's targets.
    virtual void ForwardChildMIDI(int32_t index, const CProcessData& data);
    // The end of a child's block on the calling thread, in child order: its MIDI handed on and
    // its output mixed. While the children run, the first child not yet ended (-1 when all
    // are), and the ending of the children up to index, so that a multi-core run mixes each
    // child as soon as it and those before it are done, while later ones still run.
    int32_t NextChildToEnd() const noexcept;
    void EndChildrenThrough(int32_t index) noexcept;

private:
    int32_t ComputeTargetLatency() const;
    // The target for this block: the one the last block left, or after set-up or a property
    // change a fresh walk of the children (which also refreshes the commands' child latencies).
    int32_t PrepareTargetLatency() noexcept;
    // The children ran: their commands hold the latencies read after the runs.
    void StoreBlockLatency() noexcept;
    int32_t SummingLatency() const;
    void PrepareBlock(const CProcessData& data, bool processedFlag);
    // Set-up: a set of outputs for every child but the summing child while a summing child
    // takes the sums and no idle pass-through reads the inputs after the children; none else.
    // With them the children all run before the first is summed, into the caller's outputs
    // where those take the sums (m_outputSums).
    void SetupOwnOutputs(bool wanted, int32_t capacity);
    // The block's own sums, silent and of its length, as where its children are summed.
    void PrepareSums() noexcept;
    void CallSummingChild(int32_t index, const CProcessData& data, bool enabled, bool ifNeeded);
    // The summing child's inputs for child index: its outputs, then silence. Made again only
    // when the child's output map or the summing child's input count changed.
    StreamMap& MapSummingInputs(int32_t index, CFilterProcessCommand& command, int32_t summingInputs) noexcept;
    // The commands beyond the active limit, after the active ones. Audio thread: no allocation,
    // no lock.
    void ExecuteInactiveCommands(const CProcessData& data) noexcept;
    // One block of Process (ifNeeded false) or of ProcessIfNeeded (true): the latter calls the
    // children's ProcessIfNeeded, mixes only the children that processed and runs no idle
    // pass-through. Its steps follow.
    void ProcessBlock(const CProcessData& data, bool ifNeeded) noexcept;
    void RestartSummingChild(bool ifNeeded) noexcept;
    void PrepareCommands(const CProcessData& data, int32_t limit) noexcept;
    // True when the child is enabled and not bypassed (it produces sound).
    bool MixChild(int32_t index, CFilterProcessCommand& command, const CProcessData& data) noexcept;
    void MixChildIfProcessed(int32_t index, CFilterProcessCommand& command, const CProcessData& data) noexcept;
    // Adds a child's outputs into the sum (MixStreams of its output map), buffer to buffer while
    // the map holds the command's own streams one for one, as MapStreams leaves it.
    void MixOutputs(const CFilterProcessCommand& command, int32_t n) noexcept;
    void MixIdlePassThrough(const CProcessData& data, int32_t producing) noexcept;

    int32_t m_summingIndex = -1;
    std::vector<std::unique_ptr<CFilterProcessCommand>> m_commands;
    Core::ICommand* m_roomAgent = nullptr;
    // Serialises PrepareLatencyRoom with the set-up, which makes and drops commands.
    std::mutex m_roomLock;
    // The rooms lend the samples of the three stream sets below (each laid out at set-up).
    CAudioStreamsRoom m_scratchRoom;
    CAudioStreamsRoom m_sumRoom;
    CAudioStreamsRoom m_discardRoom;
    StreamCollection m_scratchStreams;
    StreamCollection m_sumStreams;
    // Stands in for the sum while a disabled child meets the summing child.
    StreamCollection m_discardStreams;
    StreamMap m_streamMap;
    CEmptyStreams m_silence{1, 0};
    int32_t m_scratchCount = 0;
    // The summing child and its input count as Setup found them (another child put in since is
    // asked at each block).
    const IFilter* m_summingLayoutFilter = nullptr;
    int32_t m_summingLayoutInputs = 0;
    int32_t m_activeLimit = -1;
    bool m_idlePassThrough = false;
    std::unique_ptr<Filters::CIOBypassFilter> m_passThrough;
    CFilterBypassManager m_passThroughManager;
    // The largest child latency and the parallelizer's own, as the last block or walk found
    // them. m_latencyDirty asks GetLatency to walk the children; m_targetStale asks the next
    // block to (set-up and property changes raise both).
    mutable int32_t m_latency = 0;
    mutable bool m_latencyDirty = true;
    int32_t m_targetLatency = 0;
    bool m_targetStale = true;
    bool m_outputsFollowChildren = true;
    // The block whose children are being ended (data null between blocks).
    struct SEndingBlock {
        const CProcessData* data = nullptr;
        // Where the summing child adds this block's children: m_sumStreams (prepared by the
        // first child that ends, or the block's end) or the caller's outputs.
        IAudioStreams* sums = nullptr;
        int32_t limit = 0;
        int32_t next = 0;
        int32_t producing = 0;
        bool ifNeeded = false;
    };
    SEndingBlock m_ending;
    // What PrepareCommands last gave every command: a block of the same record (the owner's,
    // kept from block to block), target latency and active limit finds the commands holding it.
    // Set-up, which may make new commands, forgets it.
    struct SPrepared {
        const CProcessData* block = nullptr;
        int32_t target = 0;
        int32_t limit = -1;
    };
    SPrepared m_prepared;
    // Each child's inputs for the summing child, and what its map was made of.
    struct CSummingInputs {
        StreamMap map;
        CStreamsSnapshot made;
    };
    std::vector<CSummingInputs> m_summingInputs;
    // Each child's own outputs (null for the summing child), laid out at set-up; empty while
    // the children share the scratch streams.
    struct COwnOutputs {
        CAudioStreamsRoom room;
        StreamCollection streams;
    };
    std::vector<std::unique_ptr<COwnOutputs>> m_ownOutputs;
    // The caller's outputs where a block's children are summed when they qualify.
    COutputSumsTarget m_outputSums;
};

} // namespace Vesk::Audio::DSP
