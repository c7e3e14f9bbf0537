/*
 * Creates the delegate only when its run-time class is available, then passes a selected index
 * straight to the stored command.
 */
#include "framework/gui/native/CTabWidgetTarget.h"
#include "framework/gui/native/GUIUtilities.h"

namespace Vesk::GUI::Native {

CTabWidgetTarget* CTabWidgetTarget::Create(Callback* command)
{
    RuntimeClass const cls = GetModuleClass("CTabWidget_COSXTabWidgetTarget", nullptr);
    // The caller owns the new object.
    return cls ? new CTabWidgetTarget(cls, command) : nullptr;
}

void CTabWidgetTarget::TabViewDidSelectItem(int index)
{
    if (m_callbackMember)
        m_callbackMember->Execute(index);
}

} // namespace Vesk::GUI::Native
