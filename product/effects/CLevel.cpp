/*
 * Scales the channels by the square of a level fraction that can ramp within a block.
 * SetInputProperties stores the fraction and Recompute turns it into the gain; ProcessAudio then
 * either copies the block or hands it to SampleFrameDriver, which works through the step methods
 * below. AdvanceRamp leaves the gain untouched, so Recompute must follow it before ProcessFrame.
 */
#include "product/effects/CLevel.h"

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CParamRow.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamValueToText.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

using namespace DataModel::Objects;

constexpr double kMaxLevelSlope = 1250.0;

constexpr CParamRow kLevelParams[] = {
    NumberRow("Level", "%", 0.0, 100.0, 100.0, "%.0f").MaxSlope(kMaxLevelSlope),
};

} // namespace

CLevel::CLevel(int32_t channels) : m_work(channels, channels), m_processInfo(CProcessInfo::CreateForChannels(channels))
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kLevelParams>());
}

CLevel::CLevel(const CLevel& other)
    : IFilter(other), TFilterShell(other), m_work(other.m_work), m_processInfo(other.m_processInfo), m_gain(other.m_gain)
{
    // The ramp is a plain array, so it is copied here rather than in the initializer list.
    std::copy(std::begin(other.m_ramp), std::end(other.m_ramp), std::begin(m_ramp));
}

void CLevel::SetInputProperties(const IConstFilterProperties& properties) noexcept
{
    const auto& values = properties.GetParamsValues();
    if (values.GetCount() == 1)
        m_ramp[0] = values.GetAt(0) * 0.01;
    Recompute();
}

void CLevel::OnSetup(const CProcessSetup&, bool, double, double)
{
    // Sized for the larger side, since ProcessFrame touches one value per output even when there
    // are fewer inputs.
    m_work.ResizeChannelValues(std::max(m_inputsCount, m_outputsCount), 0.0);
    m_work.ResizeInputCursors(m_inputsCount);
    m_work.ResizeOutputCursors(m_outputsCount);
}

void CLevel::ProcessAudio(const CProcessData& data) noexcept
{
    // The exact comparison is deliberate in effect: only a gain of exactly 1 makes a copy equal to
    // the scaled signal.
    if (data.variations == nullptr && m_ramp[0] == 1.0) {
        // Without inputs the outputs are cleared; without outputs nothing is done.
        if (data.inputs != nullptr && data.outputs != nullptr)
            CopyStreams(data.inputs, data.outputs, data.samplesCount);
        else if (data.outputs != nullptr)
            ClearStreams(*data.outputs, data.samplesCount);
        return;
    }
    SampleFrameDriver(*this, m_work, data, m_inputsCount, m_outputsCount);
}

void CLevel::SetStepRecord(int order, const Containers::IConstValueVector<double>& increments) noexcept
{
    // A set of another size zeroes this step, so no earlier ramp carries on.
    m_ramp[order] = increments.GetCount() == 1 ? increments.GetAt(0) * 0.01 : 0.0;
}

void CLevel::AdvanceRamp(int orders) noexcept
{
    // The step is updated before the level uses it. From 0.5 with a step of 0.01 the level becomes
    // 0.51, and the recomputed gain 0.2601.
    for (int i = orders - 1; i >= 0; --i)
        m_ramp[i] += m_ramp[i + 1];
}

void CLevel::ProcessFrame(double* frame) noexcept
{
    for (int32_t c = 0; c < m_outputsCount; ++c)
        frame[c] *= m_gain;
}

} // namespace Vesk::Audio::DSP::Filters
