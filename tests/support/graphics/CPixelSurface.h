#pragma once
// A real cairo image surface at a device scale with a draw surface over it, for pixel tests of
// the graphics library. Pixels are read back as premultiplied words A << 24 | R << 16 | G << 8 | B.
#include "framework/graphics/CairoDrawSurface.h"

#include <cairo.h>
#include <cstdint>
#include <cstring>
#include <memory>

namespace Vesk::TestSupport {

class CPixelSurface {
public:
    // width x height in user units; the pixels are scale times as many.
    CPixelSurface(int width, int height, double scale)
        : m_scale(scale), m_image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width * scale),
                                                             static_cast<int>(height * scale)))
    {
        cairo_surface_set_device_scale(m_image, scale, scale);
        cairo_t* context = cairo_create(m_image);
        m_surface = std::make_unique<Graphics::CairoDrawSurface>(context);
        cairo_destroy(context);
    }
    ~CPixelSurface()
    {
        m_surface.reset();
        cairo_surface_destroy(m_image);
    }
    CPixelSurface(const CPixelSurface&) = delete;
    CPixelSurface& operator=(const CPixelSurface&) = delete;

    Graphics::CairoDrawSurface& Surface() { return *m_surface; }
    // The device pixel at (x, y).
    std::uint32_t Pixel(int x, int y)
    {
        cairo_surface_flush(m_image);
        const unsigned char* data = cairo_image_surface_get_data(m_image);
        std::uint32_t word = 0;
        std::memcpy(&word, data + y * cairo_image_surface_get_stride(m_image) + x * 4, 4);
        return word;
    }
    // The pixel of user-space unit (x, y): all its device pixels must agree.
    std::uint32_t UnitPixel(int x, int y)
    {
        auto const s = static_cast<int>(m_scale);
        std::uint32_t const first = Pixel(x * s, y * s);
        for (int dy = 0; dy < s; ++dy)
            for (int dx = 0; dx < s; ++dx)
                if (Pixel(x * s + dx, y * s + dy) != first)
                    return 0xDEADBEEF;
        return first;
    }
    cairo_surface_t* Image() const { return m_image; }

private:
    double m_scale;
    cairo_surface_t* m_image;
    std::unique_ptr<Graphics::CairoDrawSurface> m_surface;
};

} // namespace Vesk::TestSupport
