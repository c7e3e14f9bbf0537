#include "audio/dsp/algorithm/PitchShiftEngine.h"

#include <cmath>

namespace Vesk::Audio::DSP::Algorithm {

namespace {

int32_t RoundSamples(double samples)
{
    return static_cast<int32_t>(std::floor(samples + 0.5));
}

// Lines sized to at least count samples (a power of two), then cleared.
void SizeLine(Core::TCircularBuffer<double>& line, int32_t count)
{
    line.SetSize(count);
    line.Clear();
}

} // namespace

void PitchShifterEngine::Setup(int32_t channelsCount, double sampleRate)
{
    if (channelsCount < 0)
        channelsCount = 0;
    channels.resize(static_cast<std::size_t>(channelsCount));
    dryLines.resize(static_cast<std::size_t>(channelsCount));
    const int32_t r = RoundSamples(sampleRate * 0.16);
    const int32_t dry = RoundSamples(sampleRate * 0.08);
    for (PitchShifterChannelRecord& record : channels) {
        SizeLine(record.state.delayLine, 3 * r + 1);
        record.state.Reset();
    }
    for (Core::TCircularBuffer<double>& line : dryLines)
        SizeLine(line, dry + 1);
    oversampler.Setup(channelsCount, 1);
    oversampler.SetStages(stages, 3, false);
}

void PitchShifterEngine::Reset()
{
    for (PitchShifterChannelRecord& record : channels)
        record.state.Reset();
    for (Core::TCircularBuffer<double>& line : dryLines)
        line.Clear();
    oversampler.Reset();
}

void PitchShifterEngine::ComputeDerived()
{
    const PitchShifterValues& v = values[0];
    const int32_t a = static_cast<int32_t>(v.lookahead);
    const int32_t d = v.compensate > 0.5 ? a : 0;
    latency = v.compensate > 0.5 ? a : 0;
    dryDelay = d + 1;
    dryWeight = 1.0;
    const std::size_t count = channels.size();
    double h = 1.0;
    for (std::size_t j = 0; j < count; ++j) {
        PitchShiftTapsProc& taps = channels[j].taps;
        taps.windowLength = static_cast<double>((taps.extraTaps + 1) * a * GetFactor());
        taps.increment = PitchShiftTapsProc::IncrementForSemitones(v.shift * h);
        if (count > 1)
            h -= 2.0 * v.spread / static_cast<double>(count - 1);
    }
}

void PitchShifterEngine::ReducePhases()
{
    for (PitchShifterChannelRecord& record : channels) {
        const double length = record.taps.windowLength;
        if (length != 0.0) {
            record.state.phase = std::fmod(record.state.phase, length);
            if (record.state.phase < 0.0)
                record.state.phase += length;
        }
    }
}

void PitchBenderEngine::Setup(int32_t channelsCount, double sampleRate)
{
    if (channelsCount < 0)
        channelsCount = 0;
    channels.resize(static_cast<std::size_t>(channelsCount));
    const int32_t r = RoundSamples(sampleRate * 0.32);
    for (PitchShiftChannelState& state : channels) {
        SizeLine(state.delayLine, 3 * r + 1);
        state.Reset();
    }
    oversampler.Setup(channelsCount, 2);
    oversampler.SetStages(2, 3, true);
    fadeCoefficient = sampleRate != 0.0 ? std::exp(-46.051701859880914 / sampleRate) : 0.0;
    fade = 0.0;
}

void PitchBenderEngine::Reset()
{
    for (PitchShiftChannelState& state : channels)
        state.Reset();
    oversampler.Reset();
}

void PitchBenderEngine::ComputeWindow()
{
    taps.windowLength = static_cast<double>(taps.extraTaps + 1) * values[0].lookahead * 4.0;
}

void PitchBenderEngine::ReducePhases()
{
    const double length = taps.windowLength;
    if (length == 0.0)
        return;
    for (PitchShiftChannelState& state : channels) {
        state.phase = std::fmod(state.phase, length);
        if (state.phase < 0.0)
            state.phase += length;
    }
}

} // namespace Vesk::Audio::DSP::Algorithm
