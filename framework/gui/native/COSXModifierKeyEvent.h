#pragma once
#include "framework/gui/events/IKeyEvent.h"
#include "framework/gui/native/COSXNativeEvent.h"

namespace Vesk::GUI::Private {

// One modifier key pressed or released, made by the dispatcher for each modifier whose state
// changed.
class COSXModifierKeyEvent : public IKeyEvent {
public:
    COSXModifierKeyEvent(COSXNativeNSEvent& nativeEvent, int virtualKey) : m_nativeEvent(nativeEvent), m_virtualKey(virtualKey) {}
    INativeEvent& GetNativeEvent() const override { return m_nativeEvent; }
    int GetVirtualKey() const override { return m_virtualKey; }
    int GetCharCode() const override { return -1; }
    const char* GetText() const override { return nullptr; }
    bool IsModifierDown(int index) const override;
    int GetRepeatCount() const override { return 1; }

private:
    COSXNativeNSEvent& m_nativeEvent;
    int m_virtualKey;
};

} // namespace Vesk::GUI::Private
