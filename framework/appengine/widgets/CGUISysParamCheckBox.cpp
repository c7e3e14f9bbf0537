/*
 * Keeps the check mark and the parameter's position in step both ways: position changes reach
 * UpdateFromParam, and clicks write 0 or 1 through the nested handler.
 */
#include "framework/appengine/widgets/CGUISysParamCheckBox.h"

namespace Vesk::DataModel::GUIWidgets {

CGUISysParamCheckBox::CGUISysParamCheckBox(ICaptureParam* parameter, bool buttonStyle)
    : CCheckBoxBase(buttonStyle), m_control(parameter)
{
    m_control.GetPositionChangedEvent().AddListenerRef(m_update);
}

CGUISysParamCheckBox::~CGUISysParamCheckBox()
{
    Destroy();
    m_control.GetPositionChangedEvent().RemoveListenerRef(m_update);
}

bool CGUISysParamCheckBox::CreateInWidget(GUI::IWidget* parent)
{
    if (!CCheckBoxBase::CreateInWidget(parent))
        return false;
    // Position events report only later changes, so the initial state is fetched here.
    UpdateFromParam();
    return true;
}

void CGUISysParamCheckBox::UpdateFromParam()
{
    if (m_control.GetParam() == nullptr)
        return;
    // The middle itself counts as unchecked: 0.5 clears the box, 0.51 checks it.
    const bool checked = m_control.GetPosition() > 0.5;
    if (checked != IsChecked())
        SetChecked(checked);
}

void CGUISysParamCheckBox::CGUISysParamCheckBoxEventsHandler::OnClick()
{
    Controls::CParamControl& control = m_box.GetControl();
    control.BeginCapture();
    control.SetPosition(m_box.IsChecked() ? 1.0 : 0.0);
    control.EndCapture();
}

} // namespace Vesk::DataModel::GUIWidgets
