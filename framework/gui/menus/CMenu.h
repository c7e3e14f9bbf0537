#pragma once
#include "framework/gui/menus/CMenuBase.h"

namespace Vesk::GUI {

// The ordinary menu: choosing an item runs its action. Main thread.
class CMenu : public CMenuBase {
public:
    explicit CMenu(const char* title) : CMenuBase(title) {}

protected:
    void OnItemChosen(int index) override { ExecuteItem(index); }
};

} // namespace Vesk::GUI
