/*
 * Distorts audio frame by frame through a curve that follows the parameters, even while they ramp
 * inside a block. ToInternal turns raw values or per-sample increments into a CRampEntry,
 * ApplyEntry loads entry 0 into m_transfer, and the oversampler runs Evaluate on the values of
 * each frame. Entries 1 and 2 hold the increments of the two ramp orders. OnSetup has to size the
 * work arrays and the oversampler for the current channel counts before ProcessAudio uses them.
 */
#include "audio/dsp/filters/CSimpleWaveShaper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

struct CShape {
    double xd;
    double yd;
    double xu;
    double yu;
    double e;
};

// Rows are picked by the rounded "Shape" value, so their order has to match the text list in
// ShaperParams.
constexpr CShape kShapes[3] = {
    {0.0, 0.0, 0.75, 0.8, 1.0},  // Saturate
    {0.0, 0.0, 0.75, 1.0, 1.0},  // Clip
    {0.25, 1.0, 0.75, 0.0, 1.0}, // Freak Out
};

constexpr int kParamsCount = 5;

const CBaseCoreDSPFilter::ParamInfos& ShaperParams()
{
    // Built once, on first use, and kept on the heap without a delete, so the reference stays
    // valid until the process ends. The positions are the indices ToInternal reads.
    static const CBaseCoreDSPFilter::ParamInfos* const table = [] {
        auto* infos = new CBaseCoreDSPFilter::ParamInfos(kParamsCount);
        auto& items = infos->GetVector();
        items[0] = CParamInfo(kParamInteger, "Shape", "", "", new CEnumToText("Saturate;Clip;Freak Out", 0), 0.0, 2.0, 1.0);
        items[1] =
            CParamInfo(kParamContinuous, "Softness", "%", "", new CParamValueToText("%.0f", false, "{value}"), 0.0, 100.0, 100.0);
        items[2] =
            CParamInfo(kParamContinuous, "Rectify", "%", "", new CParamValueToText("%.0f", false, "{value}"), 0.0, 100.0, 0.0);
        items[3] = CParamInfo(kParamContinuous, "Drive", "", "", new CParamValueToText("%.1f", false, "{value}"), 0.0, 11.0, 0.0);
        items[4] =
            CParamInfo(kParamContinuous, "Mix", "%", "", new CParamValueToText("%.0f", false, "{value}"), 0.0, 100.0, 100.0);
        return infos;
    }();
    return *table;
}

double FromdB(double db)
{
    return std::pow(10.0, db * 0.05);
}

} // namespace

double CSimpleWaveShaper::CTransferFunction::Evaluate(double x) const
{
    // The curve is odd: its positive half mirrored.
    double y = x < 0.0 ? -curve.Evaluate(-x) : curve.Evaluate(x);
    // The sign tested is that of the output. The factor runs from 1 down to -1: at 50 % "Rectify"
    // it is 0 and mutes negative output, at 100 % it is -1 and turns -0.4 into 0.4.
    if (y < 0.0)
        y *= negativeFactor;
    const double m = mix;
    if (m >= 1.0)
        return y;
    // Magnitudes blend geometrically, as ax^(1-m) * ay^m, and signs linearly: x = 0.25, y = 1 and
    // m = 0.5 give 0.5, while opposite signs at m = 0.5 cancel to 0. The second form avoids
    // dividing by a zero or denormal ax.
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    const double c =
        ax > std::numeric_limits<double>::min() ? ax * std::pow(ay / ax, m) : std::pow(ay, m) * std::pow(ax, 1.0 - m);
    const double sx = x < 0.0 ? -1.0 : 1.0;
    const double sy = y < 0.0 ? -1.0 : 1.0;
    return (sx + (sy - sx) * m) * c;
}

CSimpleWaveShaper::CSimpleWaveShaper(int32_t channels)
    : m_work(channels, channels, 0), m_processInfo(CProcessInfo::CreateForChannels(channels)), m_oversampler(channels, 2)
{
    m_transfer.channels = channels;
    AssignParamInfos(m_inputParams, ShaperParams());
}

void CSimpleWaveShaper::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    const int32_t inputs = m_inputsCount;
    const int32_t outputs = m_outputsCount;
    // Frames are processed in place, so the buffer needs room for the larger of the two channel
    // counts.
    m_work.ResizeChannelValues(inputs > outputs ? inputs : outputs, 0.0);
    m_work.ResizeInputCursors(inputs);
    m_work.ResizeOutputCursors(outputs);
    m_transfer.channels = outputs;
    m_oversampler.Setup(outputs, 2);
    int stages = 0;
    if (newRate != 0.0) {
        // Rounds the octaves missing up to 96 kHz: 48000 Hz gives k = 1 and one stage, 32000 Hz
        // gives log2(3) + 0.5 = 2.08 and two. Rates above 96 kHz still get one stage, and a rate
        // of 0 gets none.
        const int k = static_cast<int>(std::log2(std::max(96000.0 / newRate, 1.0)) + 0.5);
        stages = k < 2 ? 1 : 2;
    }
    m_oversampler.SetStages(stages, 3, true);
}

void CSimpleWaveShaper::OnReset()
{
    m_oversampler.Reset();
}

// Serves values and ramp increments alike, so each conversion must be free of offsets. A sum of
// drive steps becomes a product of threshold factors, and an increment of 0 gives the neutral
// factor 1.
CSimpleWaveShaper::CRampEntry CSimpleWaveShaper::ToInternal(const Containers::IConstValueVector<double>& values)
{
    CRampEntry entry;
    entry.shape = values.GetAt(0);
    entry.softness = values.GetAt(1) * 0.01;
    entry.rectify = values.GetAt(2) * -0.02;
    entry.threshold = FromdB(values.GetAt(3) * -6.0);
    entry.mix = values.GetAt(4) * 0.01;
    return entry;
}

void CSimpleWaveShaper::ApplyEntry()
{
    const CRampEntry& entry = m_ramp[0];
    m_transfer.mix = entry.mix;
    m_transfer.negativeFactor = 1.0 + entry.rectify;
    // Truncation of shape + 0.5, held to 0..2 (a NaN shape selects "Saturate").
    const double rounded = entry.shape + 0.5;
    // Capping before the cast keeps huge or infinite values out of the int conversion; 1.4 becomes
    // 1.9 and selects row 1.
    int index = rounded >= 1.0 ? static_cast<int>(rounded >= 3.0 ? 2.0 : rounded) : 0;
    if (index > 2)
        index = 2;
    const CShape& shape = kShapes[index];
    m_transfer.curve.SetShape(shape.xd, shape.yd, shape.xu, shape.yu, entry.softness, entry.threshold, shape.e);
}

void CSimpleWaveShaper::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (m_sampleRate == 0.0)
        return;
    // A list of another length leaves entry 0 as it was, and the curve is then rebuilt from that.
    if (values.GetCount() == kParamsCount)
        m_ramp[0] = ToInternal(values);
    ApplyEntry();
}

void CSimpleWaveShaper::ProcessAudio(const CProcessData& data) noexcept
{
    const int32_t inputs = m_inputsCount;
    const int32_t outputs = m_outputsCount;
    if (!SampleFrame::HasStreams(data, inputs, outputs))
        return;
    int orders = 0;
    if (data.variations != nullptr) {
        SetInputProperties(data.variations->GetStartProperties());
        const auto& ramps = data.variations->GetRampRates(kParamsKind);
        const int available = SampleFrame::RampOrders(*data.variations);
        for (int k = 0; k < available; ++k) {
            const auto& increments = ramps.GetAt(k);
            if (increments.GetCount() == kParamsCount)
                m_ramp[k + 1] = ToInternal(increments);
        }
        orders = available;
    }
    SampleFrame::BindStreams(m_work, data, inputs, outputs);
    double* frame = m_work.GetValues().GetData();
    const int32_t mask = m_work.GetMask();
    const int level = m_oversampler.GetStagesCount();
    // Held by reference, so a curve rebuilt by ApplyEntry inside the loop is already used for the
    // next frame.
    const CTransferFunction& transfer = m_transfer;
    const auto shape = [&transfer](double* values, int count) {
        for (int c = 0; c < count; ++c)
            values[c] = transfer.Evaluate(values[c]);
    };
    for (int32_t i = 0; i < data.samplesCount; ++i) {
        SampleFrame::ReadFrame(m_work, frame, inputs, outputs);
        m_oversampler.ProcessOversampledFrame(frame, m_transfer.channels, level, shape);
        SampleFrame::WriteFrame(m_work, frame, outputs);
        if (orders > 0) {
            // The higher order goes first: value 0, step 1 and second-order step 1 give step 2 and
            // value 2 after one sample, then 3 and 5. The threshold multiplies because its steps
            // are factors.
            for (int k = orders - 1; k >= 0; --k) {
                CRampEntry& to = m_ramp[k];
                const CRampEntry& step = m_ramp[k + 1];
                to.shape += step.shape;
                to.softness += step.softness;
                to.rectify += step.rectify;
                to.threshold *= step.threshold;
                to.mix += step.mix;
            }
            // Entries advance with every sample, but the curve is rebuilt only where the index has
            // no bit of the mask set; a mask of 7 would mean every eighth sample.
            if ((i & mask) == 0)
                ApplyEntry();
        }
    }
    // Loading the end values replaces what the ramp has accumulated, so rounding errors don't
    // carry into the next block.
    if (data.variations != nullptr)
        SetInputProperties(data.variations->GetEndProperties());
}

} // namespace Vesk::Audio::DSP::Filters
