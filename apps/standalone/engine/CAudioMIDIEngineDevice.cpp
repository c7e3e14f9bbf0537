// The chosen audio device as it runs: why it does not (in words for the user, found when the
// session opens), the rate it could run at instead, and the period it runs with.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "apps/standalone/engine/portaudio/CAudioDevice.h"
#include "apps/standalone/engine/portaudio/CAudioSession.h"
#include "apps/standalone/engine/portaudio/CAudioSubSystem.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;
using Audio::IO::IAudioDevice;
using Audio::IO::IAudioSubSystem;

namespace {

// PortAudio starts a stream on JACK only once the server has run it: its first buffer follows
// within a period or two.
constexpr auto kFirstBufferWait = std::chrono::milliseconds(200);

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string RateText(double rate)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.0f Hz", rate);
    return text;
}

bool NamesJack(const std::string& name)
{
    return name.find("JACK") != std::string::npos;
}

} // namespace

double CAudioMIDIEngine::FindRunnableSampleRate(IAudioSubSystem& subSystem, IAudioDevice* input, IAudioDevice* output)
{
    // A JACK device runs at its server's rate, which PortAudio reports as the device's own.
    for (IAudioDevice* device : {input, output})
        if (const auto* portAudio = dynamic_cast<Audio::IOPortAudioImpl::CAudioDevice*>(device)) {
            const double rate = portAudio->GetDefaultSampleRate();
            if (IsValidSampleRate(rate) && subSystem.IsSampleRateSupported(input, output, rate))
                return rate;
        }
    for (double rate : kSampleRates)
        if (subSystem.IsSampleRateSupported(input, output, rate))
            return rate;
    return 0.0;
}

void CAudioMIDIEngine::FindDeviceProblem(IAudioSubSystem* subSystem)
{
    m_deviceProblem.clear();
    m_offeredSampleRate = 0.0;
    if (subSystem == nullptr) {
        // The device-less driver, as the preferences and the run command name it.
        if (m_subSystemName.empty() || m_subSystemName == kNoDriverName)
            return;
        m_deviceProblem = "The audio driver " + Quoted(m_subSystemName) + " is not available";
        m_deviceProblem += NamesJack(m_subSystemName)
                               ? ": no JACK server is running. Start one (for example \"jackd -d alsa\", or with QjackCtl), "
                                 "then choose \"Restart Audio Engine\" in Audio/MIDI Preferences."
                               : "; choose another in Audio/MIDI Preferences.";
        m_deviceProblem += " Meanwhile the engine runs without an audio device.";
        return;
    }
    if (m_session != nullptr)
        return;
    const std::string driver = Quoted(subSystem->GetName() != nullptr ? subSystem->GetName() : "");
    if (const auto* portAudio = dynamic_cast<Audio::IOPortAudioImpl::CAudioSubSystem*>(subSystem);
        portAudio != nullptr && portAudio->HasLostServer()) {
        m_deviceProblem = DescribeLostServer(driver);
        return;
    }
    if (m_openedInput == nullptr && m_openedOutput == nullptr) {
        const std::string& wanted = !m_inputDeviceName.empty() ? m_inputDeviceName : m_outputDeviceName;
        m_deviceProblem = wanted.empty() ? "No audio device of " + driver + " is chosen."
                                         : "The audio device " + Quoted(wanted) + " is not available in " + driver + ".";
        return;
    }
    IAudioDevice* device = m_openedOutput != nullptr ? m_openedOutput : m_openedInput;
    const std::string name = Quoted(device->GetName() != nullptr ? device->GetName() : "");
    if (!subSystem->IsSampleRateSupported(m_openedInput, m_openedOutput, m_sampleRate)) {
        m_offeredSampleRate = FindRunnableSampleRate(*subSystem, m_openedInput, m_openedOutput);
        m_deviceProblem = "The audio device " + name + " cannot run at " + RateText(m_sampleRate);
        m_deviceProblem += m_offeredSampleRate > 0.0 ? ": it runs at " + RateText(m_offeredSampleRate) + "." : ".";
        return;
    }
    m_deviceProblem = "The audio device " + name + " could not be opened.";
}

std::string CAudioMIDIEngine::DescribeLostServer(const std::string& driver) const
{
    // PortAudio's client of the server that went away can neither be closed nor replaced within
    // the process (see CAudioSubSystem::HasLostServer).
    return "The audio driver " + driver + " lost its server and cannot connect to one again in this run: " +
           (NamesJack(driver) ? "start a JACK server" : "bring the server back") + ", then quit and start the program again.";
}

void CAudioMIDIEngine::SayDeviceStopped(bool serverLost)
{
    IAudioSubSystem* subSystem = GetSelectedSubSystem();
    const std::string driver = Quoted(subSystem != nullptr && subSystem->GetName() != nullptr ? subSystem->GetName() : "");
    IAudioDevice* device = m_openedOutput != nullptr ? m_openedOutput : m_openedInput;
    const std::string name = Quoted(device != nullptr && device->GetName() != nullptr ? device->GetName() : "");
    m_offeredSampleRate = 0.0;
    if (!serverLost) {
        m_deviceProblem = "The audio device " + name +
                          " stopped, and the engine with it. Choose \"Restart Audio Engine\" in Audio/MIDI Preferences to "
                          "start it again.";
        return;
    }
    m_deviceProblem = "The audio device " + name + " stopped: " + (NamesJack(driver) ? "the JACK server" : "its server") +
                      " went away, and the engine has stopped. " + DescribeLostServer(driver);
}

void CAudioMIDIEngine::AdoptDevicePeriod()
{
    auto* session = dynamic_cast<Audio::IOPortAudioImpl::CAudioSession*>(m_session.get());
    if (session == nullptr || !session->RunsOwnPeriod() || !session->IsRunning())
        return;
    const auto deadline = std::chrono::steady_clock::now() + kFirstBufferWait;
    while (session->GetDevicePeriod() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int32_t period = session->GetDevicePeriod();
    if (period <= 0 || period > kMaxBufferSize || period == m_bufferSize)
        return;
    // The device's period is what runs: the set-up and the preferences show it. The session
    // goes on cutting the device's buffers into blocks of the size the processor was prepared for.
    m_bufferSize = period;
    m_bufferSizeChangedEvent.Notify();
}

bool CAudioMIDIEngine::IsValidSampleRate(double rate)
{
    return std::isfinite(rate) && rate >= kMinSampleRate && rate <= kMaxSampleRate;
}

} // namespace VeskExt::StandAlonePlugin
