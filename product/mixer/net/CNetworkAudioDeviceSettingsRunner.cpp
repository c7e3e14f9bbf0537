#include "product/mixer/net/CNetworkAudioDeviceSettingsRunner.h"

#include "product/mixer/net/CNetworkAudioDevicePrefsDialog.h"

namespace Vesk::Audio::IO {

void CNetworkAudioDeviceSettingsRunner::Run(CNetworkAudioDevice& device, void* parent)
{
    CNetworkAudioDevicePrefsDialog dialog(device);
    dialog.Show(false);
    if (!dialog.CreateNative(nullptr))
        return;
    dialog.SetParentWindow(parent, true);
    dialog.BringToFront();
    dialog.CenterOnScreen();
    dialog.Show(true);
    // Returns once "CloseWindow" (or the close button) has destroyed the window.
    m_running = &dialog;
    dialog.RunModal();
    m_running = nullptr;
}

} // namespace Vesk::Audio::IO
