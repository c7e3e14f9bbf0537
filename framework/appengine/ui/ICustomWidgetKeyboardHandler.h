#pragma once
// The key input of a custom widget: each operation answers whether it handled the key. Main thread.
#include "framework/gui/events/IKeyEvent.h"

namespace Vesk::AppEngine {

class ICustomWidgetKeyboardHandler {
public:
    [[nodiscard]] virtual bool AcceptsKey(const GUI::IKeyEvent& event) = 0;
    virtual bool KeyDown(const GUI::IKeyEvent& event) = 0;
    virtual bool KeyUp(const GUI::IKeyEvent& event) = 0;
    virtual void FocusGained(const GUI::IEvent& event) = 0;
    virtual void FocusLost(const GUI::IEvent& event) = 0;
    virtual ~ICustomWidgetKeyboardHandler() = default;
};

} // namespace Vesk::AppEngine
