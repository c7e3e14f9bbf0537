#pragma once
// The colours the native layer paints its own windows in (menus, the menu bar, alerts), written
// 0xRRGGBB. Main thread.
#include <cairo.h>

namespace Vesk::GUI::Native {

inline void SetSourceRGB(cairo_t* cr, int rgb)
{
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

} // namespace Vesk::GUI::Native
