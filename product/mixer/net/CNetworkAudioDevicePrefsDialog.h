#pragma once
// The settings dialog of the standalone program's network audio device: a window whose whole
// content is a built-in skin with its own small model (params, strings and script actions). The
// model is filled from the device when the window is created; when the window closes after an
// edit ("Ok" or the close button), every value goes back to the device and the device's change
// event is notified, once. "Cancel", or closing without an edit, changes nothing and notifies
// nothing; so does closing a window whose skin did not load. The skin closes the window through
// the action "CloseWindow", which posts the window's destruction.
// Main thread.
#include <memory>
#include <string>

#include "framework/appengine/ui/CGUISkinWidget.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/objects/CProductInfo.h"
#include "framework/gui/dialogs/CToolkitDialog.h"

namespace Vesk::Audio::IO {

class CNetworkAudioDevice;

class CNetworkAudioDevicePrefsDialog : public GUI::Dialogs::CToolkitDialog {
public:
    static constexpr const char* kCloseActionId = "CloseWindow";
    // The built-in skin.
    static const char* const kSkinText;

    // The device (not owned) outlives the dialog; skinText (copied) is the skin to show.
    explicit CNetworkAudioDevicePrefsDialog(CNetworkAudioDevice& device, const char* skinText = kSkinText);
    ~CNetworkAudioDevicePrefsDialog() override;
    CNetworkAudioDevicePrefsDialog(const CNetworkAudioDevicePrefsDialog&) = delete;
    CNetworkAudioDevicePrefsDialog& operator=(const CNetworkAudioDevicePrefsDialog&) = delete;

    // A titled window with a close button.
    bool CreateNative(GUI::Native::CNativeWindow* parent) override;
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

    [[nodiscard]] AppEngine::CGUISkinWidget& GetSkinWidget() { return m_skinWidget; }

private:
    class CPostedClose;

    void RegisterCloseAction();
    void ReadDevice();
    void WriteDevice();
    void OnSkinSizeChanged();
    [[nodiscard]] DataModel::ICaptureParam* Param(const char* id) const;
    [[nodiscard]] DataModel::ICaptureString* String(const char* id) const;

    CNetworkAudioDevice& m_device;
    std::string m_skinText;
    DataModel::Objects::CProductInfo m_productInfo;
    AppEngine::CGUISkinWidget m_skinWidget;
    Core::TCommand<CNetworkAudioDevicePrefsDialog> m_sizeHandler{this, &CNetworkAudioDevicePrefsDialog::OnSkinSizeChanged};
    // Expires with the dialog: a close posted before the dialog went away then does nothing.
    std::shared_ptr<CNetworkAudioDevicePrefsDialog*> m_self = std::make_shared<CNetworkAudioDevicePrefsDialog*>(this);
};

} // namespace Vesk::Audio::IO
