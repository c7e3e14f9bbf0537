#pragma once
// A native text edit box over a string object: every change of the typed text is written to the
// string at once, each edit inside one capture. The box owns its string control, connected to
// the given string object (another control's, for a fine-edit dialog). Main thread.
#include "framework/datamodel/controls/CBaseStringViewer.h"
#include "framework/gui/controls/CTextEditBoxBase.h"

namespace Vesk::DataModel::GUIWidgets {

namespace Private {
// Built before the edit box, which keeps a reference to it (the `THolder` base of the product's design).
struct CStringControlHolder {
    explicit CStringControlHolder(ICaptureString* string) : m_stringControl(string) {}
    Controls::CStringControl m_stringControl;
};
} // namespace Private

class CGUISysStringEditBox : private Private::CStringControlHolder, public GUI::Widgets::CTextEditBoxBase {
public:
    // The string may be null (connect later).
    explicit CGUISysStringEditBox(ICaptureString* string = nullptr);
    ~CGUISysStringEditBox() override;
    CGUISysStringEditBox(const CGUISysStringEditBox&) = delete;
    CGUISysStringEditBox& operator=(const CGUISysStringEditBox&) = delete;

    [[nodiscard]] Controls::CStringControl& GetStringControl() { return m_stringControl; }
};

} // namespace Vesk::DataModel::GUIWidgets
