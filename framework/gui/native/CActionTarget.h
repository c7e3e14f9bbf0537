#pragma once
// The target of a native control's action: an instance of the module's run-time class
// "COSXActionTarget" whose action runs the stored command. Native buttons and check boxes own one.
// Main thread.
#include "framework/core/events/ICommand.h"
#include "framework/gui/native/CModuleClassRegistry.h"

namespace Vesk::GUI::Native {

class CActionTarget {
public:
    // Null when the class cannot be built. The command is not owned.
    [[nodiscard]] static CActionTarget* Create(Core::ICommand* command);
    // The control's action: runs the command (nothing without one); the sender is not read.
    void OnAction(void* sender);
    void SetCommand(Core::ICommand* command) { m_callbackMember = command; }
    [[nodiscard]] RuntimeClass GetClass() const { return m_class; }

private:
    CActionTarget(RuntimeClass cls, Core::ICommand* command) : m_class(cls), m_callbackMember(command) {}

    RuntimeClass m_class;
    Core::ICommand* m_callbackMember;
};

} // namespace Vesk::GUI::Native
