/*
 * Declares the player's parameters and outputs, turns setter calls into requests and publishes the
 * status. SetInputProperties stores values in atomics and, for a dirty path string, triggers
 * LoadFile on the worker; offline it also waits for that run. ApplyRequests later moves the
 * atomics into the play head and ramp, so the setter never writes those itself. A finished record
 * travels through m_pending under the results lock into m_audio, which the audio side owns.
 * OnSetupChanged must come before the first load, because it starts the worker task that
 * SetInputProperties checks for.
 */
#include "product/effects/CAudioPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>

#include "audio/dsp/core/CParamRow.h"
#include "audio/dsp/core/FilterKinds.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "framework/math/FunctionsLibrary.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

using namespace DataModel::Objects;

// One load posts at most two deletions, one from HandOver and one from TakeLoadedAudio, and each
// LoadFile run empties the queue again.
constexpr int32_t kPostedCallsRoom = 8;

// Position and transport controls are not stored with presets or the plug-in state.
constexpr CParamRow kPlayerParams[] = {
    NumberRow("Trim", "dB", -20.0, 20.0, 0.0, "%+.1f"),
    NumberRow("Mix", "%", 0.0, 100.0, 100.0, "%.0f"),
    NumberRow("Toggle Play", "", 0.0, 1.0, 0.0, "%.0f").Typed(kParamTrigger).NotPersistent(),
    LabelsRow("Sync", kParamInteger, "No;Playback;Play & Pos.", 2.0),
    LabelsRow("Loop", kParamBoolean, "No;Yes", 1.0),
    NumberRow("Play From", "%", 0.0, 100.0, 0.0, "%.0f").NotPersistent(),
    NumberRow("Restart Trigger", "", 0.0, 999.0, 0.0, "%.0f").Typed(kParamInteger).NotPersistent(),
};
// Values are read by Param index, so the rows must keep the enum's order; this check catches a
// wrong count but not two swapped rows.
static_assert(std::size(kPlayerParams) == CAudioPlayer::kParamsCount);

// UpdateOutputParams writes these by index: 0 is the status, whose labels follow the Status enum,
// and 1 is the play head.
constexpr CParamRow kPlayerOutputs[] = {
    LabelsRow("Status", kParamInteger, "No Audio;Loading;Paused;Playing", 3.0),
    {.name = "Play Head", .unit = "%", .max = 100.0},
};

const CBaseCoreDSPFilter::StringInfos& PlayerStrings()
{
    // Built once on first use and then shared by the players; C++ guards the initialisation of a
    // local static against concurrent first calls.
    static const CBaseCoreDSPFilter::StringInfos infos = [] {
        CBaseCoreDSPFilter::StringInfos list;
        list.GetVector().SetCount(1, true);
        list.GetVector()[0] = CStringInfo("Info", "", "No Audio");
        return list;
    }();
    return infos;
}

const CBaseCoreDSPFilter::CurveInfos& PlayerCurves()
{
    static const CBaseCoreDSPFilter::CurveInfos infos = [] {
        CBaseCoreDSPFilter::CurveInfos list;
        list.GetVector().SetCount(1, true);
        const CParamInfo x(kParamContinuous, "time", "", "", nullptr, 0.0, 1.0, 0.0);
        const CParamInfo y(kParamContinuous, "value", "", "", nullptr, -1.0, 1.0, 0.0);
        list.GetVector()[0] = CCurveInfo("Waveform", "", x, y, nullptr);
        return list;
    }();
    return infos;
}

} // namespace

// Null gives an empty text and a long one is cut to leave room for the terminator. Record names
// have the same room, so they fit uncut.
void CAudioPlayer::CInfoText::Set(const char* text) noexcept
{
    const size_t room = m_text.size() - 1;
    const size_t length = text != nullptr ? std::min(std::strlen(text), room) : 0;
    if (length > 0)
        std::memmove(m_text.data(), text, length);
    m_text[length] = '\0';
}

CAudioPlayer::CAudioPlayer(int32_t channels)
    : m_processInfo(CProcessInfo::CreateForChannels(channels)), m_work(channels, channels),
      m_command(this, &CAudioPlayer::LoadFile)
{
    InitInfos();
}

CAudioPlayer::CAudioPlayer(const CAudioPlayer& other)
    : IFilter(other), TFilterShell(other), m_processInfo(other.m_processInfo), m_work(other.m_work),
      m_command(this, &CAudioPlayer::LoadFile), m_pool(other.m_pool), m_playing(other.m_playing)
{
    // Atomics cannot be copied by the initialiser list, hence the explicit stores below. The
    // loaded record is not shared: m_audio stays null, since each player deletes its own.
    InitInfos();
    m_loop.store(other.m_loop.load());
    m_syncMode.store(other.m_syncMode.load());
}

void CAudioPlayer::InitInfos()
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kPlayerParams>());
    m_inputStrings.GetVector().SetCount(1, true);
    m_inputStrings.GetVector()[0] = CStringInfo("File Path");
    AssignParamInfos(m_outputPrivateParams, SharedParamInfos<kPlayerOutputs>());
    AssignStringInfos(m_outputStrings, PlayerStrings());
    AssignCurveInfos(m_outputCurves, PlayerCurves());
    m_infoText.Set("No Audio");
}

CAudioPlayer::~CAudioPlayer()
{
    // The worker goes first: nothing may touch the records while they are deleted.
    m_buffer.ReleaseWorkerTask();
    delete m_audio;
    delete m_pending;
    m_buffer.FreeAsyncBlockBuffer();
}

void CAudioPlayer::SetInputProperties(const IConstFilterProperties& properties) noexcept
{
    ApplyParams(properties.GetParamsValues(), properties.GetDirtyFlags(kParamsKind));
    const auto& stringFlags = properties.GetDirtyFlags(kStringsKind);
    if (stringFlags.GetCount() < 1 || !stringFlags.GetAt(0).IsDirty())
        return;
    if (!m_buffer.UpdateAsyncProperties(properties) || !m_buffer.HasWorkerTask())
        return;
    StartLoading();
}

void CAudioPlayer::ApplyParams(const Containers::IConstValueVector<double>& values,
                               const Containers::IConstVector<Core::IDirty>& flags)
{
    // A short value list is ignored as a whole, so the indexed reads below stay in range.
    if (values.GetCount() < kParamsCount)
        return;
    m_trimGain.store(Math::FunctionsLibrary::FromdB(values.GetAt(kTrim)));
    m_mix.store(values.GetAt(kMix) * 0.01);
    const double sync = values.GetAt(kSync);
    // The finite test comes first because converting NaN to an integer is undefined. 1.6 becomes
    // 2, 7 is clamped to 2, and NaN or infinity selects kSyncNo.
    const int32_t mode = std::isfinite(sync) ? static_cast<int32_t>(std::clamp(std::round(sync), 0.0, 2.0)) : kSyncNo;
    if (mode != m_syncMode.load()) {
        m_syncMode.store(mode);
        m_syncReset.store(true);
    }
    const double trigger = values.GetAt(kRestartTrigger);
    // The first values after a set-up only record the trigger number; otherwise a restored value
    // would count as a restart.
    if (m_triggerKnown) {
        if (trigger != m_previousTrigger)
            m_restartFraction.store(std::clamp(values.GetAt(kPlayFrom) * 0.01, 0.0, 1.0));
        // Toggle Play acts through its dirty flag, not its value, so sending the same number again
        // still toggles.
        const bool toggled = flags.GetCount() > kTogglePlay && flags.GetAt(kTogglePlay).IsDirty();
        if (mode == kSyncNo && toggled)
            m_toggles.fetch_add(1);
    }
    m_previousTrigger = trigger;
    m_triggerKnown = true;
    m_loop.store(values.GetAt(kLoop) > 0.5);
}

void CAudioPlayer::StartLoading()
{
    m_infoChanged.store(true);
    // Must precede the trigger: a fast worker could otherwise hand over, and the audio thread
    // clear the flag, before it was set here, leaving the status at loading.
    m_loading.store(true);
    // Runs that start from now on see the new path.
    const uint64_t started = m_loadsStarted.load();
    m_buffer.GetWorkerTask()->Trigger();
    if (m_offlineSetting.load())
        (void)WaitForOfflineLoad(started);
}

bool CAudioPlayer::WaitForOfflineLoad(uint64_t startedBefore)
{
    // Runs here when no worker took the run (always so once the pool has gone); otherwise waits
    // for the worker, but never without end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOfflineLoadWaitMs);
    // With three runs started before the trigger, the done count must reach four. A run already
    // under way, which may have read the old path, therefore cannot end the wait.
    while (m_loadsDone.load() <= startedBefore) {
        if (m_buffer.GetWorkerTask()->RunIfPending())
            continue;
        // Waits last at most 50 ms, so a run that stays pending is picked up by the next
        // RunIfPending.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        (void)m_loadDone.Wait(static_cast<int>(std::min<int64_t>(left.count(), 50)));
    }
    return true;
}

void CAudioPlayer::SetBypassed(bool bypassed)
{
    // Compared before the base call, which takes over the new state. Repeating the current state
    // leaves no request and so does not restart playback.
    const bool changed = bypassed != IsBypassed();
    CBaseCoreDSPFilter::SetBypassed(bypassed);
    if (changed && m_syncMode.load() == kSyncNo)
        m_bypassRequest.store(bypassed ? 1 : 0);
}

void CAudioPlayer::ApplyRequests() noexcept
{
    // Each call puts the ramp's current set back to the latest parameter values, dropping what the
    // last block's steps had added.
    m_ramp[0][0] = m_trimGain.load(std::memory_order_relaxed);
    m_ramp[0][1] = m_mix.load(std::memory_order_relaxed);
    if (m_syncReset.exchange(false))
        m_synced = false;
    // The exchange takes a request exactly once; -1 means none is waiting.
    const double fraction = m_restartFraction.exchange(-1.0);
    // For 1000 frames, 50 % gives 999 * 0.5 = 499.5, cut to frame 499, and 100 % gives the last
    // frame, 999. An empty file gives 0.
    if (fraction >= 0.0)
        m_position = static_cast<int64_t>(std::trunc(static_cast<double>(std::max<int64_t>(GetLength() - 1, 0)) * fraction));
    const uint32_t toggles = m_toggles.load();
    // Only the parity matters: if the count went from 3 to 6, three toggles flip the state once,
    // while two cancel out. The unsigned difference survives a counter wrap.
    if (((toggles - m_togglesSeen) & 1u) != 0)
        m_playing = !m_playing;
    m_togglesSeen = toggles;
    const int32_t bypass = m_bypassRequest.exchange(-1);
    // Handled last, so leaving bypass overrides a restart or toggle from the same round and plays
    // from the first frame.
    if (bypass >= 0) {
        m_playing = bypass == 0;
        if (bypass == 0)
            m_position = 0;
    }
}

bool CAudioPlayer::UpdateOutputParams()
{
    // Taking the record here too lets a finished load show up even when no audio block has run
    // since.
    TakeLoadedAudio();
    ApplyRequests();
    const int64_t length = GetLength();
    Status status = kPaused;
    if (m_loading.load())
        status = kLoading;
    else if (length == 0)
        status = kNoAudio;
    else if (m_playing)
        status = kPlaying;
    m_outputValues.SetValue(0, static_cast<double>(status));
    // Frame 250 of 1001 reads 25 %. A negative play head reads 0, and files of one frame or none
    // avoid the division by zero.
    const double head =
        length > 1 ? static_cast<double>(std::max<int64_t>(m_position, 0)) * 100.0 / static_cast<double>(length - 1) : 0.0;
    m_outputValues.SetValue(1, head);
    return true;
}

bool CAudioPlayer::UpdateOutputData()
{
    // While a load runs the request stays set, so the name is published once the new record has
    // been taken.
    if (!m_infoChanged.load() || m_loading.load())
        return false;
    m_infoChanged.store(false);
    const bool named = m_audio != nullptr && m_audio->name[0] != '\0';
    m_infoText.Set(named ? m_audio->name.data() : "No Audio");
    m_stringFlags.GetVector()[0].SetDirty();
    return true;
}

void CAudioPlayer::OnSetupChanged(const CProcessSetup& setup, bool changed, double, double)
{
    m_triggerKnown = false;
    const bool offlineOn = setup.offline && !m_offlineSetting.load();
    // The worker reads the channel count, sample rate and refusal flag in BuildRecord, so on a
    // change its task is released before they are used for new loads.
    if (changed || offlineOn)
        m_buffer.ReleaseWorkerTask();
    m_offlineSetting.store(setup.offline);
    // The per-frame arrays hold kMaxChannels: a wider set-up is refused and passes audio through.
    m_setupRefused = m_inputsCount > kMaxChannels || m_outputsCount > kMaxChannels;
    m_work.ResizeChannelValues(std::max(m_inputsCount, m_outputsCount), 0.0);
    m_work.ResizeInputCursors(m_inputsCount);
    m_work.ResizeOutputCursors(m_outputsCount);
    // Records carry a resampling ratio and channel choice made for the old set-up, so they cannot
    // be kept.
    if (changed)
        DropAllAudio();
    if (!m_buffer.HasWorkerTask())
        StartWorker();
}

void CAudioPlayer::DropAllAudio()
{
    delete m_audio;
    m_audio = nullptr;
    {
        // Only the hand-over pair needs the lock; m_audio belongs to the audio side, which is idle
        // during set-up.
        std::lock_guard<System::CCriticalSection> guard(m_buffer.GetResultsLock());
        delete m_pending;
        m_pending = nullptr;
        m_newData = false;
    }
    m_position = 0;
    m_infoChanged.store(true);
}

System::CWorkerThreadsPool* CAudioPlayer::WorkerPool() const
{
    return m_pool != nullptr ? m_pool : System::CWorkerThreadsPool::GetSharedDefaultPool();
}

void CAudioPlayer::StartWorker()
{
    // Deletions still queued run before the queue is resized, and the properties are prepared
    // before the task that reads them starts.
    m_buffer.RunPostedCalls();
    m_buffer.ResizePostedCalls(kPostedCallsRoom);
    m_buffer.InitAsyncProperties(*this);
    m_buffer.StartWorkerTask(m_command, WorkerPool());
}

} // namespace Vesk::Audio::DSP::Filters
