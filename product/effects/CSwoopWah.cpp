/*
 * Filters each channel through a peaking section that is redesigned for every frame from a single
 * pedal position. Converted parameters live in m_sets: row 0 holds the current values and the
 * higher rows hold the ramp steps that AdvanceRamp folds into it. Apply derives the design, the
 * envelope coefficients and the LFO settings from row 0, so it has to run after that row or the
 * tempo changes. ProcessFrame then asks NextPosition for the pedal, which also advances the
 * envelope or the LFOs. The output side recomputes the position without touching that state and
 * publishes it with three response curves.
 */
#include "product/effects/CSwoopWah.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "framework/datamodel/objects/CCurveInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TFunction.h"
#include "product/effects/EffectParamRows.h"
#include "product/effects/ResonantDesign.h"
#include "product/effects/SyncDivisions.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kLn10 = std::numbers::ln10;

constexpr CParamRow kWahParams[] = {
    NumberRow("In Gain", "dB", -20.0, 20.0, 0.0, "%+.1f").Locked(),
    NumberRow("Out Gain", "dB", -20.0, 20.0, 0.0, "%+.1f").Locked(),
    NumberRow("Position", "%", 0.0, 100.0, 0.0, "%.0f").MaxSlope(1000.0),
    SwitchRow("Auto Mode"),
    NumberRow("Depth", "%", -100.0, 100.0, 0.0, "%.0f"),
    NumberRow("Sensitivity", "%", 0.0, 100.0, 50.0, "%.0f"),
    // The mapper spans the parameter's own range, so the top of the control reaches 1000 ms.
    NumberRow("Attack", "ms", 0.1, 1000.0, 10.0, "%.1f").Mapped({EParamMapping::kCurve2, 0.1, 1000.0}),
    NumberRow("Release", "ms", 30.0, 2000.0, 500.0, "%.1f").Mapped({EParamMapping::kCurve2, 30.0, 2000.0}),
    LogRow("Lo Freq", "Hz", 20.0, 22000.0, 400.0),
    LogRow("Lo BW", "Oct", 0.01, 5.0, 1.0),
    NumberRow("Lo Peak", "dB", -40.0, 40.0, 0.0, "%+.1f"),
    NumberRow("Lo Gain", "dB", -40.0, 40.0, 0.0, "%+.1f"),
    LogRow("Hi Freq", "Hz", 20.0, 22000.0, 2200.0),
    LogRow("Hi BW", "Oct", 0.01, 5.0, 1.0),
    NumberRow("Hi Peak", "dB", -40.0, 40.0, 0.0, "%+.1f"),
    NumberRow("Hi Gain", "dB", -40.0, 40.0, 0.0, "%+.1f"),
    LabelsRow("Auto Type", kParamInteger, "Auto Wah;LFO Wah", 1.0),
    NumberRow("Rate", "Hz", 0.0, 10.0, 0.5, "%.2f").Mapped({EParamMapping::kCurve2, 0.0, 10.0}),
    SyncRateRow(),
    NumberRow("Swing", "%", -100.0, 100.0, 0.0, "%.0f"),
    SwitchRow("Sync"),
    NumberRow("Phase", "%", 0.0, 100.0, 0.0, "%.0f"),
};
// The rows are addressed by EParam values, so their order must follow the enum; this check catches
// only a differing count.
static_assert(std::size(kWahParams) == CSwoopWah::kParamsCount);

constexpr CParamRow kWahOutputs[] = {NumberRow("Pedal Position", "%", 0.0, 100.0, 0.0, "%.0f")};

const CBaseCoreDSPFilter::CurveInfos& WahCurves()
{
    // Built on the first call and shared by every instance. The initialisation of a local static
    // runs once even if several threads arrive together, and the table stays alive until the
    // program ends.
    static const CBaseCoreDSPFilter::CurveInfos* const table = [] {
        auto* infos = new CBaseCoreDSPFilter::CurveInfos(3);
        const char* names[3] = {"Min Pos Response", "Current Pos Response", "Max Pos Response"};
        for (int i = 0; i < 3; ++i)
            infos->GetVector()[i] =
                CCurveInfo(names[i], "", CParamInfo(kParamContinuous, "Frequency", "Hz", "", nullptr, 20.0, 22000.0, 20.0),
                           CParamInfo(kParamContinuous, "Gain", "dB", "", nullptr, -40.0, 40.0, 0.0), nullptr);
        return infos;
    }();
    return *table;
}

// Linear interpolation of a table in single precision at x (entries).
float ReadTable(const float* table, double x) noexcept
{
    const auto index = static_cast<int32_t>(x);
    // The mask wraps an index because the table size is a power of two: the entry after 4095 is
    // entry 0, so phases beyond the end of the table can be read too.
    const float a = table[index & (CSwoopWah::kTableSize - 1)];
    const float b = table[(index + 1) & (CSwoopWah::kTableSize - 1)];
    return a + (b - a) * static_cast<float>(x - index);
}

double CoefficientFor(double samples)
{
    // After the given number of samples a difference has shrunk to one tenth. An attack of 10 ms
    // at 44100 Hz is 441 samples and gives about 0.9948; zero or less gives 0, so the envelope
    // jumps straight to the level.
    return samples > 0.0 ? std::exp(-kLn10 / samples) : 0.0;
}

} // namespace

CSwoopWah::CSwoopWah(int32_t channels)
    : m_channels(channels), m_processInfo(CProcessInfo::CreateForChannels(channels)), m_work(channels, channels, 0)
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kWahParams>());
    AssignParamInfos(m_outputPrivateParams, SharedParamInfos<kWahOutputs>());
    AssignCurveInfos(m_outputCurves, WahCurves());
    LinkCurves();
}

CSwoopWah::CSwoopWah(const CSwoopWah& other)
    : TFilterShell(other), m_channels(other.m_channels), m_processInfo(other.m_processInfo), m_work(other.m_work),
      m_design(other.m_design), m_envelope(other.m_envelope), m_attackCoeff(other.m_attackCoeff),
      m_releaseCoeff(other.m_releaseCoeff), m_releaseLength(other.m_releaseLength), m_auto(other.m_auto),
      m_lfoType(other.m_lfoType), m_curvesChanged(other.m_curvesChanged), m_lfoA(other.m_lfoA), m_lfoB(other.m_lfoB),
      m_swing(other.m_swing), m_tempoSync(other.m_tempoSync), m_section(other.m_section), m_memories(other.m_memories),
      m_invSampleRate(other.m_invSampleRate), m_outputValues(other.m_outputValues)
{
    std::copy(&other.m_sets[0][0], &other.m_sets[0][0] + 3 * kParamsCount, &m_sets[0][0]);
    // The gains are copied before the links are made, and the links must point at this object's
    // own gains, not at those of the original.
    for (int i = 0; i < 3; ++i)
        m_gains[i] = other.m_gains[i];
    LinkCurves();
}

void CSwoopWah::LinkCurves()
{
    for (int i = 0; i < 3; ++i) {
        m_gainsDb[i].SetAt(0, &m_gains[i]);
        // Each published curve is a chain of two functions, the section's gain and its conversion
        // to dB, so later changes to m_gains show through without relinking.
        m_gainsDb[i].SetAt(1, Math::TFunction<&Math::FunctionsLibrary::TodB>::GetInstance());
        m_curveValues.Set(i, &m_gainsDb[i]);
        m_curveFlags.GetAt(i).ClearDirty();
    }
}

void CSwoopWah::ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const noexcept
{
    const int count = values.GetCount() < kParamsCount ? values.GetCount() : kParamsCount;
    for (int i = 0; i < count; ++i)
        set[i] = values.GetAt(i);
    // Values missing from a short vector count as 0, which the next step turns into a factor of 1
    // for the gains.
    for (int i = count; i < kParamsCount; ++i)
        set[i] = 0.0;
    for (int i : {kInGain, kOutGain, kLoGain, kHiGain})
        set[i] = std::pow(10.0, set[i] / 20.0);
    // Divided by 40, not 20, because the section's gain at its centre is the square of this
    // factor: +12 dB is stored as about 1.995, and 1.995 squared is about 3.98, which is 12 dB.
    for (int i : {kLoPeak, kHiPeak})
        set[i] = std::pow(10.0, set[i] / 40.0);
    set[kPosition] *= 0.01;
    // A full depth becomes 2, not 1. The LFO path scales it back by 0.25 times a wave of 0 to 2,
    // while the envelope path relies on the clamp in Movement.
    set[kDepth] *= 0.02;
    set[kSensitivity] *= 0.05;
    // Milliseconds become samples here and Hz becomes radians per sample below, so the converted
    // values hold only for the current sample rate.
    set[kAttack] *= m_sampleRate * 0.001;
    set[kRelease] *= m_sampleRate * 0.001;
    set[kLoFreq] *= kTwoPi * m_invSampleRate;
    set[kHiFreq] *= kTwoPi * m_invSampleRate;
    set[kLoBW] *= 0.5;
    set[kHiBW] *= 0.5;
    set[kSwing] *= 0.01;
    set[kPhase] *= -0.01;
}

void CSwoopWah::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    // Times and frequencies cannot be converted before the sample rate is known.
    if (m_sampleRate == 0.0)
        return;
    ConvertParams(values, m_sets[0]);
    // The two mode switches are taken only here, so a ramp cannot change the mode halfway.
    m_auto = m_sets[0][kAutoMode] > 0.5;
    m_lfoType = m_sets[0][kAutoType] > 0.5;
    Apply();
}

void CSwoopWah::Apply() noexcept
{
    const double* set = m_sets[0];
    m_curvesChanged = true;
    m_design = Design{set[kLoGain], set[kLoFreq], set[kLoBW], set[kLoPeak], set[kHiGain], set[kHiFreq], set[kHiBW], set[kHiPeak]};
    // A negative release becomes 0, and the cap below keeps the conversion to int32_t within
    // range.
    const double release = std::fmax(0.0, set[kRelease]);
    m_releaseLength = release < 1e9 ? static_cast<int32_t>(release) : 1000000000;
    m_releaseCoeff = CoefficientFor(release);
    m_attackCoeff = CoefficientFor(set[kAttack]);
    if (m_lfoType)
        ApplyLFO();
}

void CSwoopWah::ApplyLFO() noexcept
{
    const double* set = m_sets[0];
    const double sync = set[kSync];
    const double rate = sync > 0.5 ? SyncedFrequency(set[kSyncRate], m_tempoSync.GetQuarterNotesPerSecond()) : set[kRate];
    if (m_sampleRate != 0.0) {
        // Table entries per sample: 2 Hz at 48000 Hz moves about 0.171 entries each sample.
        const double increment = rate * kTableSize / m_sampleRate;
        m_lfoA.SetIncrement(increment);
        m_lfoA.SetPhaseOffset(kTableSize * sync * set[kPhase]);
        m_lfoB.SetIncrement(increment);
        // A positive swing subtracts the B wave, so B is read half a table later to keep its crest
        // on that of the A wave. Without the offset the two would work against each other.
        m_lfoB.SetPhaseOffset(kTableSize * ((set[kSwing] > 0.0 ? 0.5 : 0.0) + sync * set[kPhase]));
    }
    m_swing = FlushSubnormalFloat(static_cast<float>(set[kSwing]));
}

void CSwoopWah::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    m_invSampleRate = newRate != 0.0 ? 1.0 / newRate : 0.0;
    SizeChannelWork(m_work, m_inputsCount, m_outputsCount);
    const int32_t processed = m_inputsCount < m_outputsCount ? m_inputsCount : m_outputsCount;
    // ProcessFrame derives its channel count from this size, so it must stay at four values per
    // processed channel.
    m_memories.resize(static_cast<size_t>(4 * processed), 0.0);
    float* a = m_lfoA.GetTable();
    float* b = m_lfoB.GetTable();
    for (int32_t i = 0; i < kTableSize; ++i) {
        // t runs from -1 to 1 over the table. The A wave is a cosine starting at 1; the B wave
        // also starts at 1, but the fourth power keeps it close to -1 for a long stretch around
        // the middle.
        const double t = 2.0 * i / kTableSize - 1.0;
        a[i] = static_cast<float>(std::sin(-kTwoPi * i / kTableSize + 0.5 * std::numbers::pi));
        b[i] = static_cast<float>(std::sin(-std::numbers::pi * t * t * t * t - 0.5 * std::numbers::pi));
    }
    m_tempoSync.SetSampleRate(newRate);
}

void CSwoopWah::OnReset()
{
    std::fill(m_memories.begin(), m_memories.end(), 0.0);
    m_envelope = 0.0;
    m_lfoA.SetPhase(0.0);
    m_lfoB.SetPhase(0.0);
    m_tempoSync.Reset();
}

void CSwoopWah::OnProcessSkipped(int32_t samplesCount) noexcept
{
    if (samplesCount <= 0)
        return;
    // Old samples would not connect to the audio after the gap, so the section starts from
    // silence, while the LFOs move on as if they had been running.
    std::fill(m_memories.begin(), m_memories.end(), 0.0);
    m_lfoA.Advance(samplesCount);
    m_lfoB.Advance(samplesCount);
}

void CSwoopWah::SetStepRecord(int order, const Containers::IConstValueVector<double>& steps) noexcept
{
    // Steps go through the same conversion as values. That works because a step in dB becomes a
    // factor and the other ramped values are only scaled.
    ConvertParams(steps, m_sets[order]);
}

void CSwoopWah::AdvanceRamp(int orders) noexcept
{
    // The highest order goes first so that a step is updated before it is used. With a position of
    // 0, a step of 0.10 and a second step of 0.02, the step becomes 0.12 and then the position
    // 0.12.
    for (int j = orders; j >= 1; --j) {
        double* lower = m_sets[j - 1];
        const double* upper = m_sets[j];
        for (int i : {kInGain, kOutGain, kLoPeak, kLoGain, kHiPeak, kHiGain})
            lower[i] *= upper[i];
        // Both frequencies step, so a ramp of "Hi Freq" moves the Hi side as one of "Lo Freq"
        // moves the Lo side.
        for (int i : {kPosition, kLoFreq, kHiFreq, kLoBW, kHiBW, kRate, kSyncRate, kSwing, kPhase})
            lower[i] += upper[i];
    }
}

CSwoopWah::Section CSwoopWah::DesignAt(const Design& d, double p) noexcept
{
    // Equal pedal moves give equal frequency ratios: from 400 Hz to 2200 Hz, the middle of the
    // pedal lies at about 938 Hz. The clamp comes after the glide, so it limits the result and not
    // the end points.
    const double w = ResonantDesign::ClampOmega(d.loFreq * std::pow(d.hiFreq / d.loFreq, p));
    const double bandwidth = d.loBW * std::pow(d.hiBW / d.loBW, p);
    const double peak = d.loPeak * std::pow(d.hiPeak / d.loPeak, p);
    Section s;
    s.g = d.loGain * std::pow(d.hiGain / d.loGain, p);
    const double alpha = std::sin(w) * bandwidth;
    const double cosW = std::cos(w);
    // Every coefficient is divided by a0. The feedback terms f1 and f2 already carry their sign,
    // so the frame loop adds them.
    const double a0 = 1.0 + alpha / peak;
    s.b0 = (1.0 + alpha * peak) / a0;
    s.b1 = -2.0 * cosW / a0;
    s.b2 = (1.0 - alpha * peak) / a0;
    s.f1 = 2.0 * cosW / a0;
    s.f2 = (alpha / peak - 1.0) / a0;
    return s;
}

double CSwoopWah::Movement(double pedal, double movement) const noexcept
{
    const double m = std::clamp(movement, -1.0, 1.0);
    // The movement covers only the room left on the side that Depth points to, so the result stays
    // within 0 to 1. From a pedal at 0.3, a movement of 0.5 leads to 0.65, and one of -0.5 with a
    // negative depth leads to 0.15.
    return pedal + (m_sets[0][kDepth] > 0.0 ? 1.0 - pedal : pedal) * m;
}

double CSwoopWah::EnvelopeMovement(double envelope) const noexcept
{
    const double s2 = m_sets[0][kSensitivity] * m_sets[0][kSensitivity];
    // The logarithm lifts quiet levels, more so with a higher sensitivity, and an envelope of 1
    // yields exactly the stored depth. At 50 % sensitivity s2 is 6.25, so with full depth the
    // movement already reaches 1 at an envelope of about 0.26.
    return std::log((s2 + 1.0) * envelope + 1.0) * m_sets[0][kDepth] / std::log(s2 + 2.0);
}

double CSwoopWah::LFOMovement(double xA, double xB) const noexcept
{
    const float a = ReadTable(m_lfoA.GetTable(), xA);
    const float b = ReadTable(m_lfoB.GetTable(), xB);
    // The weights of the two waves add up to 1, so the sum stays between 0 and 2 for any swing
    // from -1 to 1.
    const float inner = 1.0f + (1.0f - std::fabs(m_swing)) * a - m_swing * b;
    return 0.25 * m_sets[0][kDepth] * static_cast<double>(inner);
}

double CSwoopWah::NextPosition(double sum, int32_t count) noexcept
{
    const double pedal = m_sets[0][kPosition];
    if (!m_auto)
        return pedal;
    if (!m_lfoType) {
        const double level = std::fabs(sum / count);
        // A rising level uses the attack and a falling one the release. The flush keeps a long
        // decay from lingering in tiny values.
        const double coeff = level > m_envelope ? m_attackCoeff : m_releaseCoeff;
        m_envelope = FlushTinyDouble(level + (m_envelope - level) * coeff);
        return Movement(pedal, EnvelopeMovement(m_envelope));
    }
    // The tempo offset counts samples, so each LFO multiplies it by its increment to get table
    // entries; with Sync off it is 0. Both positions are taken from the phase before it advances.
    // GetCurrentPosition repeats this sum and has to be changed along with it.
    const double d = m_sets[0][kSync] * m_tempoSync.GetSmoothedOffset();
    const double xA = m_lfoA.GetIncrement() * d + m_lfoA.GetPhase() + m_lfoA.GetPhaseOffset();
    m_lfoA.SetPhase(m_lfoA.GetPhase() + m_lfoA.GetIncrement());
    const double xB = m_lfoB.GetIncrement() * d + m_lfoB.GetPhaseOffset() + m_lfoB.GetPhase();
    m_lfoB.SetPhase(m_lfoB.GetPhase() + m_lfoB.GetIncrement());
    m_tempoSync.Tick();
    return Movement(pedal, LFOMovement(xA, xB));
}

void CSwoopWah::ProcessFrame(double* frame) noexcept
{
    const auto count = static_cast<int32_t>(m_memories.size() / 4);
    // Also keeps NextPosition from dividing by a count of 0.
    if (count == 0)
        return;
    double sum = 0.0;
    // The input gain and the sum need a pass of their own, because the pedal position depends on
    // all channels of the frame and must be known before the first one is filtered.
    for (int32_t c = 0; c < count; ++c) {
        frame[c] *= m_sets[0][kInGain];
        sum += frame[c];
    }
    m_section = DesignAt(m_design, NextPosition(sum, count));
    const Section& s = m_section;
    for (int32_t c = 0; c < count; ++c) {
        double* mem = &m_memories[static_cast<size_t>(4 * c)];
        const double v = frame[c];
        // The stored output is taken before g and the output gain, so a gliding gain does not
        // disturb the feedback. The older values below have to be shifted before the new ones
        // overwrite them.
        const double y = FlushTinyDouble(s.b0 * v + s.b1 * mem[0] + s.b2 * mem[1] + s.f1 * mem[2] + s.f2 * mem[3]);
        mem[1] = mem[0];
        mem[0] = v;
        mem[3] = mem[2];
        mem[2] = y;
        frame[c] = s.g * y * m_sets[0][kOutGain];
    }
}

void CSwoopWah::ProcessAudio(const CProcessData& data) noexcept
{
    if (!SampleFrame::HasStreams(data, m_inputsCount, m_outputsCount))
        return;
    // The phase expressed as samples, with 0 for a standing LFO to avoid dividing by 0.
    const double samples = m_lfoA.GetIncrement() > 0.0 ? m_lfoA.GetPhase() / m_lfoA.GetIncrement() : 0.0;
    // A reported tempo change has to reach the LFO increments before the first frame of the block.
    if (m_tempoSync.Update(data.transport, m_sampleRate, samples, NearestSyncDivisionRate(m_sets[0][kSyncRate])))
        Apply();
    SampleFrameDriver(*this, m_work, data, m_inputsCount, m_outputsCount);
    // Wrapped once per block, which keeps the phases small enough for the integer index in
    // ReadTable; within the block the mask there does the wrapping.
    m_lfoA.WrapPhase();
    m_lfoB.WrapPhase();
}

double CSwoopWah::GetCurrentPosition() const noexcept
{
    const double pedal = m_sets[0][kPosition];
    if (!m_auto)
        return pedal;
    if (!m_lfoType)
        return Movement(pedal, EnvelopeMovement(m_envelope));
    const double increment = m_lfoA.GetIncrement();
    const double samples = increment > 0.0 ? m_lfoA.GetPhase() / increment : 0.0;
    // LFO A's phase serves for both LFOs, since they share an increment and are reset and advanced
    // together.
    const double t = m_sets[0][kSync] * m_tempoSync.GetSmoothedOffset() + samples;
    return Movement(pedal,
                    LFOMovement(increment * t + m_lfoA.GetPhaseOffset(), m_lfoB.GetIncrement() * t + m_lfoB.GetPhaseOffset()));
}

bool CSwoopWah::UpdateOutputParams()
{
    const double value = 100.0 * GetCurrentPosition();
    if (value == m_outputValues.GetAt(0))
        return false;
    m_outputValues.SetAt(0, value);
    return true;
}

void CSwoopWah::StoreCurve(int32_t index, const Section& s)
{
    Functions::CBiquadGain& gain = m_gains[index];
    gain.invSampleRate = m_invSampleRate;
    // The section's gain is multiplied into the feed-forward terms, so the curve includes Lo and
    // Hi Gain but not In and Out Gain. Unchanged coefficients leave the dirty flag alone.
    if (!gain.DiffersFrom(s.g * s.b0, s.g * s.b1, s.g * s.b2, s.f1, s.f2))
        return;
    gain.SetCoefficients(s.g * s.b0, s.g * s.b1, s.g * s.b2, s.f1, s.f2);
    m_curveFlags.GetAt(index).SetDirty();
}

bool CSwoopWah::UpdateOutputData()
{
    // With a fixed pedal the curves change only after Apply, but an automatic source can move the
    // middle one at any time.
    if (!m_curvesChanged && !m_auto)
        return false;
    StoreCurve(1, DesignAt(m_design, GetCurrentPosition()));
    // The end curves depend on the design alone, so pedal movement does not redraw them.
    if (m_curvesChanged) {
        m_curvesChanged = false;
        StoreCurve(0, DesignAt(m_design, 0.0));
        StoreCurve(2, DesignAt(m_design, 1.0));
    }
    return true;
}

} // namespace Vesk::Audio::DSP::Filters
