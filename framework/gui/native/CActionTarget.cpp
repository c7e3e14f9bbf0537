/*
 * Ties a native control's action to a command: without the run-time class there is no target,
 * without a command the action does nothing.
 */
#include "framework/gui/native/CActionTarget.h"
#include "framework/gui/native/GUIUtilities.h"

namespace Vesk::GUI::Native {

CActionTarget* CActionTarget::Create(Core::ICommand* command)
{
    RuntimeClass const cls = GetModuleClass("COSXActionTarget", nullptr);
    return cls ? new CActionTarget(cls, command) : nullptr;
}

void CActionTarget::OnAction(void*)
{
    if (m_callbackMember)
        m_callbackMember->Execute();
}

} // namespace Vesk::GUI::Native
