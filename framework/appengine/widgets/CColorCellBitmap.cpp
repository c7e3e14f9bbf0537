/*
 * Keeps computed colours in a 32-bit bitmap and paints it stretched over a rectangle. SetCellCount
 * or ResizeScaled must make a picture first; until then GetSize gives 0 x 0, and the range checks
 * in SetCell and GetCell and the test in Draw turn those calls into no-ops. SetCell writes
 * straight into the pixel memory, and Draw uses the same bitmap as the surface's source.
 */
#include "framework/appengine/widgets/CColorCellBitmap.h"

#include <algorithm>
#include <cstring>

#include "framework/graphics/CDIBBitmap.h"
#include "framework/graphics/DrawingFunctions.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/graphics/native/CBitmapContext.h"

namespace Vesk::DataModel::GUIWidgets {

namespace {

// cairo's bilinear filter.
constexpr int kBilinear = 4;
// cairo's pad extension.
constexpr int kPad = 3;

std::uint8_t Premultiply(std::uint8_t channel, std::uint8_t alpha)
{
    // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255
    // leaves a channel unchanged.
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

} // namespace

CColorCellBitmap::CColorCellBitmap() = default;
CColorCellBitmap::~CColorCellBitmap() = default;

Core::C2DSize CColorCellBitmap::GetSize() const
{
    // A bitmap object can exist without a native picture, so both are tested; the other methods
    // take a non-zero size as proof that GetNativeBitmap can be dereferenced.
    if (m_bitmap == nullptr || m_bitmap->GetNativeBitmap() == nullptr)
        return {0, 0};
    return m_bitmap->GetSize();
}

void CColorCellBitmap::SetCellCount(int columns, int rows)
{
    const Core::C2DSize size = GetSize();
    // An unchanged count keeps the old cells, so a caller must overwrite or clear them itself.
    if (size.width == columns && size.height == rows)
        return;
    m_bitmap = std::make_unique<Graphics::CDIBBitmap>(Core::C2DSize(columns, rows), 32);
    Clear();
}

void CColorCellBitmap::ResizeScaled(const Core::C2DSize& size)
{
    auto next = std::make_unique<Graphics::CDIBBitmap>(size, 32);
    if (next->GetNativeBitmap() != nullptr) {
        next->Clear();
        const Core::C2DSize old = GetSize();
        if (old.width > 0 && old.height > 0) {
            std::unique_ptr<Graphics::IDrawSurface> surface(next->CreateSurface());
            if (surface != nullptr)
                Graphics::DrawBitmap(*surface, *m_bitmap, {0, 0, old.width, old.height}, {0, 0, size.width, size.height},
                                     kBilinear, 1.0);
        }
    }
    // The old picture is the source of the scaling above, so it is replaced last. This happens
    // even when the new one could not be made, and the size then reads 0 x 0.
    m_bitmap = std::move(next);
}

void CColorCellBitmap::Clear()
{
    if (m_bitmap != nullptr && m_bitmap->GetNativeBitmap() != nullptr)
        m_bitmap->Clear();
}

void CColorCellBitmap::SetCell(int column, int row, const Core::CColor& color, std::uint8_t alpha)
{
    const Core::C2DSize size = GetSize();
    if (column < 0 || row < 0 || column >= size.width || row >= size.height)
        return;
    Graphics::CBitmapContext& context = *m_bitmap->GetNativeBitmap();
    // Alpha, red, green and blue from the top byte down: red 200 at alpha 128 is stored as
    // 0x80640000.
    const std::uint32_t word = static_cast<std::uint32_t>(alpha) << 24 |
                               static_cast<std::uint32_t>(Premultiply(color.r, alpha)) << 16 |
                               static_cast<std::uint32_t>(Premultiply(color.g, alpha)) << 8 | Premultiply(color.b, alpha);
    std::memcpy(context.GetData() + static_cast<std::size_t>(row) * context.GetBytesPerRow() + column * 4, &word, 4);
}

std::uint32_t CColorCellBitmap::GetCell(int column, int row) const
{
    const Core::C2DSize size = GetSize();
    if (column < 0 || row < 0 || column >= size.width || row >= size.height)
        return 0;
    const Graphics::CBitmapContext& context = *m_bitmap->GetNativeBitmap();
    std::uint32_t word = 0;
    std::memcpy(&word, context.GetData() + static_cast<std::size_t>(row) * context.GetBytesPerRow() + column * 4, 4);
    return word;
}

void CColorCellBitmap::Draw(Graphics::IDrawSurface& surface, const Core::C2DRectangle& source,
                            const Core::C2DRectangle& destination, double opacity) const
{
    if (GetSize().width <= 0 || source.width <= 0 || source.height <= 0)
        return;
    // As DrawBitmap, but the edge cells are padded outwards, so the stretched picture keeps its
    // colour up to the widget's edges instead of fading out there.
    surface.SaveState();
    surface.GetTransform().Translate(destination.x, destination.y);
    // One unit is now one cell: a 1 x 100 strip on a 20 x 300 area is scaled by 20 and 3, so the
    // rectangle below is given in cells.
    surface.GetTransform().Scale(static_cast<double>(destination.width) / source.width,
                                 static_cast<double>(destination.height) / source.height);
    surface.GetSource().SetBitmap(*m_bitmap, kPad, kBilinear, source.x, source.y);
    surface.GetPath().Clear();
    surface.GetPath().Rectangle(0, 0, source.width, source.height);
    surface.ClipWithPath();
    if (opacity >= 1.0)
        surface.Paint();
    else
        surface.PaintWithAlpha(opacity);
    surface.RestoreState();
}

} // namespace Vesk::DataModel::GUIWidgets
