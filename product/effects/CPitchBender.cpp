/*
 * Feeds a pitch engine that is shared by all channels and holds the whole sound-making state.
 * Parameter values are converted into the engine's record 0 and ramp increments into records 1 and
 * 2, which the block routine requests through SetVariationRecord. OnSetup sizes the work arrays
 * and the engine, and has to run before values are taken in.
 */
#include "product/effects/CPitchBender.h"

#include <algorithm>
#include <iterator>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "product/effects/EffectParamRows.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;
using Algorithm::PitchBenderValues;

namespace {

// "Position" moves at most this many percent per second under automation.
constexpr double kPositionMaxSlope = 1250.0;

constexpr CParamRow kPitchBenderParams[] = {
    NumberRow("Position", "%", 0.0, 100.0, 0.0, "%.0f").MaxSlope(kPositionMaxSlope),
    NumberRow("Lo Shift", "st", -24.0, 24.0, 0.0, "%+.1f"),
    NumberRow("Hi Shift", "st", -24.0, 24.0, 0.0, "%+.1f"),
    NumberRow("Mix", "%", 0.0, 100.0, 50.0, "%.0f"),
    NumberRow("Lookahead", "ms", 5.0, 80.0, 30.0, "%.0f"),
    LabelsRow("Mode", kParamInteger, "Fast;Regular;Smooth", 2.0, 1.0),
};
static_assert(std::size(kPitchBenderParams) == CPitchBender::kParamsCount);

// Value i of the set, 0 when the set is shorter.
double ValueAt(const Containers::IConstValueVector<double>& values, int i)
{
    return i < values.GetCount() ? values.GetAt(i) : 0.0;
}

} // namespace

CPitchBender::CPitchBender(int32_t channels)
    : m_processInfo(CProcessInfo::CreateForChannels(channels)), m_work(channels, channels, 0)
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kPitchBenderParams>());
}

void CPitchBender::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    SizeChannelWork(m_work, m_inputsCount, m_outputsCount);
    // The engine gets the smaller of the two counts, the channels that have both an input and an
    // output.
    m_engine.Setup(std::min(m_inputsCount, m_outputsCount), newRate);
}

void CPitchBender::OnReset()
{
    m_engine.Reset();
}

// Each conversion is a plain factor without an offset, which is why the same code serves values
// and per-sample increments. A lookahead of 30 ms at 48 kHz becomes 1440 samples.
void CPitchBender::ConvertParams(const Containers::IConstValueVector<double>& values, PitchBenderValues& record) const noexcept
{
    record.position = ValueAt(values, kPositionParam) * 0.01;
    record.low = ValueAt(values, kLoShiftParam);
    record.high = ValueAt(values, kHiShiftParam);
    record.mix = ValueAt(values, kMixParam) * 0.01;
    record.lookahead = ValueAt(values, kLookaheadParam) * 0.001 * m_sampleRate;
}

void CPitchBender::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (m_sampleRate == 0.0)
        return;
    // A set too short to hold the mode leaves the current one in place. When SetMode reports true,
    // the voices restart before the window is computed from the new values.
    if (values.GetCount() > kModeParam && m_engine.taps.SetMode(Algorithm::ModeFromParam(values.GetAt(kModeParam))))
        m_engine.ResetVoices();
    ConvertParams(values, m_engine.values[0]);
    m_engine.ComputeWindow();
}

void CPitchBender::SetVariationRecord(int record, const Containers::IConstValueVector<double>& increments) noexcept
{
    // Record 0 holds the current values, so increments must not land there.
    if (record < 1 || record > 2)
        return;
    ConvertParams(increments, m_engine.values[record]);
}

void CPitchBender::ProcessAudio(const CProcessData& data) noexcept
{
    // The end values of a ramp are adopted only after the block routine returns true. The phases
    // are reduced either way.
    if (Algorithm::ProcessPitchBenderBlock(m_work, *this, m_engine, data, m_inputsCount, m_outputsCount) &&
        data.variations != nullptr)
        SetInputProperties(data.variations->GetEndProperties());
    m_engine.ReducePhases();
}

} // namespace Vesk::Audio::DSP::Filters
