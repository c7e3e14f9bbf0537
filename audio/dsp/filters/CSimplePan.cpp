/*
 * Pans a stereo signal by turning one position into a gain for each side. A new setting goes
 * through OnInputParamsChanged into m_ramp[0] and on to the two gains; entries 1 and 2 hold the
 * increment and its change while the pan ramps. ProcessAudio takes the cheapest of three paths:
 * passing a centred block on, scaling whole channels, or going frame by frame with the gains
 * recomputed as the position moves.
 */
#include "audio/dsp/filters/CSimplePan.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/FilterMakerInfo.h"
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
                                                  new DataModel::Objects::CParamValueToText("%+.0f", false, "{value}"), -100.0,
                                                  100.0, 0.0);
        return list;
    }();
    return infos;
}

} // namespace

CSimplePan::CSimplePan() : m_work(2, 2)
{
    DeclareSetUpOnlyLatency(); // none, ever
    ShareInputParamInfos(PanParamInfos());
}

CSimplePan::CSimplePan(const CSimplePan& other)
    : IFilter(other), TFilterShell(other), m_work(other.m_work), m_leftGain(other.m_leftGain), m_rightGain(other.m_rightGain)
{
    std::copy(std::begin(other.m_ramp), std::end(other.m_ramp), m_ramp);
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
    // The divisor is at least 1, so no position divides by zero. At p = 0.5, g is 2/3, which gives
    // left 1/3 and right 1; at p = -1 left is 1 and right 0.
    const double g = 1.0 / (1.0 + std::fabs(p));
    left = FlushSubnormalFloat(static_cast<float>((1.0 - p) * g));
    right = FlushSubnormalFloat(static_cast<float>((1.0 + p) * g));
}

} // namespace

void CSimplePan::UpdateGains()
{
    PanGains(m_ramp[0], m_leftGain, m_rightGain);
}

void CSimplePan::OnSetup(const CProcessSetup&, bool, double, double)
{
    // The work is sized for the channel counts of this set-up, which may differ from the two it
    // was constructed with; the frame path binds its cursors to it.
    SizeChannelWork(m_work, m_inputsCount, m_outputsCount);
}

void CSimplePan::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (m_sampleRate == 0.0 || values.GetCount() < 1)
        return;
    // The setting arrives in percent, while PanGains expects -1 to 1. The gains must follow at
    // once, because a block without a ramp uses them as they stand.
    m_ramp[0] = values.GetAt(0) * kPercent;
    UpdateGains();
}

void CSimplePan::ProcessAudio(const CProcessData& data) noexcept
{
    const int32_t n = data.samplesCount;
    // At the centre both gains are exactly 1, so the block can pass unscaled. With variations
    // present the pan may leave the centre within the block, so this path is not taken.
    if (data.variations == nullptr && m_ramp[0] == 0.0) {
        PassBlock(data);
        return;
    }
    if (!HasStreamsForSetup(data, m_inputsCount, m_outputsCount))
        return;

    // Both paths below end with EndParamRamps, and a new way out after this call needs it too.
    const int32_t orders = BeginParamRamps(*this, data, m_ramp, true, [](double rate) { return rate * kPercent; });

    // A steady pan on plain buffers: each channel scaled by its gain, vectorised; channels
    // beyond the second (and a mono set-up) pass unchanged.
    if (orders == 0 && CanRunByChannel(data, m_inputsCount, m_outputsCount)) {
        const bool stereo = m_outputsCount >= 2;
        for (int32_t c = 0; c < m_outputsCount; ++c) {
            // Input and output may be the same buffer; a channel that passes unchanged then needs
            // no copy.
            const float* in = data.inputs->GetAt(c).GetSamples();
            float* out = data.outputs->GetAt(c).GetSamplesForWriting();
            if (stereo && c < 2)
                ScaleChannel(in, out, n, c == 0 ? m_leftGain : m_rightGain);
            else if (in != out)
                std::copy(in, in + n, out);
        }
        EndParamRamps(*this, data);
        return;
    }
    BindChannelCursors(m_work, data, m_inputsCount, m_outputsCount);
    // Local copies stay in registers while the outputs are written.
    const bool stereo = m_outputsCount >= 2;
    double position = m_ramp[0];
    double increment = m_ramp[1];
    const double incrementStep = m_ramp[2];
    float left = m_leftGain;
    float right = m_rightGain;
    RunFrames(m_work, m_inputsCount, m_outputsCount, n, [&](float* frame, auto) {
        if (stereo) {
            frame[0] = FlushSubnormalFloat(frame[0] * left);
            frame[1] = FlushSubnormalFloat(frame[1] * right);
        }
        // The position moves after the frame is scaled, so the first frame still uses the gains
        // the block began with. From 0 with an increment of 0.001, 480 frames end at 0.48, where
        // the next block starts.
        if (orders > 0) {
            if (orders > 1)
                increment += incrementStep;
            position += increment;
            PanGains(position, left, right);
        }
    });
    // The gains already belong to the stored position, so UpdateGains need not run again before
    // the next block.
    m_ramp[0] = position;
    m_ramp[1] = increment;
    m_leftGain = left;
    m_rightGain = right;

    EndParamRamps(*this, data);
}

} // namespace Vesk::Audio::DSP::Filters
