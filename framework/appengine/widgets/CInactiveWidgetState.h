#pragma once
// The state of a display-only skin widget: active while its light widget is enabled, inactive
// otherwise. Main thread.
#include "framework/appengine/widgets/WidgetStateValues.h"
#include "framework/core/core/IUpdate.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/light/ILightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CInactiveWidgetState : public virtual InactiveWidget::StateValue, public virtual Core::IUpdate {
public:
    // The widget must outlive the state.
    explicit CInactiveWidgetState(GUI::ILightWidget& widget);
    ~CInactiveWidgetState() override;
    CInactiveWidgetState(const CInactiveWidgetState&) = delete;
    CInactiveWidgetState& operator=(const CInactiveWidgetState&) = delete;

    void Update() override;

private:
    GUI::ILightWidget& m_widget;
    Core::TCommand<CInactiveWidgetState> m_update{this, &CInactiveWidgetState::Update};
};

} // namespace Vesk::DataModel::GUIWidgets
