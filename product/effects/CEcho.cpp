#include "product/effects/CEcho.h"

#include <cmath>
#include <limits>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterKinds.h"
#include "audio/dsp/filters/DenormalGuard.h"
#include "audio/dsp/filters/FilterMakerInfo.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "audio/dsp/filters/RampedParamBlock.h"
#include "audio/dsp/filters/SampleFrameDriver.h"
#include "framework/math/FunctionsLibrary.h"

namespace Vesk::Audio::DSP::Filters {

using DataModel::Objects::kParamBoolean;
using DataModel::Objects::kParamInteger;

namespace {

// 10 x ln 10: the remaining gap of a glide falls to a tenth in 100 ms.
constexpr double kGlidePerSecond = 23.025850929940457;

} // namespace

CEcho::CEcho(const Create& create)
    : m_line(create.channels), m_maxDelay(create.maxDelay > 0.0 ? create.maxDelay : 0.0), m_channels(create.channels),
      m_work(create.channels, create.channels, 0), m_processInfo(CProcessInfo::CreateForChannels(create.channels))
{
    auto& items = m_inputParams.GetVector();
    items.SetCount(kParamsCount, true);
    items[kDelayParam] = MakeDelayTimeParamInfo(m_maxDelay);
    items[kSyncDelayParam] = MakeSyncDelayParamInfo();
    items[kFeedbackParam] = MakePercentParamInfo("Feedback", 0.0, 100.0, 0.0, "%.0f");
    items[kMixParam] = MakePercentParamInfo("Mix", 0.0, 100.0, 50.0, "%.0f");
    items[kSyncParam] = MakeSwitchParamInfo("Sync", kParamInteger, false);
    items[kGainParam] = MakeOutputGainParamInfo();
    items[kSpilloverParam] = MakeSwitchParamInfo("Spillover", kParamBoolean, true);
    items[kQuietModeParam] = MakeSwitchParamInfo("Quiet Mode", kParamBoolean, true);
}

const IConstFilterProductInfo& CEcho::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Echo", "1.3", kFilterCopyright, "", kFilterProductCode, "");
    return info;
}

int32_t CEcho::GetTailSize() const
{
    const double gain = std::fabs(m_lastLoopGain);
    if (gain > 0.99)
        return -1;
    if (gain == 0.0)
        return 0;
    const double tail = std::floor(m_maxDelay * 0.001 * m_sampleRate * 4.5 / -std::log(gain) + 0.5);
    return tail < double(std::numeric_limits<int32_t>::max()) ? static_cast<int32_t>(tail) : std::numeric_limits<int32_t>::max();
}

void CEcho::ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const
{
    set[kDelaySlot] = ValueAt(values, kDelayParam) * 0.001 * m_sampleRate;
    set[kSyncIndexSlot] = ValueAt(values, kSyncDelayParam);
    set[kFeedbackSlot] = ValueAt(values, kFeedbackParam) * 0.01;
    set[kMixSlot] = ValueAt(values, kMixParam) * 0.01;
    set[kSyncSlot] = ValueAt(values, kSyncParam);
    set[kGainSlot] = Math::FunctionsLibrary::FromdB(ValueAt(values, kGainParam));
}

void CEcho::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (m_sampleRate == 0.0)
        return;
    ConvertParams(values, m_sets[0]);
    m_spillover = ValueAt(values, kSpilloverParam) > 0.5;
    m_quiet = ValueAt(values, kQuietModeParam) > 0.5;
    UpdateDerived();
}

void CEcho::UpdateDerived() noexcept
{
    const double* set = m_sets[0];
    m_line.wetGain = set[kMixSlot] * set[kGainSlot];
    m_line.dryGain = set[kGainSlot] - m_line.wetGain;
    m_feedback = std::fmax(-kMaxLoopGain, std::fmin(kMaxLoopGain, set[kFeedbackSlot]));
    if (std::isnan(m_feedback))
        m_feedback = 0.0;
    m_syncOn = set[kSyncSlot] > 0.5;
    const double wanted = m_syncOn ? SyncedDelaySamples(set[kSyncIndexSlot], m_quarterNotesPerSample) : set[kDelaySlot];
    // Held within what the rings keep: a longer delay (tempo-synced ones can be) would wrap
    // around the ring and read a far more recent sample.
    m_targetDelay = wanted > 0.0 ? std::fmin(wanted, m_longestDelay) : 0.0;
    if (m_quiet && m_targetDelay != m_currentDelay)
        m_fade.StartFadeOut();
}

void CEcho::UpdateTempo(const ITransportInfo* transport) noexcept
{
    if (transport == nullptr)
        return;
    const double q = ReadQuarterNotesPerSample(transport, m_sampleRate);
    if (q == m_quarterNotesPerSample)
        return;
    const bool first = m_quarterNotesPerSample == 0.0;
    m_quarterNotesPerSample = q;
    if (!m_syncOn)
        return;
    UpdateDerived();
    if (first)
        ResetDelayLine(false);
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
    SizeChannelWork(m_work, m_inputsCount, m_outputsCount);
    const int32_t processed = m_inputsCount < m_outputsCount ? m_inputsCount : m_outputsCount;
    m_line.rings.Resize(processed);
    m_ready = m_line.rings.SizeFor(m_maxDelay * 0.001 * newRate);
    m_longestDelay = m_ready && processed > 0 ? static_cast<double>(m_line.rings[0].GetSize() - 1) : 0.0;
    m_glide = newRate > 0.0 ? 1.0 - std::exp(-kGlidePerSecond / newRate) : 1.0;
    m_fade.SetSampleRate(newRate);
}

void CEcho::AdvanceRamp(int orders) noexcept
{
    for (int k = orders - 1; k >= 0; --k)
        for (int i = 0; i < kSlotsCount; ++i) {
            if (i == kGainSlot)
                m_sets[k][i] *= m_sets[k + 1][i];
            else
                m_sets[k][i] += m_sets[k + 1][i];
        }
}

void CEcho::StepFrame(double* frame) noexcept
{
    if (m_quiet) {
        if (m_fade.Advance())
            PlaceDelay();
        m_line.loopGain = m_fade.gain * m_feedback;
    } else {
        m_currentDelay = FlushTinyDouble(m_currentDelay + (m_targetDelay - m_currentDelay) * m_glide);
        m_line.SetDelay(m_currentDelay);
        m_line.loopGain = m_feedback;
    }
    m_lastLoopGain = m_line.loopGain;
    m_line.ProcessFrame(frame);
}

void CEcho::RunFrames(const CProcessData& data, int orders) noexcept
{
    double* frame = m_work.GetValues().GetData();
    for (int32_t i = 0; i < data.samplesCount; ++i) {
        SampleFrame::ReadFrame(m_work, frame, m_inputsCount, m_outputsCount);
        StepFrame(frame);
        SampleFrame::WriteFrame(m_work, frame, m_outputsCount);
        if (orders > 0) {
            AdvanceRamp(orders);
            UpdateDerived();
        }
    }
}

void CEcho::ProcessAudio(const CProcessData& data) noexcept
{
    if (!SampleFrame::HasStreams(data, m_inputsCount, m_outputsCount))
        return;
    if (!m_ready) {
        PassBlock(data); // rings too large to allocate: the input passes unchanged
        return;
    }
    int orders = 0;
    if (data.variations != nullptr) {
        SetInputProperties(data.variations->GetStartProperties());
        orders = SampleFrame::RampOrders(*data.variations);
        const auto& ramps = data.variations->GetRampRates(kParamsKind);
        for (int k = 0; k < orders; ++k)
            ConvertParams(ramps.GetAt(k), m_sets[k + 1]);
        const IConstFilterProperties& end = data.variations->GetEndProperties();
        const auto& flags = end.GetDirtyFlags(kParamsKind);
        if (flags.GetCount() > kQuietModeParam && flags.GetAt(kQuietModeParam).IsDirty())
            m_quiet = ValueAt(end.GetParamsValues(), kQuietModeParam) > 0.5;
    }
    SampleFrame::BindStreams(m_work, data, m_inputsCount, m_outputsCount);
    UpdateTempo(data.transport);
    if (!m_started) {
        PlaceDelay();
        m_started = true;
    }
    RunFrames(data, orders);
    if (data.variations != nullptr)
        SetInputProperties(data.variations->GetEndProperties());
}

} // namespace Vesk::Audio::DSP::Filters
