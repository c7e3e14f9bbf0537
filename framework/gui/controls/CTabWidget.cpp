/*
 * Draws a row of tabs over a content area and switches pages by hiding every item's container view
 * but one. A press, SelectTab and the first AddTab all go through SelectItem, which sets m_shown,
 * places the containers and then tells the delegate, whose command stores the index in m_selected.
 * Layout is worked out ahead of painting: PlaceContainers ends in LayOutTabs, which stores each
 * tab's place, shown label and tooltip, and painting and hit testing only read these. Setting
 * m_delegate to null keeps selection changes from being recorded.
 */
#include "framework/gui/controls/CTabWidget.h"
#include "framework/gui/CWidgetRoot.h"
#include "framework/gui/IChildCreate.h"
#include "framework/gui/controls/ControlPainting.h"
#include "framework/gui/native/CNativeView.h"
#include <algorithm>
#include <cairo.h>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Vesk::GUI::Widgets {

namespace {

// The content area's distances from the edges, and the tab row.
constexpr double kLeft = 10.0;
constexpr double kTop = 33.0;
constexpr double kRight = 13.0;
constexpr double kBottom = 22.0;
constexpr double kTabTop = 6.0;
constexpr double kTabHeight = 24.0;
// The room on either side of a tab's label.
constexpr double kTabPadding = 8.0;
constexpr const char* kEllipsis = "\u2026";
constexpr Core::CColor kBackground{236, 236, 236};
constexpr Core::CColor kPanel{246, 246, 246};
constexpr Core::CColor kTab{225, 225, 225};
constexpr Core::CColor kSelectedTab{58, 118, 214};
constexpr Core::CColor kBorder{160, 160, 160};
constexpr Core::CColor kText{20, 20, 20};

// The widest a tab may be so that tabs of those natural widths fill no more than the row: the
// narrower ones keep their width, the wider ones share what is left (no limit when all fit).
double WidestTab(std::vector<double> natural, double row)
{
    // Sorts a copy, so the caller's widths keep their tab order. In rising order each narrow tab
    // gives its unused share to the wider ones: 40, 60 and 200 in a row of 177 meet shares of 59,
    // 68.5 and 77, so the limit is 77.
    std::sort(natural.begin(), natural.end());
    double left = row;
    for (size_t i = 0; i < natural.size(); ++i) {
        const double share = left / static_cast<double>(natural.size() - i);
        // The widths still to come are at least as wide as this one, so all of them exceed this
        // share and can be cut to it together.
        if (natural[i] > share)
            return std::max(0.0, share);
        left -= natural[i];
    }
    // Taking the smaller of a natural width and infinity leaves every tab at its natural width.
    return std::numeric_limits<double>::infinity();
}

// The text whole where it fits the room in the selected font, else its longest start (whole
// characters) that fits with an ellipsis after it.
std::string Shorten(cairo_t* cr, const std::string& text, double room)
{
    if (MeasureText(cr, text.c_str(), text.size()) <= room)
        return text;
    std::string start = text;
    while (!start.empty()) {
        // The last character goes: its continuation bytes, then the byte that leads it.
        while (!start.empty()) {
            const auto byte = static_cast<unsigned char>(start.back());
            start.pop_back();
            // In UTF-8 a continuation byte has 10 as its top bits. For a final C3 A9, A9 is
            // dropped and the loop goes on; C3 is dropped and ends it, so no character is cut in
            // half.
            if ((byte & 0xC0) != 0x80)
                break;
        }
        const std::string shortened = start + kEllipsis;
        if (MeasureText(cr, shortened.c_str(), shortened.size()) <= room)
            return shortened;
    }
    // Not even one character fits beside the ellipsis, so it stands alone, whatever the room; a
    // negative room ends here too.
    return kEllipsis;
}

} // namespace

// m_selectionCommand is declared before m_delegateTarget, so it is built earlier and destroyed
// later than the target that holds its address.
CTabWidget::CTabWidget() : m_delegateTarget(Native::CTabWidgetTarget::Create(&m_selectionCommand))
{
    SetSize({200, 200});
    SetFocusable(true);
}

CTabWidget::~CTabWidget()
{
    // Called while this object is still a CTabWidget: virtual calls made from the base destructor
    // would no longer reach the OnDestroy below.
    Destroy();
}

bool CTabWidget::CreateInWidget(IWidget* parent)
{
    if (!CreatePlainView(parent))
        return false;
    m_delegate = m_delegateTarget.get();
    if (m_selected >= 0 && m_selected < GetTabCount())
        SelectItem(m_selected);
    InvalidateAll();
    return true;
}

void CTabWidget::OnDestroy()
{
    // The delegate goes first, so that nothing during the teardown is recorded and m_selected
    // keeps its index. The tooltips go before the items, because their tags are stored in the
    // items.
    m_delegate = nullptr;
    RemoveTabTips();
    m_items.clear();
    m_shown = -1;
    CWidget::OnDestroy();
}

void CTabWidget::OnFrameChanged()
{
    CWidget::OnFrameChanged();
    PlaceContainers();
}

CTabWidget::ContentRect CTabWidget::GetContentRect() const
{
    const Core::C2DSize size = GetSize();
    // At the initial 200 by 200 this gives 177 by 145 at 10, 33. A widget smaller than its margins
    // gets an empty area instead of a negative one.
    return {kLeft, kTop, std::max(0.0, size.width - kLeft - kRight), std::max(0.0, size.height - kTop - kBottom)};
}

void CTabWidget::PlaceContainers()
{
    Native::CNativeView* view = GetView();
    if (!view)
        return;
    const ContentRect rect = GetContentRect();
    // A view that is not flipped counts y from its bottom edge: with a height of 200, 200 - 33 -
    // 145 puts the container at 22.
    const double y = view->IsFlipped() ? rect.y : view->GetFrame().height - rect.y - rect.height;
    const Core::C2DSize pageSize{static_cast<int32_t>(rect.width), static_cast<int32_t>(rect.height)};
    for (size_t i = 0; i < m_items.size(); ++i) {
        m_items[i].container->SetFrame({rect.x, y, rect.width, rect.height});
        // Hidden containers get the new frame as well, so a later selection shows a page that
        // already has the right size.
        m_items[i].container->SetHidden(static_cast<int>(i) != m_shown);
        // The pages still in the item (a destroyed page has left it).
        for (Native::CNativeView* pageView : std::vector<Native::CNativeView*>(m_items[i].container->GetSubviews())) {
            // The loop walks a copy of the subview list, so a page that rearranges views while
            // being resized does not disturb it. Views without a widget are passed over.
            IWidget* page = CWidgetRoot::FromView(pageView);
            if (page && page->GetSize().Differs(pageSize))
                page->SetSize(pageSize);
        }
    }
    LayOutTabs();
    InvalidateAll();
}

void CTabWidget::LayOutTabs()
{
    // Old tooltips go before the early return, since their rectangles and indices belong to the
    // previous layout.
    RemoveTabTips();
    Native::CNativeView* view = GetView();
    if (!view || m_items.empty())
        return;
    // Nothing is painted on this one-pixel surface; it only gives cairo a context to measure text
    // with. The font must be the one OnDraw selects, or the stored widths would not match the
    // painted labels.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    SelectControlFont(cr, nullptr);
    std::vector<double> natural;
    for (const CItem& item : m_items)
        natural.push_back(MeasureText(cr, item.label.c_str(), item.label.size()) + 2.0 * kTabPadding);
    const double widest = WidestTab(natural, GetContentRect().width);
    double x = kLeft;
    for (size_t i = 0; i < m_items.size(); ++i) {
        CItem& item = m_items[i];
        item.x = x;
        item.width = std::min(natural[i], widest);
        item.shown = Shorten(cr, item.label, item.width - 2.0 * kTabPadding);
        x += item.width;
        if (item.shown == item.label)
            continue;
        const double y = view->IsFlipped() ? kTabTop : view->GetFrame().height - kTabTop - kTabHeight;
        // The index itself travels as the user data pointer, and StringForToolTip turns it back
        // into a number.
        item.tip = view->AddToolTipRect({item.x, y, item.width, kTabHeight}, this, reinterpret_cast<void*>(i));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void CTabWidget::RemoveTabTips()
{
    Native::CNativeView* view = GetView();
    for (CItem& item : m_items) {
        if (view && item.tip >= 0)
            view->RemoveToolTip(item.tip);
        // Reset even without a view, so that a stale tag is never handed to a later view.
        item.tip = -1;
    }
}

const char* CTabWidget::StringForToolTip(Native::CNativeView*, int64_t, double, double, void* userData)
{
    const auto index = reinterpret_cast<uintptr_t>(userData);
    // The text stays owned by the item, so the pointer is good only while that item and its label
    // stay unchanged.
    return index < m_items.size() ? m_items[index].label.c_str() : nullptr;
}

CTabWidget::STabBox CTabWidget::GetTabBox(int index) const
{
    // A width of zero means that the tab has not been laid out or has no room, and it is answered
    // like an index out of range.
    if (index < 0 || index >= GetTabCount() || m_items[static_cast<size_t>(index)].width <= 0.0)
        return {};
    const CItem& item = m_items[static_cast<size_t>(index)];
    return {item.x, kTabTop, item.width, kTabHeight};
}

const char* CTabWidget::GetShownTabLabel(int index) const
{
    if (index < 0 || index >= GetTabCount() || m_items[static_cast<size_t>(index)].width <= 0.0)
        return nullptr;
    return m_items[static_cast<size_t>(index)].shown.c_str();
}

void CTabWidget::SelectItem(int index)
{
    // Set before PlaceContainers, which compares against m_shown to decide what to hide. The index
    // is not checked here; callers do that.
    m_shown = index;
    PlaceContainers();
    if (m_delegate)
        m_delegate->TabViewDidSelectItem(index);
}

void CTabWidget::SelectTab(int index)
{
    // Kept even when no such tab exists yet, so the index can be stored before the view.
    m_selected = index;
    if (GetView() && index >= 0 && index < GetTabCount())
        SelectItem(index);
}

int CTabWidget::GetSelectedTab()
{
    // What is on show wins over a stored index: after SelectTab(9) with three tabs and tab 1
    // showing, this answers 1 and stores it.
    if (GetView() && m_shown >= 0 && m_shown < GetTabCount())
        m_selected = m_shown;
    return m_selected;
}

void CTabWidget::AddTab(IWidget* page, const char* label, int, int)
{
    Native::CNativeView* view = GetView();
    if (!view || !page)
        return;
    if (!page->IsCreated()) {
        auto* creatable = dynamic_cast<IChildCreate*>(page);
        // A page that cannot be created leaves the widget unchanged, as no item has been added
        // yet.
        if (!creatable || !creatable->CreateInWidget(this))
            return;
    }
    auto* pageView = static_cast<Native::CNativeView*>(page->GetNativeHandle());
    CItem item;
    item.label = label ? label : "";
    item.container = std::make_unique<Native::CNativeView>();
    // Makes the position 0, 0 set below the container's top-left corner.
    item.container->SetFlipped(true);
    view->AddSubview(item.container.get());
    if (pageView)
        item.container->AddSubview(pageView);
    m_items.push_back(std::move(item));
    page->SetPosition({0, 0});
    // The first item is shown and reported at once, which replaces an index stored earlier by
    // SelectTab. Later items only need placing and start hidden.
    if (m_items.size() == 1)
        SelectItem(0);
    else
        PlaceContainers();
}

void CTabWidget::RemoveAllTabs()
{
    if (!GetView())
        return;
    // Silent while the items go. m_selected is not reset, so GetSelectedTab goes on answering the
    // last index until a tab is selected again.
    m_delegate = nullptr;
    RemoveTabTips();
    m_items.clear();
    m_shown = -1;
    m_delegate = m_delegateTarget.get();
    InvalidateAll();
}

void CTabWidget::GetContentInsets(int& left, int& top, int& right, int& bottom)
{
    Native::CNativeView* view = GetView();
    if (!view) {
        left = static_cast<int>(kLeft);
        top = static_cast<int>(kTop);
        right = static_cast<int>(kRight);
        bottom = static_cast<int>(kBottom);
        return;
    }
    Native::CTabWidgetTarget* const delegate = m_delegate;
    m_delegate = nullptr;
    const ContentRect rect = GetContentRect();
    const Native::NativeRect frame = view->GetFrame();
    left = static_cast<int>(rect.x);
    top = static_cast<int>(rect.y);
    // Measured from the frame, not taken from the constants: a frame 20 wide has an empty content
    // area and gives 10 here, not 13.
    right = static_cast<int>(frame.width - (left + rect.width));
    bottom = static_cast<int>(frame.height - (top + rect.height));
    m_delegate = delegate;
}

int CTabWidget::TabAt(const Core::C2DPoint& point) const
{
    if (m_items.empty() || point.y < kTabTop || point.y >= kTabTop + kTabHeight)
        return -1;
    for (size_t i = 0; i < m_items.size(); ++i) {
        // The right edge is excluded, so a point on the border of two tabs belongs to the right
        // one, and a tab of zero width is never hit.
        if (point.x >= m_items[i].x && point.x < m_items[i].x + m_items[i].width)
            return static_cast<int>(i);
    }
    return -1;
}

void CTabWidget::OnPress(const Core::C2DPoint& point)
{
    const int index = TabAt(point);
    // Only presses depend on the enabled state; SelectTab works on a disabled widget too.
    if (index >= 0 && index != m_shown && IsEnabled())
        SelectItem(index);
}

void CTabWidget::OnDraw(const Native::ViewDrawContext& context)
{
    CControlCanvas canvas(context);
    cairo_t* cr = canvas.Get();
    if (!cr)
        return;
    const Core::C2DSize size = GetSize();
    SetColor(cr, kBackground);
    cairo_rectangle(cr, 0.0, 0.0, size.width, size.height);
    cairo_fill(cr);
    const ContentRect rect = GetContentRect();
    // One pixel larger on each side than the content area, so that the pages do not cover the
    // border.
    DrawBezel(cr, {rect.x - 1.0, rect.y - 1.0, rect.width + 2.0, rect.height + 2.0}, kSquareBezel, kPanel, kBorder);
    if (m_items.empty())
        return;
    SelectControlFont(cr, nullptr);
    for (size_t i = 0; i < m_items.size(); ++i) {
        const bool selected = static_cast<int>(i) == m_shown;
        const ControlBox tab{m_items[i].x, kTabTop, m_items[i].width, kTabHeight};
        DrawBezel(cr, tab, kRoundedBezel, selected ? kSelectedTab : kTab, kBorder);
        SetColor(cr, selected ? Core::CColor{255, 255, 255} : kText);
        // Uses the label stored by LayOutTabs with the same padding, so the text was already cut
        // to this room.
        DrawTextLine(cr, m_items[i].shown.c_str(), {tab.x + kTabPadding, tab.y, tab.width - 2.0 * kTabPadding, tab.height}, 1);
    }
}

} // namespace Vesk::GUI::Widgets
