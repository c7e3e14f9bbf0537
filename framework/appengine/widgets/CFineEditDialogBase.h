#pragma once
// The common part of the fine-edit dialogs: a small pop-up window holding one edit box, opened
// beside its control (below it, above where the screen has no room) so that the user types an
// exact value; it takes the keyboard while it shows. All the typing is one gesture of
// the opener's control: its capture begins when the window is created and ends when the window
// is destroyed (Return, Escape, a click elsewhere, or the opener replacing or deleting it).
// Losing the focus posts the window's destruction; the posted call holds a weak handle, so it
// does nothing once the opener has deleted the dialog. Main thread.
#include "framework/core/core/ICapture.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/controls/CTextEditBoxBase.h"
#include "framework/gui/dialogs/CToolkitDialog.h"
#include <memory>

namespace Vesk::GUI {
class ILightWidget;
}

namespace Vesk::DataModel::GUIWidgets {

class CFineEditDialogBase : public GUI::Dialogs::CToolkitDialog {
public:
    // The width every edit box starts with.
    static constexpr int kEditWidth = 110;

    ~CFineEditDialogBase() override;
    CFineEditDialogBase(const CFineEditDialogBase&) = delete;
    CFineEditDialogBase& operator=(const CFineEditDialogBase&) = delete;

    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

    // How an opener shows a dialog: hidden while it is created under the widget's window, then
    // placed below the widget (at the screen point when the widget shows nowhere), brought to the
    // front and shown. False when the window could not be made.
    bool OpenAt(GUI::ILightWidget& opener, const Core::C2DPoint& screenPoint);
    [[nodiscard]] GUI::Widgets::CTextEditBoxBase& GetEditBox() { return m_editBox; }

protected:
    // The derived dialog owns the edit box and calls Destroy in its destructor, while the box
    // still exists.
    CFineEditDialogBase(GUI::Widgets::CTextEditBoxBase& editBox, Core::ICapture& capture);
    // Connects the edit box to what it edits; answers the window title.
    [[nodiscard]] virtual std::string PrepareEditBox() = 0;
    virtual void DisconnectEditBox() = 0;

private:
    Core::C2DPoint PlaceBelow(GUI::ILightWidget& opener, const Core::C2DPoint& screenPoint);
    void LayOut(GUI::IWidget& content);
    void Listen(bool listen);
    void OnWindowFocusChanged();
    void OnEditBoxFocusChanged();
    void CloseNow() { Destroy(); }
    void PostDestruction();

    GUI::Widgets::CTextEditBoxBase& m_editBox;
    Core::ICapture& m_capture;
    bool m_listening = false;
    Core::TCommand<CFineEditDialogBase> m_lostFocus{this, &CFineEditDialogBase::OnWindowFocusChanged};
    Core::TCommand<CFineEditDialogBase> m_editFocus{this, &CFineEditDialogBase::OnEditBoxFocusChanged};
    Core::TCommand<CFineEditDialogBase> m_close{this, &CFineEditDialogBase::CloseNow};
    // Expires with the dialog: what a posted destruction checks first.
    std::shared_ptr<CFineEditDialogBase*> m_self = std::make_shared<CFineEditDialogBase*>(this);
};

} // namespace Vesk::DataModel::GUIWidgets
