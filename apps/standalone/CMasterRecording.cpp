#include "apps/standalone/CMasterRecording.h"

#include <cerrno>
#include <cstring>

#include "audio/dsp/filters/CFileRecorder.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/gui/native/RunLoopMode.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;

CMasterRecording::CMasterRecording(Audio::DSP::Filters::CFileRecorder* recorder, SkinObjects skinObjects,
                                   const CUserNotices& notices)
    : m_recorder(recorder), m_skinObjects(std::move(skinObjects)), m_notices(notices)
{
    if (m_recorder != nullptr)
        m_timer = GUI::Native::CNativeLoop::Main().AddTimer(
            kPollSeconds, [this] { Poll(); }, GUI::Native::kCommonRunLoopModes);
}

CMasterRecording::~CMasterRecording()
{
    if (m_timer != 0)
        GUI::Native::CNativeLoop::Main().RemoveTimer(m_timer);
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
    AppEngine::IAppObjectsDictionary* objects = m_skinObjects ? m_skinObjects() : nullptr;
    DataModel::ICaptureParam* wanted =
        objects != nullptr ? AppEngine::GetTypedObject<DataModel::ICaptureParam>(*objects, kWantedId, false) : nullptr;
    DataModel::ICaptureParam* on =
        objects != nullptr ? AppEngine::GetTypedObject<DataModel::ICaptureParam>(*objects, kOnId, false) : nullptr;
    const int failure = m_recorder->GetWriteFailure();
    if (failure != 0 && failure != m_toldFailure) {
        // Stopped by the failure: the indicator's switch says so, and a click starts anew.
        m_toldFailure = failure;
        if (wanted != nullptr)
            wanted->SetValue(0.0);
        if (on != nullptr)
            on->SetValue(0.0);
        m_notices.Tell(kStoppedTitle, DescribeFailure(failure, m_recorder->GetFailedPath()));
    }
    if (failure == 0)
        m_toldFailure = 0;
    if (wanted != nullptr) {
        const bool hold = wanted->GetValue() < 0.5;
        if (hold != m_recorder->IsHeld() || (!hold && failure != 0))
            m_recorder->SetHeld(hold);
    }
    if (on != nullptr)
        on->SetValue(m_recorder->IsFileOpen() ? 1.0 : 0.0);
}

} // namespace VeskExt::StandAlonePlugin
