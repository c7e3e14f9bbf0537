/*
 * Shows a modal alert and answers which button ended it. RunModal has Show wrap and measure the
 * texts, size the view and put the window on the current back end connection, then turns the loop
 * until m_running drops, the window closes or modal sessions end. The view's mouse and key events
 * go to Press, which stores the answer and clears m_running. Drawing and hit testing share
 * ButtonFrame, so both agree on where the buttons are.
 */
#include "framework/gui/native/CAlertWindow.h"
#include "framework/graphics/CairoText.h"
#include "framework/graphics/TextWrapping.h"
#include "framework/graphics/native/CBitmapContext.h"
#include "framework/graphics/native/CNativeFont.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CairoColor.h"
#include <algorithm>
#include <cairo.h>
#include <chrono>
#include <cmath>

namespace Vesk::GUI::Native {

namespace {

constexpr double kMargin = 16.0;
constexpr double kIconSize = 40.0;
constexpr double kButtonGap = 8.0;
constexpr double kMessageSize = 14.0;
constexpr double kMessageLine = 18.0;
constexpr double kInformativeSize = 12.0;
constexpr double kInformativeLine = 16.0;
// The text column starts at 2 x 16 + 40 = 72, which leaves the icon a margin on both sides.
constexpr double kTextX = 2.0 * kMargin + kIconSize;

int IconColor(int style)
{
    switch (style) {
    case CAlertWindow::kCriticalStyle: return 0xD23C32;
    case CAlertWindow::kInformationalStyle: return 0x3C78D2;
    default: return 0xE6B41E;
    }
}

// One more than the newlines, so an empty text counts as one line and a trailing newline adds an
// empty one.
size_t CountLines(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// The widest of the text's lines, in the context's font and size.
double WidestLine(cairo_t* cr, const std::string& text)
{
    double widest = 0.0;
    size_t start = 0;
    while (start <= text.size()) {
        // Without a further newline find gives npos, which min turns into the text's end; start
        // then becomes size + 1 and ends the loop. An empty text still runs once, with an empty
        // line.
        const size_t end = std::min(text.find('\n', start), text.size());
        widest = std::max(widest, Graphics::GetTextLineExtents(cr, text.data() + start, end - start).logical.width);
        start = end + 1;
    }
    return widest;
}

// Where the informative text's first baseline stands: below every line of the message.
double InformativeTop(const std::string& message)
{
    // One message line gives 16 + 40 = 56, three give 56 + 2 x 18 = 92. FitTexts builds the height
    // on the same value, so measuring and drawing stay in step.
    return kMargin + 40.0 + static_cast<double>(CountLines(message) - 1) * kMessageLine;
}

// The text's lines, one laid-out line each.
void ShowLines(cairo_t* cr, const std::string& text, double x, double y, double lineHeight)
{
    // Splits as WidestLine does; y is a baseline, and it moves down past empty lines too.
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        cairo_move_to(cr, x, y);
        Graphics::ShowTextLine(cr, line.data(), line.size());
        y += lineHeight;
        start = end + 1;
    }
}

} // namespace

// Paints the alert and presses its buttons.
class CAlertWindow::CAlertView : public CNativeView {
public:
    explicit CAlertView(CAlertWindow& alert) : m_alert(alert), m_font(Graphics::CNativeFont::CreateUIFont()) { SetFlipped(true); }
    ~CAlertView() override
    {
        if (m_font)
            m_font->Release();
    }
    CAlertView(const CAlertView&) = delete;
    CAlertView& operator=(const CAlertView&) = delete;
    // Claims the whole frame: the buttons are only painted, so HandleEvent has to find the one
    // that was hit.
    CNativeView* HitTest(double x, double y) override { return GetFrame().Contains(x, y) ? this : nullptr; }
    bool AcceptsFirstResponder() override { return true; }
    void DrawRect(const ViewDrawContext& context) override;
    bool HandleEvent(NativeEvent& event) override;

private:
    void DrawButtons(cairo_t* cr);

    CAlertWindow& m_alert;
    Graphics::CNativeFont* m_font;
};

void CAlertWindow::CAlertView::DrawRect(const ViewDrawContext& context)
{
    cairo_surface_t* surface = context.backing ? context.backing->CreateCairoSurface() : nullptr;
    if (!surface)
        return;
    cairo_t* cr = cairo_create(surface);
    // Scaling comes before translating, so the origin counts in points like the coordinates below,
    // not in pixels.
    cairo_scale(cr, context.scale, context.scale);
    cairo_translate(cr, context.originX, context.originY);
    SetSourceRGB(cr, 0xECECEC);
    cairo_paint(cr);
    SetSourceRGB(cr, IconColor(m_alert.m_style));
    cairo_arc(cr, kMargin + kIconSize / 2.0, kMargin + kIconSize / 2.0, kIconSize / 2.0, 0.0, 2.0 * M_PI);
    cairo_fill(cr);
    if (m_font)
        cairo_set_font_face(cr, m_font->GetFace());
    SetSourceRGB(cr, 0x000000);
    cairo_set_font_size(cr, kMessageSize);
    // The first baseline is at 16 + 14 = 30, which is 26 above the informative text's when the
    // message has one line.
    ShowLines(cr, m_alert.m_shownMessage, kTextX, kMargin + 14.0, kMessageLine);
    cairo_set_font_size(cr, kInformativeSize);
    ShowLines(cr, m_alert.m_shownInformative, kTextX, InformativeTop(m_alert.m_shownMessage), kInformativeLine);
    DrawButtons(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void CAlertWindow::CAlertView::DrawButtons(cairo_t* cr)
{
    const int count = m_alert.GetButtonCount();
    const NativeRect size = GetFrame();
    for (int index = 0; index < count; ++index) {
        const NativeRect frame = ButtonFrame(index, count, size.width, size.height);
        SetSourceRGB(cr, index == 0 ? 0x3064D2 : 0xFFFFFF);
        cairo_rectangle(cr, frame.x, frame.y, frame.width, frame.height);
        cairo_fill(cr);
        SetSourceRGB(cr, index == 0 ? 0xFFFFFF : 0x000000);
        cairo_move_to(cr, frame.x + 8.0, frame.y + 16.0);
        const std::string& title = m_alert.m_buttons[static_cast<size_t>(index)];
        Graphics::ShowTextLine(cr, title.data(), title.size());
    }
}

bool CAlertWindow::CAlertView::HandleEvent(NativeEvent& event)
{
    if (event.type == ENativeEventType::LeftMouseUp) {
        const double x = event.locationX;
        const NativeRect size = GetFrame();
        // Events count y from the bottom and ButtonFrame from the top: in a 150 high alert,
        // locationY 0 becomes 149 and 149 becomes 0.
        const double y = size.height - 1.0 - event.locationY;
        for (int index = 0; index < m_alert.GetButtonCount(); ++index) {
            // The loop goes on after a hit, but Press has cleared m_running by then and ignores
            // another call.
            if (ButtonFrame(index, m_alert.GetButtonCount(), size.width, size.height).Contains(x, y))
                m_alert.Press(index);
        }
    } else if (event.type == ENativeEventType::KeyDown && (event.characters[0] == '\r' || event.characters[0] == 3)) {
        m_alert.Press(0);
    }
    return true; // the alert takes everything that reaches it
}

// The window gets a raw pointer to the view, so the view must be made first and destroyed last;
// the order in which the two members are declared sees to both.
CAlertWindow::CAlertWindow() : m_view(std::make_unique<CAlertView>(*this)), m_window(m_view.get())
{
    m_view->SetFrame({0.0, 0.0, kWidth, kHeight});
    m_window.SetStyleMask(WindowStyleMask::kTitled);
    m_window.SetLevel(kModalPanelLevel);
}

CAlertWindow::~CAlertWindow()
{
    Hide();
}

void CAlertWindow::AddButton(const char* title)
{
    if (GetButtonCount() < kMaxButtons)
        m_buttons.emplace_back(title ? title : "");
}

NativeRect CAlertWindow::ButtonFrame(int index, int count, double width, double height)
{
    // The first button is the rightmost.
    (void)count;
    // In a 420 wide alert button 0 spans 314 to 404 and each further one stands 98 to the left, so
    // button 3 starts at 20 and four buttons still fit the smallest width.
    const double right = width - kMargin - static_cast<double>(index) * (kButtonWidth + kButtonGap);
    return {right - kButtonWidth, height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight};
}

NativeRect CAlertWindow::GetFrame() const
{
    return m_view->GetFrame();
}

void CAlertWindow::FitTexts()
{
    // A one-pixel surface is enough, as the context only measures and nothing is drawn on it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    Graphics::CNativeFont* font = Graphics::CNativeFont::CreateUIFont();
    if (font)
        cairo_set_font_face(cr, font->GetFace());
    // Lines longer than the widest alert wrap.
    const double room = kMaxWidth - kTextX - kMargin;
    // The size must be set before wrapping and measuring, since both read it from the context; it
    // has to match what DrawRect uses for the same text. The room is 800 - 72 - 16 = 712.
    cairo_set_font_size(cr, kMessageSize);
    m_shownMessage = Graphics::WrapTextLines(cr, m_message, room);
    double widest = WidestLine(cr, m_shownMessage);
    cairo_set_font_size(cr, kInformativeSize);
    m_shownInformative = Graphics::WrapTextLines(cr, m_informative, room);
    widest = std::max(widest, WidestLine(cr, m_shownInformative));
    if (font)
        font->Release();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // A widest line of 500 gives 72 + 500 + 16 = 588; one of 200 gives 288, which is raised to
    // 420.
    const double width = std::clamp(std::ceil(kTextX + widest + kMargin), kWidth, kMaxWidth);
    // The last informative line's descent, a gap, the buttons and the margin below them.
    const double textBottom =
        InformativeTop(m_shownMessage) + static_cast<double>(CountLines(m_shownInformative) - 1) * kInformativeLine;
    // With one line in each text, 56 + 16 + 24 + 16 = 112 is raised to 150; six informative lines
    // give 136 + 56 = 192.
    const double height = std::max(kHeight, std::ceil(textBottom + kInformativeLine + kButtonHeight + kMargin));
    m_view->SetFrame({0.0, 0.0, width, height});
}

void CAlertWindow::Press(int index)
{
    // Only the first press of a run counts. The range check also covers Return, which asks for
    // button 0 whatever was added.
    if (!m_running || index < 0 || index >= GetButtonCount())
        return;
    m_response = kFirstButtonReturn + index;
    m_running = false;
}

void CAlertWindow::Show()
{
    // Must come first: the back end window below is made with the size that this gives the view.
    FitTexts();
    (void)m_window.MakeFirstResponder(m_view.get());
    m_window.MakeKeyWindow();
    m_backendWindows = CBackendWindows::GetCurrent();
    // Without a connection, or when it answers 0, the id stays 0 and both CenterOnScreen and
    // RemoveWindow are skipped.
    if (m_backendWindows)
        m_backendWindow = m_backendWindows->AddWindow(m_window, static_cast<int>(GetFrame().width),
                                                      static_cast<int>(GetFrame().height), m_message.c_str());
    if (m_backendWindows && m_backendWindow)
        CenterOnScreen();
    m_window.SetShown(true);
    m_view->SetNeedsDisplay(true);
    (void)m_window.DisplayIfNeeded();
}

void CAlertWindow::CenterOnScreen()
{
    // As the toolkit's dialogs stand: across the middle, a third of the room above.
    INativeBackend& backend = m_backendWindows->GetBackend();
    int width = 0;
    int height = 0;
    backend.GetScreenSize(width, height);
    const NativeRect frame = GetFrame();
    if (width <= 0 || height <= 0)
        return;
    // On a 1920 x 1080 screen a 420 x 150 alert goes to 750, 310. An alert larger than the screen
    // starts at 0, so its top left corner stays visible.
    backend.MoveWindow(m_backendWindow, std::max(0, (width - static_cast<int>(frame.width)) / 2),
                       std::max(0, (height - static_cast<int>(frame.height)) / 3));
}

void CAlertWindow::Hide()
{
    m_window.SetShown(false);
    // The connection may have been destroyed while the alert ran, so the stored pointer is
    // compared with the current one before it is used. Clearing both fields below makes a second
    // call, as from the destructor, leave the back end alone.
    if (m_backendWindows && m_backendWindow && CBackendWindows::GetCurrent() == m_backendWindows)
        m_backendWindows->RemoveWindow(m_window, m_backendWindow);
    m_backendWindows = nullptr;
    m_backendWindow = 0;
}

int CAlertWindow::RunModal(CNativeLoop& loop, double timeoutSeconds)
{
    // An alert that is already running is not entered again; the nested call answers kTimedOut at
    // once.
    if (m_running || loop.AreModalSessionsEnded())
        return kTimedOut;
    if (m_buttons.empty())
        AddButton("OK");
    // Preset, so that every end without a press (timeout, closed window, ended sessions) answers
    // kTimedOut.
    m_response = kTimedOut;
    m_running = true;
    Show();
    CNativeLoop::TimerId timer = 0;
    if (timeoutSeconds > 0.0) {
        // The modes include the modal one pushed below, in which the timeout has to fire.
        timer = loop.AddTimer(
            timeoutSeconds, [this] { m_running = false; },
            kDefaultRunLoopMode | kModalPanelRunLoopMode | kEventTrackingRunLoopMode);
    }
    loop.PushMode(kModalPanelRunLoopMode);
    while (m_running && !m_window.IsClosed() && !loop.AreModalSessionsEnded())
        (void)loop.RunOnce(std::chrono::milliseconds(100));
    loop.PopMode();
    // The timer's callback holds this alert, so it must not outlive the run: it could end a later
    // one or touch a destroyed alert.
    if (timer)
        loop.RemoveTimer(timer);
    m_running = false;
    Hide();
    return m_response;
}

} // namespace Vesk::GUI::Native
