#pragma once
#include "framework/gui/events/IKeyEvent.h"

namespace Vesk::GUI {

// Receiver of a widget's key input. Main thread.
class IKeyboardTarget {
public:
    virtual void OnKeyDown(const IKeyEvent& event) = 0;
    virtual void OnKeyUp(const IKeyEvent& event) = 0;
    // A further key notification (a character of its own); native widgets never send it.
    virtual void OnKeyChar(const IKeyEvent& event) = 0;
    // Asked before OnKeyDown and OnKeyUp; a key not accepted is not delivered.
    virtual bool AcceptsKey(const IKeyEvent& event) = 0;
    virtual void OnFocusGained(const IEvent& event) = 0;
    virtual void OnFocusLost(const IEvent& event) = 0;
    virtual ~IKeyboardTarget() = default;
};

} // namespace Vesk::GUI
