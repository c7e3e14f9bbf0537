#pragma once
#include "framework/gui/events/IKeyboardTarget.h"
#include "framework/gui/events/IWindowProc.h"

namespace Vesk::GUI {

// The default keyboard target of a native widget or window: gives every key and focus change back
// to the native object's own handling, and accepts every key. A member of its owner. Main thread.
class CNativeKeyboardTarget : public IKeyboardTarget {
public:
    explicit CNativeKeyboardTarget(IWindowProc* windowProc) : m_windowProc(windowProc) {}
    void OnKeyDown(const IKeyEvent& event) override { PassOn(event); }
    void OnKeyUp(const IKeyEvent& event) override { PassOn(event); }
    void OnKeyChar(const IKeyEvent& event) override { PassOn(event); }
    bool AcceptsKey(const IKeyEvent&) override { return true; }
    void OnFocusGained(const IEvent& event) override { PassOn(event); }
    void OnFocusLost(const IEvent& event) override { PassOn(event); }

private:
    void PassOn(const IEvent& event)
    {
        if (m_windowProc)
            m_windowProc->DefaultProc(event.GetNativeEvent());
    }
    IWindowProc* m_windowProc;
};

} // namespace Vesk::GUI
