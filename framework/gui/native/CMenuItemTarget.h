#pragma once
// The target of a menu's items: an instance of the module's run-time class
// "CPopupMenu_CMenuItemTarget" holding a callback and the native menu whose item indexes it
// reports. Menus and drop-down lists own one. Main thread.
#include "framework/core/events/ICommand.h"
#include "framework/gui/native/CModuleClassRegistry.h"

namespace Vesk::GUI::Native {

class CNativeMenu;

class CMenuItemTarget {
public:
    using Callback = Core::TIArgCommand<int>;
    // Null when the class cannot be built. Neither the callback nor the menu is owned.
    [[nodiscard]] static CMenuItemTarget* Create(Callback* callback, CNativeMenu* menu);
    // An item of the menu was chosen: the callback hears its index (nothing without a callback or
    // for an index outside the menu).
    void MenuItemSelected(int index);
    void SetMenu(CNativeMenu* menu) { m_hMenuMember = menu; }
    [[nodiscard]] CNativeMenu* GetMenu() const { return m_hMenuMember; }
    [[nodiscard]] RuntimeClass GetClass() const { return m_class; }

private:
    CMenuItemTarget(RuntimeClass cls, Callback* callback, CNativeMenu* menu)
        : m_class(cls), m_callbackMember(callback), m_hMenuMember(menu)
    {
    }

    RuntimeClass m_class;
    Callback* m_callbackMember;
    CNativeMenu* m_hMenuMember;
};

} // namespace Vesk::GUI::Native
