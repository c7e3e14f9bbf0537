#pragma once

#include <cstdint>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CAudioStreamsRoom.h"
#include "audio/dsp/core/CDummyMidiTarget.h"
#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CEmptyStreams.h"
#include "audio/dsp/core/IFilter.h"
#include "framework/core/containers/TVectorMapper.h"
#include "framework/core/coreutilities/TDynamicCollection.h"

namespace Vesk::Audio::DSP {

class CBaseCoreDSPFilter;
class CFilterParallelizer;
class IIOConfiguration;

// Switches one filter between engaged and bypassed without clicks and without moving the signal
// in time: while bypassed the output is the input delayed by the filter's latency, and every
// switch is a short crossfade. Audio thread only (or the owner's set-up path while processing is
// stopped); no locks, and no allocation once Setup has sized the buffers for the largest block.
class CFilterBypassManagerBase {
public:
    using CStreamCollection = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

    // wetStreams: the scratch streams the filter writes into when its output must be mixed;
    // owned by the derived class.
    explicit CFilterBypassManagerBase(CStreamCollection* wetStreams);
    // Copies the state (delay-line history included); the wrapped filter pointer is kept until
    // the next Setup replaces it.
    CFilterBypassManagerBase(const CFilterBypassManagerBase& other, CStreamCollection* wetStreams);
    CFilterBypassManagerBase(const CFilterBypassManagerBase&) = delete;
    CFilterBypassManagerBase& operator=(const CFilterBypassManagerBase&) = delete;
    virtual ~CFilterBypassManagerBase() = default;

    // Binds the filter (not owned) and sizes the buffers for blocks of up to maxBlockSize samples.
    void Setup(IFilter* filter, int32_t maxBlockSize, double sampleRate);
    // The wet streams only carry one block: an owner that runs its managers one at a time on one
    // thread may have them all write into one set of its own (null: the manager's own again),
    // with the room that lends that set its samples (it outlives the sharing). The manager's own
    // go while it shares; every sharer's Setup sizes the shared set.
    // Set-up only (not while processing).
    void ShareWetStreams(CStreamCollection* shared, CAudioStreamsRoom* room);
    void SetFadeTime(double milliseconds);
    // Jumps to the steady state of the current target.
    void Reset();
    void SetBypassed(bool bypassed);
    // Parallel branches are summed, so a bypassed branch must contribute silence.
    void SetSilentWhenBypassed(bool silent)
    {
        m_silentWhenBypassed = silent;
        UpdateBlockFlags();
    }
    void SetForceSpillover(bool force) { m_forceSpillover = force; }

    bool IsSpilloverEnabled() const;
    // Bypassed, not fading, and nothing of the filter's tail is sounding any more.
    bool IsIdle() const;
    // The filter's latency: the dry path is delayed to match it.
    int32_t GetLatency() const { return m_latency; }
    // Inline for an engaged, steady filter (nearly every block): the output is the filter's
    // alone, so no dry signal is built; only the delay lines take the block, for the history a
    // later switch needs. The filter's MIDI is its own while engaged, so it gets the block as is.
    void Process(const CProcessData& data) noexcept
    {
        if (!IsPlainlyEngaged()) {
            if (RestsThrough(data))
                RestBlock(data);
            else
                ProcessSwitching(data);
            return;
        }
        if (data.samplesCount > 0)
            m_seenAudio = true;
        m_filterRan = true;
        ReadLatency();
        if (m_feedsDelayLines)
            FeedDelayLines(data.inputs, data.samplesCount);
        m_filter->Process(data);
    }
    // For a block whose inputs are silent or absent; answers whether the filter produced output.
    // Inline as Process (the delay lines take silence).
    bool ProcessIfNeeded(const CProcessData& data) noexcept
    {
        if (!IsPlainlyEngaged())
            return ProcessSwitchingIfNeeded(data);
        ReadLatency();
        if (m_feedsDelayLines)
            FeedDelayLines(nullptr, data.samplesCount);
        m_filterRan = m_filter->ProcessIfNeeded(data);
        return m_filterRan;
    }

    bool IsBypassed() const { return !m_engaged; }
    bool IsSteady() const { return m_steady != 0; }
    float GetGain() const { return m_gain; }
    float GetStep() const { return m_step; }
    double GetFadeTime() const { return m_fadeTime; }
    IFilter* GetFilter() const { return m_filter; }

private:
    // An empty event list handed to a bypassed filter whose MIDI goes around it (the empty
    // `TCollection` of MIDI events of the product's design).
    class CNoMIDIEvents : public Containers::IConstVector<MIDI::IConstMIDIEvent> {
    public:
        int GetCount() const override { return 0; }
        const MIDI::IConstMIDIEvent& GetAt(int) const override;
    };

    // A filter that is no mere router, engaged and not switching.
    [[nodiscard]] bool IsPlainlyEngaged() const noexcept { return m_plainlyEngaged; }
    // After any change of the filter, its routing trait, the steady state, the target, the
    // latency or the silence when bypassed: the flags the inline block paths read.
    void UpdateBlockFlags() noexcept
    {
        m_plainlyEngaged = m_filter != nullptr && !m_routingOnly && m_steady != 0 && m_engaged;
        m_feedsDelayLines = !m_silentWhenBypassed && m_latency > 0;
        m_restsBypassed = (m_restingFilter != nullptr || m_restingParallelizer != nullptr) && m_steady != 0 && !m_engaged &&
                          !m_silentWhenBypassed;
    }
    // Bypassed and steady around a filter that rests on silence, in a block with streams on both
    // sides that brings no property change: the filter's skipped block only counts its samples,
    // and what it would write into the wet streams (silence) is mixed nowhere, so the output is
    // the dry signal alone. So it is around a parallelizer that would sleep through the block
    // (ParallelizerRests).
    [[nodiscard]] bool RestsThrough(const CProcessData& data) noexcept
    {
        return m_restsBypassed && data.inputs != nullptr && data.outputs != nullptr && data.variations == nullptr &&
               (m_restingFilter != nullptr || ParallelizerRests(data));
    }
    // For the bound parallelizer: its latency read, as every bypassed block reads it, and the
    // block one it would sleep through on silence with that latency at 0 (its bypassed block
    // then only clears the wet streams, which nobody reads). Audio thread: no allocation, no lock.
    [[nodiscard]] bool ParallelizerRests(const CProcessData& data) noexcept;
    // What ProcessSwitching leaves of such a block: a block that would copy the dry signal onto
    // itself (the outputs are the inputs, of no more channels than the dry signal takes) keeps
    // its output as it is; a leaf counts the block. Audio thread: no allocation, no lock.
    void RestBlock(const CProcessData& data) noexcept;
    // Whether the dry signal of a resting block with other streams on each side names the
    // outputs' own streams, entry by entry (a sub-mixer's first inputs, read in place on its
    // outputs): its copy then changes nothing. Audio thread: no allocation, no lock.
    [[nodiscard]] bool DryNamesOutputs(const CProcessData& data) const noexcept;

    // Every other block: routers, no filter, bypassed or crossfading.
    void ProcessSwitching(const CProcessData& data) noexcept;
    bool ProcessSwitchingIfNeeded(const CProcessData& data) noexcept;
    void ComputeStep();
    // Inline: the latency is read every block and nearly never changes.
    void ReadLatency()
    {
        const int32_t latency = m_filter->GetLatency();
        if (latency != m_latency) {
            m_latency = latency;
            ComputeStep();
        }
    }
    // Copies data into filterData, routing MIDI around the filter when it is bypassed and asks so.
    void PrepareFilterData(const CProcessData& data, CProcessData& filterData);
    // The filter's I/O layout as Setup found it: a filter selects its configuration in its own
    // Setup, which its owner runs before this one's, so the blocks need not ask again.
    struct CLayout {
        int32_t inputs = 0;
        int32_t outputs = 0;
        // The channels of the first input and output busses (all channels without busses).
        int32_t firstInputBus = 0;
        int32_t firstOutputBus = 0;
    };
    static CLayout ReadLayout(const IIOConfiguration& configuration);
    // The most channels of a dry source that BuildDry hands on as they are.
    [[nodiscard]] static int32_t InPlaceDryChannels(const CLayout& layout) noexcept;
    // The dry signal of one block, fitted to the filter's main layout.
    IAudioStreams* BuildDry(IAudioStreams* source, int32_t n);
    // What both processing paths set up while bypassed or switching: the filter's block record,
    // its silent inputs, and the dry signal built from drySource.
    IAudioStreams* PrepareSwitchBlock(const CProcessData& data, IAudioStreams* drySource, CProcessData& filterData);
    void FeedDelayLines(const IAudioStreams* source, int32_t n);
    // The streams the filter writes into in a block whose output is mixed: the wet streams sized
    // to count channels of n samples (cleared when asked), or, for a filter whose output is
    // silence, streams that keep nothing but silence.
    IAudioStreams* SizeWetStreams(int32_t count, int32_t n, bool clear);
    // The filter's output of this block for the mix; null for a filter whose output is silence.
    const IAudioStreams* WetOutput() const;
    // Steady and bypassed: the filter runs on silence, the output is the dry signal (plus the
    // filter's tail with spillover).
    void ProcessBypassed(const CProcessData& data, CProcessData& filterData, IAudioStreams* dry, int32_t outputs, bool spillover);
    // Mixes the filter's output (in the wet streams) with the dry signal while a crossfade runs.
    void MixCrossfade(const CProcessData& data, IAudioStreams* dry, bool spillover);

    // What an engaged, steady block reads and writes comes first, on the object's first cache
    // line.
    bool m_seenAudio = false;
    // Derived by UpdateBlockFlags: read once per block instead of the four (two) values behind
    // them.
    bool m_plainlyEngaged = false;
    bool m_feedsDelayLines = false;
    bool m_filterRan = false;
    // Derived by UpdateBlockFlags: a bypassed, steady block may rest (RestsThrough).
    bool m_restsBypassed = false;
    int32_t m_latency = 0;
    IFilter* m_filter = nullptr;
    // The bound filter when it may rest through a bypassed block (RestsThrough), read at Setup: a
    // leaf that rests on silence, has no latency, ever, and no MIDI routed around it (a copy has
    // none until its Setup).
    CBaseCoreDSPFilter* m_restingFilter = nullptr;
    // The bound filter when it is a parallelizer that may rest through a bypassed block
    // (ParallelizerRests), read at Setup: one with no MIDI routed around it (its children, which
    // decide that, stay until its next Setup).
    CFilterParallelizer* m_restingParallelizer = nullptr;
    // The most input channels BuildDry hands on as they are (not through the dry map).
    int32_t m_inPlaceDryChannels = 0;
    // The streams in use: the derived class's own, or an owner's shared ones.
    CStreamCollection* m_wetStreams;
    CStreamCollection* m_ownWetStreams;
    // Lends the wet streams in use their samples: the room of the own streams, or the owner's.
    CAudioStreamsRoom m_ownWetRoom;
    CAudioStreamsRoom* m_wetRoom = &m_ownWetRoom;
    double m_sampleRate = 0.0;
    int32_t m_steady = 1;
    float m_gain = 0.0f;
    float m_step = 0.0f;
    double m_fadeTime = 0.0;
    bool m_engaged = true;
    // The filter's IsRoutingOnly (a trait of its kind), read when it is bound.
    bool m_routingOnly = false;
    // The filter's HasSilentOutput, read when it is bound: it has no wet streams.
    bool m_silentOutput = false;
    // The channels a crossfade fades the input into (the wet streams' count): the wider side of
    // the filter, or its outputs for a filter whose outputs come from their own channels.
    int32_t m_fadedInputs = 0;
    CLayout m_layout;
    CEmptyStreams m_silentInputs{1, 1};
    CEmptyStreams m_silentWet;
    // Lends the delay lines their samples and their room.
    CAudioStreamsRoom m_delayRoom;
    CStreamCollection m_delayLines;
    Containers::TVectorMapper<IAudioStream, IAudioStreams> m_dryMap;
    bool m_forceSpillover = false;
    bool m_silentWhenBypassed = false;
    CNoMIDIEvents m_noMIDIEvents;
    CDummyMidiTarget m_dummyMIDITarget;
};

} // namespace Vesk::Audio::DSP
