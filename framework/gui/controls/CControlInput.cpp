#include "framework/gui/controls/CControlInput.h"
#include "framework/gui/CWidgetRoot.h"
#include "framework/gui/events/IMouseWheelEvent.h"
#include "framework/gui/native/CNativeView.h"

namespace Vesk::GUI::Widgets {

void CControlInput::OnMouseWheel(const IMouseWheelEvent& event)
{
    if (m_handler.OnWheel(event.GetDelta()))
        return;
    // The view's own handling passes the step up to the superviews.
    INativeEvent& call = event.GetNativeEvent();
    auto* view = static_cast<Native::CNativeView*>(call.GetReceiver());
    if (auto* proc = dynamic_cast<IWindowProc*>(CWidgetRoot::FromView(view)))
        proc->DefaultProc(call);
}

} // namespace Vesk::GUI::Widgets
