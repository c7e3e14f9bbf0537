/*
 * Sweeps a short delay line per channel with a sine LFO and mixes the delayed signal with the
 * input while feeding it back into the line. ConvertParams turns the parameters into samples and
 * factors, Recompute spreads them over the channel states, and ProcessFrame uses them for each
 * frame. The gliding centre delay and the sync shift are shared by all channels, while the line,
 * LFO and gains belong to each one. OnSetup has to size the lines first.
 */
#include "product/effects/CSimpleFlanger.h"

#include <cmath>
#include <iterator>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/math/FunctionsLibrary.h"
#include "product/effects/EffectParamRows.h"
#include "product/effects/ModulatedDelay.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

// The order is that of kFlangerParams and of the slots in the class. The assertions below check
// the slots and the number of rows, but not whether two rows were swapped.
enum EParam {
    kDelayParam,
    kDepthParam,
    kRateParam,
    kSyncRateParam,
    kSpreadParam,
    kFeedbackParam,
    kSyncParam,
    kDephaseParam,
    kGainParam,
    kParamsCount
};

constexpr CParamRow kFlangerParams[] = {
    ModulationDelayRow(10.0, 5.0).Described("Average delay applied to the input signal."),
    PercentRow("Depth", 0.0, 100.0, 50.0, "%.0f")
        .Described("Depth of the flanger effect: amount of delay variation around the average delay."),
    RateRow(static_cast<double>(0.4f)).Described("Rate of the LFO."),
    SyncRateRow(),
    PercentRow("Spread", 0.0, 100.0, 0.0, "%.0f").Described("Stereo spread of the flanger effect"),
    PercentRow("Feedback", 0.0, 100.0, 0.0, "%.0f"),
    SwitchRow("Sync"),
    PercentRow("Dephase", 0.0, 100.0, 0.0, "%.0f"),
    OutputGainRow(),
};
static_assert(std::size(kFlangerParams) == kParamsCount);
static_assert(SameIndices({{kDelayParam, CSimpleFlanger::kDelaySlot},
                           {kDepthParam, CSimpleFlanger::kDepthSlot},
                           {kRateParam, CSimpleFlanger::kRateSlot},
                           {kSyncRateParam, CSimpleFlanger::kSyncRateSlot},
                           {kSpreadParam, CSimpleFlanger::kSpreadSlot},
                           {kFeedbackParam, CSimpleFlanger::kFeedbackSlot},
                           {kSyncParam, CSimpleFlanger::kSyncSlot},
                           {kDephaseParam, CSimpleFlanger::kDephaseSlot},
                           {kGainParam, CSimpleFlanger::kGainSlot}}));

} // namespace

CSimpleFlanger::CSimpleFlanger(const Config& config) : TFilterShell(config.channels)
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kFlangerParams>());
}

int32_t CSimpleFlanger::GetTailSize() const
{
    return m_delay.TailSamples(4.0);
}

void CSimpleFlanger::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    const int32_t processed = SetupFrame(newRate);
    m_channels.resize(static_cast<size_t>(processed));
    // -1 means that no channel has been seen yet. The smallest line size wins, because one shared
    // limit bounds the reads of every channel.
    double longest = -1.0;
    for (auto& channel : m_channels) {
        const double line = ModulatedDelay::SizeLine(channel.line, newRate);
        longest = longest < 0.0 || line < longest ? line : longest;
        // The table runs from -1 to 1, so the delay swings equally far to both sides of its
        // centre.
        channel.lfo.FillSine(-1.0f, 1.0f);
        // Half each, the same as Recompute gives for an output gain of 0 dB.
        channel.inputGain = 0.5;
        channel.feedbackGain = 0.5;
    }
    m_delay.Setup(longest, newRate);
}

void CSimpleFlanger::ClearLines() noexcept
{
    for (auto& channel : m_channels)
        channel.line.Clear();
}

void CSimpleFlanger::OnReset()
{
    m_delay.Reset();
    ClearLines();
    // All phases go back to the start along with the empty lines, so processing after a reset does
    // not depend on what ran before.
    for (auto& channel : m_channels)
        channel.lfo.SetPhaseFromSamples(0);
    m_sync.Reset();
}

void CSimpleFlanger::OnProcessSkipped(int32_t samplesCount) noexcept
{
    // The skipped input never reached the lines, so their old contents would no longer join up
    // with what follows. The LFOs move on by the skipped samples instead, which keeps the sweep in
    // time.
    ClearLines();
    for (auto& channel : m_channels)
        channel.lfo.Advance(samplesCount);
    m_delay.started = false;
}

void CSimpleFlanger::ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const noexcept
{
    // Milliseconds to samples: 5 ms at 48000 Hz is 240.
    set[kDelaySlot] = ValueAt(values, kDelayParam) * m_sampleRate * 0.001;
    set[kDepthSlot] = ValueAt(values, kDepthParam) * 0.01;
    set[kRateSlot] = ValueAt(values, kRateParam);
    set[kSyncRateSlot] = ValueAt(values, kSyncRateParam);
    set[kSpreadSlot] = ValueAt(values, kSpreadParam) * 0.01;
    set[kFeedbackSlot] = ValueAt(values, kFeedbackParam) * 0.01;
    set[kSyncSlot] = ValueAt(values, kSyncParam);
    // The sign is turned here: a "Dephase" of 25 % is stored as -0.25.
    set[kDephaseSlot] = ValueAt(values, kDephaseParam) * -0.01;
    set[kGainSlot] = Math::FunctionsLibrary::FromdB(ValueAt(values, kGainParam));
}

void CSimpleFlanger::Recompute() noexcept
{
    const double* set = m_sets[0];
    m_delay.target = set[kDelaySlot];
    const double frequency = LFOFrequency();
    // Held below 1: at a loop gain of 1 a steady input would build up without bound.
    double feedback = std::fmax(-kMaxLoopGain, std::fmin(kMaxLoopGain, set[kFeedbackSlot]));
    if (std::isnan(feedback))
        feedback = 0.0;
    for (int32_t i = 0; i < static_cast<int32_t>(m_channels.size()); ++i) {
        CChannelState& channel = m_channels[static_cast<size_t>(i)];
        // The LFO is placed only once there is a sample rate; the gains below do not depend on
        // one.
        if (m_sampleRate != 0.0)
            PlaceLFO(channel.lfo, i, frequency, ModulationLFO::ESpreadPrecision::kDouble);
        channel.feedback = feedback;
        // The output gain is split evenly between the input and the delayed signal, so the two
        // halves at 0 dB are 0.5 each.
        channel.inputGain = set[kGainSlot] * 0.5;
        channel.feedbackGain = channel.inputGain;
    }
}

void CSimpleFlanger::ProcessFrame(double* frame) noexcept
{
    if (m_delay.longest <= 0.0)
        return;
    // Taken once per frame, outside the channel loop, so that all channels share one centre and
    // the glide does not run faster with more channels.
    const double centre = m_delay.Glide();
    const double shift = SyncShift();
    const double depth = m_sets[0][kDepthSlot];
    for (int32_t c = 0; c < m_processed; ++c) {
        CChannelState& channel = m_channels[static_cast<size_t>(c)];
        const double v = ModulationLFO::Read(channel.lfo, shift);
        const double x = frame[c];
        // Read before the new sample goes in: the shortest delay is one sample.
        const double y = ModulatedDelay::Read(channel.line, (v * depth + 1.0) * centre, m_delay.longest);
        // The scaled sample is used twice, as feedback into the line and as the delayed part of
        // the output. With a centre of 240 samples and a depth of 0.5 it was read between 120 and
        // 360 samples back.
        const double fb = FlushTinyDouble(y * channel.feedback);
        channel.line.Write(x + fb);
        frame[c] = FlushTinyDouble(channel.inputGain * x + channel.feedbackGain * fb);
    }
    // Once per frame and after the loop, so each channel of a frame has read its LFO with the same
    // shift.
    m_sync.Tick();
}

// Kept apart from ProcessFrame, which does not call it; it touches the LFO phases alone and leaves
// lines and gains as they are.
void CSimpleFlanger::WrapLFOs() noexcept
{
    for (auto& channel : m_channels)
        channel.lfo.WrapPhase();
}

} // namespace Vesk::Audio::DSP::Filters
