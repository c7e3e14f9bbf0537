/*
 * Computes pop-up rectangles from an opener, a pop-up size and a screen size. PlaceBelow and
 * PlaceBeside each choose a side first and then pass the corner through KeptOnScreen, which has
 * the last word.
 */
#include "framework/gui/native/PopupPlacement.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/INativeBackend.h"
#include <algorithm>

namespace Vesk::GUI::Native {

namespace {

// The outer max wins: a pop-up larger than the screen starts at 0 and keeps its size.
NativeRect KeptOnScreen(double x, double y, NativeSize popup, NativeSize screen)
{
    return {std::max(0.0, std::min(x, screen.width - popup.width)), std::max(0.0, std::min(y, screen.height - popup.height)),
            popup.width, popup.height};
}

} // namespace

NativeSize GetScreenSize()
{
    int width = INativeBackend::kDefaultScreenWidth;
    int height = INativeBackend::kDefaultScreenHeight;
    if (CBackendWindows* windows = CBackendWindows::GetCurrent())
        windows->GetBackend().GetScreenSize(width, height);
    return {static_cast<double>(width), static_cast<double>(height)};
}

NativeRect PlaceBelow(const NativeRect& opener, NativeSize popup, NativeSize screen)
{
    double x = opener.x;
    double y = opener.y + opener.height;
    if (x + popup.width > screen.width)
        x = opener.x + opener.width - popup.width;
    // Flips only if the whole pop-up fits above. With a screen height of 1000, an opener at y 800,
    // 20 high, and a 300 high pop-up, 820 + 300 is too much, so y becomes 500.
    if (y + popup.height > screen.height && opener.y - popup.height >= 0.0)
        y = opener.y - popup.height;
    return KeptOnScreen(x, y, popup, screen);
}

NativeRect PlaceBeside(const NativeRect& row, NativeSize popup, NativeSize screen, bool leftwards)
{
    const double left = row.x - popup.width;
    const double right = row.x + row.width;
    const bool onTheLeft = leftwards ? left >= 0.0 : right + popup.width > screen.width;
    return KeptOnScreen(onTheLeft ? left : right, row.y, popup, screen);
}

} // namespace Vesk::GUI::Native
