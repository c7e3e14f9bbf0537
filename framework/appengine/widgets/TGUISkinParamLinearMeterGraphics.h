#pragma once
// The linear meter drawer for a kind of state: StatesCount images per catalogue, indexed by
// StateValue, chosen from the light widget's WidgetState by ConvertState. Two instances exist:
// the linear meter's (inactive and active) and the slider's (the light widget's four states).
// Main thread.
#include "framework/appengine/widgets/CParamLinearMeterGraphicsBase.h"
#include "framework/appengine/widgets/WidgetStateValues.h"

namespace Vesk::DataModel::GUIWidgets {

template <class StateValue, int StatesCount, class WidgetState>
class TGUISkinParamLinearMeterGraphics : public CParamLinearMeterGraphicsBase {
public:
    TGUISkinParamLinearMeterGraphics(Controls::IParamViewer& viewer, Core::TIValue<WidgetState>& state)
        : CParamLinearMeterGraphicsBase(viewer, state, StatesCount)
    {
    }
};

// Inactive (disabled) and active (any other state).
class CGUIImageParamLinearMeterGraphics
    : public TGUISkinParamLinearMeterGraphics<InactiveWidget::EStateValue, InactiveWidget::kStatesCount,
                                              GUI::IWidgetBase::EWidgetState> {
public:
    CGUIImageParamLinearMeterGraphics(Controls::IParamViewer& viewer, WidgetStateValue& state)
        : TGUISkinParamLinearMeterGraphics(viewer, state)
    {
        UpdateState();
    }

protected:
    int ConvertState(GUI::IWidgetBase::EWidgetState state) override
    {
        return state == GUI::IWidgetBase::Disabled ? InactiveWidget::kInactive : InactiveWidget::kActive;
    }
};

// The light widget's own state: disabled, normal, focused, hovered.
class CSkinParamLinearSliderGraphics
    : public TGUISkinParamLinearMeterGraphics<GUI::IWidgetBase::EWidgetState, 4, GUI::IWidgetBase::EWidgetState> {
public:
    CSkinParamLinearSliderGraphics(Controls::IParamViewer& viewer, WidgetStateValue& state)
        : TGUISkinParamLinearMeterGraphics(viewer, state)
    {
        UpdateState();
    }

protected:
    int ConvertState(GUI::IWidgetBase::EWidgetState state) override { return state; }
};

} // namespace Vesk::DataModel::GUIWidgets
