/*
 * Answers for one PortAudio host API. Init looks up the host API's info record and builds its
 * devices, and the later queries read that record or pass on to the sample-rate check and
 * CAudioSession. Init needs PortAudio running, and the record belongs to PortAudio, so it must not
 * be read after Pa_Terminate. A null record leaves no devices, an empty name and no separate input
 * and output.
 */
#include "apps/standalone/engine/portaudio/CAudioSubSystem.h"

#include <portaudio.h>

#include "apps/standalone/engine/portaudio/CAudioSession.h"

namespace Vesk::Audio::IOPortAudioImpl {

namespace {

const PaHostApiInfo* Info(const void* info)
{
    return static_cast<const PaHostApiInfo*>(info);
}

} // namespace

void CAudioSubSystem::Init(int32_t hostApiIndex)
{
    m_hostApiIndex = hostApiIndex;
    m_info = Pa_GetHostApiInfo(hostApiIndex);
    m_devices.clear();
    if (m_info == nullptr)
        return;
    // A negative count is raised to zero first, as the cast to size_t would turn it into a huge
    // size.
    m_devices.resize(static_cast<size_t>(std::max(Info(m_info)->deviceCount, 0)));
    for (size_t i = 0; i < m_devices.size(); ++i)
        m_devices[i].Init(Pa_HostApiDeviceIndexToDeviceIndex(hostApiIndex, static_cast<int>(i)), this);
}

const char* CAudioSubSystem::GetName() const
{
    return m_info != nullptr ? Info(m_info)->name : "";
}

bool CAudioSubSystem::CanUseDifferentInputAndOutputDevices() const
{
    // ASIO opens one device for both directions, so it alone among known host APIs answers false.
    return m_info != nullptr && Info(m_info)->type != paASIO;
}

bool CAudioSubSystem::IsSampleRateSupported(IO::IAudioDevice* input, IO::IAudioDevice* output, double sampleRate)
{
    return IsFormatSupported(static_cast<CAudioDevice*>(input), static_cast<CAudioDevice*>(output), sampleRate);
}

IO::IAudioSession* CAudioSubSystem::OpenSession(IO::IAudioDevice* input, IO::IAudioDevice* output, int32_t bufferSize,
                                                int32_t inputChannels, int32_t outputChannels, double sampleRate)
{
    return CAudioSession::Open(static_cast<CAudioDevice*>(input), static_cast<CAudioDevice*>(output), inputChannels,
                               outputChannels, bufferSize, sampleRate);
}

} // namespace Vesk::Audio::IOPortAudioImpl
