#include "framework/gui/windows/CWindow.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/native/CDummyEvent.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/windows/WindowStyle.h"

namespace Vesk::GUI {

bool CWindow::CreateInLightWidget(IWidgetBase* parent)
{
    return CreateUnderObject(parent);
}

bool CWindow::CreateInWidget(IWidget* parent)
{
    return CreateUnderObject(parent);
}

bool CWindow::CreateInWindow(IWindow* parent)
{
    if (!parent || !parent->GetNativeHandle())
        return false;
    return CreateNative(static_cast<Native::CNativeWindow*>(parent->GetNativeHandle()));
}

bool CWindow::CreateUnderObject(IObject* parent)
{
    void* window = parent ? parent->GetOwnerWindow() : nullptr;
    if (!window)
        return false;
    return CreateNative(static_cast<Native::CNativeWindow*>(window));
}

bool CWindow::CreateWithFlags(Native::CNativeWindow* parent, int styleFlags)
{
    m_styleFlags = styleFlags;
    if (!CreateNativeWindow(parent))
        return false;
    if ((styleFlags & WindowStyle::kPanel) != 0 && GetNativeWindow()->GetLevel() < kFloatingLevel)
        GetNativeWindow()->SetLevel(kFloatingLevel);
    return true;
}

bool CWindow::OnCreating(const IWindowCreateEvent& event)
{
    IWidgetEventsTarget* target = GetEventsTarget();
    return !target || target->OnCreate(event);
}

void CWindow::OnDestroy()
{
    if (IWidgetEventsTarget* target = GetEventsTarget()) {
        Private::CDummyEvent event;
        target->OnDestroy(event);
    }
}

} // namespace Vesk::GUI
