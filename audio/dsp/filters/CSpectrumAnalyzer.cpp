/*
 * Turns incoming audio into level curves on a worker task, away from the thread that delivers it.
 * ProcessAudio and SetInputProperties only pass blocks and changed properties to m_buffer and
 * trigger the task; AnalyzeAsyncBlocks then configures and feeds the analysers and parks finished
 * curves in the pending lists. UpdateOutputData moves those into the output slots under the
 * results lock. Curves that get replaced are posted to the buffer and deleted later by
 * RunPostedCalls. The worker uses the analysers without a lock, so OnSetup and the destructor
 * release its task before they touch them.
 */
#include "audio/dsp/filters/CSpectrumAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>

#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/DirtyProperties.h"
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

// Level in dB of the curve shown without a measurement and the floor given to each analyser; its
// magnitude also enters the tail length in ApplyWorkerSettings.
constexpr double kFloor = -200.0;
constexpr double kHighestFrequency = 22000.0;

const CBaseCoreDSPFilter::ParamInfos& AnalyzerParamInfos()
{
    // ComputeAnalysisSettings reads the values by these positions, so reordering the entries means
    // changing the indices there too.
    static const CBaseCoreDSPFilter::ParamInfos infos = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(7, true);
        items[0] = CParamInfo(kParamInteger, "Precision", nullptr, "Precision of the audio to frequencies transform.",
                              new CParamValueToText("%.0f", false, "{value}"), 1.0, 10.0, 7.0);
        items[1] = CParamInfo(kParamContinuous, "Speed", "%", nullptr, new CParamValueToText("%.2f", false, "{value}"), 0.0,
                              200.0, 100.0);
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

// Callback for PostCall. The void pointer must have been made from a Math::IFunction*, because the
// cast back doesn't adjust for any other type.
void ReleaseFunction(void* function)
{
    delete static_cast<Math::IFunction*>(function);
}

} // namespace

// A single channel switches summing off, as its mean would be the channel itself. A negative
// framePhase is kept as the mark for a random phase, and a negative channel count yields no
// analysers.
CSpectrumAnalyzer::CSpectrumAnalyzer(const Create& create)
    : m_processInfo(CProcessInfo::CreateForInputs(create.channels)), m_minFrequency(create.minFrequency),
      m_maxFrequency(create.maxFrequency), m_minGain(create.minGain), m_sumMode(create.channels != 1 && create.sumChannels),
      m_randomPhase(create.framePhase < 0.0), m_framePhase(std::min(create.framePhase, 1.0)),
      m_analyseOnlyWhileActive(create.analyseOnlyWhileActive)
{
    AssignParamInfos(m_inputParams, AnalyzerParamInfos());
    const int channels = std::max(0, create.channels);
    m_analyzers.resize(m_sumMode ? 1 : static_cast<size_t>(channels));
    for (Analyzer& analyzer : m_analyzers)
        analyzer.SetFramePhase(m_randomPhase ? 0.0 : m_framePhase);
    // Copy of the vector's size that other threads can read while the vector itself is left to the
    // worker.
    m_analyzersCount.store(static_cast<int32_t>(m_analyzers.size()));
    // Two slots per channel: the instant curve of channel i at 2i, its peak curve at 2i + 1.
    m_curveValues.items.assign(static_cast<size_t>(2 * channels), nullptr);
    m_curveFlags.GetVector().SetCount(2 * channels, false);
    InitCurveInfos(create);
    // Has to come last: it fills the slots and prepares the analysers created above.
    InitAnalysis();
}

// The copy starts without measurements: its slots show its own default curve, nothing is pending
// and its tail is 0 until its worker has applied settings.
CSpectrumAnalyzer::CSpectrumAnalyzer(const CSpectrumAnalyzer& other)
    : IFilter(other), TFilterShell(other), m_processInfo(other.m_processInfo), m_minFrequency(other.m_minFrequency),
      m_maxFrequency(other.m_maxFrequency), m_minGain(other.m_minGain), m_sumMode(other.m_sumMode),
      m_channelScale(other.m_channelScale), m_randomPhase(other.m_randomPhase), m_framePhase(other.m_framePhase),
      m_analyseOnlyWhileActive(other.m_analyseOnlyWhileActive), m_workerRate(other.m_workerRate)
{
    // Fresh analysers of the same count: the original's worker may be reconfiguring its own while
    // this copy is made, and the copy's settings reach its analysers with its first set-up.
    m_analyzers.resize(static_cast<size_t>(std::max(0, other.m_analyzersCount.load(std::memory_order_acquire))));
    for (Analyzer& analyzer : m_analyzers)
        analyzer.SetFramePhase(m_randomPhase ? 0.0 : m_framePhase);
    m_analyzersCount.store(static_cast<int32_t>(m_analyzers.size()));
    m_curveValues.items.assign(other.m_curveValues.items.size(), nullptr);
    m_curveFlags.GetVector().SetCount(other.m_curveFlags.GetCount(), false);
    // The cast is needed to reach the flags through a const object; they are only read. Flags set
    // in the original are set in the copy as well, so its readers still see those changes as
    // outstanding.
    for (int i = 0; i < m_curveFlags.GetCount(); ++i)
        if (const_cast<CSpectrumAnalyzer&>(other).m_curveFlags.GetAt(i).IsDirty())
            m_curveFlags.GetAt(i).SetDirty();
    InitAnalysis();
}

CSpectrumAnalyzer::~CSpectrumAnalyzer()
{
    // The worker has to be gone first, since it could otherwise still write to the pending lists
    // that are freed next without the lock.
    m_buffer.ReleaseWorkerTask();
    ReleasePending();
    // Slots without a measurement all borrow the one default curve, which m_defaultCurve owns and
    // frees; deleting it here would free it repeatedly.
    for (const Math::IFunction* value : m_curveValues.items)
        if (value != m_defaultCurve.get())
            delete value;
    m_curveValues.items.clear();
    m_buffer.FreeAsyncBlockBuffer();
}

// Describes the output curves in the order of the value slots, instant before peak. The instant
// curve covers the requested frequency range, while the peak curve has a fixed one of 10 to 22000
// Hz.
void CSpectrumAnalyzer::InitCurveInfos(const Create& create)
{
    const CParamInfo instantX(kParamContinuous, "Frequency", "Hz", nullptr, nullptr, create.minFrequency, create.maxFrequency,
                              create.minFrequency);
    const CParamInfo maxX(kParamContinuous, "Frequency", "Hz", nullptr, nullptr, 10.0, 22000.0, 10.0);
    const CParamInfo gain(kParamContinuous, "Gain", "dB", nullptr, nullptr, create.minGain, 0.0, create.minGain);
    const CCurveInfo instant("Instant Spectrum", nullptr, instantX, gain, nullptr);
    const CCurveInfo peak("Max Spectrum", nullptr, maxX, gain, nullptr);
    auto& items = m_outputCurves.GetVector();
    if (create.channels == 1 || m_sumMode) {
        items.SetCount(2, true);
        items[0].CopyFrom(instant);
        items[1].CopyFrom(peak);
        return;
    }
    const int channels = std::max(0, create.channels);
    items.SetCount(2 * channels, true);
    // Names count from 1 and slots from 0: channel 2 fills items 2 and 3 with "Instant
    // Spectrum(2)" and "Max Spectrum(2)".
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

// The phase argument counts only in random mode; otherwise the analyser keeps the phase its
// creator has set.
void CSpectrumAnalyzer::PrepareAnalyzer(Analyzer& analyzer, double phase) const
{
    analyzer.SetShrink(false);
    analyzer.SetFloor(kFloor);
    if (m_randomPhase)
        analyzer.SetFramePhase(phase);
}

// Needs the analysers and slots to exist already. The slots borrow the default curve, so no slot
// is null before the first measurement.
void CSpectrumAnalyzer::InitAnalysis()
{
    m_defaultCurve.reset(SharedFloorFunction().Clone());
    for (const Math::IFunction*& value : m_curveValues.items)
        value = m_defaultCurve.get();
    System::CRandomState random;
    System::SeedRandomEngine(random);
    // Drawn once, outside the loop, so that all analysers share one phase. With a fixed phase
    // PrepareAnalyzer ignores it.
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(random.GetEngine());
    for (Analyzer& analyzer : m_analyzers)
        PrepareAnalyzer(analyzer, u);
}

bool CSpectrumAnalyzer::ComputeAnalysisSettings(const IConstFilterProperties& properties, double rate, CSettings& settings)
{
    if (rate == 0.0 || !HasDirtyProperties(properties))
        return false;
    const auto& v = properties.GetParamsValues();
    if (v.GetCount() < 7)
        return false;
    const int precision = static_cast<int>(std::clamp(v.GetAt(0), 0.0, 24.0));
    // Scales the frame with the rate so that it keeps roughly the same duration: precision 7 asks
    // for 2^11 = 2048 samples at 44100 Hz and for 4458 at 96000 Hz.
    const double wanted = std::ldexp(1.0, precision + 4) * rate / 44100.0 + 0.5;
    // The cap of 2^30 lets the doubling below stop before e overflows an int, whatever the
    // precision and rate.
    const int d = wanted >= 1073741824.0 ? 1073741824 : static_cast<int>(wanted);
    // Picks the nearer power of two, the lower one on a tie. For d = 2229 (precision 7 at 48000
    // Hz) e ends at 4096; the midpoint 3072 isn't below d, so the frame gets 2048 samples. For d =
    // 2048, e is 2048 and the midpoint 1536 is below d, so e stays.
    int e = 2;
    while (e < d)
        e <<= 1;
    // e is d itself when d is a power of two of at least 2, else the next power of two above it.
    settings.frameLength = (e / 2 + e) / 2 < d ? e : e / 2;
    const int n = settings.frameLength;
    // Frame duration in seconds times a factor of 1 to 20 from "Speed", rounded and at least 1. At
    // 44100 Hz and 100 %, 2048 samples give 0.49 and so 1, while 16384 samples give 3.9 and so 4.
    settings.overlap = static_cast<int>(std::max(1.0, n * (1.0 + 0.095 * v.GetAt(1)) / rate) + 0.5);
    // Times go from milliseconds to whole samples, fractions dropped: 5000 ms at 48000 Hz are
    // 240000 samples.
    settings.attack = static_cast<int>(v.GetAt(2) * 0.001 * rate);
    settings.release = static_cast<int>(v.GetAt(3) * 0.001 * rate);
    settings.absoluteThreshold = v.GetAt(5);
    settings.relativeThreshold = v.GetAt(6) * 0.01;
    // From dB per second to dB per sample: 60 dB/s at 48000 Hz is 0.00125.
    settings.peakDecay = v.GetAt(4) / rate;
    return true;
}

// There is no task before the first set-up or while OnSetup has it released; the trigger is then
// dropped.
void CSpectrumAnalyzer::Wake()
{
    if (System::IPoolWorkerTask* task = m_buffer.GetWorkerTask())
        task->Trigger();
}

// Stores the properties for the worker instead of applying them, and wakes it only when the buffer
// reports a change.
void CSpectrumAnalyzer::SetInputProperties(const IConstFilterProperties& properties) noexcept
{
    if (m_buffer.UpdateAsyncProperties(properties))
        Wake();
}

void CSpectrumAnalyzer::OnProcessSkipped(int32_t samples) noexcept
{
    if (samples > 0)
        m_buffer.SkipAsyncSamples(samples);
}

// The analysers belong to the worker, so they aren't reset here; AnalyzeAsyncBlocks does that once
// it finds the buffer pending.
void CSpectrumAnalyzer::OnReset()
{
    m_buffer.TrySetPending();
}

void CSpectrumAnalyzer::ProcessAudio(const CProcessData& data) noexcept
{
    // With one analyser per channel, a block with too few streams is dropped whole, its property
    // changes included. Summing copes with any number of streams.
    if (data.inputs && !m_sumMode && data.inputs->GetCount() < static_cast<int>(m_analyzers.size()))
        return;
    bool changed = false;
    if (data.variations) {
        // Both calls are made before the results are combined; joined directly by ||, a change at
        // the start would skip the update from the end properties.
        const bool fromStart = m_buffer.UpdateAsyncProperties(data.variations->GetStartProperties());
        const bool fromEnd = m_buffer.UpdateAsyncProperties(data.variations->GetEndProperties());
        changed = fromStart || fromEnd;
    }
    // While only active audio is analysed, a reservedValue of 0 hands over no block and marks the
    // buffer pending instead. In the other branch the push stands left of ||, so it runs even when
    // changed is already true.
    if (m_analyseOnlyWhileActive && data.reservedValue == 0)
        m_buffer.TrySetPending();
    else
        changed = m_buffer.PushAsyncBlock(data) || changed;
    if (changed)
        Wake();
}

void CSpectrumAnalyzer::OnSetup(const CProcessSetup& setup, bool, double newRate, double)
{
    // From here until StartWorkerTask no worker runs, which is what permits the plain writes to
    // m_workerRate, m_channelScale and the analysers.
    m_buffer.ReleaseWorkerTask();
    m_workerRate = newRate;
    const int32_t inputs = m_inputsCount;
    if (m_sumMode) {
        m_channelScale = inputs > 0 ? 1.0f / static_cast<float>(inputs) : 1.0f;
    } else if (inputs != static_cast<int32_t>(m_analyzers.size())) {
        const size_t old = m_analyzers.size();
        m_analyzers.resize(static_cast<size_t>(std::max(0, inputs)));
        const double phase = old > 0 ? m_analyzers[0].GetFramePhase() : 0.0;
        // Existing analysers stay as they are; added ones join the common phase and get the same
        // preparation as those made at construction.
        for (size_t i = old; i < m_analyzers.size(); ++i) {
            m_analyzers[i].SetFramePhase(m_randomPhase ? phase : m_framePhase);
            PrepareAnalyzer(m_analyzers[i], phase);
        }
        m_analyzersCount.store(static_cast<int32_t>(m_analyzers.size()), std::memory_order_release);
    }
    m_buffer.SetupAsyncBlockBuffer(inputs, setup.maxBlockSize, 2);
    m_buffer.InitAsyncProperties(*this);
    m_buffer.RunPostedCalls();
    {
        // Results left from the previous set-up are discarded, and the lists get one entry per
        // analyser, the size PublishUpdatedCurves checks against.
        std::lock_guard<System::CCriticalSection> guard(m_buffer.GetResultsLock());
        ReleasePending();
        m_pendingInstant.assign(m_analyzers.size(), nullptr);
        m_pendingMax.assign(m_analyzers.size(), nullptr);
        m_newCurves = false;
    }
    // Comes last because the worker may run at once and reads everything prepared above.
    m_buffer.StartWorkerTask(m_command);
}

// Call it under the results lock or with no worker running. Clearing the pointers makes a repeated
// call harmless.
void CSpectrumAnalyzer::ReleasePending()
{
    for (Math::IFunction*& f : m_pendingInstant) {
        delete f;
        f = nullptr;
    }
    for (Math::IFunction*& f : m_pendingMax) {
        delete f;
        f = nullptr;
    }
}

void CSpectrumAnalyzer::ApplyWorkerSettings()
{
    CSettings settings;
    CFilterProperties& properties = m_buffer.GetWorkerProperties();
    const double rate = m_workerRate;
    if (!ComputeAnalysisSettings(properties, rate, settings))
        return;
    // Flags are cleared only once the settings could be computed; with a rate of 0 they stay set
    // and the change is picked up by a later run.
    properties.ClearDirtyFlags();
    for (Analyzer& analyzer : m_analyzers) {
        analyzer.Configure(settings.frameLength, settings.overlap, rate, settings.attack, settings.release, kHighestFrequency);
        analyzer.SetAbsoluteThreshold(settings.absoluteThreshold, true);
        analyzer.SetRelativeThreshold(settings.relativeThreshold, true);
        analyzer.SetPeakDecay(settings.peakDecay);
    }
    if (!m_analyzers.empty()) {
        const double floor = std::fabs(m_analyzers[0].GetFloor());
        const double release = m_analyzers[0].GetReleaseTime();
        // Samples a held peak needs to sink through the whole floor range: 200 dB at 10 dB/s and
        // 48000 Hz take 960000. A decay of practically 0 holds peaks for good and adds nothing
        // here, which also avoids dividing by 0.
        const int64_t d = settings.peakDecay > 0.00001 ? static_cast<int64_t>(floor / settings.peakDecay) : 0;
        // The longer of peak decay and release decides, plus two frames. With a floor of 200 dB
        // the release part is ten release times. The sum is formed in 64 bits and then limited to
        // what m_tail can hold.
        const int64_t tail =
            std::max<int64_t>(d, static_cast<int64_t>(release * floor * 0.05)) + 2 * static_cast<int64_t>(settings.frameLength);
        const auto samples = static_cast<int32_t>(std::min<int64_t>(tail, INT32_MAX));
        // The worker may lengthen the tail of an analyser whose owners sleep.
        if (m_tail.exchange(samples, std::memory_order_relaxed) != samples)
            WakeOwners();
    }
}

// Feeds the first analyser the mean of all channels. Silent, missing or short streams count as 0
// but still weigh in the scale: with two inputs, one of them silent, the other arrives at half
// level.
void CSpectrumAnalyzer::AddSummedSamples(const CAsyncBlock::Streams& streams, int32_t n)
{
    if (m_analyzers.empty())
        return;
    Analyzer& analyzer = m_analyzers[0];
    const int channels = streams.GetCount();
    for (int32_t i = 0; i < n; ++i) {
        float x = 0.0f;
        for (int c = 0; c < channels; ++c) {
            const IAudioStream& stream = streams.GetAt(c);
            const float* samples = stream.GetSamples();
            if (samples != nullptr && !stream.IsSilent() && i < stream.GetSamplesCount())
                x += samples[static_cast<int64_t>(i) * stream.GetStride()];
        }
        analyzer.AddSample(x * m_channelScale);
    }
}

// Pads silent, missing or short streams with zeros, so that each analyser fed here advances by the
// same n samples.
void CSpectrumAnalyzer::AddChannelSamples(const CAsyncBlock::Streams& streams, int32_t n)
{
    const int channels = std::min<int>(streams.GetCount(), static_cast<int>(m_analyzers.size()));
    for (int c = 0; c < channels; ++c) {
        const IAudioStream& stream = streams.GetAt(c);
        const float* samples = stream.GetSamples();
        const bool silent = samples == nullptr || stream.IsSilent();
        const int32_t count = stream.GetSamplesCount();
        for (int32_t i = 0; i < n; ++i)
            m_analyzers[c].AddSample(!silent && i < count ? samples[static_cast<int64_t>(i) * stream.GetStride()] : 0.0f);
    }
}

void CSpectrumAnalyzer::PublishUpdatedCurves()
{
    const size_t count = m_analyzers.size();
    for (size_t i = 0; i < count; ++i) {
        if (!m_analyzers[i].UpdateCurves())
            continue;
        // Copies are made before the lock is taken, which keeps allocation and copying out of the
        // time UpdateOutputData may have to wait.
        Math::IFunction* instant = new Math::CFunctionMTRefCountProxy(new Analyzer::Curve(m_analyzers[i].GetInstantCurve()));
        Math::IFunction* peak = new Math::CFunctionMTRefCountProxy(new Analyzer::Curve(m_analyzers[i].GetPeakCurve()));
        std::lock_guard<System::CCriticalSection> guard(m_buffer.GetResultsLock());
        if (i < m_pendingInstant.size()) {
            // A pending curve nobody has collected yet is superseded. It is posted rather than
            // deleted, so the freeing happens outside the lock.
            if (m_pendingInstant[i])
                m_buffer.PostCall(m_pendingInstant[i], ReleaseFunction);
            if (m_pendingMax[i])
                m_buffer.PostCall(m_pendingMax[i], ReleaseFunction);
            m_pendingInstant[i] = instant;
            m_pendingMax[i] = peak;
            m_newCurves = true;
        } else {
            delete instant;
            delete peak;
        }
    }
}

void CSpectrumAnalyzer::AnalyzeAsyncBlocks()
{
    m_buffer.PopAsyncBlock(0);
    // The reset comes before the samples are added, so the new block starts from cleared
    // analysers.
    if (m_buffer.IsWorkerPending())
        for (Analyzer& analyzer : m_analyzers)
            analyzer.Reset();
    ApplyWorkerSettings();

    const CAsyncBlock& block = m_buffer.GetWorkerBlock();
    const int32_t n = block.samplesCount;
    if (n > 0) {
        // The block's samples aren't analysed, but the analysers still move on by its length, and
        // curves that change through this are published as well.
        if (block.restartPending) {
            for (Analyzer& analyzer : m_analyzers)
                analyzer.SkipSamples(n);
        } else if (m_sumMode) {
            AddSummedSamples(block.streams, n);
        } else {
            AddChannelSamples(block.streams, n);
        }
        PublishUpdatedCurves();
    }
    // Runs even for an empty block, so curves replaced by UpdateOutputData are freed on the
    // worker.
    m_buffer.RunPostedCalls();
}

bool CSpectrumAnalyzer::UpdateOutputData()
{
    std::lock_guard<System::CCriticalSection> guard(m_buffer.GetResultsLock());
    const bool hadNew = m_newCurves;
    auto& values = m_curveValues.items;
    const Math::IFunction* fallback = m_defaultCurve.get();
    // Takes ownership of the function. The old curve is posted for later deletion unless it is the
    // shared default, which must outlive all slots.
    const auto replace = [&](size_t index, const Math::IFunction* function) {
        if (index >= values.size()) {
            delete function;
            return;
        }
        if (values[index] != fallback)
            m_buffer.PostCall(const_cast<Math::IFunction*>(values[index]), ReleaseFunction);
        values[index] = function;
        m_curveFlags.GetAt(static_cast<int>(index)).SetDirty();
    };
    if (hadNew) {
        for (size_t i = 0; i < m_pendingInstant.size(); ++i) {
            if (m_pendingInstant[i])
                replace(2 * i, m_pendingInstant[i]);
            if (m_pendingMax[i])
                replace(2 * i + 1, m_pendingMax[i]);
            // The slots own the curves now; clearing the entries keeps ReleasePending from
            // deleting them a second time.
            m_pendingInstant[i] = nullptr;
            m_pendingMax[i] = nullptr;
        }
        m_newCurves = false;
    }
    // After a set-up with fewer inputs, channels without an analyser return to the default curve:
    // with 4 declared inputs and 2 analysers these are slots 4 to 7. The bound on j also keeps
    // replace from deleting the default, and slots already showing it aren't marked dirty again.
    if (!m_sumMode) {
        const size_t analyzers = static_cast<size_t>(m_analyzersCount.load(std::memory_order_acquire));
        const size_t inputs = static_cast<size_t>(m_processInfo.GetInputs().GetCount());
        for (size_t c = analyzers; c < inputs; ++c)
            for (size_t j = 2 * c; j < 2 * c + 2 && j < values.size(); ++j)
                if (values[j] != fallback)
                    replace(j, fallback);
    }
    return hadNew;
}

} // namespace Vesk::Audio::DSP::Filters
