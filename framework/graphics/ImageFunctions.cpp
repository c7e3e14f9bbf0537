/*
 * Loads picture files into 32-bit bitmap contexts, draws image resources onto surfaces, and
 * derives masked, alpha-only and scaled bitmaps from existing ones. LoadImageFile only picks a
 * decoder by extension. DrawImageAt and DrawImagePart set the opacity first, then bracket their
 * transformation and clip with SaveState and RestoreState. The pixel loops treat a 32-bit bitmap
 * as packed rows of words with alpha in the top byte, so bitmaps of other depths are first painted
 * into a temporary 32-bit one.
 */
#include "framework/graphics/ImageFunctions.h"

#include "framework/graphics/CDIBBitmap.h"
#include "framework/graphics/DrawingFunctions.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/graphics/IRGBPixelAccess.h"
#include "framework/graphics/ISharedImageResource.h"
#include "framework/graphics/SVGRasterizer.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <string>

namespace Vesk::Graphics {

namespace {

std::string LowerExtension(const char* path)
{
    // The last dot of the whole path counts: "a/b.PNG" ends up as ".png", while "x.y/pic" gives
    // ".y/pic" and matches no decoder.
    const char* dot = std::strrchr(path, '.');
    std::string extension = dot ? dot : "";
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

bool PrepareOpacity(ISharedImageResource& resource, double alpha)
{
    // An alpha of 1 or more makes no SetOpacity call; below that, a false result makes the callers
    // draw nothing.
    return alpha >= 1.0 || resource.SetOpacity(alpha);
}

// A 32-bit bitmap with memory holding the bitmap: itself when it is one, else a painted copy.
const IBitmap* As32Bit(const IBitmap& bitmap, const Core::C2DSize& size, std::unique_ptr<CDIBBitmap>& copy)
{
    // A 32-bit bitmap without memory is painted into a copy as well, since WordAt needs bits to
    // read.
    if (bitmap.GetBitsPerPixel() == 32 && bitmap.GetBits())
        return &bitmap;
    // The caller's holder owns the copy, so the returned pointer is valid only while that holder
    // keeps it.
    copy = std::make_unique<CDIBBitmap>(size, 32);
    DrawBitmapInto(bitmap, *copy);
    return copy.get();
}

std::uint32_t WordAt(const IBitmap& bitmap, std::size_t index)
{
    std::uint32_t word = 0;
    std::memcpy(&word, static_cast<const std::uint8_t*>(bitmap.GetBits()) + index * 4, 4);
    return word;
}

} // namespace

CBitmapContext* LoadImageFile(const char* path, bool& transparent)
{
    if (!path || !*path)
        return nullptr;
    std::string const extension = LowerExtension(path);
    if (extension == ".png")
        return ReadPNGFile(path, transparent);
    if (extension == ".svg")
        return RasterizeSVGFile(path, &transparent, 1.0);
    transparent = false;
    return nullptr;
}

void DrawImageAt(ISharedImageResource& resource, IDrawSurface& surface, const Core::C2DPoint& point, double alpha)
{
    if (!PrepareOpacity(resource, alpha))
        return;
    surface.SaveState();
    surface.GetTransform().Translate(point.x, point.y);
    resource.Draw(surface);
    surface.RestoreState();
}

void DrawImagePart(ISharedImageResource& resource, IDrawSurface& surface, const Core::C2DRectangle& source,
                   const Core::C2DPoint& point, double alpha)
{
    DrawImagePart(resource, surface,
                  Geometry::Rectangle<double>{double(source.x), double(source.y), double(source.width), double(source.height)},
                  point.x, point.y, alpha);
}

void DrawImagePart(ISharedImageResource& resource, IDrawSurface& surface, const Geometry::Rectangle<double>& source, double x,
                   double y, double alpha)
{
    if (!PrepareOpacity(resource, alpha))
        return;
    surface.SaveState();
    surface.GetTransform().Translate(x, y);
    // Together the translations put the source's corner on (x, y): with a source origin of (10,
    // 20) and a target of (100, 50), image point (10, 20) lands at (100, 50).
    surface.GetTransform().Translate(-source.x, -source.y);
    // Segments left in the path would become part of the clip.
    surface.GetPath().Clear();
    surface.GetPath().Rectangle(source.x, source.y, source.width, source.height);
    surface.ClipWithPath();
    resource.Draw(surface);
    surface.RestoreState();
}

void DrawBitmapInto(const IBitmap& source, IBitmap& target)
{
    std::unique_ptr<IDrawSurface> surface(target.CreateSurface());
    if (!surface)
        return;
    Core::C2DSize const size = source.GetSize();
    surface->GetSource().SetBitmap(source, kExtendNone, kFilterBilinear, 0, 0);
    surface->GetPath().Rectangle(0, 0, size.width, size.height);
    surface->Paint();
}

ISharedBitmap* CombineColorAndMask(const IBitmap& color, const IBitmap& mask)
{
    Core::C2DSize const size = color.GetSize();
    std::unique_ptr<CDIBBitmap> colorCopy;
    std::unique_ptr<CDIBBitmap> maskCopy;
    const IBitmap* c = As32Bit(color, size, colorCopy);
    const IBitmap* m = As32Bit(mask, size, maskCopy);
    auto* result = new CDIBBitmap(size, 32);
    Core::C2DSize const maskSize = m->GetSize();
    if (!result->GetBits() || !c->GetBits() || !m->GetBits())
        return result;
    auto* out = static_cast<std::uint8_t*>(result->GetBits());
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            std::size_t const i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) + static_cast<std::size_t>(x);
            // A mask that is already 32-bit keeps its own size. Where it is smaller than the
            // colour bitmap, the pixels beyond it get grey 0 and become fully transparent.
            bool const inMask = x < maskSize.width && y < maskSize.height;
            std::uint32_t const mw = inMask ? WordAt(*m, static_cast<std::size_t>(y) * static_cast<std::size_t>(maskSize.width) +
                                                             static_cast<std::size_t>(x))
                                            : 0;
            std::uint32_t const cw = WordAt(*c, i);
            // Green counts twice: white gives (255 + 510 + 255) >> 2 = 255, pure red 255 >> 2 =
            // 63.
            std::uint32_t const g = ((mw & 255) + 2 * ((mw >> 8) & 255) + ((mw >> 16) & 255)) >> 2;
            // Grey becomes the alpha and the channels are multiplied by it, as premultiplied
            // pixels need: 200 under grey 128 gives 200 * 128 / 255 = 100. The colour bitmap's own
            // alpha byte is not used.
            std::uint32_t const word =
                g << 24 | (((cw >> 16) & 255) * g / 255) << 16 | (((cw >> 8) & 255) * g / 255) << 8 | ((cw & 255) * g / 255);
            std::memcpy(out + i * 4, &word, 4);
        }
    }
    return result;
}

ISharedBitmap* CreateAlphaMask(const IBitmap& bitmap)
{
    Core::C2DSize const size = bitmap.GetSize();
    CDIBBitmap temporary(size, 32);
    // Painting over cleared pixels leaves the source's own alpha in the temporary.
    temporary.Clear();
    DrawBitmapInto(bitmap, temporary);
    if (auto* bits = static_cast<std::uint8_t*>(temporary.GetBits())) {
        std::size_t const count = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t const a = bits[i * 4 + 3];
            // Alpha goes into all three channels under full opacity, so 64 becomes 0xFF404040 and
            // the painting into the 8-bit bitmap carries it over as a grey level.
            std::uint32_t const word = 255u << 24 | a << 16 | a << 8 | a;
            std::memcpy(bits + i * 4, &word, 4);
        }
    }
    auto* result = new CDIBBitmap(size, 8);
    if (std::unique_ptr<IDrawSurface> surface{result->CreateSurface()})
        DrawBitmapPart(*surface, temporary, Core::C2DPoint(0, 0), Core::C2DPoint(0, 0), size);
    return result;
}

ISharedBitmap* CreateScaledCopy(const IBitmap& bitmap, double factor)
{
    Core::C2DSize const size = bitmap.GetSize();
    auto const round = [](double v) { return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5); };
    Core::C2DSize const scaled(round(size.width * factor), round(size.height * factor));
    auto* result = new CDIBBitmap(scaled, bitmap.GetBitsPerPixel());
    result->Clear();
    std::unique_ptr<IDrawSurface> surface(result->CreateSurface());
    // An empty source also has to leave here, before its size is used as a divisor.
    if (!surface || size.width == 0 || size.height == 0)
        return result;
    // Uses the rounded size over the old size, not factor itself, so that the image fills the
    // bitmap exactly: a width of 33 at 1.25 rounds to 41 and is scaled by 41 / 33.
    surface->GetTransform().Scale(static_cast<double>(scaled.width) / size.width,
                                  static_cast<double>(scaled.height) / size.height);
    surface->GetSource().SetBitmap(bitmap, kExtendNone, kFilterBilinear, 0, 0);
    surface->GetPath().Clear();
    surface->GetPath().Rectangle(0, 0, size.width, size.height);
    surface->ClipWithPath();
    surface->Paint();
    return result;
}

Core::CColor GetBitmapPixel(const IBitmap& bitmap, const Core::C2DPoint& point)
{
    Core::C2DSize const size = bitmap.GetSize();
    // IRGBPixelAccess tests no bounds, so the range has to be checked before asking it.
    if (point.x < 0 || point.x >= size.width || point.y < 0 || point.y >= size.height)
        return {};
    std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    return access ? access->GetPixel(point) : Core::CColor();
}

} // namespace Vesk::Graphics
