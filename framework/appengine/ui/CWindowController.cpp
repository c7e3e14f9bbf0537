/*
 * Drives one extra window through its life, with the window's destroy, show and frame events
 * feeding back into the controller's state. Open marks the controller as opened and calls Show,
 * which gets the native window built, runs the open list and only then places the window. From
 * then on OnMoved copies the real position into the stored coordinates. Destruction rewinds the
 * open list and the opened flag, so a later Open goes through the build again.
 */
#include "framework/appengine/ui/CWindowController.h"

#include "framework/gui/native/PopupPlacement.h"
#include "framework/gui/windows/CWindowBase.h"

namespace Vesk::AppEngine {

namespace {

int RoundHalfAway(double v)
{
    return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5);
}

} // namespace

CWindowController::CWindowController(GUI::CWindowBase* window) : m_window(window)
{
    if (m_window == nullptr)
        return;
    m_window->GetDestroyEvent().AddListenerRef(m_destroyedCommand);
    m_window->GetShowChangedEvent().AddListenerRef(m_shownCommand);
    m_window->GetFrameChangedEvent().AddListenerRef(m_movedCommand);
}

CWindowController::~CWindowController()
{
    Disconnect();
    m_openList.DestroyEntries();
}

void CWindowController::Disconnect()
{
    if (m_window == nullptr)
        return;
    m_window->GetDestroyEvent().RemoveListenerRef(m_destroyedCommand);
    m_window->GetShowChangedEvent().RemoveListenerRef(m_shownCommand);
    m_window->GetFrameChangedEvent().RemoveListenerRef(m_movedCommand);
    // Marks the controller as detached: a second Disconnect, as from the destructor, returns
    // early, and Open then answers true.
    m_window = nullptr;
}

bool CWindowController::IsCreated() const
{
    return m_window != nullptr && m_window->GetNativeHandle() != nullptr;
}

bool CWindowController::IsWindowShown() const
{
    return m_window != nullptr && m_window->IsShown();
}

bool CWindowController::Open()
{
    m_opened = true;
    // Passes on the visibility the window already has, so a window asked to show before Open is
    // built now and a hidden one stays unbuilt.
    Show(IsWindowShown());
    return m_window == nullptr || IsCreated();
}

void CWindowController::PlaceWindow()
{
    // One move to the final place: a move made while tracking would store the centred position.
    Core::C2DPoint position = m_window->GetPosition();
    // One unset coordinate is enough to compute the centre, and a set one then overrides its axis.
    // With a screen 1920 wide and a window 800 wide, x is 560 unless a horizontal position is set.
    if (m_h == kUnset || m_v == kUnset) {
        // Centred on the screen the windows show on.
        const Core::C2DSize size = m_window->GetSize();
        const GUI::Native::NativeSize screen = GUI::Native::GetScreenSize();
        position = {(static_cast<int>(screen.width) - size.width) / 2, (static_cast<int>(screen.height) - size.height) / 2};
    }
    if (m_h != kUnset)
        position.x = RoundHalfAway(m_h);
    if (m_v != kUnset)
        position.y = RoundHalfAway(m_v);
    (void)m_window->SetPosition(position);
    // The stored coordinates follow where the window landed, whether or not the move was reported.
    OnMoved();
}

void CWindowController::Show(bool visible)
{
    if (m_window == nullptr)
        return;
    if (visible && m_opened) {
        if (!IsCreated()) {
            // Visibility listeners are not told of this hidden call, which only serves to get the
            // native window created.
            m_reportVisibility = false;
            m_window->Show(false);
            m_reportVisibility = true;
        }
        // Must come before ExecuteNext, which does nothing on a disabled list.
        m_openList.SetEnabled(true);
        (void)m_openList.ExecuteNext();
        if (IsCreated()) {
            (void)m_openList.ExecutePending();
            // Switched on after the content has run, so moves during the build are not stored, but
            // before PlaceWindow, whose closing OnMoved needs it.
            m_tracking = true;
            PlaceWindow();
        }
    }
    // Runs before the visibility change below, so a window being hidden gives up its modal state
    // first.
    if (IsCreated())
        m_window->SetModal(visible && m_modal);
    m_window->Show(visible);
    if (!visible && m_resetPositionOnClose)
        ForgetPosition();
}

void CWindowController::SetModal(bool modal)
{
    if (modal == m_modal)
        return;
    m_modal = modal;
    if (IsCreated())
        m_window->SetModal(IsWindowShown() && m_modal);
}

void CWindowController::SetHPosition(double x)
{
    if (x == m_h)
        return;
    m_h = x;
    // With no shown window to place, OnMoved has no part in this, so the change is announced here.
    if (!ApplyPosition())
        m_hChanged.Notify();
}

void CWindowController::SetVPosition(double y)
{
    if (y == m_v)
        return;
    m_v = y;
    if (!ApplyPosition())
        m_vChanged.Notify();
}

bool CWindowController::ApplyPosition()
{
    if (m_window == nullptr || !m_opened || !IsCreated() || !IsWindowShown())
        return false;
    PlaceWindow();
    return true;
}

void CWindowController::ForgetPosition()
{
    if (m_h != kUnset) {
        // Cleared before notifying, so listeners read kUnset; a second call finds nothing set and
        // stays silent.
        m_h = kUnset;
        m_hChanged.Notify();
    }
    if (m_v != kUnset) {
        m_v = kUnset;
        m_vChanged.Notify();
    }
}

void CWindowController::OnDestroyed()
{
    // Clears the opened flags, nested lists included, so the content is run again for the next
    // native window. The stored coordinates are kept, and m_window stays set.
    m_openList.Reset();
    m_openList.SetEnabled(false);
    m_opened = false;
    m_tracking = false;
}

void CWindowController::OnShownChanged()
{
    if (!IsWindowShown() && m_resetPositionOnClose)
        ForgetPosition();
    if (m_reportVisibility)
        m_visibilityChanged.Notify();
}

void CWindowController::OnMoved()
{
    if (!m_tracking || m_window == nullptr)
        return;
    const Core::C2DPoint position = m_window->GetPosition();
    // Each axis is compared first, so a move reported by the frame event and again by PlaceWindow
    // notifies once.
    if (m_h != position.x) {
        m_h = position.x;
        m_hChanged.Notify();
    }
    if (m_v != position.y) {
        m_v = position.y;
        m_vChanged.Notify();
    }
}

} // namespace Vesk::AppEngine
