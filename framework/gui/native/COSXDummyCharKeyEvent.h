#pragma once
#include "framework/gui/native/COSXKeyEvent.h"

namespace Vesk::GUI::Private {

// The character event of a key down that also stands for a control character (Return, keypad
// Enter, line feed, Tab, Esc): Return and keypad Enter give a line feed.
class COSXDummyCharKeyEvent : public COSXKeyEvent {
public:
    explicit COSXDummyCharKeyEvent(COSXNativeNSEvent& nativeEvent) : COSXKeyEvent(nativeEvent) {}
    // Whether the key event also yields a character event; sets this event's character then.
    [[nodiscard]] bool TakeControlCharacterOf(const IKeyEvent& keyEvent);
    int GetVirtualKey() const override;
    int GetCharCode() const override;
    const char* GetText() const override;

private:
    char m_character[2] = {0, 0};
};

} // namespace Vesk::GUI::Private
