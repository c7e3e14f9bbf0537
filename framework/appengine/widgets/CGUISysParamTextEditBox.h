#pragma once
// A native text edit box over a parameter: shows the parameter's text and, when an edit ends
// with a changed text, sets the typed value (converted by the parameter's value type) inside one
// capture. The box owns its text control; connect it to a parameter through GetTextControl.
// Main thread.
#include "framework/datamodel/controls/CBaseParamTextViewer.h"
#include "framework/gui/controls/CTextEditBoxBase.h"

namespace Vesk::DataModel::GUIWidgets {

namespace Private {
// Built before the edit box, which keeps a reference to it (the `THolder` base of the product's design).
struct CParamTextControlHolder {
    explicit CParamTextControlHolder(ICaptureParam* parameter) : m_textControl(parameter) {}
    Controls::CParamTextControl m_textControl;
};
} // namespace Private

class CGUISysParamTextEditBox : private Private::CParamTextControlHolder, public GUI::Widgets::CTextEditBoxBase {
public:
    // The parameter may be null (connect later).
    explicit CGUISysParamTextEditBox(ICaptureParam* parameter = nullptr);
    ~CGUISysParamTextEditBox() override;
    CGUISysParamTextEditBox(const CGUISysParamTextEditBox&) = delete;
    CGUISysParamTextEditBox& operator=(const CGUISysParamTextEditBox&) = delete;

    [[nodiscard]] Controls::CParamTextControl& GetTextControl() { return m_textControl; }
};

} // namespace Vesk::DataModel::GUIWidgets
