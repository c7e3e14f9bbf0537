/*
 * Wires the edit box straight to the opener's string control in the constructor, so PrepareEditBox
 * only has to supply the title.
 */
#include "framework/appengine/widgets/CGUISysStringFineEditDialog.h"

namespace Vesk::DataModel::GUIWidgets {

CGUISysStringFineEditDialog::CGUISysStringFineEditDialog(Controls::CStringControl& opener)
    : CFineEditDialogBase(m_box, opener), m_box(&opener), m_opener(opener)
{
    m_box.SetSize({kEditWidth, m_box.GetSize().height});
}

CGUISysStringFineEditDialog::~CGUISysStringFineEditDialog()
{
    // Must come first, while m_box still exists.
    Destroy();
}

void CGUISysStringFineEditDialog::SetEditWidth(int width)
{
    m_box.SetSize({width, m_box.GetSize().height});
}

std::string CGUISysStringFineEditDialog::PrepareEditBox()
{
    const char* name = m_opener.GetObjectInfo().GetName();
    // A null name gives an empty title.
    return name ? name : "";
}

} // namespace Vesk::DataModel::GUIWidgets
