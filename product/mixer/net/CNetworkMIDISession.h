#pragma once

#include <functional>

#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/IMIDIDevice.h"

namespace Vesk::Audio::IO {
class CNetworkAudioDevice;
}

namespace Vesk::Audio::MIDIIO {

// MIDI carried inside the network audio session. An input session is filled by the session's
// processing thread just before it runs the audio callback, and read inside that callback; an
// output session is filled inside the callback and emptied by the same thread after it. Hence
// no lock, and the engine feeds it on its audio thread. Events are kept only while the network
// audio device runs; otherwise writes are dropped and report success.
class CNetworkMIDISession : public IMIDIInputSession, public IMIDIOutputSession {
public:
    // Registers itself with the device for its direction (replacing an earlier session).
    CNetworkMIDISession(IO::CNetworkAudioDevice& device, bool output, int capacity, System::ITimeProvider* clock);
    // Clears its registration.
    ~CNetworkMIDISession() override;
    CNetworkMIDISession(const CNetworkMIDISession&) = delete;
    CNetworkMIDISession& operator=(const CNetworkMIDISession&) = delete;

    // Any thread.
    double GetTime() override;
    // Audio thread: no allocation, no lock. True when nothing is buffered.
    bool PollInput() override { return m_buffer.GetCount() == 0; }
    // Audio thread: no allocation, no lock. The oldest event.
    bool ReadEvent(MIDI::IMIDIEvent& event) override;
    // Audio thread: no allocation, no lock. The oldest events, as many as fit.
    int ReadEvents(Containers::IVector<MIDI::IMIDIEvent>& events) override;
    // Audio thread: no allocation, no lock.
    bool ReceiveEvent(const MIDI::IConstMIDIEvent& event) override;
    // Audio thread: no allocation, no lock.
    bool ReceiveEvents(const Containers::IConstVector<MIDI::IConstMIDIEvent>& events) override;
    bool IsAudioThreadOutput() override { return true; }

    // Moves up to the target's free room of buffered events into target, their times (seconds)
    // turned into sample offsets by offsetOf. Audio thread: no allocation, no lock.
    template <class TOffsetOf>
    void TakeEvents(MIDI::CBufferMIDITarget& target, TOffsetOf offsetOf)
    {
        const int count = std::min(m_buffer.GetCount(), target.GetCapacity() - target.GetCount());
        for (int i = 0; i < count; ++i) {
            MIDI::CMIDIEvent event(m_buffer.GetAt(i));
            event.SetTime(offsetOf(event.GetTime()));
            (void)target.ReceiveEvent(event);
        }
        RemoveOldest(count);
    }

private:
    void RemoveOldest(int count);

    MIDI::CBufferMIDITarget m_buffer;
    IO::CNetworkAudioDevice& m_device;
    System::ITimeProvider* m_clock;
    bool m_output;
};

// The MIDI face of one network audio device: one input and one output port that open network
// MIDI sessions. Main thread.
class CNetworkMIDIDevice : public IMIDIDevice {
public:
    explicit CNetworkMIDIDevice(IO::CNetworkAudioDevice& device) : m_device(device) {}
    const char* GetName() const override;
    const char* GetInterfaceName() const override { return "Network MIDI"; }
    int GetId() const override { return -1; }
    bool IsInput() const override { return true; }
    bool IsOutput() const override { return true; }
    IMIDIInputSession* OpenInputSession(int bufferSize, System::ITimeProvider* timeProvider) override;
    IMIDIOutputSession* OpenOutputSession(int bufferSize, System::ITimeProvider* timeProvider, double latencyMs) override;

private:
    IO::CNetworkAudioDevice& m_device;
};

} // namespace Vesk::Audio::MIDIIO
