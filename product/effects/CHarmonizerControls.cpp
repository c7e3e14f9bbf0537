/*
 * Turns a full parameter set into the state two harmonizer voices run on, and applies that state
 * sample by sample. Setup sizes the gains and the oversampler, then ApplyParams fills key,
 * switches and record 0. UpdateGains, WindowFor and RateForNote derive their results from record
 * 0, so they have to be called again after ApplyParams or AdvanceRamp has changed it. VoicesStep
 * uses the stored gains and does not look at the records.
 */
#include "product/effects/CHarmonizerControls.h"

#include <cmath>
#include <iterator>

#include "audio/dsp/algorithm/PitchShiftEngine.h"
#include "audio/dsp/core/CParamRow.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

constexpr const char* kIntervalLabels = "-Oct;-7th;-6th;-5th;-4th;-3rd;-2nd;Uni;+2nd;+3rd;+4th;+5th;+6th;+7th;+Oct";
constexpr const char* kKeyLabels = "C(Am);Db(Bbm);D(Bm);Eb(Cm);E(C#m);F(Dm);F#(D#m);G(Em);Ab(Fm);A(F#m);Bb(Gm);B(G#m)";

// Semitones above a note of each position in the key (columns) for each interval (rows).
// Notes off the scale take the steps of the scale note below them; the augmented fourth
// (position 6) takes those of a major scale built on itself.
constexpr int kScaleSemitones[8][12] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1},
    {4, 4, 3, 3, 3, 4, 4, 4, 4, 3, 3, 3},
    {5, 5, 5, 5, 5, 6, 5, 5, 5, 5, 5, 5},
    {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 6},
    {9, 9, 9, 9, 8, 9, 9, 9, 9, 8, 8, 8},
    {11, 11, 10, 10, 10, 11, 11, 10, 10, 10, 10, 10},
    {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
};

// Integer part of (value + 0.5), limited to [low, high] (NaN gives low).
int RoundedIndex(double value, int low, int high)
{
    const double v = value + 0.5;
    // The negated test is also true for NaN, so NaN leaves here; casting NaN or an out-of-range
    // double to int would be undefined.
    if (!(v >= low))
        return low;
    if (v >= high)
        return high;
    return static_cast<int>(v);
}

// Nearest integer with halves away from zero, limited to [low, high] (NaN gives low).
int RoundedLimited(double value, int low, int high)
{
    // Rounding is symmetric around zero, which matters for signed values: -2.5 gives -3 here,
    // while adding 0.5 and truncating would give -2.
    const double v = std::round(value);
    if (!(v >= low))
        return low;
    return v >= high ? high : static_cast<int>(v);
}

// A diatonic interval, -7 ("-Oct") .. 7 ("+Oct").
constexpr CParamRow IntervalRow(const char* name)
{
    return CParamRow{.valueType = kParamInteger, .name = name, .min = -7.0, .max = 7.0, .text = LabelsText(kIntervalLabels, -7)};
}

using Controls = CHarmonizerControls;

// The rows must stand in the order of EParam, since values are read by that index; the assertion
// below checks only the number of rows.
constexpr CParamRow kHarmonizerParams[] = {
    LabelsRow("Key", kParamInteger, kKeyLabels, 11.0),
    NumberRow("Dry Level", "%", 0.0, 100.0, 50.0, "%.0f"),
    NumberRow("Dry Pan", "%", -100.0, 100.0, 0.0, "%+.0f"),
    SwitchRow("Voice 1", kParamBoolean, 1.0),
    IntervalRow("V1 Shift"),
    NumberRow("V1 Level", "%", 0.0, 100.0, 50.0, "%.0f"),
    NumberRow("V1 Pan", "%", -100.0, 100.0, 0.0, "%+.0f"),
    SwitchRow("Voice 2"),
    IntervalRow("V2 Shift"),
    NumberRow("V2 Level", "%", 0.0, 100.0, 50.0, "%.0f"),
    NumberRow("V2 Pan", "%", -100.0, 100.0, 0.0, "%+.0f"),
    NumberRow("Lookahead", "ms", 5.0, 80.0, 25.0, "%.0f"),
    SwitchRow("Antialias", kParamBoolean, 1.0),
    LabelsRow("Mode", kParamInteger, "Fast;Regular;Smooth", 2.0, 2.0),
    LabelsRow("Range", kParamInteger, "Bass;Guitar;Vocals;Wide", 3.0, 1.0),
};
static_assert(std::size(kHarmonizerParams) == Controls::kParamsCount);

} // namespace

const CBaseCoreDSPFilter::ParamInfos& CHarmonizerControls::GetParamInfos()
{
    return SharedParamInfos<kHarmonizerParams>();
}

int CHarmonizerControls::ScaleSemitones(int interval, int position)
{
    interval = interval < -7 ? -7 : (interval > 7 ? 7 : interval);
    // The remainder of a negative number is negative in C++, so 12 is added before the second
    // remainder: a note one below the key, position -1, becomes 11.
    position = ((position % 12) + 12) % 12;
    if (interval >= 0)
        return kScaleSemitones[interval][position];
    // A downward interval takes the upward row seven steps higher and drops an octave. For -3
    // ("-4th") at position 0 that is row 4, 7 - 12 = -5 semitones; -7 reaches row 0 and gives -12.
    return kScaleSemitones[interval + 7][position] - 12;
}

int32_t CHarmonizerControls::LineSize(double sampleRate)
{
    // At 48000 Hz this is 7680, and the size becomes 3 x 7680 + 1 = 23041.
    const double r = std::floor(kLineSeconds * sampleRate + 0.5);
    // Beyond any real rate the line stays empty rather than overflowing the size.
    if (!(r >= 0.0) || r > 1.0e8)
        return 0;
    return 3 * static_cast<int32_t>(r) + 1;
}

void CHarmonizerControls::Setup(int32_t channels, int32_t inputs, double sampleRate, CDecimationChain* chains,
                                CRunningAutocorrelation* correlations, int32_t count)
{
    m_inputs = inputs;
    // Only added channels start with zero gains; channels that were already there keep theirs
    // until UpdateGains runs.
    m_gains.resize(static_cast<std::size_t>(channels > 0 ? channels : 0), {0.0, 0.0, 0.0});
    m_detector.Setup(sampleRate, chains, correlations, count);
    // Half of kLineSeconds is 80 ms, 3840 samples at 48000 Hz. WindowFor relies on this limit.
    m_maxLookahead = std::floor(0.5 * kLineSeconds * sampleRate + 0.5);
    m_oversampler.Setup(channels, 1);
    m_oversampler.SetStages(m_stages, 3, true);
}

CHarmonizerControls::CParamsChange CHarmonizerControls::ApplyParams(const Containers::IConstValueVector<double>& values,
                                                                    double sampleRate, CDecimationChain* chains,
                                                                    int32_t count) noexcept
{
    CParamsChange change;
    // A short set changes nothing here, and the result carries its defaults: no voice turned on,
    // no factor change, mode 1.
    if (values.GetCount() < kParamsCount)
        return change;
    m_key = RoundedIndex(values.GetAt(kKeyParam), 0, 11);
    m_detector.ConfigureRange(sampleRate, RoundedIndex(values.GetAt(kRangeParam), 0, 3), chains, count);
    const int switches[kVoices] = {kVoice1Param, kVoice2Param};
    for (int k = 0; k < kVoices; ++k) {
        const bool on = values.GetAt(switches[k]) > 0.5;
        // Compared before the stored switch is overwritten, so the flag is set only on the change
        // from off to on and not while a voice stays on.
        change.turnedOn[k] = on && !m_voiceOn[k];
        m_voiceOn[k] = on;
    }
    change.factorChanged = Algorithm::SwitchAntialias(m_oversampler, m_stages, values.GetAt(kAntialiasParam), true);
    change.mode = Algorithm::ModeFromParam(values.GetAt(kModeParam));
    ConvertRampSet(values, 0, sampleRate);
    return change;
}

void CHarmonizerControls::ConvertRampSet(const Containers::IConstValueVector<double>& values, int record,
                                         double sampleRate) noexcept
{
    std::array<double, kParamsCount>& set = m_records[record];
    if (values.GetCount() != kParamsCount) {
        // Record 0 keeps its values; a ramp record of another size would replay an old ramp.
        if (record != 0)
            set.fill(0.0);
        return;
    }
    // Percent becomes a fraction, so a pan of -100 becomes -1. These conversions are pure scalings
    // without an offset, which is why the same code serves both values and per-sample increments.
    for (int slot : {kDryLevelParam, kDryPanParam, kV1LevelParam, kV1PanParam, kV2LevelParam, kV2PanParam})
        set[slot] = values.GetAt(slot) * 0.01;
    set[kV1ShiftParam] = values.GetAt(kV1ShiftParam);
    set[kV2ShiftParam] = values.GetAt(kV2ShiftParam);
    // Milliseconds become samples at the unoversampled rate: 25 ms at 48000 Hz is 1200. WindowFor
    // applies the oversampling factor later.
    set[kLookaheadParam] = values.GetAt(kLookaheadParam) * 0.001 * sampleRate;
}

void CHarmonizerControls::AdvanceRamp(int orders) noexcept
{
    // The higher record is advanced first, so record 0 adds the already updated step: 0.5, 0.01
    // and 0.001 become 0.511, 0.011 and 0.001. There are three records, so orders may be 2 at
    // most. The voice switch slots inside the slot range stay zero.
    for (int k = orders - 1; k >= 0; --k)
        for (int slot = kDryLevelParam; slot <= kLookaheadParam; ++slot)
            m_records[k][slot] += m_records[k + 1][slot];
}

void CHarmonizerControls::UpdateGains() noexcept
{
    const auto channels = static_cast<int32_t>(m_gains.size());
    const int levels[3] = {kDryLevelParam, kV1LevelParam, kV2LevelParam};
    const std::array<double, kParamsCount>& set = m_records[0];
    const int32_t half = channels / 2;
    for (int g = 0; g < 3; ++g) {
        const double level = set[levels[g]];
        // Each pan parameter directly follows its level in EParam; reordering the enum would break
        // this lookup.
        const double pan = set[levels[g] + 1];
        const bool panned = m_inputs >= 2;
        // The side panned toward keeps the full level and the other side falls. Level 0.5 with pan
        // 0.5 gives 0.5 x 0.5 / 1.5 = 0.167 for the first half of the channels and 0.5 for the
        // last. With fewer than two inputs the pan is ignored.
        const double first = panned ? level * (1.0 - pan) / (1.0 + std::fabs(pan)) : level;
        const double last = panned ? level * (1.0 + pan) / (1.0 + std::fabs(pan)) : level;
        for (int32_t j = 0; j < channels; ++j) {
            double gain = j < half ? first : last;
            // An odd count has a middle channel that takes the unpanned level: of five channels, 0
            // and 1 are first, 2 is the middle, 3 and 4 are last. A single channel is its own
            // middle.
            if (channels % 2 == 1 && j == half)
                gain = level;
            m_gains[static_cast<std::size_t>(j)][static_cast<std::size_t>(g)] = gain;
        }
    }
}

double CHarmonizerControls::WindowFor(int32_t extraTaps) const noexcept
{
    // The lookahead is held where the lines reach (a ramp or an outside value may leave it).
    double lookahead = m_records[0][kLookaheadSlot];
    // NaN fails both comparisons and ends up as 0.
    lookahead = lookahead > m_maxLookahead ? m_maxLookahead : (lookahead > 0.0 ? lookahead : 0.0);
    // One extra tap at factor 2 with 1200 samples of lookahead gives 2 x 2 x 1200 = 4800.
    return static_cast<double>(extraTaps + 1) * GetFactor() * lookahead;
}

int32_t CHarmonizerControls::TailFor(double windowLength) const noexcept
{
    return Algorithm::VoiceTail(windowLength, GetFactor());
}

double CHarmonizerControls::RateForNote(int voice, double note) const noexcept
{
    // The wide limits keep the subtraction of the key and the cast within int, whatever the
    // detector delivers.
    const int n = RoundedLimited(note, -100000, 100000);
    // A ramped shift passes through fractions, so the voice moves in whole scale steps: 1.4 still
    // counts as 1.
    const int interval = RoundedLimited(m_records[0][voice == 0 ? kV1ShiftParam : kV2ShiftParam], -7, 7);
    // Note 64 in key 0 is position 4; interval 2 then gives 3 semitones.
    const int semitones = ScaleSemitones(interval, n - m_key);
    return CPitchShiftVoice::IncrementForSemitones(static_cast<double>(semitones));
}

double CHarmonizerControls::VoicesStep(int32_t channel, double x, CPitchShiftVoice* const taps[kVoices],
                                       CPitchShiftVoiceChannel* const states[kVoices]) noexcept
{
    const std::array<double, 3>& gains = m_gains[static_cast<std::size_t>(channel)];
    return m_oversampler.ProcessOversampled(x, channel, m_oversampler.GetStagesCount(), [&](double& v) {
        double out = 0.0;
        for (int k = 0; k < kVoices; ++k) {
            if (taps[k] == nullptr)
                continue;
            // Each voice works on its own copy because ProcessSample changes the sample in place;
            // otherwise the second voice would shift the output of the first.
            double s = v;
            taps[k]->ProcessSample(*states[k], s);
            // Gain 0 belongs to the dry signal, which is not mixed in here, so voice k uses entry
            // k + 1.
            out += s * gains[static_cast<std::size_t>(k) + 1];
        }
        // The input is replaced, not added to, so with both voices off the result fed back to the
        // oversampler is silence.
        v = out;
    });
}

} // namespace Vesk::Audio::DSP::Filters
