#pragma once
// The program's master recording as its user drives it: the MASTER strip's indicator shows while
// the master recorder's file is open, and a click on it holds the recorder off (the file closes)
// or lets it record again (a new file). A write that fails ends the recording: the indicator goes
// off and the user is told why and where, a full disk by name. The skin's two flags ("wanted",
// which the click turns, and "on", which this sets) are read and written from a main-loop timer
// that runs only when told: by the recorder when its file opens or closes or a write fails, by
// the "wanted" flag when it moves, and by the skin when it loads. At rest it never wakes.
// Main thread.
#include <functional>
#include <string>

#include "apps/standalone/CUserNotices.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/gui/native/CNativeLoop.h"

namespace Vesk::Core {
class IEventProvider;
}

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

    // Starts watching, the first round a period from now; a null recorder does nothing. skinLoads
    // (null for none) tells when the skin loads or goes, and outlives this object.
    CMasterRecording(Vesk::Audio::DSP::Filters::CFileRecorder* recorder, SkinObjects skinObjects, const CUserNotices& notices,
                     Vesk::Core::IEventProvider* skinLoads = nullptr);
    ~CMasterRecording();
    CMasterRecording(const CMasterRecording&) = delete;
    CMasterRecording& operator=(const CMasterRecording&) = delete;

    // One round: the failure told, the click applied, the indicator set.
    void Poll();
    // What the user is told when a write error (errno) ended the recording into the file.
    [[nodiscard]] static std::string DescribeFailure(int error, const std::string& path);
    // Rounds run so far (tests: at rest none follows another).
    [[nodiscard]] int GetRounds() const { return m_rounds; }

private:
    // Any thread: the timer runs its next round (at once when its period has passed).
    static void AskRound() noexcept;
    void OnWantedMoved() { AskRound(); }
    // The skin loaded or went: its flags are looked up again.
    void OnSkinLoadedChanged();
    // Listens to the "wanted" flag of the skin's objects now (nothing while there is none).
    void WatchWanted(Vesk::DataModel::ICaptureParam* wanted);
    void StopWatchingWanted();

    Vesk::Audio::DSP::Filters::CFileRecorder* m_recorder;
    SkinObjects m_skinObjects;
    const CUserNotices& m_notices;
    Vesk::Core::IEventProvider* m_skinLoads;
    Vesk::GUI::Native::CNativeLoop::TimerId m_timer = 0;
    int m_toldFailure = 0;
    int m_rounds = 0;
    Vesk::DataModel::ICaptureParam* m_watchedWanted = nullptr;
    Vesk::Core::TCommand<CMasterRecording> m_wantedMoved{this, &CMasterRecording::OnWantedMoved};
    Vesk::Core::TCommand<CMasterRecording> m_skinLoadedChanged{this, &CMasterRecording::OnSkinLoadedChanged};
};

} // namespace VeskExt::StandAlonePlugin
