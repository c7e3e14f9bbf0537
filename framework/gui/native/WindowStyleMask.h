#pragma once
// The buttons and kind of a native window, as the bits of its style mask, and the title-bar
// buttons a window may hide or disable.
#include <cstdint>

namespace Vesk::GUI::Native {

namespace WindowStyleMask {
constexpr uint32_t kBorderless = 0;
constexpr uint32_t kTitled = 1;
constexpr uint32_t kClosable = 2;
constexpr uint32_t kMiniaturizable = 4;
constexpr uint32_t kResizable = 8;
// A utility panel (floats above normal windows).
constexpr uint32_t kUtilityWindow = 16;
} // namespace WindowStyleMask

enum class EWindowButton : int { Close = 0, Miniaturize = 1, Zoom = 2 };

} // namespace Vesk::GUI::Native
