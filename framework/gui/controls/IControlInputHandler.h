#pragma once
// What a drawn control hears of its input through CControlInput: presses, drags and releases of
// the left button (positions in the control's coordinates, top-left origin), wheel steps and the
// keys it claims. Main thread.
#include "framework/core/core/C2DPoint.h"
#include "framework/gui/events/IKeyEvent.h"

namespace Vesk::GUI::Widgets {

class IControlInputHandler {
public:
    virtual void OnPress(const Core::C2DPoint& point) = 0;
    virtual void OnDrag(const Core::C2DPoint& point) = 0;
    virtual void OnRelease(const Core::C2DPoint& point) = 0;
    // Whole steps, positive up; false: not the control's (the event goes on up the chain).
    virtual bool OnWheel(int delta) = 0;
    // Whether the control handles this key; only claimed keys reach OnKey.
    [[nodiscard]] virtual bool ClaimsKey(const IKeyEvent& event) = 0;
    virtual void OnKey(const IKeyEvent& event, bool down) = 0;
    virtual ~IControlInputHandler() = default;
};

} // namespace Vesk::GUI::Widgets
