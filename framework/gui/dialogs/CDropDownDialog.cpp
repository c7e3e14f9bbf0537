#include "framework/gui/dialogs/CDropDownDialog.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLayoutOptions.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"
#include "framework/gui/windows/WindowStyle.h"
#include <cstring>

namespace Vesk::GUI::Dialogs {

namespace {
constexpr int kRight = 2;
constexpr int kCentre = 1;
} // namespace

CDropDownDialog::CDropDownDialog() : CToolkitDialog(WindowStyle::kTitled | WindowStyle::kClosable, false)
{
    m_message.GetTextValue().SetValue("");
    SetCloseOnEscape(true);
}

CDropDownDialog::~CDropDownDialog()
{
    GetDefaultButtonManager().RemoveAllButtons();
    Destroy();
    if (m_okCommand)
        m_okButton.GetClickEvent().RemoveListenerRef(*m_okCommand);
    if (m_cancelCommand)
        m_cancelButton.GetClickEvent().RemoveListenerRef(*m_cancelCommand);
}

void CDropDownDialog::SetMessage(const char* text)
{
    m_message.GetTextValue().SetValue(text);
}

void CDropDownDialog::AddItem(const char* text)
{
    m_items.emplace_back(text ? text : "");
    ++m_itemCount;
    if (text)
        m_longestLength = std::max(m_longestLength, static_cast<int>(std::strlen(text)));
}

bool CDropDownDialog::Run(int* index)
{
    // Each run answers for itself: an earlier Ok does not answer a later Escape.
    m_ok = false;
    m_chosenIndex = -1;
    RunModal();
    if (index)
        *index = m_chosenIndex;
    return m_ok;
}

bool CDropDownDialog::OnCreate(const IWindowCreateEvent& /*event*/)
{
    IWidget* content = PrepareContent();
    if (!content)
        return false;
    CreateChildren(*content);
    LayOut(*content);
    CenterOnScreen();
    if (!m_okCommand) {
        m_okCommand = std::make_unique<Core::TCommand<CDropDownDialog>>(this, &CDropDownDialog::OnOk);
        m_cancelCommand = std::make_unique<Core::TCommand<CDropDownDialog>>(this, &CDropDownDialog::OnCancel);
        m_okButton.GetClickEvent().AddListenerRef(*m_okCommand);
        m_cancelButton.GetClickEvent().AddListenerRef(*m_cancelCommand);
    }
    m_list.SetFocus(true);
    return true;
}

void CDropDownDialog::CreateChildren(IWidget& content)
{
    (void)m_list.CreateInWidget(&content);
    (void)m_list.ReserveItems(m_itemCount, m_longestLength);
    for (const Core::CCharString& item : m_items)
        (void)m_list.AddItem(item.GetString());
    m_list.SelectItem(0);
    (void)m_okButton.CreateInWidget(&content);
    (void)m_cancelButton.CreateInWidget(&content);
    (void)m_messageAdapter.CreateInWidget(&content);
    GetDefaultButtonManager().SetDefaultButton(&m_okButton);
    m_okButton.SetText("Ok");
    m_cancelButton.SetText("Cancel");
}

void CDropDownDialog::LayOut(IWidget& content)
{
    CWidgetLayoutCell root(&content, 20, 10, 5, Layout::kVertical);
    (void)root.InsertChild(new CWidgetLayoutCell(&m_messageAdapter, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), 1);
    Layout::CLayoutOptions fullWidth;
    fullWidth.SetRelativeWidth(1.0);
    (void)root.InsertChild(new CWidgetLayoutCell(&m_list, 0, 0, 0, Layout::kVertical), fullWidth, 1);
    (void)root.InsertChild(new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), 1);
    auto* buttons = new Layout::CGroupLayoutCell(0, 0, 0, 0, 10, Layout::kHorizontal);
    Layout::CLayoutOptions right;
    right.SetHAlign(kRight);
    right.SetVAlign(kCentre);
    (void)buttons->InsertChild(new CWidgetLayoutCell(&m_okButton, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), 1);
    (void)buttons->InsertChild(new CWidgetLayoutCell(&m_cancelButton, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), 1);
    (void)root.InsertChild(buttons, right, 1);
    root.SetAutoWidth(true);
    root.SetAutoHeight(true);
    root.UpdateSize();
    root.Arrange({0.0, 0.0}, {0, 0});
}

void CDropDownDialog::Answer(bool ok)
{
    m_ok = ok;
    m_chosenIndex = m_list.GetSelectedIndex();
    Destroy();
}

} // namespace Vesk::GUI::Dialogs
