#pragma once
// Reading what a window painted offscreen: one pixel of its backing image, or the whole image
// written as a PNG file so that a person can look at it.
#include <cairo.h>

#include "framework/graphics/native/CBitmapContext.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/windows/CWindowBase.h"
#include <cstddef>
#include <cstdint>

namespace Vesk::TestSupport {

[[nodiscard]] inline Graphics::CBitmapContext* GetWindowBacking(const GUI::CWindowBase& window)
{
    auto* native = static_cast<GUI::Native::CNativeWindow*>(window.GetNativeHandle());
    return native ? native->GetBacking() : nullptr;
}

// 0xRRGGBB of a backing image's pixel (in device pixels); 0 outside the image.
[[nodiscard]] inline uint32_t GetBackingPixel(const Graphics::CBitmapContext& backing, int x, int y)
{
    if (x < 0 || y < 0 || x >= backing.GetWidth() || y >= backing.GetHeight())
        return 0;
    const auto* row = backing.GetData() + static_cast<size_t>(y) * backing.GetBytesPerRow();
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
}

// False when the file cannot be written.
inline bool WriteBackingPNG(Graphics::CBitmapContext& backing, const char* path)
{
    cairo_surface_t* surface = cairo_image_surface_create_for_data(backing.GetData(), CAIRO_FORMAT_RGB24, backing.GetWidth(),
                                                                   backing.GetHeight(), backing.GetBytesPerRow());
    const bool written = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

// The window's backing pixel; 0 without a backing or outside it.
[[nodiscard]] inline uint32_t GetWindowPixel(const GUI::CWindowBase& window, int x, int y)
{
    const Graphics::CBitmapContext* backing = GetWindowBacking(window);
    return backing ? GetBackingPixel(*backing, x, y) : 0;
}

// False when the window has no backing or the file cannot be written.
inline bool WriteWindowPNG(const GUI::CWindowBase& window, const char* path)
{
    Graphics::CBitmapContext* backing = GetWindowBacking(window);
    return backing && WriteBackingPNG(*backing, path);
}

} // namespace Vesk::TestSupport
