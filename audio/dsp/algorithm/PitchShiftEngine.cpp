/*
 * Sizes the delay memory of two pitch-shifting engines and turns record 0 of their values into the
 * window lengths, delays and increments that the per-sample loops read. Setup comes first: until
 * it has set maxLookahead, each lookahead is held at 0 and the windows have no length. Phases and
 * windows count samples at the oversampled rate, so a change of factor calls for new window
 * lengths before the next sample. ReducePhases then works against whatever window was computed
 * last.
 */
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

// A lookahead in 0 .. limit (NaN gives 0), so that no window outgrows its line.
double HeldLookahead(double lookahead, double limit)
{
    return lookahead > 0.0 ? (lookahead < limit ? lookahead : limit) : 0.0;
}

void ReducePhase(CPitchShiftVoiceChannel& state, double length)
{
    // With no window fmod would return NaN, and the phase would stay NaN from then on.
    if (length == 0.0)
        return;
    // fmod keeps the sign of the phase: with length 10, 25 becomes 5, while -3 stays -3 and needs
    // one length added to give 7.
    state.phase = std::fmod(state.phase, length);
    if (state.phase < 0.0)
        state.phase += length;
}

} // namespace

bool SwitchAntialias(CHalfBandOversampler& oversampler, int32_t& stages, double value, bool steep)
{
    const int32_t wanted = value > 0.5 ? 1 : 0;
    if (wanted == stages)
        return false;
    oversampler.SetStages(wanted, 3, steep);
    oversampler.Reset();
    stages = wanted;
    return true;
}

int ModeFromParam(double value)
{
    const double rounded = value + 0.5;
    // NaN fails both comparisons. The cast truncates toward zero, so 1.6 gives 2, 2.5 gives
    // Regular and -1.2 still gives 0.
    if (!(rounded > -1.0 && rounded < 3.0))
        return CPitchShiftVoice::kRegular;
    return static_cast<int>(rounded);
}

int32_t VoiceTail(double windowLength, int32_t factor)
{
    const double tail = factor > 0 ? windowLength / factor : 0.0;
    return tail < 2147483647.0 && tail > -2147483648.0 ? static_cast<int32_t>(std::lround(tail)) : 0;
}

void PitchShifterEngine::Setup(int32_t channelsCount, double sampleRate)
{
    if (channelsCount < 0)
        channelsCount = 0;
    channels.resize(static_cast<std::size_t>(channelsCount));
    dryLines.resize(static_cast<std::size_t>(channelsCount));
    // R covers the longest lookahead at factor 2, and the line holds three of them for the main
    // and two extra taps. At 48000, R is 7680 and the longest window 3 * 3840 * 2 = 23040, one
    // less than the 23041 requested.
    const int32_t r = RoundSamples(sampleRate * 0.16);
    const int32_t dry = RoundSamples(sampleRate * 0.08);
    maxLookahead = static_cast<double>(dry);
    for (CSingleChannelPitchShiftVoice& record : channels) {
        SizeLine(record.state.delayLine, 3 * r + 1);
        // Follows the sizing because both cursors take the line's write position.
        record.state.Reset();
    }
    for (Core::TCircularBuffer<double>& line : dryLines)
        SizeLine(line, dry + 1);
    oversampler.Setup(channelsCount, 1);
    oversampler.SetStages(stages, 3, false);
}

void PitchShifterEngine::Reset() noexcept
{
    ResetVoices();
    for (Core::TCircularBuffer<double>& line : dryLines)
        line.Clear();
    oversampler.Reset();
}

void PitchShifterEngine::ResetVoices() noexcept
{
    for (CSingleChannelPitchShiftVoice& record : channels)
        record.state.Reset();
}

void PitchShifterEngine::ComputeDerived() noexcept
{
    const PitchShifterValues& v = values[0];
    // The cast drops the fraction, so the reported latency and the dry delay are the same whole
    // number.
    const int32_t a = static_cast<int32_t>(HeldLookahead(v.lookahead, maxLookahead));
    const int32_t d = v.compensate > 0.5 ? a : 0;
    latency = d;
    dryDelay = d + 1;
    dryWeight = static_cast<double>(dryDelay) - static_cast<double>(d);
    const std::size_t count = channels.size();
    // Channel 0 keeps the full shift and the last gets 1 - 2 * spread of it: with spread 0.1 and
    // shift 12, two channels shift by 12 and 9.6. A single channel would divide by zero.
    const double step = count > 1 ? 2.0 * v.spread / static_cast<double>(count - 1) : 0.0;
    for (std::size_t j = 0; j < count; ++j) {
        CPitchShiftVoice& taps = channels[j].taps;
        taps.windowLength = static_cast<double>((taps.extraTaps + 1) * (a * GetFactor()));
        taps.increment = CPitchShiftVoice::IncrementForSemitones(v.shift * (1.0 - static_cast<double>(j) * step));
    }
}

int32_t PitchShifterEngine::ComputeTail() const
{
    return channels.empty() ? 0 : VoiceTail(channels.front().taps.windowLength, GetFactor());
}

void PitchShifterEngine::ReducePhases() noexcept
{
    for (CSingleChannelPitchShiftVoice& record : channels)
        ReducePhase(record.state, record.taps.windowLength);
}

void PitchBenderEngine::Setup(int32_t channelsCount, double sampleRate)
{
    if (channelsCount < 0)
        channelsCount = 0;
    channels.resize(static_cast<std::size_t>(channelsCount));
    const int32_t r = RoundSamples(sampleRate * 0.32);
    maxLookahead = static_cast<double>(RoundSamples(sampleRate * 0.08));
    for (CPitchShiftVoiceChannel& state : channels) {
        SizeLine(state.delayLine, 3 * r + 1);
        state.Reset();
    }
    oversampler.Setup(channelsCount, 2);
    oversampler.SetStages(2, 3, true);
    // The fade's distance to its target shrinks to about 1% in 0.1 s at any rate; a zero rate
    // makes it jump at once.
    fadeCoefficient = sampleRate != 0.0 ? std::exp(-46.051701859880914 / sampleRate) : 0.0;
    fade = 0.0;
}

void PitchBenderEngine::Reset() noexcept
{
    ResetVoices();
    oversampler.Reset();
}

void PitchBenderEngine::ResetVoices() noexcept
{
    for (CPitchShiftVoiceChannel& state : channels)
        state.Reset();
}

void PitchBenderEngine::ComputeWindow() noexcept
{
    // The lookahead keeps its fraction here: 100.5 with two extra taps gives 3 * 402 = 1206.
    taps.windowLength = static_cast<double>(taps.extraTaps + 1) * (HeldLookahead(values[0].lookahead, maxLookahead) * kFactor);
}

void PitchBenderEngine::ReducePhases() noexcept
{
    for (CPitchShiftVoiceChannel& state : channels)
        ReducePhase(state, taps.windowLength);
}

} // namespace Vesk::Audio::DSP::Algorithm
