#pragma once

#include "audio/midi/IMIDIDevice.h"
#include "audio/midi/IPortMidiBackEnd.h"
#include "framework/core/core/CCharString.h"

namespace Vesk::Audio::MIDIIO {

// One PortMidi device: its name (made valid UTF-8), interface and directions, and the sessions
// opened on it.
class CMIDIDevice : public IMIDIDevice {
public:
    // backEnd: null means the real PortMidi.
    explicit CMIDIDevice(IPortMidiBackEnd* backEnd = nullptr);

    // Takes the PortMidi identifier and fetches the device's information and name.
    void SetDevice(int id);

    const char* GetName() const override;
    const char* GetInterfaceName() const override;
    int GetId() const override { return m_id; }
    bool IsInput() const override;
    bool IsOutput() const override;
    IMIDIInputSession* OpenInputSession(int bufferSize, System::ITimeProvider* timeProvider) override;
    IMIDIOutputSession* OpenOutputSession(int bufferSize, System::ITimeProvider* timeProvider, double latencyMs) override;

private:
    IPortMidiBackEnd* m_backEnd;
    const PmDeviceInfo* m_info = nullptr; // PortMidi's
    int m_id = -1;
    Core::CCharString m_name;
};

} // namespace Vesk::Audio::MIDIIO
