#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CEmptyStreams.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "audio/plugin/CParamAdapter.h"
#include "audio/plugin/IAudioProcessor.h"
#include "framework/core/containers/TVectorMapper.h"
#include "framework/core/core/Array.h"
#include "framework/core/core/HotPath.h"
#include "framework/datamodel/objects/CIndexedCaptureNotices.h"

namespace Vesk::Audio::DSP {
class CAggregateFilter;
}

namespace Vesk::Audio::Plugin {

// The processor of a plug-in core: what host adapters and the standalone engine drive, one block
// at a time. It owns the parameters as the host sees them (the internals' input parameters,
// "Bypass" first, then the DSP core's output parameters) with one echo-suppressing adapter each,
// maps the caller's streams onto the channels the DSP core expects, merges the loopback MIDI,
// applies MIDI control and the bypass, runs the DSP core through the internals' bypass manager,
// and afterwards sends MIDI and refreshes the output values. It never owns the internals. With MIDI
// through on (plug-in inserts), the caller's MIDI that MIDI control does not take leaves with the
// block's MIDI output, in time order with what the DSP core sends.
//
// Prepare, Start, Stop and Reset are set-up calls; Process runs on the audio thread inside the
// internals' block frame (a flag, no lock) and waits on no lock (it try-locks, and only when a
// change is pending). SetParamValue and
// SetBypass may come from any thread while a block runs. A block allocates nothing as long as it
// brings at most kMIDIEventsCapacity merged MIDI events and no more samples than announced.
class CCoreProcessor : public IAudioProcessor {
public:
    static constexpr int kMIDIEventsCapacity = 4096;
    // Below this magnitude a sample counts as silence.
    static constexpr float kSilenceThreshold = 1e-10f;
    using CParam = CParamAdapter::CParam;
    using CAdapters = CoreUtilities::TDynamicCollection<CParamAdapter, CParam, CParamsVector,
                                                        Core::TNCDynamicVector<CParamAdapter, Core::CStepGrowthStrategy>>;

    // Set-up only. Builds the parameters and binds them to the internals, which must outlive the
    // processor.
    explicit CCoreProcessor(CAudioPluginInternalsBase& internals);
    // Set-up only. Disconnects the internals (their DSP core is destroyed).
    ~CCoreProcessor() override;
    CCoreProcessor(const CCoreProcessor&) = delete;
    CCoreProcessor& operator=(const CCoreProcessor&) = delete;

    // Any thread.
    const DSP::IProcessInfo& GetProcessInfo() const override;
    const DSP::IIOConfiguration& GetIOConfiguration() const override;
    int32_t GetTailSize() const override;
    int32_t GetLatency() const override;
    // Whether the DSP core slept through every block since mark was taken, asking none of its
    // parts, with nothing reaching it since (properties, set-up, reset, a wake): what it reports
    // of itself (its tail) is then as it was. When not, the mark is taken again, for a reading
    // the caller makes now. Always false for a core that does not sleep so.
    // Audio thread: no allocation, no lock.
    [[nodiscard]] bool RestedSince(uint32_t& mark) const noexcept;
    // Set-up only (not while processing).
    void Prepare(const ProcessSetup& setup, double sampleRate) override;
    void Start() override;
    // Audio thread: no allocation, no lock (waits only on set-up work that holds the block frame).
    VESK_HOT_PATH void Process(const DSP::CProcessData& data) noexcept override;
    // Set-up only (not while processing).
    void Reset() override;
    void Stop() override;
    // Any thread.
    void SetBypass(bool bypass) override;
    [[nodiscard]] bool IsBypassed() const override { return m_bypassed.load(); }
    Core::IEventProvider* GetBypassEvents() override { return &m_bypassEvents; }
    // Any thread: the adapter's quiet set (the host is not told of its own change).
    void SetParamValue(int32_t index, double value) override;
    CParamsVector* GetParams() override { return &m_adapters; }
    const CParamsVector* GetParams() const override { return &m_adapters; }
    // Any thread: the internals' input strings.
    CStringInputFactories* GetStrings() override { return &m_internals.GetInputStrings(); }
    const CStringInputFactories* GetStrings() const override { return &m_internals.GetInputStrings(); }

    // The caller's MIDI input that MIDI control does not take goes on to the block's MIDI output
    // (what a host expects of an insert); off by default (the program's MIDI devices would echo).
    // Set-up only (not while processing).
    void SetMIDIThrough(bool through);

    // Any thread: the parameters behind the adapters. They read their descriptions from the
    // internals' records (the DSP core's and the internals' own) instead of holding copies.
    [[nodiscard]] CMTLentInfoParams& GetInputParams() { return m_inputParams; }
    [[nodiscard]] CConstMTLentInfoParams& GetOutputParams() { return m_outputParams; }
    [[nodiscard]] CParamAdapter& GetAdapter(int index) { return m_adapters.GetVector()[index]; }
    // The gestures (captures) of every parameter and the value changes of every adapter (the echo
    // of SetValueQuietly left out, as from the adapter's own event), with the adapter's index: host
    // adapters listen here once instead of on each parameter's and adapter's events.
    [[nodiscard]] DataModel::Objects::CIndexedCaptureNotices& GetParamNotices() { return m_paramNotices; }

private:
    using CStreamsMap = Containers::TVectorMapper<DSP::IAudioStream, Containers::IVector<DSP::IAudioStream>>;
    using CScratchStreams = CoreUtilities::TDynamicCollection<DSP::CDynamicAudioStream, DSP::IAudioStream>;

    // The caller's streams a stream map was last built for; a block that brings the same ones
    // (the usual case) keeps the map.
    struct CMappedShape {
        const void* source = nullptr;
        int count = -1;
        int samples = -1;
        // True when the shape changed (and is now the given one).
        [[nodiscard]] bool Update(const void* newSource, int newCount, int newSamples) noexcept
        {
            if (newSource == source && newCount == count && newSamples == samples)
                return false;
            source = newSource;
            count = newCount;
            samples = newSamples;
            return true;
        }
    };

    void BuildParams();
    // The parameter behind adapter index (inputs first, then outputs).
    [[nodiscard]] DataModel::Objects::CMTLentInfoParam& ParamAt(int index);
    // With the processing lock held: the stream maps and scratch streams for the current set-up.
    void ResizeStreams();
    void OnIOChanged() { ResizeStreams(); }
    void OnOutputParamsChanged() noexcept;
    void OnBypassParamChanged();
    [[nodiscard]] const DSP::IIOConfiguration& CurrentConfiguration() const;

    // Steps of a block. Process calls MergeLoopbackMIDI only while loop-back MIDI waits, and
    // rebuilds a stream map only for a caller whose streams differ from the DSP core's and from
    // the last block's (count streams given).
    void MergeLoopbackMIDI(const DSP::CProcessData& data, DSP::CProcessData& block) noexcept;
    VESK_HOT_PATH void ApplyMIDIControl(const DSP::CProcessData& block, CMIDIControl& control) noexcept;
    // Inline up to the first input's first sample, where an audible block nearly always shows.
    [[nodiscard]] bool IsInputSilent(const DSP::CProcessData& data, int inputs) const noexcept
    {
        if (data.inputs == nullptr)
            return true;
        const int count = std::min(m_inputsMap.GetCount(), inputs);
        if (count <= 0)
            return true;
        return AreInputsSilent(data, count);
    }
    // The first count inputs, each asked for its first sample before the rest (sound is found
    // there).
    VESK_HOT_PATH [[nodiscard]] static bool AreInputsSilent(const DSP::CProcessData& data, int count) noexcept;
    void MapInputs(const DSP::CProcessData& data, int count) noexcept;
    void MapOutputs(const DSP::CProcessData& data, int count) noexcept;
    // Inline up to the announcement of the preset, which is off by default.
    void EmitMIDI(MIDI::IMIDITarget& target, CMIDIControl& control) noexcept
    {
        control.EmitParamsMIDIOutput(target);
        if (control.IsPresetMIDIControlEnabled())
            EmitPresetMIDI(target, control);
    }
    void EmitPresetMIDI(MIDI::IMIDITarget& target, CMIDIControl& control) noexcept;
    // Whether an event of the caller's MIDI input goes on to the output; then the DSP core's MIDI
    // output is collected first, so that both leave in time order.
    [[nodiscard]] bool HasMIDIToPass(const DSP::CProcessData& data, const CMIDIControl* control) const noexcept;
    void PassMIDIThrough(const DSP::CProcessData& data, const CMIDIControl* control) noexcept;
    // Whether one of the first dspEvents events of the through output (the DSP core's) is the
    // event and not matched yet; that one is matched then.
    [[nodiscard]] bool TakeSentByDSP(const MIDI::IConstMIDIEvent& event, int dspEvents) noexcept;
    // A block's due synchronisation: the DSP core's outputs handed on to the output objects
    // (unless they stand as the last one handed them on), then the MIDI the parameters' changes
    // send to target (when not null). Audio thread: no allocation.
    void SyncBlockOutputs(MIDI::IMIDITarget* target) noexcept;
    // The DSP core's outputs handed on, whatever they are.
    void SyncDSPOutputs() noexcept;

    CAudioPluginInternalsBase& m_internals;
    DataModel::Objects::CIndexedCaptureNotices m_paramNotices;
    // The DSP core as an aggregate that sleeps (null for another kind).
    const DSP::CAggregateFilter* m_sleepingCore = nullptr;
    CMTLentInfoParams m_inputParams;
    CConstMTLentInfoParams m_outputParams;
    CAdapters m_adapters;
    CStreamsMap m_inputsMap;
    CStreamsMap m_outputsMap;
    CScratchStreams m_scratchOutputs;
    // The silent inputs a block lacks, reshaped by the block that needs them.
    DSP::CEmptyStreams m_emptyInputs;
    CMappedShape m_inputsShape;
    CMappedShape m_outputsShape;
    // The bypass state the bypass manager last heard of (-1: none since the last preparation).
    int m_bypassSent = -1;
    Core::TCommand<CCoreProcessor> m_ioChangedCommand{this, &CCoreProcessor::OnIOChanged};
    Core::TCommand<CCoreProcessor> m_outputsChangedCommand{this, &CCoreProcessor::OnOutputParamsChanged};
    DSP::CProcessSetup m_setup;
    std::atomic<bool> m_bypassed{false};
    System::CMTEventProvider m_bypassEvents;
    Core::TCommand<CCoreProcessor> m_bypassCommand{this, &CCoreProcessor::OnBypassParamChanged};
    // The loop-back and block events merged for the DSP core: room for kMIDIEventsCapacity, of
    // which only the events a block brings are constructed, so that the room stays untouched in
    // an instance that never gets loop-back MIDI.
    Core::Array<MIDI::CMIDIEvent> m_midiEvents{nullptr, true};
    MIDI::CBufferMIDITarget::ConstView m_midiEventsView{&m_midiEvents};
    MIDI::CMIDIEvent m_scratchEvent;
    bool m_midiThrough = false;
    // The DSP core's output and the events passed through in a block that passes any: room for
    // kMIDIEventsCapacity events once MIDI through is on; it never grows (events beyond its room
    // are dropped).
    MIDI::CBufferMIDITarget m_throughOutput;
    // Which of the DSP core's events of the block an event passed through was found to be.
    std::vector<uint8_t> m_sentMatched;
};

} // namespace Vesk::Audio::Plugin
