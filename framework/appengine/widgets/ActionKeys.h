#pragma once
// The keys that operate parameter buttons and toggle switches: Return or Enter, the four arrows,
// Page Up and Page Down; the keys that step and edit the parameters of knobs and pads; and the
// character of a key (-1 for other keys).
#include "framework/gui/events/IKeyEvent.h"
#include "framework/gui/events/VirtualKeys.h"

namespace Vesk::DataModel::GUIWidgets {

inline int KeyCharacter(const GUI::IKeyEvent& event)
{
    return event.GetVirtualKey() == GUI::Keys::kCharacter ? event.GetCharCode() : -1;
}

// The four arrows, Page Up and Page Down.
inline bool IsStepKey(const GUI::IKeyEvent& event)
{
    switch (event.GetVirtualKey()) {
    case GUI::Keys::kArrowUp:
    case GUI::Keys::kArrowDown:
    case GUI::Keys::kArrowLeft:
    case GUI::Keys::kArrowRight:
    case GUI::Keys::kPgUp:
    case GUI::Keys::kPgDn: return true;
    default: return false;
    }
}

inline bool IsActionKey(const GUI::IKeyEvent& event)
{
    return event.GetVirtualKey() == GUI::Keys::kEnter || IsStepKey(event);
}

// "+" and "-" (step), "d" (reset) and "e" (fine edit), the letters in either case.
inline bool IsParamEditCharacter(const GUI::IKeyEvent& event)
{
    switch (KeyCharacter(event)) {
    case '+':
    case '-':
    case 'D':
    case 'd':
    case 'E':
    case 'e': return true;
    default: return false;
    }
}

inline bool IsResetKey(const GUI::IKeyEvent& event)
{
    const int c = KeyCharacter(event);
    return c == 'd' || c == 'D';
}

} // namespace Vesk::DataModel::GUIWidgets
