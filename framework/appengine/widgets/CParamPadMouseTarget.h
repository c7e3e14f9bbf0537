#pragma once
// The mouse control of the click pad: a press first puts x and y at the point pressed (x across
// the width, y up the height), then continues as the pad's press, so that a drag moves them from
// there; with the reset modifier it only resets. Main thread.
#include "framework/appengine/widgets/CScratchPadMouseControl.h"

namespace Vesk::DataModel::GUIWidgets {

class CParamPadMouseTarget : public CScratchPadMouseControl {
public:
    using CScratchPadMouseControl::CScratchPadMouseControl;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
};

} // namespace Vesk::DataModel::GUIWidgets
