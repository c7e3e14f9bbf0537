/*
 * Draws the selection outline by splitting it in two: m_rectangle holds only the size, m_origin
 * the position that Draw translates by. Redraw requests from m_rectangle pass through m_relay,
 * which shifts them by the same origin.
 */
#include "framework/appengine/widgets/CGUIXYZoomSelectorGraphics.h"
#include "framework/graphics/IDrawSurface.h"
#include <algorithm>

namespace Vesk::DataModel::GUIWidgets {

CGUIXYZoomSelectorGraphics::CGUIXYZoomSelectorGraphics()
{
    m_rectangle.GetInvalidateEvent().AddListenerRef(m_relay);
}

CGUIXYZoomSelectorGraphics::~CGUIXYZoomSelectorGraphics()
{
    m_rectangle.GetInvalidateEvent().RemoveListenerRef(m_relay);
}

void CGUIXYZoomSelectorGraphics::Draw(Graphics::IDrawSurface& surface)
{
    surface.SaveState();
    surface.GetTransform().Translate(m_origin.x, m_origin.y);
    m_rectangle.Draw(surface);
    surface.RestoreState();
}

void CGUIXYZoomSelectorGraphics::SetSelection(const Core::C2DRectangle& selection)
{
    const Core::C2DRectangle before = GetSelection();
    const Core::C2DSize size(std::max(0, selection.width), std::max(0, selection.height));
    // Compares the clamped size, so a width of -3 against a stored 0 counts as unchanged.
    if (before.x == selection.x && before.y == selection.y && before.width == size.width && before.height == size.height)
        return;
    // The origin moves before SetSize, so a redraw raised by the resize is relayed at the new
    // position.
    m_origin = {selection.x, selection.y};
    m_rectangle.SetSize(size);
    GetInvalidateEvent().Notify(before);
    GetInvalidateEvent().Notify(GetSelection());
}

void CGUIXYZoomSelectorGraphics::OnRectangleInvalidated(const Core::C2DRectangle& rect)
{
    GetInvalidateEvent().Notify({rect.x + m_origin.x, rect.y + m_origin.y, rect.width, rect.height});
}

} // namespace Vesk::DataModel::GUIWidgets
