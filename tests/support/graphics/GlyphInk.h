#pragma once
// Telling a drawn glyph from the box a font system draws for a character it has no glyph for
// (a closed frame round the character's hex code). Works on any pixel reader: a callable
// (x, y) -> 0xRRGGBB.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Vesk::TestSupport {

struct InkBox {
    int left = 0;
    int top = 0;
    int right = -1; // inclusive; right < left: no ink
    int bottom = -1;
    [[nodiscard]] bool Empty() const { return right < left || bottom < top; }
};

// Ink: a pixel whose green channel differs from the background's by more than a third.
inline bool IsInk(std::uint32_t pixel, std::uint32_t background)
{
    return std::abs(static_cast<int>((pixel >> 8) & 0xFF) - static_cast<int>((background >> 8) & 0xFF)) > 85;
}

// The box round the ink in [x0, x1) x [y0, y1) on the background colour.
template <class Reader>
InkBox FindInk(Reader&& pixel, int x0, int y0, int x1, int y1, std::uint32_t background)
{
    InkBox box{x1, y1, x0 - 1, y0 - 1};
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!IsInk(pixel(x, y), background))
                continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// How closed a frame the ink of [x0, x1) x [y0, y1) draws: the least inked of the four edges of
// its ink box, as the fraction of that edge's pixels that are ink (0 without ink). The missing-
// glyph box scores about 1; a drawn glyph such as 本 or 語 far less.
template <class Reader>
double FrameCoverage(Reader&& pixel, int x0, int y0, int x1, int y1, std::uint32_t background)
{
    InkBox const box = FindInk(pixel, x0, y0, x1, y1, background);
    if (box.Empty())
        return 0.0;
    auto row = [&](int y) {
        int n = 0;
        for (int x = box.left; x <= box.right; ++x)
            n += IsInk(pixel(x, y), background) ? 1 : 0;
        return static_cast<double>(n) / (box.right - box.left + 1);
    };
    auto column = [&](int x) {
        int n = 0;
        for (int y = box.top; y <= box.bottom; ++y)
            n += IsInk(pixel(x, y), background) ? 1 : 0;
        return static_cast<double>(n) / (box.bottom - box.top + 1);
    };
    return std::min({row(box.top), row(box.bottom), column(box.left), column(box.right)});
}

} // namespace Vesk::TestSupport
