/*
 * Builds the device lists when the back end starts and empties them when it stops. Initialize
 * creates the PortMidi devices and then the network ones, keeps them in two owning vectors, and
 * sorts plain pointers to them into the combined, input and output lists. Calling it again while
 * initialized changes nothing.
 */
#include "audio/midi/CMIDISystem.h"

#include "audio/midi/CPortMidiBackEnd.h"

namespace Vesk::Audio::MIDIIO {

CMIDISystem::CMIDISystem(IPortMidiBackEnd* backEnd, INetworkMIDIDeviceSource* networkDevices)
    : m_backEnd(backEnd != nullptr ? backEnd : &CPortMidiBackEnd::Get()), m_networkDevices(networkDevices)
{
}

CMIDISystem::~CMIDISystem()
{
    Terminate();
    // Terminate returns early if PortMidi never came up, although network devices may be listed
    // even then.
    ReleaseDevices();
}

bool CMIDISystem::Initialize()
{
    if (m_initialized)
        return true;
    // A failed earlier attempt may have left network devices behind.
    ReleaseDevices();
    m_initialized = (m_backEnd->Initialize() == pmNoError);
    if (m_initialized) {
        const int count = m_backEnd->CountDevices();
        for (int id = 0; id < count; ++id) {
            auto device = std::make_unique<CMIDIDevice>(m_backEnd);
            device->SetDevice(id);
            m_all.items.push_back(device.get());
            m_portMidiDevices.push_back(std::move(device));
        }
    }
    // Network devices are listed whether or not PortMidi came up.
    AddNetworkDevices();
    for (IMIDIDevice* device : m_all.items) {
        // The two tests are independent, so a device that answers true to both appears in both
        // lists.
        if (device->IsInput())
            m_inputs.items.push_back(device);
        if (device->IsOutput())
            m_outputs.items.push_back(device);
    }
    return m_initialized;
}

void CMIDISystem::AddNetworkDevices()
{
    if (m_networkDevices == nullptr)
        return;
    const int count = m_networkDevices->GetNetworkDeviceCount();
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<IMIDIDevice> device(m_networkDevices->CreateNetworkMIDIDevice(i));
        if (device == nullptr)
            continue;
        m_all.items.push_back(device.get());
        m_networkMIDIDevices.push_back(std::move(device));
    }
}

void CMIDISystem::ReleaseDevices()
{
    // These lists point into the owning vectors, so they are emptied before the devices are
    // destroyed.
    m_all.items.clear();
    m_inputs.items.clear();
    m_outputs.items.clear();
    m_networkMIDIDevices.clear();
    m_portMidiDevices.clear();
}

bool CMIDISystem::Terminate()
{
    if (!m_initialized)
        return true;
    m_initialized = (m_backEnd->Terminate() != pmNoError);
    ReleaseDevices();
    return !m_initialized;
}

IMIDISystem& GetMIDISystem()
{
    // Built on the first call, with the real PortMidi and no network devices; the lists stay empty
    // until Initialize.
    static CMIDISystem system;
    return system;
}

} // namespace Vesk::Audio::MIDIIO
