/*
 * Wraps one entry of PortAudio's device table and answers capability queries from the info record
 * that Init fetches once. While that record is null, before Init or for an index PortAudio does
 * not know, the getters fall back to an empty name, no channels and a zero rate. The device's own
 * rate check and its sessions use it for both input and output. Whether the server is lost is the
 * owning sub-system's knowledge, asked anew on each call.
 */
#include "apps/standalone/engine/portaudio/CAudioDevice.h"

#include <portaudio.h>

#include "apps/standalone/engine/portaudio/CAudioSession.h"
#include "apps/standalone/engine/portaudio/CAudioSubSystem.h"

namespace Vesk::Audio::IOPortAudioImpl {

namespace {

const PaDeviceInfo* Info(const void* info)
{
    return static_cast<const PaDeviceInfo*>(info);
}

// All of the device's channels of one side, or nothing when the side has none.
bool FullParameters(CAudioDevice* device, bool input, PaStreamParameters& parameters)
{
    if (device == nullptr)
        return false;
    const int32_t channels = input ? device->GetInputChannelCount() : device->GetOutputChannelCount();
    if (channels <= 0)
        return false;
    parameters = PaStreamParameters();
    parameters.device = device->GetIndex();
    parameters.channelCount = channels;
    parameters.sampleFormat = paFloat32 | paNonInterleaved;
    // Pa_IsFormatSupported ignores the latency, so zero does here.
    parameters.suggestedLatency = 0.0;
    parameters.hostApiSpecificStreamInfo = nullptr;
    return true;
}

} // namespace

void CAudioDevice::Init(int32_t globalIndex, CAudioSubSystem* subSystem)
{
    m_globalIndex = globalIndex;
    m_subSystem = subSystem;
    // PortAudio owns the record and frees it in Pa_Terminate, so it must not be read after that.
    m_info = Pa_GetDeviceInfo(globalIndex);
}

const char* CAudioDevice::GetName() const
{
    return m_info != nullptr ? Info(m_info)->name : "";
}

IO::IAudioSubSystem* CAudioDevice::GetSubSystem() const
{
    return m_subSystem;
}

int32_t CAudioDevice::GetInputChannelCount() const
{
    return m_info != nullptr ? Info(m_info)->maxInputChannels : 0;
}

int32_t CAudioDevice::GetOutputChannelCount() const
{
    return m_info != nullptr ? Info(m_info)->maxOutputChannels : 0;
}

bool CAudioDevice::RunsOwnPeriod() const
{
    const PaHostApiInfo* hostApi = m_info != nullptr ? Pa_GetHostApiInfo(Info(m_info)->hostApi) : nullptr;
    return hostApi != nullptr && hostApi->type == paJACK;
}

double CAudioDevice::GetDefaultSampleRate() const
{
    return m_info != nullptr ? Info(m_info)->defaultSampleRate : 0.0;
}

bool CAudioDevice::IsSampleRateSupported(double sampleRate)
{
    // A device with channels on both sides is checked as full duplex, so the rate has to work for
    // input and output together.
    return IsFormatSupported(this, this, sampleRate);
}

IO::IAudioSession* CAudioDevice::OpenSession(int32_t bufferSize, int32_t inputChannels, int32_t outputChannels, double sampleRate)
{
    // The session comes back as an owning raw pointer, or null when it could not be opened.
    return CAudioSession::Open(this, this, inputChannels, outputChannels, bufferSize, sampleRate);
}

bool CAudioDevice::HasLostServer() const
{
    return m_subSystem != nullptr && m_subSystem->HasLostServer();
}

bool IsFormatSupported(CAudioDevice* input, CAudioDevice* output, double sampleRate)
{
    if (sampleRate == 0.0)
        return false;
    if ((input != nullptr && input->HasLostServer()) || (output != nullptr && output->HasLostServer()))
        return false;
    PaStreamParameters in;
    PaStreamParameters out;
    const bool hasIn = FullParameters(input, true, in);
    const bool hasOut = FullParameters(output, false, out);
    // A side left out is passed as null, which asks about a one-way stream. With both sides out
    // PortAudio returns an error, so the answer is false.
    return Pa_IsFormatSupported(hasIn ? &in : nullptr, hasOut ? &out : nullptr, sampleRate) == paFormatIsSupported;
}

} // namespace Vesk::Audio::IOPortAudioImpl
