// The block frame, the preparation of the DSP core, the hand-over of each block's input
// properties, the CPU meter, the sample timers and the idle take-over of the plug-in internals.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>

#include "audio/dsp/core/CDynamicParamsValues.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::Audio::Plugin {

using namespace DataModel::Objects;

void CAudioPluginInternalsBase::BeginSetUpBlock()
{
    m_blockSeen.store(true, std::memory_order_release);
    Wake();
    m_processingLock.Lock();
    StartBlockFrame();
}

void CAudioPluginInternalsBase::EndSetUpBlock(int samples)
{
    FinishBlockFrame(samples);
    m_processingLock.Unlock();
    m_blockSeen.store(true, std::memory_order_release);
}

void CAudioPluginInternalsBase::StartWatch() noexcept
{
    m_blockStart = m_clock.Now();
}

void CAudioPluginInternalsBase::FinishWatch(int samples) noexcept
{
    const uint64_t elapsed = m_clock.Now() - m_blockStart;
    m_watchRunning = false;
    const double rate = m_sampleRate.load();
    if (samples > 0 && m_connected.load() && rate != 0.0) {
        const double seconds = static_cast<double>(elapsed) * m_clock.GetNumer() / m_clock.GetDenom() * 1e-9;
        m_cpuMeter.AddBlock(seconds, samples / rate);
    }
}

void CAudioPluginInternalsBase::PublishLatency(int latency) noexcept
{
    m_latency.store(latency);
    m_latencyEvent.Notify();
}

void CAudioPluginInternalsBase::PrepareDSP(const DSP::CProcessSetup& setup, double sampleRate)
{
    BeginSetUpBlock();
    m_watchRunning = false;
    m_sampleRate.store(sampleRate);
    m_maxBlockSize.store(std::max(setup.maxBlockSize, 0));
    m_gestureTimers.SetTimeout(sampleRate, std::max(setup.maxBlockSize, 0));
    m_blockInputs.SetupForFilter(*m_dsp, setup.reserveCount);
    FindOutputDataSync();
    m_outputSync.SetSampleRate(true, sampleRate);
    if (setup.resetToDefaults)
        (void)LoadInitPreset();
    m_lastSetup = setup;
    m_lastSetup.resetToDefaults = false;
    m_offline.store(setup.offline);
    const DSP::CProcessSetup effective = WithSelectedIOConfiguration(m_lastSetup);
    UpdateChannelCounts(effective);
    {
        // Values that follow the sample rate or the layout get the new one.
        std::lock_guard<System::CCriticalSection> state(m_stateLock);
        RefreshCustomPropertyValues();
    }
    {
        std::lock_guard<System::CCriticalSection> call(m_dspCallLock);
        std::unique_lock<System::CCriticalSection> state(m_dspStateLock, std::defer_lock);
        if (m_hasPersistentState)
            state.lock();
        m_dsp->Setup(effective, sampleRate);
    }
    if (sampleRate > 0.0)
        m_blockInputs.ComputeSlopes(*m_dsp, sampleRate);
    m_bypass.Setup(m_dsp, std::max(setup.maxBlockSize, 0), sampleRate);
    m_bypass.SetFadeTime(10.0);
    m_blockInputs.Restart();
    (void)ApplyInputPropertiesToDSP(true);
    m_dsp->Reset();
    m_dsp->UpdateOutputParams();
    (void)SyncOutputsFromDSP(true);
    if (m_midiControl != nullptr)
        m_midiControl->ForgetMIDIValues();
    m_prepared.store(true);
    RefreshLatency();
    PublishValues();
    m_processingLock.Unlock();
    m_blockSeen.store(true, std::memory_order_release);
}

bool CAudioPluginInternalsBase::ApplyInputPropertiesToDSP(bool waitForLocks)
{
    bool collected = false;
    {
        std::unique_lock<System::CCriticalSection> state(m_stateLock, std::defer_lock);
        std::unique_lock<System::CCriticalSection> dspState(m_dspStateLock, std::defer_lock);
        if (waitForLocks) {
            state.lock();
            if (m_hasPersistentState)
                dspState.lock();
        } else if (!state.try_lock() || (m_hasPersistentState && !dspState.try_lock())) {
            return false;
        }
        collected = m_blockInputs.Collect(m_steering.TakeUpdateTrigger());
        if (m_hasPersistentState && m_loadedStatePending.load())
            ApplyLoadedStateLocked();
        if (collected) {
            m_blockInputs.MarkApplied();
            m_dsp->SetInputProperties(m_blockInputs.GetVariations().GetEnd());
        }
    }
    if (collected)
        m_blockInputs.GetVariations().Commit(true);
    return true;
}

const DSP::IConstFilterPropertiesVariations* CAudioPluginInternalsBase::TakeBlockInputProperties(int samples) noexcept
{
    m_blockInputs.SkipBlock();
    if (!m_stateLock.TryLock())
        return nullptr;
    // A state read waits to reach the DSP core: both locks, or nothing this block.
    const bool applyState = m_hasPersistentState && m_loadedStatePending.load();
    if (applyState && !m_dspStateLock.TryLock()) {
        m_stateLock.Unlock();
        return nullptr;
    }
    const DSP::IConstFilterPropertiesVariations* properties = m_blockInputs.TakeForBlock(samples, m_steering.TakeUpdateTrigger());
    if (applyState) {
        ApplyLoadedStateLocked();
        m_dspStateLock.Unlock();
    }
    m_stateLock.Unlock();
    return properties;
}

void CAudioPluginInternalsBase::CommitBlockInputProperties() noexcept
{
    m_blockInputs.CommitBlock();
}

bool CAudioPluginInternalsBase::PullLoopbackMIDI(Core::Array<MIDI::CMIDIEvent>& events, int samples) noexcept
{
    if (m_loopback.GetCount() == 0)
        return false;
    m_loopback.SortByTime();
    const int start = events.GetCount();
    int taken = 0;
    // Sorted by time, with events of no finite time last: the due ones lead.
    while (taken < m_loopback.GetCount() && m_loopback.GetAt(taken).GetTime() < samples)
        ++taken;
    events.Resize(start + taken);
    for (int i = 0; i < taken; ++i)
        events[start + i] = m_loopback.GetAt(i);
    m_loopback.DropBeforeAndRebase(samples);
    return taken > 0;
}

bool CAudioPluginInternalsBase::SyncOutputsFromDSP(bool blocking) noexcept
{
    if (m_dsp == nullptr)
        return true;
    const auto& privateValues = m_dsp->GetPrivateOutputParamsValues();
    const int privateCount = std::min(m_privateOutputs.GetCount(), privateValues.GetCount());
    // At rest none moves, and a list of the common kind is compared at once.
    if (&privateValues != m_privateValuesSeen) {
        m_privateValuesSeen = &privateValues;
        m_privateDense = dynamic_cast<const DSP::CDynamicParamsValues*>(&privateValues);
    }
    const DSP::CDynamicParamsValues* dense = m_privateDense;
    const bool held =
        dense != nullptr && dense->GetValues() != nullptr && m_privateOutputsSent.HoldsAll(dense->GetValues(), privateCount);
    for (int i = 0; i < privateCount && !held; ++i) {
        // An object is set only when its value moved: setting it to its last value changes nothing.
        const double value = privateValues.GetAt(i);
        if (m_privateOutputsSent.TakeIfMoved(i, value))
            m_privateOutputs.GetVector()[i].SetValue(value);
    }
    const bool hasObjects = m_outputStrings.GetCount() > 0 || m_outputCurves.GetCount() > 0 || m_outputSurfaces.GetCount() > 0 ||
                            m_outputCustomProperties.GetCount() > 0;
    if (!hasObjects)
        return true;
    if (blocking) {
        m_dspCallLock.Lock();
    } else if (!m_dspCallLock.TryLock()) {
        m_outputSyncPending.store(true);
        return false;
    }
    if (m_dsp->UpdateOutputData())
        RefreshOutputObjects();
    m_dspCallLock.Unlock();
    m_outputSyncPending.store(false);
    // Only a refresh marks factories changed or leaves values to free: without one since the
    // last notification there is nothing to tell.
    if (m_outputObjectsRefreshed.exchange(false))
        NotifyOutputObjects();
    return true;
}

namespace {
// With the DSP call lock held: the DSP core's changed output objects of one kind.
template <class Factories, class Values>
void RefreshKind(Factories& factories, const Values& values, DSP::FilterValues::DirtyFlags& flags) noexcept
{
    for (int i = 0; i < factories.GetCount() && i < values.GetCount() && i < flags.GetCount(); ++i) {
        if (!flags.GetAt(i).IsDirty())
            continue;
        flags.GetAt(i).ClearDirty();
        factories.GetFactory(i).RefreshLocked(values.GetAt(i));
    }
}

template <class Factories>
void NotifyKind(Factories& factories) noexcept
{
    for (int i = 0; i < factories.GetCount(); ++i)
        factories.GetFactory(i).NotifyIfChanged();
}
} // namespace

void CAudioPluginInternalsBase::RefreshOutputObjects() noexcept
{
    // Kinds the DSP core has none of are not asked for: their getters may set up shared empty
    // records on first use, which the audio thread must not do.
    if (m_outputStrings.GetCount() > 0)
        RefreshKind(m_outputStrings, m_dsp->GetOutputStringsValues(), m_dsp->GetOutputStringsDirtyFlags());
    if (m_outputCurves.GetCount() > 0)
        RefreshKind(m_outputCurves, m_dsp->GetOutputCurvesValues(), m_dsp->GetOutputCurvesDirtyFlags());
    if (m_outputSurfaces.GetCount() > 0)
        RefreshKind(m_outputSurfaces, m_dsp->GetOutputSurfacesValues(), m_dsp->GetOutputSurfacesDirtyFlags());
    if (m_outputCustomProperties.GetCount() > 0)
        RefreshKind(m_outputCustomProperties, m_dsp->GetOutputCustomPropertiesValues(),
                    m_dsp->GetOutputCustomPropertiesDirtyFlags());
    m_outputObjectsRefreshed.store(true);
}

void CAudioPluginInternalsBase::NotifyOutputObjects() noexcept
{
    NotifyKind(m_outputStrings);
    NotifyKind(m_outputCurves);
    NotifyKind(m_outputSurfaces);
    NotifyKind(m_outputCustomProperties);
}

void CAudioPluginInternalsBase::SetDSPSuspended(bool suspended)
{
    BeginSetUpBlock();
    {
        std::lock_guard<System::CCriticalSection> call(m_dspCallLock);
        std::unique_lock<System::CCriticalSection> state(m_dspStateLock, std::defer_lock);
        if (m_hasPersistentState)
            state.lock();
        m_dsp->SetSuspended(suspended);
    }
    EndSetUpBlock(0);
}

double CAudioPluginInternalsBase::GetMsSinceLastBlock() const noexcept
{
    const uint64_t now = m_clock.NowCoarse();
    const uint64_t end = m_lastBlockEnd.load(std::memory_order_relaxed);
    const uint64_t elapsed = now > end ? now - end : 0;
    return static_cast<double>(elapsed) * m_clock.GetNumer() / m_clock.GetDenom() * 1e-6;
}

void CAudioPluginInternalsBase::OnIdleTimer()
{
    if (m_boundParams.load() == nullptr || !m_prepared.load() || m_stateBeingLoaded.load())
        return;
    if (m_blockSeen.exchange(false))
        m_idleTicks = 0;
    else if (m_processingActive.load())
        ++m_idleTicks;
    else
        m_idleTicks = 0;
    // The ticks count 1.5 s without a block, or the last block's end says so: the watch leaves
    // the ticks out while the host processes, and the tick that follows it may see its blocks.
    if (m_processingActive.load() &&
        (m_idleTicks * kIdlePeriodMs >= kIdleTakeOverMs || GetMsSinceLastBlock() >= kIdleTakeOverMs) &&
        m_processingLock.TryLock()) {
        m_idleTicks = 0;
        m_processingActive.store(false);
        m_processingLock.Unlock();
    }
    if (m_processingActive.load() || !m_processingLock.TryLock())
        return;
    if (!m_processingActive.load())
        IdleStep(static_cast<int>(m_sampleRate.load() * 0.05));
    m_processingLock.Unlock();
}

// With the state lock and the DSP state lock held: the DSP core takes the state a read left.
void CAudioPluginInternalsBase::ApplyLoadedStateLocked() noexcept
{
    m_dsp->ApplyPersistentState();
    m_loadedStatePending.store(false);
    m_refreshedRevisionKnown = false;
}

void CAudioPluginInternalsBase::IdleStep(int samples)
{
    AdvanceOutputSyncAndTimers(samples);
    (void)ApplyInputPropertiesToDSP(false);
    // A state being read holds the DSP state lock: the DSP core keeps its state until a later step.
    if (m_hasPersistentState && m_dspStateLock.TryLock()) {
        if (!m_loadedStatePending.load())
            m_dsp->UpdatePersistentState();
        m_dspStateLock.Unlock();
    }
    DSP::IOutputDataSync& sync = GetOutputDataSync();
    if (sync.IsDue()) {
        sync.Rewind(false);
        (void)m_dsp->UpdateOutputParams();
        if (m_outputsUpdated != nullptr)
            m_outputsUpdated->Execute();
        if (!SyncOutputsFromDSP(false))
            (void)SyncOutputsFromDSP(false);
    } else if (m_outputSyncPending.load()) {
        (void)SyncOutputsFromDSP(false);
    }
    RefreshLatency();
}

} // namespace Vesk::Audio::Plugin
