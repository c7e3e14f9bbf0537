/*
 * Shows a content widget's view through a smaller clip view and draws its own scroll bars in the
 * strips beside it. The wheel, thumb drags, track clicks and ScrollTo write m_scrollX and
 * m_scrollY without checking the range, then call Tile. Tile decides which bars show, sizes the
 * clip view, clamps the offsets and moves the document view to match. Drawing and hit testing both
 * work from the clip view's frame and ThumbOf, so a thumb is grabbed where it is painted. Changes
 * to either the pane's frame or its content also end in Tile.
 */
#include "framework/gui/controls/CScrollablePane.h"
#include "framework/graphics/Fonts.h"
#include "framework/gui/controls/ControlPainting.h"
#include "framework/gui/events/IMouseEvent.h"
#include "framework/gui/native/CNativeView.h"
#include <algorithm>
#include <cmath>

namespace Vesk::GUI::Widgets {

namespace {

constexpr int kShiftModifier = 1;
constexpr Core::CColor kDefaultBackground{236, 236, 236};
constexpr Core::CColor kTrack{245, 245, 245};
constexpr Core::CColor kThumb{170, 170, 170};

// The thumb of a scroller: where it starts and how long it is along a track of the given length.
void ThumbOf(double visible, double total, double offset, double track, double& start, double& length)
{
    // Example: 100 visible of 400 on a track of 100 gives a length of 25, and offset 150 of the
    // range 300 starts the thumb at 75 * 150 / 300 = 37.5. With a total of 1000 the length would
    // be 10 and is raised to 20, to stay easy to grab.
    length = total > 0.0 ? std::max(20.0, track * visible / total) : track;
    const double range = total - visible;
    start = range > 0.0 ? (track - length) * offset / range : 0.0;
}

// A wheel step scrolls this many lines of the default font unless the line amounts are set.
constexpr double kLinesPerWheelStep = 3.0;
constexpr double kLineSpacing = 1.2;

int DefaultLineScroll()
{
    const double size = Graphics::GetDefaultFont().GetSizeIn(nullptr);
    // A font size of 12 gives 12 * 1.2 * 3 = 43.2, rounded to 43. The minimum of 1 keeps a wheel
    // step from scrolling nothing.
    return std::max(1, static_cast<int>(std::lround(size * kLineSpacing * kLinesPerWheelStep)));
}

} // namespace

// The vertical amount is copied from the horizontal one. Members initialise in declaration order,
// so m_horizontalLineScroll must stay declared before m_verticalLineScroll.
CScrollablePane::CScrollablePane()
    : CMouseTarget(&m_nativeMouse), CKeyboardTarget(&m_nativeKeyboard), m_horizontalLineScroll(DefaultLineScroll()),
      m_verticalLineScroll(m_horizontalLineScroll), m_background(kDefaultBackground)
{
}

CScrollablePane::~CScrollablePane()
{
    Destroy();
    // Content the pane does not own can outlive it, so its size event must not keep a reference to
    // m_contentListener.
    ListenToContent(false);
}

bool CScrollablePane::CreateInWidget(IWidget* parent)
{
    return CreateInView(parent ? static_cast<Native::CNativeView*>(parent->GetNativeHandle()) : nullptr);
}

bool CScrollablePane::CreateInView(Native::CNativeView* parent)
{
    if (!CreateNativeView(parent))
        return false;
    // The document view kept across the change of clip view: none yet for a new view.
    Native::CNativeView* document = GetDocumentView();
    m_clipView = std::make_unique<Native::CNativeView>();
    m_clipView->SetFlipped(true);
    GetView()->AddSubview(m_clipView.get());
    if (document)
        m_clipView->AddSubview(document);
    m_scrollX = m_scrollY = 0.0;
    // Creation turns both scrollers off and returns to the top left, so callers ask for scrollers
    // after creating the pane; the setters ignore calls made without a view.
    m_hasVertical = m_hasHorizontal = false;
    Tile();
    return true;
}

void CScrollablePane::OnDestroy()
{
    // The clip view is a subview of the pane's view and goes first. From then on Tile, wheel steps
    // and hit tests see a null m_clipView and leave the scroll state alone.
    m_clipView.reset();
    m_verticalShown = m_horizontalShown = false;
    CWidget::OnDestroy();
}

void CScrollablePane::OnFrameChanged()
{
    CWidget::OnFrameChanged();
    Tile();
}

Native::CNativeView* CScrollablePane::GetDocumentView() const
{
    IWidget* content = m_content.Get();
    return content ? static_cast<Native::CNativeView*>(content->GetNativeHandle()) : nullptr;
}

void CScrollablePane::ListenToContent(bool listen)
{
    if (IWidget* content = m_content.Get()) {
        if (listen)
            content->GetSizeChangedEvent().AddListenerRef(m_contentListener);
        else
            content->GetSizeChangedEvent().RemoveListenerRef(m_contentListener);
    }
}

void CScrollablePane::SetContent(IWidget* content, bool owned)
{
    // The old view is detached while m_content still names it, and only if it still sits in this
    // clip view. Setting the same content again skips this step.
    if (m_clipView && content != m_content.Get()) {
        if (Native::CNativeView* old = GetDocumentView(); old && old->GetSuperview() == m_clipView.get())
            old->RemoveFromSuperview();
    }
    // Listening must stop before Set, because ListenToContent acts on the current content:
    // afterwards it would address the new widget and leave the listener on the old one.
    ListenToContent(false);
    m_content.Set(content, owned);
    ListenToContent(true);
    Native::CNativeView* document = GetDocumentView();
    if (m_clipView && document)
        m_clipView->AddSubview(document);
    m_scrollX = m_scrollY = 0.0;
    Tile();
}

void CScrollablePane::SetHasVerticalScroller(bool has)
{
    if (!GetView())
        return;
    // This only allows the bar. Tile shows it when the document is higher than the room left for
    // it.
    m_hasVertical = has;
    Tile();
}

void CScrollablePane::SetHasHorizontalScroller(bool has)
{
    if (!GetView())
        return;
    m_hasHorizontal = has;
    Tile();
}

void CScrollablePane::SetBackgroundColor(const Core::CColor& color)
{
    m_background = color;
    CWidget::InvalidateAll();
}

void CScrollablePane::SetVerticalLineScroll(int amount)
{
    m_verticalLineScroll = amount;
}

void CScrollablePane::SetHorizontalLineScroll(int amount)
{
    m_horizontalLineScroll = amount;
}

Core::C2DPoint CScrollablePane::GetScrollPosition() const
{
    // Thumb drags leave fractional offsets; the cast drops the fraction, so 37.9 is reported as
    // 37.
    return {static_cast<int32_t>(m_scrollX), static_cast<int32_t>(m_scrollY)};
}

void CScrollablePane::ScrollTo(const Core::C2DPoint& position)
{
    // Any position may be passed: Tile brings it into range, so a very large y scrolls to the
    // bottom.
    m_scrollX = position.x;
    m_scrollY = position.y;
    Tile();
}

void CScrollablePane::OnMouseWheel(const IMouseWheelEvent& event)
{
    if (!m_clipView || !GetDocumentView()) {
        CMouseTarget::OnMouseWheel(event);
        return;
    }
    // A positive delta moves towards the start: with a line amount of 43, a delta of 1 takes
    // offset 100 to 57. Shift sends the step to the horizontal offset.
    if (event.IsModifierDown(kShiftModifier))
        m_scrollX -= static_cast<double>(event.GetDelta()) * m_horizontalLineScroll;
    else
        m_scrollY -= static_cast<double>(event.GetDelta()) * m_verticalLineScroll;
    Tile();
}

bool CScrollablePane::GetScroller(bool vertical, Scroller& scroller)
{
    Native::CNativeView* document = GetDocumentView();
    if (!m_clipView || !document || !(vertical ? m_verticalShown : m_horizontalShown))
        return false;
    const Native::NativeRect clip = m_clipView->GetFrame();
    const double visible = vertical ? clip.height : clip.width;
    const double total = vertical ? document->GetFrame().height : document->GetFrame().width;
    // The scroller points straight at the pane's offset, so a caller that writes through it must
    // call Tile afterwards to clamp the value and move the document.
    scroller.offset = vertical ? &m_scrollY : &m_scrollX;
    scroller.trackLength = visible;
    scroller.range = std::max(0.0, total - visible);
    ThumbOf(visible, total, *scroller.offset, visible, scroller.thumbStart, scroller.thumbLength);
    return true;
}

// Answers 1 for the vertical bar, 2 for the horizontal one and 0 for neither, in which case along
// is left unset. The corner where the two bars meet belongs to neither. The drag code keeps the
// same numbers in m_dragging.
int CScrollablePane::ScrollerAt(const Core::C2DPoint& point, double& along) const
{
    if (!m_clipView)
        return 0;
    const Native::NativeRect clip = m_clipView->GetFrame();
    if (m_verticalShown && point.x >= clip.width && point.x < clip.width + kScrollerWidth && point.y >= 0 &&
        point.y < clip.height) {
        along = point.y;
        return 1;
    }
    if (m_horizontalShown && point.y >= clip.height && point.y < clip.height + kScrollerWidth && point.x >= 0 &&
        point.x < clip.width) {
        along = point.x;
        return 2;
    }
    return 0;
}

void CScrollablePane::OnLeftButtonDown(const IMouseEvent& event)
{
    double along = 0.0;
    const int bar = ScrollerAt(event.GetPosition(), along);
    Scroller scroller;
    if (!bar || !GetScroller(bar == 1, scroller)) {
        CMouseTarget::OnLeftButtonDown(event);
        return;
    }
    if (along >= scroller.thumbStart && along < scroller.thumbStart + scroller.thumbLength) {
        m_dragging = bar;
        // Remembering where in the thumb the press fell stops the thumb from jumping its start to
        // the pointer on the first drag.
        m_grab = along - scroller.thumbStart;
        return;
    }
    // The track: a page towards the click.
    const double page = std::max(1.0, scroller.trackLength - 10.0);
    *scroller.offset += along < scroller.thumbStart ? -page : page;
    // A page is 10 short of the track: with a length of 100 it moves by 90, so a strip of the
    // earlier view stays visible. Tile cuts a page that would pass either end.
    Tile();
}

bool CScrollablePane::OnMouseDrag(const IMouseEvent& event)
{
    Scroller scroller;
    if (!m_dragging || !GetScroller(m_dragging == 1, scroller))
        return CMouseTarget::OnMouseDrag(event);
    const Core::C2DPoint point = event.GetPosition();
    const double along = m_dragging == 1 ? point.y : point.x;
    // The drag reverses ThumbOf. With a track of 100, a thumb of 25, a range of 300 and a grab of
    // 5, a pointer at 42.5 gives 37.5 / 75 * 300 = 150. A thumb that fills the track has no
    // travel, and the test avoids dividing by zero.
    const double travel = scroller.trackLength - scroller.thumbLength;
    if (travel > 0.0) {
        *scroller.offset = (along - m_grab) / travel * scroller.range;
        Tile();
    }
    return true;
}

void CScrollablePane::OnLeftButtonUp(const IMouseEvent& event)
{
    // The press that began a thumb drag was not passed to the base, so the release that ends it is
    // not either.
    if (m_dragging) {
        m_dragging = 0;
        return;
    }
    CMouseTarget::OnLeftButtonUp(event);
}

void CScrollablePane::Tile()
{
    Native::CNativeView* view = GetView();
    if (!view || !m_clipView)
        return;
    const double width = view->GetFrame().width;
    const double height = view->GetFrame().height;
    Native::CNativeView* document = GetDocumentView();
    const double docWidth = document ? document->GetFrame().width : 0.0;
    const double docHeight = document ? document->GetFrame().height : 0.0;
    // Each bar takes room from the other direction, so the vertical one is decided twice. A
    // document 150 wide and 100 high in a 100 by 100 pane needs no vertical bar at first, but the
    // horizontal bar then takes height and makes it necessary. The horizontal choice needs no
    // second pass: the vertical answer changes only when the horizontal bar already shows, and
    // losing width cannot hide that.
    m_verticalShown = m_hasVertical && docHeight > height;
    m_horizontalShown = m_hasHorizontal && docWidth > width - (m_verticalShown ? kScrollerWidth : 0.0);
    m_verticalShown = m_hasVertical && docHeight > height - (m_horizontalShown ? kScrollerWidth : 0.0);
    const double clipWidth = std::max(0.0, width - (m_verticalShown ? kScrollerWidth : 0.0));
    const double clipHeight = std::max(0.0, height - (m_horizontalShown ? kScrollerWidth : 0.0));
    // Without flipped coordinates y grows upwards, so the clip view is raised by the height of the
    // horizontal bar to keep that strip at the bottom.
    m_clipView->SetFrame({0.0, view->IsFlipped() ? 0.0 : height - clipHeight, clipWidth, clipHeight});
    // Shrinking content or a growing pane pulls the offset back: with a document of 400 and a clip
    // of 100, offset 350 becomes 300. The inner max keeps the upper limit at 0 or more, which
    // std::clamp needs when the document is smaller than the clip.
    m_scrollX = std::clamp(m_scrollX, 0.0, std::max(0.0, docWidth - clipWidth));
    m_scrollY = std::clamp(m_scrollY, 0.0, std::max(0.0, docHeight - clipHeight));
    // The document moves opposite to the scrolling: offset 150 puts its origin at -150. A view
    // that now sits under another parent is not moved.
    if (document && document->GetSuperview() == m_clipView.get())
        document->SetFrameOrigin(-m_scrollX, -m_scrollY);
    CWidget::InvalidateAll();
}

void CScrollablePane::OnDraw(const Native::ViewDrawContext& context)
{
    CControlCanvas canvas(context);
    cairo_t* cr = canvas.Get();
    if (!cr || !m_clipView)
        return;
    const Native::NativeRect clip = m_clipView->GetFrame();
    const Core::C2DSize size = GetSize();
    // The background covers the whole pane first. The tracks are only as long as the clip view, so
    // the corner between two bars keeps this colour.
    SetColor(cr, m_background);
    cairo_rectangle(cr, 0.0, 0.0, size.width, size.height);
    cairo_fill(cr);
    Native::CNativeView* document = GetDocumentView();
    const double docWidth = document ? document->GetFrame().width : 0.0;
    const double docHeight = document ? document->GetFrame().height : 0.0;
    double start = 0.0;
    double length = 0.0;
    if (m_verticalShown) {
        SetColor(cr, kTrack);
        cairo_rectangle(cr, clip.width, 0.0, kScrollerWidth, clip.height);
        cairo_fill(cr);
        ThumbOf(clip.height, docHeight, m_scrollY, clip.height, start, length);
        DrawBezel(cr, {clip.width + 3.0, start + 2.0, kScrollerWidth - 6.0, length - 4.0}, kRoundedBezel, kThumb, kThumb);
    }
    if (m_horizontalShown) {
        SetColor(cr, kTrack);
        cairo_rectangle(cr, 0.0, clip.height, clip.width, kScrollerWidth);
        cairo_fill(cr);
        ThumbOf(clip.width, docWidth, m_scrollX, clip.width, start, length);
        DrawBezel(cr, {start + 2.0, clip.height + 3.0, length - 4.0, kScrollerWidth - 6.0}, kRoundedBezel, kThumb, kThumb);
    }
}

} // namespace Vesk::GUI::Widgets
