#include "framework/gui/native/COSXDropMouseEvent.h"
#include <cmath>

namespace Vesk::GUI::Private {

Core::C2DPoint COSXDropMouseEvent::GetPosition() const
{
    double x = m_info.locationX;
    double y = m_info.locationY;
    m_view.ConvertFromWindow(x, y);
    if (!m_view.IsFlipped())
        y = m_view.GetFrame().height - 1.0 - y;
    return {static_cast<int32_t>(std::floor(x)), static_cast<int32_t>(std::floor(y))};
}

// A mask reduced to exactly one operation is how the user's modifier shows.
bool COSXDropMouseEvent::IsModifierDown(int index) const
{
    using namespace Native::DragOperation;
    switch (index) {
    case 0: return m_info.sourceOperationMask == kCopy;    // Option
    case 2: return m_info.sourceOperationMask == kGeneric; // Command
    case 3: return m_info.sourceOperationMask == kLink;    // Control
    default: return false;
    }
}

} // namespace Vesk::GUI::Private
