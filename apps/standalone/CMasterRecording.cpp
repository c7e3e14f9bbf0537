/*
 * Keeps the master recorder and the skin's two flags in step through rounds of Poll on the main
 * loop. Events do no work themselves: a recorder notice, a moved flag or a skin change only
 * signals the loop, and the next round reads the state afresh. A round looks the flags up by id,
 * deals with a new write failure, applies "wanted" to the recorder and last shows the file's state
 * in "on".
 */
#include "apps/standalone/CMasterRecording.h"

#include <cerrno>
#include <cstring>

#include "audio/dsp/filters/CFileRecorder.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/core/events/IEventProvider.h"
#include "framework/gui/native/RunLoopMode.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;

CMasterRecording::CMasterRecording(Audio::DSP::Filters::CFileRecorder* recorder, SkinObjects skinObjects,
                                   const CUserNotices& notices, Core::IEventProvider* skinLoads)
    : m_recorder(recorder), m_skinObjects(std::move(skinObjects)), m_notices(notices), m_skinLoads(skinLoads)
{
    if (m_recorder == nullptr)
        return;
    // The timer exists before the recorder and the skin are given a way to signal it.
    m_timer = GUI::Native::CNativeLoop::Main().AddSignalledTimer(
        kPollSeconds, [this] { Poll(); }, GUI::Native::kCommonRunLoopModes);
    m_recorder->SetStateNotice(&CMasterRecording::AskRound);
    if (m_skinLoads != nullptr)
        m_skinLoads->AddListenerRef(m_skinLoadedChanged);
}

CMasterRecording::~CMasterRecording()
{
    if (m_recorder == nullptr)
        return;
    m_recorder->SetStateNotice(nullptr);
    if (m_skinLoads != nullptr)
        m_skinLoads->RemoveListenerRef(m_skinLoadedChanged);
    // Needs m_skinObjects to tell whether the flag still exists, so it runs in the destructor's
    // body, before the members go.
    StopWatchingWanted();
    GUI::Native::CNativeLoop::Main().RemoveTimer(m_timer);
}

void CMasterRecording::AskRound() noexcept
{
    GUI::Native::CNativeLoop::Main().Signal();
}

void CMasterRecording::OnSkinLoadedChanged()
{
    // Forgets the old flag even if the next skin's flag has the same address; WatchWanted would
    // otherwise take it for the one already listened to.
    StopWatchingWanted();
    AskRound();
}

void CMasterRecording::WatchWanted(DataModel::ICaptureParam* wanted)
{
    if (wanted == m_watchedWanted)
        return;
    StopWatchingWanted();
    m_watchedWanted = wanted;
    if (wanted != nullptr)
        wanted->GetValueChangedEventProvider().AddListenerRef(m_wantedMoved);
}

void CMasterRecording::StopWatchingWanted()
{
    if (m_watchedWanted == nullptr)
        return;
    // A skin that went took its flags and their listeners along: only a flag the skin still holds
    // is told.
    AppEngine::IAppObjectsDictionary* objects = m_skinObjects ? m_skinObjects() : nullptr;
    // The pointers are compared before m_watchedWanted is used, since it may point to a flag that
    // is gone.
    if (objects != nullptr && AppEngine::GetTypedObject<DataModel::ICaptureParam>(*objects, kWantedId, false) == m_watchedWanted)
        m_watchedWanted->GetValueChangedEventProvider().RemoveListenerRef(m_wantedMoved);
    m_watchedWanted = nullptr;
}

std::string CMasterRecording::DescribeFailure(int error, const std::string& path)
{
    const std::string why = error == ENOSPC ? std::string("the disk is full") : std::strerror(error);
    std::string text = "The master recording stopped: " + why + ".\n\nWhat was recorded up to then is in:\n" + path;
    if (error == ENOSPC)
        text += "\n\nMake room on that disk, then click NOT RECORDING in the MASTER strip to record again.";
    else
        text += "\n\nClick NOT RECORDING in the MASTER strip to record again.";
    return text;
}

void CMasterRecording::Poll()
{
    ++m_rounds;
    AppEngine::IAppObjectsDictionary* objects = m_skinObjects ? m_skinObjects() : nullptr;
    DataModel::ICaptureParam* wanted =
        objects != nullptr ? AppEngine::GetTypedObject<DataModel::ICaptureParam>(*objects, kWantedId, false) : nullptr;
    DataModel::ICaptureParam* on =
        objects != nullptr ? AppEngine::GetTypedObject<DataModel::ICaptureParam>(*objects, kOnId, false) : nullptr;
    WatchWanted(wanted);
    // Until the skin shows its flags, nothing tells of them: the rounds go on.
    if (wanted == nullptr || on == nullptr)
        AskRound();
    const int failure = m_recorder->GetWriteFailure();
    // Each failure is told once: while ENOSPC stands, later rounds find it equal to m_toldFailure
    // and stay quiet.
    if (failure != 0 && failure != m_toldFailure) {
        // Stopped by the failure: the indicator's switch says so, and a click starts anew.
        m_toldFailure = failure;
        if (wanted != nullptr)
            wanted->SetValue(0.0);
        if (on != nullptr)
            on->SetValue(0.0);
        m_notices.Tell(kStoppedTitle, DescribeFailure(failure, m_recorder->GetFailedPath()));
    }
    // Once the recorder reports no failure, the same error can be told again: ENOSPC, 0, ENOSPC
    // gives two messages.
    if (failure == 0)
        m_toldFailure = 0;
    if (wanted != nullptr) {
        const bool hold = wanted->GetValue() < 0.5;
        // After a failure "wanted" is 0, so hold is true and the recorder is held. A click makes
        // it 1, hold turns false and SetHeld(false) lets it record. The second condition sends
        // that call even to a recorder that is not held, while a failure stands.
        if (hold != m_recorder->IsHeld() || (!hold && failure != 0))
            m_recorder->SetHeld(hold);
    }
    // Read after SetHeld and taken from the file itself, so the indicator shows what the recorder
    // does and not what was asked.
    if (on != nullptr)
        on->SetValue(m_recorder->IsFileOpen() ? 1.0 : 0.0);
}

} // namespace VeskExt::StandAlonePlugin
