/*
 * Attaches text drawers to string objects, for display alone or with mouse editing. In the
 * editable widget a nested mouse target owns the dialog and works on the widget's own string
 * control, so the dialog and the right-button reset both act on the string the drawer shows.
 */
#include "framework/appengine/widgets/CGUIStringViewer.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIStringViewer::CGUIStringViewer(const IConstCaptureString* string, bool transparent, bool autoSize)
    : m_viewer(string), m_drawer(m_viewer, autoSize)
{
    m_drawer.SetTransparent(transparent);
    ConnectGraphics();
}

CGUIStringViewer::~CGUIStringViewer()
{
    DisconnectGraphics();
    m_viewer.Disconnect();
}

CGUIStringEditableViewer::CGUIStringEditableViewer(ICaptureString* string, bool transparent, bool autoSize)
    : m_control(string), m_drawer(m_control, autoSize), m_mouse(&CLightWidget::GetMouseHandler(), *this)
{
    m_drawer.SetTransparent(transparent);
    ConnectGraphics();
}

CGUIStringEditableViewer::~CGUIStringEditableViewer()
{
    DisconnectGraphics();
}

void CGUIStringEditableViewer::CMouseEvents::OnLeftClick(const GUI::IMouseEvent& event)
{
    OpenEditor(event.GetPosition());
    CMouseTarget::OnLeftClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::OpenEditor(const Core::C2DPoint& point)
{
    // The earlier dialog is destroyed before its successor is constructed; the assignment alone
    // would let the two overlap.
    m_dialog.reset();
    m_dialog = std::make_unique<CGUISysStringFineEditDialog>(m_viewer.GetControl());
    // The click point is relative to the widget, so its screen origin is added.
    const Core::C2DPoint origin = m_viewer.GetScreenPosition();
    (void)m_dialog->OpenAt(m_viewer, {origin.x + point.x, origin.y + point.y});
}

void CGUIStringEditableViewer::CMouseEvents::OnRightButtonDown(const GUI::IMouseEvent& /*event*/)
{
    Controls::CStringControl& control = m_viewer.GetControl();
    // Without a string object the control has no value: nothing to reset.
    if (control.GetValue() == nullptr)
        return;
    control.BeginCapture();
    const char* text = control.GetInfo().GetDefault();
    // A null default resets the string to empty text.
    control.SetValue(text ? text : "");
    control.EndCapture();
}

} // namespace Vesk::DataModel::GUIWidgets
