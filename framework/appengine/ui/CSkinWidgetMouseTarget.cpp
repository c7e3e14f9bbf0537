/*
 * Keeps two commands, an action and a fallback, each with its own ownership flag, and runs at most
 * one of them per click, the action first. Both slots change only through Replace, which the
 * destructor also uses to empty them.
 */
#include "framework/appengine/ui/CSkinWidgetMouseTarget.h"

#include "framework/gui/events/IMouseEvent.h"

namespace Vesk::AppEngine {

CSkinWidgetMouseTarget::~CSkinWidgetMouseTarget()
{
    Replace(m_action, m_actionOwned, nullptr, false);
    Replace(m_fallback, m_fallbackOwned, nullptr, false);
}

void CSkinWidgetMouseTarget::Replace(Core::ICommand*& slot, bool& slotOwned, Core::ICommand* command, bool owned)
{
    Core::ICommand* previous = slot;
    const bool previousOwned = slotOwned;
    slot = command;
    slotOwned = command != nullptr && owned;
    // The slot already holds the new command when the old one is deleted. Setting the same pointer
    // again deletes nothing and only takes over the new ownership flag.
    if (previousOwned && previous != command)
        delete previous;
}

void CSkinWidgetMouseTarget::SetRightClickAction(Core::ICommand* action, bool owned)
{
    Replace(m_action, m_actionOwned, action, owned);
}

void CSkinWidgetMouseTarget::SetFallbackCommand(Core::ICommand* command, bool owned)
{
    Replace(m_fallback, m_fallbackOwned, command, owned);
}

void CSkinWidgetMouseTarget::OnLeftClick(const GUI::IMouseEvent& event)
{
    if (event.IsModifierDown(kControlModifier))
        OnRightClick(event);
}

void CSkinWidgetMouseTarget::OnRightClick(const GUI::IMouseEvent& /*event*/)
{
    if (m_action != nullptr)
        m_action->Execute();
    else if (m_fallback != nullptr)
        m_fallback->Execute();
}

} // namespace Vesk::AppEngine
