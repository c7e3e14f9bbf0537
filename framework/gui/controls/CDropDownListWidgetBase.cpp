/*
 * Keeps the items in a native menu, shows the chosen title on a drawn bezel and turns a menu
 * choice into a selection plus three handler calls. A press only posts PopupMenu to the main loop;
 * a choice then comes back through the menu's chooser and m_menuTarget to OnItemChosen. The menu
 * exists from CreateInWidget to OnDestroy, and its absence is how the other methods recognise a
 * list without a view. m_selected is the state they share: MarkSelected copies it to the items'
 * check marks, and OnDraw takes the title from it.
 */
#include "framework/gui/controls/CDropDownListWidgetBase.h"
#include "framework/graphics/Fonts.h"
#include "framework/gui/controls/CButton.h"
#include "framework/gui/controls/ControlPainting.h"
#include "framework/gui/native/CMenuPopupWindow.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeView.h"

namespace Vesk::GUI::Widgets {

namespace {

constexpr Core::CColor kFace{246, 246, 246};
constexpr Core::CColor kBorder{150, 150, 150};
constexpr Core::CColor kFocusBorder{40, 100, 200};
constexpr Core::CColor kText{20, 20, 20};
constexpr Core::CColor kDisabledText{150, 150, 150};
constexpr double kArrowWidth = 18.0;

void DrawArrow(cairo_t* cr, double centreX, double centreY)
{
    cairo_move_to(cr, centreX - 4.0, centreY - 2.0);
    cairo_line_to(cr, centreX, centreY + 2.0);
    cairo_line_to(cr, centreX + 4.0, centreY - 2.0);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

} // namespace

// The target is given the address of m_itemChosen, which is declared before m_menuTarget and so is
// built earlier and destroyed later. Keep that declaration order.
CDropDownListWidgetBase::CDropDownListWidgetBase() : m_menuTarget(Native::CMenuItemTarget::Create(&m_itemChosen, nullptr))
{
    SetSize({80, 25});
    SetFocusable(true);
}

CDropDownListWidgetBase::~CDropDownListWidgetBase()
{
    // While this destructor runs, a virtual OnDestroy call still lands in this class. Left to the
    // base destructor, it would miss the menu clean-up here.
    Destroy();
}

bool CDropDownListWidgetBase::CreateInWidget(IWidget* parent)
{
    if (!CreatePlainView(parent))
        return false;
    GetView()->SetHasEnabledState(true);
    GetView()->SetCanBecomeKeyView(true);
    GetView()->SetEnabled(IsEnabled());
    m_menu = std::make_shared<Native::CNativeMenu>("");
    // The lambda captures this although a pop-up can keep the menu alive longer than the list, so
    // OnDestroy has to clear the chooser.
    m_menu->SetChooser([this](int index) {
        if (m_menuTarget)
            m_menuTarget->MenuItemSelected(index);
    });
    m_selected = -1;
    m_bezel = BezelForFont(m_font.get());
    m_arrowAtBottom = m_bezel == kSquareBezel;
    if (m_menuTarget)
        m_menuTarget->SetMenu(m_menu.get());
    InvalidateAll();
    return true;
}

void CDropDownListWidgetBase::OnDestroy()
{
    CWidget::OnDestroy();
    // The target was given a bare pointer to the menu, so it is cleared before m_menu lets go.
    if (m_menuTarget)
        m_menuTarget->SetMenu(nullptr);
    if (m_menu) {
        // An open pop-up holds the menu until it has ended; it reaches nothing of this list.
        m_menu->SetChooser(nullptr);
        m_menu->Dismiss();
    }
    m_menu.reset();
    m_selected = -1;
    m_bezel = 0;
    m_arrowAtBottom = false;
}

int CDropDownListWidgetBase::AddItem(const char* text)
{
    if (!m_menu)
        return -1;
    const int before = m_menu->GetItemCount();
    Native::NativeMenuItem item;
    item.title = text ? text : "";
    item.keyModifiers = 0;
    item.hasTarget = true;
    (void)m_menu->AddItem(std::move(item));
    // The first item added to a list without a selection becomes the selected one.
    if (m_selected < 0)
        m_selected = 0;
    MarkSelected();
    InvalidateAll();
    // The count decides the answer: with three items before, a successful add returns 3, and an
    // unchanged count returns -1.
    return m_menu->GetItemCount() > before ? before : -1;
}

int CDropDownListWidgetBase::ReserveItems(int count, int)
{
    return count;
}

int CDropDownListWidgetBase::GetItemCount() const
{
    return m_menu ? m_menu->GetItemCount() : 0;
}

void CDropDownListWidgetBase::RemoveAllItems()
{
    if (!m_menu)
        return;
    // Removing from the end leaves the indexes of the remaining items unchanged.
    while (m_menu->GetItemCount() > 0)
        m_menu->RemoveItemAt(m_menu->GetItemCount() - 1);
    m_selected = -1;
    InvalidateAll();
}

void CDropDownListWidgetBase::SelectItem(int index)
{
    if (!m_menu)
        return;
    m_selected = index >= 0 && index < m_menu->GetItemCount() ? index : -1;
    MarkSelected();
    InvalidateAll();
}

int CDropDownListWidgetBase::GetSelectedIndex() const
{
    return m_menu ? m_selected : -1;
}

void CDropDownListWidgetBase::SetFont(const Graphics::IFont& font)
{
    m_font.reset(font.Clone());
    InvalidateAll();
}

Graphics::IFont* CDropDownListWidgetBase::GetFont()
{
    // The default font is cloned on first request. The list owns the result, and the next SetFont
    // replaces it, so callers should not keep the pointer.
    if (!m_font)
        m_font.reset(Graphics::GetDefaultFont().Clone());
    return m_font.get();
}

// Callers must have checked m_menu. A selection of -1 matches no index and so unchecks each item.
void CDropDownListWidgetBase::MarkSelected()
{
    for (int index = 0; index < m_menu->GetItemCount(); ++index)
        m_menu->GetItem(index)->checked = index == m_selected;
}

void CDropDownListWidgetBase::OnItemChosen(int index)
{
    // Selecting first lets a handler that reads GetSelectedIndex see the new item already.
    SelectItem(index);
    // Each notification may destroy the list: the next one only reaches a living list.
    const std::weak_ptr<bool> alive = m_alive;
    if (IDropDownListEventsHandler* handler = GetEventsHandler())
        handler->OnBeginChange();
    if (alive.expired())
        return;
    if (IDropDownListEventsHandler* handler = GetEventsHandler())
        handler->OnSelectionChanged(index);
    if (alive.expired())
        return;
    if (IDropDownListEventsHandler* handler = GetEventsHandler())
        handler->OnEndChange();
}

void CDropDownListWidgetBase::OnPress(const Core::C2DPoint&)
{
    if (!m_menu || !IsEnabled() || m_menu->GetItemCount() == 0 || m_menu->IsPoppedUp())
        return;
    // The post may run after the list is gone. The weak pointer expires with m_alive, so the
    // lambda tests it before touching this.
    const std::weak_ptr<bool> alive = m_alive;
    Native::CNativeLoop::Main().Post(
        [this, alive] {
            if (!alive.expired())
                PopupMenu();
        },
        Native::kCommonRunLoopModes);
}

void CDropDownListWidgetBase::PopupMenu()
{
    Native::CNativeView* view = GetView();
    // Checked again because things may have changed since the press: two presses can both be
    // posted before the first pop-up opens.
    if (!m_menu || !view || m_menu->IsPoppedUp() || m_menu->GetPopupWindow())
        return;
    // The list opens below the control (above it where the screen has no room), from where the
    // window is now.
    if (Native::CNativeWindow* window = view->GetWindow())
        (void)window->SyncScreenOrigin();
    double x = 0.0;
    double y = view->IsFlipped() ? 0.0 : view->GetFrame().height - 1.0;
    view->ToScreen(x, y);
    const double scale = view->GetWindow() ? view->GetWindow()->GetBackingScaleFactor() : 1.0;
    // The anchor's size is the frame times the backing scale: an 80 by 25 control at scale 2 gives
    // 160 by 50, and the menu is asked to open 50 below y.
    const Native::NativeRect anchor{x, y, view->GetFrame().width * scale, view->GetFrame().height * scale};
    // The pop-up holds the menu: this list may go while it runs.
    const std::shared_ptr<Native::CNativeMenu> menu = m_menu;
    (void)menu->Popup(Native::CNativeLoop::Main(), x, y + anchor.height, view, m_selected, &anchor);
}

void CDropDownListWidgetBase::OnDraw(const Native::ViewDrawContext& context)
{
    CControlCanvas canvas(context);
    cairo_t* cr = canvas.Get();
    if (!cr)
        return;
    const Core::C2DSize size = GetSize();
    const double width = size.width;
    const double height = size.height;
    DrawBezel(cr, {1.0, 1.0, width - 2.0, height - 2.0}, m_bezel, kFace, HasFocus() ? kFocusBorder : kBorder);
    if (HasFocus())
        DrawFocusRing(cr, {1.0, 1.0, width - 2.0, height - 2.0});
    SelectControlFont(cr, m_font.get());
    SetColor(cr, IsEnabled() ? kText : kDisabledText);
    const Native::NativeMenuItem* item = m_menu ? m_menu->GetItem(m_selected) : nullptr;
    if (item)
        DrawTextLine(cr, item->title.c_str(), {8.0, 0.0, width - kArrowWidth - 10.0, height}, 0);
    // At the default 80 by 25, the title area runs from 8 to 60. The side arrow is centred at 69
    // and spans 65 to 73, clear of the text; the bottom arrow is centred at 40, 20.
    if (m_arrowAtBottom)
        DrawArrow(cr, width / 2.0, height - 5.0);
    else
        DrawArrow(cr, width - kArrowWidth / 2.0 - 2.0, height / 2.0);
}

} // namespace Vesk::GUI::Widgets
