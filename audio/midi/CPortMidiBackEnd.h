#pragma once

#include "audio/midi/IPortMidiBackEnd.h"

namespace Vesk::Audio::MIDIIO {

// The real PortMidi (ALSA sequencer on Linux). Without a sequencer PortMidi still initialises
// and simply lists no devices.
class CPortMidiBackEnd : public IPortMidiBackEnd {
public:
    // The process-wide instance.
    static CPortMidiBackEnd& Get();

    PmError Initialize() override;
    PmError Terminate() override;
    int CountDevices() override;
    const PmDeviceInfo* GetDeviceInfo(PmDeviceID id) override;
    PmError OpenInput(PortMidiStream** stream, PmDeviceID id, int32_t bufferSize, PmTimeProcPtr timeProc,
                      void* timeInfo) override;
    PmError OpenOutput(PortMidiStream** stream, PmDeviceID id, int32_t bufferSize, PmTimeProcPtr timeProc, void* timeInfo,
                       int32_t latency) override;
    int Read(PortMidiStream* stream, PmEvent* buffer, int32_t length) override;
    PmError Poll(PortMidiStream* stream) override;
    PmError Write(PortMidiStream* stream, PmEvent* buffer, int32_t length) override;
    PmError Close(PortMidiStream* stream) override;
    PmTimestamp Time() override;
};

} // namespace Vesk::Audio::MIDIIO
