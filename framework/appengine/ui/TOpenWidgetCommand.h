#pragma once
// The command an open list runs to create a skin's native widget under its parent (a light
// widget, a native widget or a window) and place it just above a sibling (at the bottom of its
// siblings when there is none). Owned by the open list it is added to (the list destroys its
// commands when its skin unloads). The widget, parent and sibling belong to the skin. Main thread.
#include "framework/core/events/ICommand.h"
#include "framework/gui/ICreatableWidget.h"
#include "framework/gui/light/ILightWidget.h"
#include "framework/gui/windows/IWindow.h"
#include <type_traits>

namespace Vesk::AppEngine {

template <class Parent>
class TOpenWidgetCommand : public Core::TIReturnCommand<bool> {
public:
    TOpenWidgetCommand(GUI::ICreatableWidget* widget, Parent* parent, GUI::IWidget* sibling)
        : m_widget(widget), m_parent(parent), m_sibling(sibling)
    {
    }

    // Whether the native widget was created.
    bool Execute() override
    {
        if (m_widget == nullptr || m_parent == nullptr)
            return false;
        bool created = false;
        if constexpr (std::is_base_of_v<GUI::ILightWidget, Parent>)
            created = m_widget->CreateInLightWidget(m_parent);
        else if constexpr (std::is_base_of_v<GUI::IWidget, Parent>)
            created = m_widget->CreateInWidget(m_parent);
        else
            created = m_widget->CreateInWindow(m_parent);
        if (!created)
            return false;
        if (m_sibling != nullptr)
            m_widget->PlaceAbove(m_sibling);
        else
            m_widget->SendToBack();
        return true;
    }

private:
    GUI::ICreatableWidget* m_widget;
    Parent* m_parent;
    GUI::IWidget* m_sibling;
};

} // namespace Vesk::AppEngine
