/*
 * Fits the editor into the screen's room after frame and menu bar, then places the window; a
 * height that falls short widens the window for a scroller, and the reverse.
 */
#include "apps/standalone/MainWindowFit.h"

#include <algorithm>

namespace VeskExt::StandAlonePlugin {

SWindowPlace FitMainWindow(Vesk::Core::C2DSize editor, int menuBar, int scroller, const SScreenArea& area)
{
    SScreenArea room = area;
    if (!room.known)
        room.height -= kPanelRoom;
    const int roomWidth = room.width - kFrameWidth;
    const int roomHeight = room.height - kFrameHeight - menuBar;
    int width = std::min(editor.width, roomWidth);
    int height = std::min(editor.height, roomHeight);
    if (height < editor.height)
        width = std::min(editor.width + scroller, roomWidth);
    if (width < editor.width)
        height = std::min(editor.height + scroller, roomHeight);
    // The minimum wins over the room, so a tiny area gives a window larger than itself; the zero
    // floors below then keep its corner inside.
    width = std::max(kMinimumSide, width);
    height = std::max(kMinimumSide, height);
    SWindowPlace place;
    place.size = {width, height};
    place.x = room.x + std::max(0, (room.width - kFrameWidth - width) / 2);
    place.y = room.y + menuBar + std::max(0, (room.height - kFrameHeight - menuBar - height) / 3);
    return place;
}

} // namespace VeskExt::StandAlonePlugin
