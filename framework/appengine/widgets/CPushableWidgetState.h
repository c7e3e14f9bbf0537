#pragma once
// The pushable state of a skin widget: the light widget's own state (disabled, normal, focused,
// hovered) with a pushed flag on top, as one observable value that notifies only on change.
// Main thread.
#include "framework/appengine/widgets/WidgetStateValues.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/light/ILightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CPushableWidgetState : public virtual PushableWidget::StateValue {
public:
    // The widget must outlive the state.
    explicit CPushableWidgetState(GUI::ILightWidget& widget);
    ~CPushableWidgetState() override;
    CPushableWidgetState(const CPushableWidgetState&) = delete;
    CPushableWidgetState& operator=(const CPushableWidgetState&) = delete;

    // Disabled, else pushed, else hovered, else focused, else normal.
    virtual void Update();
    [[nodiscard]] bool IsPushed() const { return m_pushed; }
    // An unchanged flag does nothing; a change updates the value, then notifies pushed-changed.
    void SetPushed(bool pushed);
    [[nodiscard]] Core::IEventProvider& GetPushedChangedEvent() { return m_pushedChanged; }
    [[nodiscard]] GUI::ILightWidget& GetWidget() { return m_widget; }

private:
    GUI::ILightWidget& m_widget;
    bool m_pushed = false;
    Core::CEventProvider m_pushedChanged;
    Core::TCommand<CPushableWidgetState> m_update{this, &CPushableWidgetState::Update};
};

} // namespace Vesk::DataModel::GUIWidgets
