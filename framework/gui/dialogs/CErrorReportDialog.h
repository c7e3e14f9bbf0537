#pragma once
// A resizable report: a message above a scrolling list of text lines, with "Copy" (the lines to
// the clipboard, each followed by a line feed) and "Close".
// Main thread.
#include "framework/core/events/TCommand.h"
#include "framework/gui/controls/CButton.h"
#include "framework/gui/controls/CScrollablePane.h"
#include "framework/gui/dialogs/CLogTextDrawer.h"
#include "framework/gui/dialogs/CToolkitDialog.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"
#include "framework/gui/light/CGraphicsLightWidget.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/light/CTextLightWidget.h"
#include <memory>

namespace Vesk::GUI::Dialogs {

class CErrorReportDialog : public CToolkitDialog {
public:
    CErrorReportDialog();
    ~CErrorReportDialog() override;

    bool OnCreate(const IWindowCreateEvent& event) override;
    void OnDestroy(const IEvent& event) override;
    void SetMessage(const char* text);
    void AddLine(const char* text) { m_logDrawer.AddLine(text); }

    [[nodiscard]] CLogTextDrawer& GetLogDrawer() { return m_logDrawer; }
    [[nodiscard]] CLightWidgetAdapter& GetLogAdapter() { return m_logAdapter; }
    [[nodiscard]] Widgets::CScrollablePane& GetScrollPane() { return m_scrollPane; }
    [[nodiscard]] Widgets::CButton& GetCloseButton() { return m_closeButton; }
    [[nodiscard]] Widgets::CButton& GetCopyButton() { return m_copyButton; }

private:
    void BuildLayout(IWidget& content);
    void OnClose() { Destroy(); }
    void OnCopy();

    Core::TCommand<CErrorReportDialog> m_closeCommand{this, &CErrorReportDialog::OnClose};
    Core::TCommand<CErrorReportDialog> m_copyCommand{this, &CErrorReportDialog::OnCopy};
    std::unique_ptr<CWidgetLayoutCell> m_root;
    LightWidgets::CTextLightWidget m_message{true, true};
    CLogTextDrawer m_logDrawer;
    LightWidgets::CGraphicsLightWidget m_logWidget{&m_logDrawer, 0};
    CLightWidgetAdapter m_logAdapter{&m_logWidget, 0};
    CLightWidgetAdapter m_messageAdapter{&m_message, 0};
    Widgets::CScrollablePane m_scrollPane;
    Widgets::CButton m_closeButton;
    Widgets::CButton m_copyButton;
};

} // namespace Vesk::GUI::Dialogs
