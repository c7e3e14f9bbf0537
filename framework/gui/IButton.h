#pragma once
#include "framework/gui/IWidget.h"

namespace Vesk::GUI {

// A push button. Main thread.
class IButton : public virtual IWidget {
public:
    // On: the button is its window's default button (the one Return activates).
    virtual void SetDefault(bool isDefault) = 0;
    // A programmatic click, taking the same path as a user's.
    virtual void Click() = 0;
};

} // namespace Vesk::GUI
