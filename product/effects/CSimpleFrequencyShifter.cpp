/*
 * Turns the effect's parameters into per-channel carriers and high-passes, then runs each sample
 * through them. A parameter change fills value set 0, and Design derives every channel's
 * second-carrier step and filter cutoffs from it. During a ramp the step records in sets 1 and 2
 * move set 0 instead, and Recompute runs the same Design again. ProcessFrame sends each channel
 * through the pre filter, the modulator, the post filter and the dry/wet mix. The carrier phases
 * grow freely within a block and are wrapped once it has been processed.
 */
#include "product/effects/CSimpleFrequencyShifter.h"

#include <cmath>
#include <iterator>
#include <numbers>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "framework/datamodel/objects/CFunctionPositionMapper.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/math/FunctionsLibrary.h"
#include "product/effects/EffectParamRows.h"
#include "product/effects/ResonantDesign.h"
#include "product/effects/SineTable.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// ln 10 in single precision: a glide covers nine tenths of a step in its time.
constexpr double kLn10 = 2.3025851249694824;
// Below this rate the modulator runs 2x oversampled.
constexpr double kOversampleBelow = 88000.0;

using Shifter = CSimpleFrequencyShifter;

// The rows must stand in the order of EParam, because ConvertParams fetches the values by those
// indices. The size check below catches a missing row but not two swapped ones.
constexpr CParamRow kShifterParams[] = {
    LabelsRow("Mode", kParamInteger, "Shift;Ring", 1.0),
    // Fine steps around no shift.
    NumberRow("Shift", "Hz", -2000.0, 2000.0, 0.0, "%.2f").Mapped({EParamMapping::kSymSquare, -2000.0, 2000.0}),
    NumberRow("Spread", "%", 0.0, 100.0, 0.0, "%.0f"),
    NumberRow("Mix", "%", 0.0, 100.0, 100.0, "%.0f"),
    NumberRow("Gain", "dB", -20.0, 20.0, 0.0, "%+.1f").Locked(),
};
static_assert(std::size(kShifterParams) == Shifter::kParamsCount);
static_assert(SameIndices({{Shifter::kModeParam, Shifter::kMode},
                           {Shifter::kShiftParam, Shifter::kShift},
                           {Shifter::kSpreadParam, Shifter::kSpread},
                           {Shifter::kMixParam, Shifter::kMix},
                           {Shifter::kGainParam, Shifter::kGain}}));

} // namespace

// Each section shares the cutoff and differs only in damping: sin(7.5°) = 0.13 for k = 0, a sharp
// resonance, up to sin(82.5°) = 0.99 for k = 5. Together they make the flat Butterworth response.
// The two feedback coefficients are stored with their signs already turned, so Process only adds.
void CSimpleFrequencyShifter::CHighPass::Design(double w) noexcept
{
    w = ResonantDesign::ClampOmega(w);
    const double cosW = std::cos(w);
    const double sinW = std::sin(w);
    for (int k = 0; k < kSections; ++k) {
        const double alpha = sinW * std::sin((k + 0.5) * kPi / 12.0);
        const double n = 1.0 / (1.0 + alpha);
        c[k][0] = c[k][2] = (1.0 + cosW) * 0.5 * n;
        c[k][1] = -(1.0 + cosW) * n;
        c[k][3] = 2.0 * cosW * n;
        c[k][4] = (alpha - 1.0) * n;
    }
}

double CSimpleFrequencyShifter::CHighPass::Blend(double x, double& weight, double target, double glide) noexcept
{
    // The flush lets a fading weight land on exactly 0, which the comparison below needs before
    // the filter can rest.
    weight = FlushTinyDouble(weight + (target - weight) * glide);
    if (weight == 0.0 && target == 0.0) {
        // Faded out: the filter rests and starts from silence when it fades in again.
        if (!idle)
            Clear();
        // The flag makes the clearing happen once per fade-out instead of on every idle sample.
        idle = true;
        return x;
    }
    idle = false;
    return x + (Process(x) - x) * weight;
}

double CSimpleFrequencyShifter::CHighPass::Process(double x) noexcept
{
    // Each section keeps x1, x2, y1, y2 in s[0] to s[3], and its output is the next one's input.
    // The older value has to be moved before the newer one overwrites it.
    for (int k = 0; k < kSections; ++k) {
        double* s = m[k];
        const double y = FlushTinyDouble(c[k][0] * x + c[k][1] * s[0] + c[k][2] * s[1] + c[k][3] * s[2] + c[k][4] * s[3]);
        s[1] = s[0];
        s[0] = x;
        s[3] = s[2];
        s[2] = y;
        x = y;
    }
    return x;
}

void CSimpleFrequencyShifter::CHighPass::Clear() noexcept
{
    for (auto& section : m)
        for (double& value : section)
            value = 0.0;
}

CSimpleFrequencyShifter::CSimpleFrequencyShifter(int32_t channels)
    : m_processInfo(CProcessInfo::CreateForChannels(channels)), m_work(channels, channels, 0), m_oversampler(channels, 4),
      m_records(static_cast<size_t>(channels > 0 ? channels : 0))
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kShifterParams>());
    m_halfBand.SetOrder(6, true);
}

void CSimpleFrequencyShifter::ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const noexcept
{
    set[kMode] = values.GetAt(kModeParam);
    // Cycles per sample: 100 Hz at 48000 Hz gives 0.00208. The division needs a rate other than
    // zero.
    set[kShift] = values.GetAt(kShiftParam) / m_sampleRate;
    set[kSpread] = values.GetAt(kSpreadParam) * 0.01;
    set[kMix] = values.GetAt(kMixParam) * 0.01;
    set[kGain] = std::pow(10.0, values.GetAt(kGainParam) / 20.0);
}

void CSimpleFrequencyShifter::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    // Without a sample rate the shift can't be expressed in cycles per sample, so nothing is
    // converted until set-up has supplied one.
    if (m_sampleRate == 0.0)
        return;
    if (values.GetCount() == kParamsCount)
        ConvertParams(values, m_sets[0]);
    // Design has to come first, since the fade targets are read from the increments it writes. An
    // increment of exactly a quarter turn means no shift and leaves both filters out, as does
    // "Ring" mode.
    Design();
    const bool shiftMode = m_sets[0][kMode] == 0.0;
    for (CChannel& channel : m_records) {
        channel.preTarget = shiftMode && channel.increment < 0.5 * kPi ? 1.0 : 0.0;
        channel.postTarget = shiftMode && channel.increment > 0.5 * kPi ? 1.0 : 0.0;
    }
    m_spreadTarget = m_sets[0][kSpread] != 0.0 ? 1.0 : 0.0;
}

void CSimpleFrequencyShifter::Design() noexcept
{
    const auto count = static_cast<int32_t>(m_records.size());
    // The shift factor d falls evenly from 1 to 1 - 2 x spread. With three channels at 100 % it
    // runs 1, 0, -1; with two at 50 % it runs 1, 0. A single channel has no step, which also
    // avoids dividing by zero.
    const double step = count > 1 ? 2.0 * m_sets[0][kSpread] / (count - 1) : 0.0;
    const double floor = m_sampleRate > 0.0 ? 10.0 / m_sampleRate : 0.0;
    double d = 1.0;
    for (CChannel& channel : m_records) {
        const double shift = m_sets[0][kShift] * d;
        channel.mode = m_sets[0][kMode];
        // The rate factor converts the shift to the processing rate. 100 Hz at 48 kHz,
        // oversampled, adds 0.00654 to the quarter turn of 1.5708.
        channel.increment = m_rateFactor * shift * kTwoPi + 0.5 * kPi;
        // The cutoffs are per sample of the outer rate, without the rate factor, because both
        // filters run outside the oversampler. A shift of 100 Hz up or down gives 140 Hz here and
        // 115 Hz for the post filter; the 10 Hz floor keeps the cutoff above zero at no shift.
        channel.pre.Design(kTwoPi * (1.3 * std::fabs(shift) + floor));
        channel.post.Design(kTwoPi * (1.05 * std::fabs(shift) + floor));
        d -= step;
    }
}

void CSimpleFrequencyShifter::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    SizeChannelWork(m_work, m_inputsCount, m_outputsCount);
    m_records.resize(static_cast<size_t>(m_outputsCount));
    for (CChannel& channel : m_records)
        for (Algorithm::HalfBandChannelState* state : {&channel.pathI, &channel.pathQ}) {
            // Room for the highest order is taken here, so the audio thread has no need to grow
            // the branches.
            state->branchA.resize(Algorithm::CHalfBandFilter::kMaxOrder);
            state->branchB.resize(Algorithm::CHalfBandFilter::kMaxOrder);
        }
    // At 48 kHz the glide covers 480 samples with a coefficient of about 0.0048. Without a valid
    // rate the coefficient is 1 and weights jump straight to their targets.
    m_glide = newRate > 0.0 ? 1.0 - std::exp(-kLn10 / (0.01 * newRate)) : 1.0;
    m_oversampler.Setup(m_outputsCount, 1);
    const bool oversample = newRate < kOversampleBelow;
    m_oversampler.SetStages(oversample ? 1 : 0, 3, true);
    // The increments depend on this factor and aren't refreshed here; Design must run again before
    // they match the new rate.
    m_rateFactor = oversample ? 0.5 : 1.0;
}

void CSimpleFrequencyShifter::OnReset()
{
    for (CChannel& channel : m_records) {
        channel.pathI.Clear();
        channel.pathQ.Clear();
        channel.pre.Clear();
        channel.post.Clear();
        channel.theta = channel.psi = 0.0;
        // Weights and the spread glide jump to their targets, so playback after a reset starts
        // without a fade.
        channel.preWeight = channel.preTarget;
        channel.postWeight = channel.postTarget;
    }
    m_oversampler.Reset();
    m_spreadGlide = m_spreadTarget;
}

void CSimpleFrequencyShifter::SetStepRecord(int order, const Containers::IConstValueVector<double>& steps) noexcept
{
    if (steps.GetCount() == kParamsCount) {
        ConvertParams(steps, m_sets[order]);
        return;
    }
    // The neutral record: a step of 0 for the other slots and a factor of 1 for the gain, whose dB
    // steps ConvertParams turns into ratios.
    for (double& value : m_sets[order])
        value = 0.0;
    m_sets[order][kGain] = 1.0;
}

void CSimpleFrequencyShifter::AdvanceRamp(int orders) noexcept
{
    SampleFrame::AdvanceSlotSets(m_sets, orders, kGain);
}

// One single-sideband step at the processing rate.
void CSimpleFrequencyShifter::ModulateOnce(CChannel& channel, double& sample) noexcept
{
    double sinTheta = 0.0, cosTheta = 0.0, sinPsi = 0.0, cosPsi = 0.0;
    SineTable::SinCos(channel.theta, sinTheta, cosTheta);
    SineTable::SinCos(channel.psi, sinPsi, cosPsi);
    const double rawI = sinTheta * sample;
    const double rawQ = cosTheta * sample;
    double i = rawI;
    double q = rawQ;
    // The low-pass keeps the difference between carrier and input. For an input cos(w) it leaves
    // sin(theta - w) / 2 and cos(theta - w) / 2, and the sum below becomes cos(w + psi - theta),
    // the input moved up by the shift alone.
    m_halfBand.ProcessSample(channel.pathI, i);
    m_halfBand.ProcessSample(channel.pathQ, q);
    // Mode 0 keeps the filtered pair and mode 1 restores the raw one, where the sum reduces to 2 x
    // sample x cos(psi - theta). Values in between crossfade during a ramp.
    i += (rawI - i) * channel.mode;
    q += (rawQ - q) * channel.mode;
    sample = 2.0 * (sinPsi * i + cosPsi * q);
    channel.theta += 0.5 * kPi;
    channel.psi += channel.increment;
}

double CSimpleFrequencyShifter::ShiftSample(int32_t index, double x) noexcept
{
    CChannel& channel = m_records[static_cast<size_t>(index)];
    double v = channel.pre.Blend(x, channel.preWeight, channel.preTarget, m_glide);
    v = m_oversampler.ProcessOversampled(v, index, m_oversampler.GetStagesCount(),
                                         [this, &channel](double& sample) { ModulateOnce(channel, sample); });
    v = channel.post.Blend(v, channel.postWeight, channel.postTarget, m_glide);
    // The dry part is the sample from before the pre filter, so a mix of 0 returns the input times
    // the gain.
    return ((v - x) * m_sets[0][kMix] + x) * m_sets[0][kGain];
}

void CSimpleFrequencyShifter::ProcessFrame(double* frame) noexcept
{
    m_spreadGlide = FlushTinyDouble(m_spreadGlide + (m_spreadTarget - m_spreadGlide) * m_glide);
    const auto count = static_cast<int32_t>(m_records.size());
    for (int32_t c = 0; c < count; ++c) {
        frame[c] = ShiftSample(c, frame[c]);
        CChannel& channel = m_records[static_cast<size_t>(c)];
        // At a glide of 0 every channel takes the first one's phase, so equal shifts also run in
        // phase; at 1 each keeps its own. Channel 0 has already advanced when the others are
        // pulled toward it.
        channel.psi = m_records[0].psi + (channel.psi - m_records[0].psi) * m_spreadGlide;
    }
}

void CSimpleFrequencyShifter::WrapPhases() noexcept
{
    const bool settled = std::fabs(m_spreadGlide - m_spreadTarget) < 0.001;
    for (CChannel& channel : m_records) {
        channel.theta = std::fmod(channel.theta, kTwoPi);
        // While the spread glides, the phase differences are scaled by a fraction, so removing
        // whole turns would be audible: one turn less at a glide of 0.5 moves the carrier by half
        // a turn.
        if (settled)
            channel.psi = std::fmod(channel.psi, kTwoPi);
    }
}

void CSimpleFrequencyShifter::ProcessAudio(const CProcessData& data) noexcept
{
    SampleFrameDriver(*this, m_work, data, m_inputsCount, m_outputsCount);
    WrapPhases();
}

} // namespace Vesk::Audio::DSP::Filters
