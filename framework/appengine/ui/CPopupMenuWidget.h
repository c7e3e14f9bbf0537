#pragma once
// A skin's popup menu: the native context menu its items go into, the capture that holds while
// the menu is shown, and the anchor it pops over (the enclosing light widget, native widget or
// window, learnt when that parent is opened; at most one at a time). Disconnecting it cuts every
// item of the menu and its sub-menus from its action. Owned by the skin model. Main thread.
#include "framework/core/core/CCapture.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/gui/IChildCreate.h"
#include "framework/gui/menus/CPopupMenu.h"

namespace Vesk::GUI {
class ILightWidget;
}

namespace Vesk::AppEngine {

class CPopupMenuWidget : public GUI::IChildCreate, public Core::IDisconnect {
public:
    CPopupMenuWidget() = default;
    ~CPopupMenuWidget() override = default;
    CPopupMenuWidget(const CPopupMenuWidget&) = delete;
    CPopupMenuWidget& operator=(const CPopupMenuWidget&) = delete;

    bool CreateInLightWidget(GUI::IWidgetBase* parent) override;
    bool CreateInWidget(GUI::IWidget* parent) override;
    bool CreateInWindow(GUI::IWindow* window) override;
    void Disconnect() override { m_menu.DisconnectItems(true); }

    // Begins the capture, pops the menu up at the mouse over the anchor's native widget (the
    // anchor widget, else the view hosting the anchor light widget, else the anchor window's
    // content) and ends the capture once the menu has closed; without an anchor it only
    // begins and ends the capture.
    void Popup();

    [[nodiscard]] GUI::CPopupMenu& GetMenu() { return m_menu; }
    [[nodiscard]] Core::CCapture& GetCapture() { return m_capture; }
    [[nodiscard]] GUI::IWidget* GetAnchorWidget() const;

private:
    GUI::CPopupMenu m_menu;
    Core::CCapture m_capture;
    GUI::IWidgetBase* m_parentLightWidget = nullptr;
    GUI::IWidget* m_parentWidget = nullptr;
    GUI::IWindow* m_parentWindow = nullptr;
};

} // namespace Vesk::AppEngine
