#pragma once
// The program's master recording as its user drives it: the MASTER strip's indicator shows while
// the master recorder's file is open, and a click on it holds the recorder off (the file closes)
// or lets it record again (a new file). A write that fails ends the recording: the indicator goes
// off and the user is told why and where, a full disk by name. The skin's two flags ("wanted",
// which the click turns, and "on", which this sets) are read and written from a main-loop timer.
// Main thread.
#include <functional>
#include <string>

#include "apps/standalone/CUserNotices.h"
#include "framework/gui/native/CNativeLoop.h"

namespace Vesk::AppEngine {
class IAppObjectsDictionary;
}
namespace Vesk::Audio::DSP::Filters {
class CFileRecorder;
}

namespace VeskExt::StandAlonePlugin {

class CMasterRecording {
public:
    static constexpr double kPollSeconds = 0.2;
    static constexpr const char* kWantedId = "master_recording.wanted";
    static constexpr const char* kOnId = "master_recording.on";
    static constexpr const char* kStoppedTitle = "Master Recording Stopped";

    // The skin's objects as they are now (null while no skin is loaded).
    using SkinObjects = std::function<Vesk::AppEngine::IAppObjectsDictionary*()>;

    // Starts polling; a null recorder does nothing.
    CMasterRecording(Vesk::Audio::DSP::Filters::CFileRecorder* recorder, SkinObjects skinObjects, const CUserNotices& notices);
    ~CMasterRecording();
    CMasterRecording(const CMasterRecording&) = delete;
    CMasterRecording& operator=(const CMasterRecording&) = delete;

    // One round: the failure told, the click applied, the indicator set.
    void Poll();
    // What the user is told when a write error (errno) ended the recording into the file.
    [[nodiscard]] static std::string DescribeFailure(int error, const std::string& path);

private:
    Vesk::Audio::DSP::Filters::CFileRecorder* m_recorder;
    SkinObjects m_skinObjects;
    const CUserNotices& m_notices;
    Vesk::GUI::Native::CNativeLoop::TimerId m_timer = 0;
    int m_toldFailure = 0;
};

} // namespace VeskExt::StandAlonePlugin
