#pragma once
#include <string>
// A one-line text edit box over a text value of the data model. Every user edit is framed by one
// capture of the value: it begins when the box takes the focus (or with the first key after
// Return ended an edit) and ends when the focus leaves or Return is pressed. With change-on-type
// on, each change of the text sets the value at once, and the value is set once more when the
// edit ends; with it off, only then. Changes of the value made elsewhere replace the shown text
// when it differs; the box's own edits never come back to it. Releasing Return or Enter fires the
// return event. Command-X, C, V and A cut, copy, paste and select all. Derived classes supply the
// text value (not owned; it must outlive the box). Main thread.
#include "framework/core/core/CColor.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/graphics/IFont.h"
#include "framework/gui/CWidget.h"
#include "framework/gui/controls/CControlInput.h"
#include "framework/gui/controls/CTextFieldEditor.h"
#include "framework/gui/controls/ControlPainting.h"
#include <memory>

namespace Vesk::GUI::Widgets {

class CTextEditBoxBase : public CWidget, IControlInputHandler {
public:
    explicit CTextEditBoxBase(DataModel::TICaptureValue<const char*>& textValue);
    ~CTextEditBoxBase() override;

    bool CreateInWidget(IWidget* parent) override;
    // Repaints and, unless the box is updating it, brings the field's text in line with the value.
    void InvalidateAll() override;

    void SelectText();
    void SetBordered(bool bordered);
    // -1 the platform's (left), 0 left, 1 centre, 2 right; applied at creation.
    void SetAlignment(int alignment) { m_alignment = alignment; }
    // Accepted and ignored: a box taking the focus always selects its text.
    void SetSelectOnFocus(bool) {}
    void SetChangeOnType(bool changeOnType) { m_changeOnType = changeOnType; }
    [[nodiscard]] bool IsChangeOnType() const { return m_changeOnType; }
    void SetTextColor(Core::CColor color);
    void SetBackgroundColor(Core::CColor color);
    // The skin's colour for editing; nothing draws it here.
    void SetEditBackgroundColor(Core::CColor color) { m_editBackgroundColor = color; }
    void SetFont(const Graphics::IFont& font);
    // The field's font: the stored font, replaced by one describing the field's font when they
    // differ; null without either.
    [[nodiscard]] Graphics::IFont* GetFont();
    [[nodiscard]] DataModel::TICaptureValue<const char*>& GetTextValue() { return m_textValue; }
    [[nodiscard]] Core::IEventProvider& GetReturnEvent() { return m_returnEvent; }

    // The field: its text (empty without a view) and the editing state.
    [[nodiscard]] const std::string& GetFieldText() const { return m_field.GetText(); }
    [[nodiscard]] const CTextFieldEditor& GetFieldEditor() const { return m_field; }
    [[nodiscard]] bool IsEditing() const { return m_editing; }
    [[nodiscard]] Core::CColor GetTextColor() const { return m_textColor; }
    [[nodiscard]] Core::CColor GetBackgroundColor() const { return m_backgroundColor; }

    IMouseTarget* GetMouseTarget() override { return &m_input; }
    IKeyboardTarget* GetKeyboardTarget() override { return &m_input; }
    void OnDraw(const Native::ViewDrawContext& context) override;

protected:
    void OnDestroy() override;

private:
    // The value changed.
    void OnValueChanged() { InvalidateAll(); }
    void OnFocusChanged();
    void BeginEditing();
    void TextDidChange();
    void EndEditing();
    // Escape: the text and the value go back to what they were when the editing began.
    void DiscardEditing();
    void SyncFieldWithValue();
    // Typing, deleting, moving and the key equivalents; answers whether the key was used.
    bool EditWithKey(const IKeyEvent& event);
    bool PerformKeyEquivalent(const IKeyEvent& event);
    bool MoveWithKey(uint32_t character, bool extend);
    void Paste();
    void OnPress(const Core::C2DPoint& point) override;
    void OnDrag(const Core::C2DPoint&) override {}
    void OnRelease(const Core::C2DPoint&) override {}
    bool OnWheel(int) override { return false; }
    bool ClaimsKey(const IKeyEvent& event) override;
    void OnKey(const IKeyEvent& event, bool down) override;
    void DrawField(cairo_t* cr);

    DataModel::TICaptureValue<const char*>& m_textValue;
    Core::TCommand<CTextEditBoxBase> m_valueListener{this, &CTextEditBoxBase::OnValueChanged};
    bool m_updating = false;
    bool m_changeOnType = true;
    Core::CEventProvider m_returnEvent;
    Core::CColor m_textColor;
    Core::CColor m_backgroundColor;
    Core::CColor m_editBackgroundColor;
    std::unique_ptr<Graphics::IFont> m_font;
    bool m_bordered = true;
    int m_alignment = -1;
    bool m_textModified = false;
    std::string m_textAtBegin;

    Core::TCommand<CTextEditBoxBase> m_focusListener{this, &CTextEditBoxBase::OnFocusChanged};
    CControlInput m_input{*this};
    CTextFieldEditor m_field;
    bool m_editing = false;
    double m_scroll = 0.0;
};

} // namespace Vesk::GUI::Widgets
