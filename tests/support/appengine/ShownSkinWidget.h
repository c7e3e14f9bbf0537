#pragma once
// Finding a skin's control on the screen, for tests that drive a loaded skin as a user would: a
// light widget that shows, found by walking the skin's widget tree from its root, and the parameter
// control of a widget that edits one (a slider, a knob, a button or a drop-down).
#include "framework/appengine/widgets/CGUIImageParamDropDownList.h"
#include "framework/appengine/widgets/CParamWidgetBase.h"
#include "framework/core/containers/I2WaysIterator.h"
#include "framework/datamodel/controls/CParamControl.h"
#include "framework/gui/light/ILightWidget.h"
#include <memory>

namespace Vesk::TestSupport {

// The parameter control of a skin's light widget; null for a widget that edits no parameter.
inline DataModel::Controls::CParamControl* ParamControlOf(GUI::ILightWidget& widget)
{
    using namespace DataModel::GUIWidgets;
    if (auto* control = dynamic_cast<CParamWidgetBase*>(&widget))
        return &control->GetControl();
    if (auto* list = dynamic_cast<CGUIImageParamDropDownList*>(&widget))
        return &list->GetControl();
    if (auto* list = dynamic_cast<CGUIInvisibleParamDropDownList*>(&widget))
        return &list->GetControl();
    return nullptr;
}

// The first widget under root, depth first, that shows on the screen and answers the test; null
// for none.
template <class Test>
GUI::ILightWidget* FindShownWidget(GUI::ILightWidget& root, const Test& test)
{
    if (!root.IsVisibleOnScreen())
        return nullptr;
    if (test(root))
        return &root;
    const std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> child{root.CreateChildIterator()};
    for (child->First(); !child->IsEnd(); child->Next())
        if (GUI::ILightWidget* found = FindShownWidget(child->GetValue(), test))
            return found;
    return nullptr;
}

} // namespace Vesk::TestSupport
