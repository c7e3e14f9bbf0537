/*
 * Parses SVG with librsvg, reached through the function table of CRsvgLibrary, and draws it with
 * cairo. Both loaders set the resolution first and end in Adopt, which takes over the handle and
 * reads the size that Draw later uses as its viewport. A failed load gives null, and the library's
 * error text is dropped.
 */
#include "framework/graphics/CNanoSVGImage.h"

#include "framework/core/system/RegularFiles.h"
#include "framework/graphics/CRsvgLibrary.h"
#include "framework/graphics/IDrawSurface.h"

#include <cstdio>
#include <cstring>

namespace Vesk::Graphics {

namespace {

constexpr double kDotsPerInch = 96.0;
// The largest side an SVG image may state, in pixels.
constexpr double kMaxSide = 65536.0;

bool ReadSize(const CRsvgLibrary& rsvg, RsvgHandle* handle, double& width, double& height)
{
    // Fails when the stated size has no fixed pixel value, such as a percentage. The view box then
    // stands in: "0 0 24 24" gives 24 by 24.
    if (!rsvg.getIntrinsicSizeInPixels(handle, &width, &height)) {
        gboolean hasWidth = FALSE;
        gboolean hasHeight = FALSE;
        gboolean hasViewBox = FALSE;
        RsvgLength w;
        RsvgLength h;
        RsvgRectangle viewBox{};
        rsvg.getIntrinsicDimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
        if (!hasViewBox)
            return false;
        width = viewBox.width;
        height = viewBox.height;
    }
    // A NaN fails these comparisons too and is refused.
    return width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide;
}

} // namespace

CNanoSVGImage* CNanoSVGImage::Adopt(const CRsvgLibrary& rsvg, RsvgHandle* handle)
{
    if (!handle)
        return nullptr;
    auto* image = new CNanoSVGImage(rsvg, handle);
    if (!ReadSize(rsvg, handle, image->m_width, image->m_height)) {
        // The image already owns the handle, so deleting it also releases the handle.
        delete image;
        return nullptr;
    }
    return image;
}

CNanoSVGImage* CNanoSVGImage::LoadFromFile(const char* path)
{
    // A FIFO or a device would block the reader or never end.
    if (!path || !System::IsRegularFile(path))
        return nullptr;
    const CRsvgLibrary* rsvg = CRsvgLibrary::Get();
    if (!rsvg)
        return nullptr;
    GError* error = nullptr;
    RsvgHandle* handle = rsvg->newFromFile(path, &error);
    if (error)
        g_error_free(error);
    // Must come before Adopt reads the size, because physical units become pixels by this setting:
    // one inch is 96 pixels.
    if (handle)
        rsvg->setDpi(handle, kDotsPerInch);
    return Adopt(*rsvg, handle);
}

CNanoSVGImage* CNanoSVGImage::LoadFromText(const char* text, const Core::CColor& currentColor)
{
    if (!text)
        return nullptr;
    const CRsvgLibrary* rsvg = CRsvgLibrary::Get();
    if (!rsvg)
        return nullptr;
    GError* error = nullptr;
    RsvgHandle* handle = rsvg->newFromData(reinterpret_cast<const guint8*>(text), std::strlen(text), &error);
    if (error)
        g_error_free(error);
    if (!handle)
        return nullptr;
    rsvg->setDpi(handle, kDotsPerInch);
    char style[64];
    // Gives currentColor in the document its value: 255, 128, 0 becomes #ff8000. The text is 23
    // characters long, well within the buffer.
    std::snprintf(style, sizeof style, "svg { color: #%02x%02x%02x; }", currentColor.r, currentColor.g, currentColor.b);
    rsvg->setStylesheet(handle, reinterpret_cast<const guint8*>(style), std::strlen(style), nullptr);
    return Adopt(*rsvg, handle);
}

CNanoSVGImage::~CNanoSVGImage()
{
    g_object_unref(m_handle);
}

void CNanoSVGImage::Draw(IDrawSurface& surface) const
{
    auto* context = static_cast<cairo_t*>(surface.QueryInterface(kCairoContextId));
    // A surface without a cairo context draws nothing, and neither does a zero side, which loading
    // accepts.
    if (!context || m_width <= 0 || m_height <= 0)
        return;
    RsvgRectangle const viewport{0, 0, m_width, m_height};
    GError* error = nullptr;
    cairo_save(context);
    // cairo_save does not keep the path, so a path the caller had begun is gone after this call.
    cairo_new_path(context);
    m_rsvg.renderDocument(m_handle, context, &viewport, &error);
    cairo_restore(context);
    if (error)
        g_error_free(error);
}

} // namespace Vesk::Graphics
