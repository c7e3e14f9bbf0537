// Text through a real X server (a private Xvfb): keys of any layout typed with XTest reach an edit
// box as Unicode text, through the X input method and through the keysym table without one, and
// window titles are set as UTF-8.
#include <gtest/gtest.h>
// Xlib's macros after the test framework's headers.
#include "framework/datamodel/CCaptureText.h"
#include "framework/gui/controls/CTextEditBoxBase.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CX11Backend.h"
#include "framework/gui/native/NativeEvent.h"
#include "framework/gui/windows/CFrameWindow.h"
#include "tests/support/CScopedLocale.h"
#include "tests/support/CXvfbServer.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace Vesk;
using namespace Vesk::GUI;
using namespace Vesk::GUI::Native;
using namespace std::chrono_literals;

namespace {

constexpr const char* kTitle = "Gr\xC3\xBC\xC3\x9F"
                               "e \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE2\x80\x93 "
                               "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC";

// A frame window holding one focused edit box, shown on a private server, and a second connection
// that types with XTest.
class CTypingWindow {
public:
    // False with a failure text; Skipped says when no server could be started.
    bool Open(CX11Backend::EInputMethod inputMethod)
    {
        if (!m_server.Start()) {
            m_failure = m_server.GetFailure();
            m_skipped = true;
            return false;
        }
        if (!m_backend.Open(m_server.GetDisplayName().c_str(), inputMethod))
            return Fail("the back end did not open");
        m_windows = std::make_unique<CBackendWindows>(m_backend, m_loop);
        m_edit.SetSize({200, 24});
        m_window.SetContent(&m_edit, false);
        m_window.SetTitle(kTitle);
        if (!m_window.CreateNative(nullptr))
            return Fail("no window");
        auto* native = static_cast<CNativeWindow*>(m_window.GetNativeHandle());
        m_id = native->GetBackendWindow();
        if (m_id == 0 || !m_loop.RunUntil([&] { return m_backend.IsWindowShown(m_id); }, 30s))
            return Fail("the window was never shown");
        native->MakeKeyWindow();
        m_edit.SetFocus(true);
        m_tester = XOpenDisplay(m_server.GetDisplayName().c_str());
        if (!m_tester)
            return Fail("no second connection");
        XSetInputFocus(m_tester, static_cast<::Window>(m_id), RevertToParent, CurrentTime);
        XTestFakeMotionEvent(m_tester, -1, 20, 10, CurrentTime); // no window manager: the window is at 0, 0
        XSync(m_tester, False);
        return true;
    }
    ~CTypingWindow()
    {
        if (m_tester)
            XCloseDisplay(m_tester);
        m_window.SetContent(nullptr, false);
        m_window.Destroy();
        (void)m_loop.RunUntil([&] { return m_loop.GetQueuedCount() == 0; }, 10s);
    }
    CTypingWindow() = default;
    CTypingWindow(const CTypingWindow&) = delete;
    CTypingWindow& operator=(const CTypingWindow&) = delete;

    // Presses and releases a key sending the keysym (given to a spare key code first when the
    // server's keymap lacks it), as a keyboard layout with that keysym would.
    void Type(KeySym keysym)
    {
        KeyCode code = XKeysymToKeycode(m_tester, keysym);
        if (code == 0) {
            code = SpareKeycode();
            XChangeKeyboardMapping(m_tester, code, 1, &keysym, 1);
            XSync(m_tester, False);
        }
        XTestFakeKeyEvent(m_tester, code, True, CurrentTime);
        XTestFakeKeyEvent(m_tester, code, False, CurrentTime);
        XSync(m_tester, False);
    }
    bool WaitForText(const std::string& text)
    {
        return m_loop.RunUntil([&] { return m_edit.GetFieldText() == text; }, 10s);
    }
    // The window property as bytes (empty when missing).
    std::string ReadProperty(Atom property, Atom type)
    {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_tester, static_cast<::Window>(m_id), property, 0, 1024, False, type, &actualType, &format,
                               &count, &after, &data) != Success ||
            !data)
            return {};
        std::string bytes(reinterpret_cast<const char*>(data), actualType == type && format == 8 ? count : 0);
        XFree(data);
        return bytes;
    }

    [[nodiscard]] const std::string& GetFailure() const { return m_failure; }
    [[nodiscard]] bool Skipped() const { return m_skipped; }
    [[nodiscard]] Display* Tester() const { return m_tester; }
    [[nodiscard]] CX11Backend& Backend() { return m_backend; }
    [[nodiscard]] const std::string& Text() const { return m_edit.GetFieldText(); }

private:
    bool Fail(const char* failure)
    {
        m_failure = failure;
        return false;
    }
    // The highest key code the server maps to no keysym (the last one when every code has one).
    KeyCode SpareKeycode()
    {
        int first = 0;
        int last = 0;
        XDisplayKeycodes(m_tester, &first, &last);
        int perCode = 0;
        KeySym* map = XGetKeyboardMapping(m_tester, static_cast<KeyCode>(first), last - first + 1, &perCode);
        int spare = last;
        for (int code = last; map && code >= first; --code) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i)
                empty = empty && map[(code - first) * perCode + i] == NoSymbol;
            if (empty) {
                spare = code;
                break;
            }
        }
        if (map)
            XFree(map);
        return static_cast<KeyCode>(spare);
    }

    TestSupport::CXvfbServer m_server;
    CX11Backend m_backend;
    CNativeLoop& m_loop = CNativeLoop::Main();
    std::unique_ptr<CBackendWindows> m_windows;
    DataModel::CCaptureText m_text{""};
    Widgets::CTextEditBoxBase m_edit{m_text};
    CFrameWindow m_window;
    NativeWindowId m_id = 0;
    Display* m_tester = nullptr;
    std::string m_failure;
    bool m_skipped = false;
};

struct TypingCase {
    const char* name;
    std::vector<KeySym> keys;
    const char* text;
};

// Layouts send legacy keysyms (Greek, Cyrillic, Hebrew, Katakana) and Unicode keysyms.
const TypingCase kTypingCases[] = {
    {"Greek layout", {0x07E1, 0x07E2, 0x07E3}, "\xCE\xB1\xCE\xB2\xCE\xB3"},
    {"Cyrillic and Hebrew layouts", {0x06C1, 0x0CF9}, "\xD0\xB0\xD7\xA9"},
    {"Unicode keysyms", {0x010030A2, 0x01000416, 0x010020AC}, "\xE3\x82\xA2\xD0\x96\xE2\x82\xAC"},
    {"Latin-1 keysyms",
     {'g', 'r', 0xFC, 0xDF, 'e'},
     "gr\xC3\xBC\xC3\x9F"
     "e"},
};

} // namespace

TEST(X11TextInput, KeysOfEveryLayoutTypeUnicodeWithAndWithoutAnInputMethod)
{
    for (const auto mode : {CX11Backend::EInputMethod::kUse, CX11Backend::EInputMethod::kNone}) {
        SCOPED_TRACE(mode == CX11Backend::EInputMethod::kUse ? "with the input method" : "without an input method");
        CTypingWindow window;
        if (!window.Open(mode)) {
            if (window.Skipped())
                GTEST_SKIP() << window.GetFailure();
            FAIL() << window.GetFailure();
        }
        EXPECT_EQ(window.Backend().HasInputMethod(), mode == CX11Backend::EInputMethod::kUse);
        std::string typed;
        for (const TypingCase& c : kTypingCases) {
            SCOPED_TRACE(c.name);
            for (KeySym key : c.keys)
                window.Type(key);
            typed += c.text;
            EXPECT_TRUE(window.WaitForText(typed)) << window.Text();
            typed = window.Text();
        }
    }
}

// Xlib's own input method composes a dead key with the next letter; without an input method the
// dead key types nothing and the letter stays plain.
TEST(X11TextInput, TheInputMethodComposesDeadKeys)
{
    TestSupport::CScopedLocale utf8("C.UTF-8");
    if (!utf8.IsActive())
        GTEST_SKIP() << "no C.UTF-8 locale";
    const struct {
        CX11Backend::EInputMethod mode;
        const char* text;
    } rows[] = {{CX11Backend::EInputMethod::kUse, "\xC3\xA9"}, {CX11Backend::EInputMethod::kNone, "e"}};
    for (const auto& row : rows) {
        CTypingWindow window;
        if (!window.Open(row.mode)) {
            if (window.Skipped())
                GTEST_SKIP() << window.GetFailure();
            FAIL() << window.GetFailure();
        }
        window.Type(0xFE51); // dead_acute
        window.Type('e');
        EXPECT_TRUE(window.WaitForText(row.text)) << window.Text();
    }
}

TEST(X11TextInput, TitlesAreUtf8WithALatin1Name)
{
    CTypingWindow window;
    if (!window.Open(CX11Backend::EInputMethod::kUse)) {
        if (window.Skipped())
            GTEST_SKIP() << window.GetFailure();
        FAIL() << window.GetFailure();
    }
    Display* display = window.Tester();
    EXPECT_EQ(window.ReadProperty(XInternAtom(display, "_NET_WM_NAME", False), XInternAtom(display, "UTF8_STRING", False)),
              kTitle);
    EXPECT_EQ(window.ReadProperty(XA_WM_NAME, XA_STRING), "Gr\xFC\xDF"
                                                          "e ? ??? ? ????????");
}
