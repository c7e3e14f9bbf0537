/*
 * Forwards drawing to an image resource and hands out plain pointers to it and to the hit shape.
 */
#pragma once

#include "framework/graphics/CImageElement.h"
#include "framework/graphics/ISharedImageResource.h"

#include <memory>

namespace Vesk::Graphics {

// A catalogue element that owns an image resource and an optional hit shape. Main thread.
class CNormalImageElement : public CImageElement {
public:
    // Takes over both pointers, so the caller must not delete them; they go with the element.
    CNormalImageElement(ISharedImageResource* resource, I2DDrawer* hitShape) : m_resource(resource), m_hitShape(hitShape) {}
    void DrawAt(IDrawSurface& surface, const Core::C2DPoint& point) override;
    void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source, const Core::C2DPoint& point) override;
    void DrawPart(IDrawSurface& surface, const Geometry::Rectangle<double>& source, double x, double y) override;
    // Still owned by the element: the pointer is good until the element is deleted.
    ISharedImageResource* GetResource() const { return m_resource.get(); }
    I2DDrawer* GetHitShape() const { return m_hitShape.get(); }

private:
    std::unique_ptr<ISharedImageResource> m_resource;
    std::unique_ptr<I2DDrawer> m_hitShape;
};

} // namespace Vesk::Graphics
