#pragma once
#include "framework/gui/events/IMouseWheelEvent.h"
#include "framework/gui/native/COSXNativeEvent.h"

namespace Vesk::GUI::Private {

class COSXMouseWheelEvent : public IMouseWheelEvent {
public:
    explicit COSXMouseWheelEvent(COSXNativeNSEvent& nativeEvent) : m_nativeEvent(nativeEvent) {}
    INativeEvent& GetNativeEvent() const override { return m_nativeEvent; }
    // Vertical steps, or horizontal ones for a Shift-held mouse wheel; rounded away from zero.
    int GetDelta() const override;
    bool IsModifierDown(int index) const override;

private:
    COSXNativeNSEvent& m_nativeEvent;
};

} // namespace Vesk::GUI::Private
