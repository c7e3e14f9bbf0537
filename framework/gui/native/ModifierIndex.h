#pragma once
#include "framework/gui/native/NativeEvent.h"
#include <array>
#include <cstddef>
#include <cstdint>

namespace Vesk::GUI::Private {

// The flag of each modifier index: 0 Option, 1 Shift, 2 Command, 3 Control.
constexpr std::array<uint32_t, 4> kModifierIndexFlags{Native::ModifierFlags::kOption, Native::ModifierFlags::kShift,
                                                      Native::ModifierFlags::kCommand, Native::ModifierFlags::kControl};

// False without an event and for indices outside 0..3.
inline bool IsModifierIndexDown(const Native::NativeEvent* event, int index)
{
    if (!event || index < 0 || index >= static_cast<int>(kModifierIndexFlags.size()))
        return false;
    return (event->modifierFlags & kModifierIndexFlags[static_cast<size_t>(index)]) != 0;
}

} // namespace Vesk::GUI::Private
