#include "audio/dsp/filters/CSpectrumAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/filters/DirtyProperties.h"
#include "audio/dsp/filters/FilterMakerInfo.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/system/CRandomState.h"
#include "framework/datamodel/objects/CCurveInfo.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/math/CConstantFunction.h"
#include "framework/math/CFunctionMTRefCountProxy.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::kParamContinuous;
using DataModel::Objects::kParamInteger;

constexpr double kFloor = -200.0;
constexpr double kHighestFrequency = 22000.0;

const CBaseCoreDSPFilter::ParamInfos& AnalyzerParamInfos()
{
    static const CBaseCoreDSPFilter::ParamInfos infos = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(7, true);
        items[0] = CParamInfo(kParamInteger, "Precision", nullptr, "Precision of the audio to frequencies transform.",
                              new CParamValueToText("%.0f", false, "{value}"), 1.0, 10.0, 7.0);
        items[1] = CParamInfo(kParamContinuous, "Speed", "%", nullptr, new CParamValueToText("%.2f", false, "{value}"),
                              0.0, 200.0, 100.0);
        items[2] = CParamInfo(kParamContinuous, "Attack", "ms", nullptr, nullptr, 0.0, 5000.0, 0.0);
        items[3] = CParamInfo(kParamContinuous, "Release", "ms", nullptr, nullptr, 0.0, 5000.0, 300.0);
        items[4] = CParamInfo(kParamContinuous, "Peak Reset", "dB/s", nullptr, nullptr, 0.0, 60.0, 0.0);
        items[5] = CParamInfo(kParamContinuous, "Abs Threshold", "dB", nullptr, nullptr, -120.0, 0.0, -120.0);
        items[6] = CParamInfo(kParamContinuous, "Rel Threshold", "%", nullptr, nullptr, 0.0, 100.0, 0.0);
        return list;
    }();
    return infos;
}

// The shared constant every unmeasured curve is a clone of.
const Math::CConstantFunction& SharedFloorFunction()
{
    static const Math::CConstantFunction function(kFloor);
    return function;
}

void ReleaseFunction(void* function)
{
    delete static_cast<Math::IFunction*>(function);
}

} // namespace

CSpectrumAnalyzer::CSpectrumAnalyzer(const Create& create)
    : m_ProcessInfo(CProcessInfo::CreateForInputs(create.channels)), m_MinFrequency(create.minFrequency),
      m_MaxFrequency(create.maxFrequency), m_MinGain(create.minGain),
      m_SumMode(create.channels != 1 && create.sumChannels), m_RandomPhase(create.framePhase < 0.0),
      m_FramePhase(std::min(create.framePhase, 1.0)), m_AnalyseOnlyWhileActive(create.analyseOnlyWhileActive)
{
    AssignParamInfos(m_InputParams, AnalyzerParamInfos());
    const int channels = std::max(0, create.channels);
    m_Analyzers.resize(m_SumMode ? 1 : static_cast<size_t>(channels));
    for (Analyzer& analyzer : m_Analyzers)
        analyzer.SetFramePhase(m_RandomPhase ? 0.0 : m_FramePhase);
    m_AnalyzersCount.store(static_cast<int32_t>(m_Analyzers.size()));
    m_CurveValues.items.assign(static_cast<size_t>(2 * channels), nullptr);
    m_CurveFlags.GetVector().SetCount(2 * channels, false);
    InitCurveInfos(create);
    InitAnalysis();
}

CSpectrumAnalyzer::CSpectrumAnalyzer(const CSpectrumAnalyzer& other)
    : IFilter(other), CBaseCoreDSPFilter(other), m_ProcessInfo(other.m_ProcessInfo), m_Analyzers(other.m_Analyzers),
      m_MinFrequency(other.m_MinFrequency), m_MaxFrequency(other.m_MaxFrequency), m_MinGain(other.m_MinGain),
      m_SumMode(other.m_SumMode), m_ChannelScale(other.m_ChannelScale), m_RandomPhase(other.m_RandomPhase),
      m_FramePhase(other.m_FramePhase), m_AnalyseOnlyWhileActive(other.m_AnalyseOnlyWhileActive),
      m_WorkerRate(other.m_WorkerRate)
{
    m_AnalyzersCount.store(static_cast<int32_t>(m_Analyzers.size()));
    m_CurveValues.items.assign(other.m_CurveValues.items.size(), nullptr);
    m_CurveFlags.GetVector().SetCount(other.m_CurveFlags.GetCount(), false);
    for (int i = 0; i < m_CurveFlags.GetCount(); ++i)
        if (const_cast<CSpectrumAnalyzer&>(other).m_CurveFlags.GetAt(i).IsDirty())
            m_CurveFlags.GetAt(i).SetDirty();
    InitAnalysis();
}

CSpectrumAnalyzer::~CSpectrumAnalyzer()
{
    m_Buffer.ReleaseWorkerTask();
    ReleasePending();
    for (const Math::IFunction* value : m_CurveValues.items)
        if (value != m_DefaultCurve.get())
            delete value;
    m_CurveValues.items.clear();
    m_Buffer.FreeAsyncBlockBuffer();
}

const IConstFilterProductInfo& CSpectrumAnalyzer::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Spectrum Analyzer", "1.0", kFilterCopyright,
                                         "Spectrum Analyzer");
    return info;
}

void CSpectrumAnalyzer::InitCurveInfos(const Create& create)
{
    const CParamInfo instantX(kParamContinuous, "Frequency", "Hz", nullptr, nullptr, create.minFrequency,
                              create.maxFrequency, create.minFrequency);
    const CParamInfo maxX(kParamContinuous, "Frequency", "Hz", nullptr, nullptr, 10.0, 22000.0, 10.0);
    const CParamInfo gain(kParamContinuous, "Gain", "dB", nullptr, nullptr, create.minGain, 0.0, create.minGain);
    const CCurveInfo instant("Instant Spectrum", nullptr, instantX, gain, nullptr);
    const CCurveInfo peak("Max Spectrum", nullptr, maxX, gain, nullptr);
    auto& items = m_OutputCurves.GetVector();
    if (create.channels == 1 || m_SumMode) {
        items.SetCount(2, true);
        items[0].CopyFrom(instant);
        items[1].CopyFrom(peak);
        return;
    }
    const int channels = std::max(0, create.channels);
    items.SetCount(2 * channels, true);
    for (int k = 1; k <= channels; ++k) {
        Core::CCharString number;
        Core::IntToString(k, number);
        const CCurveInfo* templates[2] = {&instant, &peak};
        for (int j = 0; j < 2; ++j) {
            CCurveInfo& info = items[2 * (k - 1) + j];
            info.CopyFrom(*templates[j]);
            Core::CCharString name(templates[j]->GetName());
            name.Append("(");
            name.AppendString(number);
            name.Append(")");
            info.SetName(name.GetString());
        }
    }
}

void CSpectrumAnalyzer::PrepareAnalyzer(Analyzer& analyzer, double phase) const
{
    analyzer.SetShrink(false);
    analyzer.SetFloor(kFloor);
    if (m_RandomPhase)
        analyzer.SetFramePhase(phase);
}

void CSpectrumAnalyzer::InitAnalysis()
{
    m_DefaultCurve.reset(SharedFloorFunction().Clone());
    for (const Math::IFunction*& value : m_CurveValues.items)
        value = m_DefaultCurve.get();
    System::CRandomState random;
    System::SeedRandomEngine(random);
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(random.GetEngine());
    for (Analyzer& analyzer : m_Analyzers)
        PrepareAnalyzer(analyzer, u);
}

bool CSpectrumAnalyzer::ComputeAnalysisSettings(const IConstFilterProperties& properties, double rate,
                                                CSettings& settings)
{
    if (rate == 0.0 || !HasDirtyProperties(properties))
        return false;
    const auto& v = properties.GetParamsValues();
    if (v.GetCount() < 7)
        return false;
    const int precision = static_cast<int>(std::clamp(v.GetAt(0), 0.0, 24.0));
    const double wanted = std::ldexp(1.0, precision + 4) * rate / 44100.0 + 0.5;
    const int d = wanted >= 1073741824.0 ? 1073741824 : static_cast<int>(wanted);
    int e = 2;
    while (e < d)
        e <<= 1;
    // e is d itself when d is a power of two of at least 2, else the next power of two above it.
    settings.frameLength = (e / 2 + e) / 2 < d ? e : e / 2;
    const int n = settings.frameLength;
    settings.overlap = static_cast<int>(std::max(1.0, n * (1.0 + 0.095 * v.GetAt(1)) / rate) + 0.5);
    settings.attack = static_cast<int>(v.GetAt(2) * 0.001 * rate);
    settings.release = static_cast<int>(v.GetAt(3) * 0.001 * rate);
    settings.absoluteThreshold = v.GetAt(5);
    settings.relativeThreshold = v.GetAt(6) * 0.01;
    settings.peakDecay = v.GetAt(4) / rate;
    return true;
}

void CSpectrumAnalyzer::Wake()
{
    if (System::IPoolWorkerTask* task = m_Buffer.GetWorkerTask())
        task->Trigger();
}

void CSpectrumAnalyzer::SetInputProperties(const IConstFilterProperties& properties)
{
    if (m_Buffer.UpdateAsyncProperties(properties))
        Wake();
}

void CSpectrumAnalyzer::OnProcessSkipped(int32_t samples)
{
    if (samples > 0)
        m_Buffer.SkipAsyncSamples(samples);
}

void CSpectrumAnalyzer::OnReset()
{
    m_Buffer.TrySetPending();
}

void CSpectrumAnalyzer::ProcessAudio(const CProcessData& data)
{
    if (data.inputs && !m_SumMode && data.inputs->GetCount() < static_cast<int>(m_Analyzers.size()))
        return;
    bool changed = false;
    if (data.variations) {
        const bool fromStart = m_Buffer.UpdateAsyncProperties(data.variations->GetStartProperties());
        const bool fromEnd = m_Buffer.UpdateAsyncProperties(data.variations->GetEndProperties());
        changed = fromStart || fromEnd;
    }
    if (m_AnalyseOnlyWhileActive && data.reservedValue == 0)
        m_Buffer.TrySetPending();
    else
        changed = m_Buffer.PushAsyncBlock(data) || changed;
    if (changed)
        Wake();
}

void CSpectrumAnalyzer::OnSetup(const CProcessSetup& setup, bool, double newRate, double)
{
    m_Buffer.ReleaseWorkerTask();
    m_WorkerRate = newRate;
    const int32_t inputs = m_InputsCount;
    if (m_SumMode) {
        m_ChannelScale = inputs > 0 ? 1.0f / static_cast<float>(inputs) : 1.0f;
    } else if (inputs != static_cast<int32_t>(m_Analyzers.size())) {
        const size_t old = m_Analyzers.size();
        m_Analyzers.resize(static_cast<size_t>(std::max(0, inputs)));
        const double phase = old > 0 ? m_Analyzers[0].GetFramePhase() : 0.0;
        for (size_t i = old; i < m_Analyzers.size(); ++i) {
            m_Analyzers[i].SetFramePhase(m_RandomPhase ? phase : m_FramePhase);
            PrepareAnalyzer(m_Analyzers[i], phase);
        }
        m_AnalyzersCount.store(static_cast<int32_t>(m_Analyzers.size()), std::memory_order_release);
    }
    m_Buffer.SetupAsyncBlockBuffer(inputs, setup.maxBlockSize, 2);
    m_Buffer.InitAsyncProperties(*this);
    m_Buffer.RunPostedCalls();
    {
        std::lock_guard<System::CCriticalSection> guard(m_Buffer.GetResultsLock());
        ReleasePending();
        m_PendingInstant.assign(m_Analyzers.size(), nullptr);
        m_PendingMax.assign(m_Analyzers.size(), nullptr);
        m_NewCurves = false;
    }
    m_Buffer.StartWorkerTask(m_Command);
}

void CSpectrumAnalyzer::ReleasePending()
{
    for (Math::IFunction*& f : m_PendingInstant) {
        delete f;
        f = nullptr;
    }
    for (Math::IFunction*& f : m_PendingMax) {
        delete f;
        f = nullptr;
    }
}

void CSpectrumAnalyzer::AnalyzeAsyncBlocks()
{
    m_Buffer.PopAsyncBlock(0);
    if (m_Buffer.IsWorkerPending())
        for (Analyzer& analyzer : m_Analyzers)
            analyzer.Reset();

    CSettings settings;
    CFilterProperties& properties = m_Buffer.GetWorkerProperties();
    const double rate = m_WorkerRate;
    if (ComputeAnalysisSettings(properties, rate, settings)) {
        properties.ClearDirtyFlags();
        for (Analyzer& analyzer : m_Analyzers) {
            analyzer.Configure(settings.frameLength, settings.overlap, rate, settings.attack, settings.release,
                               kHighestFrequency);
            analyzer.SetAbsoluteThreshold(settings.absoluteThreshold, true);
            analyzer.SetRelativeThreshold(settings.relativeThreshold, true);
            analyzer.SetPeakDecay(settings.peakDecay);
        }
        if (!m_Analyzers.empty()) {
            const double floor = std::fabs(m_Analyzers[0].GetFloor());
            const double release = m_Analyzers[0].GetReleaseTime();
            const int64_t d = settings.peakDecay > 0.00001 ? static_cast<int64_t>(floor / settings.peakDecay) : 0;
            const int64_t tail = std::max<int64_t>(d, static_cast<int64_t>(release * floor * 0.05)) +
                                 2 * static_cast<int64_t>(settings.frameLength);
            m_Tail.store(static_cast<int32_t>(std::min<int64_t>(tail, INT32_MAX)), std::memory_order_relaxed);
        }
    }

    const CAsyncBlock& block = m_Buffer.GetWorkerBlock();
    const int32_t n = block.samplesCount;
    if (n > 0) {
        const auto& streams = block.streams;
        if (block.restartPending) {
            for (Analyzer& analyzer : m_Analyzers)
                analyzer.SkipSamples(n);
        } else if (m_SumMode) {
            if (!m_Analyzers.empty()) {
                Analyzer& analyzer = m_Analyzers[0];
                const int channels = streams.GetCount();
                for (int32_t i = 0; i < n; ++i) {
                    float x = 0.0f;
                    for (int c = 0; c < channels; ++c) {
                        const IAudioStream& stream = streams.GetAt(c);
                        const float* samples = stream.GetSamples();
                        if (samples != nullptr && !stream.IsSilent() && i < stream.GetSamplesCount())
                            x += samples[static_cast<int64_t>(i) * stream.GetStride()];
                    }
                    analyzer.AddSample(x * m_ChannelScale);
                }
            }
        } else {
            const int channels = std::min<int>(streams.GetCount(), static_cast<int>(m_Analyzers.size()));
            for (int c = 0; c < channels; ++c) {
                const IAudioStream& stream = streams.GetAt(c);
                const float* samples = stream.GetSamples();
                const bool silent = samples == nullptr || stream.IsSilent();
                const int32_t count = stream.GetSamplesCount();
                for (int32_t i = 0; i < n; ++i)
                    m_Analyzers[c].AddSample(!silent && i < count ? samples[static_cast<int64_t>(i) * stream.GetStride()]
                                                                  : 0.0f);
            }
        }

        const size_t count = m_Analyzers.size();
        for (size_t i = 0; i < count; ++i) {
            if (!m_Analyzers[i].UpdateCurves())
                continue;
            Math::IFunction* instant =
                new Math::CFunctionMTRefCountProxy(new Analyzer::Curve(m_Analyzers[i].GetInstantCurve()));
            Math::IFunction* peak = new Math::CFunctionMTRefCountProxy(new Analyzer::Curve(m_Analyzers[i].GetPeakCurve()));
            std::lock_guard<System::CCriticalSection> guard(m_Buffer.GetResultsLock());
            if (i < m_PendingInstant.size()) {
                if (m_PendingInstant[i])
                    m_Buffer.PostCall(m_PendingInstant[i], ReleaseFunction);
                if (m_PendingMax[i])
                    m_Buffer.PostCall(m_PendingMax[i], ReleaseFunction);
                m_PendingInstant[i] = instant;
                m_PendingMax[i] = peak;
                m_NewCurves = true;
            } else {
                delete instant;
                delete peak;
            }
        }
    }
    m_Buffer.RunPostedCalls();
}

bool CSpectrumAnalyzer::UpdateOutputData()
{
    std::lock_guard<System::CCriticalSection> guard(m_Buffer.GetResultsLock());
    const bool hadNew = m_NewCurves;
    auto& values = m_CurveValues.items;
    const Math::IFunction* fallback = m_DefaultCurve.get();
    const auto replace = [&](size_t index, const Math::IFunction* function) {
        if (index >= values.size()) {
            delete function;
            return;
        }
        if (values[index] != fallback)
            m_Buffer.PostCall(const_cast<Math::IFunction*>(values[index]), ReleaseFunction);
        values[index] = function;
        m_CurveFlags.GetAt(static_cast<int>(index)).SetDirty();
    };
    if (hadNew) {
        for (size_t i = 0; i < m_PendingInstant.size(); ++i) {
            if (m_PendingInstant[i])
                replace(2 * i, m_PendingInstant[i]);
            if (m_PendingMax[i])
                replace(2 * i + 1, m_PendingMax[i]);
            m_PendingInstant[i] = nullptr;
            m_PendingMax[i] = nullptr;
        }
        m_NewCurves = false;
    }
    if (!m_SumMode) {
        const size_t analyzers = static_cast<size_t>(m_AnalyzersCount.load(std::memory_order_acquire));
        const size_t inputs = static_cast<size_t>(m_ProcessInfo.GetInputs().GetCount());
        for (size_t c = analyzers; c < inputs; ++c)
            for (size_t j = 2 * c; j < 2 * c + 2 && j < values.size(); ++j)
                if (values[j] != fallback)
                    replace(j, fallback);
    }
    return hadNew;
}

} // namespace Vesk::Audio::DSP::Filters
