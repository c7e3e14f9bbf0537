#pragma once

// What the pitch-shifting effects share around the rotating-tap voice (CPitchShiftVoice):
// - PitchShifterValues / PitchBenderValues: the processing-value records (record 0 the values,
//   records 1 and 2 the per-sample steps of a ramped block);
// - PitchShifterEngine / PitchBenderEngine: voices, lines and oversampler of the two effects;
// - SwitchAntialias, ModeFromParam, VoiceTail: the "Antialias" switch, the "Mode" value and the
//   tail, the same for every shifting effect;
// - PrepareBlockProcessing, AdvanceRecords, ProcessRampedFrames and the two block routines: the
//   sample-accurate block procedure (streams checked, start properties, ramp records, frames).
// None of it locks; only the engines' Setup allocates.

#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/dsp/algorithm/OversamplerProc.h"
#include "audio/dsp/algorithm/PitchShiftTapsProc.h"
#include "audio/dsp/core/IFilter.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "audio/dsp/core/TChannelWorkArrays.h"

namespace Vesk::Audio::DSP::Algorithm {

// Processing values of the single-voice shifter (record 0: current; 1 and 2: per-sample steps;
// gain steps multiply, the others add).
struct PitchShifterValues {
    double shift = 0.0;      // semitones
    double lookahead = 0.0;  // samples at the host rate
    double spread = 0.0;     // fraction
    double mix = 1.0;        // fraction
    double compensate = 0.0; // 0 or 1
    double gain = 1.0;       // linear

    // Audio thread: no allocation, no lock. One per-sample step.
    void Advance(const PitchShifterValues& step) noexcept
    {
        shift += step.shift;
        lookahead += step.lookahead;
        spread += step.spread;
        mix += step.mix;
        compensate += step.compensate;
        gain *= step.gain;
    }

    // A step record that moves nothing (gain steps multiply, so its gain is 1).
    static constexpr PitchShifterValues NoStep()
    {
        PitchShifterValues step;
        step.mix = 0.0;
        return step;
    }
};

// The "Antialias" switch of the shifting effects: 2x oversampling (one order-3 stage of the
// chosen coefficient set) while value > 0.5, none otherwise. On a change the stages are
// cleared and stages becomes the new active count; the caller then clears its voices' lines.
// Returns whether the factor changed. Audio thread: no allocation, no lock (the stage was
// built by the set-up).
[[nodiscard]] bool SwitchAntialias(CHalfBandOversampler& oversampler, int32_t& stages, double value, bool steep);

// The voice mode of a "Mode" parameter value: the integer part of value + 0.5; a value that
// rounds outside 0 .. 2 (or NaN) gives "Regular", as SetMode reads any other value.
[[nodiscard]] int ModeFromParam(double value);

// The tail of a voice: L / factor, halves rounded away from zero.
[[nodiscard]] int32_t VoiceTail(double windowLength, int32_t factor);

// The single-voice pitch shifter's engine: per-channel tap settings and memory, a dry delay line
// per channel for the compensated dry path, and the oversampler (0 or 1 active stage). Used by
// one effect at a time on the thread that processes it; Setup allocates, nothing else does.
struct PitchShifterEngine {
    std::vector<CSingleChannelPitchShiftVoice> channels;
    std::vector<Core::TCircularBuffer<double>> dryLines;
    CHalfBandOversampler oversampler{1, 2};
    int32_t stages = 0;
    PitchShifterValues values[3] = {{}, PitchShifterValues::NoStep(), PitchShifterValues::NoStep()};
    // The dry path reads e = D_int back and f = D_int - 1 back: dry = (f - e) weight + e.
    int32_t dryDelay = 1;
    double dryWeight = 1.0;
    int32_t latency = 0;
    // The longest lookahead the lines hold (0.08 s at the rate, rounded), in samples.
    double maxLookahead = 0.0;

    // Set-up only (not while processing). Channel records and lines for the rate: delay lines of
    // 3 R + 1 samples (R = 0.16 rate, rounded), dry lines of R' + 1 (R' = 0.08 rate, rounded),
    // both to powers of two; the oversampler's stage built for the channels and left active only
    // while antialiasing is on.
    void Setup(int32_t channelsCount, double sampleRate);
    // Audio thread: no allocation, no lock. Clears every line, cursor and phase and the
    // oversampler's memories.
    void Reset() noexcept;
    // Audio thread: no allocation, no lock. Clears the voices' lines, cursors and phases only.
    void ResetVoices() noexcept;
    // Audio thread: no allocation, no lock. Latency, dry delay, window lengths and increments
    // from record 0 (the lookahead held within 0 .. maxLookahead).
    void ComputeDerived() noexcept;
    // The first voice's L / factor, rounded (0 without voices).
    [[nodiscard]] int32_t ComputeTail() const;
    // Audio thread: no allocation, no lock. Every phase back into [0, L) (between blocks).
    void ReducePhases() noexcept;
    int32_t GetFactor() const { return 1 << stages; }
};

// Processing values of the pitch bender (all steps add).
struct PitchBenderValues {
    double position = 0.0;  // fraction
    double low = 0.0;       // semitones
    double high = 0.0;      // semitones
    double mix = 1.0;       // fraction
    double lookahead = 0.0; // samples at the host rate
    double mode = 0.0;

    // A step record that moves nothing.
    static constexpr PitchBenderValues NoStep()
    {
        PitchBenderValues step;
        step.mix = 0.0;
        return step;
    }

    // Audio thread: no allocation, no lock. One per-sample step (the mode stays).
    void Advance(const PitchBenderValues& step) noexcept
    {
        position += step.position;
        low += step.low;
        high += step.high;
        mix += step.mix;
        lookahead += step.lookahead;
    }
};

// The pitch bender's engine: one tap setting shared by all channels, the channel memories, the
// oversampler (two active stages, factor 4) and the fade to dry at zero shift. Used by one
// effect at a time on the thread that processes it; Setup allocates, nothing else does.
struct PitchBenderEngine {
    static constexpr int32_t kFactor = 4;

    CPitchShiftVoice taps;
    std::vector<CPitchShiftVoiceChannel> channels;
    CHalfBandOversampler oversampler{1, 2};
    PitchBenderValues values[3] = {{}, PitchBenderValues::NoStep(), PitchBenderValues::NoStep()};
    double fade = 0.0;
    double fadeCoefficient = 0.0;
    // The longest lookahead the lines hold (0.08 s at the rate, rounded), in samples.
    double maxLookahead = 0.0;

    // Set-up only (not while processing). Delay lines of 3 R + 1 samples (R = 0.32 rate,
    // rounded), the oversampler at two steep order-3 stages, the fade coefficient
    // exp(-46.05... / rate) and the fade at 0.
    void Setup(int32_t channelsCount, double sampleRate);
    // Audio thread: no allocation, no lock. Lines, cursors, phases and the oversampler's
    // memories cleared; the fade stays.
    void Reset() noexcept;
    // Audio thread: no allocation, no lock. Clears the lines, cursors and phases only.
    void ResetVoices() noexcept;
    // Audio thread: no allocation, no lock. L = (extra taps + 1) x lookahead x 4 from record 0
    // (the lookahead held within 0 .. maxLookahead).
    void ComputeWindow() noexcept;
    // Audio thread: no allocation, no lock.
    void ReducePhases() noexcept;
};

// The first step of both block routines. Filter supplies SetInputProperties and
// SetVariationRecord(record, increments) (record 1 or 2 from that ramp order's per-sample
// increments). Returns false, touching nothing, when the streams do not cover the counts;
// orders receives the number of ramp orders taken (at most two).
template <class Filter>
bool PrepareBlockProcessing(TChannelWorkArrays<double>& work, Filter& filter, const CProcessData& data, int32_t inputs,
                            int32_t outputs, int& orders)
{
    orders = 0;
    if (!SampleFrame::HasStreams(data, inputs, outputs))
        return false;
    if (data.variations != nullptr) {
        filter.SetInputProperties(data.variations->GetStartProperties());
        orders = SampleFrame::RampOrders(*data.variations);
        const auto& ramps = data.variations->GetRampRates(kParamsKind);
        for (int k = 0; k < orders; ++k)
            filter.SetVariationRecord(k + 1, ramps.GetAt(k));
    }
    SampleFrame::BindStreams(work, data, inputs, outputs);
    return true;
}

// Steps the ramped records down from the highest order taken: record k - 1 advances by record k.
template <class Values>
void AdvanceRecords(Values (&values)[3], int orders) noexcept
{
    for (int k = orders; k >= 1; --k)
        values[k - 1].Advance(values[k]);
}

// The per-sample loop both block routines share: each frame is read, handed to
// processFrame(frame) to work on in place and written back; while ramps run, step(orders,
// recompute) then advances the values, recompute being true on every mask + 1th sample.
// Returns whether the block was processed (see PrepareBlockProcessing).
template <class Filter, class ProcessFrame, class Step>
bool ProcessRampedFrames(TChannelWorkArrays<double>& work, Filter& filter, const CProcessData& data, int32_t inputs,
                         int32_t outputs, ProcessFrame processFrame, Step step)
{
    int orders = 0;
    if (!PrepareBlockProcessing(work, filter, data, inputs, outputs, orders))
        return false;
    double* frame = work.GetValues().GetData();
    const int32_t mask = work.GetMask();
    for (int32_t i = 0; i < data.samplesCount; ++i) {
        SampleFrame::ReadFrame(work, frame, inputs, outputs);
        processFrame(frame);
        SampleFrame::WriteFrame(work, frame, outputs);
        if (orders > 0)
            step(orders, (i & mask) == 0);
    }
    return true;
}

// The single-voice shifter's per-sample loop. Filter supplies what PrepareBlockProcessing uses
// and SetLatency(samples). Returns whether the block was processed; the filter then applies the
// end properties and reduces the phases.
template <class Filter>
bool ProcessPitchShifterBlock(TChannelWorkArrays<double>& work, Filter& filter, PitchShifterEngine& engine,
                              const CProcessData& data, int32_t inputs, int32_t outputs)
{
    const int32_t channels = static_cast<int32_t>(engine.channels.size());
    const int32_t processed = outputs < channels ? outputs : channels;
    auto processFrame = [&engine, processed](double* frame) {
        const PitchShifterValues& v = engine.values[0];
        for (int32_t j = 0; j < processed; ++j) {
            Core::TCircularBuffer<double>& dryLine = engine.dryLines[static_cast<std::size_t>(j)];
            dryLine.Write(frame[j]);
            const double e = dryLine.Read(engine.dryDelay);
            const double f = dryLine.Read(engine.dryDelay - 1);
            const double dry = (f - e) * engine.dryWeight + e;
            CSingleChannelPitchShiftVoice& record = engine.channels[static_cast<std::size_t>(j)];
            const double wet = engine.oversampler.ProcessOversampled(
                frame[j], j, engine.stages, [&record](double& s) { record.taps.ProcessSample(record.state, s); });
            frame[j] = ((wet - dry) * v.mix + dry) * v.gain;
        }
    };
    auto step = [&engine, &filter](int orders, bool recompute) {
        AdvanceRecords(engine.values, orders);
        if (recompute) {
            engine.ComputeDerived();
            filter.SetLatency(engine.latency);
        }
    };
    return ProcessRampedFrames(work, filter, data, inputs, outputs, processFrame, step);
}

// The pitch bender's per-sample loop (see ProcessPitchShifterBlock).
template <class Filter>
bool ProcessPitchBenderBlock(TChannelWorkArrays<double>& work, Filter& filter, PitchBenderEngine& engine,
                             const CProcessData& data, int32_t inputs, int32_t outputs)
{
    const int32_t channels = static_cast<int32_t>(engine.channels.size());
    const int32_t processed = outputs < channels ? outputs : channels;
    const int32_t stages = engine.oversampler.GetStagesCount();
    auto processFrame = [&engine, processed, stages](double* frame) {
        const PitchBenderValues& v = engine.values[0];
        const double shift = (v.high - v.low) * v.position + v.low;
        engine.taps.increment = CPitchShiftVoice::IncrementForSemitones(shift);
        const double z = std::fabs(shift) < 1e-5 ? 1.0 : 0.0;
        engine.fade = (engine.fade - z) * engine.fadeCoefficient + z;
        const double wetWeight = v.mix - engine.fade * v.mix;
        for (int32_t j = 0; j < processed; ++j) {
            const double dry = frame[j];
            CPitchShiftVoiceChannel& state = engine.channels[static_cast<std::size_t>(j)];
            const double wet = engine.oversampler.ProcessOversampled(
                dry, j, stages, [&engine, &state](double& s) { engine.taps.ProcessSample(state, s); });
            frame[j] = (wet - dry) * wetWeight + dry;
        }
    };
    auto step = [&engine](int orders, bool recompute) {
        AdvanceRecords(engine.values, orders);
        if (recompute)
            engine.ComputeWindow();
    };
    return ProcessRampedFrames(work, filter, data, inputs, outputs, processFrame, step);
}

} // namespace Vesk::Audio::DSP::Algorithm
