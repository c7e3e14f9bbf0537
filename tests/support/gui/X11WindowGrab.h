#pragma once
// Reading a real X11 window's pixels back from the server, for tests that run under Xvfb.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <cstddef>
#include <cstdint>

namespace Vesk::TestSupport {

// The window's pixels as the server holds them, 0xRRGGBB, in a new image surface (null on failure).
inline cairo_surface_t* GrabX11Window(Display* display, unsigned long window, int width, int height)
{
    XImage* image = XGetImage(display, static_cast<::Window>(window), 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return nullptr;
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    auto* data = cairo_image_surface_get_data(copy);
    const int stride = cairo_image_surface_get_stride(copy);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    }
    cairo_surface_mark_dirty(copy);
    XDestroyImage(image);
    return copy;
}

inline uint32_t PixelAt(cairo_surface_t* surface, int x, int y)
{
    const auto* row = cairo_image_surface_get_data(surface) + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

} // namespace Vesk::TestSupport
