#pragma once

#include <atomic>
#include <cstdint>

#include "apps/standalone/engine/CProcessorAudioIOCallback.h"
#include "audio/midi/MIDIClock.h"
#include "audio/midi/MIDITimeCode.h"
#include "audio/plugin/midicontrol/CMIDIActionTriggerSetting.h"
#include "audio/plugin/midicontrol/CMIDICCSetting.h"
#include "framework/core/core/HotPath.h"
#include "framework/core/system/CMTEventProvider.h"

namespace VeskExt::StandAlonePlugin {

// Tempo, transport control and MIDI sync of the standalone engine: the MIDI controls of the
// transport (tap tempo, play, record, rewind), the receive state of an external MIDI clock and
// MIDI time code (with tempo announced as "@BPM" user bits), and the two generators that send
// clock and time code.
//
// Threads: OnMIDIInput and SendSync run on the audio thread and allocate nothing; every
// transport field they change is written under the audio callback's lock. The switches are
// atomics set on the main thread; a switch change resets its receive state, which the audio
// thread owns, through a request flag it honours at the start of its next block. The events
// are multi-thread providers.
class CTempoSync : public IMIDICallback {
public:
    explicit CTempoSync(CProcessorAudioIOCallback& callback);

    // Audio thread: no allocation; takes the callback's lock per change.
    VESK_HOT_PATH void OnMIDIInput(const Vesk::Containers::IConstVector<Vesk::Audio::MIDI::IConstMIDIEvent>& events,
                                   int32_t frames, double inputTime) noexcept override;
    // Audio thread: no allocation; takes the callback's lock once.
    VESK_HOT_PATH void SendSync(Vesk::Audio::MIDI::IMIDITarget& output, int32_t frames) noexcept override;

    // Resets every receive state and both generators. Set-up only (not while processing).
    void ResetAll();

    // The engine's sample rate, hertz. Any thread.
    void SetSampleRate(double rate) { m_sampleRate.store(rate); }

    // Transport, under the callback's lock. Main thread (also from the audio thread's handlers).
    void SetPlaying(bool playing);
    void SetRecording(bool recording);
    void SetPosition(int64_t samples);
    void SetTempo(double bpm);
    void SetTimeSigTop(int32_t top);
    void SetTimeSigBottom(int32_t bottom);
    bool IsPlaying();
    bool IsRecording();
    int64_t GetPosition();
    double GetTempo();
    int32_t GetTimeSigTop();
    int32_t GetTimeSigBottom();
    // Main thread.
    void SetRecordArmed(bool armed);
    bool IsRecordArmed() const { return m_recordArmed.load(); }

    // Sync switches; a change resets the matching receive state and notifies the sync event.
    // Main thread.
    void SetMTCSync(bool on);
    void SetMIDIClockSync(bool on);
    void SetMTCSend(bool on);
    void SetMIDIClockSend(bool on);
    bool IsMTCSync() const { return m_mtcSync.load(); }
    bool IsMIDIClockSync() const { return m_clockSync.load(); }
    bool IsMTCSend() const { return m_mtcSend.load(); }
    bool IsMIDIClockSend() const { return m_clockSend.load(); }

    Vesk::Audio::Plugin::CMIDIActionTriggerSetting& GetTapTempoSetting() { return m_tapTempo; }
    Vesk::Audio::Plugin::CMIDICCSetting& GetPlayControlSetting() { return m_playControl; }
    Vesk::Audio::Plugin::CMIDICCSetting& GetRecordControlSetting() { return m_recordControl; }
    Vesk::Audio::Plugin::CMIDIActionTriggerSetting& GetRewindControlSetting() { return m_rewind; }

    Vesk::System::CMTEventProvider& GetTempoEvent() { return m_tempoEvent; }
    Vesk::System::CMTEventProvider& GetTimeSigEvent() { return m_timeSigEvent; }
    Vesk::System::CMTEventProvider& GetPlayingEvent() { return m_playingEvent; }
    Vesk::System::CMTEventProvider& GetRecordingEvent() { return m_recordingEvent; }
    Vesk::System::CMTEventProvider& GetRecordArmedEvent() { return m_recordArmedEvent; }
    Vesk::System::CMTEventProvider& GetSyncSettingsEvent() { return m_syncSettingsEvent; }

private:
    static constexpr int kClockIntervals = 24;

    struct CTapState {
        double lastTap = 0.0;
        bool hasLastTap = false;
        double estimate = 0.0;
    };
    struct CClockState {
        double previous = 0.0;
        bool hasPrevious = false;
        double intervals[kClockIntervals] = {};
        int count = 0;
        double estimate = 0.0;
        bool startPending = false;
        bool running = false;
        bool resyncFromTransport = false;
        int64_t clockCount = -1;
        double offset = 0.0;
    };
    struct CMTCState {
        double frameRate = 1.0;
        double position = 0.0;
        int parser = 0;
        int kind = 0;
        unsigned char chars[4] = {};
        int bpmState = 0;
        double bpmTempo = 0.0;
        int lastPiece = -1;
        bool resync = false;
        bool running = false;
        double lastMessageTime = 0.0;
        double offset = 0.0;
    };

    using CEvents = Vesk::Containers::IConstVector<Vesk::Audio::MIDI::IConstMIDIEvent>;

    VESK_HOT_PATH void HonourResetRequests() noexcept;
    VESK_HOT_PATH void HandleTapTempo(const CEvents& events, double blockStart, double rate) noexcept;
    void HandleTap(double t, double rate) noexcept;
    VESK_HOT_PATH void HandleTransportControls(const CEvents& events) noexcept;
    void ReceiveMTC(const CEvents& events, double blockStart, double rate) noexcept;
    void HandleQuarterFrame(const Vesk::Audio::MIDI::IConstMIDIEvent& event, double blockStart, double rate) noexcept;
    void StartFromMTC(double eventOffset) noexcept;
    void HandleSysExPiece(const unsigned char* data, int size, double rate) noexcept;
    void HandleSysExEnd(const Vesk::Audio::MIDI::IConstMIDIEvent& event, double rate) noexcept;
    void HandleBPMText() noexcept;
    void ReceiveClock(const CEvents& events, double blockStart, double rate) noexcept;
    void HandleTimingClock(const Vesk::Audio::MIDI::IConstMIDIEvent& event, double blockStart, double rate) noexcept;
    void MeasureClockTempo(double rate) noexcept;
    void PlaceFromClockCount(double eventOffset, double rate, bool setSamples) noexcept;
    void StartFromClock(double eventOffset, double blockStart, double rate) noexcept;
    void StopPlayback() noexcept;
    void SetPositionDirect(int64_t samples) noexcept;
    void StoreTempo(double tempo) noexcept;
    double OffsetOf(const Vesk::Audio::MIDI::IConstMIDIEvent& event) const noexcept;

    CProcessorAudioIOCallback& m_callback;
    std::atomic<double> m_sampleRate{44100.0};
    Vesk::Audio::Plugin::CMIDIActionTriggerSetting m_tapTempo;
    Vesk::Audio::Plugin::CMIDICCSetting m_playControl;
    Vesk::Audio::Plugin::CMIDICCSetting m_recordControl;
    Vesk::Audio::Plugin::CMIDIActionTriggerSetting m_rewind;
    std::atomic<bool> m_recordArmed{false};
    std::atomic<bool> m_mtcSync{false};
    std::atomic<bool> m_clockSync{false};
    std::atomic<bool> m_mtcSend{false};
    std::atomic<bool> m_clockSend{false};
    std::atomic<bool> m_resetMTCRequest{false};
    std::atomic<bool> m_resetClockRequest{false};

    CTapState m_tap;
    CClockState m_clock;
    CMTCState m_mtc;
    int32_t m_previousFrames = 0;
    Vesk::Audio::MIDI::MIDIClockState m_clockGenerator;
    Vesk::Audio::MIDI::MTCState m_mtcGenerator;

    Vesk::System::CMTEventProvider m_tempoEvent;
    Vesk::System::CMTEventProvider m_timeSigEvent;
    Vesk::System::CMTEventProvider m_playingEvent;
    Vesk::System::CMTEventProvider m_recordingEvent;
    Vesk::System::CMTEventProvider m_recordArmedEvent;
    Vesk::System::CMTEventProvider m_syncSettingsEvent;
};

} // namespace VeskExt::StandAlonePlugin
