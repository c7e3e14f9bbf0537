/*
 * Forwards drawing, hit-testing and opacity to the widget's recursive drawer, and size and
 * transparency to the widget itself. It keeps no copy of the widget's state, so a change to the
 * widget shows at the next call.
 */
#include "framework/appengine/ui/CRecursiveWidgetGraphics.h"

#include <memory>

#include "framework/core/containers/IIterator.h"
#include "framework/graphics/DrawingFunctions.h"
#include "framework/gui/IWidget.h"

namespace Vesk::AppEngine {

void CRecursiveWidgetGraphics::Draw(Graphics::IDrawSurface& surface)
{
    m_widget.GetRecursiveDrawer().Draw(surface);
}

bool CRecursiveWidgetGraphics::HitTest(const Core::C2DPoint& point)
{
    return m_widget.GetRecursiveDrawer().HitTest(point);
}

bool CRecursiveWidgetGraphics::SetOpacity(double opacity)
{
    std::unique_ptr<Containers::IIterator<GUI::IWidget>> children(m_widget.CreateChildIterator(false));
    bool hasChild = false;
    if (children != nullptr) {
        // The iterator has to be placed on its first element before IsEnd can tell whether there
        // is a child.
        children->First();
        hasChild = !children->IsEnd();
    }
    if (hasChild)
        return m_widget.GetRecursiveDrawer().SetOpacity(1.0);
    (void)m_widget.GetRecursiveDrawer().SetOpacity(opacity * m_widget.GetOpacity());
    return false;
}

bool CRecursiveWidgetGraphics::IsTransparent()
{
    return m_widget.IsTransparent();
}

void CRecursiveWidgetGraphics::ExcludeFromClip(Graphics::IDrawSurface& surface, const Core::C2DPoint& position,
                                               const Core::C2DRectangle& clip)
{
    if (m_widget.IsTransparent())
        return;
    // Just the part inside the clip is removed: a 100 x 50 widget at (10, 10) under a 100 x 100
    // clip at (60, 0) excludes 50 x 50 at (60, 10).
    const Core::C2DRectangle covered = Core::C2DRectangle(position, m_widget.GetSize()).Intersect(clip);
    if (covered.width > 0 && covered.height > 0)
        Graphics::ExcludeRectangleFromClip(surface, covered);
}

void CRecursiveWidgetGraphics::SetSize(const Core::C2DSize& size)
{
    m_widget.SetSize(size);
}

Core::C2DSize CRecursiveWidgetGraphics::GetSize() const
{
    return m_widget.GetSize();
}

Core::IEventProvider& CRecursiveWidgetGraphics::GetSizeChangedEvent()
{
    return m_widget.GetSizeChangedEvent();
}

} // namespace Vesk::AppEngine
