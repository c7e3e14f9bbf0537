#pragma once
#include "framework/gui/events/IMouseEvent.h"
#include "framework/gui/native/COSXNativeEvent.h"

namespace Vesk::GUI::Private {

// A mouse event over a native event; the dispatcher tracks the button states and passes them in.
class COSXMouseEvent : public IMouseEvent {
public:
    COSXMouseEvent(COSXNativeNSEvent& nativeEvent, bool left, bool middle, bool right)
        : m_nativeEvent(nativeEvent), m_buttons{left, right, middle}
    {
    }
    INativeEvent& GetNativeEvent() const override { return m_nativeEvent; }
    // In the receiving view: y flipped unless the view is flipped; (0, 0) without event or view.
    Core::C2DPoint GetPosition() const override;
    bool IsModifierDown(int index) const override;
    bool IsButtonDown(int index) const override;
    bool IsAnyButtonDown() const override;

private:
    COSXNativeNSEvent& m_nativeEvent;
    bool m_buttons[3]; // left, right, middle
};

} // namespace Vesk::GUI::Private
