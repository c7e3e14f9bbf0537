/*
 * Connects the mouse and keyboard controls of a derived widget and gives both the same pixel range
 * and fine-edit switch, so that a drag and a key step share one scale.
 */
#include "framework/appengine/widgets/CParamKnobWidgetBase.h"

namespace Vesk::DataModel::GUIWidgets {

CParamKnobWidgetBase::~CParamKnobWidgetBase() = default;

// The accessors are pure virtual here, so this cannot run from this class's own constructor. Each
// opener points to the other, so opening either dialog closes the other one.
void CParamKnobWidgetBase::LinkFineEditDialogs()
{
    GetKnobMouseControl().GetFineEdit().SetPeer(&GetKnobKeyboardControl().GetFineEdit());
    GetKnobKeyboardControl().GetFineEdit().SetPeer(&GetKnobMouseControl().GetFineEdit());
}

void CParamKnobWidgetBase::SetPixelRange(double pixels)
{
    GetKnobMouseControl().SetPixelRange(pixels);
    GetKnobKeyboardControl().SetPixelRange(pixels);
}

void CParamKnobWidgetBase::SetFineEditEnabled(bool enabled)
{
    GetKnobMouseControl().SetFineEditEnabled(enabled);
    GetKnobKeyboardControl().SetFineEditEnabled(enabled);
}

} // namespace Vesk::DataModel::GUIWidgets
