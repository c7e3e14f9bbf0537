#pragma once

#include "framework/graphics/CNormalImageElement.h"

#include <optional>
#include <vector>

namespace Vesk::Graphics {

// Slots of image elements, which the catalogue owns; slots may be empty. A bad index is ignored
// with the neutral result each operation names. Main thread.
class CImageCatalog {
public:
    explicit CImageCatalog(int count) : m_elements(static_cast<std::size_t>(count > 0 ? count : 0)) {}
    virtual ~CImageCatalog() = default;
    CImageCatalog(const CImageCatalog&) = delete;
    CImageCatalog& operator=(const CImageCatalog&) = delete;

    int GetCount() const { return static_cast<int>(m_elements.size()); }
    // Replaces the slot's element; for a bad index the caller keeps the objects.
    void SetImageElement(int index, ISharedImageResource* resource, I2DDrawer* hitShape);
    void DrawImagePart(int index, IDrawSurface& surface, const Core::C2DRectangle& source, const Core::C2DPoint& point);
    void DrawImagePart(int index, IDrawSurface& surface, const Geometry::Rectangle<double>& source, double x, double y);
    bool HitTestImage(int index, const Core::C2DPoint& point, const Core::C2DPoint& origin);
    bool IsImageTransparent(int index);
    bool SetImageOpacity(int index, double opacity);
    Core::C2DSize GetImageSize(int index) const;
    // The index must hold an element.
    ISharedImageResource* GetImageResource(int index) const;
    bool IsSameImage(int i, int j) const;

protected:
    CNormalImageElement* At(int index);
    const CNormalImageElement* At(int index) const;
    // The elements in place: a skin sets a few for each of its thousands of widgets.
    std::vector<std::optional<CNormalImageElement>> m_elements;
};

} // namespace Vesk::Graphics
