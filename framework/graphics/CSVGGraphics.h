#pragma once

#include "framework/core/core/CColor.h"
#include "framework/core/core/TOwnership.h"
#include "framework/graphics/C2DGraphicsBase.h"
#include "framework/graphics/CDIBBitmap.h"
#include "framework/graphics/IConstSVGImage.h"

namespace Vesk::Graphics {

// Draws an SVG image scaled to its size; hit tests and transparency read a bitmap rendered once
// per image and size. Main thread.
class CSVGGraphics : public C2DGraphicsBase {
public:
    CSVGGraphics() : m_hitBitmap(Core::C2DSize(), 32) {}
    void Draw(IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool SetOpacity(double /*opacity*/) override { return false; }
    bool IsTransparent() override;
    // Sets the image (owned with the flag) and asks for a new hit bitmap.
    void SetImage(IConstSVGImage* image, bool owned);
    const IConstSVGImage* GetImage() const { return m_image.Get(); }
    void UpdateHitBitmap();

private:
    void ScaleToSize(IDrawSurface& surface) const;

    Core::TOwnership<IConstSVGImage> m_image;
    CDIBBitmap m_hitBitmap;
    bool m_renderNeeded = false;
    bool m_transparent = true;
};

// A hit when the grey level of the pixel, (R + 2G + B) / 4 / 255, is above 0.2 (single precision).
bool IsHitColor(const Core::CColor& color);

} // namespace Vesk::Graphics
