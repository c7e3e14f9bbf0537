#pragma once
// The X11 back end: top-level windows through Xlib painted with cairo-xlib, events read from the
// X connection (the loop polls its descriptor). Everything runs on the loop thread. Events from
// the server are outside input: at most kMaxEventsPerPass are read per pass, and every field is
// range-checked before use. Key presses go through the X input method when one opens (composed
// and CJK input arrive as committed UTF-8 text); without one, keysyms are translated by the
// toolkit's own table. Titles are set both as UTF-8 (_NET_WM_NAME) and as Latin-1 (WM_NAME).
#include "framework/gui/native/INativeBackend.h"
#include <cstddef>
#include <deque>
#include <map>
#include <utility>

typedef struct _XDisplay Display;
union _XEvent;
struct _XIM;
struct _XIC;

namespace Vesk::GUI::Native {

class CX11Backend final : public INativeBackend, private INativeEventSource {
public:
    static constexpr int kMaxEventsPerPass = 256;
    // The longest text an input method may commit with one key press; the rest is dropped.
    static constexpr int kMaxCommittedTextBytes = 4096;
    enum class EInputMethod { kUse, kNone };

    CX11Backend() = default;
    ~CX11Backend() override;
    CX11Backend(const CX11Backend&) = delete;
    CX11Backend& operator=(const CX11Backend&) = delete;

    // Connects to the display (null: DISPLAY) and opens its input method unless told not to (or
    // none can be opened for the process's locale). False when the server cannot be reached.
    [[nodiscard]] bool Open(const char* displayName, EInputMethod inputMethod = EInputMethod::kUse);
    // Whether key presses go through an X input method.
    [[nodiscard]] bool HasInputMethod() const { return m_inputMethod != nullptr; }
    // Called by Xlib when the input method goes away; the back end falls back to the keysym table.
    void InputMethodDestroyed();
    [[nodiscard]] Display* GetDisplay() const { return m_display; }

    NativeWindowId CreateWindow(int width, int height, const char* title) override;
    // A window of ours inside another client's window (parent: its id, as a plug-in host hands it
    // over), at the parent's top-left corner, of that size in pixels, hidden. It stays at that
    // corner (moves of ours are the host's to make) and at the size we give it, whatever the host
    // does with its own window: a host that sizes its window from ours would otherwise feed our
    // size back to us. 0 when the parent is no window the server knows. From
    // the first one on, the server's errors on this connection are trapped (the parent may go
    // away at any time).
    NativeWindowId CreateEmbeddedWindow(NativeWindowId parent, int width, int height);
    void DestroyWindow(NativeWindowId window) override;
    void ShowWindow(NativeWindowId window, bool show) override;
    void ResizeWindow(NativeWindowId window, int width, int height) override;
    void MoveWindow(NativeWindowId window, int x, int y) override;
    void SetWindowTitle(NativeWindowId window, const char* title) override;
    void SetWindowUndecorated(NativeWindowId window, bool undecorated) override;
    [[nodiscard]] bool IsWindowShown(NativeWindowId window) const override;
    // Mapped: an unmapped or minimised window is not.
    [[nodiscard]] bool IsWindowOnScreen(NativeWindowId window) const override { return IsWindowShown(window); }
    cairo_surface_t* GetWindowSurface(NativeWindowId window) override;
    void FlushWindow(NativeWindowId window) override;
    void SetEventHandler(INativeEventHandler* handler) override { m_handler = handler; }
    INativeEventSource& GetEventSource() override { return *this; }
    [[nodiscard]] bool IsKeyDown(uint32_t keysym) override;
    [[nodiscard]] uint32_t GetPressedMouseButtons() override;
    [[nodiscard]] bool GetPointerPosition(int& x, int& y) override;
    void ShowCursor(CNativeCursor& cursor) override;
    void SetWindowKind(NativeWindowId window, ENativeWindowKind kind, NativeWindowId owner) override;
    [[nodiscard]] bool GetWindowOrigin(NativeWindowId window, int& x, int& y) override;
    void GetScreenSize(int& width, int& height) override;
    // From the root window's _NET_WORKAREA for the current desktop, kept on the screen.
    [[nodiscard]] bool GetWorkArea(int& x, int& y, int& width, int& height) override;
    bool GrabInput(NativeWindowId window) override;
    void ReleaseInput() override;

private:
    // Sizes the toolkit asked for and the server has not confirmed yet, oldest first, preceded by
    // the size the window had before the first of them: a configure event that reports one of
    // them echoes our own request (or an older state), not a resize by the user.
    using Size = std::pair<int, int>;
    static constexpr size_t kMaxRequestedSizes = 64;
    struct Window {
        cairo_surface_t* surface = nullptr;
        _XIC* inputContext = nullptr;
        int width = 0;
        int height = 0;
        bool shown = false;
        std::deque<Size> requested;
        // The top-left corner on the screen last reported (a move is told when it changes).
        int originX = 0;
        int originY = 0;
        // Dialogs and pop-ups take the keyboard when they map.
        bool takesFocus = false;
    };
    struct LastPress {
        uint64_t window = 0;
        int button = -1;
        unsigned long time = 0;
        int x = 0;
        int y = 0;
        int count = 0;
    };

    int GetFileDescriptor() const override;
    void DispatchPendingEvents() override;
    bool HasPendingEvents() override;

    // False when the event is not one the toolkit reads.
    bool Translate(_XEvent& xevent, NativeEvent& event);
    bool TranslateKey(_XEvent& xevent, NativeEvent& event);
    void OpenInputMethod();
    void CreateInputContext(unsigned long window, Window& record);
    void FocusInputContext(_XEvent& xevent);
    // A key press read through the window's input context: the events it gives go to the handler.
    void DispatchKeyPress(_XEvent& xevent, _XIC* inputContext);
    void DispatchCommittedText(_XEvent& xevent, const char* text, size_t bytes);
    void SetUtf8Title(unsigned long window, const char* title);
    bool TranslateButton(_XEvent& xevent, NativeEvent& event);
    bool TranslateMotion(_XEvent& xevent, NativeEvent& event);
    bool TranslateWindowEvent(_XEvent& xevent, NativeEvent& event);
    // Whether a configured size is a change made outside the toolkit (it then becomes the size).
    static bool TakeConfiguredSize(Window& window, int width, int height);
    void SetLocation(NativeEvent& event, uint64_t window, int x, int y) const;
    int CountClicks(uint64_t window, int button, unsigned long time, int x, int y);
    // Sets the class, the process id and the client machine every window of ours carries.
    void SetIdentity(unsigned long window);
    // Asks the server where the window is now and tells the handler when it moved.
    void DispatchMoveIfAny(unsigned long window);
    // A dialog or pop-up that mapped takes the keyboard; the window that had it gets it back when
    // the dialog goes.
    void TakeFocus(unsigned long window);
    void GiveFocusBack(unsigned long window);
    // The X cursor of the glyph shown, made on first use; 0 when none is shown.
    unsigned long GetShownFontCursor();
    // An event of an embedded window's parent: a new size passes on to the embedded window.
    // False for any other event.
    // The parent's configure and destroy events: true when the event was an embedding parent's.
    bool HearEmbeddingParent(_XEvent& xevent);
    void ForgetEmbedding(NativeWindowId window);
    [[nodiscard]] bool IsEmbedded(NativeWindowId window) const;

    Display* m_display = nullptr;
    unsigned long m_deleteWindowAtom = 0;
    unsigned long m_netWmNameAtom = 0;
    unsigned long m_utf8StringAtom = 0;
    unsigned long m_pidAtom = 0;
    unsigned long m_windowTypeAtom = 0;
    unsigned long m_grabbed = 0;
    // The window that had the keyboard before a dialog or pop-up took it, and that window.
    unsigned long m_focusBefore = 0;
    unsigned long m_focusTaker = 0;
    _XIM* m_inputMethod = nullptr;
    std::map<NativeWindowId, Window> m_windows;
    INativeEventHandler* m_handler = nullptr;
    LastPress m_lastPress;
    // X cursors made from the cursor font, one per glyph, and the glyph shown (none: -1).
    std::map<unsigned, unsigned long> m_fontCursors;
    long m_shownGlyph = -1;
    // Our embedded windows by their parents.
    std::map<NativeWindowId, NativeWindowId> m_embedded;
    bool m_trapsErrors = false;
};

} // namespace Vesk::GUI::Native
