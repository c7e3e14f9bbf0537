/*
 * Turns two position parameters and a state value into a thumb image at a computed spot.
 * GetThumbPosition works from the live parameters on each call, while m_lastPosition remembers the
 * spot last accounted for, so that a move can repaint just the old and new thumb areas. Size,
 * margin, thumb box and image changes go through Refresh, which retakes that spot and repaints
 * everything.
 */
#include "framework/appengine/widgets/CImageJoystickGraphics.h"
#include "framework/appengine/widgets/ImageSlots.h"
#include "framework/graphics/DrawingFunctions.h"
#include "framework/graphics/IDrawSurface.h"
#include <algorithm>
#include <cmath>

namespace Vesk::DataModel::GUIWidgets {

namespace {

// Right and bottom edges are compared rather than widths and heights, because the two rectangles
// may start at different points.
Core::C2DRectangle Union(const Core::C2DRectangle& a, const Core::C2DRectangle& b)
{
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

} // namespace

CImageJoystickGraphics::CImageJoystickGraphics(PushableWidget::StateValue& state, Controls::IParamViewer& x,
                                               Controls::IParamViewer& y)
    : m_state(state), m_x(x), m_y(y)
{
    // One command serves both axes, as OnPositionChanged reads x and y together anyway.
    m_x.GetPositionChangedEvent().AddListenerRef(m_positionCommand);
    m_y.GetPositionChangedEvent().AddListenerRef(m_positionCommand);
    m_state.GetValueChangedEventProvider().AddListenerRef(m_stateCommand);
    m_lastPosition = GetThumbPosition();
}

CImageJoystickGraphics::~CImageJoystickGraphics()
{
    // The state and the parameters outlive the drawer, so their events must let go of its commands
    // before those are destroyed.
    m_state.GetValueChangedEventProvider().RemoveListenerRef(m_stateCommand);
    m_y.GetPositionChangedEvent().RemoveListenerRef(m_positionCommand);
    m_x.GetPositionChangedEvent().RemoveListenerRef(m_positionCommand);
}

Core::C2DSize CImageJoystickGraphics::GetThumbSize() const
{
    // The normal image sets the size in every state, so the thumb box does not jump when the state
    // changes. Each dimension resolves alone: width 40 and height -1 with a 32 by 24 image give 40
    // by 24.
    const Core::C2DSize image = m_images.GetImageSize(PushableWidget::kNormal);
    return {m_thumbWidth == -1 ? image.width : m_thumbWidth, m_thumbHeight == -1 ? image.height : m_thumbHeight};
}

Core::C2DPoint CImageJoystickGraphics::GetThumbPosition() const
{
    const Core::C2DSize size = GetSize();
    const Core::C2DSize thumb = GetThumbSize();
    const double px = m_x.GetPosition();
    const double py = m_y.GetPosition();
    // Adding 0.5 before truncating rounds to the nearest pixel. With width 200, margin 10 and a
    // thumb of 20, x at 0.25 gives 45 + 10 - 10 = 45, which puts the thumb's centre at 55. The
    // vertical line uses 1.0 - py because pixel rows count downwards.
    const int left = static_cast<int>(std::trunc(px * (size.width - 2 * m_hMargin) + 0.5)) + m_hMargin - thumb.width / 2;
    const int top = static_cast<int>(std::trunc((size.height - 2 * m_vMargin) * (1.0 - py) + 0.5)) + m_vMargin - thumb.height / 2;
    return {left, top};
}

Core::C2DPoint CImageJoystickGraphics::ImageOrigin(const Core::C2DPoint& position) const
{
    // The image's right and bottom edges meet those of the thumb box.
    const Core::C2DSize image = m_images.GetImageSize(PushableWidget::kNormal);
    // A 32 pixel image in a 40 pixel box at x 100 starts at 108; a 50 pixel image starts at 90 and
    // sticks out on the left.
    const Core::C2DSize thumb = GetThumbSize();
    return {position.x + thumb.width - image.width, position.y + thumb.height - image.height};
}

Core::C2DRectangle CImageJoystickGraphics::ThumbArea(const Core::C2DPoint& position) const
{
    // Neither rectangle has to contain the other, so both are needed to cover what a move must
    // repaint.
    return Union({position, GetThumbSize()}, {ImageOrigin(position), m_images.GetImageSize(PushableWidget::kNormal)});
}

void CImageJoystickGraphics::Draw(Graphics::IDrawSurface& surface)
{
    const Core::C2DSize image = m_images.GetImageSize(PushableWidget::kNormal);
    // All placement rests on the normal image, so without one nothing is drawn in any state.
    if (image.width <= 0 || image.height <= 0)
        return;
    const Core::C2DPoint origin = ImageOrigin(GetThumbPosition());
    surface.SaveState();
    // Clipping to the normal image's rectangle keeps a larger image of another state inside the
    // area that OnPositionChanged invalidates.
    Graphics::ClipRectangle(surface, {origin, image});
    const Geometry::Rectangle<double> visible = surface.GetClipping().GetClipExtents();
    if (visible.width > 0 && visible.height > 0)
        m_images.DrawImagePart(m_state.GetValue(), surface, {{0, 0}, m_images.GetImageSize(m_state.GetValue())}, origin);
    surface.RestoreState();
}

bool CImageJoystickGraphics::HitTest(const Core::C2DPoint& point)
{
    const Core::C2DPoint position = GetThumbPosition();
    // Setting just one dimension is enough to make the whole box the target, and the image's mask
    // is then not asked.
    if (m_thumbWidth == -1 && m_thumbHeight == -1)
        return m_images.HitTestImage(m_state.GetValue(), point, position);
    const Core::C2DSize thumb = GetThumbSize();
    return point.x >= position.x && point.x < position.x + thumb.width && point.y >= position.y &&
           point.y < position.y + thumb.height;
}

bool CImageJoystickGraphics::SetOpacity(double opacity)
{
    return m_images.SetImageOpacity(m_state.GetValue(), opacity);
}

void CImageJoystickGraphics::Refresh()
{
    // Without this the next move would be compared with, and would repaint, a spot worked out from
    // the old geometry.
    m_lastPosition = GetThumbPosition();
    InvalidateAll();
}

void CImageJoystickGraphics::SetSize(const Core::C2DSize& size)
{
    C2DGraphicsBase::SetSize(size);
    Refresh();
}

void CImageJoystickGraphics::SetHorizontalMargin(int pixels)
{
    if (pixels == m_hMargin)
        return;
    m_hMargin = pixels;
    // The new margin is stored before listeners run, so one that asks for the thumb position
    // already gets the new place.
    m_marginChanged.Notify();
    Refresh();
}

void CImageJoystickGraphics::SetVerticalMargin(int pixels)
{
    if (pixels == m_vMargin)
        return;
    m_vMargin = pixels;
    m_marginChanged.Notify();
    Refresh();
}

void CImageJoystickGraphics::SetThumbSize(int width, int height)
{
    if (width == m_thumbWidth && height == m_thumbHeight)
        return;
    m_thumbWidth = width;
    m_thumbHeight = height;
    Refresh();
}

void CImageJoystickGraphics::SetThumbImage(int index, Graphics::ISharedImageResource* image, Graphics::I2DDrawer* mask)
{
    SetCatalogImage(m_images, index, image, mask);
    // A new normal image can change the size that -1 stands for, and with it the thumb's position.
    Refresh();
}

void CImageJoystickGraphics::OnPositionChanged()
{
    const Core::C2DPoint position = GetThumbPosition();
    // Changes too small to move the thumb by a pixel cost no repaint: over a travel of 180, going
    // from 0.250 to 0.251 stays at 45.
    if (position.x == m_lastPosition.x && position.y == m_lastPosition.y)
        return;
    // The old area is repainted to remove the thumb there, so m_lastPosition may be replaced only
    // after this.
    GetInvalidateEvent().Notify(ThumbArea(m_lastPosition));
    GetInvalidateEvent().Notify(ThumbArea(position));
    m_lastPosition = position;
}

} // namespace Vesk::DataModel::GUIWidgets
