#include "framework/gui/native/COSXNativeEvent.h"
#include "framework/gui/native/INativeDefaultHandler.h"

namespace Vesk::GUI::Private {

void COSXNativeEvent::CallSuper(Native::INativeDefaultHandler* superclass)
{
    if (!m_receiver || !m_selector || !superclass || !MayCallSuper() || !superclass->RespondsTo(m_selector))
        return;
    superclass->Perform(m_receiver, m_selector, GetArgument(), GetResultSlot());
}

void COSXNativeEvent::CallOn(Native::INativeDefaultHandler* target)
{
    if (!target || !m_selector || !target->RespondsTo(m_selector))
        return;
    target->Perform(target, m_selector, GetArgument(), GetResultSlot());
}

} // namespace Vesk::GUI::Private
