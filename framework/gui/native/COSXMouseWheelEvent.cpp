#include "framework/gui/native/COSXMouseWheelEvent.h"
#include "framework/gui/native/ModifierIndex.h"
#include <algorithm>
#include <cmath>

namespace Vesk::GUI::Private {

int COSXMouseWheelEvent::GetDelta() const
{
    const Native::NativeEvent* event = m_nativeEvent.GetNSEvent();
    if (!event)
        return 0;
    double delta = event->deltaY;
    if (!std::isfinite(delta) || !std::isfinite(event->deltaX))
        return 0;
    if (IsModifierDown(1) && !event->hasPreciseScrollingDeltas && event->deltaX != 0)
        delta = event->deltaX;
    delta = delta > 0 ? std::ceil(delta) : std::floor(delta);
    // Outside input: clamp before the conversion.
    return static_cast<int>(std::clamp(delta, -1.0e6, 1.0e6));
}

bool COSXMouseWheelEvent::IsModifierDown(int index) const
{
    return IsModifierIndexDown(m_nativeEvent.GetNSEvent(), index);
}

} // namespace Vesk::GUI::Private
