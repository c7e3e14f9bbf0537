#include "framework/gui/native/COSXMouseEvent.h"
#include "framework/gui/native/INativeView.h"
#include "framework/gui/native/ModifierIndex.h"
#include <algorithm>

namespace Vesk::GUI::Private {

Core::C2DPoint COSXMouseEvent::GetPosition() const
{
    const Native::NativeEvent* event = m_nativeEvent.GetNSEvent();
    if (!event || !event->view)
        return {0, 0};
    double x = event->locationX;
    double y = event->locationY;
    event->view->ConvertPointFromWindow(x, y);
    if (!event->view->IsFlipped())
        y = std::max(event->view->GetFrameHeight() - 1.0, 0.0) - y;
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

bool COSXMouseEvent::IsModifierDown(int index) const
{
    return IsModifierIndexDown(m_nativeEvent.GetNSEvent(), index);
}

bool COSXMouseEvent::IsButtonDown(int index) const
{
    if (!m_nativeEvent.GetNSEvent() || index < 0 || index > 2)
        return false;
    return m_buttons[index];
}

bool COSXMouseEvent::IsAnyButtonDown() const
{
    for (int i = 0; i <= 3; ++i)
        if (IsButtonDown(i))
            return true;
    return false;
}

} // namespace Vesk::GUI::Private
