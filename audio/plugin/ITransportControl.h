#pragma once

#include <cstdint>

namespace Vesk::Core {
class IEventProvider;
}

namespace Vesk::Audio::Plugin {

// The transport of a host that the plug-in core drives itself (the standalone engine's):
// playing, recording, record arm, position, tempo and time signature. The events are
// multi-thread providers: the audio thread may raise them too. Main thread, unless a method
// says otherwise.
class ITransportControl {
public:
    virtual bool IsPlaying() = 0;
    virtual void SetPlaying(bool playing) = 0;
    virtual Core::IEventProvider* GetPlayingEvent() = 0;
    virtual bool IsRecording() = 0;
    virtual void SetRecording(bool recording) = 0;
    virtual Core::IEventProvider* GetRecordingEvent() = 0;
    // Samples.
    virtual int64_t GetPosition() = 0;
    virtual void SetPosition(int64_t samples) = 0;
    // Beats per minute.
    virtual double GetTempo() = 0;
    virtual void SetTempo(double bpm) = 0;
    virtual Core::IEventProvider* GetTempoEvent() = 0;
    virtual int32_t GetTimeSigTop() = 0;
    virtual void SetTimeSigTop(int32_t top) = 0;
    virtual int32_t GetTimeSigBottom() = 0;
    virtual void SetTimeSigBottom(int32_t bottom) = 0;
    virtual Core::IEventProvider* GetTimeSigEvent() = 0;
    virtual bool IsRecordArmed() = 0;
    virtual void SetRecordArmed(bool armed) = 0;
    virtual Core::IEventProvider* GetRecordArmedEvent() = 0;
    virtual ~ITransportControl() = default;
};

} // namespace Vesk::Audio::Plugin
