#pragma once
#include "framework/gui/IWidgetEventsTarget.h"
#include "framework/gui/events/IWindowProc.h"

namespace Vesk::GUI {

// The default events target of a native widget or window: lets every creation go ahead, ignores
// the notifications, and gives an event it is handed back to the native object's own handling.
// A member of its owner. Main thread.
class CNativeWidgetEventsHandler : public virtual IWidgetEventsTarget {
public:
    explicit CNativeWidgetEventsHandler(IWindowProc* windowProc) : m_windowProc(windowProc) {}
    void OnSize(const ISizeEvent&) override {}
    void OnMove(const IPositionEvent&) override {}
    void OnEnable(const IEnableEvent&) override {}
    void OnNotify(const IEvent&) override {}
    bool OnCreate(const IWindowCreateEvent&) override { return true; }
    void OnDestroy(const IEvent&) override {}
    void OnWindowChanged(const IEvent&) override {}
    // The event's native event goes to the native object's own handling.
    void PassOn(const IEvent& event)
    {
        if (m_windowProc)
            m_windowProc->DefaultProc(event.GetNativeEvent());
    }

private:
    IWindowProc* m_windowProc;
};

} // namespace Vesk::GUI
