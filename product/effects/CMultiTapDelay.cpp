/*
 * Repeats each channel by writing it to a ring of its own and summing several delayed reads of
 * that ring. ConvertParams scales the parameter values into a set, Recompute derives the target
 * spacing, the active taps and their gains from set 0, and StepFrame uses these for each sample.
 * OnSetup has to size the rings, readers and gains first, because the per-sample code indexes them
 * unchecked.
 */
#include "product/effects/CMultiTapDelay.h"

#include <array>
#include <cmath>
#include <limits>

#include "audio/dsp/core/FilterKinds.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "audio/dsp/filters/RampedParamBlock.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/math/FunctionsLibrary.h"
#include "product/effects/EffectParamRows.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

// A glide stops once the remaining gap is below 0.01 samples.
constexpr double kGlideSnap = 0.0001;

// The rows for a longest delay of maxDelay ms and up to taps repeats.
constexpr std::array<CParamRow, CMultiTapDelay::kParamsCount> MultiTapParams(double maxDelay, int32_t taps)
{
    // The rows stand in EParam order. The last two are switches without a slot in the parameter
    // set, so they come after the eight that have one.
    return {
        NumberRow("Repeats", "", 1.0, taps, 1.0, "%.0f").Typed(kParamInteger),
        DelayTimeRow(maxDelay),
        SyncDelayRow(),
        PercentRow("Decay", -100.0, 100.0, 0.0, "%+.0f"),
        PercentRow("Spread", 0.0, 100.0, 0.0, "%.0f"),
        PercentRow("Mix", 0.0, 100.0, 50.0, "%.0f"),
        SwitchRow("Sync", kParamInteger),
        OutputGainRow(),
        SwitchRow("Spillover").Locked(),
        SwitchRow("Quiet Mode").Locked(),
    };
}
// Ties the first eight parameters to slots of the same number, so that reordering one enum without
// the other fails to compile.
static_assert(SameIndices({{CMultiTapDelay::kRepeatsParam, CMultiTapDelay::kRepeatsSlot},
                           {CMultiTapDelay::kDelayParam, CMultiTapDelay::kDelaySlot},
                           {CMultiTapDelay::kSyncDelayParam, CMultiTapDelay::kSyncIndexSlot},
                           {CMultiTapDelay::kDecayParam, CMultiTapDelay::kDecaySlot},
                           {CMultiTapDelay::kSpreadParam, CMultiTapDelay::kSpreadSlot},
                           {CMultiTapDelay::kMixParam, CMultiTapDelay::kMixSlot},
                           {CMultiTapDelay::kSyncParam, CMultiTapDelay::kSyncSlot},
                           {CMultiTapDelay::kGainParam, CMultiTapDelay::kGainSlot}}));

} // namespace

// The capacity is at least 1 because OnSetup divides by it. The tap vectors are sized from
// m_capacity, which therefore has to stay declared before them.
CMultiTapDelay::CMultiTapDelay(const Create& create)
    : TFilterShell(create.channels, create.maxDelay), m_capacity(create.taps > 0 ? create.taps : 1),
      m_tapWhole(static_cast<size_t>(m_capacity), 0), m_tapFraction(static_cast<size_t>(m_capacity), 0.0),
      m_rings(create.channels)
{
    FillParamInfos(m_inputParams, MultiTapParams(m_maxDelay, m_capacity));
}

// Counts the full capacity rather than the active taps, so lowering "Repeats" does not shorten the
// tail. With 8 taps at a spacing of 1000 samples, 16000 goes to TailSamples.
int32_t CMultiTapDelay::GetTailSize() const
{
    const double spacing = std::fmax(m_currentDelay, m_targetDelay);
    return TailSamples(std::trunc(spacing * 2.0 * m_capacity));
}

// Brings the values to the units StepFrame works in: percentages become fractions, dB a linear
// factor and the delay samples. 500 ms at 48 kHz becomes 24000.
void CMultiTapDelay::ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const
{
    set[kRepeatsSlot] = ValueAt(values, kRepeatsParam);
    set[kSyncSlot] = ValueAt(values, kSyncParam);
    set[kDelaySlot] = ValueAt(values, kDelayParam) * 0.001 * m_sampleRate;
    set[kSyncIndexSlot] = ValueAt(values, kSyncDelayParam);
    set[kSpreadSlot] = ValueAt(values, kSpreadParam) * 0.01;
    set[kDecaySlot] = ValueAt(values, kDecayParam) * 0.01;
    set[kMixSlot] = ValueAt(values, kMixParam) * 0.01;
    set[kGainSlot] = Math::FunctionsLibrary::FromdB(ValueAt(values, kGainParam));
}

// Taps count from 0 here, hence the + 1. At a spacing of 100.25 samples, tap 1 lies 200.5 samples
// back: 200 whole and a fraction of 0.5.
void CMultiTapDelay::SetTapDelay(int32_t tap) noexcept
{
    const Algorithm::CSplitDelay split = Algorithm::CSplitDelay::From((tap + 1) * m_currentDelay);
    m_tapWhole[static_cast<size_t>(tap)] = split.whole;
    m_tapFraction[static_cast<size_t>(tap)] = split.fraction;
}

// Zeroes the interpolation memory of one tap in all channels, so that its next read does not blend
// in a sample from before a gap. StepFrame refills it within one frame.
void CMultiTapDelay::SyncReaders(int32_t tap) noexcept
{
    for (int32_t c = 0; c < ProcessedChannels(); ++c)
        m_readers[static_cast<size_t>(c * m_capacity + tap)].previous = 0.0;
}

void CMultiTapDelay::Recompute() noexcept
{
    const double* set = m_sets[0];
    m_syncOn = set[kSyncSlot] > 0.5;
    const double wanted = m_syncOn ? SyncedDelaySamples(set[kSyncIndexSlot], m_quarterNotesPerSample) : set[kDelaySlot];
    // Held where a full set of taps still fits the rings: a longer spacing would wrap the late
    // taps around the ring onto far more recent input.
    m_targetDelay = wanted > 0.0 ? std::fmin(wanted, m_longestSpacing) : 0.0;
    // In quiet mode the spacing does not move here. The fade starts, and StepFrame places the taps
    // when the fade reports that it is time.
    if (m_quiet && m_targetDelay != m_currentDelay)
        m_fade.StartFadeOut();
    const double repeats = set[kRepeatsSlot];
    int32_t taps = 0;
    // The comparisons come before the cast, so a value too large for an integer, a negative one or
    // a NaN never reaches it. A fractional value in a ramp is cut: 3.7 plays 3 taps.
    if (repeats >= m_capacity)
        taps = m_capacity;
    else if (repeats > 0.0)
        taps = static_cast<int32_t>(repeats);
    // Taps that were inactive missed the spacing changes, since gliding and placing touch active
    // taps alone. They are brought up to date before they sound, while m_activeTaps still holds
    // the old count.
    for (int32_t i = m_activeTaps; i < taps; ++i) {
        SyncReaders(i);
        SetTapDelay(i);
    }
    m_activeTaps = taps;
    UpdateTapGains(taps);
}

void CMultiTapDelay::UpdateTapGains(int32_t taps) noexcept
{
    const int32_t channels = ProcessedChannels();
    if (taps < 1 || channels < 1)
        return;
    const double decay = std::fmax(-1.0, std::fmin(1.0, m_sets[0][kDecaySlot]));
    const double a = 1.0 - std::fabs(decay);
    // Runs from 1 without decay to 0.001 at full decay, so it is never 0 and 1 / r stays finite.
    const double r = a * a * 0.999 + 0.001;
    const double start = decay >= 0.0 ? 1.0 : r;
    const double ratio = decay >= 0.0 ? r : 1.0 / r;
    const double others = 1.0 - m_sets[0][kSpreadSlot];
    for (int32_t i = 0; i < taps; ++i) {
        // The exponent stops short of 1. With four taps and a decay of 0.5, r is 0.25075 and the
        // gains are about 1, 0.71, 0.50 and 0.35; a decay of -0.5 gives 0.25, 0.35, 0.50 and 0.71.
        const double g = std::pow(ratio, static_cast<double>(i) / taps) * start;
        const int32_t centre = i % channels;
        for (int32_t c = 0; c < channels; ++c)
            m_tapGains[static_cast<size_t>(c * m_capacity + i)] = c == centre ? g : g * others;
    }
}

void CMultiTapDelay::PlaceDelay() noexcept
{
    m_currentDelay = m_targetDelay;
    for (int32_t i = 0; i < m_activeTaps; ++i)
        SetTapDelay(i);
}

// Covers the whole capacity, inactive taps included. Without clear, the old input stays in the
// rings and is heard at the new spacing.
void CMultiTapDelay::ResetDelayLine(bool clear) noexcept
{
    if (clear)
        m_rings.Clear();
    m_currentDelay = m_targetDelay;
    for (int32_t i = 0; i < m_capacity; ++i) {
        SetTapDelay(i);
        SyncReaders(i);
    }
    m_fade.Rest();
    m_started = false;
}

void CMultiTapDelay::OnProcessSkipped(int32_t samplesCount) noexcept
{
    // Silence is written for the skipped time, so that older input keeps moving away from the taps
    // instead of returning late when processing resumes.
    if (samplesCount > 0 && m_ready) {
        for (int32_t c = 0; c < m_rings.GetCount(); ++c)
            for (int32_t i = 0; i < samplesCount; ++i)
                m_rings[c].Write(0.0);
    }
    for (int32_t i = 0; i < m_activeTaps; ++i)
        SyncReaders(i);
    m_fade.Rest();
    m_started = false;
}

void CMultiTapDelay::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    const int32_t processed = SetupFrame(newRate);
    m_rings.Resize(processed);
    const double spacing = std::floor(m_maxDelay * 0.001 * newRate + 0.5);
    m_ready = m_rings.SizeFor(spacing * m_capacity);
    // Taken from the ring's real size, not the requested one. If the rings could not be sized it
    // is 0, and Recompute then holds the spacing at 0.
    m_longestSpacing = m_ready && processed > 0 ? static_cast<double>(m_rings[0].GetSize() - 1) / m_capacity : 0.0;
    m_tapGains.resize(static_cast<size_t>(processed * m_capacity), 0.0);
    m_readers.resize(static_cast<size_t>(processed * m_capacity));
    m_processed = processed;
}

void CMultiTapDelay::StepFrame(double* frame) noexcept
{
    double fade = 1.0;
    if (m_quiet) {
        if (m_fade.Advance())
            PlaceDelay();
        fade = m_fade.gain;
    } else if (m_currentDelay != m_targetDelay) {
        const double gap = m_targetDelay - m_currentDelay;
        // The step is a fixed share of the gap and would approach the target ever more slowly. The
        // snap ends the glide, and with it the recalculation of the taps per sample.
        m_currentDelay = gap * gap < kGlideSnap ? m_targetDelay : m_currentDelay + m_glide * gap;
        for (int32_t i = 0; i < m_activeTaps; ++i)
            SetTapDelay(i);
    }
    const double mix = m_sets[0][kMixSlot];
    const double gain = m_sets[0][kGainSlot];
    for (int32_t c = 0; c < ProcessedChannels(); ++c) {
        Core::TCircularBuffer<double>& ring = m_rings[c];
        const double x = frame[c];
        ring.Write(x);
        CTapReader* readers = &m_readers[static_cast<size_t>(c * m_capacity)];
        const double* gains = &m_tapGains[static_cast<size_t>(c * m_capacity)];
        double sum = 0.0;
        for (int32_t j = 0; j < m_activeTaps; ++j) {
            const double g = ring.Read(m_tapWhole[static_cast<size_t>(j)]);
            // Interpolates toward the sample one frame older: with g = 1, previous = 0.5 and a
            // fraction of 0.25 the result is 0.875.
            const double v = g + (readers[j].previous - g) * m_tapFraction[static_cast<size_t>(j)];
            readers[j].previous = g;
            sum += v * gains[j];
        }
        // The fade acts on the taps alone, so the dry signal plays on through a jump. The output
        // gain scales both.
        frame[c] = ((sum * fade - x) * mix + x) * gain;
    }
}

} // namespace Vesk::Audio::DSP::Filters
