/*
 * Turns each channel through a cycle that modulates its delay, its level and the cutoff of a
 * low-pass together. Parameter values are scaled into m_sets[0], from which Recompute derives the
 * targets; the higher sets hold ramp steps. ProcessAudio lets StartBlock settle tempo and start
 * state, then the frame driver runs the channels. Per frame, rate, offset and depth glide toward
 * their targets, the two LFOs of each channel give a rotation value v from -1 to 1, and
 * ProcessChannel applies it.
 */
#include "product/effects/CRotator.h"

#include <cmath>
#include <iterator>
#include <numbers>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "product/effects/EffectParamRows.h"
#include "product/effects/ResonantDesign.h"
#include "product/effects/SineTable.h"
#include "product/effects/SyncDivisions.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// ln 10 in single precision: a glide covers nine tenths of its way in the set time.
constexpr double kLn10 = 2.3025851249694824;
constexpr double kTableLength = CRotator::kTableSize;
constexpr double kHiCutOff = 21999.99; // Hz: from here on no low-pass

// ConvertParams copies values by index, so the rows have to keep the order of the parameter enum.
constexpr CParamRow kRotatorParams[] = {
    NumberRow("Tremolo", "%", 0.0, 100.0, 20.0, "%.0f"),
    NumberRow("Doppler", "%", 0.0, 200.0, 100.0, "%.0f"),
    LogRow("Hi Cut", "Hz", 20.0, 22000.0, 5000.0, kHiCutOff, 0.0, false),
    // Between its two labels the speed glides.
    CParamRow{.name = "Speed", .max = 1.0, .text = LabelsText("Slow;Fast", 0, true)},
    SwitchRow("Brake"),
    SwitchRow("Reverse", kParamInteger).MaxSlope(2.0),
    NumberRow("Warping", "%", -100.0, 100.0, 0.0, "%.0f"),
    NumberRow("Lo Rate", "rpm", 0.0, 1200.0, 60.0, "%.0f").Mapped({EParamMapping::kCurve1, 0.0, 1200.0}),
    NumberRow("Hi Rate", "rpm", 0.0, 1200.0, 300.0, "%.0f").Mapped({EParamMapping::kCurve1, 0.0, 1200.0}),
    SyncRateRow("Sync Lo Rate", 13.0),
    SyncRateRow("Sync Hi Rate", 7.0),
    NumberRow("Accel", "s", 0.0, 5.0, 0.0, "%.2f"),
    NumberRow("Decel", "s", 0.0, 5.0, 0.0, "%.2f"),
    NumberRow("Level", "%", 0.0, 100.0, 100.0, "%.0f"),
    NumberRow("Spread", "%", 0.0, 100.0, 0.0, "%.0f"),
    NumberRow("Dry-Wet", "%", 0.0, 100.0, 100.0, "%.0f"),
    SwitchRow("Sync"),
    NumberRow("Dephase", "%", 0.0, 100.0, 0.0, "%.0f"),
    CParamRow{.valueType = kParamTrigger, .name = "Reset LFO", .max = 100.0},
};
static_assert(std::size(kRotatorParams) == CRotator::kParamsCount);

constexpr CParamRow kRotatorOutputs[] = {
    {.name = "LFO", .unit = "%", .max = 100.0},
    {.name = "Angle", .unit = "deg", .max = 360.0},
};
static_assert(std::size(kRotatorOutputs) == CRotator::kOutputsCount);

float ReadTable(const Algorithm::CLFO& lfo, double x) noexcept
{
    const float* table = lfo.GetTable();
    const auto index = static_cast<int32_t>(x);
    // The mask wraps positions beyond one cycle back into the table, which works only while
    // kTableSize is a power of two. Position 2.25 reads a quarter of the way from entry 2 to entry
    // 3.
    const float a = table[index & (CRotator::kTableSize - 1)];
    const float b = table[(index + 1) & (CRotator::kTableSize - 1)];
    return a + (b - a) * static_cast<float>(x - index);
}

// After the given number of steps exp(-kLn10) = 0.1 of the gap is left. A time of 0 gives 1, a
// jump in a single step, and avoids the division.
double GlideCoefficient(double samples)
{
    return samples > 0.0 ? 1.0 - std::exp(-kLn10 / samples) : 1.0;
}

} // namespace

CRotator::CRotator(const Config& config)
    : m_processInfo(CProcessInfo::CreateForChannels(config.channels)), m_work(config.channels, config.channels, 0)
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kRotatorParams>());
    AssignParamInfos(m_outputPrivateParams, SharedParamInfos<kRotatorOutputs>());
    m_outputValues.SetAt(kLFOOutput, 50.0);
}

// The delay reaches m_currentDoppler at v = -1, so the tail is twice the longest delay: 192
// samples at 48 kHz with "Doppler" at 200 %.
int32_t CRotator::GetTailSize() const
{
    return static_cast<int32_t>(std::lround(2.0 * m_currentDoppler));
}

double CRotator::GetPosition() const
{
    return m_channelStates.empty() ? CRotatorState::kNone : m_channelStates[0].lfoA.GetNormalizedPhase(0.0);
}

// A position is kept only while the brake holds the rotation still; otherwise the state says there
// is none. StartBlock likewise restores a position only under the brake.
void CRotator::UpdatePersistentState()
{
    const bool braked = m_sets[0][kBrake] > 0.5;
    m_state.SetPosition(braked && !m_channelStates.empty() ? GetPosition() : CRotatorState::kNone);
}

// Every conversion is a plain factor, so SetStepRecord can use it for ramp steps too. Missing
// values count as 0.
void CRotator::ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const noexcept
{
    const int count = values.GetCount() < kParamsCount ? values.GetCount() : kParamsCount;
    for (int i = 0; i < count; ++i)
        set[i] = values.GetAt(i);
    for (int i = count; i < kParamsCount; ++i)
        set[i] = 0.0;
    // 100 % becomes 0.5, which takes the level to exactly zero at v = -1, as ProcessChannel
    // doubles it there.
    set[kTremolo] *= 0.005;
    // 200 % becomes the full 2 ms in samples, the length the delay lines are sized for. 100 % at
    // 48 kHz is 48 samples.
    set[kDoppler] *= 0.005 * m_twoMs;
    set[kHiCut] *= kTwoPi / m_sampleRate;
    // Doubled so that 1 - value runs from 1 to -1 and can serve as the sign of the direction.
    set[kReverse] *= 2.0;
    set[kWarping] *= 0.01;
    set[kLoRate] /= 60.0;
    set[kHiRate] /= 60.0;
    set[kAccel] *= m_sampleRate;
    set[kDecel] *= m_sampleRate;
    set[kLevel] *= 0.01;
    set[kSpread] *= 0.01;
    set[kDryWet] *= 0.01;
    set[kDephase] *= 0.01;
}

void CRotator::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    // Before set-up there is no rate to convert with, and the cutoff conversion would divide by
    // zero.
    if (m_sampleRate == 0.0)
        return;
    ConvertParams(values, m_sets[0]);
    const bool reset = m_sets[0][kResetLFO] > 0.5;
    // Acts on a change of the trigger in either direction, not on its level, so a trigger that
    // stays high does not hold the phases at 0.
    if (reset != m_resetState) {
        m_resetState = reset;
        for (CChannel& channel : m_channelStates) {
            channel.lfoA.SetPhase(0.0);
            channel.lfoB.SetPhase(0.0);
        }
    }
    Recompute();
}

void CRotator::Recompute() noexcept
{
    const double* set = m_sets[0];
    m_targetDoppler = set[kDoppler];
    m_hiCutOmega = ResonantDesign::ClampOmega(set[kHiCut]);
    // Distance from the set cutoff to the highest one on a logarithmic scale. HiCut covers it as v
    // goes from -1 to 1.
    m_hiCutLogRatio = m_hiCutOmega > 0.0 ? std::log(m_maxOmega / m_hiCutOmega) : 0.0;
    m_accel = GlideCoefficient(set[kAccel]);
    m_decel = GlideCoefficient(set[kDecel]);
    const double speed = set[kSpeed];
    if (set[kSync] > 0.5) {
        const double index = set[kSyncLoRate] + (set[kSyncHiRate] - set[kSyncLoRate]) * speed;
        m_targetRate = SyncedFrequency(index, m_tempoSync.GetQuarterNotesPerSecond());
    } else {
        m_targetRate = set[kLoRate] + (set[kHiRate] - set[kLoRate]) * speed;
    }
    // A rate that is not finite would get into m_currentRate through the glide and stay there.
    if (!std::isfinite(m_targetRate))
        m_targetRate = 0.0;
    // Setting both rates stops the rotation at once, without the "Decel" glide. On release the
    // current rate is 0, so it climbs with "Accel".
    if (set[kBrake] > 0.5)
        m_currentRate = m_targetRate = 0.0;
}

void CRotator::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    SizeChannelWork(m_work, m_inputsCount, m_outputsCount);
    const int32_t processed = m_inputsCount < m_outputsCount ? m_inputsCount : m_outputsCount;
    m_channelStates.resize(static_cast<size_t>(processed));
    m_twoMs = newRate * static_cast<double>(0.002f);
    // One entry more than the longest delay in samples: 97 at 48 kHz.
    const auto lineSize = static_cast<int32_t>(std::lround(m_twoMs)) + 1;
    for (CChannel& channel : m_channelStates) {
        (void)channel.line.SetSize(lineSize);
        float* a = channel.lfoA.GetTable();
        float* b = channel.lfoB.GetTable();
        for (int32_t i = 0; i < kTableSize; ++i) {
            const double x = i / kTableLength;
            const double t = 2.0 * x - 1.0;
            // Both curves start at 1 and reach -1 at half a cycle, but the second lingers near -1.
            // A quarter of the way through, the first is at 0 and the second already at -0.98.
            a[i] = static_cast<float>(std::sin(0.5 * kPi - kTwoPi * x));
            b[i] = static_cast<float>(std::sin(-kPi * t * t * t * t - 0.5 * kPi));
        }
    }
    m_dopplerSmoothing = newRate > 0.0 ? 1.0 - std::exp(kLn10 / (-0.05 * newRate)) : 1.0;
    // The cap at 0.9 pi keeps the low-pass below half the sample rate: at 48 kHz it takes effect
    // at 21600 Hz, just under the 22000 wanted.
    m_maxOmega = newRate > 0.0 ? std::fmin(kTwoPi * 22000.0 / newRate, 0.9 * kPi) : 1.0;
    m_tempoSync.SetSampleRate(newRate);
}

void CRotator::OnReset()
{
    // Makes the next StartBlock take over tempo, rate and depth at once instead of gliding to
    // them.
    m_started = false;
    m_tempoSync.Reset();
    m_currentDoppler = m_targetDoppler;
    m_currentRate = m_targetRate;
    m_appliedOffset = 0.0;
    for (CChannel& channel : m_channelStates) {
        channel.line.Clear();
        channel.s1 = channel.s2 = channel.o1 = channel.o2 = 0.0;
        channel.lfoA.SetPhase(0.0);
        channel.lfoB.SetPhase(0.0);
    }
}

void CRotator::SetStepRecord(int order, const Containers::IConstValueVector<double>& steps) noexcept
{
    ConvertParams(steps, m_sets[order]);
    m_sets[order][kResetLFO] = 0.0;
}

void CRotator::AdvanceRamp(int orders) noexcept
{
    // Runs from the highest order down, so a value moves by the step just updated. With value 10,
    // step 1 and second step 0.5, the step becomes 1.5 and the value 11.5. The reset trigger is
    // left out.
    for (int k = orders - 1; k >= 0; --k)
        for (int i = 0; i < kResetLFO; ++i)
            m_sets[k][i] += m_sets[k + 1][i];
}

void CRotator::GlideRotation() noexcept
{
    const double* set = m_sets[0];
    const double wanted = m_tempoSync.GetSmoothedOffset() * set[kSync];
    if (m_targetRate != m_currentRate) {
        // The tempo offset moves with the same coefficient as the rate, so both approach their
        // targets together.
        const double c = m_targetRate > m_currentRate ? m_accel : m_decel;
        m_currentRate = FlushTinyDouble(m_currentRate + (m_targetRate - m_currentRate) * c);
        m_appliedOffset = FlushTinyDouble(m_appliedOffset + (wanted - m_appliedOffset) * c);
    } else {
        m_appliedOffset = FlushTinyDouble((set[kBrake] == 0.0 ? 1.0 : 0.0) * wanted);
    }
}

// The channel's two read positions (entries) at phase (cycles), then both LFOs advance.
void CRotator::AdvanceLFOs(CChannel& channel, double phase, double& pA, double& pB) const noexcept
{
    if (m_sampleRate != 0.0) {
        // Converts cycles per second into table entries per sample, the unit of the LFO phases.
        const double increment = m_currentRate * kTableLength / m_sampleRate;
        channel.lfoA.SetIncrement(increment);
        channel.lfoA.SetPhaseOffset(phase * kTableLength);
        channel.lfoB.SetIncrement(increment);
        // With positive warping the second curve is read half a cycle on, where it is at its
        // lowest. ReadRotation subtracts it, so its peak falls on that of the first curve.
        channel.lfoB.SetPhaseOffset((m_sets[0][kWarping] > 0.0 ? phase + 0.5 : phase) * kTableLength);
    }
    Algorithm::CLFO& a = channel.lfoA;
    Algorithm::CLFO& b = channel.lfoB;
    pA = m_appliedOffset * a.GetIncrement() + a.GetPhaseOffset() + a.GetPhase();
    a.SetPhase(a.GetPhase() + a.GetIncrement());
    pB = m_appliedOffset * b.GetIncrement() + b.GetPhaseOffset() + b.GetPhase();
    b.SetPhase(b.GetPhase() + b.GetIncrement());
}

// The weights add up to 1 in size, which keeps the result between -1 and 1. At position 0 with a
// warp of 0.5 it is 0.5 * 1 - 0.5 * (-1) = 1, the same peak as without warping.
double CRotator::ReadRotation(const CChannel& channel, double pA, double pB, float warp) const noexcept
{
    const double w = static_cast<double>(warp);
    return (1.0 - std::fabs(w)) * ReadTable(channel.lfoA, pA) - w * ReadTable(channel.lfoB, pB);
}

double CRotator::HiCut(CChannel& channel, double s, double v) noexcept
{
    // Written as a negation so that a NaN cutoff also passes the sample through unfiltered.
    if (!(m_hiCutOmega > 0.0))
        return s;
    // Sweeps the cutoff by ratio: the set value at v = -1, the highest at v = 1 and their
    // geometric mean at 0. From 5000 Hz at a 96 kHz sample rate, the middle is about 10488 Hz.
    const double w = ResonantDesign::ClampOmega(m_hiCutOmega * std::exp(m_hiCutLogRatio * (1.0 + v) * 0.5));
    double sinW = 0.0;
    double cosW = 0.0;
    SineTable::SinCos(w, sinW, cosW);
    // A factor of 1 / (2Q) with Q = 0.7071, a maximally flat low-pass. The feedback terms below
    // carry their sign already, so the sum adds them.
    const double alpha = sinW * 0.7071067811865476;
    const double a0 = 1.0 + alpha;
    channel.b0 = channel.b2 = (1.0 - cosW) * 0.5 / a0;
    channel.b1 = (1.0 - cosW) / a0;
    channel.f1 = 2.0 * cosW / a0;
    channel.f2 = (alpha - 1.0) / a0;
    const double out = FlushTinyDouble(channel.b0 * s + channel.b1 * channel.s1 + channel.b2 * channel.s2 +
                                       channel.f1 * channel.o1 + channel.f2 * channel.o2);
    channel.s2 = channel.s1;
    channel.s1 = s;
    channel.o2 = channel.o1;
    channel.o1 = out;
    return out;
}

double CRotator::ProcessChannel(CChannel& channel, double x, double pA, double pB) noexcept
{
    const double* set = m_sets[0];
    const double v = ReadRotation(channel, pA, pB, channel.warp);
    // The delay stays within the line, whatever a ramp does to the depth.
    const double limit = static_cast<double>(channel.line.GetSize() - 2);
    // v = 1 gives no delay and v = -1 the full depth. The upper limit leaves room for the read at
    // k + 1.
    const double d = std::fmin(limit, std::fmax(0.0, (1.0 - v) * m_currentDoppler * 0.5));
    const auto k = static_cast<int32_t>(d);
    const double f = d - k;
    channel.line.Write(x);
    const double near = channel.line.Read(k);
    double s = near + (channel.line.Read(k + 1) - near) * f;
    // At v = 1 the level is untouched. "Tremolo" at 20 % arrives as 0.1, so v = -1 gives a swing
    // of 0.8 and, squared, a level of 0.64.
    const double swing = (v - 1.0) * set[kTremolo] + 1.0;
    s *= swing * swing;
    if (set[kHiCut] < kTwoPi * kHiCutOff / m_sampleRate)
        s = HiCut(channel, s, v);
    const double mix = set[kDryWet];
    // "Level" is squared and scales the wet part alone: 50 % leaves a quarter of its amplitude.
    return mix * set[kLevel] * set[kLevel] * s + (1.0 - mix) * x;
}

void CRotator::ProcessFrame(double* frame) noexcept
{
    m_tempoSync.Tick();
    m_currentDoppler = FlushTinyDouble(m_currentDoppler + (m_targetDoppler - m_currentDoppler) * m_dopplerSmoothing);
    GlideRotation();
    const auto count = static_cast<int32_t>(m_channelStates.size());
    if (count == 0)
        return;
    const double* set = m_sets[0];
    // "Reverse" flips the sign of the spread between channels. Stereo at full spread without
    // dephase gives h = 0.5, so the channels sit at 0.25 and -0.25 of a cycle.
    const float h = static_cast<float>((1.0 - set[kReverse]) * set[kSpread] / count);
    const double base = set[kDephase] + static_cast<double>(h) / 2.0;
    float warp = static_cast<float>(set[kWarping]);
    warp = FlushSubnormalFloat(warp);
    for (int32_t c = 0; c < count; ++c) {
        CChannel& channel = m_channelStates[static_cast<size_t>(c)];
        const double phase = base - static_cast<double>(static_cast<float>(c) * h);
        double pA = 0.0;
        double pB = 0.0;
        // Comes before the silence check, so the rotation keeps turning while the input is silent.
        AdvanceLFOs(channel, phase, pA, pB);
        channel.warp = warp;
        frame[c] = m_silent ? 0.0 : ProcessChannel(channel, frame[c], pA, pB);
    }
}

void CRotator::StartBlock(const CProcessData& data) noexcept
{
    if (m_channelStates.empty())
        return;
    // The tempo is followed only once the rate has nearly arrived, so a running glide is not
    // disturbed; the first block after a reset does it regardless.
    if (std::fabs(m_targetRate - m_currentRate) < 0.001 || !m_started) {
        const double* set = m_sets[0];
        const Algorithm::CLFO& lfo = m_channelStates[0].lfoA;
        // The phase expressed as samples since the cycle began. A standing LFO has no increment to
        // divide by and counts as 0.
        const double samples = lfo.GetIncrement() > 0.0 ? lfo.GetPhase() / lfo.GetIncrement() : 0.0;
        const double index = set[kSyncLoRate] + (set[kSyncHiRate] - set[kSyncLoRate]) * set[kSpeed];
        const bool changed = m_tempoSync.Update(data.transport, m_sampleRate, samples, NearestSyncDivisionRate(index));
        // The synced target rate depends on the tempo just read, so it has to be derived before
        // the start values are taken from it.
        if (changed || !m_started)
            Recompute();
        if (!m_started) {
            m_currentDoppler = m_targetDoppler;
            m_currentRate = m_targetRate;
            m_appliedOffset = (set[kBrake] == 0.0 ? 1.0 : 0.0) * m_tempoSync.GetSmoothedOffset() * set[kSync];
            m_started = true;
        }
    }
    // A restored position waits here until the brake is on. It is applied to all channels and then
    // dropped, so it cannot pull the phase back in a later block.
    if (m_pendingPosition >= 0.0 && m_sets[0][kBrake] > 0.5) {
        for (CChannel& channel : m_channelStates) {
            channel.lfoA.SetNormalizedPhase(m_pendingPosition);
            channel.lfoB.SetNormalizedPhase(m_pendingPosition);
        }
        m_pendingPosition = CRotatorState::kNone;
    }
}

void CRotator::ProcessAudio(const CProcessData& data) noexcept
{
    m_silent = IsInputSilent();
    if (!SampleFrame::HasStreams(data, m_inputsCount, m_outputsCount))
        return;
    StartBlock(data);
    SampleFrameDriver(*this, m_work, data, m_inputsCount, m_outputsCount);
    // Advancing merely adds to the phases, so they are wrapped once per block to keep them from
    // growing without end.
    for (CChannel& channel : m_channelStates) {
        channel.lfoA.WrapPhase();
        channel.lfoB.WrapPhase();
    }
}

// Repeats the position formula of AdvanceLFOs for the first channel, with "Dephase" but without
// "Spread", and leaves the phases as they are.
void CRotator::ComputeOutputParams()
{
    if (m_channelStates.empty()) {
        m_outputValues.SetAt(kLFOOutput, 50.0);
        return;
    }
    const CChannel& channel = m_channelStates[0];
    const double dephase = m_sets[0][kDephase];
    const double pA = channel.lfoA.GetPhase() + channel.lfoA.GetIncrement() * m_appliedOffset + dephase * kTableLength;
    const double phaseB = channel.warp > 0.0f ? dephase + 0.5 : dephase;
    const double pB = channel.lfoB.GetPhase() + channel.lfoB.GetIncrement() * m_appliedOffset + phaseB * kTableLength;
    // Held to the range asin accepts, since rounding could push the sum slightly outside.
    const double x = std::fmax(-1.0, std::fmin(1.0, ReadRotation(channel, pA, pB, channel.warp)));
    double c = std::fmod(channel.lfoA.GetNormalizedPhase(m_appliedOffset) + dephase, 1.0);
    if (c < 0.0)
        c += 1.0;
    const double a = std::asin(x) * 57.29577951308232;
    // asin covers half a turn, so the half of the cycle decides which branch applies. x = 0 reads
    // 90 degrees in the first half and 270 in the second.
    double angle = c < 0.5 ? 90.0 - a : a + 270.0;
    // In reverse the factor is -1: 90 degrees becomes -90 and, lifted by a full turn, 270.
    angle *= 1.0 - m_sets[0][kReverse];
    if (angle < 0.0)
        angle += 360.0;
    m_outputValues.SetAt(kAngleOutput, angle);
    m_outputValues.SetAt(kLFOOutput, 50.0 + 50.0 * x);
}

} // namespace Vesk::Audio::DSP::Filters
