#pragma once
#include "framework/gui/events/IKeyEvent.h"
#include "framework/gui/native/COSXNativeEvent.h"
#include "framework/gui/native/NativeEvent.h"

namespace Vesk::GUI::Private {

// A key down or key up over a native event: virtual key from the characters without modifiers,
// char code and text from the characters.
class COSXKeyEvent : public IKeyEvent {
public:
    explicit COSXKeyEvent(COSXNativeNSEvent& nativeEvent) : m_nativeEvent(nativeEvent) {}
    INativeEvent& GetNativeEvent() const override { return m_nativeEvent; }
    int GetVirtualKey() const override;
    int GetCharCode() const override;
    const char* GetText() const override;
    bool IsModifierDown(int index) const override;
    int GetRepeatCount() const override { return 1; }

protected:
    [[nodiscard]] const Native::NativeEvent* GetEvent() const { return m_nativeEvent.GetNSEvent(); }

private:
    COSXNativeNSEvent& m_nativeEvent;
    mutable char m_text[Native::NativeEvent::kMaxTextBytes] = {};
};

// The virtual key of a key down or key up by its character without modifiers.
[[nodiscard]] int VirtualKeyOfCharacter(uint32_t character, uint32_t modifierFlags);
// The virtual key of a modifier change: the first of Option, Shift, Control, Command held; unknown
// when none is.
[[nodiscard]] int VirtualKeyOfModifierChange(uint32_t modifierFlags);

} // namespace Vesk::GUI::Private
