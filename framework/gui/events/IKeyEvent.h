#pragma once
#include "framework/gui/events/IEvent.h"

namespace Vesk::GUI {

class IKeyEvent : public virtual IEvent {
public:
    // A Keys::EVirtualKey.
    [[nodiscard]] virtual int GetVirtualKey() const = 0;
    // The character when it is one code of at most 126, else -1.
    [[nodiscard]] virtual int GetCharCode() const = 0;
    // The characters in UTF-8, null when there are none; valid while the event lives.
    [[nodiscard]] virtual const char* GetText() const = 0;
    [[nodiscard]] virtual bool IsModifierDown(int index) const = 0;
    [[nodiscard]] virtual int GetRepeatCount() const = 0;
};

} // namespace Vesk::GUI
