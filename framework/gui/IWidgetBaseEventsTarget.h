/*
 * Abstract callbacks that hand size, move and enable changes over as their own event types and
 * pass OnNotify a plain IEvent.
 */
#pragma once
#include "framework/gui/events/IEnableEvent.h"
#include "framework/gui/events/IEvent.h"
#include "framework/gui/events/IPositionEvent.h"
#include "framework/gui/events/ISizeEvent.h"

namespace Vesk::GUI {

// Receives a widget's notifications. Main thread.
class IWidgetBaseEventsTarget {
public:
    virtual void OnSize(const ISizeEvent& event) = 0;
    virtual void OnMove(const IPositionEvent& event) = 0;
    virtual void OnEnable(const IEnableEvent& event) = 0;
    virtual void OnNotify(const IEvent& event) = 0;
    // Virtual, so an implementation can be deleted through this interface.
    virtual ~IWidgetBaseEventsTarget() = default;
};

} // namespace Vesk::GUI
