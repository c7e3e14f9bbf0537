/*
 * Runs the toolkit's windows on an X11 connection: requests from the toolkit become Xlib calls,
 * and server events become NativeEvents passed to m_handler. The map m_windows, keyed by X window
 * id, ties both directions together; it holds the cairo surface, input context, last known size
 * and origin, and shown state. DispatchPendingEvents is the way in for events: the input method
 * and the embedding code see them first, then the Translate methods convert what remains. Open
 * must succeed before windows can be created. Since the server answers later, sizes, origins and
 * focus are remembered so that the echo of a request is told apart from a change made by the user
 * or the window manager.
 */
#include "framework/gui/native/CX11Backend.h"
#include "framework/gui/native/CNativeCursor.h"
#include "framework/gui/native/KeyTranslation.h"
#include "framework/gui/native/X11ErrorTrap.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace Vesk::GUI::Native {

namespace {

// StructureNotifyMask brings the map, unmap, configure and reparent events that the shown state,
// size and origin depend on; FocusChangeMask drives the input contexts.
constexpr long kEventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | ExposureMask | StructureNotifyMask | FocusChangeMask;
constexpr unsigned long kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 4;
// Larger sides are refused on create and resize and ignored when reported. The limit stays well
// inside the 16 bits the X protocol has for a window's size.
constexpr int kMaxWindowSide = 16384;
// WM_CLASS: the instance name, then the class name, each ending in a zero byte.
constexpr char kWindowClass[] = "lumbra\0Lumbra";
// A pointer grab accepts pointer events only, so key, exposure and structure bits must stay out of
// this mask.
constexpr long kPopupMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;

const char* WindowTypeName(ENativeWindowKind kind)
{
    switch (kind) {
    case ENativeWindowKind::kDialog: return "_NET_WM_WINDOW_TYPE_DIALOG";
    case ENativeWindowKind::kPopupMenu: return "_NET_WM_WINDOW_TYPE_POPUP_MENU";
    case ENativeWindowKind::kDropDownMenu: return "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU";
    case ENativeWindowKind::kToolTip: return "_NET_WM_WINDOW_TYPE_TOOLTIP";
    case ENativeWindowKind::kPopup: return "_NET_WM_WINDOW_TYPE_UTILITY";
    case ENativeWindowKind::kSplash: return "_NET_WM_WINDOW_TYPE_SPLASH";
    case ENativeWindowKind::kNormal: break;
    }
    return "_NET_WM_WINDOW_TYPE_NORMAL";
}

// Latin-1 for WM_NAME: characters beyond it become '?'.
std::string ToLatin1(const char* utf8)
{
    // Two-byte characters are decoded by hand: C3 A9 gives (3 << 6) | 0x29 = 0xE9. Longer ones are
    // set to 0x100, just past the range, and so become '?'. An invalid byte ends the conversion,
    // keeping what came before it.
    std::string latin1;
    const auto* text = reinterpret_cast<const unsigned char*>(utf8);
    size_t bytes = std::strlen(utf8);
    while (bytes > 0) {
        size_t const length = Utf8CharacterLength(reinterpret_cast<const char*>(text), bytes);
        if (length == 0)
            break;
        uint32_t const character = length == 1 ? text[0] : length == 2 ? ((text[0] & 0x1Fu) << 6) | (text[1] & 0x3Fu) : 0x100;
        latin1.push_back(character <= 0xFF ? static_cast<char>(character) : '?');
        text += length;
        bytes -= length;
    }
    return latin1;
}

int IgnoreError(Display* /*display*/, XErrorEvent* /*error*/)
{
    return 0;
}

// Gives the keyboard to a window of ours. The window may have stopped being viewable since its
// map was reported (a window manager's frame is mapped after the client): the refusal the server
// then answers is caught here rather than by Xlib's handler, which ends the process.
void SetFocusIfViewable(Display* display, ::Window window)
{
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return;
    // Flushes out errors of earlier requests, so that they still reach the previous handler and
    // are not swallowed by IgnoreError.
    XSync(display, False);
    auto* const previous = XSetErrorHandler(IgnoreError);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    // The server's refusal arrives asynchronously. Waiting for it here makes it land while
    // IgnoreError is still installed.
    XSync(display, False);
    XSetErrorHandler(previous);
}

// The input method went away (its server quit): the back end forgets it and its contexts.
void ForgetInputMethod(XIM /*method*/, XPointer backend, XPointer /*data*/)
{
    reinterpret_cast<CX11Backend*>(backend)->InputMethodDestroyed();
}

} // namespace

CX11Backend::~CX11Backend()
{
    // DestroyWindow erases the entry, so the loop ends. The windows go first because their input
    // contexts need the input method and their surfaces need the display, both of which are closed
    // further down.
    while (!m_windows.empty())
        DestroyWindow(m_windows.begin()->first);
    for (auto const& [glyph, cursor] : m_fontCursors)
        XFreeCursor(m_display, cursor);
    if (m_inputMethod)
        XCloseIM(m_inputMethod);
    if (m_display)
        XCloseDisplay(m_display);
    if (m_trapsErrors)
        UntrapX11Errors(m_display);
}

bool CX11Backend::Open(const char* displayName, EInputMethod inputMethod)
{
    // A second call keeps the existing connection and ignores both arguments.
    if (m_display)
        return true;
    m_display = XOpenDisplay(displayName);
    if (!m_display)
        return false;
    // With False the server creates an atom that does not exist yet, so the lookup does not depend
    // on a window manager having run.
    m_deleteWindowAtom = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
    m_netWmNameAtom = XInternAtom(m_display, "_NET_WM_NAME", False);
    m_utf8StringAtom = XInternAtom(m_display, "UTF8_STRING", False);
    m_pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
    m_windowTypeAtom = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE", False);
    if (inputMethod == EInputMethod::kUse)
        OpenInputMethod();
    return true;
}

// The user's input method (XMODIFIERS), else Xlib's own, which still composes dead keys and the
// Compose key; none when Xlib does not support the process's locale.
void CX11Backend::OpenInputMethod()
{
    if (!XSupportsLocale())
        return;
    if (XSetLocaleModifiers(""))
        m_inputMethod = XOpenIM(m_display, nullptr, nullptr, nullptr);
    if (!m_inputMethod && XSetLocaleModifiers("@im=none"))
        m_inputMethod = XOpenIM(m_display, nullptr, nullptr, nullptr);
    if (!m_inputMethod)
        return;
    // Without this callback m_inputMethod and the windows' contexts would be left pointing at
    // freed objects once the input method's server quits.
    XIMCallback destroyed{reinterpret_cast<XPointer>(this), ForgetInputMethod};
    XSetIMValues(m_inputMethod, XNDestroyCallback, &destroyed, nullptr);
}

void CX11Backend::InputMethodDestroyed()
{
    // Nothing is closed here, as the method is already gone. With the pointer null, later windows
    // get no context and their key presses take the plain path through TranslateKey.
    m_inputMethod = nullptr;
    for (auto& [id, window] : m_windows)
        window.inputContext = nullptr; // destroyed with their method
}

// A context that shows nothing of its own (no pre-edit or status area of ours): the input method
// shows its pre-edit in its own window and commits the text.
void CX11Backend::CreateInputContext(unsigned long window, Window& record)
{
    XIMStyles* styles = nullptr;
    // XGetIMValues returns null on success, otherwise the name of the argument it failed on.
    if (!m_inputMethod || XGetIMValues(m_inputMethod, XNQueryInputStyle, &styles, nullptr) != nullptr || !styles)
        return;
    XIMStyle chosen = 0;
    for (unsigned short i = 0; i < styles->count_styles; ++i) {
        XIMStyle const style = styles->supported_styles[i];
        // The "Nothing" pair wins wherever it stands in the list; the "None" pair is taken only
        // while nothing has been chosen. A list of None then Nothing ends with Nothing, and the
        // reverse order gives the same result.
        if (style == (XIMPreeditNothing | XIMStatusNothing) || (chosen == 0 && style == (XIMPreeditNone | XIMStatusNone)))
            chosen = style;
    }
    XFree(styles);
    if (chosen == 0)
        return;
    record.inputContext = XCreateIC(m_inputMethod, XNInputStyle, chosen, XNClientWindow, window, XNFocusWindow, window, nullptr);
    if (!record.inputContext)
        return;
    // The input method may need event types beyond ours. XSelectInput replaces the whole mask, so
    // kEventMask has to be repeated; if the query fails, filtered stays 0 and the mask is
    // unchanged.
    long filtered = 0;
    XGetICValues(record.inputContext, XNFilterEvents, &filtered, nullptr);
    XSelectInput(m_display, window, kEventMask | filtered);
}

void CX11Backend::FocusInputContext(XEvent& xevent)
{
    // Focus events for windows we do not hold, or that have no context, are ignored.
    auto found = m_windows.find(xevent.xfocus.window);
    if (found == m_windows.end() || !found->second.inputContext)
        return;
    if (xevent.type == FocusIn)
        XSetICFocus(found->second.inputContext);
    else
        XUnsetICFocus(found->second.inputContext);
}

// Returns the X window id, or 0 without a connection or with a side outside 1 to 16384. The window
// starts unmapped; ShowWindow maps it.
NativeWindowId CX11Backend::CreateWindow(int width, int height, const char* title)
{
    if (!m_display || width <= 0 || height <= 0 || width > kMaxWindowSide || height > kMaxWindowSide)
        return 0;
    int const screen = DefaultScreen(m_display);
    ::Window const window =
        XCreateSimpleWindow(m_display, RootWindow(m_display, screen), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, BlackPixel(m_display, screen), WhitePixel(m_display, screen));
    XSelectInput(m_display, window, kEventMask);
    // A window created after ShowCursor picks up the current cursor here, because ShowCursor
    // reaches only the windows that exist when it is called.
    if (::Cursor const cursor = GetShownFontCursor())
        XDefineCursor(m_display, window, cursor);
    // Announcing WM_DELETE_WINDOW makes the window manager send a message on close, which becomes
    // WindowCloseRequest; otherwise it may cut the whole connection.
    Atom protocols[] = {m_deleteWindowAtom};
    XSetWMProtocols(m_display, window, protocols, 1);
    SetUtf8Title(window, title);
    SetIdentity(window);
    // XCreateSimpleWindow inherits the root window's visual, so the surface is given the screen's
    // default visual to match.
    cairo_surface_t* surface = cairo_xlib_surface_create(m_display, window, DefaultVisual(m_display, screen), width, height);
    Window& record = m_windows[window];
    record = Window{surface, nullptr, width, height, false, {}};
    // Runs after the record is filled, since it stores the context there and widens the event mask
    // selected above.
    CreateInputContext(window, record);
    return window;
}

void CX11Backend::SetIdentity(unsigned long window)
{
    XChangeProperty(m_display, window, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(kWindowClass), sizeof kWindowClass);
    // Xlib takes properties of format 32 as an array of long, even where long has 64 bits, so the
    // id must be widened from pid_t.
    long const pid = static_cast<long>(::getpid());
    XChangeProperty(m_display, window, m_pidAtom, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid),
                    1);
    // A process id means something on its machine only.
    char host[256] = {};
    // The last byte is kept out of the call and stays zero, so strlen stops even when a long host
    // name is cut.
    if (::gethostname(host, sizeof host - 1) == 0)
        XChangeProperty(m_display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(host), static_cast<int>(std::strlen(host)));
}

void CX11Backend::SetWindowKind(NativeWindowId window, ENativeWindowKind kind, NativeWindowId owner)
{
    if (!m_windows.contains(window))
        return;
    // Acted on when MapNotify arrives, so the kind has to be set before the window is shown for it
    // to take the keyboard.
    m_windows[window].takesFocus = kind == ENativeWindowKind::kDialog || kind == ENativeWindowKind::kPopup;
    Atom const type = XInternAtom(m_display, WindowTypeName(kind), False);
    XChangeProperty(m_display, static_cast<::Window>(window), m_windowTypeAtom, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    // An owner of 0, the window itself or an unknown id removes the hint, so a window can also
    // lose an owner it had.
    if (owner != 0 && owner != window && m_windows.contains(owner))
        XSetTransientForHint(m_display, static_cast<::Window>(window), static_cast<::Window>(owner));
    else
        XDeleteProperty(m_display, static_cast<::Window>(window), XA_WM_TRANSIENT_FOR);
    XFlush(m_display);
}

// Asks the server where the client area's top-left corner lies on the root window, which is right
// whatever frame a window manager has put around it. On failure x and y are 0 for an unknown
// window.
bool CX11Backend::GetWindowOrigin(NativeWindowId window, int& x, int& y)
{
    x = y = 0;
    if (!m_windows.contains(window))
        return false;
    ::Window child = 0;
    return XTranslateCoordinates(m_display, static_cast<::Window>(window), DefaultRootWindow(m_display), 0, 0, &x, &y, &child) !=
           0;
}

// Owner events: what happens over a window of ours reaches that window as usual; everything else
// (a press on the desktop or on another program) comes to the grabbing window.
bool CX11Backend::GrabInput(NativeWindowId window)
{
    if (!m_windows.contains(window))
        return false;
    // Ends an earlier grab first, so that m_grabbed names the one window holding the input.
    ReleaseInput();
    auto const grabWindow = static_cast<::Window>(window);
    int const pointer = XGrabPointer(m_display, grabWindow, True, static_cast<unsigned>(kPopupMask), GrabModeAsync, GrabModeAsync,
                                     None, None, CurrentTime);
    int const keyboard = XGrabKeyboard(m_display, grabWindow, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    // Recorded even when just one of the two grabs succeeded: the caller then gets false, and
    // ReleaseInput still undoes the one that did.
    m_grabbed = window;
    XFlush(m_display);
    return pointer == GrabSuccess && keyboard == GrabSuccess;
}

void CX11Backend::ReleaseInput()
{
    if (!m_display || m_grabbed == 0)
        return;
    XUngrabPointer(m_display, CurrentTime);
    XUngrabKeyboard(m_display, CurrentTime);
    m_grabbed = 0;
    XFlush(m_display);
}

void CX11Backend::DispatchMoveIfAny(unsigned long window)
{
    auto found = m_windows.find(window);
    int x = 0;
    int y = 0;
    if (found == m_windows.end() || !GetWindowOrigin(window, x, y))
        return;
    // MoveWindow stores the origin it asks for, so the confirming event finds no difference and is
    // not reported. If the window manager puts a window asked for at y 50 at y 74 instead, the
    // handler gets 74. These are root coordinates with a top-left origin, unlike mouse locations.
    if (x == found->second.originX && y == found->second.originY)
        return;
    found->second.originX = x;
    found->second.originY = y;
    NativeEvent event;
    event.type = ENativeEventType::WindowMoved;
    event.window = window;
    event.locationX = x;
    event.locationY = y;
    if (m_handler)
        m_handler->HandleNativeEvent(event);
}

// Called when a dialog or popup has been mapped. It remembers which of our windows had the
// keyboard, for GiveFocusBack.
void CX11Backend::TakeFocus(unsigned long window)
{
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    if (focus != window) {
        // Focus held by another program is stored as 0, so it is not handed back later. If the
        // window already has the focus, the earlier memory is kept.
        m_focusBefore = m_windows.contains(focus) ? focus : 0;
        m_focusTaker = window;
    }
    SetFocusIfViewable(m_display, window);
}

void CX11Backend::GiveFocusBack(unsigned long window)
{
    // Only the window that took the focus last gives it back; hiding or destroying another one
    // leaves the memory as it is.
    if (m_focusTaker != window)
        return;
    m_focusTaker = 0;
    auto found = m_windows.find(m_focusBefore);
    // The earlier window may be gone or hidden by now. A remembered 0 finds no entry and so does
    // nothing.
    if (found != m_windows.end() && found->second.shown)
        SetFocusIfViewable(m_display, m_focusBefore);
    m_focusBefore = 0;
}

void CX11Backend::DestroyWindow(NativeWindowId window)
{
    auto found = m_windows.find(window);
    if (found == m_windows.end())
        return;
    // Embedding, grab and focus are undone while the window and its record still exist, because
    // these steps look windows up in m_windows.
    ForgetEmbedding(window);
    if (m_grabbed == window)
        ReleaseInput();
    GiveFocusBack(window);
    // The window may also be the one waiting to get the focus back, and must not be remembered
    // once its id is dead.
    if (m_focusBefore == window)
        m_focusBefore = 0;
    // The surface and the input context refer to the X window, so they are released before it is
    // destroyed. Events still queued for it are dropped later, when Translate no longer finds its
    // id.
    cairo_surface_destroy(found->second.surface);
    if (found->second.inputContext)
        XDestroyIC(found->second.inputContext);
    XDestroyWindow(m_display, static_cast<::Window>(window));
    XFlush(m_display);
    m_windows.erase(found);
}

// Sends the request only. The shown flag changes when MapNotify or UnmapNotify arrives, so
// IsWindowShown can lag behind this call.
void CX11Backend::ShowWindow(NativeWindowId window, bool show)
{
    if (!m_windows.contains(window))
        return;
    if (show)
        XMapWindow(m_display, static_cast<::Window>(window));
    else
        XUnmapWindow(m_display, static_cast<::Window>(window));
    XFlush(m_display);
}

void CX11Backend::ResizeWindow(NativeWindowId window, int width, int height)
{
    auto found = m_windows.find(window);
    if (found == m_windows.end() || width <= 0 || height <= 0 || width > kMaxWindowSide || height > kMaxWindowSide)
        return;
    Window& state = found->second;
    // The size the server reported last (a user resize the toolkit follows) is not asked for again.
    if (width == state.width && height == state.height)
        return;
    // The size before the first request is listed too: a configure event already on its way with
    // that size must not undo the new one. Going from 300x200 to 400x200 and then 500x200 leaves
    // 300, 400 and 500 wide in the list.
    if (state.requested.empty())
        state.requested.emplace_back(state.width, state.height);
    // Keeps the list bounded when the server confirms nothing for a while; the oldest size is
    // given up first.
    if (state.requested.size() >= kMaxRequestedSizes)
        state.requested.pop_front();
    state.requested.emplace_back(width, height);
    XResizeWindow(m_display, static_cast<::Window>(window), static_cast<unsigned>(width), static_cast<unsigned>(height));
    state.width = width;
    state.height = height;
    // Cairo does not follow the size of an X window by itself; without this call drawing would
    // stay clipped to the old size.
    cairo_xlib_surface_set_size(state.surface, width, height);
    XFlush(m_display);
}

void CX11Backend::MoveWindow(NativeWindowId window, int x, int y)
{
    auto found = m_windows.find(window);
    // A window inside a host's stays at the corner of the host's window.
    if (found == m_windows.end() || IsEmbedded(window))
        return;
    // The program's own placement, of the client area itself (not of the window manager's frame).
    XSizeHints hints{};
    hints.flags = PPosition | PWinGravity;
    hints.x = x;
    hints.y = y;
    // With static gravity the position refers to the client area, so a window manager adding a
    // frame does not shift it by the frame's thickness.
    hints.win_gravity = StaticGravity;
    XSetWMNormalHints(m_display, static_cast<::Window>(window), &hints);
    XMoveWindow(m_display, static_cast<::Window>(window), x, y);
    // Stored right away, so DispatchMoveIfAny reports only a position that differs from the
    // requested one.
    found->second.originX = x;
    found->second.originY = y;
    XFlush(m_display);
}

void CX11Backend::SetWindowUndecorated(NativeWindowId window, bool undecorated)
{
    if (!m_windows.contains(window))
        return;
    XSetWindowAttributes attributes{};
    // The window manager leaves override-redirect windows alone: no frame, no placement. The
    // server consults the attribute when the window is mapped, so it must be set before showing.
    attributes.override_redirect = undecorated ? True : False;
    XChangeWindowAttributes(m_display, static_cast<::Window>(window), CWOverrideRedirect, &attributes);
    XFlush(m_display);
}

void CX11Backend::SetWindowTitle(NativeWindowId window, const char* title)
{
    if (!m_windows.contains(window))
        return;
    SetUtf8Title(window, title);
    XFlush(m_display);
}

// _NET_WM_NAME carries the UTF-8 title; WM_NAME, read by older window managers, its Latin-1 form.
void CX11Backend::SetUtf8Title(unsigned long window, const char* title)
{
    const char* const utf8 = title ? title : "";
    std::string const latin1 = ToLatin1(utf8);
    XChangeProperty(m_display, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
    XChangeProperty(m_display, window, m_netWmNameAtom, m_utf8StringAtom, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8), static_cast<int>(std::strlen(utf8)));
}

bool CX11Backend::IsWindowShown(NativeWindowId window) const
{
    auto found = m_windows.find(window);
    return found != m_windows.end() && found->second.shown;
}

// The surface still belongs to the back end: DestroyWindow releases it, and a resize changes it in
// place. Null for an unknown window.
cairo_surface_t* CX11Backend::GetWindowSurface(NativeWindowId window)
{
    auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : found->second.surface;
}

void CX11Backend::FlushWindow(NativeWindowId window)
{
    // Cairo's pending drawing has to be turned into X requests before XFlush can send them.
    if (auto* surface = GetWindowSurface(window))
        cairo_surface_flush(surface);
    if (m_display)
        XFlush(m_display);
}

// Asks the server for the keyboard's present state, independent of queued key events.
bool CX11Backend::IsKeyDown(uint32_t keysym)
{
    if (!m_display)
        return false;
    KeyCode const code = XKeysymToKeycode(m_display, keysym);
    if (code == 0)
        return false;
    char keys[32] = {};
    XQueryKeymap(m_display, keys);
    // The keymap is 256 bits, one per key code, lowest bit first: code 38 is bit 6 of byte 4.
    return (keys[code / 8] >> (code % 8)) & 1;
}

// Uses the same numbering as buttonNumber in events: bit 0 left, bit 1 right, bit 2 middle,
// although X counts the middle button as 2 and the right one as 3.
uint32_t CX11Backend::GetPressedMouseButtons()
{
    if (!m_display)
        return 0;
    ::Window root = 0;
    ::Window child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &x, &y, &mask);
    uint32_t buttons = 0;
    if (mask & Button1Mask)
        buttons |= 1u << 0;
    if (mask & Button3Mask)
        buttons |= 1u << 1;
    if (mask & Button2Mask)
        buttons |= 1u << 2;
    return buttons;
}

bool CX11Backend::GetPointerPosition(int& x, int& y)
{
    x = y = 0;
    if (!m_display)
        return false;
    ::Window root = 0;
    ::Window child = 0;
    int windowX = 0, windowY = 0;
    unsigned mask = 0;
    // Root coordinates already have their origin at the top left of the screen.
    return XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &x, &y, &windowX, &windowY, &mask);
}

void CX11Backend::ShowCursor(CNativeCursor& cursor)
{
    if (!m_display)
        return;
    // The glyph is remembered for windows created later. A negative shape makes GetShownFontCursor
    // return 0, which is None to X, and the windows then show their parent's cursor.
    m_shownGlyph = cursor.GetX11FontShape();
    ::Cursor const shown = GetShownFontCursor();
    for (auto const& [window, record] : m_windows)
        XDefineCursor(m_display, static_cast<::Window>(window), shown);
    XFlush(m_display);
}

unsigned long CX11Backend::GetShownFontCursor()
{
    if (m_shownGlyph < 0 || !m_display)
        return 0;
    auto const glyph = static_cast<unsigned>(m_shownGlyph);
    // One cursor is created per glyph and kept for reuse; the destructor frees them.
    auto found = m_fontCursors.find(glyph);
    if (found == m_fontCursors.end())
        found = m_fontCursors.emplace(glyph, XCreateFontCursor(m_display, glyph)).first;
    return found->second;
}

int CX11Backend::GetFileDescriptor() const
{
    // Gives -1 without a connection, so a caller waiting on the descriptor must check for it.
    return m_display ? ConnectionNumber(m_display) : -1;
}

bool CX11Backend::HasPendingEvents()
{
    // Counts events Xlib has already read into its queue. Polling the descriptor does not reveal
    // them, and a capped dispatch pass or a call that waited for the server can leave some behind.
    return m_display && XQLength(m_display) > 0;
}

void CX11Backend::DispatchPendingEvents()
{
    if (!m_display)
        return;
    // The cap lets other work on the same thread run during a flood of events; what remains is
    // seen through HasPendingEvents.
    for (int i = 0; i < kMaxEventsPerPass && XPending(m_display) > 0; ++i) {
        XEvent xevent;
        XNextEvent(m_display, &xevent);
        // Filtering must come before any other use of the event, or keys that belong to a
        // composition would also arrive as ordinary keys.
        if (XFilterEvent(&xevent, None))
            continue; // the input method took it (part of a composition)
        if (xevent.type == MappingNotify) {
            // Xlib caches the keyboard mapping, so without this refresh lookups would go on using
            // the old layout.
            XRefreshKeyboardMapping(&xevent.xmapping); // another layout: keys read with the new keysyms
            continue;
        }
        if (HearEmbeddingParent(xevent))
            continue;
        if (xevent.type == FocusIn || xevent.type == FocusOut)
            FocusInputContext(xevent);
        if (xevent.type == KeyPress) {
            auto found = m_windows.find(xevent.xkey.window);
            // Key presses take this path only with an input context. Those without one, and all
            // key releases, go through Translate.
            if (found != m_windows.end() && found->second.inputContext) {
                DispatchKeyPress(xevent, found->second.inputContext);
                continue;
            }
        }
        NativeEvent event;
        if (Translate(xevent, event) && m_handler)
            m_handler->HandleNativeEvent(event);
        // The window manager moves and reparents windows without saying where they end up in a
        // way every manager shares: the server is asked.
        if (xevent.type == ConfigureNotify || xevent.type == ReparentNotify || xevent.type == MapNotify)
            DispatchMoveIfAny(xevent.xany.window);
    }
}

bool CX11Backend::Translate(XEvent& xevent, NativeEvent& event)
{
    // Events can still arrive for a window destroyed a moment ago. This check also lets
    // TranslateWindowEvent index the map without adding an entry.
    if (!m_windows.contains(xevent.xany.window))
        return false;
    event.window = xevent.xany.window;
    switch (xevent.type) {
    case KeyPress:
    case KeyRelease: return TranslateKey(xevent, event);
    case ButtonPress:
    case ButtonRelease: return TranslateButton(xevent, event);
    case MotionNotify:
    case EnterNotify:
    case LeaveNotify: return TranslateMotion(xevent, event);
    default: return TranslateWindowEvent(xevent, event);
    }
}

bool CX11Backend::TranslateKey(XEvent& xevent, NativeEvent& event)
{
    KeySym keysym = NoSymbol;
    char ignored[8];
    // Applies Shift and Lock to the keysym; the text comes from the keysym itself.
    XLookupString(&xevent.xkey, ignored, sizeof ignored, &keysym, nullptr);
    if (keysym == NoSymbol)
        return false;
    Native::TranslateKey(event, static_cast<uint32_t>(keysym), xevent.xkey.state, xevent.type == KeyPress);
    event.keyCode = xevent.xkey.keycode;
    // X gives milliseconds and the event carries seconds: 1500 becomes 1.5.
    event.timestamp = xevent.xkey.time * 0.001;
    return true;
}

void CX11Backend::DispatchKeyPress(XEvent& xevent, XIC inputContext)
{
    KeySym keysym = NoSymbol;
    Status status = 0;
    char buffer[64];
    std::vector<char> larger;
    char* text = buffer;
    int bytes = Xutf8LookupString(inputContext, &xevent.xkey, buffer, sizeof buffer, &keysym, &status);
    // On overflow nothing is written and bytes is the size needed, so a second call with a buffer
    // of that size fetches the text. Anything above kMaxCommittedTextBytes is not fetched.
    if (status == XBufferOverflow && bytes > 0 && bytes <= kMaxCommittedTextBytes) {
        larger.resize(static_cast<size_t>(bytes));
        text = larger.data();
        bytes = Xutf8LookupString(inputContext, &xevent.xkey, text, bytes, &keysym, &status);
    }
    if (status == XBufferOverflow || bytes < 0)
        bytes = 0; // more than we take from one key press
    bool const hasText = (status == XLookupChars || status == XLookupBoth) && bytes > 0;
    bool const hasKeysym = (status == XLookupKeySym || status == XLookupBoth) && keysym != NoSymbol;
    // Text without a keysym is a commit by the input method and not a key of its own; with
    // neither, there is nothing to report.
    if (!hasKeysym) {
        if (hasText)
            DispatchCommittedText(xevent, text, static_cast<size_t>(bytes));
        return;
    }
    NativeEvent event;
    event.window = xevent.xkey.window;
    Native::TranslateKey(event, static_cast<uint32_t>(keysym), xevent.xkey.state, true);
    event.keyCode = xevent.xkey.keycode;
    event.timestamp = xevent.xkey.time * 0.001;
    // A composed character comes as the input method's text; keys with Control and function keys
    // keep the characters of the table.
    uint32_t const ownCharacters = ModifierFlags::kControl | ModifierFlags::kFunction;
    // Control characters, below 0x20 and 0x7F, are left out, so keys such as Return and Backspace
    // keep what TranslateKey gave them.
    if (hasText && event.type == ENativeEventType::KeyDown && (event.modifierFlags & ownCharacters) == 0 &&
        static_cast<unsigned char>(text[0]) >= 0x20 && text[0] != 0x7F) {
        // The text is copied into the event only if all of it forms a single chunk; otherwise it
        // goes out in pieces as committed text, and this key event is not sent.
        if (KeyTextChunkLength(text, static_cast<size_t>(bytes)) != static_cast<size_t>(bytes)) {
            DispatchCommittedText(xevent, text, static_cast<size_t>(bytes));
            return;
        }
        std::memcpy(event.characters, text, static_cast<size_t>(bytes));
        event.characters[bytes] = 0;
    }
    if (m_handler)
        m_handler->HandleNativeEvent(event);
}

// Committed text without a key of its own (an input method's conversion) arrives as key presses
// carrying whole characters; text after an invalid byte is dropped.
void CX11Backend::DispatchCommittedText(XEvent& xevent, const char* text, size_t bytes)
{
    // The handler is tested on every turn, because handling one piece can change it.
    while (bytes > 0 && m_handler) {
        size_t const used = KeyTextChunkLength(text, bytes);
        // Zero means no valid character can be taken from here. Returning also keeps the loop from
        // running forever without advancing.
        if (used == 0)
            return;
        NativeEvent event;
        event.window = xevent.xkey.window;
        event.type = ENativeEventType::KeyDown;
        event.modifierFlags = ModifierFlagsFromX11State(xevent.xkey.state);
        event.keyCode = xevent.xkey.keycode;
        event.timestamp = xevent.xkey.time * 0.001;
        std::memcpy(event.characters, text, used);
        std::memcpy(event.charactersIgnoringModifiers, text, used);
        m_handler->HandleNativeEvent(event);
        text += used;
        bytes -= used;
    }
}

void CX11Backend::SetLocation(NativeEvent& event, uint64_t window, int x, int y) const
{
    auto found = m_windows.find(window);
    int const height = found == m_windows.end() ? 0 : found->second.height;
    event.locationX = x;
    // In a window 200 high, y 0 becomes 199 and y 199 becomes 0. During a drag outside the window
    // the result can be negative or exceed the height. An unknown window counts as height 0.
    event.locationY = (height > 0 ? height - 1 : 0) - y; // bottom-left origin
}

int CX11Backend::CountClicks(uint64_t window, int button, unsigned long time, int x, int y)
{
    LastPress& last = m_lastPress;
    // Compared with the previous press, not the first of the series. Presses at 1000 and 1300 ms,
    // 3 pixels apart, count 1 and 2; another at 1900 is 600 ms later and starts again at 1. The
    // count is not capped at 2.
    bool const continues = last.window == window && last.button == button && time - last.time <= kDoubleClickMs &&
                           std::abs(x - last.x) <= kDoubleClickDistance && std::abs(y - last.y) <= kDoubleClickDistance;
    last.count = continues ? last.count + 1 : 1;
    last = LastPress{window, button, time, x, y, last.count};
    return last.count;
}

bool CX11Backend::TranslateButton(XEvent& xevent, NativeEvent& event)
{
    XButtonEvent const& b = xevent.xbutton;
    bool const press = xevent.type == ButtonPress;
    event.modifierFlags = ModifierFlagsFromX11State(b.state);
    event.timestamp = b.time * 0.001;
    SetLocation(event, b.window, b.x, b.y);
    // X reports wheel steps as buttons 4 to 7: up, down, left and right. Up and left give +1, down
    // and right -1, one unit per step.
    if (b.button >= 4 && b.button <= 7) {
        if (!press)
            return false; // a wheel step is its press
        event.type = ENativeEventType::ScrollWheel;
        event.deltaY = b.button == 4 ? 1.0 : (b.button == 5 ? -1.0 : 0.0);
        event.deltaX = b.button == 6 ? 1.0 : (b.button == 7 ? -1.0 : 0.0);
        return true;
    }
    // Further buttons are dropped, which also keeps buttonNumber within the three entries of the
    // tables below.
    if (b.button < 1 || b.button > 3)
        return false;
    // X numbers the middle button 2 and the right one 3.
    event.buttonNumber = b.button == 1 ? 0 : (b.button == 3 ? 1 : 2);
    using T = ENativeEventType;
    T const down[] = {T::LeftMouseDown, T::RightMouseDown, T::OtherMouseDown};
    T const up[] = {T::LeftMouseUp, T::RightMouseUp, T::OtherMouseUp};
    event.type = press ? down[event.buttonNumber] : up[event.buttonNumber];
    // A release repeats the count of the latest press, so both halves of a double click carry 2.
    event.clickCount = press ? CountClicks(b.window, event.buttonNumber, b.time, b.x, b.y) : m_lastPress.count;
    return true;
}

bool CX11Backend::TranslateMotion(XEvent& xevent, NativeEvent& event)
{
    if (xevent.type == MotionNotify) {
        XMotionEvent const& m = xevent.xmotion;
        event.modifierFlags = ModifierFlagsFromX11State(m.state);
        event.timestamp = m.time * 0.001;
        SetLocation(event, m.window, m.x, m.y);
        using T = ENativeEventType;
        // Motion with several buttons held is reported as one kind of drag: left comes before
        // right, and right before middle.
        event.type = (m.state & Button1Mask)   ? T::LeftMouseDragged
                     : (m.state & Button3Mask) ? T::RightMouseDragged
                     : (m.state & Button2Mask) ? T::OtherMouseDragged
                                               : T::MouseMoved;
        return true;
    }
    XCrossingEvent const& c = xevent.xcrossing;
    event.type = xevent.type == EnterNotify ? ENativeEventType::MouseEntered : ENativeEventType::MouseExited;
    event.modifierFlags = ModifierFlagsFromX11State(c.state);
    event.timestamp = c.time * 0.001;
    SetLocation(event, c.window, c.x, c.y);
    return true;
}

bool CX11Backend::TranslateWindowEvent(XEvent& xevent, NativeEvent& event)
{
    auto& window = m_windows[xevent.xany.window];
    switch (xevent.type) {
    case MapNotify:
    case UnmapNotify: {
        const bool shown = xevent.type == MapNotify;
        // Focus can be set only on a viewable window, so it is taken once the server reports the
        // map and not in ShowWindow.
        if (shown && window.takesFocus)
            TakeFocus(xevent.xany.window);
        else if (!shown)
            GiveFocusBack(xevent.xany.window);
        // A repeated report of the same state is not passed on.
        if (window.shown == shown)
            return false;
        window.shown = shown;
        event.type = ENativeEventType::WindowMapChanged;
        return true;
    }
    case Expose:
        // The count tells how many expose events of the same series follow, so only the last one
        // asks for a redraw.
        if (xevent.xexpose.count != 0)
            return false;
        event.type = ENativeEventType::WindowExposed;
        return true;
    case ConfigureNotify: {
        int const width = xevent.xconfigure.width;
        int const height = xevent.xconfigure.height;
        // The range is checked first, so TakeConfiguredSize never stores a size that could not
        // have been requested.
        if (width <= 0 || height <= 0 || width > kMaxWindowSide || height > kMaxWindowSide ||
            !TakeConfiguredSize(window, width, height))
            return false;
        event.type = ENativeEventType::WindowResized;
        event.width = width;
        event.height = height;
        return true;
    }
    case ClientMessage:
        // The message data is read as long values only in format 32. The event merely passes the
        // wish on; the window stays until DestroyWindow is called.
        if (xevent.xclient.format != 32 || static_cast<unsigned long>(xevent.xclient.data.l[0]) != m_deleteWindowAtom)
            return false;
        event.type = ENativeEventType::WindowCloseRequest;
        return true;
    default: return false;
    }
}

// Returns true only for a size the toolkit does not know yet, and then stores it and resizes the
// surface.
bool CX11Backend::TakeConfiguredSize(Window& window, int width, int height)
{
    // Configure events arrive in the order of the requests: one reporting a requested (or the
    // older) size confirms everything asked before it.
    const Size size{width, height};
    for (size_t at = window.requested.size(); at-- > 0;) {
        if (window.requested[at] == size) {
            // With 300, 400 and 500 wide in the list, a report of 400 removes the first two and
            // leaves 500 awaited. The stored size is already the newest request, so nothing is
            // passed on.
            window.requested.erase(window.requested.begin(), window.requested.begin() + static_cast<std::ptrdiff_t>(at) + 1);
            return false;
        }
    }
    // A size nobody asked for came from the user or the window manager; it overrides the requests
    // still awaited.
    window.requested.clear();
    if (width == window.width && height == window.height)
        return false;
    window.width = width;
    window.height = height;
    cairo_xlib_surface_set_size(window.surface, width, height);
    return true;
}

} // namespace Vesk::GUI::Native
