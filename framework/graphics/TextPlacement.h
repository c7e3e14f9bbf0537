#pragma once

namespace Vesk::Graphics {

// Where a text goes in its box. Plain record.
struct TextPlacement {
    static constexpr int kSingleLine = 1;
    static constexpr int kWordBreak = 2;
    int flags = kSingleLine;
    // 0 top, 1 centre, 2 bottom.
    int verticalAlignment = 1;
    // 0 left, 1 centre, 2 right.
    int horizontalAlignment = 1;
    // Degrees.
    double angle = 0.0;
};

} // namespace Vesk::Graphics
