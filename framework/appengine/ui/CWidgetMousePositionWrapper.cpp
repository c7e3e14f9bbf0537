/*
 * Caches the point of each move event and notifies separately for x and y, so a purely horizontal
 * move leaves y listeners alone.
 */
#include "framework/appengine/ui/CWidgetMousePositionWrapper.h"

namespace Vesk::AppEngine {

CWidgetMousePositionWrapper::CWidgetMousePositionWrapper(GUI::IWidgetBase& widget, double scale)
    : m_moveListener(this, &CWidgetMousePositionWrapper::OnMove), m_scale(scale < 0 ? 1.0 : scale), m_widget(widget)
{
    m_widget.GetMouseMoveEvent().AddListenerRef(m_moveListener);
}

CWidgetMousePositionWrapper::~CWidgetMousePositionWrapper()
{
    m_widget.GetMouseMoveEvent().RemoveListenerRef(m_moveListener);
}

double CWidgetMousePositionWrapper::GetScaledX() const
{
    // At a scale of 1.5, pixel 30 reads as 20; the test keeps a scale of 0 from dividing.
    return m_scale > 0 ? m_point.x / m_scale : m_point.x;
}

double CWidgetMousePositionWrapper::GetScaledY() const
{
    return m_scale > 0 ? m_point.y / m_scale : m_point.y;
}

void CWidgetMousePositionWrapper::OnMove(const Core::C2DPoint& point)
{
    const Core::C2DPoint previous = m_point;
    // Stored before either notification, so a listener to x already reads the new y.
    m_point = point;
    if (point.x != previous.x)
        m_xChanged.Notify();
    if (point.y != previous.y)
        m_yChanged.Notify();
}

} // namespace Vesk::AppEngine
