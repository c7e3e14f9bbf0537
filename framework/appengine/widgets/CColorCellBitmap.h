#pragma once
// The 32-bit picture the colour scale and the colour maps compute their cells into: one pixel per
// cell, drawn stretched over the widget with bilinear filtering. Cells hold a colour and an alpha
// (stored premultiplied). A size beyond the graphics layer's pixel cap gives no picture, which
// draws nothing. Main thread.
#include <cstdint>
#include <memory>

#include "framework/core/core/C2DRectangle.h"
#include "framework/core/core/C2DSize.h"
#include "framework/core/core/CColor.h"

namespace Vesk::Graphics {
class CDIBBitmap;
class IDrawSurface;
} // namespace Vesk::Graphics

namespace Vesk::DataModel::GUIWidgets {

class CColorCellBitmap {
public:
    CColorCellBitmap();
    ~CColorCellBitmap();
    CColorCellBitmap(const CColorCellBitmap&) = delete;
    CColorCellBitmap& operator=(const CColorCellBitmap&) = delete;

    // 0 x 0 while there is no picture.
    [[nodiscard]] Core::C2DSize GetSize() const;
    // Exactly columns x rows cells: the picture is made again (cleared) when its size differs. It
    // holds no spare cells, which bilinear stretching would blend into the edge cells.
    void SetCellCount(int columns, int rows);
    // A new picture of exactly size (cleared) that holds the old one drawn scaled into it.
    void ResizeScaled(const Core::C2DSize& size);
    void Clear();
    // Cells outside the picture are ignored.
    void SetCell(int column, int row, const Core::CColor& color, std::uint8_t alpha = 255);
    [[nodiscard]] std::uint32_t GetCell(int column, int row) const;
    // The source cells stretched onto destination (bilinear), at opacity.
    void Draw(Graphics::IDrawSurface& surface, const Core::C2DRectangle& source, const Core::C2DRectangle& destination,
              double opacity) const;

private:
    std::unique_ptr<Graphics::CDIBBitmap> m_bitmap;
};

} // namespace Vesk::DataModel::GUIWidgets
