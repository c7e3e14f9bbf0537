/*
 * Binds a text edit box to its string control, writes on each change, and calls Destroy before the
 * bases go.
 */
#include "framework/appengine/widgets/CGUISysStringEditBox.h"

namespace Vesk::DataModel::GUIWidgets {

CGUISysStringEditBox::CGUISysStringEditBox(ICaptureString* string)
    : CStringControlHolder(string), CTextEditBoxBase(m_stringControl)
{
    SetChangeOnType(true);
}

CGUISysStringEditBox::~CGUISysStringEditBox()
{
    Destroy();
}

} // namespace Vesk::DataModel::GUIWidgets
