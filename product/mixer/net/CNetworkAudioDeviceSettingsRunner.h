#pragma once
// What the network audio device's settings operation runs: its settings dialog, created hidden as
// a child of the given native window (the preferences window), centred, shown and run modally
// until it closes. Register one with CNetworkAudioDevice::SetSettingsDialog at start-up.
// Main thread.
#include "product/mixer/net/CNetworkAudioDevice.h"

namespace Vesk::Audio::IO {

class CNetworkAudioDevicePrefsDialog;

class CNetworkAudioDeviceSettingsRunner : public INetworkAudioDeviceSettingsDialog {
public:
    // parent: the GUI::Native::CNativeWindow to run over (null: none).
    void Run(CNetworkAudioDevice& device, void* parent) override;
    // The dialog of the run under way (null outside a run).
    [[nodiscard]] CNetworkAudioDevicePrefsDialog* GetRunningDialog() const { return m_running; }

private:
    CNetworkAudioDevicePrefsDialog* m_running = nullptr;
};

} // namespace Vesk::Audio::IO
