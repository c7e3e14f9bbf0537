#pragma once

#include "framework/graphics/C2DGraphicsBase.h"
#include "framework/graphics/CDynamicImageCatalog.h"

namespace Vesk::Graphics {

// Shows one frame of a film strip (equal frames stacked vertically or side by side), chosen by
// image index and frame. The owner keeps the frame between 0 and the frame count - 1. Main thread.
class CMultiFilmStripDrawer : public C2DGraphicsBase {
public:
    void Draw(IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool SetOpacity(double opacity) override { return m_catalog.SetImageOpacity(m_current, opacity); }
    bool IsTransparent() override { return m_catalog.IsImageTransparent(m_current); }
    CDynamicImageCatalog& GetCatalog() { return m_catalog; }
    void SetFrameCount(int count) { m_frameCount = count > 0 ? count : 1; }
    // Non-zero: frames stacked vertically.
    void SetOrientation(int orientation) { m_orientation = orientation; }
    // Invalidates only when the new slot shows another image.
    void SetCurrentImage(int index);
    void SetFrame(int frame);
    void UpdateSize();

private:
    CDynamicImageCatalog m_catalog;
    int m_frameCount = 1;
    int m_orientation = 1;
    int m_current = 0;
    int m_frame = 0;
};

} // namespace Vesk::Graphics
