#pragma once
#include "framework/gui/IWidgetBaseEventsTarget.h"
#include "framework/gui/events/IWindowCreateEvent.h"

namespace Vesk::GUI {

// Receives a native widget's notifications about its native counterpart. Main thread.
class IWidgetEventsTarget : public virtual IWidgetBaseEventsTarget {
public:
    // False makes the widget destroy its native counterpart again.
    virtual bool OnCreate(const IWindowCreateEvent& event) = 0;
    virtual void OnDestroy(const IEvent& event) = 0;
    virtual void OnWindowChanged(const IEvent& event) = 0;
};

} // namespace Vesk::GUI
