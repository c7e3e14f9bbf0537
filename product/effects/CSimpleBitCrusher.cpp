/*
 * Quantises each channel's samples to a chosen bit depth, then passes them through that channel's
 * own rate reducer. Parameter changes arrive in OnInputParamsChanged, which turns the three stored
 * values into a quantiser step, a stage count and a filter order. During processing the frame
 * driver works on this object through the ramp methods, Recompute and ProcessFrame. OnSetup
 * derives the octave offset that the stage count depends on.
 */
#include "product/effects/CSimpleBitCrusher.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CParamRow.h"
#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CLinearPositionMapper.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

using namespace DataModel::Objects;

constexpr const char* kBitDepthItems = "1 bit;2 bits;3 bits;4 bits;5 bits;6 bits;7 bits;8 bits;9 bits;10 bits;"
                                       "11 bits;12 bits;13 bits;14 bits;15 bits;16 bits;17 bits;18 bits;19 bits;"
                                       "20 bits;21 bits;22 bits;23 bits;24 bits;25 bits;26 bits;27 bits;28 bits;"
                                       "29 bits;30 bits;31 bits;Off";
constexpr int kBitDepthOff = 32;

// The row order is the index order of the stored values: 0 is read as bit depth, 1 as decimation,
// 2 as anti-alias.
constexpr CParamRow kBitCrusherParams[] = {
    CParamRow{.valueType = kParamInteger,
              .name = "Bit Depth",
              .min = 1.0,
              .max = 32.0,
              .defaultValue = 32.0,
              .text = LabelsText(kBitDepthItems, 1)},
    // The knob runs from the strongest reduction down to none.
    LabelsRow("Decimation", kParamInteger, "None;~20kHz;~10kHz;~5kHz;~3kHz;~1.5kHz;~700Hz;~300Hz", 7.0)
        .Mapped({EParamMapping::kLinearSpan, 7.0, 0.0}),
    LabelsRow("Anti Alias", kParamInteger, "None;Weak;Light;Normal;Medium;Strong;Full", 6.0),
};

// The integer of a stored value (v + 0.5 toward zero), held within [lo, hi] first so that no
// value overflows the conversion.
int WholeValue(double v, int lo, int hi)
{
    const double r = v + 0.5;
    // The negated test also sends NaN to lo, since every comparison with NaN is false. For 16.4
    // the sum is 16.9 and the result 16; 16.5 gives 17.
    if (!(r >= lo))
        return lo;
    if (r >= hi)
        return hi;
    return static_cast<int>(r);
}

// 2^(k - 1) for 1 to 31 bits; "Off" at 32.
double StepForBitDepth(double bitDepth)
{
    const int k = WholeValue(bitDepth, 1, kBitDepthOff);
    // 16 bits give 2^15 = 32768 steps per unit, 1 bit gives a step of 1.
    return k >= kBitDepthOff ? CSimpleBitCrusher::kQuantiserOff : std::ldexp(1.0, k - 1);
}

} // namespace

CSimpleBitCrusher::CSimpleBitCrusher(int32_t channels)
    : m_work(channels, channels), m_processInfo(CProcessInfo::CreateForChannels(channels)),
      m_reducers(static_cast<size_t>(std::max(0, channels)))
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kBitCrusherParams>());
}

void CSimpleBitCrusher::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (m_sampleRate == 0.0)
        return;
    Values& stored = m_ramp[0];
    if (values.GetCount() == 3)
        for (int i = 0; i < 3; ++i)
            stored[static_cast<size_t>(i)] = values.GetAt(i);
    SetQuantiserStep(StepForBitDepth(stored[0]));
    int stages = WholeValue(stored[1], 0, CRateReducer::kMaxStages);
    // The offset is added only to a non-zero choice, so "None" stays free of stages at any rate. A
    // stored 2 with an offset of 1 runs three stages.
    if (stages > 0)
        stages = std::clamp(stages + m_octaveOffset, 0, CRateReducer::kMaxStages);
    const int antiAlias = WholeValue(stored[2], 0, 6);
    for (CRateReducer& reducer : m_reducers) {
        reducer.SetStageCount(stages);
        reducer.SetAntiAlias(antiAlias);
    }
}

void CSimpleBitCrusher::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    // 48000 Hz gives log2 of about 0.12, plus 0.5, truncated to 0; 96000 Hz gives about 1.62, so
    // 1. A zero, negative or non-finite rate gives 0.
    m_octaveOffset =
        newRate > 0.0 && std::isfinite(newRate) ? static_cast<int>(std::trunc(std::log2(newRate / 44100.0) + 0.5)) : 0;
    m_work.ResizeChannelValues(std::max(m_inputsCount, m_outputsCount), 0.0);
    m_work.ResizeInputCursors(m_inputsCount);
    m_work.ResizeOutputCursors(m_outputsCount);
    // Reducers added here start with no active stage and get their settings in
    // OnInputParamsChanged.
    m_reducers.resize(static_cast<size_t>(std::max(0, m_outputsCount)));
    m_reducers.shrink_to_fit();
}

void CSimpleBitCrusher::OnReset()
{
    for (CRateReducer& reducer : m_reducers)
        reducer.Reset();
}

void CSimpleBitCrusher::ProcessAudio(const CProcessData& data) noexcept
{
    SampleFrameDriver(*this, m_work, data, m_inputsCount, m_outputsCount);
}

void CSimpleBitCrusher::SetStepRecord(int order, const Containers::IConstValueVector<double>& increments) noexcept
{
    Values& step = m_ramp[order];
    // Cleared first, so that a count other than three leaves a step of zero and not the previous
    // ramp's.
    step = {};
    if (increments.GetCount() == 3)
        for (int i = 0; i < 3; ++i)
            step[static_cast<size_t>(i)] = increments.GetAt(i);
}

void CSimpleBitCrusher::AdvanceRamp(int orders) noexcept
{
    // Runs from the highest order down, so a step is updated before it is added to the value. With
    // value 8, step 1 and second-order step 0.5, the step becomes 1.5 and the value 9.5. orders
    // may be at most 2, because m_ramp has three entries.
    for (int i = orders - 1; i >= 0; --i)
        for (size_t j = 0; j < 3; ++j)
            m_ramp[i][j] += m_ramp[i + 1][j];
}

void CSimpleBitCrusher::Recompute() noexcept
{
    // Only the bit depth follows the ramp; stage count and filter order change in
    // OnInputParamsChanged alone.
    SetQuantiserStep(StepForBitDepth(m_ramp[0][0]));
}

void CSimpleBitCrusher::SetQuantiserStep(double step) noexcept
{
    m_quantiserStep = step;
    m_inverseStep = step == kQuantiserOff ? 1.0 : 1.0 / step;
}

void CSimpleBitCrusher::ProcessFrame(double* frame) noexcept
{
    // The smaller count keeps the loop inside both the reducers and the output channels.
    const size_t channels = std::min(m_reducers.size(), static_cast<size_t>(std::max(0, m_outputsCount)));
    const double step = m_quantiserStep;
    const double inverse = m_inverseStep;
    for (size_t c = 0; c < channels; ++c) {
        // At 3 bits the step is 4: 0.3 becomes trunc(1.2 + 0.5) = 1, times 0.25, so 0.25.
        const double v = Quantise(frame[c], step, inverse);
        frame[c] = FlushTinyDouble(m_reducers[c].Process(v));
    }
}

} // namespace Vesk::Audio::DSP::Filters
