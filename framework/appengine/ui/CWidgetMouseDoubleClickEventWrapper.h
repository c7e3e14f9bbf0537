#pragma once
// What the ".mouse_double_clicked" event of a skin widget fires on: every double click on the
// widget. The widget must outlive the wrapper. Main thread.
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/gui/IWidgetBase.h"

namespace Vesk::AppEngine {

class CWidgetMouseDoubleClickEventWrapper {
public:
    explicit CWidgetMouseDoubleClickEventWrapper(GUI::IWidgetBase& widget);
    ~CWidgetMouseDoubleClickEventWrapper();
    CWidgetMouseDoubleClickEventWrapper(const CWidgetMouseDoubleClickEventWrapper&) = delete;
    CWidgetMouseDoubleClickEventWrapper& operator=(const CWidgetMouseDoubleClickEventWrapper&) = delete;

    [[nodiscard]] Core::CEventProvider& GetEvent() { return m_event; }

private:
    void OnDoubleClick(const GUI::IMouseEvent& event);

    Core::CEventProvider m_event;
    Core::TArgCommand<CWidgetMouseDoubleClickEventWrapper, const GUI::IMouseEvent&> m_listener;
    GUI::IWidgetBase& m_widget;
};

} // namespace Vesk::AppEngine
