/*
 * Combines the widget's state and the pushed flag into one value, which Update recomputes when
 * either changes. The first matching test wins: a disabled widget shows disabled even with the
 * flag set, and shows pushed once it is enabled again if the flag still stands.
 */
#include "framework/appengine/widgets/CPushableWidgetState.h"

namespace Vesk::DataModel::GUIWidgets {

CPushableWidgetState::CPushableWidgetState(GUI::ILightWidget& widget) : m_widget(widget)
{
    SetValueQuietly(PushableWidget::kNormal);
    m_widget.GetStateValue().GetValueChangedEventProvider().AddListenerRef(m_update);
    Update();
}

CPushableWidgetState::~CPushableWidgetState()
{
    m_widget.GetStateValue().GetValueChangedEventProvider().RemoveListenerRef(m_update);
}

void CPushableWidgetState::Update()
{
    PushableWidget::EStateValue state = PushableWidget::kNormal;
    if (!m_widget.IsEnabled())
        state = PushableWidget::kDisabled;
    else if (m_pushed)
        state = PushableWidget::kPushed;
    else if (m_widget.IsMouseOver())
        state = PushableWidget::kHovered;
    else if (m_widget.HasFocus())
        state = PushableWidget::kFocused;
    SetValue(state);
}

void CPushableWidgetState::SetPushed(bool pushed)
{
    if (pushed == m_pushed)
        return;
    m_pushed = pushed;
    Update();
    // Sent after Update, so a listener finds the value already recomputed for the new flag.
    m_pushedChanged.Notify();
}

} // namespace Vesk::DataModel::GUIWidgets
