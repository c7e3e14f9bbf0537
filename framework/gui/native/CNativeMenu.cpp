/*
 * Holds menu items, finds the one that a key press matches, and runs a popup as a nested loop. A
 * choice made while the popup is open is merely noted in m_laterMenu and m_laterIndex, and Popup
 * runs its chooser once the popup window is destroyed; with no popup open, ChooseItem runs the
 * chooser at once. Clearing m_popped ends the nested loop, which is how a choice, a dismissal and
 * a vanishing owner window stop it.
 */
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/CMenuPopupWindow.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/NativeEvent.h"
#include <cctype>
#include <chrono>
#include <string_view>

namespace Vesk::GUI::Native {

CNativeMenu::~CNativeMenu()
{
    if (m_ownerWindow)
        m_ownerWindow->ForgetPopupMenu(this);
}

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

// The pointer goes into the item vector, so adding or removing items invalidates it.
NativeMenuItem* CNativeMenu::GetItem(int index)
{
    return index >= 0 && index < GetItemCount() ? &m_items[static_cast<size_t>(index)] : nullptr;
}

bool CNativeMenu::ChooseItem(int index)
{
    const NativeMenuItem* item = GetItem(index);
    if (!item || item->separator || item->hidden || !item->enabled || !item->hasTarget)
        return false;
    if (m_popupWindow && IsOwnerWindowGone())
        return false; // nothing of a closed window runs
    if (m_popped) {
        // The command runs once the popup has closed (Popup runs it).
        m_popupChoice = index;
        ChooseLater(*this, index);
        return true;
    }
    RunChooser(index);
    return true;
}

// Leaves m_popupChoice alone: when a sub-menu's choice arrives here directly, its command runs but
// Popup answers -1.
void CNativeMenu::ChooseLater(CNativeMenu& menu, int index)
{
    m_laterMenu = &menu;
    m_laterIndex = index;
    m_popped = false;
}

void CNativeMenu::RunChooser(int index)
{
    // The chooser may be replaced by what it runs: call a copy.
    if (const std::function<void(int)> chooser = m_chooser)
        chooser(index);
}

namespace {

// Sub-menus are searched no deeper than this.
constexpr int kMaxMenuDepth = 16;
constexpr uint32_t kModifierMask =
    ModifierFlags::kShift | ModifierFlags::kControl | ModifierFlags::kOption | ModifierFlags::kCommand;

bool MatchesKey(const NativeMenuItem& item, const NativeEvent& event)
{
    if (item.keyEquivalent.empty() || item.hidden)
        return false;
    // An upper-case key implies Shift: "S" with Command needs Command and Shift, "s" with Command
    // needs Command alone. Flags outside the mask are ignored.
    uint32_t required = item.keyModifiers & kModifierMask;
    const unsigned char first = static_cast<unsigned char>(item.keyEquivalent[0]);
    if (item.keyEquivalent.size() == 1 && std::isupper(first))
        required |= ModifierFlags::kShift;
    if ((event.modifierFlags & kModifierMask) != required)
        return false;
    const std::string_view pressed(event.charactersIgnoringModifiers);
    // A single ASCII key compares without case, since Shift was settled above; other keys must
    // match byte for byte.
    if (item.keyEquivalent.size() == 1 && pressed.size() == 1 && first < 0x80)
        return std::tolower(first) == std::tolower(static_cast<unsigned char>(pressed[0]));
    return pressed == item.keyEquivalent;
}

} // namespace

bool CNativeMenu::PerformKeyEquivalent(const NativeEvent& event)
{
    return event.type == ENativeEventType::KeyDown && PerformKeyEquivalent(event, 0);
}

bool CNativeMenu::PerformKeyEquivalent(const NativeEvent& event, int depth)
{
    // The limit also ends the search when sub-menus form a loop. Below, a sub-menu is searched
    // before its own item, and a match that ChooseItem refuses does not stop the search.
    if (depth > kMaxMenuDepth)
        return false;
    for (int index = 0; index < GetItemCount(); ++index) {
        const NativeMenuItem& item = m_items[static_cast<size_t>(index)];
        if (item.submenu && item.enabled && item.submenu->PerformKeyEquivalent(event, depth + 1))
            return true;
        if (MatchesKey(item, event) && ChooseItem(index))
            return true;
    }
    return false;
}

bool CNativeMenu::IsOwnerWindowGone() const
{
    // The flag is needed because a null m_ownerWindow also means that the popup opened over no
    // window.
    return m_ownerWindowGone || (m_ownerWindow && m_ownerWindow->IsClosed());
}

void CNativeMenu::ForgetOwnerWindow()
{
    m_ownerWindow = nullptr;
    m_ownerWindowGone = true;
    m_popped = false;
}

int CNativeMenu::Popup(CNativeLoop& loop, double screenX, double screenY, CNativeView* over, int highlighted,
                       const NativeRect* anchor)
{
    CNativeWindow* owner = over ? over->GetWindow() : nullptr;
    // m_popupWindow is tested too, because after a choice or a dismissal m_popped is already false
    // while the popup is still closing.
    if (m_popped || m_popupWindow || (owner && owner->IsClosed()) || loop.AreModalSessionsEnded())
        return -1;
    m_popupChoice = -1;
    m_laterMenu = nullptr;
    m_laterIndex = -1;
    m_popped = true;
    m_ownerWindow = owner;
    m_ownerWindowGone = false;
    CNativeMenu* const previous = owner ? owner->GetPopupMenu() : nullptr;
    if (owner)
        owner->SetPopupMenu(this);
    {
        CMenuPopupWindow window(*this, anchor ? *anchor : NativeRect{screenX, screenY, 0.0, 0.0});
        window.Highlight(highlighted);
        m_popupWindow = &window;
        loop.PushMode(kEventTrackingRunLoopMode);
        // Dismiss and EndModalSessions do not wake the loop, so the 100 ms limit bounds the sleep
        // before these conditions are tested again.
        while (m_popped && !IsOwnerWindowGone() && !loop.AreModalSessionsEnded())
            (void)loop.RunOnce(std::chrono::milliseconds(100));
        loop.PopMode();
        m_popupWindow = nullptr;
    }
    // Tests the member, not the local owner: the window may have gone during the loop, and
    // ForgetOwnerWindow then cleared the member.
    if (m_ownerWindow)
        m_ownerWindow->SetPopupMenu(previous);
    // A choice made before the window closed stands; its command runs now that the popup's
    // window is gone and the input is free, unless the window it opened over went meanwhile.
    const int choice = m_popupChoice;
    const bool ownerGone = IsOwnerWindowGone();
    m_ownerWindow = nullptr;
    m_ownerWindowGone = false;
    m_popped = false;
    CNativeMenu* const chosenMenu = m_laterMenu;
    const int chosenIndex = m_laterIndex;
    // The state is reset before the command runs, so the command may pop this menu up again.
    m_laterMenu = nullptr;
    m_laterIndex = -1;
    if (chosenMenu && !ownerGone)
        chosenMenu->RunChooser(chosenIndex);
    return choice;
}

} // namespace Vesk::GUI::Native
