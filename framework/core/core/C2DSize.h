#pragma once

#include <cstdint>

namespace Vesk::Core {

// A size in pixels: plain value. Users store -1 for a dimension that is not set.
class C2DSize {
public:
    std::int32_t width = 0;
    std::int32_t height = 0;

    constexpr C2DSize() = default;
    constexpr C2DSize(std::int32_t w, std::int32_t h) : width(w), height(h) {}

    constexpr void Set(std::int32_t w, std::int32_t h)
    {
        width = w;
        height = h;
    }
    constexpr bool Differs(const C2DSize& other) const { return width != other.width || height != other.height; }

    constexpr std::int32_t GetWidth() const { return width; }
    constexpr std::int32_t GetHeight() const { return height; }
    constexpr void SetWidth(std::int32_t value) { width = value; }
    constexpr void SetHeight(std::int32_t value) { height = value; }
};

} // namespace Vesk::Core
