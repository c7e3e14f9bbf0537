#pragma once
// What the ".mouse_down" property of a skin widget reads: the mask of the mouse buttons held over
// the widget (1 left, 2 right, 4 the third button), recomputed at each of its mouse-button events.
// When the pointer has left the widget and the widget no longer holds the mouse capture, the next
// enter-or-leave change drops a mask left non-zero to 0. The widget must outlive the object. Main
// thread.
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/IWidgetBase.h"
#include <cstdint>

namespace Vesk::AppEngine {

class CWidgetMouseButtonsState {
public:
    explicit CWidgetMouseButtonsState(GUI::IWidgetBase& widget);
    ~CWidgetMouseButtonsState();
    CWidgetMouseButtonsState(const CWidgetMouseButtonsState&) = delete;
    CWidgetMouseButtonsState& operator=(const CWidgetMouseButtonsState&) = delete;

    [[nodiscard]] Core::CEventProvider& GetChangedEvent() { return m_changed; }
    [[nodiscard]] std::int32_t GetButtonsMask() const { return m_mask; }

private:
    void OnMouseButton(const GUI::IMouseEvent& event);
    void OnHoverChanged();
    void SetMask(std::int32_t mask);

    Core::CEventProvider m_changed;
    Core::TArgCommand<CWidgetMouseButtonsState, const GUI::IMouseEvent&> m_buttonListener;
    Core::TCommand<CWidgetMouseButtonsState> m_hoverListener;
    GUI::IWidgetBase& m_widget;
    std::int32_t m_mask = 0;
};

} // namespace Vesk::AppEngine
