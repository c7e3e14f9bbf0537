#include "framework/gui/native/COSXKeyEvent.h"
#include "framework/gui/events/VirtualKeys.h"
#include "framework/gui/native/ModifierIndex.h"
#include "framework/gui/native/NativeEvent.h"
#include <cstring>

namespace Vesk::GUI::Private {

using namespace Keys;
using Native::ModifierFlags::kFunction;

int VirtualKeyOfCharacter(uint32_t c, uint32_t modifierFlags)
{
    switch (c) {
    case 3:
    case 13: return kEnter;
    case 32: return kSpace;
    case 9: return kTab;
    case 27: return kEsc;
    case 0xF700: return kArrowUp;
    case 0xF701: return kArrowDown;
    case 0xF702: return kArrowLeft;
    case 0xF703: return kArrowRight;
    case 0xF727: return kInsert;
    case 127:
    case 0xF728: return (modifierFlags & kFunction) ? kDelete : kBackspace;
    case 0xF72C: return kPgUp;
    case 0xF72D: return kPgDn;
    case 0xF735: return kAlt;
    default: break;
    }
    if (c >= 0xF704 && c <= 0xF717)
        return kF1 + static_cast<int>(c - 0xF704);
    if ((c >= 0xF736 && c <= 0xF73B) || (c >= 0xF73F && c <= 0xF747))
        return kUnknown;
    return kCharacter;
}

int VirtualKeyOfModifierChange(uint32_t flags)
{
    if (flags & Native::ModifierFlags::kOption)
        return kAlt;
    if (flags & Native::ModifierFlags::kShift)
        return kShift;
    if (flags & Native::ModifierFlags::kControl)
        return kCtrl;
    if (flags & Native::ModifierFlags::kCommand)
        return kCmd;
    return kUnknown;
}

int COSXKeyEvent::GetVirtualKey() const
{
    const Native::NativeEvent* event = GetEvent();
    if (!event)
        return kUnknown;
    switch (event->type) {
    case Native::ENativeEventType::KeyDown:
    case Native::ENativeEventType::KeyUp: {
        uint32_t character = 0;
        if (Native::CountCharacters(event->charactersIgnoringModifiers, &character) != 1)
            return kCharacter;
        return VirtualKeyOfCharacter(character, event->modifierFlags);
    }
    case Native::ENativeEventType::FlagsChanged: return VirtualKeyOfModifierChange(event->modifierFlags);
    default: return kUnknown;
    }
}

int COSXKeyEvent::GetCharCode() const
{
    const Native::NativeEvent* event = GetEvent();
    uint32_t character = 0;
    if (!event || Native::CountCharacters(event->characters, &character) != 1 || character > 126)
        return -1;
    return static_cast<int>(character);
}

const char* COSXKeyEvent::GetText() const
{
    const Native::NativeEvent* event = GetEvent();
    if (!event || event->characters[0] == 0)
        return nullptr;
    std::memcpy(m_text, event->characters, sizeof m_text);
    m_text[sizeof m_text - 1] = 0;
    return m_text;
}

bool COSXKeyEvent::IsModifierDown(int index) const
{
    return IsModifierIndexDown(GetEvent(), index);
}

} // namespace Vesk::GUI::Private
