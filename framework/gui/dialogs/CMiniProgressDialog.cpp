#include "framework/gui/dialogs/CMiniProgressDialog.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLayoutOptions.h"
#include "framework/gui/native/GUIUtilities.h"
#include "framework/gui/windows/WindowStyle.h"

namespace Vesk::GUI::Dialogs {

namespace {
constexpr int kMessageWidth = 450;
constexpr int kRight = 2;
constexpr int kCentre = 1;
// Titled and closable; 0x10 asks for a fixed size.
constexpr int kStyle = WindowStyle::kTitled | WindowStyle::kClosable | 0x10;
} // namespace

CMiniProgressDialog::CMiniProgressDialog() : CToolkitDialog(kStyle, true)
{
    GetDefaultButtonManager().AddButton(&m_cancelButton);
    m_cancelButton.GetClickEvent().AddListenerRef(m_clickCommand);
    m_cancelButton.SetText("Cancel");
    m_message.GetGraphics().SetAutoSize(false, true);
    m_message.SetSize({ScaleHorizontalSize(kMessageWidth), 0});
    GetCloseEvent().AddListenerRef(m_closeCommand);
}

CMiniProgressDialog::~CMiniProgressDialog()
{
    GetCloseEvent().RemoveListenerRef(m_closeCommand);
    GetDefaultButtonManager().RemoveAllButtons();
    Destroy();
    m_cancelButton.GetClickEvent().RemoveListenerRef(m_clickCommand);
}

void CMiniProgressDialog::SetMessage(const char* text)
{
    m_message.GetTextValue().SetValue(text);
}

void CMiniProgressDialog::SetCancelCommand(Core::ICommand* command, bool owned)
{
    m_cancelCommand.Set(command, owned);
}

bool CMiniProgressDialog::OnCreate(const IWindowCreateEvent& event)
{
    (void)CToolkitDialog::OnCreate(event);
    m_cancelled = false;
    IWidget* content = PrepareContent();
    if (content)
        BuildLayout(*content);
    CenterOnScreen();
    ShowOnTop();
    return content != nullptr;
}

void CMiniProgressDialog::BuildLayout(IWidget& content)
{
    const bool withCancel = m_cancelCommand.Get() != nullptr;
    if (withCancel)
        GetDefaultButtonManager().SetDefaultButton(&m_cancelButton);
    m_root = std::make_unique<CWidgetLayoutCell>(&content, 5, 5, 10, Layout::kVertical);
    m_root->SetResizable(false);
    (void)m_messageAdapter.CreateInWidget(&content);
    auto* messageCell = new CWidgetLayoutCell(&m_messageAdapter, 0, 0, 0, Layout::kVertical);
    messageCell->SetResizable(true);
    (void)m_root->InsertChild(messageCell, Layout::CLayoutOptions(), 1);
    if (withCancel) {
        auto* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kHorizontal);
        (void)m_root->InsertChild(row, Layout::CLayoutOptions(), 1);
        (void)m_cancelButton.CreateInWidget(&content);
        Layout::CLayoutOptions right;
        right.SetHAlign(kRight);
        right.SetVAlign(kCentre);
        (void)row->InsertChild(new CWidgetLayoutCell(&m_cancelButton, 0, 0, 0, Layout::kVertical), right, 1);
    }
    m_root->SetMinSize({200, 0});
    m_root->SetAutoWidth(true);
    m_root->SetAutoHeight(true);
    m_root->SetAutoLayout(true, true);
    m_messageAdapter.Show(true);
    m_cancelButton.Show(true);
}

void CMiniProgressDialog::OnDestroy(const IEvent& event)
{
    CWidgetEventsTarget::OnDestroy(event);
    m_root.reset();
}

void CMiniProgressDialog::RunCancelCommand()
{
    // A user's close or Cancel, once: the owner's own Destroy when the work is done is no cancel.
    if (m_cancelled || !m_cancelCommand.Get())
        return;
    m_cancelled = true;
    m_cancelCommand->Execute();
}

} // namespace Vesk::GUI::Dialogs
