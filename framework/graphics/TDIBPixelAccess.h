#pragma once

// Pixel access over bitmap memory: TDIBPixelAccess and its four element iterators, one per
// depth (32-bit words, 24-bit B, G, R bytes, 16-bit 1-5-5-5 words, 8-bit grey bytes). The stride
// is in the iterator's element units; no bounds are tested.

#include "framework/core/core/C2DSize.h"
#include "framework/graphics/IRGBPixelAccess.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Vesk::Graphics {

struct CDIB32BGRIterator {
    using Element = std::uint32_t;
    static constexpr std::size_t kBytes = 4;
    static Core::CColor Get(const std::uint8_t* p)
    {
        std::uint32_t w = 0;
        std::memcpy(&w, p, 4);
        return {static_cast<std::uint8_t>(w >> 16), static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w)};
    }
    static void Set(std::uint8_t* p, const Core::CColor& c)
    {
        std::uint32_t const w = 255u << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
        std::memcpy(p, &w, 4);
    }
};

struct CDIB24BGRIterator {
    static constexpr std::size_t kBytes = 3;
    static Core::CColor Get(const std::uint8_t* p) { return {p[2], p[1], p[0]}; }
    static void Set(std::uint8_t* p, const Core::CColor& c)
    {
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
    }
};

struct CDIB16BGRIterator {
    static constexpr std::size_t kBytes = 2;
    static Core::CColor Get(const std::uint8_t* p)
    {
        std::uint16_t w = 0;
        std::memcpy(&w, p, 2);
        return {static_cast<std::uint8_t>(((w >> 10) & 31) * 8), static_cast<std::uint8_t>(((w >> 5) & 31) * 8),
                static_cast<std::uint8_t>((w & 31) * 8)};
    }
    static void Set(std::uint8_t* p, const Core::CColor& c)
    {
        auto const w = static_cast<std::uint16_t>((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
        std::memcpy(p, &w, 2);
    }
};

struct CDIB8MonoIterator {
    static constexpr std::size_t kBytes = 1;
    static Core::CColor Get(const std::uint8_t* p) { return {p[0], p[0], p[0]}; }
    static void Set(std::uint8_t* p, const Core::CColor& c) { p[0] = static_cast<std::uint8_t>((c.r + 2 * c.g + c.b) >> 2); }
};

// The element of (x, y) is at (y + origin.y) x stride + (x + origin.x) elements from the start;
// the 24-bit form counts its stride in bytes and its x in 3-byte pixels.
template <class I>
class TDIBPixelAccess : public IRGBPixelAccess {
public:
    TDIBPixelAccess(void* bits, int width, int height, int stride)
        : m_bits(static_cast<std::uint8_t*>(bits)), m_width(width), m_height(height), m_stride(stride)
    {
    }
    Core::CColor GetPixel(const Core::C2DPoint& point) const override { return I::Get(At(point)); }
    void SetPixel(const Core::C2DPoint& point, const Core::CColor& color) override { I::Set(At(point), color); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

private:
    std::uint8_t* At(const Core::C2DPoint& point) const
    {
        auto const row = static_cast<std::size_t>(point.y + m_origin.y) * static_cast<std::size_t>(m_stride);
        auto const column = static_cast<std::size_t>(point.x + m_origin.x);
        if constexpr (I::kBytes == 3)
            return m_bits + row + column * 3;
        else
            return m_bits + (row + column) * I::kBytes;
    }

    std::uint8_t* m_bits;
    int m_width;
    int m_height;
    int m_stride;
    Core::C2DPoint m_origin;
};

// The pixel access for memory of a depth (32, 24, 16, 8), or null for any other. A new object
// owned by the caller.
[[nodiscard]] IRGBPixelAccess* CreateDIBPixelAccess(void* bits, int bitsPerPixel, const Core::C2DSize& size);
// The bytes Clear zeroes for a depth; 0 for any other depth.
std::size_t GetDIBByteCount(int bitsPerPixel, const Core::C2DSize& size);

} // namespace Vesk::Graphics
