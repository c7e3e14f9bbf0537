#pragma once
// A modal choice among texts: a message, a drop-down list and "Ok" and "Cancel". Run answers
// whether Ok ended the run and the index chosen then (-1 when the window closed without a button).
// The caller creates the window before each Run.
// Main thread.
#include "framework/core/core/CCharString.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/controls/CButton.h"
#include "framework/gui/controls/CDropDownList.h"
#include "framework/gui/dialogs/CToolkitDialog.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/light/CTextLightWidget.h"
#include <memory>
#include <vector>

namespace Vesk::GUI::Dialogs {

class CDropDownDialog : public CToolkitDialog {
public:
    CDropDownDialog();
    ~CDropDownDialog() override;

    bool OnCreate(const IWindowCreateEvent& event) override;
    void SetMessage(const char* text);
    // Appends a copy of the text (null: an empty item).
    void AddItem(const char* text);
    // Runs the created window modally; *index receives the chosen index (-1 without a button).
    [[nodiscard]] bool Run(int* index);

    [[nodiscard]] Widgets::CDropDownList& GetList() { return m_list; }
    [[nodiscard]] Widgets::CButton& GetOkButton() { return m_okButton; }
    [[nodiscard]] Widgets::CButton& GetCancelButton() { return m_cancelButton; }

private:
    void CreateChildren(IWidget& content);
    void LayOut(IWidget& content);
    void OnOk() { Answer(true); }
    void OnCancel() { Answer(false); }
    void Answer(bool ok);

    std::unique_ptr<Core::TCommand<CDropDownDialog>> m_okCommand;
    std::unique_ptr<Core::TCommand<CDropDownDialog>> m_cancelCommand;
    LightWidgets::CTextLightWidget m_message{true, true};
    CLightWidgetAdapter m_messageAdapter{&m_message, 0};
    Widgets::CDropDownList m_list;
    Widgets::CButton m_okButton;
    Widgets::CButton m_cancelButton;
    bool m_ok = false;
    std::vector<Core::CCharString> m_items;
    int m_itemCount = 0;
    int m_longestLength = 0;
    int m_chosenIndex = -1;
};

} // namespace Vesk::GUI::Dialogs
