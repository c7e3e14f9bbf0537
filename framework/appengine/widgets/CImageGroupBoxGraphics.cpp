/*
 * Lays out, draws and hit-tests nine part drawers as one box. SetSize is where the layout is made:
 * it fills m_sizes with the natural image sizes, places the parts from them, widens or heightens
 * the edges and the centre, and hands the results to the part drawers. Draw, HitTest and
 * ExcludeFromClip then work from the cached m_positions and m_sizes, so these two arrays have to
 * change together. Presence and transparency are not cached but asked of the part drawers on each
 * call.
 */
#include "framework/appengine/widgets/CImageGroupBoxGraphics.h"

#include "framework/graphics/DrawingFunctions.h"
#include "framework/graphics/IDrawSurface.h"

#include <algorithm>

namespace Vesk::DataModel::GUIWidgets {

namespace {

// The edges each part shares with its neighbours, clipped at fractional display scales.
constexpr std::array<int, CImageGroupBoxGraphics::kPartCount> kSharedEdges{
    Graphics::kSnapBottom | Graphics::kSnapRight,
    Graphics::kSnapLeft | Graphics::kSnapBottom | Graphics::kSnapRight,
    Graphics::kSnapLeft | Graphics::kSnapBottom,
    Graphics::kSnapTop | Graphics::kSnapBottom | Graphics::kSnapRight,
    Graphics::kSnapTop | Graphics::kSnapLeft | Graphics::kSnapBottom | Graphics::kSnapRight,
    Graphics::kSnapTop | Graphics::kSnapLeft | Graphics::kSnapBottom,
    Graphics::kSnapTop | Graphics::kSnapRight,
    Graphics::kSnapTop | Graphics::kSnapLeft | Graphics::kSnapRight,
    Graphics::kSnapTop | Graphics::kSnapLeft,
};

// Corners are left out wherever a render mode is handed on, since they are not resized and have
// nothing to tile or stretch.
bool IsCorner(int part)
{
    return part == CImageGroupBoxGraphics::kTopLeft || part == CImageGroupBoxGraphics::kTopRight ||
           part == CImageGroupBoxGraphics::kBottomLeft || part == CImageGroupBoxGraphics::kBottomRight;
}

// The parts whose image runs along the width (never fitted across x) and along the height.
bool RunsAlongWidth(int part)
{
    return part == CImageGroupBoxGraphics::kTop || part == CImageGroupBoxGraphics::kCenter ||
           part == CImageGroupBoxGraphics::kBottom;
}

bool RunsAlongHeight(int part)
{
    return part == CImageGroupBoxGraphics::kLeft || part == CImageGroupBoxGraphics::kCenter ||
           part == CImageGroupBoxGraphics::kRight;
}

// Whether the set bits of mask (three bits) are one run without gaps; false for none.
bool IsContiguous(unsigned mask)
{
    // Of the non-zero three-bit masks only 5 (binary 101) fails: the first and third are set with
    // a hole between them.
    return mask == 1 || mask == 2 || mask == 4 || mask == 3 || mask == 6 || mask == 7;
}

} // namespace

CImageGroupBoxGraphics::CImageGroupBoxGraphics()
{
    for (int part = 0; part < kPartCount; ++part) {
        m_parts[part].SetSnapEdges(kSharedEdges[part]);
        // m_drawMode already holds its default from the class definition here, so the edges and
        // the centre have a mode before any SetDrawMode call.
        if (!IsCorner(part))
            m_parts[part].SetRenderMode(m_drawMode);
    }
}

void CImageGroupBoxGraphics::SetPartImage(int part, Graphics::ISharedImageResource* image, Graphics::I2DDrawer* mouseMask)
{
    // Ownership passes to the box with the call, so a rejected index has to delete both objects
    // here; deleting null does nothing.
    if (part < 0 || part >= kPartCount) {
        delete image;
        delete mouseMask;
        return;
    }
    m_parts[part].SetImage(image, mouseMask);
    InvalidateAll();
}

void CImageGroupBoxGraphics::SetDrawMode(int mode)
{
    const bool changed = mode != m_drawMode;
    m_drawMode = mode;
    // The mode goes to the parts even when it is unchanged; only the repaint depends on a change.
    for (int part = 0; part < kPartCount; ++part)
        if (!IsCorner(part))
            m_parts[part].SetRenderMode(mode);
    if (changed)
        InvalidateAll();
}

bool CImageGroupBoxGraphics::IsPartPresent(int part) const
{
    // Asks for the image's own size, not m_sizes, so an edge squeezed to length 0 in a small box
    // still counts as present. The index is not checked and must be 0..8.
    const Core::C2DSize natural = m_parts[part].GetImageSize();
    return natural.width > 0 && natural.height > 0;
}

void CImageGroupBoxGraphics::SetSize(const Core::C2DSize& size)
{
    // The base has to store the new size first, because PlaceParts and StretchParts read it back
    // through GetSize.
    C2DGraphicsBase::SetSize(size);
    for (int part = 0; part < kPartCount; ++part) {
        m_sizes[part] = m_parts[part].GetImageSize();
        m_parts[part].SetSize(m_sizes[part]);
    }
    // PlaceParts uses only corner sizes and edge thicknesses, which are the dimensions
    // StretchParts leaves at their natural values.
    PlaceParts();
    StretchParts();
    ApplyPartSizes();
}

// Right and bottom parts are anchored by subtracting their own size. In a box 100 wide, a right
// edge of 6 starts at x 94; in a box 15 wide, a top right corner of 20 starts at -5 and overlaps
// its neighbours.
void CImageGroupBoxGraphics::PlaceParts()
{
    const int W = GetSize().width;
    const int H = GetSize().height;
    const std::array<Core::C2DSize, kPartCount>& n = m_sizes;
    m_positions[kTopLeft] = {0, 0};
    m_positions[kTop] = {n[kTopLeft].width, 0};
    m_positions[kTopRight] = {W - n[kTopRight].width, 0};
    m_positions[kLeft] = {0, n[kTopLeft].height};
    // The centre follows the thickness of the edges, not the corners: a left edge of 4 puts it at
    // x 4 even beside corners of 10. A missing edge has size 0, so the centre begins at the
    // border.
    m_positions[kCenter] = {n[kLeft].width, n[kTop].height};
    m_positions[kRight] = {W - n[kRight].width, n[kTopRight].height};
    m_positions[kBottomLeft] = {0, H - n[kBottomLeft].height};
    m_positions[kBottom] = {n[kBottomLeft].width, H - n[kBottom].height};
    m_positions[kBottomRight] = {W - n[kBottomRight].width, H - n[kBottomRight].height};
}

void CImageGroupBoxGraphics::StretchParts()
{
    const int W = GetSize().width;
    const int H = GetSize().height;
    std::array<Core::C2DSize, kPartCount>& s = m_sizes;
    // Read the natural sizes before any of them is replaced.
    const std::array<Core::C2DSize, kPartCount> n = m_sizes;
    // With a width of 100 and corners of 10 and 15 the top edge gets 75. When the corners alone
    // exceed the box the difference is negative, and max turns it into an empty part.
    s[kTop].width = std::max(0, W - n[kTopLeft].width - n[kTopRight].width);
    s[kBottom].width = std::max(0, W - n[kBottomLeft].width - n[kBottomRight].width);
    s[kLeft].height = std::max(0, H - n[kBottomLeft].height - n[kTopLeft].height);
    s[kRight].height = std::max(0, H - n[kTopRight].height - n[kBottomRight].height);
    s[kCenter].width = std::max(0, W - n[kRight].width - n[kLeft].width);
    s[kCenter].height = std::max(0, H - n[kBottom].height - n[kTop].height);
}

void CImageGroupBoxGraphics::ApplyPartSizes()
{
    for (int part = 0; part < kPartCount; ++part) {
        Graphics::CImageGraphics& drawer = m_parts[part];
        const Core::C2DSize natural = drawer.GetImageSize();
        drawer.SetSize(m_sizes[part]);
        // A flag is set for a direction in which the part keeps its image size: both for corners,
        // vertical for top and bottom, horizontal for left and right, neither for the centre.
        drawer.SetStretchHorizontally(!RunsAlongWidth(part) && m_sizes[part].width == natural.width);
        drawer.SetStretchVertically(!RunsAlongHeight(part) && m_sizes[part].height == natural.height);
    }
}

void CImageGroupBoxGraphics::Draw(Graphics::IDrawSurface& surface)
{
    surface.SaveState();
    for (int part = 0; part < kPartCount; ++part) {
        // The inner save and restore undo the translation after each part; otherwise the offsets
        // would add up from part to part. Where parts overlap, the higher index paints on top.
        surface.SaveState();
        surface.GetTransform().Translate(m_positions[part].x, m_positions[part].y);
        m_parts[part].Draw(surface);
        surface.RestoreState();
    }
    surface.RestoreState();
}

bool CImageGroupBoxGraphics::HitTest(const Core::C2DPoint& point)
{
    for (int part = 0; part < kPartCount; ++part) {
        const Core::C2DPoint local(point.x - m_positions[part].x, point.y - m_positions[part].y);
        const Core::C2DSize size = m_sizes[part];
        // Bounds are half-open, so a width of 10 takes x 0 to 9 and an empty part takes no point.
        // A part that refuses the point does not end the search, as an overlapping one may still
        // accept it.
        if (local.x < 0 || local.y < 0 || local.x >= size.width || local.y >= size.height)
            continue;
        if (m_parts[part].HitTest(local))
            return true;
    }
    return false;
}

bool CImageGroupBoxGraphics::SetOpacity(double opacity)
{
    bool all = true;
    // The call stands left of && so that a part that fails does not keep the later ones from
    // getting the opacity.
    for (Graphics::CImageGraphics& drawer : m_parts)
        all = drawer.SetOpacity(opacity) && all;
    return all;
}

bool CImageGroupBoxGraphics::IsTransparent()
{
    // Missing parts are skipped here and judged by PresentPartsFillBox instead. A box with no
    // images at all ends up transparent, as its row mask is 0.
    for (int part = 0; part < kPartCount; ++part)
        if (IsPartPresent(part) && m_parts[part].IsTransparent())
            return true;
    return !PresentPartsFillBox();
}

// Checks that the present parts form a full block of adjoining rows and columns. Left, centre and
// right alone give rows 2 and columns 7, whose block is 56, the same as the present mask, so they
// pass. All parts but the centre give a block of 511 against 495 and fail.
bool CImageGroupBoxGraphics::PresentPartsFillBox() const
{
    unsigned present = 0;
    unsigned rows = 0;
    unsigned columns = 0;
    for (int part = 0; part < kPartCount; ++part) {
        if (!IsPartPresent(part))
            continue;
        present |= 1u << part;
        rows |= 1u << (part / 3);
        columns |= 1u << (part % 3);
    }
    // The block comparison alone would accept a top and a bottom row with the middle row missing,
    // since both masks are then 455.
    if (!IsContiguous(rows) || !IsContiguous(columns))
        return false;
    unsigned block = 0;
    for (int part = 0; part < kPartCount; ++part)
        if ((rows & (1u << (part / 3))) && (columns & (1u << (part % 3))))
            block |= 1u << part;
    return block == present;
}

void CImageGroupBoxGraphics::ExcludeFromClip(Graphics::IDrawSurface& surface, const Core::C2DPoint& position,
                                             const Core::C2DRectangle& clip)
{
    if (!IsTransparent()) {
        C2DGraphicsBase::ExcludeFromClip(surface, position, clip);
        return;
    }
    // A transparent box leaves the exclusion to each part at its own origin, and stops once the
    // clip is empty because nothing is left to take away.
    for (int part = 0; part < kPartCount; ++part) {
        const Core::C2DPoint origin(position.x + m_positions[part].x, position.y + m_positions[part].y);
        m_parts[part].ExcludeFromClip(surface, origin, clip);
        if (Graphics::IsClipEmpty(surface))
            return;
    }
}

} // namespace Vesk::DataModel::GUIWidgets
