#pragma once
// Where the program's main window first opens and how large: the editor's full size where the
// screen's work area holds it together with the window manager's frame, smaller where it does not
// (the window scrolls the editor, every control stays reachable). A work area the window system
// does not tell is taken as the screen less room for a desktop panel. Sizes in pixels, screen
// coordinates from the top-left corner.
#include "framework/core/core/C2DSize.h"

namespace VeskExt::StandAlonePlugin {

struct SScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Whether the window manager told it (else it is the whole screen).
    bool known = false;
};

struct SWindowPlace {
    // The content's top-left corner (below the menu bar).
    int x = 0;
    int y = 0;
    // The window's content size, without the menu bar above it.
    Vesk::Core::C2DSize size{};
};

// The room a window manager's frame usually takes: borders, and a title bar with the border below.
inline constexpr int kFrameWidth = 10;
inline constexpr int kFrameHeight = 32;
// The room left for a desktop panel when the work area is not told.
inline constexpr int kPanelRoom = 40;
// The smallest first window.
inline constexpr int kMinimumSide = 200;

// The editor's size, the menu bar's height above it, the room a scroller takes and the screen's
// work area give the window's place: centred across the area, a third of the free room above it.
// A side that scrolls takes a scroller's room from the other, which grows by it where the area
// allows, so that the other side does not scroll too.
[[nodiscard]] SWindowPlace FitMainWindow(Vesk::Core::C2DSize editor, int menuBar, int scroller, const SScreenArea& area);

} // namespace VeskExt::StandAlonePlugin
