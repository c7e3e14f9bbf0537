#pragma once
// The command an open list runs to create an object that lives under a parent: a window creates
// its native window under it, a tooltip opens on it, a popup menu takes it as its anchor. Holds
// the object and the parent without owning either (both belong to the skin); owned by the open
// list it is added to. Main thread.
#include "framework/core/events/ICommand.h"
#include "framework/gui/IChildCreate.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/light/ILightWidget.h"
#include "framework/gui/windows/IWindow.h"
#include <type_traits>

namespace Vesk::AppEngine {

template <class Parent>
class TOpenWindowCommand : public Core::TIReturnCommand<bool> {
public:
    TOpenWindowCommand(GUI::IChildCreate* object, Parent* parent) : m_object(object), m_parent(parent) {}

    // The object's create result.
    bool Execute() override
    {
        if (m_object == nullptr || m_parent == nullptr)
            return false;
        if constexpr (std::is_base_of_v<GUI::ILightWidget, Parent>)
            return m_object->CreateInLightWidget(m_parent);
        else if constexpr (std::is_base_of_v<GUI::IWidget, Parent>)
            return m_object->CreateInWidget(m_parent);
        else
            return m_object->CreateInWindow(m_parent);
    }

private:
    GUI::IChildCreate* m_object;
    Parent* m_parent;
};

} // namespace Vesk::AppEngine
