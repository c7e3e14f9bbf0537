#pragma once
// The mouse event drop targets receive: the drop point in the view and the modifiers the
// dragging operation mask stands for; no button is ever down.
#include "framework/gui/events/IMouseEvent.h"
#include "framework/gui/native/CDummyEvent.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/NativeDragging.h"

namespace Vesk::GUI::Private {

class COSXDropMouseEvent : public virtual IMouseEvent {
public:
    COSXDropMouseEvent(const Native::NativeDraggingInfo& info, const Native::CNativeView& view) : m_info(info), m_view(view) {}
    INativeEvent& GetNativeEvent() const override { return m_dummy; }
    [[nodiscard]] Core::C2DPoint GetPosition() const override;
    [[nodiscard]] bool IsModifierDown(int index) const override;
    [[nodiscard]] bool IsButtonDown(int) const override { return false; }
    [[nodiscard]] bool IsAnyButtonDown() const override { return false; }

private:
    mutable CDummyEvent m_dummy;
    const Native::NativeDraggingInfo& m_info;
    const Native::CNativeView& m_view;
};

} // namespace Vesk::GUI::Private
