#include "framework/gui/native/COSXDummyCharKeyEvent.h"
#include "framework/gui/events/VirtualKeys.h"
#include "framework/gui/native/NativeEvent.h"

namespace Vesk::GUI::Private {

bool COSXDummyCharKeyEvent::TakeControlCharacterOf(const IKeyEvent& keyEvent)
{
    if (keyEvent.GetVirtualKey() == Keys::kCharacter)
        return false;
    int const code = keyEvent.GetCharCode();
    if (code != 10 && code != 9 && code != 27 && code != 13 && code != 3)
        return false;
    if (code == 13 || code == 3)
        m_character[0] = 10;
    return true;
}

int COSXDummyCharKeyEvent::GetVirtualKey() const
{
    const Native::NativeEvent* event = GetEvent();
    if (m_character[0] != 0 || (event && Native::CountCharacters(event->characters, nullptr) == 1))
        return Keys::kCharacter;
    return Keys::kUnknown;
}

int COSXDummyCharKeyEvent::GetCharCode() const
{
    return m_character[0] != 0 ? m_character[0] : COSXKeyEvent::GetCharCode();
}

const char* COSXDummyCharKeyEvent::GetText() const
{
    return m_character[0] != 0 ? m_character : COSXKeyEvent::GetText();
}

} // namespace Vesk::GUI::Private
