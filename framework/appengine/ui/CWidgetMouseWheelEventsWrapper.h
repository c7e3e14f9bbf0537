#pragma once
// What the ".mouse_wheel_up" and ".mouse_wheel_down" events of a skin widget fire on: one
// notification per wheel step in that direction. The widget must outlive the wrapper. Main thread.
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/gui/IWidgetBase.h"

namespace Vesk::AppEngine {

class CWidgetMouseWheelEventsWrapper {
public:
    explicit CWidgetMouseWheelEventsWrapper(GUI::IWidgetBase& widget);
    ~CWidgetMouseWheelEventsWrapper();
    CWidgetMouseWheelEventsWrapper(const CWidgetMouseWheelEventsWrapper&) = delete;
    CWidgetMouseWheelEventsWrapper& operator=(const CWidgetMouseWheelEventsWrapper&) = delete;

    [[nodiscard]] Core::CEventProvider& GetWheelUpEvent() { return m_wheelUp; }
    [[nodiscard]] Core::CEventProvider& GetWheelDownEvent() { return m_wheelDown; }

private:
    void OnWheel(const GUI::IMouseWheelEvent& event);

    Core::CEventProvider m_wheelUp;
    Core::CEventProvider m_wheelDown;
    Core::TArgCommand<CWidgetMouseWheelEventsWrapper, const GUI::IMouseWheelEvent&> m_wheelListener;
    GUI::IWidgetBase& m_widget;
};

} // namespace Vesk::AppEngine
