/*
 * Builds a target only when its run-time class can be had, and passes a chosen index to the
 * callback only while the menu set on it has an item there.
 */
#include "framework/gui/native/CMenuItemTarget.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/GUIUtilities.h"

namespace Vesk::GUI::Native {

CMenuItemTarget* CMenuItemTarget::Create(Callback* callback, CNativeMenu* menu)
{
    RuntimeClass const cls = GetModuleClass("CPopupMenu_CMenuItemTarget", nullptr);
    return cls ? new CMenuItemTarget(cls, callback, menu) : nullptr;
}

void CMenuItemTarget::MenuItemSelected(int index)
{
    if (!m_callbackMember || !m_hMenuMember || !m_hMenuMember->GetItem(index))
        return;
    m_callbackMember->Execute(index);
}

} // namespace Vesk::GUI::Native
