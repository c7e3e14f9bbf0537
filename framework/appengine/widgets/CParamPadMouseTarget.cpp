/*
 * Puts x and y at the pressed point before PressPad runs, because PressPad takes the positions it
 * finds as the start of the drag.
 */
#include "framework/appengine/widgets/CParamPadMouseTarget.h"

namespace Vesk::DataModel::GUIWidgets {

void CParamPadMouseTarget::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnLeftButtonDown(event);
    if (!event.IsModifierDown(GetResetModifier())) {
        const Core::C2DPoint point = event.GetPosition();
        const Core::C2DSize size = GetWidget().GetSize();
        GetX().BeginCapture();
        GetY().BeginCapture();
        GetX().SetPosition(size.width >= 1 ? static_cast<double>(point.x) / size.width : 0.0);
        // Rows count downwards, hence the subtraction: y 25 in a height of 100 gives 0.75.
        GetY().SetPosition(size.height >= 1 ? 1.0 - static_cast<double>(point.y) / size.height : 0.0);
    }
    PressPad(event);
}

} // namespace Vesk::DataModel::GUIWidgets
