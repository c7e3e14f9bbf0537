#pragma once

#include "framework/graphics/C2DGraphicsBase.h"
#include "framework/graphics/CDynamicImageCatalog.h"

namespace Vesk::Graphics {

// Shows one image of a catalogue, chosen by index (a button's states). Main thread.
class CMultiImageDrawer : public C2DGraphicsBase {
public:
    void Draw(IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& point) override { return m_catalog.HitTestImage(m_current, point, Core::C2DPoint(0, 0)); }
    bool SetOpacity(double opacity) override { return m_catalog.SetImageOpacity(m_current, opacity); }
    bool IsTransparent() override { return m_catalog.IsImageTransparent(m_current); }
    CDynamicImageCatalog& GetCatalog() { return m_catalog; }
    void SetCurrentImage(int index);
    // The largest width and height over all slots, taken independently.
    Core::C2DSize GetMaxImageSize() const;
    void UpdateSize() { SetSize(GetMaxImageSize()); }

private:
    CDynamicImageCatalog m_catalog;
    int m_current = 0;
};

// The largest width and height over the slots of a catalogue.
Core::C2DSize GetLargestImageSize(const CImageCatalog& catalog);

} // namespace Vesk::Graphics
