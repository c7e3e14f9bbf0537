/*
 * Renders an SVG image into a new 32-bit context and reports whether some pixel is translucent.
 * RasterizeSVGFile loads the file and forwards to RasterizeSVG, which checks the scaled size,
 * draws through a temporary adapter and surface, scans the alpha bytes and then detaches the
 * context for the caller.
 */
#include "framework/graphics/SVGRasterizer.h"

#include "framework/graphics/CBitmapAdapter.h"
#include "framework/graphics/CNanoSVGImage.h"
#include "framework/graphics/IDrawSurface.h"

#include <memory>

namespace Vesk::Graphics {

namespace {

constexpr double kMaxSide = 65536.0;

int RoundSide(double v)
{
    return static_cast<int>(v + 0.5);
}

} // namespace

bool HasTranslucentPixel(const void* bits, int width, int height)
{
    if (!bits)
        return true;
    const auto* bytes = static_cast<const std::uint8_t*>(bits);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            std::size_t const i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            if (bytes[i * 4 + 3] < 255)
                return true;
        }
    }
    return false;
}

CBitmapContext* RasterizeSVGFile(const char* path, bool* transparent, double scale)
{
    std::unique_ptr<CNanoSVGImage> image(CNanoSVGImage::LoadFromFile(path));
    return image ? RasterizeSVG(*image, transparent, scale) : nullptr;
}

CBitmapContext* RasterizeSVG(const IConstSVGImage& image, bool* transparent, double scale)
{
    double const w = image.GetWidth() * scale;
    double const h = image.GetHeight() * scale;
    // The negated range also refuses NaN, before any conversion to int. A side of 0.5 passes and
    // rounds to 1; 0.4 is refused.
    if (!(w >= 0.5 && h >= 0.5 && w <= kMaxSide && h <= kMaxSide))
        return nullptr;
    CBitmapAdapter adapter(CBitmapContext::Create(RoundSide(w), RoundSide(h), 32));
    Core::C2DSize const size = adapter.GetSize();
    if (size.width == 0)
        return nullptr;
    if (std::unique_ptr<IDrawSurface> surface{adapter.CreateSurface()}) {
        // Scales by the rounded size: a width of 10.4 at scale 1 gives 10 pixels and a factor of
        // 10 / 10.4, so the picture fills the bitmap.
        surface->GetTransform().Scale(size.width / image.GetWidth(), size.height / image.GetHeight());
        image.Draw(*surface);
    }
    if (transparent && adapter.GetBits())
        *transparent = HasTranslucentPixel(adapter.GetBits(), size.width, size.height);
    return adapter.DetachNativeBitmap();
}

} // namespace Vesk::Graphics
