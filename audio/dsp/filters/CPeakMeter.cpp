#include "audio/dsp/filters/CPeakMeter.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/filters/DenormalGuard.h"
#include "audio/dsp/filters/DirtyProperties.h"
#include "audio/dsp/filters/FilterMakerInfo.h"
#include "framework/core/core/CCharString.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamValueToText.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

using DataModel::Objects::CEnumToText;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::kParamBoolean;
using DataModel::Objects::kParamContinuous;
using DataModel::Objects::kParamTrigger;

constexpr double kMinusThousandLn10 = -2302.5850929940457;
constexpr double kMinusLn10 = -2.302585092994046;

CParamValueToText* WholeNumbers(const char* format = "%.0f")
{
    return new CParamValueToText(format, false, "{value}");
}

const CBaseCoreDSPFilter::ParamInfos& MeterParamInfos()
{
    static const CBaseCoreDSPFilter::ParamInfos infos = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(7, true);
        items[0] = CParamInfo(kParamContinuous, "Attack", "ms", nullptr, WholeNumbers(), 0.0, 1000.0, 0.0);
        items[1] = CParamInfo(kParamContinuous, "Hold", "ms", nullptr, WholeNumbers(), 0.0, 500.0, 0.0);
        items[2] = CParamInfo(kParamContinuous, "Release", "ms", nullptr, WholeNumbers(), 0.0, 3000.0, 400.0);
        items[3] = CParamInfo(kParamContinuous, "Meter Hold", "ms", nullptr, WholeNumbers(), 0.0, 3000.0, 1500.0);
        items[4] = CParamInfo(kParamContinuous, "Hold Reset Speed", "dB/s", nullptr, WholeNumbers(), 0.0, 60.0, 15.0);
        items[5] = CParamInfo(kParamTrigger, "Clip Reset", nullptr, "Resets the Clip Memory when value changes",
                              nullptr, 0.0, 1.0, 0.0);
        items[6] = CParamInfo(kParamTrigger, "Max Peak Reset", nullptr, "Resets the Max Value Memory when value changes",
                              nullptr, 0.0, 1.0, 0.0);
        return list;
    }();
    return infos;
}

double ToDecibels(double v, double floor)
{
    return v > 0.0 ? 20.0 * std::log10(v) : floor;
}

} // namespace

CPeakMeter::CPeakMeter(const Create& create)
    : m_ProcessInfo(create.channels, 0), m_Peaks(static_cast<size_t>(std::max(0, create.channels))),
      m_Holds(static_cast<size_t>(std::max(0, create.channels))),
      m_ResetWhenInactive(create.resetWhenInactive),
      m_Snapshot(static_cast<size_t>(2 * std::max(0, create.channels))), m_Floor(create.floor),
      m_Ceiling(create.ceiling), m_PeakMaxCeiling(create.peakMaxCeiling),
      m_OutputValues(4 * std::max(0, create.channels)), m_BuiltChannels(std::max(0, create.channels))
{
    AssignParamInfos(m_InputParams, MeterParamInfos());
    const CParamInfo peak(kParamContinuous, "Peak", "dB", nullptr, WholeNumbers("%+.1f"), create.floor,
                          create.ceiling, create.floor);
    const CParamInfo hold(kParamContinuous, "Peak Hold", "dB", nullptr, WholeNumbers("%+.1f"), create.floor,
                          create.ceiling, create.floor);
    const CParamInfo maximum(kParamContinuous, "Peak Max", "dB", nullptr, WholeNumbers("%+.1f"), create.floor,
                             create.peakMaxCeiling, create.floor);
    const CParamInfo clipped(kParamBoolean, "Clipped", nullptr, nullptr, new CEnumToText("No Clip;Clip", 0), 0.0,
                             1.0, 0.0);
    const DataModel::Objects::IConstParamInfo* templates[4] = {&peak, &hold, &maximum, &clipped};
    BuildChannelOutputInfos(templates, create.privateOutputs ? m_OutputPrivateParams : m_OutputParams,
                            create.channels, "(", ")");
}

CPeakMeter::CPeakMeter(const CPeakMeter& other)
    : IFilter(other), CBaseCoreDSPFilter(other), m_ProcessInfo(other.m_ProcessInfo),
      m_ReleaseCoefficient(other.m_ReleaseCoefficient), m_AttackCoefficient(other.m_AttackCoefficient),
      m_HoldLength(other.m_HoldLength), m_ReleaseLength(other.m_ReleaseLength), m_Peaks(other.m_Peaks),
      m_HoldReleaseCoefficient(other.m_HoldReleaseCoefficient),
      m_HoldAttackCoefficient(other.m_HoldAttackCoefficient), m_MeterHoldLength(other.m_MeterHoldLength),
      m_HoldFallLength(other.m_HoldFallLength), m_Holds(other.m_Holds), m_ClipReset(other.m_ClipReset),
      m_MaxReset(other.m_MaxReset), m_ResetWhenInactive(other.m_ResetWhenInactive), m_Snapshot(other.m_Snapshot),
      m_CurrentHalf(other.m_CurrentHalf), m_Floor(other.m_Floor), m_Ceiling(other.m_Ceiling),
      m_PeakMaxCeiling(other.m_PeakMaxCeiling), m_OutputValues(other.m_OutputValues), m_Channels(other.m_Channels),
      m_BuiltChannels(other.m_BuiltChannels), m_Rate(other.m_Rate)
{
    m_Tail.store(other.m_Tail.load());
}

CPeakMeter::~CPeakMeter()
{
    m_Buffer.ReleaseWorkerTask();
}

const IConstFilterProductInfo& CPeakMeter::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Peak Meter", "1.0", kFilterCopyright, "Peak Level Meter");
    return info;
}

void CPeakMeter::BuildChannelOutputInfos(const DataModel::Objects::IConstParamInfo* templates[4], ParamInfos& target,
                                         int32_t n, const char* open, const char* close)
{
    auto& items = target.GetVector();
    if (n <= 0) {
        items.SetCount(0, true);
        return;
    }
    items.SetCount(4 * n, true);
    for (int32_t k = 1; k <= n; ++k) {
        for (int j = 0; j < 4; ++j) {
            CParamInfo& info = items[4 * (k - 1) + j];
            info.CopyFrom(*templates[j]);
            if (n >= 2) {
                Core::CCharString name(templates[j]->GetName());
                Core::CCharString number;
                Core::IntToString(k, number);
                name.Append(open);
                name.AppendString(number);
                name.Append(close);
                info.SetName(name.GetString());
            }
        }
    }
}

void CPeakMeter::UpdateBallistics(const IConstFilterProperties& properties)
{
    const double r = m_Rate;
    if (r == 0.0 || !HasDirtyProperties(properties))
        return;
    const auto& v = properties.GetParamsValues();
    if (v.GetCount() < 7)
        return;
    const double A = v.GetAt(0), H = v.GetAt(1), R = v.GetAt(2), M = v.GetAt(3), S = v.GetAt(4);
    const double C = v.GetAt(5), X = v.GetAt(6);
    const double a = A * r * 0.001;
    m_HoldLength = static_cast<int32_t>(H * r * 0.001 + 0.5);
    const double q = R * r * 0.001;
    m_ReleaseLength = static_cast<int32_t>(q);
    m_ReleaseCoefficient = q != 0.0 ? std::exp(kMinusThousandLn10 / (R * r)) : 0.0;
    m_AttackCoefficient = a != 0.0 ? std::exp(kMinusThousandLn10 / (A * r)) : 0.0;
    m_MeterHoldLength = static_cast<int32_t>(M * r * 0.001);
    const double u = S / (r * 20.0);
    if (u != 0.0) {
        m_HoldFallLength = static_cast<int32_t>(1.0 / u);
        m_HoldReleaseCoefficient = std::exp(u * kMinusLn10);
    } else {
        m_HoldFallLength = 0;
        m_HoldReleaseCoefficient = 1.0;
    }
    m_HoldAttackCoefficient = 0.0;

    const bool clip = C > 0.5;
    if (clip != m_ClipReset) {
        m_ClipReset = clip;
        for (CChannelPeak& peak : m_Peaks)
            peak.clip = false;
    }
    const bool maxReset = X > 0.5;
    if (maxReset != m_MaxReset) {
        m_MaxReset = maxReset;
        for (CChannelPeak& peak : m_Peaks)
            peak.maximum = 0.0;
    }

    const double span = m_Ceiling - m_Floor;
    const int64_t t1 = m_HoldLength + (m_ReleaseLength != 0
                                           ? static_cast<int64_t>(m_ReleaseLength * std::fabs(span + 10.0) * 0.05)
                                           : 0);
    const int64_t t2 = m_MeterHoldLength + (m_HoldFallLength != 0
                                                ? static_cast<int64_t>(m_HoldFallLength * std::fabs(span) * 0.05)
                                                : 0);
    const int64_t cap = static_cast<int64_t>(10.0 * r);
    m_Tail.store(static_cast<int32_t>(std::min(std::max(t1, t2), cap)), std::memory_order_relaxed);
}

void CPeakMeter::SetInputProperties(const IConstFilterProperties& properties)
{
    if (!m_Buffer.HasWorkerTask()) {
        UpdateBallistics(properties);
        return;
    }
    if (m_Buffer.UpdateAsyncProperties(properties))
        m_Buffer.GetWorkerTask()->Trigger();
}

void CPeakMeter::MeasureBlock(const IAudioStreamVector& inputs, int32_t n)
{
    if (n < 1)
        return;
    const double floorLinear = std::pow(10.0, m_Floor * 0.05);
    const int32_t channels = std::min<int32_t>(static_cast<int32_t>(m_Peaks.size()), inputs.GetCount());
    for (int32_t c = 0; c < channels; ++c) {
        const IAudioStream& stream = inputs.GetAt(c);
        CChannelPeak& peak = m_Peaks[c];
        CChannelHold& hold = m_Holds[c];
        // A silent meter that already rests at the floor costs nothing.
        if (stream.IsSilent() && peak.value <= floorLinear && hold.value <= floorLinear)
            continue;
        const float* samples = stream.GetSamples();
        const int32_t stride = stream.GetStride();
        const int32_t count = std::min(n, stream.GetSamplesCount());
        for (int32_t i = 0; i < n; ++i) {
            // Beyond a short stream (or a silent one) the samples are zeros.
            const float s = (samples != nullptr && !stream.IsSilent() && i < count) ? samples[static_cast<int64_t>(i) * stride]
                                                                                  : 0.0f;
            const float magnitude = std::fabs(s);
            const double x = static_cast<double>(magnitude);
            double value = peak.value;
            if (x > value) {
                peak.counter = 0;
                value = (value - x) * m_AttackCoefficient + x;
            } else if (peak.counter < m_HoldLength) {
                ++peak.counter;
            } else {
                value = (value - x) * m_ReleaseCoefficient + x;
            }
            if (magnitude > 1.0f)
                peak.clip = true;
            value = FlushTinyDouble(value);
            peak.value = value;
            if (value > peak.maximum)
                peak.maximum = value;

            const double g = value;
            double held = hold.value;
            if (g > held) {
                hold.counter = 0;
                held = (held - g) * m_HoldAttackCoefficient + g;
            } else if (hold.counter < m_MeterHoldLength) {
                ++hold.counter;
            } else {
                held = (held - g) * m_HoldReleaseCoefficient + g;
            }
            hold.value = FlushTinyDouble(held);
        }
    }
}

void CPeakMeter::Publish(int32_t half)
{
    const size_t channels = m_Peaks.size();
    for (size_t c = 0; c < channels && half + c < m_Snapshot.size(); ++c) {
        CMeterSnapshot& entry = m_Snapshot[half + c];
        entry.peak = m_Peaks[c].value;
        entry.maximum = m_Peaks[c].maximum;
        entry.hold = m_Holds[c].value;
        entry.clip = m_Peaks[c].clip;
    }
}

void CPeakMeter::ResetLevels()
{
    for (CChannelPeak& peak : m_Peaks) {
        peak.counter = 0;
        peak.value = 0.0;
    }
    for (CChannelHold& hold : m_Holds) {
        hold.counter = 0;
        hold.value = 0.0;
    }
}

void CPeakMeter::ProcessAudio(const CProcessData& data)
{
    if (data.inputs == nullptr || data.outputs == nullptr)
        return;
    if (data.inputs->GetCount() < static_cast<int>(m_Peaks.size()))
        return;
    const bool worker = m_Buffer.HasWorkerTask();
    bool noted = false;
    if (data.variations) {
        if (worker) {
            const bool fromStart = m_Buffer.UpdateAsyncProperties(data.variations->GetStartProperties());
            const bool fromEnd = m_Buffer.UpdateAsyncProperties(data.variations->GetEndProperties());
            noted = fromStart || fromEnd;
        } else {
            UpdateBallistics(data.variations->GetStartProperties());
            UpdateBallistics(data.variations->GetEndProperties());
        }
    }
    if (m_ResetWhenInactive && data.reservedValue == 0) {
        OnReset();
    } else if (worker) {
        noted = m_Buffer.PushAsyncBlock(data) || noted;
    } else {
        MeasureBlock(*data.inputs, data.samplesCount);
        Publish(m_CurrentHalf);
    }
    if (worker && noted)
        m_Buffer.GetWorkerTask()->Trigger();
}

void CPeakMeter::ProcessAsyncBlocks()
{
    m_Buffer.PopAsyncBlock(0);
    if (m_Buffer.IsWorkerPending())
        ResetLevels();
    UpdateBallistics(m_Buffer.GetWorkerProperties());
    m_Buffer.GetWorkerProperties().ClearDirtyFlags();
    const CAsyncBlock& block = m_Buffer.GetWorkerBlock();
    MeasureBlock(block.streams, block.samplesCount);
    const int32_t channels = static_cast<int32_t>(m_Peaks.size());
    int32_t other;
    {
        std::lock_guard<System::CCriticalSection> guard(m_Buffer.GetResultsLock());
        other = m_CurrentHalf == 0 ? channels : 0;
    }
    Publish(other);
    std::lock_guard<System::CCriticalSection> guard(m_Buffer.GetResultsLock());
    m_CurrentHalf = other;
}

void CPeakMeter::OnSetup(const CProcessSetup& setup, bool, double newRate, double)
{
    m_Buffer.ReleaseWorkerTask();
    m_Rate = newRate;
    const int32_t channels = m_InputsCount;
    const int32_t previous = static_cast<int32_t>(m_Snapshot.size() / 2);
    m_Snapshot.resize(static_cast<size_t>(2 * channels));
    m_Snapshot.shrink_to_fit();
    m_Peaks.resize(static_cast<size_t>(channels));
    m_Peaks.shrink_to_fit();
    m_Holds.resize(static_cast<size_t>(channels));
    m_Holds.shrink_to_fit();
    if (m_CurrentHalf != 0)
        m_CurrentHalf = channels;
    for (int32_t c = 0; c < channels; ++c) {
        CMeterSnapshot& entry = m_Snapshot[m_CurrentHalf + c];
        entry.peak = 0.0;
        entry.maximum = 0.0;
        entry.hold = 0.0;
        if (c >= previous)
            entry.clip = false;
    }
    for (int32_t c = channels; c < m_BuiltChannels; ++c) {
        m_OutputValues.SetValue(4 * c, m_Floor);
        m_OutputValues.SetValue(4 * c + 1, m_Floor);
        m_OutputValues.SetValue(4 * c + 2, m_Floor);
        m_OutputValues.SetValue(4 * c + 3, 0.0);
    }
    m_Channels = channels;
    if (channels >= kWorkerChannels) {
        m_Buffer.SetupAsyncBlockBuffer(channels, setup.maxBlockSize, 2);
        m_Buffer.InitAsyncProperties(*this);
        m_Buffer.StartWorkerTask(m_Command);
    } else {
        m_Buffer.SetupAsyncBlockBuffer(0, 0, 0);
    }
}

void CPeakMeter::OnReset()
{
    if (m_Buffer.HasWorkerTask()) {
        if (m_Buffer.TrySetPending())
            m_Buffer.GetWorkerTask()->Trigger();
        return;
    }
    ResetLevels();
}

void CPeakMeter::ComputeFromSnapshot()
{
    const int32_t channels = std::min<int32_t>(m_Channels, m_BuiltChannels);
    const double floor = m_Floor;
    const auto clamp = [floor](double x, double lo, double hi) { return std::max(lo, std::min(hi, std::max(floor, x))); };
    for (int32_t c = 0; c < channels && m_CurrentHalf + c < static_cast<int32_t>(m_Snapshot.size()); ++c) {
        const CMeterSnapshot& e = m_Snapshot[m_CurrentHalf + c];
        m_OutputValues.SetValue(4 * c, clamp(ToDecibels(e.peak, floor), floor, m_Ceiling));
        m_OutputValues.SetValue(4 * c + 1, clamp(ToDecibels(e.hold, floor), floor, m_Ceiling));
        m_OutputValues.SetValue(4 * c + 2, clamp(ToDecibels(e.maximum, floor), floor, m_PeakMaxCeiling));
        m_OutputValues.SetValue(4 * c + 3, e.clip ? 1.0 : 0.0);
    }
}

void CPeakMeter::ComputeOutputParams()
{
    if (m_Buffer.HasWorkerTask()) {
        std::lock_guard<System::CCriticalSection> guard(m_Buffer.GetResultsLock());
        ComputeFromSnapshot();
    } else {
        ComputeFromSnapshot();
    }
}

const FilterValues::Params& CPeakMeter::GetOutputParamsValues() const
{
    return m_OutputParams.GetCount() > 0 ? m_OutputValues : CBaseCoreDSPFilter::GetOutputParamsValues();
}

const FilterValues::Params& CPeakMeter::GetPrivateOutputParamsValues() const
{
    return m_OutputPrivateParams.GetCount() > 0 ? m_OutputValues : CBaseCoreDSPFilter::GetPrivateOutputParamsValues();
}

} // namespace Vesk::Audio::DSP::Filters
