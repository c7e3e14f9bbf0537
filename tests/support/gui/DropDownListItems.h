#pragma once
// What a drop-down list offers and choosing one of its items as the user does, for the tests of
// the windows that hold such lists.
#include <gtest/gtest.h>

#include <string>

#include "framework/gui/controls/CDropDownListWidgetBase.h"
#include "framework/gui/native/CNativeMenu.h"

namespace Vesk::TestSupport {

// The item titles, each followed by "|" ("" without a view).
inline std::string Items(const GUI::Widgets::CDropDownListWidgetBase& list)
{
    std::string items;
    GUI::Native::CNativeMenu* menu = list.GetNativeMenu();
    for (int i = 0; menu != nullptr && i < menu->GetItemCount(); ++i)
        items += menu->GetItem(i)->title + "|";
    return items;
}

inline void Choose(GUI::Widgets::CDropDownListWidgetBase& list, int index)
{
    ASSERT_NE(list.GetNativeMenu(), nullptr);
    ASSERT_TRUE(list.GetNativeMenu()->ChooseItem(index)) << index;
}

} // namespace Vesk::TestSupport
