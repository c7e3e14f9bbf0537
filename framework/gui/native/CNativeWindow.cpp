/*
 * Keeps a window's focus, place, looks and backing image, and mirrors them to a back end window
 * once one is bound. Damage marked in the views leads to ScheduleDisplay, which posts a single
 * pass to the main loop; that pass runs DisplayIfNeeded, which fills the background, paints the
 * view tree into the backing and copies the damaged area out. Changes of colour, alpha or scale
 * therefore just mark the content and leave the painting to that path. Content sizes are in points
 * and become pixels through m_scale, while the screen origin is in pixels and names the content's
 * corner, with the menu bar above it.
 */
#include "framework/gui/native/CNativeWindow.h"
#include "framework/graphics/native/CBitmapContext.h"
#include "framework/gui/native/CMenuBar.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/INativeBackend.h"
#include "framework/gui/native/INativeWindowDelegate.h"
#include "framework/gui/native/ViewTreePainter.h"
#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace Vesk::GUI::Native {

CNativeWindow::CNativeWindow(CNativeView* contentView) : m_contentView(contentView)
{
    if (m_contentView)
        m_contentView->SetWindowOfContent(this);
}

CNativeWindow::~CNativeWindow()
{
    // Set before the notification, so that listeners asking IsOnScreen during it already hear
    // false.
    m_going = true;
    NotifyOnScreenChanged();
    if (m_popupMenu)
        m_popupMenu->ForgetOwnerWindow();
    DetachChildren();
    SetOwner(nullptr);
    for (CNativeWindow* owned : m_owned)
        owned->m_owner = nullptr;
    // The content view is not owned and may outlive the window, so its link back is cut. It is
    // null here when the view went first, through ForgetView.
    if (m_contentView)
        m_contentView->SetWindowOfContent(nullptr);
}

bool CNativeWindow::MakeFirstResponder(CNativeView* view)
{
    if (view == m_firstResponder)
        return true;
    // The new view is checked before the old one is asked to resign, so a refusal here leaves the
    // focus where it was.
    if (view && (view->GetWindow() != this || !view->AcceptsFirstResponder()))
        return false;
    if (m_firstResponder && !m_firstResponder->ResignFirstResponder())
        return false;
    // The old view has resigned by now. If the new one declines below, no view holds the focus;
    // the old one does not get it back.
    m_firstResponder = nullptr;
    if (view && !view->BecomeFirstResponder())
        return false;
    m_firstResponder = view;
    return true;
}

void CNativeWindow::ForgetView(CNativeView* view)
{
    ForgetFocus(view);
    if (view == m_contentView)
        m_contentView = nullptr;
}

void CNativeWindow::ResignFocusWithin(CNativeView* view)
{
    for (CNativeView* at = m_firstResponder; at; at = at->GetSuperview()) {
        if (at == view) {
            // The view's refusal is overridden: it has been asked to resign, and the focus goes
            // either way.
            if (!MakeFirstResponder(nullptr))
                m_firstResponder = nullptr;
            return;
        }
    }
}

// Drops the pointers to the view and to views inside it without calling ResignFirstResponder,
// unlike ResignFocusWithin. The searches climb through GetSuperview, so this has to run while the
// superview links are still in place.
void CNativeWindow::ForgetFocus(CNativeView* view)
{
    for (CNativeView* at = m_mouseDownView; at; at = at->GetSuperview()) {
        if (at == view) {
            m_mouseDownView = nullptr;
            break;
        }
    }
    auto gone = [view](CNativeView* inside) {
        for (CNativeView* at = inside; at; at = at->GetSuperview()) {
            if (at == view)
                return true;
        }
        return false;
    };
    m_inside.erase(std::remove_if(m_inside.begin(), m_inside.end(), gone), m_inside.end());
    for (CNativeView* at = m_firstResponder; at; at = at->GetSuperview()) {
        if (at == view) {
            m_firstResponder = nullptr;
            break;
        }
    }
}

void CNativeWindow::BindBackend(INativeBackend* backend, NativeWindowId window)
{
    m_backend = backend;
    m_backendWindow = window;
    if (!m_backend || !m_backendWindow)
        return;
    // An empty title is not sent, so binding leaves the back end window's own title alone unless
    // one was set here.
    if (!m_title.empty())
        m_backend->SetWindowTitle(m_backendWindow, m_title.c_str());
    MoveBackendWindow(m_screenX, m_screenY);
    if (m_contentView)
        m_contentView->SetNeedsDisplay(true);
    RepaintMenuBar();
    NotifyOnScreenChanged();
}

void CNativeWindow::SetMenuBar(CNativeMenu* menu, const char* applicationName)
{
    if (!menu && !m_menuBar)
        return;
    m_menuBar = menu ? std::make_unique<CMenuBar>(*this, *menu, applicationName ? applicationName : "") : nullptr;
    if (!m_backend || !m_backendWindow || !m_contentView)
        return;
    // The back end window grows by the bar and then moves up by the same height, which keeps the
    // content in place on the screen. Both steps read the bar's height, so m_menuBar must be
    // changed before them.
    ResizeBackendWindow(m_contentView->GetFrame().width, m_contentView->GetFrame().height);
    MoveBackendWindow(m_screenX, m_screenY);
    m_backing.reset(); // copied again at the content's new place
    m_contentView->SetNeedsDisplay(true);
    RepaintMenuBar();
}

double CNativeWindow::GetMenuBarHeight() const
{
    return m_menuBar ? CMenuBar::kHeight : 0.0;
}

void CNativeWindow::GetBackendSize(double width, double height, int& backendWidth, int& backendHeight) const
{
    // For example, 300 x 200 points under a 20 point bar at scale 2 give 600 x 440 pixels.
    backendWidth = static_cast<int>(std::lround(width * m_scale));
    backendHeight = static_cast<int>(std::lround((height + GetMenuBarHeight()) * m_scale));
}

void CNativeWindow::ResizeBackendWindow(double width, double height)
{
    if (!m_backend || !m_backendWindow)
        return;
    int backendWidth = 0;
    int backendHeight = 0;
    GetBackendSize(width, height, backendWidth, backendHeight);
    m_backend->ResizeWindow(m_backendWindow, backendWidth, backendHeight);
}

void CNativeWindow::MoveBackendWindow(double screenX, double screenY)
{
    // The screen point is in pixels already, so only the bar's height is scaled. With a 20 point
    // bar at scale 2, content at y 100 puts the back end window at y 60.
    if (m_backend && m_backendWindow)
        m_backend->MoveWindow(m_backendWindow, static_cast<int>(std::lround(screenX)),
                              static_cast<int>(std::lround(screenY - GetMenuBarHeight() * m_scale)));
}

void CNativeWindow::RepaintMenuBar()
{
    // As the content: a window off the screen shows nothing (the server drops what is drawn on an
    // unmapped window), and its expose repaints the bar.
    if (!m_menuBar || !m_backend || !m_backendWindow || !m_contentView || !IsOnScreen())
        return;
    cairo_surface_t* target = m_backend->GetWindowSurface(m_backendWindow);
    if (!target)
        return;
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, m_scale, m_scale);
    m_menuBar->Paint(cr, m_contentView->GetFrame().width);
    cairo_destroy(cr);
    m_backend->FlushWindow(m_backendWindow);
}

bool CNativeWindow::IsOnScreen() const
{
    // Needed ahead of the next test, which would count a window without a back end as seen even
    // while it is being destroyed.
    if (m_going)
        return false;
    return m_backend == nullptr || m_backendWindow == 0 || m_backend->IsWindowOnScreen(m_backendWindow);
}

void CNativeWindow::SetTitle(const char* title)
{
    m_title = title ? title : "";
    if (m_backend && m_backendWindow)
        m_backend->SetWindowTitle(m_backendWindow, m_title.c_str());
}

bool CNativeWindow::EnsureBacking()
{
    if (!m_contentView)
        return false;
    // The backing covers the content only, without the menu bar. Comparing pixel sizes catches a
    // resized content view and a changed scale alike.
    const int width = static_cast<int>(std::lround(m_contentView->GetFrame().width * m_scale));
    const int height = static_cast<int>(std::lround(m_contentView->GetFrame().height * m_scale));
    if (m_backing && m_backing->GetWidth() == width && m_backing->GetHeight() == height)
        return true;
    m_backing.reset(Graphics::CBitmapContext::Create(width, height, 32));
    // A new image holds nothing of the old picture, so the whole content is marked.
    // DisplayIfNeeded collects the damage after this call and so repaints everything in the same
    // pass.
    if (m_backing)
        m_contentView->SetNeedsDisplay(true);
    return m_backing != nullptr;
}

NativeRect CNativeWindow::DisplayIfNeeded()
{
    if (!EnsureBacking())
        return {};
    const NativeRect area = CollectDamage(*m_contentView);
    if (area.IsEmpty())
        return area;
    // Before the views, which paint over it, and limited to the damaged area so that the rest of
    // the picture survives.
    if (m_hasBackground)
        FillBackground(area);
    PaintViewTree(*m_contentView, *m_backing, m_scale, area);
    CopyToBackend(area);
    return area;
}

void CNativeWindow::ScheduleDisplay()
{
    // A hidden window keeps its damage: it is painted once it is shown.
    if (m_displayScheduled || !m_shown || !m_backend || !m_backendWindow)
        return;
    m_displayScheduled = true;
    const std::weak_ptr<bool> alive = m_alive;
    CNativeLoop::Main().Post(
        [this, alive] {
            // Tested before any member is touched: the window may have been deleted since the pass
            // was posted, leaving this dangling.
            if (alive.expired())
                return;
            // Cleared before painting, so that damage marked during the paint can post another
            // pass.
            m_displayScheduled = false;
            if (m_shown)
                (void)DisplayIfNeeded();
        },
        kCommonRunLoopModes);
}

void CNativeWindow::CopyToBackend(const NativeRect& area)
{
    if (!m_backend || !m_backendWindow)
        return;
    cairo_surface_t* target = m_backend->GetWindowSurface(m_backendWindow);
    cairo_surface_t* source = m_backing->CreateCairoSurface();
    if (target && source) {
        // The back end window has the backing's pixels: copied one to one, never resampled.
        cairo_t* cr = cairo_create(target);
        // The content stands below the menu bar, when there is one.
        const double bar = std::lround(GetMenuBarHeight() * m_scale);
        // Edges are rounded outwards to whole pixels so that no partly covered pixel is missed. At
        // scale 2, an area from x 10.25 with width 5.5 spans 20.5 to 31.5 and is copied as pixels
        // 20 to 32, 12 wide.
        const double left = std::floor(area.x * m_scale);
        const double top = std::floor(area.y * m_scale);
        cairo_rectangle(cr, left, bar + top, std::ceil((area.x + area.width) * m_scale) - left,
                        std::ceil((area.y + area.height) * m_scale) - top);
        // Shifted by the same rounded bar height as the rectangle, so the backing's first row
        // lands just below the bar.
        cairo_set_source_surface(cr, source, 0.0, bar);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        if (m_alpha >= 1.0) {
            cairo_fill(cr); // an opaque copy of whole pixels: the X server takes the image directly
        } else {
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, m_alpha);
        }
        cairo_destroy(cr);
        m_backend->FlushWindow(m_backendWindow);
    }
    // Released here even when there was no target to copy to. The surface from GetWindowSurface is
    // not destroyed by this class.
    if (source)
        cairo_surface_destroy(source);
}

void CNativeWindow::FillBackground(const NativeRect& area)
{
    cairo_surface_t* surface = m_backing->CreateCairoSurface();
    if (!surface)
        return;
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, m_scale, m_scale);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_set_source_rgb(cr, (m_background & 0xFF) / 255.0, ((m_background >> 8) & 0xFF) / 255.0,
                         ((m_background >> 16) & 0xFF) / 255.0);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void CNativeWindow::SetBackgroundColor(uint8_t red, uint8_t green, uint8_t blue)
{
    // Red sits in the lowest byte, the order FillBackground unpacks: red 255, green 128, blue 0 is
    // stored as 0x0080FF.
    m_background = uint32_t{red} | (uint32_t{green} << 8) | (uint32_t{blue} << 16);
    m_hasBackground = true;
    if (m_contentView)
        m_contentView->SetNeedsDisplay(true);
}

void CNativeWindow::SetAlphaValue(double alpha)
{
    // Infinities and NaN become opaque, since clamp would let a NaN through; 1.5 becomes 1 and
    // -0.2 becomes 0.
    alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    if (m_contentView)
        m_contentView->SetNeedsDisplay(true);
}

bool CNativeWindow::HasButton(EWindowButton button) const
{
    // Indexed by the button's enum value, as are m_buttonHidden and m_buttonEnabled, so the order
    // here must follow the enum.
    static constexpr uint32_t kMaskOf[] = {WindowStyleMask::kClosable, WindowStyleMask::kMiniaturizable,
                                           WindowStyleMask::kResizable};
    const auto index = static_cast<size_t>(button);
    return (m_styleMask & kMaskOf[index]) != 0 && !m_buttonHidden[index];
}

void CNativeWindow::SetButtonHidden(EWindowButton button, bool hidden)
{
    m_buttonHidden[static_cast<size_t>(button)] = hidden;
}

void CNativeWindow::SetButtonEnabled(EWindowButton button, bool enabled)
{
    m_buttonEnabled[static_cast<size_t>(button)] = enabled;
}

bool CNativeWindow::IsButtonEnabled(EWindowButton button) const
{
    return m_buttonEnabled[static_cast<size_t>(button)];
}

void CNativeWindow::MakeKeyWindow()
{
    m_key = true;
}

void CNativeWindow::GetScreenOrigin(double& x, double& y) const
{
    x = m_screenX;
    y = m_screenY;
}

void CNativeWindow::SetBackingScaleFactor(double scale)
{
    if ((scale != 1.0 && scale != 2.0) || scale == m_scale)
        return;
    // Stored before the resize, which computes its pixels from m_scale. The backing is remade by
    // the next display, when EnsureBacking finds the size changed.
    m_scale = scale;
    if (!m_contentView)
        return;
    ResizeBackendWindow(m_contentView->GetFrame().width, m_contentView->GetFrame().height);
    m_contentView->SetNeedsDisplay(true);
}

void CNativeWindow::BaseToScreen(double& x, double& y) const
{
    const double height = m_contentView ? m_contentView->GetFrame().height : 0.0;
    x = m_screenX + x * m_scale;
    // Flips y, counting rows from 0 to height - 1. With a height of 100, scale 2 and the content's
    // top at 50, base y 99 gives 50 and base y 0 gives 248.
    y = m_screenY + (height - 1.0 - y) * m_scale;
}

void CNativeWindow::ScreenToBase(double& x, double& y) const
{
    const double height = m_contentView ? m_contentView->GetFrame().height : 0.0;
    x = (x - m_screenX) / m_scale;
    // The exact inverse of BaseToScreen: with the same numbers, 248 gives 99 - 198 / 2 = 0.
    y = height - 1.0 - (y - m_screenY) / m_scale;
}

void CNativeWindow::SetScreenOrigin(double x, double y)
{
    // Only records the place: the back end window is not moved, and neither the delegate nor child
    // windows are told.
    m_screenX = x;
    m_screenY = y;
}

} // namespace Vesk::GUI::Native
