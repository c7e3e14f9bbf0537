#pragma once

#include "framework/graphics/CSharedBitmap.h"

namespace Vesk::Graphics {

// A shareable bitmap that makes its own context of a size and depth (32, 24, 16, 8 or 1). A size
// with a zero or negative dimension, or above the pixel cap, gives a bitmap without a context.
class CDIBBitmap : public CSharedBitmap {
public:
    CDIBBitmap(const Core::C2DSize& size, int bitsPerPixel);
    int GetBitsPerPixel() const override;
    // A new context of the size and the current depth; the pixels are not copied.
    void SetSize(const Core::C2DSize& size);

private:
    mutable int m_bitsPerPixel;
};

} // namespace Vesk::Graphics
