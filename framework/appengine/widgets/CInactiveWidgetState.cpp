/*
 * Mirrors a light widget's enabled flag by reading IsEnabled again whenever the widget's state
 * value changes.
 */
#include "framework/appengine/widgets/CInactiveWidgetState.h"

namespace Vesk::DataModel::GUIWidgets {

CInactiveWidgetState::CInactiveWidgetState(GUI::ILightWidget& widget) : m_widget(widget)
{
    SetValueQuietly(InactiveWidget::kActive);
    m_widget.GetStateValue().GetValueChangedEventProvider().AddListenerRef(m_update);
    // The listener reports only later changes, so a widget that is already disabled has to be
    // picked up here.
    Update();
}

CInactiveWidgetState::~CInactiveWidgetState()
{
    m_widget.GetStateValue().GetValueChangedEventProvider().RemoveListenerRef(m_update);
}

void CInactiveWidgetState::Update()
{
    SetValue(m_widget.IsEnabled() ? InactiveWidget::kActive : InactiveWidget::kInactive);
}

} // namespace Vesk::DataModel::GUIWidgets
