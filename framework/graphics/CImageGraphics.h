#pragma once

#include "framework/graphics/C2DGraphicsBase.h"
#include "framework/graphics/CDIBBitmap.h"
#include "framework/graphics/CImageCatalog.h"

namespace Vesk::Graphics {

// Render modes and snap flags of CImageGraphics.
inline constexpr int kRenderDirect = 0;
inline constexpr int kRenderTiled = 1;
inline constexpr int kRenderStretched = 2;
inline constexpr int kSnapTop = 1;
inline constexpr int kSnapLeft = 2;
inline constexpr int kSnapBottom = 4;
inline constexpr int kSnapRight = 8;

// Draws one image resource into its area: directly, tiled or stretched through a
// device-resolution cache, with edge snapping and opacity. Main thread.
class CImageGraphics : public C2DGraphicsBase {
public:
    CImageGraphics();
    void Draw(IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override;

    // Takes over the resource and the hit shape.
    void SetImage(ISharedImageResource* resource, I2DDrawer* hitShape);
    Core::C2DSize GetImageSize() const { return m_catalog.GetImageSize(0); }
    void SetRenderMode(int mode);
    [[nodiscard]] int GetRenderMode() const { return m_renderMode; }
    void SetSnapEdges(int flags);
    void SetStretchHorizontally(bool stretch);
    void SetStretchVertically(bool stretch);
    void FitToImage() { SetSize(GetImageSize()); }

private:
    struct Area {
        double x0, y0, w, h;
    };
    Area SnapArea(IDrawSurface& surface) const;
    void DrawDirect(IDrawSurface& surface, const Area& area);
    void DrawTiled(IDrawSurface& surface, Area area);
    void DrawStretched(IDrawSurface& surface, const Area& area);
    void UpdateTiledCache(double sx, double sy);
    void UpdateStretchedCache(double sx, double sy);
    template <class T>
    void SetAndInvalidate(T& member, T value);

    CImageCatalog m_catalog{1};
    int m_renderMode = kRenderDirect;
    CDIBBitmap m_cache{Core::C2DSize(), 32};
    bool m_cacheDirty = false;
    double m_cachedScale = 0;
    double m_opacity = 1.0;
    int m_snapFlags = 0;
    bool m_stretchHorizontally = false;
    bool m_stretchVertically = false;
};

} // namespace Vesk::Graphics
