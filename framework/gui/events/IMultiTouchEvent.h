#pragma once
#include "framework/gui/events/IMultiTouchBaseEvent.h"
#include "framework/gui/events/IPositionEvent.h"

namespace Vesk::GUI {

class IMultiTouchEvent : public virtual IPositionEvent, public virtual IMultiTouchBaseEvent {
public:
    [[nodiscard]] virtual bool IsModifierDown(int index) const = 0;
    // The touch's pressure from 0 to 1 (1 when the source has no pressure).
    [[nodiscard]] virtual double GetPressure() const = 0;
};

} // namespace Vesk::GUI
