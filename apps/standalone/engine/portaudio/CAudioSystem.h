#pragma once

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/standalone/engine/portaudio/CAudioSubSystem.h"
#include "audio/io/IAudioSystem.h"

namespace Vesk::Audio::IOPortAudioImpl {

// The audio system over PortAudio: one sub-system per host API in PortAudio's order, followed
// by the extra sub-systems registered before initialisation (the network audio one), and every
// PortAudio device by global index. Probing the host APIs is quiet (CQuietDeviceProbe). Main
// thread; PortAudio's own start may run ahead on a thread of its own (InitializeAhead).
class CAudioSystem : public IO::IAudioSystem {
public:
    CAudioSystem() = default;
    ~CAudioSystem() override;
    CAudioSystem(const CAudioSystem&) = delete;
    CAudioSystem& operator=(const CAudioSystem&) = delete;

    // Listed after the PortAudio sub-systems (not owned). Set-up only, before Initialize.
    void AddExtraSubSystem(IO::IAudioSubSystem* subSystem) { m_extra.push_back(subSystem); }
    // The name the program's JACK client asks for (JACK appends "-01" and so on when it is
    // taken); empty leaves PortAudio's own. Takes effect at the next Initialize.
    void SetClientName(const std::string& name) { m_clientName = name; }
    [[nodiscard]] const std::string& GetClientName() const { return m_clientName; }
    // The name the JACK server gave the client (empty without a JACK connection).
    [[nodiscard]] std::string GetJackClientName() const;

    // Starts PortAudio (its host APIs' probe, JACK's mostly waiting) on a thread of its own, so
    // that it overlaps the caller's work; the next Initialize waits for it and lists what it found.
    // Nothing once initialised or while one runs. Main thread, with the client name set.
    void InitializeAhead();
    bool Initialize() override;
    // False, with PortAudio left as it is, once a host API lost its server (see
    // CAudioSubSystem::HasLostServer): winding it up would assert.
    bool Terminate() override;
    // Whether a host API lost its server in this process.
    [[nodiscard]] bool HasLostServer() const;
    bool IsInitialized() const override { return m_initialized; }
    Containers::IVector<IO::IAudioSubSystem>& GetSubSystems() override { return m_subSystemList; }
    Containers::IVector<IO::IAudioDevice>& GetDevices() override { return m_deviceList; }

private:
    template <class TInterface>
    class CPointerList : public Containers::IVector<TInterface> {
    public:
        int GetCount() const override { return static_cast<int>(items.size()); }
        const TInterface& GetAt(int index) const override { return *items[static_cast<size_t>(index)]; }
        TInterface& GetAt(int index) override { return *items[static_cast<size_t>(index)]; }
        std::vector<TInterface*> items;
    };

    // Starts PortAudio under the client name asked for; whether it started.
    bool StartPortAudio();
    // Waits for the start running ahead; its result, or nothing when none ran.
    std::optional<bool> TakeStartAhead();

    bool m_initialized = false;
    std::thread m_startAhead;
    bool m_startedAhead = false;
    // PortAudio keeps the pointer, not a copy: the text lives until the next Initialize.
    std::string m_clientName;
    std::string m_givenClientName;
    std::vector<std::unique_ptr<CAudioSubSystem>> m_subSystems;
    std::vector<IO::IAudioSubSystem*> m_extra;
    CPointerList<IO::IAudioSubSystem> m_subSystemList;
    std::vector<std::unique_ptr<CAudioDevice>> m_devices;
    CPointerList<IO::IAudioDevice> m_deviceList;
};

// The process-wide PortAudio audio system, created on first use, destroyed at exit.
CAudioSystem& GetAudioSystem();

} // namespace Vesk::Audio::IOPortAudioImpl
