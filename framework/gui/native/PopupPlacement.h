#pragma once
// Where a pop-up opens on the screen (a menu, a sub-menu, the list of a drop-down, a value entry),
// from the rectangle of what opens it on the screen as the window system has it now. Screen
// coordinates in pixels with a top-left origin. Main thread.
#include "framework/gui/native/CNativeView.h"

namespace Vesk::GUI::Native {

struct NativeSize {
    double width = 0.0;
    double height = 0.0;
};

// The size of the screen the current back end's windows show on (the back end's default size
// when there is none).
[[nodiscard]] NativeSize GetScreenSize();
// Below the opener, left edges aligned; above it where the screen has no room below, and ending at
// its right edge where there is none on the right; kept on the screen. A point opens as an opener
// of no size.
[[nodiscard]] NativeRect PlaceBelow(const NativeRect& opener, NativeSize popup, NativeSize screen);
// Beside a menu's row, tops aligned: on its right, or on its left where the screen has no room on
// the right (leftwards first: on its left while there is room, as a sub-menu of one that opened on
// the left); moved up where there is no room below; kept on the screen.
[[nodiscard]] NativeRect PlaceBeside(const NativeRect& row, NativeSize popup, NativeSize screen, bool leftwards);

} // namespace Vesk::GUI::Native
