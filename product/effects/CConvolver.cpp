/*
 * Convolves each channel with a prepared impulse response and crossfades to a new one while audio
 * runs. Property changes go through m_buffer to a worker task, or are prepared inline when
 * offline, and finished convolvers wait in m_pending under a new m_pendingGeneration. ProcessAudio
 * takes them by flipping m_currentSet, fades from the previous set and leaves older convolvers in
 * m_retired for the worker to delete. Displays reach UpdateOutputData in a similar way. The
 * results lock guards both hand-overs, and the taking side only tries it, so it does not block.
 * OnSetupChanged sizes the sets and channel work that processing relies on.
 */
#include "product/effects/CConvolver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/files/AudioFileLoaders.h"
#include "audio/files/CAudioDataPropertyValue.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "framework/datamodel/objects/CCurveInfo.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/math/CConstantFunction.h"
#include "platform/fft/TwoStageFFTConvolver.h"
#include "product/effects/EffectParamRows.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

constexpr int32_t kDefaultBlockSize = 512;
// Handing a channel to a pool thread and waiting for it costs tens of microseconds, more than a
// channel's work at short blocks: channels run in parallel from this block size on.
constexpr int32_t kParallelBlockSize = 1024;

// The row order has to match the parameter indices used by ReadSettings and UpdateCrossfadeStep.
// The assertion below checks only the number of rows, so two swapped rows would still compile and
// feed the wrong settings.
constexpr CParamRow kConvolverParams[] = {
    NumberRow("IR Mix", "%", 0.0, 100.0, 100.0, "%.0f"),
    NumberRow("IR Shift", "Oct", -2.0, 2.0, 0.0, "%+.2f"),
    LabelsRow("IR Normalize", kParamInteger, "None;Energy;Amplitude", 2.0, 1.0),
    NumberRow("IR Gain", "", -20.0, 20.0, 0.0, "%+.1f").Described("dB"),
    LabelsRow("IR Reverse", kParamBoolean, "No;Yes", 1.0),
    NumberRow("IR Start", "%", 0.0, 100.0, 0.0, "%.1f"),
    NumberRow("IR Length", "%", 0.0, 100.0, 100.0, "%.1f"),
    NumberRow("IR Fade In", "%", 0.0, 100.0, 0.0, "%.1f"),
    NumberRow("IR Fade In Rate", "%", -100.0, 100.0, 0.0, "%.0f"),
    // Shown from 100 at the start of its control down to 0 at its end.
    NumberRow("IR Fade Out", "%", 0.0, 100.0, 0.0, "%.0f").Mapped({EParamMapping::kLinearSpan, 100.0, 0.0}),
    NumberRow("IR Fade Out Rate", "%", -100.0, 100.0, 0.0, "%.0f"),
    NumberRow("IR Crossfade", "", 0.0, 1000.0, 30.0, "%.1f").Described("ms"),
};
static_assert(std::size(kConvolverParams) == CConvolver::kParamsCount);

constexpr CParamRow kConvolverOutputs[] = {
    NumberRow("IR Length", "s", 0.0, 9999999.0, 0.0, "%.3f"),
    NumberRow("IR Max Value", "", 0.0, 9999999.0, 0.0, "%.4f"),
};
static_assert(std::size(kConvolverOutputs) == CConvolver::kOutputParamsCount);

const CBaseCoreDSPFilter::CurveInfos& ConvolverCurves()
{
    // Built once, on first use, and shared by the instances. The table is held by pointer and not
    // deleted, so it stays valid for filters destroyed during program exit.
    static const CBaseCoreDSPFilter::CurveInfos* const table = [] {
        auto* infos = new CBaseCoreDSPFilter::CurveInfos(CConvolver::kCurvesCount);
        auto& items = infos->GetVector();
        const CParamInfo time(kParamContinuous, "time", nullptr, nullptr, nullptr, 0.0, 1.0, 0.0);
        const CParamInfo sample(kParamContinuous, "value", nullptr, nullptr, nullptr, -1.0, 1.0, 0.0);
        const CParamInfo frequency(kParamContinuous, "frequency", nullptr, nullptr, nullptr, 20.0, 22000.0, 0.0);
        const CParamInfo magnitude(kParamContinuous, "value", nullptr, nullptr, nullptr, 0.0, 1.0, 1.0);
        items[CConvolver::kWaveformCurve].CopyFrom(CCurveInfo("Waveform", nullptr, time, sample, nullptr));
        items[CConvolver::kSpectrumCurve].CopyFrom(CCurveInfo("Spectrum", nullptr, frequency, magnitude, nullptr));
        return infos;
    }();
    return *table;
}

CCustomPropertyInfo MakeImpulseResponseInfo()
{
    CMTSharedMetadata metadata;
    metadata.AddIsReferenceMetadata();
    RegisterAudioFileLoaders(metadata, false);
    // Unlocked by default, so that presets replace the IR.
    metadata.AddLockedMetadata(0.0);
    CCustomPropertyInfo info(nullptr, nullptr, &metadata);
    info.SetDefault(CAudioDataPropertyValue());
    return info;
}

// Fills a command in place without allocating, so the audio thread can reuse the same objects in
// each chunk. A null convolver is allowed here; RunCommands then executes the command on the
// calling thread.
void SetCommand(CConvolverProcessCommand& command, IAudioStream* input, IAudioStream* output,
                fftconvolver::TwoStageFFTConvolver* convolver, int32_t n) noexcept
{
    command.input = input;
    command.output = output;
    command.convolver = convolver;
    command.samplesCount = n;
}

float ZeroIfDenormal(float x)
{
    return std::fpclassify(x) == FP_SUBNORMAL ? 0.0f : x;
}

} // namespace

CConvolver::CConvolver(int32_t channels) : m_channels(channels), m_processInfo(CProcessInfo::CreateForChannels(channels))
{
    InitInfos();
}

// A clone shares the worker pools and takes over the shown output values, but not the convolvers,
// the channel work or the displays. It starts with the constant curves, and its next set-up builds
// the rest.
CConvolver::CConvolver(const CConvolver& other)
    : TFilterShell(other), m_channels(other.m_channels), m_processInfo(other.m_processInfo),
      m_preparationPool(other.m_preparationPool), m_processingPool(other.m_processingPool), m_currentSet(other.m_currentSet),
      m_outputValues(other.m_outputValues)
{
    InitInfos();
    // Curve changes the original has not yet reported stay reported as dirty in the clone.
    for (int i = 0; i < kCurvesCount; ++i)
        if (const_cast<CConvolver&>(other).m_curveFlags.GetAt(i).IsDirty())
            m_curveFlags.GetAt(i).SetDirty();
}

void CConvolver::InitInfos()
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kConvolverParams>());
    AssignParamInfos(m_outputPrivateParams, SharedParamInfos<kConvolverOutputs>());
    AssignCurveInfos(m_outputCurves, ConvolverCurves());
    auto& custom = m_inputCustomProperties.GetVector();
    custom.SetCount(1, true);
    custom[0] = MakeImpulseResponseInfo();
    // Flat placeholders, silence at 0 and a spectrum of 1, so both curves have a function to show
    // before the first preparation. The unique pointers own them, which is why the code that
    // deletes or retires displays has to skip these two.
    m_constantWaveform = std::make_unique<Math::CConstantFunction>(0.0);
    m_constantSpectrum = std::make_unique<Math::CConstantFunction>(1.0);
    m_curveValues.items = {m_constantWaveform.get(), m_constantSpectrum.get()};
}

CConvolver::~CConvolver()
{
    // The worker task goes first, then the channel tasks, because both work on the convolvers and
    // displays deleted below.
    m_buffer.ReleaseWorkerTask();
    ReleaseChannelTasks();
    for (Convolvers& set : m_sets)
        DeleteSet(set);
    DeleteSet(m_pending);
    DeleteSet(m_retired);
    ReleasePendingDisplays();
    for (Math::IFunction*& retired : m_retiredDisplays) {
        delete retired;
        retired = nullptr;
    }
    // Prepared displays are owned through this list, while the two constants belong to their
    // unique pointers and would be deleted twice without the test.
    for (const Math::IFunction* value : m_curveValues.items)
        if (value != m_constantWaveform.get() && value != m_constantSpectrum.get())
            delete value;
    m_curveValues.items.clear();
    m_buffer.FreeAsyncBlockBuffer();
}

// Only stores the pointers. The preparation pool is used when a worker task is next started and
// the processing pool when ResizeChannelWork next creates the channel tasks, so tasks that already
// exist stay where they are.
void CConvolver::SetWorkerPools(System::CWorkerThreadsPool* preparation, System::CWorkerThreadsPool* processing)
{
    m_preparationPool = preparation;
    m_processingPool = processing;
}

// Converts the parameter values to the units of the preparation: percentages become fractions, and
// the fade rates of -100 to 100 become -9 to 9. An incomplete list yields the default settings
// rather than a partly filled set.
CConvolver::CSettings CConvolver::ReadSettings(const Containers::IConstValueVector<double>& params)
{
    CSettings s;
    if (params.GetCount() < kParamsCount)
        return s;
    // The sign is inverted: a shift of +1 octave gives a factor of 0.5, and -1 octave gives 2.
    s.shiftFactor = std::exp2(-params.GetAt(kShiftParam));
    s.mix = params.GetAt(kMixParam) * 0.01;
    s.start = params.GetAt(kStartParam) * 0.01;
    s.length = params.GetAt(kLengthParam) * 0.01;
    s.fadeIn = params.GetAt(kFadeInParam) * 0.01;
    s.fadeInRate = params.GetAt(kFadeInRateParam) * 0.09;
    s.fadeOut = params.GetAt(kFadeOutParam) * 0.01;
    s.fadeOutRate = params.GetAt(kFadeOutRateParam) * 0.09;
    // Rounded before the choice, so 1.4 selects energy and 1.5 selects amplitude.
    const double normalize = std::round(params.GetAt(kNormalizeParam));
    s.normalize = normalize >= 2.0 ? kNormalizeAmplitude : (normalize >= 1.0 ? kNormalizeEnergy : kNormalizeNone);
    // Decibels to a linear factor: +20 dB gives 10 and -20 dB gives 0.1.
    s.gain = static_cast<float>(std::pow(10.0, params.GetAt(kGainParam) * 0.05));
    s.reverse = params.GetAt(kReverseParam) > 0.5;
    return s;
}

// ---------------------------------------------------------------------------------------------
// Param application

void CConvolver::UpdateCrossfadeStep(const IConstFilterProperties& properties)
{
    const auto& params = properties.GetParamsValues();
    if (params.GetCount() <= kCrossfadeParam)
        return;
    const double ms = params.GetAt(kCrossfadeParam);
    float step = 0.0f;
    // The step is the share of the fade covered by one sample: 30 ms at 48000 is 1440 samples, so
    // the step is about 0.00069. A time of 0.01 ms or less, or an unknown rate, leaves 0, which
    // stands for switching without a fade.
    if (ms > 0.01 && m_sampleRate != 0.0)
        step = ZeroIfDenormal(static_cast<float>(1000.0 / (ms * m_sampleRate)));
    m_crossfadeStep.store(step, std::memory_order_relaxed);
}

// Stores changed properties for the next preparation and returns whether one is needed. It does
// not start the preparation itself, so that HandleVariations can apply two property sets and
// request a single run.
bool CConvolver::ApplyProperties(const IConstFilterProperties& properties)
{
    bool changed = false;
    const auto& customFlags = properties.GetDirtyFlags(kCustomPropertiesKind);
    if (customFlags.GetCount() > 0 && customFlags.GetAt(0).IsDirty())
        changed = true;
    const auto& paramFlags = properties.GetDirtyFlags(kParamsKind);
    // The crossfade time is left out because it affects only how sets are exchanged, not the
    // prepared response. Changing it alone updates the step below without a new preparation.
    for (int i = 0, n = paramFlags.GetCount(); i < n && !changed; ++i)
        if (i != kCrossfadeParam && paramFlags.GetAt(i).IsDirty())
            changed = true;
    // The buffer has the last word: a dirty flag alone does not cause a preparation if the update
    // reports no change.
    if (changed)
        changed = m_buffer.UpdateAsyncProperties(properties);
    UpdateCrossfadeStep(properties);
    return changed;
}

void CConvolver::SetInputProperties(const IConstFilterProperties& properties) noexcept
{
    if (ApplyProperties(properties))
        RequestPreparation();
}

void CConvolver::RequestPreparation()
{
    // Offline, the caller prepares the response itself, so a rendered block does not depend on
    // when a worker gets to run. In real time the task is only triggered and the result is picked
    // up by a later block.
    if (m_offline.load(std::memory_order_relaxed)) {
        RunPreparationHere();
        return;
    }
    if (System::IPoolWorkerTask* task = m_buffer.GetWorkerTask())
        task->Trigger();
}

// Claims the right to prepare, so that the worker and an offline caller do not prepare at the same
// time. The flag m_preparing carries the claim and the mutex is held only while the flag is tested
// and set, which lets a bounded caller give up after kOfflineWaitBound. A true result has to be
// matched by EndPreparation.
bool CConvolver::BeginPreparation(bool bounded)
{
    std::unique_lock<std::mutex> lock(m_prepareLock);
    const auto idle = [this] { return !m_preparing; };
    if (!bounded)
        m_prepareIdle.wait(lock, idle);
    else if (!m_prepareIdle.wait_for(lock, kOfflineWaitBound, idle))
        return false;
    m_preparing = true;
    return true;
}

void CConvolver::EndPreparation()
{
    {
        std::lock_guard<std::mutex> lock(m_prepareLock);
        m_preparing = false;
    }
    // Notified after the mutex is released, so a woken thread does not block on it straight away.
    // Each waiter tests the flag again, and one of them claims it.
    m_prepareIdle.notify_all();
}

void CConvolver::RunPreparationHere()
{
    // A worker run in progress finishes first; a stuck one is left the change after the bound.
    if (!BeginPreparation(true)) {
        if (System::IPoolWorkerTask* task = m_buffer.GetWorkerTask())
            task->Trigger();
        return;
    }
    PrepareLocked();
}

// Entry without a time limit: it waits until a running preparation has ended, so the claim cannot
// fail and the result needs no check.
void CConvolver::PrepareImpulseResponse()
{
    (void)BeginPreparation(false);
    PrepareLocked();
}

// Expects the claim from BeginPreparation to be held; despite the name, the mutex itself is not.
// The claim is given back on an exception too, as otherwise an unbounded BeginPreparation would
// wait forever.
void CConvolver::PrepareLocked()
{
    try {
        PrepareFromProperties();
    } catch (...) {
        EndPreparation();
        throw;
    }
    EndPreparation();
}

// A trigger that was pending on the released task may be gone with it, so callers that have new
// properties request a preparation afterwards, as HandleVariations does.
void CConvolver::RestartPreparationTask()
{
    m_buffer.ReleaseWorkerTask();
    m_buffer.StartWorkerTask(m_command, m_preparationPool);
}

// ---------------------------------------------------------------------------------------------
// Set-up

void CConvolver::ReleaseChannelTasks()
{
    // Deleting a task waits for a run in progress.
    m_tasks.clear();
}

// Clears the pointers but keeps the size of the set, so the per-channel indices stay valid and a
// second call does nothing.
void CConvolver::DeleteSet(Convolvers& set)
{
    for (auto*& convolver : set) {
        delete convolver;
        convolver = nullptr;
    }
}

void CConvolver::ReleasePendingDisplays()
{
    delete m_pendingWaveform;
    delete m_pendingSpectrum;
    m_pendingWaveform = nullptr;
    m_pendingSpectrum = nullptr;
    // Raising the counter makes both output updates look again, even though the displays were
    // dropped rather than replaced.
    m_outputsChange.fetch_add(1, std::memory_order_release);
}

// Sizes everything for the crossfade case, which needs two streams, commands and tasks per
// channel: stereo gets four of each. The old channel tasks have to be released beforehand, as
// OnSetupChanged does, because they point into m_commands, which is reassigned here.
void CConvolver::ResizeChannelWork(int32_t channels)
{
    const auto count = static_cast<size_t>(channels);
    m_workStreams.assign(2 * count, CDynamicAudioStream());
    for (auto& stream : m_workStreams)
        stream.Resize(m_blockSize);
    m_inputCopies.assign(count, CDynamicAudioStream());
    for (auto& stream : m_inputCopies)
        stream.Resize(m_blockSize);
    m_inputViews.assign(count, CAudioStream());
    m_outputViews.assign(count, CAudioStream());
    m_commands.assign(2 * count, CConvolverProcessCommand());
    m_triggered.assign(2 * count, 0);
    // Without a pool of its own the filter uses the shared one. If that is missing as well, the
    // tasks are null and RunCommands works through the commands on the calling thread.
    System::CWorkerThreadsPool* pool =
        m_processingPool != nullptr ? m_processingPool : System::CWorkerThreadsPool::GetSharedPool();
    m_tasks.clear();
    for (auto& command : m_commands)
        m_tasks.emplace_back(pool != nullptr ? pool->NewWaitableTask(&command, false) : nullptr);
}

void CConvolver::OnSetupChanged(const CProcessSetup& setup, bool changed, double newRate, double)
{
    // The IR length output is shown in seconds of the new rate.
    m_outputsChange.fetch_add(1, std::memory_order_release);
    // A clone starts without channel work even when its set-up equals the original's.
    const auto channelsNow = static_cast<size_t>(std::max(GetInputsCount(), GetOutputsCount()));
    // A stereo filter is fully set up with two convolver slots and four tasks; any other sizes
    // force the full path below even if the caller reports no change.
    changed = changed || m_sets[m_currentSet].size() != channelsNow || m_tasks.size() != 2 * channelsNow;
    if (!changed) {
        const bool wasOffline = m_offline.exchange(setup.offline);
        if (setup.offline && !wasOffline)
            m_buffer.ReleaseWorkerTask();
    } else {
        // No preparation may touch the sets while they are deleted and resized, so the worker task
        // is released first and started again at the end.
        m_buffer.ReleaseWorkerTask();
        m_offline.store(setup.offline);
        ReleaseChannelTasks();
        const int32_t channels = std::max(GetInputsCount(), GetOutputsCount());
        const int32_t blockSize = setup.maxBlockSize > 0 ? setup.maxBlockSize : kDefaultBlockSize;
        // The current convolvers are kept only if channel count, rate and block size are all
        // unchanged. Otherwise they are dropped and their slots stay null until a new preparation
        // is taken.
        const bool rebuild =
            static_cast<size_t>(channels) != m_sets[m_currentSet].size() || newRate != m_rate || blockSize != m_blockSize;
        m_rate = newRate;
        m_blockSize = blockSize;
        DeleteSet(m_sets[1 - m_currentSet]);
        DeleteSet(m_retired);
        if (rebuild || m_buffer.HasPendingAsyncProperties()) {
            DeleteSet(m_sets[m_currentSet]);
            for (Convolvers& set : m_sets)
                set.assign(static_cast<size_t>(channels), nullptr);
            ReleasePendingDisplays();
        } else if (m_pendingGeneration != m_generation) {
            // A finished response that processing has not yet taken becomes current without a
            // fade. The swap moves the replaced convolvers into m_pending, where they are deleted
            // a few lines below.
            for (size_t u = 0; u < m_pending.size() && u < m_sets[m_currentSet].size(); ++u)
                std::swap(m_sets[m_currentSet][u], m_pending[u]);
        }
        // Both generations return to 0, and equal values mean that nothing is waiting to be taken.
        m_generation = 0;
        ResizeChannelWork(channels);
        DeleteSet(m_pending);
        m_pending.assign(static_cast<size_t>(channels), nullptr);
        m_retired.assign(static_cast<size_t>(channels), nullptr);
        m_pendingGeneration = 0;
        UpdateTail();
        m_buffer.RunPostedCalls();
        m_buffer.InitAsyncProperties(*this);
    }
    // Covers both branches: a task released above, or one not yet created, is started here.
    if (!m_buffer.HasWorkerTask())
        m_buffer.StartWorkerTask(m_command, m_preparationPool);
}

void CConvolver::OnReset()
{
    // The first response taken after a reset starts at full level, since there is no earlier
    // output to fade from. A running fade counts as finished, and the convolvers drop their
    // history but keep their responses.
    m_processedAudio = false;
    m_crossfadePosition.store(1.0f, std::memory_order_relaxed);
    m_crossfadeStep.store(0.0f, std::memory_order_relaxed);
    for (Convolvers& set : m_sets)
        for (auto* convolver : set)
            if (convolver != nullptr)
                convolver->Reset();
}

void CConvolver::UpdateTail() noexcept
{
    size_t longest = 0;
    for (const auto* convolver : m_sets[m_currentSet])
        if (convolver != nullptr)
            longest = std::max(longest, convolver->GetImpulseResponseLength());
    // The exchange returns the old tail, so owners are woken only when the length differs. Lengths
    // beyond INT32_MAX are capped before the cast.
    const auto tail = static_cast<int32_t>(std::min<size_t>(longest, INT32_MAX));
    // A response prepared on a worker may lengthen the tail of a convolver whose owners sleep.
    if (m_tail.exchange(tail, std::memory_order_relaxed) != tail)
        WakeOwners();
}

// ---------------------------------------------------------------------------------------------
// Outputs

bool CConvolver::UpdateOutputParams()
{
    // The counter is read before the results, so a change published in between leaves it different
    // from the value taken and is seen by the next call.
    const uint32_t change = m_outputsChange.load(std::memory_order_acquire);
    if (change == m_paramsChangeTaken)
        return false;
    int64_t length = 0;
    double maxValue = 0.0;
    {
        // If the lock is busy, m_paramsChangeTaken stays as it was and the next call tries again.
        std::unique_lock<System::CCriticalSection> lock(m_buffer.GetResultsLock(), std::try_to_lock);
        if (!lock.owns_lock())
            return false;
        length = m_irLength;
        maxValue = m_irMaxValue;
    }
    m_paramsChangeTaken = change;
    // The length is held in samples: 96000 samples at a rate of 48000 are shown as 2 seconds.
    const double seconds = m_sampleRate > 0.0 ? static_cast<double>(length) / m_sampleRate : 0.0;
    const bool changed =
        m_outputValues.GetValue(kIRLengthOutput) != seconds || m_outputValues.GetValue(kIRMaxValueOutput) != maxValue;
    m_outputValues.SetValue(kIRLengthOutput, seconds);
    m_outputValues.SetValue(kIRMaxValueOutput, maxValue);
    return changed;
}

// Exchanges the shown curves for newly prepared ones under the results lock. Each curve has a
// single retired slot, so a replacement waits while that slot is still occupied; otherwise the
// pointer in it would be lost.
bool CConvolver::UpdateOutputData()
{
    const uint32_t change = m_outputsChange.load(std::memory_order_acquire);
    if (change == m_displaysChangeTaken)
        return false;
    bool replaced = false;
    {
        std::unique_lock<System::CCriticalSection> lock(m_buffer.GetResultsLock(), std::try_to_lock);
        if (!lock.owns_lock())
            return false;
        // A display held back until the worker deletes the last one comes with that deletion's
        // change.
        m_displaysChangeTaken = change;
        Math::IFunction** pending[kCurvesCount] = {&m_pendingWaveform, &m_pendingSpectrum};
        for (int i = 0; i < kCurvesCount; ++i) {
            const auto index = static_cast<size_t>(i);
            if (*pending[i] == nullptr || m_retiredDisplays[index] != nullptr)
                continue; // nothing new, or the worker has not yet deleted the last one
            const Math::IFunction* old = m_curveValues.items[index];
            m_curveValues.items[index] = *pending[i];
            *pending[i] = nullptr;
            // The worker deletes what was shown before (the constants stay).
            if (old != m_constantWaveform.get() && old != m_constantSpectrum.get())
                m_retiredDisplays[index] = const_cast<Math::IFunction*>(old);
            m_curveFlags.GetAt(i).SetDirty();
            replaced = true;
        }
    }
    // Gives the worker a reason to run and delete the retired displays. It comes after the lock
    // has been released because offline the whole preparation runs inside this call.
    if (replaced)
        RequestPreparation();
    return replaced;
}

// ---------------------------------------------------------------------------------------------
// Processing

void CConvolver::HandleVariations(const CProcessData& data) noexcept
{
    // The exchange finds the change from real time to offline, so the task is restarted once on
    // that change and not in each offline block.
    const bool wasOffline = m_offline.exchange(data.offline, std::memory_order_relaxed);
    if (data.offline && !wasOffline)
        RestartPreparationTask(); // rendering: not on a real-time thread
    if (data.variations == nullptr)
        return;
    // Both results are stored before they are tested, so that a change at the start cannot
    // short-circuit the call for the end properties.
    const bool fromStart = ApplyProperties(data.variations->GetStartProperties());
    const bool fromEnd = ApplyProperties(data.variations->GetEndProperties());
    if (fromStart || fromEnd)
        RequestPreparation();
}

// Moves a prepared set into use by rotating pointers, without deleting on the audio thread. If the
// current set is A and the other slot holds the older B, then B goes to m_retired, the pending set
// takes its slot and becomes current, and A remains as the source of the fade.
void CConvolver::TakePrepared() noexcept
{
    if (m_crossfadePosition.load(std::memory_order_relaxed) < 1.0f)
        return; // a new IR waits for the running crossfade
    bool retired = false;
    {
        std::unique_lock<System::CCriticalSection> lock(m_buffer.GetResultsLock(), std::try_to_lock);
        // If the worker holds the lock, the block carries on with the old response and a later
        // block tries again.
        if (!lock.owns_lock() || m_pendingGeneration == m_generation)
            return;
        for (const auto* convolver : m_retired)
            if (convolver != nullptr)
                return; // the worker has not yet deleted the last set dropped here
        // Fading makes sense only once audio has been heard through the old set. Position 1 means
        // that no fade is running.
        const bool fade = m_processedAudio && m_crossfadeStep.load(std::memory_order_relaxed) != 0.0f;
        m_crossfadePosition.store(fade ? 0.0f : 1.0f, std::memory_order_relaxed);
        m_generation = m_pendingGeneration;
        m_currentSet = 1 - m_currentSet;
        Convolvers& now = m_sets[m_currentSet];
        for (size_t u = 0; u < now.size(); ++u) {
            if (now[u] != nullptr) {
                m_retired[u] = now[u]; // two preparations old
                retired = true;
            }
            now[u] = nullptr;
            if (u < m_pending.size())
                std::swap(now[u], m_pending[u]);
        }
    }
    // The tail is measured again after the exchange, since the new response may be longer or
    // shorter. The request lets the worker delete what was retired.
    UpdateTail();
    if (retired)
        RequestPreparation();
}

// Points the views of one channel at the part of the block that starts at offset. Contiguous input
// is used in place, and other strides are first copied to m_inputCopies.
void CConvolver::SetChannelViews(const CProcessData& data, int32_t channel, int32_t offset, int32_t n) noexcept
{
    const auto u = static_cast<size_t>(channel);
    CAudioStream& in = m_inputViews[u];
    const IAudioStream& input = data.inputs->GetAt(channel);
    const float* samples = input.GetSamples();
    const int32_t stride = input.GetStride();
    if (samples == nullptr || stride == 0) {
        in.SetSamples(nullptr, n, 0, 0); // reads as silence
    } else if (stride == 1) {
        in.SetSamples(const_cast<float*>(samples) + offset, n);
    } else {
        // The convolvers read contiguous samples.
        CAudioStream strided(const_cast<float*>(samples) + static_cast<ptrdiff_t>(offset) * stride, n, 0, stride);
        m_inputCopies[u].Resize(n);
        CopyStream(strided, m_inputCopies[u], n);
        in.SetSamples(m_inputCopies[u].GetSamplesForWriting(), n);
    }
    IAudioStream& output = data.outputs->GetAt(channel);
    float* out = output.GetSamplesForWriting();
    const int32_t outStride = output.GetStride();
    // The offset counts frames, so it is multiplied by the stride: frame 512 at stride 2 lies 1024
    // floats in. A null output stays null instead of becoming an offset from null.
    m_outputViews[u].SetSamples(out != nullptr ? out + static_cast<ptrdiff_t>(offset) * outStride : nullptr, n, 0, outStride);
}

// Runs the first count commands and returns when all are done, so the caller may read their
// outputs at once. All tasks are triggered before the caller does any work itself, which lets the
// pool run alongside it.
void CConvolver::RunCommands(int32_t count) noexcept
{
    // Decided by the block size from set-up, not the length of the chunk, so a short last chunk
    // takes the same path as the full ones.
    const bool parallel = count >= 2 && m_blockSize >= kParallelBlockSize;
    for (int32_t i = 0; i < count; ++i) {
        const auto k = static_cast<size_t>(i);
        m_triggered[k] = parallel && m_commands[k].convolver != nullptr && m_tasks[k] != nullptr;
        if (m_triggered[k])
            m_tasks[k]->Trigger();
    }
    for (int32_t i = 0; i < count; ++i)
        if (!m_triggered[static_cast<size_t>(i)])
            m_commands[static_cast<size_t>(i)].Execute();
    // Whatever no pool thread has started yet runs here, so an empty pool still completes.
    for (int32_t i = 0; i < count; ++i)
        if (m_triggered[static_cast<size_t>(i)])
            m_tasks[static_cast<size_t>(i)]->RunIfPending();
    // The commands write to streams and views that the next chunk reuses, so none may still be
    // running on return.
    for (int32_t i = 0; i < count; ++i)
        if (m_triggered[static_cast<size_t>(i)])
            m_tasks[static_cast<size_t>(i)]->Wait();
}

// Processes at most m_blockSize samples in three steps: prepare a command per convolver, run them,
// then mix or copy the results. Channels beyond the smallest of the input, output and set counts
// are left untouched.
void CConvolver::ProcessChunk(const CProcessData& data, int32_t offset, int32_t n) noexcept
{
    const int32_t channels =
        std::min({data.inputs->GetCount(), data.outputs->GetCount(), static_cast<int32_t>(m_sets[m_currentSet].size())});
    const float step = m_crossfadeStep.load(std::memory_order_relaxed);
    const float position = m_crossfadePosition.load(std::memory_order_relaxed);
    // Read once for the whole chunk, so that the commands built below and the mixing after them
    // agree on the mode.
    const bool crossfade = position < 1.0f && step != 0.0f;
    const Convolvers& current = m_sets[m_currentSet];
    const Convolvers& previous = m_sets[1 - m_currentSet];
    for (int32_t c = 0; c < channels; ++c) {
        const auto u = static_cast<size_t>(c);
        SetChannelViews(data, c, offset, n);
        CDynamicAudioStream& first = m_workStreams[2 * u];
        CDynamicAudioStream& second = m_workStreams[2 * u + 1];
        first.Resize(n);
        second.Resize(n);
        // The convolver can write straight to the output only if that is contiguous and present;
        // otherwise it writes to the second work stream, which is copied afterwards.
        const bool direct = m_outputViews[u].GetStride() == 1 && m_outputViews[u].GetSamples() != nullptr;
        if (crossfade) {
            // During a fade, command 2u runs the old set and 2u + 1 the new one on the same input;
            // without a fade, command u alone serves channel u. This numbering leaves no gaps,
            // which RunCommands relies on when it is given 2 * channels or channels.
            SetCommand(m_commands[2 * u], &m_inputViews[u], &first, u < previous.size() ? previous[u] : nullptr, n);
            SetCommand(m_commands[2 * u + 1], &m_inputViews[u], &second, current[u], n);
        } else {
            SetCommand(m_commands[u], &m_inputViews[u], direct ? static_cast<IAudioStream*>(&m_outputViews[u]) : &second,
                       current[u], n);
        }
    }
    RunCommands(crossfade ? 2 * channels : channels);
    float reached = position;
    for (int32_t c = 0; c < channels; ++c) {
        const auto u = static_cast<size_t>(c);
        if (crossfade) {
            // Every channel starts from the same stored position.
            float gain = position;
            CrossfadeStream(m_workStreams[2 * u], m_workStreams[2 * u + 1], m_outputViews[u], n, gain, step);
            reached = gain;
        } else if (m_commands[u].output != &m_outputViews[u]) {
            CopyStream(m_workStreams[2 * u + 1], m_outputViews[u], n);
        }
    }
    // Stored once after the loop, so the next chunk continues the fade where this one stopped.
    if (crossfade)
        m_crossfadePosition.store(reached, std::memory_order_relaxed);
}

// Property changes and finished responses are handled before the early return, so they also take
// effect in calls that carry no audio.
void CConvolver::ProcessAudio(const CProcessData& data) noexcept
{
    HandleVariations(data);
    TakePrepared();
    if (data.inputs == nullptr || data.outputs == nullptr || data.samplesCount <= 0)
        return;
    // Larger blocks are split to fit the set-up size: 1200 samples at a block size of 512 run as
    // 512, 512 and 176.
    for (int32_t offset = 0; offset < data.samplesCount; offset += m_blockSize)
        ProcessChunk(data, offset, std::min(m_blockSize, data.samplesCount - offset));
    // From here on a new response may be faded in, because there is now earlier output to fade
    // from.
    m_processedAudio = true;
}

} // namespace Vesk::Audio::DSP::Filters
