#pragma once

#include <cairo.h>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Vesk::Graphics {

// Our stand-in for a platform bitmap context: pixel memory of one of the formats of
// GetBitmapFormat, rows top to bottom (user space has its origin at the top-left corner).
// Drawing goes through cairo: 32- and 24-bit memory is drawn directly, 16-bit and grey memory
// through a 32-bit copy that is written back when the cairo surface is destroyed.
// Used by one thread at a time.
class CBitmapContext {
public:
    // Null for a non-positive size, an unknown depth or more than kMaxBitmapPixels pixels.
    [[nodiscard]] static CBitmapContext* Create(int width, int height, int bitsPerPixel);
    ~CBitmapContext();
    CBitmapContext(const CBitmapContext&) = delete;
    CBitmapContext& operator=(const CBitmapContext&) = delete;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // 32 for contexts made for depth 24 (four bytes per pixel).
    int GetBitsPerPixel() const { return m_bitsPerPixel; }
    int GetBitsPerComponent() const { return m_bitsPerComponent; }
    int GetBytesPerRow() const { return m_bytesPerRow; }
    int GetBitmapInfo() const { return m_bitmapInfo; }
    bool IsGrey() const { return m_grey; }
    std::uint8_t* GetData() { return m_data.get(); }
    const std::uint8_t* GetData() const { return m_data.get(); }
    std::size_t GetByteCount() const { return static_cast<std::size_t>(m_bytesPerRow) * static_cast<std::size_t>(m_height); }
    // A cairo surface over the memory (a reference the caller destroys), or null. The surface carries
    // this context as user data (GetContextOf).
    [[nodiscard]] cairo_surface_t* CreateCairoSurface();
    // The context a cairo surface from CreateCairoSurface draws into, or null.
    static CBitmapContext* GetContextOf(cairo_surface_t* surface);

private:
    CBitmapContext() = default;
    cairo_surface_t* CreateShadowSurface();
    static void WriteBackShadow(void* data);

    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 0;
    int m_bitsPerComponent = 0;
    int m_bytesPerRow = 0;
    int m_bitmapInfo = 0;
    bool m_grey = false;
    std::unique_ptr<std::uint8_t[]> m_data;
    // The direct cairo surface of 32-bit memory, made once and handed out with a new reference.
    cairo_surface_t* m_surface = nullptr;
};

} // namespace Vesk::Graphics
