/*
 * Waits for the pointer to rest, then looks up the tooltip under it and puts it up as a small
 * window. A pointer move restarts the wait; when the timer fires, the hit view and its ancestors
 * are asked for text, and a new CShown lays it out, registers its window and draws it. Destroying
 * the CShown is what takes the tooltip down. Hide is the common way back to the idle state: it
 * ends the wait and clears window, view and text together.
 */
#include "framework/gui/native/CToolTipPresenter.h"
#include "framework/graphics/CairoText.h"
#include "framework/graphics/TextWrapping.h"
#include "framework/graphics/native/CBitmapContext.h"
#include "framework/graphics/native/CNativeFont.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COSXTimerProvider.h"
#include "framework/gui/native/PopupPlacement.h"
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <string>
#include <vector>

namespace Vesk::GUI::Native {

namespace {

// The tooltip's place below and right of the pointer, its margins and its widest line.
constexpr double kOffsetX = 12.0;
constexpr double kOffsetY = 18.0;
constexpr double kPadding = 4.0;
constexpr double kMaxWidth = 600.0;
constexpr double kFallbackFontSize = 12.0;

// Calls f with a cairo context over a scratch or the window's image, the tooltip font selected.
template <class F>
void WithFont(Graphics::CNativeFont* font, cairo_t* cr, F f)
{
    // Without a font cairo keeps its default face and the size becomes 12. LineHeight falls back
    // to the same size, so rows and glyphs still match.
    if (font)
        cairo_set_font_face(cr, font->GetFace());
    cairo_set_font_size(cr, font ? font->GetSize() : kFallbackFontSize);
    f(cr);
}

} // namespace

// The shown tooltip: its text's lines (broken where the text breaks them and where a line is
// wider than the widest tooltip) on a pale box with a border, in a window of its own, placed
// below and right of the pointer and kept on the screen.
class CToolTipPresenter::CShown : public CNativeView {
public:
    CShown(CBackendWindows& windows, const std::string& text, double pointerX, double pointerY)
        : m_windows(windows), m_font(Graphics::CNativeFont::CreateUIFont()), m_window(this)
    {
        // The text is measured first because the frame comes from it. At font size 12 a row is
        // ceil(16.8) = 17 units, so two lines give 2 * 17 + 8 = 42 units of height.
        double widest = 0.0;
        m_lines = LayOut(text, widest);
        const double width = std::ceil(widest + 2.0 * kPadding);
        const double height = std::ceil(static_cast<double>(m_lines.size()) * LineHeight() + 2.0 * kPadding);
        SetFlipped(true);
        SetFrame({0.0, 0.0, width, height});
        m_window.SetStyleMask(WindowStyleMask::kBorderless);
        m_window.SetLevel(kToolTipLevel);
        const NativeRect place = PlaceNearPointer(pointerX, pointerY, {width, height}, GetScreenSize());
        m_window.SetScreenOrigin(place.x, place.y);
        m_id = m_windows.AddWindow(m_window, static_cast<int>(width), static_cast<int>(height), "");
        // The kind is set before the window is shown, since a window manager looks at the type
        // when the window is mapped.
        m_windows.SetWindowKind(m_window, ENativeWindowKind::kToolTip, nullptr);
        m_window.SetShown(true);
        SetNeedsDisplay(true);
        (void)m_window.DisplayIfNeeded();
    }
    ~CShown() override
    {
        m_window.SetShown(false);
        // An id of zero means there is no registration to undo.
        if (m_id)
            m_windows.RemoveWindow(m_window, m_id);
        if (m_font)
            m_font->Release();
    }
    CShown(const CShown&) = delete;
    CShown& operator=(const CShown&) = delete;
    [[nodiscard]] CNativeWindow& GetWindow() { return m_window; }
    [[nodiscard]] const std::vector<std::string>& GetLines() const { return m_lines; }
    void DrawRect(const ViewDrawContext& context) override;

    // Below and right of the pointer; left of it where the screen ends on the right, above it
    // where it ends below.
    static NativeRect PlaceNearPointer(double x, double y, NativeSize size, NativeSize screen)
    {
        double left = x + kOffsetX;
        double top = y + kOffsetY;
        // With a screen 1920 wide, a pointer at 1900 and a tooltip 200 wide, 1912 + 200 runs over,
        // so left becomes min(1700, 1720) = 1700. A tooltip wider than the room left of the
        // pointer ends up at 0.
        if (left + size.width > screen.width)
            left = std::max(0.0, std::min(x - size.width, screen.width - size.width));
        // On a screen 1080 high, a pointer at 1070 and a height of 25 give 1070 - 25 - 4 = 1041,
        // which leaves a gap of 4 above the pointer.
        if (top + size.height > screen.height)
            top = std::max(0.0, y - size.height - 4.0);
        return {left, top, size.width, size.height};
    }

private:
    [[nodiscard]] double LineHeight() const { return std::ceil((m_font ? m_font->GetSize() : kFallbackFontSize) * 1.4); }
    // The lines to show and the widest one's width.
    [[nodiscard]] std::vector<std::string> LayOut(const std::string& text, double& widest) const;

    CBackendWindows& m_windows;
    std::vector<std::string> m_lines;
    // A reference released in the destructor; null is allowed and selects the fallback size.
    Graphics::CNativeFont* m_font;
    CNativeWindow m_window;
    NativeWindowId m_id = 0;
};

std::vector<std::string> CToolTipPresenter::CShown::LayOut(const std::string& text, double& widest) const
{
    // A one-pixel image is enough, because the context is used for measuring and nothing is drawn
    // on it.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    std::vector<std::string> lines;
    widest = 0.0;
    WithFont(m_font, cr, [&](cairo_t* c) {
        const std::string wrapped = Graphics::WrapTextLines(c, text, kMaxWidth - 2.0 * kPadding);
        size_t start = 0;
        // The comparison includes the end of the text, so an empty text still yields one empty
        // line and a trailing newline adds one. For "ab\ncd" the passes take 0 to 2 and 3 to 5,
        // then start is 6 and the loop ends.
        while (start <= wrapped.size()) {
            const size_t end = std::min(wrapped.find('\n', start), wrapped.size());
            lines.push_back(wrapped.substr(start, end - start));
            widest = std::max(widest, Graphics::GetTextLineExtents(c, lines.back().data(), lines.back().size()).logical.width);
            start = end + 1;
        }
    });
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return lines;
}

void CToolTipPresenter::CShown::DrawRect(const ViewDrawContext& context)
{
    if (!context.backing)
        return;
    cairo_surface_t* surface = context.backing->CreateCairoSurface();
    if (!surface)
        return;
    cairo_t* cr = cairo_create(surface);
    // Scaling comes before translating, so the origin is given in view units and is scaled along
    // with everything drawn after it.
    cairo_scale(cr, context.scale, context.scale);
    cairo_translate(cr, context.originX, context.originY);
    const NativeRect frame = GetFrame();
    cairo_set_source_rgb(cr, 1.0, 1.0, 0.88);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
    cairo_set_line_width(cr, 1.0);
    // The half-unit inset puts the one-unit line inside the frame; on the edge itself, half of its
    // width would be cut off.
    cairo_rectangle(cr, 0.5, 0.5, frame.width - 1.0, frame.height - 1.0);
    cairo_stroke(cr);
    WithFont(m_font, cr, [&](cairo_t* c) {
        cairo_set_source_rgb(c, 0.1, 0.1, 0.1);
        for (size_t i = 0; i < m_lines.size(); ++i) {
            // Each line's logical box (relative to its baseline) in the middle of its row.
            const Graphics::TextLineExtents extents = Graphics::GetTextLineExtents(c, m_lines[i].data(), m_lines[i].size());
            const double top = kPadding + static_cast<double>(i) * LineHeight();
            // Extents are relative to the baseline, so extents.logical.y is subtracted to get back
            // to it. With a row of 17, a logical height of 15 and y of -12, the baseline lies 1 +
            // 12 = 13 below the row's top.
            cairo_move_to(c, kPadding, top + (LineHeight() - extents.logical.height) / 2.0 - extents.logical.y);
            Graphics::ShowTextLine(c, m_lines[i].data(), m_lines[i].size());
        }
    });
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

CToolTipPresenter::CToolTipPresenter(CBackendWindows& windows, CNativeLoop& loop)
    : m_windows(windows), m_loopTimers(std::make_unique<COSXTimerProvider>(&loop)), m_timers(m_loopTimers.get())
{
}

CToolTipPresenter::~CToolTipPresenter()
{
    // The timer holds a pointer to m_restCommand, a member, so it must be removed before the
    // object goes.
    Hide();
}

void CToolTipPresenter::SetTimerProvider(System::ITimerProvider* timers)
{
    // The wait is ended on the provider it was started on, before m_timers changes. It is not
    // carried over: the next pointer move starts a new one.
    StopWait();
    m_timers = timers ? timers : m_loopTimers.get();
}

CNativeWindow* CToolTipPresenter::GetToolTipWindow() const
{
    return m_shown ? &m_shown->GetWindow() : nullptr;
}

void CToolTipPresenter::StartWait()
{
    // Removing the old timer first keeps at most one pending, and the full delay counts from the
    // latest move.
    StopWait();
    m_timers->AddTimer(kRestDelayMs, &m_restCommand);
    m_waiting = true;
}

void CToolTipPresenter::StopWait()
{
    if (m_waiting)
        m_timers->RemoveTimer(&m_restCommand, false);
    m_waiting = false;
}

void CToolTipPresenter::PointerMoved(CNativeWindow& window, double x, double y)
{
    if (m_shown && &window == &m_shown->GetWindow())
        return; // the pointer slid onto the tooltip itself
    // Window and position are stored before FindArea runs, because it reads them from the members.
    m_window = &window;
    m_x = x;
    m_y = y;
    if (m_shown) {
        // Moving within the shown area keeps the tooltip; out of it, the tooltip goes.
        const Area area = FindArea();
        // The text is compared as well as the view, since one view can have several tooltip
        // rectangles with different texts.
        if (area.view == m_shownView && area.text == m_text)
            return;
        Hide();
        // Hide has just cleared m_window, and the new wait needs it; m_x and m_y are left alone by
        // Hide.
        m_window = &window;
    }
    StartWait();
}

void CToolTipPresenter::Hide()
{
    StopWait();
    m_shown.reset();
    m_shownView = nullptr;
    m_text.clear();
    m_window = nullptr;
}

void CToolTipPresenter::ForgetWindow(const CNativeWindow* window)
{
    // Hide also drops m_window, so neither a pending wait nor a later lookup can reach the
    // departed window.
    if (window == m_window)
        Hide();
}

CToolTipPresenter::Area CToolTipPresenter::FindArea() const
{
    CNativeView* content = m_window ? m_window->GetContentView() : nullptr;
    if (!content)
        return {};
    for (CNativeView* view = content->HitTest(m_x, m_y); view; view = view->GetSuperview()) {
        if (view->GetToolTipCount() == 0)
            continue;
        // Each view starts from the window coordinates again, because ConvertFromWindow changes
        // its arguments in place.
        double x = m_x;
        double y = m_y;
        view->ConvertFromWindow(x, y);
        // A null answer moves on to the superview. A non-null empty text ends the search, so it
        // hides an ancestor's tooltip, and OnRest then shows nothing.
        if (const char* text = view->ToolTipAt(x, y))
            return {view, text};
    }
    return {};
}

void CToolTipPresenter::OnRest()
{
    StopWait();
    // The window may have been closed or hidden during the delay, so its state is checked again
    // here.
    if (!m_window || m_window->IsClosed() || !m_window->IsShown())
        return;
    const Area area = FindArea();
    if (area.view && !area.text.empty())
        Show(area);
}

void CToolTipPresenter::Show(const Area& area)
{
    // Expects a non-null m_window, which OnRest has checked. The resting point is converted to
    // screen coordinates in place, as the tooltip is positioned on the screen and not within the
    // window.
    double screenX = m_x;
    double screenY = m_y;
    m_window->BaseToScreen(screenX, screenY);
    m_shown.reset();
    m_text = area.text;
    m_shownView = area.view;
    m_shown = std::make_unique<CShown>(m_windows, m_text, screenX, screenY);
}

} // namespace Vesk::GUI::Native
