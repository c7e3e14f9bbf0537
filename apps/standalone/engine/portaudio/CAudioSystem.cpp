#include "apps/standalone/engine/portaudio/CAudioSystem.h"

#include <pa_jack.h>
#include <portaudio.h>

#include "apps/standalone/engine/CQuietDeviceProbe.h"
#include "product/mixer/net/CNetworkAudioDevice.h"

namespace Vesk::Audio::IOPortAudioImpl {

CAudioSystem::~CAudioSystem()
{
    // A start that ran ahead and was never taken is wound up as any other.
    if (m_startAhead.joinable())
        (void)Initialize();
    (void)Terminate();
}

void CAudioSystem::InitializeAhead()
{
    if (m_initialized || m_startAhead.joinable())
        return;
    m_startAhead = std::thread([this] { m_startedAhead = StartPortAudio(); });
}

bool CAudioSystem::StartPortAudio()
{
    m_givenClientName = m_clientName;
    if (!m_givenClientName.empty())
        (void)PaJack_SetClientName(m_givenClientName.c_str());
    const VeskExt::StandAlonePlugin::CQuietDeviceProbe quiet;
    return Pa_Initialize() == paNoError;
}

std::optional<bool> CAudioSystem::TakeStartAhead()
{
    if (!m_startAhead.joinable())
        return std::nullopt;
    m_startAhead.join();
    return m_startedAhead;
}

bool CAudioSystem::Initialize()
{
    const std::optional<bool> startedAhead = TakeStartAhead();
    if (m_initialized)
        return true;
    m_initialized = startedAhead ? *startedAhead : StartPortAudio();
    if (!m_initialized)
        return false;
    const int hostApis = std::max(Pa_GetHostApiCount(), 0);
    m_subSystems.clear();
    m_subSystemList.items.clear();
    for (int i = 0; i < hostApis; ++i) {
        m_subSystems.push_back(std::make_unique<CAudioSubSystem>());
        m_subSystems.back()->Init(i);
        m_subSystemList.items.push_back(m_subSystems.back().get());
    }
    const int devices = std::max(Pa_GetDeviceCount(), 0);
    m_devices.clear();
    m_deviceList.items.clear();
    for (int i = 0; i < devices; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        CAudioSubSystem* owner = nullptr;
        if (info != nullptr && info->hostApi >= 0 && info->hostApi < hostApis)
            owner = m_subSystems[static_cast<size_t>(info->hostApi)].get();
        m_devices.push_back(std::make_unique<CAudioDevice>());
        m_devices.back()->Init(i, owner);
        m_deviceList.items.push_back(m_devices.back().get());
    }
    for (IO::IAudioSubSystem* extra : m_extra)
        m_subSystemList.items.push_back(extra);
    return true;
}

std::string CAudioSystem::GetJackClientName() const
{
    const char* name = nullptr;
    // The text belongs to the JACK client; it is copied, never freed here. A client whose server
    // went away is not asked: JACK frees it once another client of the process opens.
    if (!m_initialized || HasLostServer() || PaJack_GetClientName(&name) != paNoError || name == nullptr)
        return {};
    return name;
}

bool CAudioSystem::HasLostServer() const
{
    for (const auto& subSystem : m_subSystems)
        if (subSystem->HasLostServer())
            return true;
    return false;
}

bool CAudioSystem::Terminate()
{
    if (!m_initialized)
        return true;
    // PortAudio's JACK host API asserts when it deactivates and closes a client whose server is
    // gone, and first waits minutes for every stream of it to stop: PortAudio is left initialised
    // to the end of the process instead (its host APIs and the dropped streams, once per process).
    if (HasLostServer())
        return false;
    if (Pa_Terminate() != paNoError)
        return false;
    m_initialized = false;
    m_subSystemList.items.clear();
    m_deviceList.items.clear();
    m_subSystems.clear();
    m_devices.clear();
    return true;
}

CAudioSystem& GetAudioSystem()
{
    static CAudioSystem system;
    // The network audio sub-system is listed after PortAudio's.
    static const bool withNetwork = [] {
        system.AddExtraSubSystem(&IO::CNetworkAudioSubSystem::GetInstance());
        return true;
    }();
    (void)withNetwork;
    return system;
}

} // namespace Vesk::Audio::IOPortAudioImpl
