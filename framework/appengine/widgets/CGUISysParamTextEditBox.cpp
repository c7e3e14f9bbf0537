#include "framework/appengine/widgets/CGUISysParamTextEditBox.h"

namespace Vesk::DataModel::GUIWidgets {

CGUISysParamTextEditBox::CGUISysParamTextEditBox(ICaptureParam* parameter)
    : CParamTextControlHolder(parameter), CTextEditBoxBase(m_textControl)
{
    // A parameter takes the typed text once, when the edit ends.
    SetChangeOnType(false);
}

CGUISysParamTextEditBox::~CGUISysParamTextEditBox()
{
    Destroy();
}

} // namespace Vesk::DataModel::GUIWidgets
