/*
 * Owns zeroed pixel memory and lends it to cairo for drawing. Create checks the size and takes the
 * layout from GetBitmapFormat; CreateCairoSurface then either wraps the memory itself or, for
 * 16-bit and grey, wraps a converted copy. That copy travels as user data of its surface, and
 * cairo's destroy callback converts it back into the memory. Drawing on such a surface therefore
 * shows in the memory only after its last reference is gone, and the context has to live until
 * then.
 */
#include "framework/graphics/native/CBitmapContext.h"

#include "framework/graphics/native/BitmapFormat.h"

#include <cstring>

namespace Vesk::Graphics {

namespace {

// cairo tells user data apart by the address of the key, so these two need no value.
cairo_user_data_key_t kContextKey;
cairo_user_data_key_t kShadowKey;

// A 32-bit copy of 16-bit or grey memory, written back when its cairo surface goes.
struct CShadow {
    CBitmapContext* context = nullptr;
    std::unique_ptr<std::uint32_t[]> pixels;
};

std::uint32_t FromNative(const CBitmapContext& context, const std::uint8_t* row, int x)
{
    if (context.IsGrey()) {
        std::uint32_t const g = row[x];
        return 0xFF000000u | g << 16 | g << 8 | g;
    }
    std::uint16_t word = 0;
    std::memcpy(&word, row + static_cast<std::size_t>(x) * 2, 2);
    // Five bits move to the top of eight: 31 becomes 248, not 255. ToNative shifts the same three
    // bits off again, so a pixel nobody drew on returns unchanged.
    std::uint32_t const r = ((word >> 10) & 31) << 3;
    std::uint32_t const g = ((word >> 5) & 31) << 3;
    std::uint32_t const b = (word & 31) << 3;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

void ToNative(const CBitmapContext& context, std::uint8_t* row, int x, std::uint32_t pixel)
{
    std::uint32_t const r = (pixel >> 16) & 255;
    std::uint32_t const g = (pixel >> 8) & 255;
    std::uint32_t const b = pixel & 255;
    if (context.IsGrey()) {
        // Green counts double and the sum is divided by 4. Equal channels keep their value, (100 +
        // 200 + 100) >> 2 = 100, so untouched grey survives the round trip.
        row[x] = static_cast<std::uint8_t>((r + 2 * g + b) >> 2);
        return;
    }
    auto const word = static_cast<std::uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    std::memcpy(row + static_cast<std::size_t>(x) * 2, &word, 2);
}

} // namespace

CBitmapContext* CBitmapContext::Create(int width, int height, int bitsPerPixel)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    // Tested in size_t and before the row size is worked out: with at most 64 x 2^20 pixels, width
    // x 4 cannot overflow an int.
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > kMaxBitmapPixels)
        return nullptr;
    BitmapFormat const format = GetBitmapFormat(bitsPerPixel, Core::C2DSize(width, height));
    if (format.bytesPerRow == 0)
        return nullptr;
    auto* context = new CBitmapContext;
    context->m_width = width;
    context->m_height = height;
    // Holds the depth as stored, not as asked for: 24 becomes 32 and 1 becomes 8.
    // CreateCairoSurface picks the direct way by this value.
    context->m_bitsPerPixel = format.grey ? 8 : (bitsPerPixel == 16 ? 16 : 32);
    context->m_bitsPerComponent = format.bitsPerComponent;
    context->m_bytesPerRow = format.bytesPerRow;
    context->m_bitmapInfo = format.bitmapInfo;
    context->m_grey = format.grey;
    context->m_data.reset(new std::uint8_t[context->GetByteCount()]());
    return context;
}

CBitmapContext::~CBitmapContext()
{
    if (m_surface) {
        // Others may still hold references to the surface. Finishing it detaches it from the pixel
        // memory, which is freed right after this destructor's body.
        cairo_surface_finish(m_surface);
        cairo_surface_destroy(m_surface);
    }
}

cairo_surface_t* CBitmapContext::CreateCairoSurface()
{
    if (m_surface)
        return cairo_surface_reference(m_surface);
    cairo_surface_t* surface = nullptr;
    bool const direct = m_bitsPerPixel == 32;
    if (direct) {
        cairo_format_t const format = m_bitmapInfo == kBitmapInfoSkipFirst32 ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
        surface = cairo_image_surface_create_for_data(m_data.get(), format, m_width, m_height, m_bytesPerRow);
    } else {
        surface = CreateShadowSurface();
    }
    if (!surface)
        return nullptr;
    // cairo reports failure through an error surface rather than null, and that one has to be
    // destroyed too.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_set_user_data(surface, &kContextKey, this, nullptr);
    // This second reference belongs to the context. A surface over a copy is not kept, since
    // holding it would put off the write-back.
    if (direct)
        m_surface = cairo_surface_reference(surface);
    return surface;
}

// Converts the whole memory up front, so that drawing blends with what is already there. The
// surface takes over the copy once the user data is set.
cairo_surface_t* CBitmapContext::CreateShadowSurface()
{
    auto* shadow = new CShadow;
    shadow->context = this;
    std::size_t const count = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    shadow->pixels.reset(new std::uint32_t[count]);
    for (int y = 0; y < m_height; ++y) {
        const std::uint8_t* row = m_data.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_bytesPerRow);
        for (int x = 0; x < m_width; ++x)
            shadow->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] =
                FromNative(*this, row, x);
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(shadow->pixels.get()),
                                                                   CAIRO_FORMAT_RGB24, m_width, m_height, m_width * 4);
    // If either step fails the callback is not attached, so the copy is deleted here, after the
    // surface that points to it.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &kShadowKey, shadow, &CBitmapContext::WriteBackShadow) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        delete shadow;
        return nullptr;
    }
    return surface;
}

// Called by cairo when the surface goes. It converts every pixel, drawn on or not, and then frees
// the copy.
void CBitmapContext::WriteBackShadow(void* data)
{
    auto* shadow = static_cast<CShadow*>(data);
    CBitmapContext& context = *shadow->context;
    for (int y = 0; y < context.m_height; ++y) {
        std::uint8_t* row = context.m_data.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(context.m_bytesPerRow);
        for (int x = 0; x < context.m_width; ++x)
            ToNative(context, row, x,
                     shadow->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(context.m_width) +
                                    static_cast<std::size_t>(x)]);
    }
    delete shadow;
}

CBitmapContext* CBitmapContext::GetContextOf(cairo_surface_t* surface)
{
    if (!surface)
        return nullptr;
    return static_cast<CBitmapContext*>(cairo_surface_get_user_data(surface, &kContextKey));
}

} // namespace Vesk::Graphics
