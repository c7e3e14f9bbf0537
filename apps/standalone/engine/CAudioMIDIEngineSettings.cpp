// The engine's settings: configuration, devices, buffer size, sample rate, channel maps and the
// MIDI devices in use. A setter that changes nothing does nothing; otherwise the session is
// closed, the value applied, and the session reopened (and restarted) as it was.
#include <mutex>

#include "apps/standalone/engine/CAudioMIDIEngine.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;

// The maps are resized before Reconfigure, so that it finds them fitted to the new configuration.
void CAudioMIDIEngine::SetConfigIndex(int32_t index)
{
    if (index == m_configIndex)
        return;
    m_configIndex = index;
    ResizeMaps(false);
    Reconfigure();
}

// Device indices count within one subsystem, so both go back to -1 with it. Each device setter
// returns early if its index is -1 already, hence the Reconfigure of its own at the end.
void CAudioMIDIEngine::SetSubSystemIndex(int32_t index)
{
    if (index == m_subSystemIndex)
        return;
    m_subSystemIndex = index;
    m_subSystemName.clear();
    SetInputDeviceIndex(-1);
    SetOutputDeviceIndex(-1);
    Reconfigure();
}

void CAudioMIDIEngine::SetInputDeviceIndex(int32_t index)
{
    // This test also ends the mutual call with SetOutputDeviceIndex. For a subsystem that needs
    // one device for both directions, choosing 2 here calls the output setter with 2, which calls
    // back with 2 and returns at once, because the member is already set.
    if (index == m_inputDeviceIndex)
        return;
    m_inputDeviceIndex = index;
    m_inputDeviceName.clear();
    {
        const int32_t inputs = GetConfiguration().GetInputs().GetCount();
        // The lock covers just the change of the map. It is released before SetOutputDeviceIndex,
        // which takes the same lock for its own map.
        std::lock_guard guard(m_callback.GetLock());
        m_callback.GetInputMap().resize(static_cast<size_t>(inputs), -1);
        SetIdentity(m_callback.GetInputMap());
    }
    Audio::IO::IAudioSubSystem* subSystem = GetSelectedSubSystem();
    if (subSystem != nullptr && !subSystem->CanUseDifferentInputAndOutputDevices())
        SetOutputDeviceIndex(index);
    Reconfigure();
}

// Mirrors SetInputDeviceIndex, with the output map. The index is stored before the other setter is
// called, which is what stops the recursion.
void CAudioMIDIEngine::SetOutputDeviceIndex(int32_t index)
{
    if (index == m_outputDeviceIndex)
        return;
    m_outputDeviceIndex = index;
    m_outputDeviceName.clear();
    {
        const int32_t outputs = GetConfiguration().GetOutputs().GetCount();
        std::lock_guard guard(m_callback.GetLock());
        m_callback.GetOutputMap().resize(static_cast<size_t>(outputs), -1);
        SetIdentity(m_callback.GetOutputMap());
    }
    Audio::IO::IAudioSubSystem* subSystem = GetSelectedSubSystem();
    if (subSystem != nullptr && !subSystem->CanUseDifferentInputAndOutputDevices())
        SetInputDeviceIndex(index);
    Reconfigure();
}

// Only records the choice: unlike SetSubSystemIndex, it neither resets the devices nor calls
// Reconfigure. ReadDevicesSetup uses the three name setters while the audio is closed. The index
// becomes -1 so that an earlier choice by index does not compete with the name.
void CAudioMIDIEngine::SetSubSystemName(const std::string& name)
{
    m_subSystemName = name;
    m_subSystemIndex = -1;
}

void CAudioMIDIEngine::SetInputDeviceName(const std::string& name)
{
    m_inputDeviceName = name;
    m_inputDeviceIndex = -1;
}

void CAudioMIDIEngine::SetOutputDeviceName(const std::string& name)
{
    m_outputDeviceName = name;
    m_outputDeviceIndex = -1;
}

// False means the size was refused and nothing was touched; an unchanged size returns true without
// closing the audio or notifying anyone.
bool CAudioMIDIEngine::SetBufferSize(int32_t frames)
{
    // A stream of 0 frames per buffer would play whatever the device buffers hold.
    if (frames <= 0 || frames > kMaxBufferSize)
        return false;
    if (frames == m_bufferSize)
        return true;
    // Both states are taken before CloseAudio, because the decisions below need them as they were.
    // Running without being open is the case of no audio device.
    const bool wasRunning = m_running;
    const bool wasOpen = m_session != nullptr;
    CloseAudio();
    m_bufferSize = frames;
    if (wasOpen || wasRunning)
        OpenAudio(false);
    if (wasRunning)
        Start();
    // Notified last, when the engine is already open and running again as before.
    m_bufferSizeChangedEvent.Notify();
    return true;
}

void CAudioMIDIEngine::SetSampleRate(double rate)
{
    if (rate == m_sampleRate)
        return;
    const bool wasRunning = m_running;
    const bool wasOpen = m_session != nullptr;
    CloseAudio();
    m_sampleRate = rate;
    // The sync gets the new rate before the audio reopens, so that it does not start with the old
    // one.
    m_sync.SetSampleRate(rate);
    if (wasOpen || wasRunning)
        OpenAudio(false);
    if (wasRunning)
        Start();
    m_sampleRateChangedEvent.Notify();
}

namespace {

// An index outside the map gives -1, the same answer as for a channel that is not connected.
int32_t MapEntry(const std::vector<int32_t>& map, int32_t index)
{
    return index >= 0 && index < static_cast<int32_t>(map.size()) ? map[static_cast<size_t>(index)] : -1;
}

// Device channels are counted from 0 up to the highest one used: {0, 3, -1} needs 4 channels,
// although only two are connected. A map of nothing but -1 needs 0.
int32_t NeededChannels(const std::vector<int32_t>& map)
{
    int32_t needed = 0;
    for (int32_t entry : map)
        needed = std::max(needed, entry + 1);
    return needed;
}

} // namespace

// The map belongs to the callback object, so even a single entry is read under its lock.
int32_t CAudioMIDIEngine::GetAudioInputMap(int32_t coreInput)
{
    std::lock_guard guard(m_callback.GetLock());
    return MapEntry(m_callback.GetInputMap(), coreInput);
}

int32_t CAudioMIDIEngine::GetAudioOutputMap(int32_t coreOutput)
{
    std::lock_guard guard(m_callback.GetLock());
    return MapEntry(m_callback.GetOutputMap(), coreOutput);
}

int32_t CAudioMIDIEngine::GetAudioInputMapSize()
{
    std::lock_guard guard(m_callback.GetLock());
    return static_cast<int32_t>(m_callback.GetInputMap().size());
}

int32_t CAudioMIDIEngine::GetAudioOutputMapSize()
{
    std::lock_guard guard(m_callback.GetLock());
    return static_cast<int32_t>(m_callback.GetOutputMap().size());
}

// A core input outside the map changes nothing, and a device channel of -1 disconnects the input.
// The needed count is worked out under the lock but used after its release, so the lock is not
// held while the audio reopens.
void CAudioMIDIEngine::SetAudioInputMap(int32_t coreInput, int32_t deviceChannel)
{
    int32_t needed = 0;
    {
        std::lock_guard guard(m_callback.GetLock());
        std::vector<int32_t>& map = m_callback.GetInputMap();
        if (coreInput >= 0 && coreInput < static_cast<int32_t>(map.size()))
            map[static_cast<size_t>(coreInput)] = deviceChannel;
        needed = NeededChannels(map);
    }
    ReopenIfChannelCountDiffers(needed, true);
}

void CAudioMIDIEngine::SetAudioOutputMap(int32_t coreOutput, int32_t deviceChannel)
{
    int32_t needed = 0;
    {
        std::lock_guard guard(m_callback.GetLock());
        std::vector<int32_t>& map = m_callback.GetOutputMap();
        if (coreOutput >= 0 && coreOutput < static_cast<int32_t>(map.size()))
            map[static_cast<size_t>(coreOutput)] = deviceChannel;
        needed = NeededChannels(map);
    }
    ReopenIfChannelCountDiffers(needed, false);
}

// Without a session there is nothing to reopen. Otherwise too many open channels count as much as
// too few: with 2 open, the map {0, 3} needs 4 and reopens, while {1, 0} needs 2 and takes effect
// in the running session.
void CAudioMIDIEngine::ReopenIfChannelCountDiffers(int32_t needed, bool input)
{
    if (m_session == nullptr)
        return;
    const int32_t open = input ? m_session->GetInputChannelCount() : m_session->GetOutputChannelCount();
    if (open == needed)
        return;
    const bool wasRunning = m_running;
    OpenAudio(false);
    if (wasRunning)
        Start();
}

} // namespace VeskExt::StandAlonePlugin
