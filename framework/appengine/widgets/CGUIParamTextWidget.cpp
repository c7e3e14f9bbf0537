/*
 * Joins a text viewer on the parameter to a drawer that renders its text, with the drawer attached
 * for the widget's lifetime. The derived widget ties opacity to the enabled state.
 */
#include "framework/appengine/widgets/CGUIParamTextWidget.h"
#include "framework/appengine/widgets/SystemColors.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIParamTextWidget::CGUIParamTextWidget(const IConstCaptureParam* parameter, bool transparent, bool autoSize)
    : m_viewer(parameter), m_drawer(m_viewer, autoSize)
{
    m_drawer.SetBackgroundColor(SystemColor(kSystemControlBackgroundColor));
    m_drawer.SetTextColor(SystemColor(kSystemTextColor));
    m_drawer.SetTransparent(transparent);
    SetMouseSensitive(false);
    ConnectGraphics();
}

CGUIParamTextWidget::~CGUIParamTextWidget()
{
    // Detaches the drawer before the viewer it reads lets go of the parameter.
    DisconnectGraphics();
    m_viewer.Disconnect();
}

void CGUIOpacityParamTextWidget::Enable(bool enable)
{
    CGUIParamTextWidget::Enable(enable);
    SetOpacity(IsEnabled() ? 1.0F : 0.5F);
}

} // namespace Vesk::DataModel::GUIWidgets
