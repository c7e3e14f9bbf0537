#pragma once
// The plain drop-down list: its handler fires the selection-changed event when the user chooses
// an item (listeners read GetSelectedIndex). Main thread.
#include "framework/core/events/CEventProvider.h"
#include "framework/gui/controls/CDropDownListWidgetBase.h"

namespace Vesk::GUI::Widgets {

class CDropDownList : public CDropDownListWidgetBase {
public:
    CDropDownList() = default;
    ~CDropDownList() override { Destroy(); }

    class CDropDownListEventsHandler : public IDropDownListEventsHandler {
    public:
        void OnBeginChange() override {}
        void OnSelectionChanged(int) override { m_selectionChanged.Notify(); }
        void OnEndChange() override {}
        [[nodiscard]] Core::IEventProvider& GetEvent() { return m_selectionChanged; }

    private:
        Core::CEventProvider m_selectionChanged;
    };

    IDropDownListEventsHandler* GetEventsHandler() override { return &m_handler; }
    [[nodiscard]] Core::IEventProvider& GetSelectionChangedEvent() { return m_handler.GetEvent(); }

private:
    CDropDownListEventsHandler m_handler;
};

} // namespace Vesk::GUI::Widgets
