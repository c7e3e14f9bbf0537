/*
 * Lays out, paints and runs one window of an open menu, with a child window of the same class for
 * an open sub-menu. The view turns pointer, wheel and key events into calls on the popup, which
 * changes the highlight, the scroll offset or the child and then repaints at once. Painting and
 * hit testing both rest on the same row heights, so what is drawn and what is hit agree. A choice
 * goes to the menu itself from the first window and through the root menu from a sub-menu. Closing
 * runs from the innermost window outwards.
 */
#include "framework/gui/native/CMenuPopupWindow.h"
#include "framework/graphics/CairoText.h"
#include "framework/graphics/native/CBitmapContext.h"
#include "framework/graphics/native/CNativeFont.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/CairoColor.h"
#include "framework/gui/native/PopupPlacement.h"
#include "framework/gui/native/RunLoopMode.h"
#include <algorithm>
#include <cairo.h>
#include <cctype>
#include <cmath>
#include <string>

namespace Vesk::GUI::Native {

namespace {

// Bounds of the window's width in points; the constructor clamps between them, so the minimum must
// stay below the maximum.
constexpr double kMinWidth = 120.0;
constexpr double kMaxWidth = 600.0;
// A rough width per character of the menu font, and the margins around the title.
constexpr double kCharWidth = 7.0;
constexpr double kMargins = 40.0;
constexpr double kFontSize = 13.0;
constexpr char kEscape = 0x1B;
// Rows a notch of the wheel scrolls.
constexpr double kWheelRows = 3.0;

// The shortcut as a Linux menu writes it beside the item: "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+,".
std::string ShortcutText(const NativeMenuItem& item)
{
    // No key means no shortcut at all, even when modifiers are set.
    if (item.keyEquivalent.empty())
        return {};
    std::string text;
    // Command and Control both read as Ctrl and share one test, so an item with both set still
    // gets a single "Ctrl+".
    const uint32_t modifiers = item.keyModifiers;
    if (modifiers & (ModifierFlags::kCommand | ModifierFlags::kControl))
        text += "Ctrl+";
    if (modifiers & ModifierFlags::kOption)
        text += "Alt+";
    const unsigned char first = static_cast<unsigned char>(item.keyEquivalent[0]);
    // An upper-case letter implies Shift without the flag: "Z" with Command gives "Ctrl+Shift+Z",
    // while "z" gives "Ctrl+Z". The cast to unsigned char keeps isupper and toupper within the
    // range they accept.
    const bool single = item.keyEquivalent.size() == 1;
    if ((modifiers & ModifierFlags::kShift) || (single && std::isupper(first)))
        text += "Shift+";
    // Only a single ASCII character is put in upper case; a longer key, such as a multi-byte UTF-8
    // character, is written as it stands.
    text += single && first < 0x80 ? std::string(1, static_cast<char>(std::toupper(first))) : item.keyEquivalent;
    return text;
}

// The one source of row heights for layout, painting and hit testing. A hidden item keeps its
// index but takes no room, so indexes here are the menu's own.
double RowHeight(const NativeMenuItem& item)
{
    return item.hidden ? 0.0 : item.separator ? CMenuPopupWindow::kSeparatorHeight : CMenuPopupWindow::kItemHeight;
}

} // namespace

// The rows of the menu: paints them, follows the pointer, takes clicks and keys.
class CMenuPopupWindow::CItemsView : public CNativeView {
public:
    // The popup is still being constructed when this runs, so the view may only keep the reference
    // here. The font may be null, which painting allows for; otherwise the view releases it when
    // it goes.
    explicit CItemsView(CMenuPopupWindow& popup) : m_popup(popup), m_font(Graphics::CNativeFont::CreateUIFont())
    {
        // Rows count downwards from the top, as GetRow and ItemAt do.
        SetFlipped(true);
    }
    ~CItemsView() override
    {
        if (m_font)
            m_font->Release();
    }
    CItemsView(const CItemsView&) = delete;
    CItemsView& operator=(const CItemsView&) = delete;
    // The view answers for its whole area; which row was meant is worked out later from the
    // event's height.
    CNativeView* HitTest(double x, double y) override { return GetFrame().Contains(x, y) ? this : nullptr; }
    bool AcceptsFirstResponder() override { return true; }
    [[nodiscard]] bool WantsTracking() const override { return true; }
    void DrawRect(const ViewDrawContext& context) override;
    bool HandleEvent(NativeEvent& event) override;
    void HandleTrackingEvent(NativeEvent& event) override;

private:
    // Window base coordinates (bottom-left) to the view's top-left ones.
    [[nodiscard]] double TopOf(const NativeEvent& event) const { return GetFrame().height - 1.0 - event.locationY; }
    void DrawItem(cairo_t* cr, int index, const NativeMenuItem& item);
    void DrawArrow(cairo_t* cr, double top, bool more, const char* triangle);

    CMenuPopupWindow& m_popup;
    Graphics::CNativeFont* m_font;
};

// Repaints the whole menu, in points: the scale comes before the translation, so the origin is
// scaled too. Rows are drawn first and the arrow bands last.
void CMenuPopupWindow::CItemsView::DrawRect(const ViewDrawContext& context)
{
    if (!context.backing)
        return;
    cairo_surface_t* surface = context.backing->CreateCairoSurface();
    if (!surface)
        return;
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, context.scale, context.scale);
    cairo_translate(cr, context.originX, context.originY);
    SetSourceRGB(cr, 0xF0F0F0);
    cairo_paint(cr);
    if (m_font)
        cairo_set_font_face(cr, m_font->GetFace());
    cairo_set_font_size(cr, m_font ? m_font->GetSize() : kFontSize);
    const double width = GetFrame().width;
    const double height = GetFrame().height;
    if (m_popup.m_scrolling) {
        // The rows between the arrows, the arrows over what scrolls past them.
        cairo_save(cr);
        // With a window 600 high and arrows of 16, rows show only between 16 and 584; a row partly
        // scrolled out is cut at the arrow's edge.
        cairo_rectangle(cr, 0.0, kArrowHeight, width, height - 2.0 * kArrowHeight);
        cairo_clip(cr);
    }
    for (int index = 0; index < m_popup.m_menu.GetItemCount(); ++index)
        DrawItem(cr, index, *m_popup.m_menu.GetItem(index));
    if (m_popup.m_scrolling) {
        // Lifts the clip, which would otherwise hide both arrow bands.
        cairo_restore(cr);
        DrawArrow(cr, 0.0, m_popup.m_scroll > 0.0, "\xE2\x96\xB4");
        DrawArrow(cr, height - kArrowHeight, m_popup.m_scroll < m_popup.GetMaxScroll(), "\xE2\x96\xBE");
    }
    // The context holds a reference of its own to the surface, so both have to be given up.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Fills the band even when there is nothing more that way, so the layout doesn't shift at either
// end of the scroll; only the triangle is left out. The 3 is the triangle's length in UTF-8 bytes.
void CMenuPopupWindow::CItemsView::DrawArrow(cairo_t* cr, double top, bool more, const char* triangle)
{
    SetSourceRGB(cr, 0xF0F0F0);
    cairo_rectangle(cr, 0.0, top, GetFrame().width, kArrowHeight);
    cairo_fill(cr);
    if (!more)
        return;
    SetSourceRGB(cr, 0x000000);
    const double advance = Graphics::GetTextLineExtents(cr, triangle, 3).logical.width;
    cairo_move_to(cr, (GetFrame().width - advance) / 2.0, top + 12.0);
    Graphics::ShowTextLine(cr, triangle, 3);
}

void CMenuPopupWindow::CItemsView::DrawItem(cairo_t* cr, int index, const NativeMenuItem& item)
{
    double top = 0.0;
    double height = 0.0;
    // The top already includes the scroll offset, so it can be negative or beyond the window; the
    // clip set by DrawRect takes care of such rows.
    m_popup.GetRow(index, top, height);
    const double width = GetFrame().width;
    if (item.hidden)
        return;
    if (item.separator) {
        SetSourceRGB(cr, 0xC8C8C8);
        cairo_rectangle(cr, 0.0, top + height / 2.0, width, 1.0);
        cairo_fill(cr);
        return;
    }
    const bool highlighted = index == m_popup.m_highlighted;
    if (highlighted) {
        SetSourceRGB(cr, 0x3064D2);
        cairo_rectangle(cr, 0.0, top, width, height);
        cairo_fill(cr);
    }
    // Grey for a disabled item wins over the highlight's white.
    SetSourceRGB(cr, !item.enabled ? 0x9A9A9A : highlighted ? 0xFFFFFF : 0x000000);
    if (item.checked) {
        cairo_move_to(cr, 6.0, top + 14.0);
        Graphics::ShowTextLine(cr, "*", 1);
    }
    cairo_move_to(cr, 20.0, top + 14.0);
    Graphics::ShowTextLine(cr, item.title.data(), item.title.size());
    if (item.submenu) {
        cairo_move_to(cr, width - 16.0, top + 14.0);
        Graphics::ShowTextLine(cr, "\xE2\x96\xB8", 3); // a small triangle: the row opens a sub-menu
    } else if (const std::string shortcut = ShortcutText(item); !shortcut.empty()) {
        // Measured so that the text ends 12 points from the right edge whatever its length.
        const double advance = Graphics::GetTextLineExtents(cr, shortcut.data(), shortcut.size()).logical.width;
        cairo_move_to(cr, width - 12.0 - advance, top + 14.0);
        Graphics::ShowTextLine(cr, shortcut.data(), shortcut.size());
    }
}

// A press or drag on an arrow scrolls by one row; elsewhere it only moves the highlight, and the
// choice waits for the button to go up. That lets the user press, drag to an item and let go.
bool CMenuPopupWindow::CItemsView::HandleEvent(NativeEvent& event)
{
    switch (event.type) {
    case ENativeEventType::LeftMouseDown:
    case ENativeEventType::LeftMouseDragged:
        if (const int arrow = m_popup.ArrowAt(TopOf(event)); arrow != 0) {
            m_popup.ScrollBy(arrow * kItemHeight);
            return true;
        }
        m_popup.Highlight(m_popup.ItemAt(TopOf(event)));
        return true;
    // The sign turns the wheel's direction into ScrollBy's: a deltaY of 1 scrolls 60 points
    // towards the top.
    case ENativeEventType::ScrollWheel: m_popup.ScrollBy(-event.deltaY * kWheelRows * kItemHeight); return true;
    case ENativeEventType::LeftMouseUp:
    case ENativeEventType::RightMouseUp: m_popup.Choose(m_popup.ItemAt(TopOf(event))); return true;
    case ENativeEventType::KeyDown: {
        uint32_t key = 0;
        // Only an event carrying exactly one character is handled as a key; others are swallowed.
        if (CountCharacters(event.characters, &key) == 1)
            m_popup.HandleKey(key);
        return true;
    }
    default: return true; // the open menu takes everything that reaches it
    }
}

void CMenuPopupWindow::CItemsView::HandleTrackingEvent(NativeEvent& event)
{
    if (event.type == ENativeEventType::MouseExited) {
        m_popup.RestOnArrow(0);
        // Leaving towards an open sub-menu keeps its row highlighted.
        if (!m_popup.m_child)
            m_popup.Highlight(-1);
        return;
    }
    // Leaving an arrow for a row passes 0 here, which stops the timer before the row is
    // highlighted.
    const int arrow = m_popup.ArrowAt(TopOf(event));
    m_popup.RestOnArrow(arrow);
    if (arrow == 0)
        m_popup.Highlight(m_popup.ItemAt(TopOf(event)));
}

CMenuPopupWindow::CMenuPopupWindow(CNativeMenu& menu, const NativeRect& opener, CMenuPopupWindow* parent)
    : m_menu(menu), m_parent(parent), m_view(std::make_unique<CItemsView>(*this)), m_window(m_view.get())
{
    // The running width is the clamp's lower bound, so it can only grow. A title of 10 bytes with
    // "Ctrl+Z" gives 16 * 7 + 40 = 152 points; the menu then stays at least that wide, up to 600.
    double width = kMinWidth;
    for (int index = 0; index < m_menu.GetItemCount(); ++index) {
        const NativeMenuItem& item = *m_menu.GetItem(index);
        if (item.hidden)
            continue;
        const double text = static_cast<double>(item.title.size() + ShortcutText(item).size()) * kCharWidth;
        width = std::clamp(text + kMargins, width, kMaxWidth);
    }
    // A menu taller than the screen shows what fits and scrolls.
    m_contentHeight = GetRowsHeight();
    const double screenHeight = GetScreenSize().height;
    m_scrolling = m_contentHeight > screenHeight;
    // At least one point high, so that a menu with no visible rows still has a window of some
    // size.
    const NativeSize size{width, std::max(m_scrolling ? screenHeight : m_contentHeight, 1.0)};
    m_view->SetFrame({0.0, 0.0, size.width, size.height});
    m_window.SetStyleMask(WindowStyleMask::kBorderless);
    m_window.SetLevel(kPopUpMenuLevel);
    // A sub-menu starts on the side its parent opened to, so a chain that turned left at the
    // screen's edge goes on leftwards.
    const NativeRect place =
        m_parent ? PlaceBeside(opener, size, GetScreenSize(), m_parent->m_opensLeft) : PlaceBelow(opener, size, GetScreenSize());
    m_opensLeft = m_parent && place.x < opener.x;
    m_window.SetScreenOrigin(place.x, place.y);
    (void)m_window.MakeFirstResponder(m_view.get());
    m_window.MakeKeyWindow();
    m_backendWindows = CBackendWindows::GetCurrent();
    // A sub-menu or a menu opened at a bare point is a popup; one opened from a control or title
    // with a size is a drop-down.
    if (m_backendWindows)
        ShowInBackend(size, m_parent || opener.IsEmpty() ? ENativeWindowKind::kPopupMenu : ENativeWindowKind::kDropDownMenu);
    m_window.SetShown(true);
    // The first window takes every pointer and key event while the menu is open.
    if (m_backendWindow && !m_parent)
        (void)m_backendWindows->GetBackend().GrabInput(m_backendWindow);
    m_view->SetNeedsDisplay(true);
    (void)m_window.DisplayIfNeeded();
}

// Must run before the window is shown. The first window starts menu tracking, with a callback that
// dismisses its menu; sub-menus join that tracking. The destructor undoes whichever was done, so
// the callback's reference to the menu doesn't outlast the popup.
void CMenuPopupWindow::ShowInBackend(NativeSize size, ENativeWindowKind kind)
{
    m_backendWindow = m_backendWindows->AddWindow(m_window, static_cast<int>(std::lround(size.width)),
                                                  static_cast<int>(std::lround(size.height)), "");
    m_backendWindows->SetWindowKind(m_window, kind, nullptr);
    if (m_parent)
        m_backendWindows->GetDispatcher().AddMenuWindow(&m_window);
    else
        m_backendWindows->GetDispatcher().SetMenuTracking(&m_window, [&menu = m_menu] { menu.Dismiss(); });
}

CMenuPopupWindow::~CMenuPopupWindow()
{
    // The timer's callback holds this object, so it has to be removed before anything else goes.
    RestOnArrow(0);
    // Sub-menu windows leave the tracking while it is still set up; left to the member's own
    // destruction, the child would go after this body had ended it.
    m_child.reset();
    // The back end may have been closed or replaced since the menu opened; the stored pointer is
    // then only compared, not used.
    const bool current = m_backendWindows && CBackendWindows::GetCurrent() == m_backendWindows;
    // The input is free again and the menu gone from the screen before a chosen command runs.
    if (current && !m_parent)
        m_backendWindows->GetBackend().ReleaseInput();
    m_window.SetShown(false);
    if (current) {
        if (m_parent)
            m_backendWindows->GetDispatcher().RemoveMenuWindow(&m_window);
        else
            m_backendWindows->GetDispatcher().SetMenuTracking(nullptr, nullptr);
        if (m_backendWindow)
            m_backendWindows->RemoveWindow(m_window, m_backendWindow);
    }
}

// Adds up the heights before the row. With rows of 20, 8 and 20, index 2 gives top 28 and height
// 20. An index of -1 gives zero for both, which makes the total height of an empty menu 0.
void CMenuPopupWindow::GetContentRow(int index, double& top, double& height) const
{
    top = 0.0;
    height = 0.0;
    for (int at = 0; at <= index && at < m_menu.GetItemCount(); ++at) {
        top += height;
        height = RowHeight(*m_menu.GetItem(at));
    }
}

double CMenuPopupWindow::GetRowsHeight() const
{
    double top = 0.0;
    double height = 0.0;
    GetContentRow(m_menu.GetItemCount() - 1, top, height);
    return top + height;
}

void CMenuPopupWindow::GetRow(int index, double& top, double& height) const
{
    GetContentRow(index, top, height);
    // A row at 100 in the content, scrolled by 40, shows at 100 + 16 - 40 = 76.
    if (m_scrolling)
        top += kArrowHeight - m_scroll;
}

double CMenuPopupWindow::GetMaxScroll() const
{
    if (!m_scrolling)
        return 0.0;
    // Content of 1000 in a window of 600 leaves 568 between the arrows, so the scroll ends at 432.
    return std::max(0.0, m_contentHeight - (m_view->GetFrame().height - 2.0 * kArrowHeight));
}

void CMenuPopupWindow::ScrollBy(double distance)
{
    const double scroll = std::clamp(m_scroll + distance, 0.0, GetMaxScroll());
    // At either end nothing moves, so an open sub-menu stays and nothing is repainted, even while
    // the arrow timer goes on ticking.
    if (scroll == m_scroll)
        return;
    m_scroll = scroll;
    // An open sub-menu stood beside a row that moved.
    m_child.reset();
    m_view->SetNeedsDisplay(true);
    (void)m_window.DisplayIfNeeded();
}

// Scrolls by the least that brings the row in whole. With 568 points shown and no scroll, a row
// from 580 to 600 needs 600 - 568 = 32.
void CMenuPopupWindow::ScrollToShow(int index)
{
    if (!m_scrolling || index < 0)
        return;
    double top = 0.0;
    double height = 0.0;
    GetContentRow(index, top, height);
    const double shown = m_view->GetFrame().height - 2.0 * kArrowHeight;
    if (top < m_scroll)
        ScrollBy(top - m_scroll);
    else if (top + height > m_scroll + shown)
        ScrollBy(top + height - (m_scroll + shown));
}

int CMenuPopupWindow::ArrowAt(double y) const
{
    if (!m_scrolling)
        return 0;
    if (y < kArrowHeight)
        return -1;
    return y >= m_view->GetFrame().height - kArrowHeight ? 1 : 0;
}

void CMenuPopupWindow::RestOnArrow(int direction)
{
    // Moving about on the same arrow changes nothing, so the timer keeps its pace instead of
    // starting over with each movement.
    if (direction == m_arrow)
        return;
    m_arrow = direction;
    if (m_arrowTimer != 0)
        CNativeLoop::Main().RemoveTimer(m_arrowTimer);
    m_arrowTimer = 0;
    if (direction != 0) {
        // Clears the highlight and with it any open sub-menu, as the rows are about to move under
        // the pointer.
        Highlight(-1);
        m_arrowTimer = CNativeLoop::Main().AddTimer(
            kArrowScrollPeriod, [this] { ScrollBy(m_arrow * kArrowScrollStep); }, kCommonRunLoopModes);
    }
}

// The inverse of GetRow: at y 76 with a scroll of 40 the content position is 76 - 16 + 40 = 100.
// Rows include their top and exclude their bottom, so a border belongs to the lower row and a
// hidden row of no height can't match. A separator's index is returned too; IsSelectable turns it
// down.
int CMenuPopupWindow::ItemAt(double y) const
{
    if (ArrowAt(y) != 0)
        return -1;
    const double rows = m_scrolling ? y - kArrowHeight + m_scroll : y;
    double top = 0.0;
    for (int index = 0; index < m_menu.GetItemCount(); ++index) {
        const double height = RowHeight(*m_menu.GetItem(index));
        if (rows >= top && rows < top + height)
            return index;
        top += height;
    }
    return -1;
}

// Also the range check for the callers: -1 finds no item and so is not selectable.
bool CMenuPopupWindow::IsSelectable(int index) const
{
    const NativeMenuItem* item = m_menu.GetItem(index);
    return item && !item->separator && !item->hidden && item->enabled && (item->hasTarget || item->submenu);
}

void CMenuPopupWindow::Highlight(int index)
{
    if (!IsSelectable(index))
        index = -1;
    // Pointer movement within one row ends here, which keeps its sub-menu open instead of
    // rebuilding it.
    if (index == m_highlighted)
        return;
    m_highlighted = index;
    // The old row's sub-menu closes before the new row's opens, so a window has at most one child.
    m_child.reset();
    if (index >= 0 && m_menu.GetItem(index)->submenu)
        OpenChild(index);
    m_view->SetNeedsDisplay(true);
    (void)m_window.DisplayIfNeeded();
}

void CMenuPopupWindow::OpenChild(int index)
{
    // The depth limit ends the chain even for a menu that contains itself: the first window is at
    // depth 0, and one at depth 16 opens nothing further.
    CNativeMenu* submenu = m_menu.GetItem(index)->submenu;
    if (!submenu || GetDepth() >= kMaxDepth)
        return;
    double x = 0.0;
    double y = 0.0;
    m_window.GetScreenOrigin(x, y);
    double top = 0.0;
    double height = 0.0;
    GetRow(index, top, height);
    // The opener is the row's rectangle on the screen where it shows now, scroll included, so the
    // row must be in sight before this is called.
    m_child = std::make_unique<CMenuPopupWindow>(*submenu, NativeRect{x, y + top, m_view->GetFrame().width, height}, this);
}

// Each window hands the key on until it reaches the innermost one with a highlight. With two
// sub-menus entered, the left arrow passes the first window, since the grandchild has a highlight,
// and the second then closes its child. Escape dismisses the root menu from whichever depth it
// lands on.
void CMenuPopupWindow::HandleKey(uint32_t key)
{
    // Keys go to a sub-menu once it has a highlighted row; the left arrow there closes it.
    const bool childEntered = m_child && m_child->m_highlighted >= 0;
    const bool childLeaves =
        childEntered && key == FunctionKey::kLeftArrow && !(m_child->m_child && m_child->m_child->m_highlighted >= 0);
    if (childEntered && !childLeaves) {
        m_child->HandleKey(key);
        return;
    }
    if (key == static_cast<uint32_t>(kEscape)) {
        GetRootMenu().Dismiss();
    } else if (key == FunctionKey::kLeftArrow) {
        m_child.reset();
    } else if (key == FunctionKey::kRightArrow) {
        // The row can be highlighted with its sub-menu closed, after a left arrow or a scroll;
        // Highlight would return early for the same row, so the child is opened directly. It is
        // tested again because OpenChild may refuse.
        if (m_highlighted >= 0 && m_menu.GetItem(m_highlighted)->submenu && !m_child)
            OpenChild(m_highlighted);
        if (m_child)
            m_child->MoveHighlight(1);
    } else if (key == FunctionKey::kUpArrow || key == FunctionKey::kDownArrow) {
        MoveHighlight(key == FunctionKey::kUpArrow ? -1 : 1);
    } else if (key == '\r' || key == 3) {
        Choose(m_highlighted);
    }
}

void CMenuPopupWindow::MoveHighlight(int step)
{
    const int count = m_menu.GetItemCount();
    int index = m_highlighted;
    // At most one full round, so a menu without a selectable row ends the loop with the highlight
    // unchanged.
    for (int tries = 0; tries < count; ++tries) {
        // With no highlight, down starts at the first row and up at the last. Adding the count
        // keeps the remainder from going negative: up from 0 in a menu of 5 gives (0 - 1 + 5) % 5
        // = 4.
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        if (IsSelectable(index)) {
            // Scrolling comes first because it closes any open sub-menu; the other way round, the
            // one Highlight opens would be lost.
            ScrollToShow(index);
            Highlight(index);
            return;
        }
    }
}

void CMenuPopupWindow::Choose(int index)
{
    if (!IsSelectable(index))
        return;
    // A row with a sub-menu is not a choice: it opens the sub-menu if needed and the popup stays.
    if (m_menu.GetItem(index)->submenu) {
        if (!m_child)
            OpenChild(index);
        return;
    }
    // A choice in a sub-menu ends the whole popup without a choice of its own; its command runs
    // once the popup has closed.
    if (m_parent)
        GetRootMenu().ChooseLater(m_menu, index);
    else
        (void)m_menu.ChooseItem(index);
}

} // namespace Vesk::GUI::Native
