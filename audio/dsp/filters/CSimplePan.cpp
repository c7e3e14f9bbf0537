#include "audio/dsp/filters/CSimplePan.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/filters/DenormalGuard.h"
#include "audio/dsp/filters/FilterMakerInfo.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "audio/dsp/filters/RampedParamBlock.h"
#include "framework/datamodel/objects/CParamValueToText.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

const CBaseCoreDSPFilter::ParamInfos& PanParamInfos()
{
    static const CBaseCoreDSPFilter::ParamInfos infos = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(1, true);
        items[0] = DataModel::Objects::CParamInfo(DataModel::Objects::kParamContinuous, "Pan", "%", nullptr,
                                                  new DataModel::Objects::CParamValueToText("%+.0f", false, "{value}"),
                                                  -100.0, 100.0, 0.0);
        return list;
    }();
    return infos;
}

} // namespace

CSimplePan::CSimplePan() : m_Work(2, 2)
{
    AssignParamInfos(m_InputParams, PanParamInfos());
}

CSimplePan::CSimplePan(const CSimplePan& other)
    : IFilter(other), CBaseCoreDSPFilter(other), m_Work(other.m_Work), m_LeftGain(other.m_LeftGain),
      m_RightGain(other.m_RightGain)
{
    std::copy(std::begin(other.m_Ramp), std::end(other.m_Ramp), m_Ramp);
}

const IConstFilterProductInfo& CSimplePan::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Pan", "1.0", kFilterCopyright, nullptr);
    return info;
}

const IProcessInfo& CSimplePan::GetProcessInfo() const
{
    static const CProcessInfo info(2, 2);
    return info;
}

namespace {

// The pan law: the side of the pan stays at unity, the other falls to (1 - |p|) / (1 + |p|).
inline void PanGains(double p, float& left, float& right)
{
    const double g = 1.0 / (1.0 + std::fabs(p));
    left = FlushSubnormalFloat(static_cast<float>((1.0 - p) * g));
    right = FlushSubnormalFloat(static_cast<float>((1.0 + p) * g));
}

} // namespace

void CSimplePan::UpdateGains()
{
    PanGains(m_Ramp[0], m_LeftGain, m_RightGain);
}

void CSimplePan::OnSetup(const CProcessSetup&, bool, double, double)
{
    SizeChannelWork(m_Work, m_InputsCount, m_OutputsCount);
}

void CSimplePan::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (m_SampleRate == 0.0 || values.GetCount() < 1)
        return;
    m_Ramp[0] = values.GetAt(0) * kPercent;
    UpdateGains();
}

void CSimplePan::ProcessAudio(const CProcessData& data)
{
    const int32_t n = data.samplesCount;
    if (data.variations == nullptr && m_Ramp[0] == 0.0) {
        PassBlock(data);
        return;
    }
    if (!HasStreamsForSetup(data, m_InputsCount, m_OutputsCount))
        return;

    const int32_t orders = BeginParamRamps(*this, data, m_Ramp, true, [](double rate) { return rate * kPercent; });

    // A steady pan on plain buffers: each channel scaled by its gain, vectorised; channels
    // beyond the second (and a mono set-up) pass unchanged.
    if (orders == 0 && CanRunByChannel(data, m_InputsCount, m_OutputsCount)) {
        const bool stereo = m_OutputsCount >= 2;
        for (int32_t c = 0; c < m_OutputsCount; ++c) {
            const float* in = data.inputs->GetAt(c).GetSamples();
            float* out = data.outputs->GetAt(c).GetSamplesForWriting();
            if (stereo && c < 2)
                ScaleChannel(in, out, n, c == 0 ? m_LeftGain : m_RightGain);
            else if (in != out)
                std::copy(in, in + n, out);
        }
        EndParamRamps(*this, data);
        return;
    }
    BindChannelCursors(m_Work, data, m_InputsCount, m_OutputsCount);
    // Local copies stay in registers while the outputs are written.
    const bool stereo = m_OutputsCount >= 2;
    double position = m_Ramp[0];
    double increment = m_Ramp[1];
    const double incrementStep = m_Ramp[2];
    float left = m_LeftGain;
    float right = m_RightGain;
    RunFrames(m_Work, m_InputsCount, m_OutputsCount, n, [&](float* frame, auto) {
        if (stereo) {
            frame[0] = FlushSubnormalFloat(frame[0] * left);
            frame[1] = FlushSubnormalFloat(frame[1] * right);
        }
        if (orders > 0) {
            if (orders > 1)
                increment += incrementStep;
            position += increment;
            PanGains(position, left, right);
        }
    });
    m_Ramp[0] = position;
    m_Ramp[1] = increment;
    m_LeftGain = left;
    m_RightGain = right;

    EndParamRamps(*this, data);
}

} // namespace Vesk::Audio::DSP::Filters
