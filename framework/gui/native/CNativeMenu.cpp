#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/CNativeLoop.h"
#include <chrono>

namespace Vesk::GUI::Native {

int CNativeMenu::AddItem(NativeMenuItem item)
{
    m_items.push_back(std::move(item));
    return static_cast<int>(m_items.size()) - 1;
}

void CNativeMenu::RemoveItemAt(int index)
{
    if (index >= 0 && index < GetItemCount())
        m_items.erase(m_items.begin() + index);
}

NativeMenuItem* CNativeMenu::GetItem(int index)
{
    return index >= 0 && index < GetItemCount() ? &m_items[static_cast<size_t>(index)] : nullptr;
}

bool CNativeMenu::ChooseItem(int index)
{
    const NativeMenuItem* item = GetItem(index);
    if (!item || item->separator || !item->enabled || !item->hasTarget)
        return false;
    if (m_popped) {
        m_popupChoice = index;
        m_popped = false;
    }
    if (m_chooser)
        m_chooser(index);
    return true;
}

int CNativeMenu::Popup(CNativeLoop& loop)
{
    if (m_popped)
        return -1;
    m_popupChoice = -1;
    m_popped = true;
    loop.PushMode(kEventTrackingRunLoopMode);
    while (m_popped)
        (void)loop.RunOnce(std::chrono::milliseconds(100));
    loop.PopMode();
    return m_popupChoice;
}

} // namespace Vesk::GUI::Native
