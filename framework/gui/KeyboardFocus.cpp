/*
 * Answers from the focus-loss policy of the widget behind the window's first responder; the cast
 * relies on GetOwnerWindow giving a CNativeWindow.
 */
#include "framework/gui/KeyboardFocus.h"
#include "framework/gui/CWidgetRoot.h"
#include "framework/gui/native/CNativeWindow.h"

namespace Vesk::GUI {

bool CanTakeKeyboardFocus(IObject& object)
{
    const auto* window = static_cast<const Native::CNativeWindow*>(object.GetOwnerWindow());
    if (!window)
        return true;
    IWidget* focused = CWidgetRoot::FromView(window->GetFirstResponder());
    return !focused || focused->AllowsFocusLoss();
}

} // namespace Vesk::GUI
