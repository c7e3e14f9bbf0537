#pragma once

#include <memory>
#include <vector>

#include "audio/midi/CMIDIDevice.h"
#include "audio/midi/IMIDISystem.h"
#include "audio/midi/INetworkMIDIDeviceSource.h"
#include "audio/midi/IPortMidiBackEnd.h"

namespace Vesk::Audio::MIDIIO {

// Lists every PortMidi device (position i describes PortMidi identifier i), then the network
// MIDI devices; the input and output lists hold the same objects in the same order. Built on
// the main thread at engine set-up and only read afterwards: no lock.
class CMIDISystem : public IMIDISystem {
public:
    // backEnd: null means the real PortMidi; networkDevices may be null (no network devices).
    explicit CMIDISystem(IPortMidiBackEnd* backEnd = nullptr, INetworkMIDIDeviceSource* networkDevices = nullptr);
    ~CMIDISystem() override;

    CMIDISystem(const CMIDISystem&) = delete;
    CMIDISystem& operator=(const CMIDISystem&) = delete;

    bool Initialize() override;
    bool Terminate() override;
    bool IsInitialized() const override { return m_initialized; }
    Containers::IVector<IMIDIDevice>& GetDevices() override { return m_all; }
    Containers::IVector<IMIDIDevice>& GetInputDevices() override { return m_inputs; }
    Containers::IVector<IMIDIDevice>& GetOutputDevices() override { return m_outputs; }

private:
    // A vector view over device pointers.
    class CDeviceList : public Containers::IVector<IMIDIDevice> {
    public:
        int GetCount() const override { return static_cast<int>(items.size()); }
        const IMIDIDevice& GetAt(int index) const override { return *items[static_cast<size_t>(index)]; }
        IMIDIDevice& GetAt(int index) override { return *items[static_cast<size_t>(index)]; }
        std::vector<IMIDIDevice*> items;
    };

    void AddNetworkDevices();
    void ReleaseDevices();

    IPortMidiBackEnd* m_backEnd;
    INetworkMIDIDeviceSource* m_networkDevices;
    bool m_initialized = false;
    std::vector<std::unique_ptr<CMIDIDevice>> m_portMidiDevices;
    std::vector<std::unique_ptr<IMIDIDevice>> m_networkMIDIDevices;
    CDeviceList m_all;
    CDeviceList m_inputs;
    CDeviceList m_outputs;
};

} // namespace Vesk::Audio::MIDIIO
