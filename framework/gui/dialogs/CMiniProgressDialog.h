#pragma once
// A small progress window: a message and, when a cancel command is set before the window is
// created, a Cancel button. The cancel command runs when the user presses Cancel or closes the
// window, at most once per window; the owner destroys the window when its work is over.
// Main thread.
#include "framework/core/core/TOwnership.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/controls/CButton.h"
#include "framework/gui/dialogs/CToolkitDialog.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/light/CTextLightWidget.h"
#include <memory>

namespace Vesk::GUI::Dialogs {

class CMiniProgressDialog : public CToolkitDialog {
public:
    CMiniProgressDialog();
    ~CMiniProgressDialog() override;

    bool OnCreate(const IWindowCreateEvent& event) override;
    void OnDestroy(const IEvent& event) override;
    void SetMessage(const char* text);
    // Replaces the cancel command (an owned previous one is deleted).
    void SetCancelCommand(Core::ICommand* command, bool owned);

    [[nodiscard]] Widgets::CButton& GetCancelButton() { return m_cancelButton; }
    [[nodiscard]] LightWidgets::CTextLightWidget& GetMessageWidget() { return m_message; }

private:
    void BuildLayout(IWidget& content);
    void OnCancelClicked() { RunCancelCommand(); }
    void OnUserClose() { RunCancelCommand(); }
    void RunCancelCommand();

    Core::TCommand<CMiniProgressDialog> m_clickCommand{this, &CMiniProgressDialog::OnCancelClicked};
    Core::TCommand<CMiniProgressDialog> m_closeCommand{this, &CMiniProgressDialog::OnUserClose};
    std::unique_ptr<CWidgetLayoutCell> m_root;
    LightWidgets::CTextLightWidget m_message{true, true};
    CLightWidgetAdapter m_messageAdapter{&m_message, 0};
    Widgets::CButton m_cancelButton;
    Core::TOwnership<Core::ICommand> m_cancelCommand{nullptr, false};
    bool m_cancelled = false;
};

} // namespace Vesk::GUI::Dialogs
