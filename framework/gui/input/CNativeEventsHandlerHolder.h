#pragma once
#include "framework/gui/events/IWindowProc.h"
#include "framework/gui/input/CNativeWidgetEventsHandler.h"

namespace Vesk::GUI {

// Holds the default events target that a CWidgetEventsTarget base forwards to, as a base of its
// own listed ahead of that base: bases are built in their order and members only after all of
// them, so a member target would not exist yet when the forwarding base takes it (and binding
// it reads the unbuilt object, whose interface is a virtual base). Main thread.
class CNativeEventsHandlerHolder {
protected:
    explicit CNativeEventsHandlerHolder(IWindowProc* windowProc = nullptr) : m_baseTarget(windowProc) {}

    CNativeWidgetEventsHandler m_baseTarget;
};

} // namespace Vesk::GUI
