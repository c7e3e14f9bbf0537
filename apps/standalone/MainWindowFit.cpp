#include "apps/standalone/MainWindowFit.h"

#include <algorithm>

namespace VeskExt::StandAlonePlugin {

SWindowPlace FitMainWindow(Vesk::Core::C2DSize editor, int menuBar, const SScreenArea& area)
{
    SScreenArea room = area;
    if (!room.known)
        room.height -= kPanelRoom;
    const int width = std::max(kMinimumSide, std::min(editor.width, room.width - kFrameWidth));
    const int height = std::max(kMinimumSide, std::min(editor.height, room.height - kFrameHeight - menuBar));
    SWindowPlace place;
    place.size = {width, height};
    place.x = room.x + std::max(0, (room.width - kFrameWidth - width) / 2);
    place.y = room.y + menuBar + std::max(0, (room.height - kFrameHeight - menuBar - height) / 3);
    return place;
}

} // namespace VeskExt::StandAlonePlugin
