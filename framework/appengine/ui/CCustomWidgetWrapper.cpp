/*
 * Builds the graphics, mouse and keyboard targets on one custom widget pointer, and turns the size
 * its renderer reports into the size of the graphics.
 */
#include "framework/appengine/ui/CCustomWidgetWrapper.h"

namespace Vesk::AppEngine {

CCustomWidgetWrapper::CCustomWidgetWrapper(ICustomWidget* widget)
    : m_widget(widget), m_graphics(widget), m_mouse(widget, &CLightWidget::GetMouseHandler()),
      m_keyboard(widget, &CLightWidget::GetKeyboardHandler())
{
    ConnectGraphics();
}

CCustomWidgetWrapper::~CCustomWidgetWrapper()
{
    // Done here because m_graphics still exists; the members go after this body, m_widget last.
    DisconnectGraphics();
}

void CCustomWidgetWrapper::Disconnect()
{
    if (m_widget)
        m_widget->Disconnect();
}

void CCustomWidgetWrapper::Invalidate(int x, int y, int width, int height)
{
    InvalidateRect(Core::C2DRectangle(x, y, width, height));
}

void CCustomWidgetWrapper::NotifySizeChanged()
{
    ICustomNative2DRenderer* renderer = m_widget ? m_widget->GetNativeRenderer() : nullptr;
    if (renderer == nullptr)
        return;
    const Core::C2DSize current = m_graphics.GetSize();
    int width = renderer->GetWidth();
    int height = renderer->GetHeight();
    // A negative side keeps its current length: a renderer reporting 200 by -1 over a current 120
    // by 40 gives 200 by 40.
    if (width < 0)
        width = current.width;
    if (height < 0)
        height = current.height;
    m_graphics.SetSize({width, height});
}

} // namespace Vesk::AppEngine
