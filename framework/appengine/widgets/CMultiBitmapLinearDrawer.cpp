/*
 * Draws a linear gauge out of two image sets, cutting each picture into pieces for the margins,
 * the filled stretch and the rest. FillLength turns the fraction into pixels, and both drawing and
 * hit testing build on it. Setters repaint only on a real change, except SetImage, which always
 * does. SetImage leaves the drawer's size alone; UpdateSize takes it from the images.
 */
#include "framework/appengine/widgets/CMultiBitmapLinearDrawer.h"
#include "framework/appengine/widgets/ImageSlots.h"
#include "framework/graphics/CMultiImageDrawer.h"
#include <algorithm>
#include <cmath>

namespace Vesk::DataModel::GUIWidgets {

CMultiBitmapLinearDrawer::CMultiBitmapLinearDrawer(int statesCount) : m_normal(statesCount), m_selected(statesCount) {}

namespace {

// Both arguments must have exactly the same type, as T is deduced from each. The result tells the
// setter whether a repaint is due.
template <class T>
bool Store(T& member, T value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

void CMultiBitmapLinearDrawer::SetHorizontal(bool horizontal)
{
    if (Store(m_horizontal, horizontal))
        InvalidateAll();
}

void CMultiBitmapLinearDrawer::SetMarginBefore(int margin)
{
    if (Store(m_marginBefore, margin))
        InvalidateAll();
}

void CMultiBitmapLinearDrawer::SetMarginAfter(int margin)
{
    if (Store(m_marginAfter, margin))
        InvalidateAll();
}

void CMultiBitmapLinearDrawer::SetFillFraction(float fraction)
{
    // Clamping comes before the comparison, so 1.2 after 1.0 is no change. It also makes the ends
    // exactly 0 and 1, which the drawing code compares against directly.
    if (Store(m_fraction, std::clamp(fraction, 0.0F, 1.0F)))
        InvalidateAll();
}

void CMultiBitmapLinearDrawer::SetStateIndex(int index)
{
    if (Store(m_state, index))
        InvalidateAll();
}

void CMultiBitmapLinearDrawer::SetReversed(bool reversed)
{
    if (Store(m_reversed, reversed))
        InvalidateAll();
}

void CMultiBitmapLinearDrawer::SetImage(bool selected, int index, Graphics::ISharedImageResource* image,
                                        Graphics::I2DDrawer* mask)
{
    SetCatalogImage(selected ? m_selected : m_normal, index, image, mask);
    InvalidateAll();
}

void CMultiBitmapLinearDrawer::UpdateSize()
{
    // Width and height are taken separately: sets of 200 by 20 and 180 by 30 give 200 by 30.
    const Core::C2DSize a = Graphics::GetLargestImageSize(m_normal);
    const Core::C2DSize b = Graphics::GetLargestImageSize(m_selected);
    SetSize({std::max(a.width, b.width), std::max(a.height, b.height)});
}

int CMultiBitmapLinearDrawer::FillLength() const
{
    const Core::C2DSize size = GetSize();
    // A length of 220 with margins of 10 and 10 leaves 200 to travel, so a fraction of 0.25 fills
    // 50 pixels. Margins larger than the drawer make the travel negative.
    const int travel = (m_horizontal ? size.width : size.height) - m_marginBefore - m_marginAfter;
    return static_cast<int>(std::lround(static_cast<double>(m_fraction) * travel));
}

Core::C2DRectangle CMultiBitmapLinearDrawer::GetFilledRect() const
{
    const Core::C2DSize size = GetSize();
    const int length = FillLength();
    if (m_horizontal)
        return {m_marginBefore, 0, length, size.height};
    // Vertical gauges fill upwards, with the before margin at the bottom. Height 100, after 10,
    // before 5 and length 34 leave 51 unfilled, so the fill runs from y 61 to 95.
    const int unfilled = size.height - m_marginAfter - m_marginBefore - length;
    return {0, m_marginAfter + unfilled, size.width, length};
}

void CMultiBitmapLinearDrawer::Draw(Graphics::IDrawSurface& surface)
{
    if (m_horizontal)
        DrawHorizontal(surface);
    else
        DrawVertical(surface);
}

void CMultiBitmapLinearDrawer::DrawHorizontal(Graphics::IDrawSurface& surface)
{
    const Core::C2DSize size = GetSize();
    const int b = m_marginBefore;
    const int a = m_marginAfter;
    const int length = FillLength();
    // The set picked here must be the one DrawPiece uses for a filled piece. An image wider than
    // the drawer is read further right by the excess: 260 against 220 with a margin of 10 starts
    // at 50.
    const int filledSourceX = b + std::max(0, (m_reversed ? m_normal : m_selected).GetImageSize(m_state).width - size.width);
    // The before margin looks filled as soon as the fraction leaves 0, the after margin only once
    // it reaches 1.
    DrawPiece(surface, m_fraction != 0.0F, {0, 0, b, size.height}, 0);
    DrawPiece(surface, true, {b, 0, length, size.height}, filledSourceX);
    DrawPiece(surface, false, {b + length, 0, size.width - a - b - length, size.height}, b + length);
    DrawPiece(surface, m_fraction == 1.0F, {size.width - a, 0, a, size.height}, size.width - a);
}

void CMultiBitmapLinearDrawer::DrawVertical(Graphics::IDrawSurface& surface)
{
    const Core::C2DSize size = GetSize();
    const int b = m_marginBefore;
    const int a = m_marginAfter;
    const int length = FillLength();
    const int unfilled = size.height - a - b - length;
    // The pieces run from top to bottom, so the after margin comes first. DrawPiece reads the same
    // rows it paints, which keeps the cuts aligned with the image.
    DrawPiece(surface, m_fraction == 1.0F, {0, 0, size.width, a}, 0);
    DrawPiece(surface, false, {0, a, size.width, unfilled}, 0);
    DrawPiece(surface, true, {0, a + unfilled, size.width, length}, 0);
    DrawPiece(surface, m_fraction != 0.0F, {0, size.height - b, size.width, b}, 0);
}

void CMultiBitmapLinearDrawer::DrawPiece(Graphics::IDrawSurface& surface, bool selected, const Core::C2DRectangle& part,
                                         int sourceX)
{
    // Drops pieces of no size, such as a margin of 0 or the rest of a full gauge, and negative
    // ones from oversized margins.
    if (part.width <= 0 || part.height <= 0)
        return;
    // Reversing swaps the two sets: a filled piece then comes from m_normal and an unfilled one
    // from m_selected.
    Graphics::CDynamicImageCatalog& catalog = (selected != m_reversed) ? m_selected : m_normal;
    catalog.DrawImagePart(m_state, surface, {sourceX, part.y, part.width, part.height}, {part.x, part.y});
}

bool CMultiBitmapLinearDrawer::HitTest(const Core::C2DPoint& point)
{
    const Core::C2DSize size = GetSize();
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height)
        return false;
    const Core::C2DRectangle filled = GetFilledRect();
    bool onFilledSide = m_horizontal ? point.x <= filled.x + filled.width : point.y >= filled.y;
    // The same swap as in DrawPiece, so that a reversed gauge tests the set it shows on that side.
    if (m_reversed)
        onFilledSide = !onFilledSide;
    Graphics::CDynamicImageCatalog& catalog = onFilledSide ? m_selected : m_normal;
    return catalog.HitTestImage(m_state, point, {0, 0});
}

bool CMultiBitmapLinearDrawer::IsTransparent()
{
    // Both sets count whatever the fraction, so one transparent image is enough.
    return m_normal.IsImageTransparent(m_state) || m_selected.IsImageTransparent(m_state);
}

} // namespace Vesk::DataModel::GUIWidgets
