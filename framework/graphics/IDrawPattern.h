#pragma once

namespace Vesk::Graphics {

// Pattern extends and filters (cairo's values).
inline constexpr int kExtendNone = 0;
inline constexpr int kExtendRepeat = 1;
inline constexpr int kExtendReflect = 2;
inline constexpr int kExtendPad = 3;
inline constexpr int kFilterFast = 0;
inline constexpr int kFilterGood = 1;
inline constexpr int kFilterBest = 2;
inline constexpr int kFilterNearest = 3;
inline constexpr int kFilterBilinear = 4;
inline constexpr int kFilterGaussian = 5;

// A pattern made by a draw surface; it must not outlive that surface.
class IDrawPattern {
public:
    virtual void SelectAsSource() = 0;
    virtual void SelectAsMask() = 0;
    virtual void SetExtend(int extend) = 0;
    virtual void SetFilter(int filter) = 0;
    virtual ~IDrawPattern() = default;
};

} // namespace Vesk::Graphics
