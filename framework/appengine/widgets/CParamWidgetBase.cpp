/*
 * Connects the control to the given parameter and lets the pushable state observe this widget.
 */
#include "framework/appengine/widgets/CParamWidgetBase.h"

namespace Vesk::DataModel::GUIWidgets {

CParamWidgetBase::CParamWidgetBase(ICaptureParam* parameter) : m_control(parameter), m_state(*this)
{
    SetAutoFocus(true);
}

CParamWidgetBase::~CParamWidgetBase() = default;

} // namespace Vesk::DataModel::GUIWidgets
