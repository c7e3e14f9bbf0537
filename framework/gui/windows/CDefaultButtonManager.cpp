/*
 * Registers a focus listener for each added button and remembers the default one. Buttons must
 * outlive their entries, because removal reaches through them to their events.
 */
#include "framework/gui/windows/CDefaultButtonManager.h"
#include "framework/gui/IButton.h"
#include <algorithm>

namespace Vesk::GUI {

CDefaultButtonManager::~CDefaultButtonManager()
{
    RemoveAllButtons();
}

void CDefaultButtonManager::AddButton(IButton* button)
{
    if (!button)
        return;
    // Allocated singly so that the listener's address, known to the event, survives growth of the
    // vector.
    m_entries.push_back(std::make_unique<CButtonFocusCommand>(*this, *button));
    button->GetFocusChangedEvent().AddListenerRef(*m_entries.back());
}

void CDefaultButtonManager::SetDefaultButton(IButton* button)
{
    if (button) {
        // AddButton does not look for duplicates, so a known button would get a second listener.
        const bool known = std::any_of(m_entries.begin(), m_entries.end(),
                                       [button](const auto& entry) { return &entry->GetButton() == button; });
        if (!known)
            AddButton(button);
        if (m_default && m_default != button)
            m_default->SetDefault(false);
        button->SetDefault(true);
    }
    m_default = button;
}

void CDefaultButtonManager::RemoveAllButtons()
{
    // Listeners are detached before clear destroys them.
    for (const auto& entry : m_entries)
        entry->GetButton().GetFocusChangedEvent().RemoveListenerRef(*entry);
    m_entries.clear();
}

} // namespace Vesk::GUI
