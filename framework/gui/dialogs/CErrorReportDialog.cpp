#include "framework/gui/dialogs/CErrorReportDialog.h"
#include "framework/core/system/CClipboard.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLayoutOptions.h"
#include "framework/gui/native/GUIUtilities.h"
#include "framework/gui/windows/WindowStyle.h"

namespace Vesk::GUI::Dialogs {

namespace {
constexpr int kRight = 2;
constexpr int kCentre = 1;
constexpr int kStyle = WindowStyle::kResizableWithoutZoom | WindowStyle::kTitled | 0x10 | WindowStyle::kClosable;
constexpr int kWidth = 500;
constexpr int kHeight = 300;
} // namespace

CErrorReportDialog::CErrorReportDialog() : CToolkitDialog(kStyle, true)
{
    SetCloseOnEscape(true);
    const Core::C2DSize size{ScaleHorizontalSize(kWidth), (ScaleVerticalSize(kHeight) + kHeight) / 2};
    SetSize(size);
    GetContentWidget().SetSize(size);
    m_closeButton.GetClickEvent().AddListenerRef(m_closeCommand);
    m_copyButton.GetClickEvent().AddListenerRef(m_copyCommand);
    m_closeButton.SetText("Close");
    m_copyButton.SetText("Copy");
}

CErrorReportDialog::~CErrorReportDialog()
{
    GetDefaultButtonManager().RemoveAllButtons();
    Destroy();
    m_closeButton.GetClickEvent().RemoveListenerRef(m_closeCommand);
    m_copyButton.GetClickEvent().RemoveListenerRef(m_copyCommand);
}

void CErrorReportDialog::SetMessage(const char* text)
{
    m_message.GetTextValue().SetValue(text);
}

bool CErrorReportDialog::OnCreate(const IWindowCreateEvent& event)
{
    (void)CToolkitDialog::OnCreate(event);
    IWidget* content = PrepareContent();
    if (content)
        BuildLayout(*content);
    CenterOnScreen();
    ShowOnTop();
    return content != nullptr;
}

void CErrorReportDialog::BuildLayout(IWidget& content)
{
    GetDefaultButtonManager().SetDefaultButton(&m_closeButton);
    m_root = std::make_unique<CWidgetLayoutCell>(&content, 10, 10, 10, Layout::kVertical);
    m_root->SetResizable(true);
    (void)m_messageAdapter.CreateInWidget(&content);
    (void)m_root->InsertChild(new CWidgetLayoutCell(&m_messageAdapter, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), 1);
    (void)m_scrollPane.CreateInWidget(&content);
    Layout::CLayoutOptions filling;
    filling.SetRelativeWidth(1.0);
    filling.SetFlex(1.0);
    (void)m_root->InsertChild(new CWidgetLayoutCell(&m_scrollPane, 0, 0, 0, Layout::kVertical), filling, 1);
    (void)m_logAdapter.CreateInWidget(&m_scrollPane);
    m_scrollPane.SetContent(&m_logAdapter, false);
    m_scrollPane.SetHasVerticalScroller(true);
    m_scrollPane.SetHasHorizontalScroller(true);
    Layout::CLayoutOptions right;
    right.SetHAlign(kRight);
    right.SetVAlign(kCentre);
    auto* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kHorizontal);
    (void)m_root->InsertChild(row, right, 1);
    (void)m_copyButton.CreateInWidget(&content);
    (void)m_closeButton.CreateInWidget(&content);
    (void)row->InsertChild(new CWidgetLayoutCell(&m_copyButton, 0, 0, 0, Layout::kVertical), right, 1);
    (void)row->InsertChild(new CWidgetLayoutCell(&m_closeButton, 0, 0, 0, Layout::kVertical), right, 1);
    m_root->SetMinSize({200, 150});
    m_root->SetAutoWidth(false);
    m_root->SetAutoHeight(false);
    m_root->SetAutoLayout(true, true);
    m_messageAdapter.Show(true);
    m_scrollPane.Show(true);
    m_closeButton.Show(true);
}

void CErrorReportDialog::OnCopy()
{
    const Core::CCharString text = m_logDrawer.GetText();
    System::IClipboard& clipboard = System::GetClipboard();
    (void)clipboard.Clear();
    (void)clipboard.SetData(text.GetString(), text.GetLength(), System::GetTextFormat());
}

void CErrorReportDialog::OnDestroy(const IEvent& event)
{
    CWidgetEventsTarget::OnDestroy(event);
    m_root.reset();
    m_logDrawer.RemoveAllLines();
}

} // namespace Vesk::GUI::Dialogs
