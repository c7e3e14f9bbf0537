/*
 * Connects the pitch-shift engine to the filter interface. Parameter changes either switch the
 * engine's structure (antialiasing, mode) or are converted into its value record 0, after which
 * the derived state, latency and tail are refreshed. Records 1 and 2 hold the per-sample steps of
 * a ramp, and ProcessAudio gives all of this to the shared block routine.
 */
#include "product/effects/CSimplePitchShifter.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/math/FunctionsLibrary.h"
#include "product/effects/EffectParamRows.h"
#include <iterator>

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;
using Algorithm::PitchShifterValues;

namespace {

using Shifter = CSimplePitchShifter;

// Rows must follow the order of EParam, since values are fetched by index; the assertion below
// compares only the counts.
constexpr CParamRow kPitchShifterParams[] = {
    NumberRow("Shift", "st", -12.0, 12.0, 0.0, "%+.2f"),
    NumberRow("Lookahead", "ms", 5.0, 80.0, 25.0, "%.0f"),
    NumberRow("Spread", "%", 0.0, 100.0, 0.0, "%.0f"),
    NumberRow("Mix", "%", 0.0, 100.0, 100.0, "%.0f"),
    SwitchRow("Compensate"),
    SwitchRow("Antialias", kParamBoolean, 1.0),
    LabelsRow("Mode", kParamInteger, "Fast;Regular;Smooth", 2.0),
    NumberRow("Gain", "dB", -20.0, 20.0, 0.0, "%+.1f").Locked(),
};
static_assert(std::size(kPitchShifterParams) == Shifter::kParamsCount);

} // namespace

CSimplePitchShifter::CSimplePitchShifter(int32_t channels)
    : m_processInfo(CProcessInfo::CreateForChannels(channels)), m_work(channels, channels, 0)
{
    // A negative count becomes 0; cast directly to size_t, it would request an enormous vector.
    m_engine.channels.resize(static_cast<std::size_t>(channels > 0 ? channels : 0));
    AssignParamInfos(m_inputParams, SharedParamInfos<kPitchShifterParams>());
}

void CSimplePitchShifter::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    SizeChannelWork(m_work, m_inputsCount, m_outputsCount);
    m_engine.Setup(m_outputsCount, newRate);
}

void CSimplePitchShifter::OnReset()
{
    m_engine.Reset();
}

// Values or per-sample increments into a record: percent to
// fractions, milliseconds to samples, decibels to a linear factor (per sample for increments).
void CSimplePitchShifter::ConvertParams(const Containers::IConstValueVector<double>& values,
                                        PitchShifterValues& record) const noexcept
{
    record.shift = values.GetAt(kShiftParam);
    // 25 ms at 48 kHz becomes 1200 samples, so this conversion needs a valid sample rate.
    record.lookahead = values.GetAt(kLookaheadParam) * 0.001 * m_sampleRate;
    record.spread = values.GetAt(kSpreadParam) * 0.01;
    record.mix = values.GetAt(kMixParam) * 0.01;
    record.compensate = values.GetAt(kCompensateParam);
    // Decibel steps add up, so their linear factors multiply: a step of 0 dB becomes a factor of
    // 1, not 0.
    record.gain = Math::FunctionsLibrary::FromdB(values.GetAt(kGainParam));
}

void CSimplePitchShifter::ApplyDerived() noexcept
{
    m_engine.ComputeDerived();
    // Copied only after ComputeDerived, so the reported latency matches the values just set.
    m_latency = m_engine.latency;
}

void CSimplePitchShifter::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (m_sampleRate == 0.0)
        return;
    const int32_t count = values.GetCount();
    // Each test asks only for the values it reads: seven values can switch antialiasing and mode,
    // yet leave record 0 unchanged because that needs the full eight.
    if (count > kAntialiasParam &&
        Algorithm::SwitchAntialias(m_engine.oversampler, m_engine.stages, values.GetAt(kAntialiasParam), false))
        m_engine.ResetVoices();
    if (count > kModeParam) {
        const int mode = Algorithm::ModeFromParam(values.GetAt(kModeParam));
        bool changed = false;
        // SetMode stands first in the condition so that it runs for every voice; with changed
        // first, short-circuiting would skip the voices after the first change.
        for (CSingleChannelPitchShiftVoice& record : m_engine.channels)
            changed = record.taps.SetMode(mode) || changed;
        if (changed)
            m_engine.ResetVoices();
    }
    if (count == kParamsCount)
        ConvertParams(values, m_engine.values[0]);
    ApplyDerived();
    // The tail is computed after the derived state is refreshed; with no channels it keeps its
    // former value.
    if (!m_engine.channels.empty())
        m_tailSize = m_engine.ComputeTail();
}

void CSimplePitchShifter::SetVariationRecord(int record, const Containers::IConstValueVector<double>& increments) noexcept
{
    // Record 0 holds the current values, so a step must never be written there.
    if (record < 1 || record > 2)
        return;
    // A set of another size steps by nothing, so no earlier block's ramp plays again.
    if (increments.GetCount() != kParamsCount) {
        m_engine.values[record] = Algorithm::PitchShifterValues::NoStep();
        return;
    }
    ConvertParams(increments, m_engine.values[record]);
}

void CSimplePitchShifter::ProcessAudio(const CProcessData& data) noexcept
{
    // The end values of the ramp become the current properties only if the block routine returns
    // true and the block carried variations.
    if (Algorithm::ProcessPitchShifterBlock(m_work, *this, m_engine, data, m_inputsCount, m_outputsCount) &&
        data.variations != nullptr)
        SetInputProperties(data.variations->GetEndProperties());
    // Runs after every block, whatever the routine returned.
    m_engine.ReducePhases();
}

} // namespace Vesk::Audio::DSP::Filters
