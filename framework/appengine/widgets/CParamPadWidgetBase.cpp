/*
 * Passes the pad's settings to its mouse and keyboard controls and ties the two together. The
 * range setters write both controls, so the getters can read the mouse control alone. Both
 * controls come from virtual getters, so a derived object must have built them before any setter
 * or LinkControls is called.
 */
#include "framework/appengine/widgets/CParamPadWidgetBase.h"
#include <cmath>

namespace Vesk::DataModel::GUIWidgets {

namespace {

// Floor sends halves up for negative values too: 2.5 gives 3 and -2.5 gives -2, where a bare cast
// would cut towards zero.
int RoundHalfUp(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

} // namespace

CParamPadWidgetBase::CParamPadWidgetBase() : m_state(*this)
{
    SetAutoFocus(true);
}

CParamPadWidgetBase::~CParamPadWidgetBase() = default;

void CParamPadWidgetBase::LinkControls()
{
    CScratchPadMouseControl& mouse = GetPadMouseControl();
    CScratchPadKeyboardControl& keyboard = GetPadKeyboardControl();
    // Each opener has to know the other, so the link is set in both directions.
    mouse.GetFineEdit().SetPeer(&keyboard.GetFineEdit());
    keyboard.GetFineEdit().SetPeer(&mouse.GetFineEdit());
    keyboard.SetMouseControl(&mouse);
}

void CParamPadWidgetBase::SetXPixelRange(double pixels)
{
    GetPadMouseControl().SetXPixelRange(pixels);
    GetPadKeyboardControl().SetXPixelRange(pixels);
}

void CParamPadWidgetBase::SetYPixelRange(double pixels)
{
    GetPadMouseControl().SetYPixelRange(pixels);
    GetPadKeyboardControl().SetYPixelRange(pixels);
}

void CParamPadWidgetBase::SetZPixelRange(double pixels)
{
    GetPadMouseControl().SetZPixelRange(pixels);
    GetPadKeyboardControl().SetZPixelRange(pixels);
}

int CParamPadWidgetBase::GetXPixelRange()
{
    return RoundHalfUp(GetPadMouseControl().GetXPixelRange());
}

int CParamPadWidgetBase::GetYPixelRange()
{
    return RoundHalfUp(GetPadMouseControl().GetYPixelRange());
}

int CParamPadWidgetBase::GetZPixelRange()
{
    return RoundHalfUp(GetPadMouseControl().GetZPixelRange());
}

void CParamPadWidgetBase::SetZEnabled(bool enabled)
{
    GetPadMouseControl().SetZEnabled(enabled);
    GetPadKeyboardControl().SetZEnabled(enabled);
}

} // namespace Vesk::DataModel::GUIWidgets
