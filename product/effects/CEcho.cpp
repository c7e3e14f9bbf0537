/*
 * Delays each channel in a ring and feeds the result back, mixing dry and delayed signal under one
 * output gain. ConvertParams brings parameter values into working units, Recompute derives the
 * gains and the target delay from them, and StepFrame moves the delay towards that target while it
 * processes a frame. The move is either a glide or, in quiet mode, a jump made during a fade.
 * OnSetup must size the rings first, as their size limits the delay.
 */
#include "product/effects/CEcho.h"

#include <array>
#include <cmath>
#include <limits>

#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/FilterKinds.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "audio/dsp/filters/RampedParamBlock.h"
#include "framework/math/FunctionsLibrary.h"
#include "product/effects/EffectParamRows.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

using DataModel::Objects::kParamInteger;

// The rows for a longest delay of maxDelay ms.
constexpr std::array<CParamRow, CEcho::kParamsCount> EchoParams(double maxDelay)
{
    return {
        DelayTimeRow(maxDelay),
        SyncDelayRow(),
        PercentRow("Feedback", 0.0, 100.0, 0.0, "%.0f"),
        PercentRow("Mix", 0.0, 100.0, 50.0, "%.0f"),
        SwitchRow("Sync", kParamInteger),
        OutputGainRow(),
        SwitchRow("Spillover").Locked(),
        SwitchRow("Quiet Mode").Locked(),
    };
}
// Stops the build if a parameter's index and its working slot drift apart when either list is
// changed.
static_assert(SameIndices({{CEcho::kDelayParam, CEcho::kDelaySlot},
                           {CEcho::kSyncDelayParam, CEcho::kSyncIndexSlot},
                           {CEcho::kFeedbackParam, CEcho::kFeedbackSlot},
                           {CEcho::kMixParam, CEcho::kMixSlot},
                           {CEcho::kSyncParam, CEcho::kSyncSlot},
                           {CEcho::kGainParam, CEcho::kGainSlot}}));

} // namespace

CEcho::CEcho(const Create& create)
    : TFilterShell(create.channels, create.maxDelay), m_line(create.channels), m_channels(create.channels)
{
    FillParamInfos(m_inputParams, EchoParams(m_maxDelay));
}

int32_t CEcho::GetTailSize() const
{
    const double gain = std::fabs(m_lastLoopGain);
    if (gain > 0.99)
        return -1;
    if (gain == 0.0)
        return 0;
    // Counts the repeats until the level falls to e^-4.5, about 1.1 %. A gain of 0.5 takes 4.5 /
    // 0.693 = 6.49 repeats, so a longest delay of 1000 ms at 48000 Hz gives about 311600 samples.
    // The early returns keep the logarithm away from 0 and from gains near 1.
    return TailSamples(std::floor(m_maxDelay * 0.001 * m_sampleRate * 4.5 / -std::log(gain) + 0.5));
}

void CEcho::ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const
{
    // Milliseconds to samples: 250 ms at 48000 Hz is 12000. The result holds only for the current
    // sample rate.
    set[kDelaySlot] = ValueAt(values, kDelayParam) * 0.001 * m_sampleRate;
    set[kSyncIndexSlot] = ValueAt(values, kSyncDelayParam);
    set[kFeedbackSlot] = ValueAt(values, kFeedbackParam) * 0.01;
    set[kMixSlot] = ValueAt(values, kMixParam) * 0.01;
    set[kSyncSlot] = ValueAt(values, kSyncParam);
    set[kGainSlot] = Math::FunctionsLibrary::FromdB(ValueAt(values, kGainParam));
}

void CEcho::Recompute() noexcept
{
    const double* set = m_sets[0];
    m_line.wetGain = set[kMixSlot] * set[kGainSlot];
    // Dry and wet always add up to the output gain: a gain of 2 with a mix of 0.25 gives 0.5 wet
    // and 1.5 dry.
    m_line.dryGain = set[kGainSlot] - m_line.wetGain;
    m_feedback = std::fmax(-kMaxLoopGain, std::fmin(kMaxLoopGain, set[kFeedbackSlot]));
    if (std::isnan(m_feedback))
        m_feedback = 0.0;
    m_syncOn = set[kSyncSlot] > 0.5;
    const double wanted = m_syncOn ? SyncedDelaySamples(set[kSyncIndexSlot], m_quarterNotesPerSample) : set[kDelaySlot];
    // Held within what the rings keep: a longer delay (tempo-synced ones can be) would wrap
    // around the ring and read a far more recent sample.
    m_targetDelay = wanted > 0.0 ? std::fmin(wanted, m_longestDelay) : 0.0;
    // In quiet mode the delay stays where it is for now; StepFrame moves it once the fade reports
    // the moment.
    if (m_quiet && m_targetDelay != m_currentDelay)
        m_fade.StartFadeOut();
}

void CEcho::PlaceDelay() noexcept
{
    m_currentDelay = m_targetDelay;
    m_line.SetDelay(m_currentDelay);
}

void CEcho::ResetDelayLine(bool clear) noexcept
{
    if (clear)
        m_line.rings.Clear();
    PlaceDelay();
    m_started = false;
    m_fade.Rest();
}

// Writes silence for the skipped time, so echoes already in the rings age by the right number of
// samples.
void CEcho::OnProcessSkipped(int32_t samplesCount) noexcept
{
    if (samplesCount > 0 && m_ready) {
        for (int32_t c = 0; c < m_line.rings.GetCount(); ++c)
            for (int32_t i = 0; i < samplesCount; ++i)
                m_line.rings[c].Write(0.0);
    }
    m_started = false;
}

void CEcho::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    const int32_t processed = SetupFrame(newRate);
    // The rings must exist for each channel before they are sized. If sizing fails the longest
    // delay is 0, which holds every target at 0.
    m_line.rings.Resize(processed);
    m_ready = m_line.rings.SizeFor(m_maxDelay * 0.001 * newRate);
    m_longestDelay = m_ready && processed > 0 ? static_cast<double>(m_line.rings[0].GetSize() - 1) : 0.0;
}

void CEcho::StepFrame(double* frame) noexcept
{
    if (m_quiet) {
        if (m_fade.Advance())
            PlaceDelay();
        m_line.loopGain = m_fade.gain * m_feedback;
    } else {
        // Covers a fixed share of the remaining distance per frame: from 100 towards 200 with a
        // glide of 0.1, the delay goes to 110, then 119.
        m_currentDelay = FlushTinyDouble(m_currentDelay + (m_targetDelay - m_currentDelay) * m_glide);
        m_line.SetDelay(m_currentDelay);
        m_line.loopGain = m_feedback;
    }
    // Kept for GetTailSize, so during a quiet-mode fade the tail follows the faded gain.
    m_lastLoopGain = m_line.loopGain;
    m_line.ProcessFrame(frame);
}

} // namespace Vesk::Audio::DSP::Filters
