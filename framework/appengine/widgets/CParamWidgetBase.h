#pragma once
// The light widget of every parameter-editing skin widget: it owns a parameter control
// (connected by the skin, or at construction) and a pushable state on itself, and takes the
// keyboard focus when the pointer enters it. Main thread.
#include "framework/appengine/widgets/CPushableWidgetState.h"
#include "framework/datamodel/controls/CParamControl.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CParamWidgetBase : public GUI::CLightWidget {
public:
    ~CParamWidgetBase() override;
    CParamWidgetBase(const CParamWidgetBase&) = delete;
    CParamWidgetBase& operator=(const CParamWidgetBase&) = delete;

    [[nodiscard]] Controls::CParamControl& GetControl() { return m_control; }
    [[nodiscard]] CPushableWidgetState& GetPushableState() { return m_state; }

protected:
    // Parameter may be null.
    explicit CParamWidgetBase(ICaptureParam* parameter);
    // The light widget's own handlers, which the user controls pass every event on to.
    [[nodiscard]] GUI::IMouseTarget* BaseMouseHandler() { return &CLightWidget::GetMouseHandler(); }
    [[nodiscard]] GUI::IKeyboardTarget* BaseKeyboardHandler() { return &CLightWidget::GetKeyboardHandler(); }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state;
};

} // namespace Vesk::DataModel::GUIWidgets
