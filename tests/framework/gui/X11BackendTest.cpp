// The X11 back end under a private Xvfb server: a window opens and paints, and a key, clicks and
// wheel steps sent through the server (XTest) arrive as the toolkit reads them.
#include "framework/gui/native/CNativeCursor.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/COSXKeyEvent.h"
#include "framework/gui/native/COSXMouseWheelEvent.h"
#include "framework/gui/native/CX11Backend.h"
#include "framework/gui/native/GUIUtilities.h"
#include "tests/framework/gui/KeyMappingCases.h"
#include "tests/support/CXvfbServer.h"
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Vesk::GUI;
using namespace Vesk::GUI::Native;
using namespace std::chrono_literals;

namespace {

// Keeps a copy of each event in order of arrival, so a test can look at them after the loop has
// returned.
class CRecorder : public INativeEventHandler {
public:
    void HandleNativeEvent(const NativeEvent& event) override { events.push_back(event); }
    // Gives the first event of that type, or null. The pointer leads into the vector, so it is
    // valid only until the next event is recorded or the list is cleared.
    [[nodiscard]] const NativeEvent* Find(ENativeEventType type) const
    {
        for (auto const& event : events)
            if (event.type == type)
                return &event;
        return nullptr;
    }
    std::vector<NativeEvent> events;
};

// Two clients share one server: m_backend is the one under test and m_tester plays the user. Input
// goes from m_tester through the server to the back end's event source, which m_loop serves, and
// ends in m_recorder.
class X11Backend : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a failed assertion leaves SetUp early and the test body does not run, but
        // TearDown still does; hence its check of m_tester.
        if (!m_server.Start())
            GTEST_SKIP() << m_server.GetFailure();
        ASSERT_TRUE(m_backend.Open(m_server.GetDisplayName().c_str()));
        m_tester = XOpenDisplay(m_server.GetDisplayName().c_str());
        ASSERT_NE(m_tester, nullptr);
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        ASSERT_TRUE(XTestQueryExtension(m_tester, &eventBase, &errorBase, &major, &minor));
        // Attached before the window is made, since the wait below needs the window's first expose
        // event.
        m_backend.SetEventHandler(&m_recorder);
        m_loop.AddEventSource(&m_backend.GetEventSource());
        m_window = m_backend.CreateWindow(200, 100, "Lumbra X11 test");
        ASSERT_NE(m_window, 0u);
        m_backend.ShowWindow(m_window, true);
        ASSERT_TRUE(Pump([&] { return m_backend.IsWindowShown(m_window) && m_recorder.Find(ENativeEventType::WindowExposed); }));
        // Must come after the wait: X refuses the focus to a window that is not viewable. With no
        // window manager running, nobody else would assign it.
        XSetInputFocus(m_tester, static_cast<::Window>(m_window), RevertToParent, CurrentTime);
        XTestFakeMotionEvent(m_tester, -1, 50, 30, CurrentTime); // no window manager: the window is at 0, 0
        // Returns once the server has handled the requests, so every test starts with the pointer
        // at (50, 30).
        XSync(m_tester, False);
    }
    void TearDown() override
    {
        if (m_tester)
            XCloseDisplay(m_tester);
    }
    bool Pump(const std::function<bool()>& predicate) { return m_loop.RunUntil(predicate, 30s); }
    // Sends the events through the server and pumps until count events of that type arrived.
    bool SendAndWait(const std::function<void()>& send, ENativeEventType type, size_t count = 1)
    {
        // Only events caused by this send may count. Clearing also invalidates pointers obtained
        // earlier from Find.
        m_recorder.events.clear();
        send();
        XSync(m_tester, False);
        // Recounts the whole list at each check; false means the events did not arrive within
        // Pump's 30 seconds.
        return Pump([&] {
            size_t seen = 0;
            for (auto const& event : m_recorder.events)
                seen += event.type == type ? 1 : 0;
            return seen >= count;
        });
    }
    // The server is sent a key code, not a symbol, so the symbol must be in its keymap. A pressed
    // key stays down until the caller releases it.
    void Key(uint32_t keysym, bool press) { XTestFakeKeyEvent(m_tester, XKeysymToKeycode(m_tester, keysym), press, CurrentTime); }

    // Declared first and so destroyed last: the back end is destroyed while its server still
    // exists.
    Vesk::TestSupport::CXvfbServer m_server;
    CX11Backend m_backend;
    CNativeLoop m_loop;
    CRecorder m_recorder;
    Display* m_tester = nullptr;
    NativeWindowId m_window = 0;
};

} // namespace

TEST_F(X11Backend, PaintsTheWindowAndReceivesAClickThroughTheServer)
{
    cairo_t* cr = cairo_create(m_backend.GetWindowSurface(m_window));
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    m_backend.FlushWindow(m_window);
    // The drawing reaches the server on the back end's own connection: wait until this one sees it.
    const auto pixel = [&] {
        // Fetches a single pixel anew at each check. A failed fetch counts as 0, which is not the
        // red waited for, so the polling goes on.
        XImage* image = XGetImage(m_tester, static_cast<::Window>(m_window), 10, 10, 1, 1, AllPlanes, ZPixmap);
        const unsigned long value = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
        if (image)
            XDestroyImage(image);
        return value;
    };
    EXPECT_TRUE(Pump([&] { return pixel() == 0xFF0000u; })) << std::hex << pixel();

    ASSERT_TRUE(SendAndWait(
        [&] {
            // Both clicks are sent back to back at the same spot, so the second is counted as a
            // double click: the click counts are 1, then 2.
            for (int i = 0; i < 2; ++i) {
                XTestFakeButtonEvent(m_tester, 1, True, CurrentTime);
                XTestFakeButtonEvent(m_tester, 1, False, CurrentTime);
            }
        },
        ENativeEventType::LeftMouseUp, 2));
    std::vector<int> clickCounts;
    for (auto const& event : m_recorder.events) {
        if (event.type != ENativeEventType::LeftMouseDown)
            continue;
        EXPECT_EQ(event.window, m_window);
        EXPECT_EQ(event.locationX, 50);
        // The pointer is 30 below the top of a window 100 high, whose last row is 99, so the event
        // carries 69.
        EXPECT_EQ(event.locationY, 99 - 30); // bottom-left origin
        // X numbers the left button 1; the event numbers it 0.
        EXPECT_EQ(event.buttonNumber, 0);
        clickCounts.push_back(event.clickCount);
    }
    EXPECT_EQ(clickCounts, (std::vector<int>{1, 2}));
}

TEST_F(X11Backend, KeysAndWheelStepsThroughTheServerReadLikeTheTable)
{
    int checked = 0;
    for (auto const& c : Vesk::TestSupport::kKeyMappingCases) {
        // Only keys the server's keymap has, with no modifier or Shift alone.
        bool const shifted = c.state == X11State::kShift;
        if ((c.state != 0 && !shifted) || XKeysymToKeycode(m_tester, c.keysym) == 0)
            continue;
        KeyCode const code = XKeysymToKeycode(m_tester, c.keysym);
        // One key code carries several symbols. If a row asked for a small letter with Shift,
        // level 1 would give the capital instead, so the row is skipped: the key press could not
        // produce its symbol.
        if (XkbKeycodeToKeysym(m_tester, code, 0, shifted ? 1 : 0) != c.keysym)
            continue;
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SendAndWait(
            [&] {
                // Shift goes down before the key and up after it, so that the key event carries
                // the modifier and the next row starts without it.
                if (shifted)
                    Key(Keysym::kShiftL, true);
                Key(c.keysym, true);
                Key(c.keysym, false);
                if (shifted)
                    Key(Keysym::kShiftL, false);
            },
            ENativeEventType::KeyUp));
        const NativeEvent* down = m_recorder.Find(ENativeEventType::KeyDown);
        ASSERT_NE(down, nullptr);
        // Wraps the recorded event as the argument of a keyDown: call, the form COSXKeyEvent
        // reads. It points into the recorder, so it is used up before the next row clears the
        // list.
        Private::COSXNativeNSEvent call(nullptr, "keyDown:", down);
        Vesk::TestSupport::ExpectKeyCase(c, Private::COSXKeyEvent(call));
        ++checked;
    }
    // Without this the test would pass even if every row had been skipped.
    EXPECT_GE(checked, 10);

    // X reports wheel steps as clicks of buttons: 4 must read as a delta of 1, and 5 as -1.
    for (auto [button, steps] : {std::pair{4, 1}, std::pair{5, -1}}) {
        ASSERT_TRUE(SendAndWait(
            [&, button = button] {
                XTestFakeButtonEvent(m_tester, static_cast<unsigned>(button), True, CurrentTime);
                XTestFakeButtonEvent(m_tester, static_cast<unsigned>(button), False, CurrentTime);
            },
            ENativeEventType::ScrollWheel));
        Private::COSXNativeNSEvent call(nullptr, "scrollWheel:", m_recorder.Find(ENativeEventType::ScrollWheel));
        EXPECT_EQ(Private::COSXMouseWheelEvent(call).GetDelta(), steps);
    }
}

TEST_F(X11Backend, BothControlKeysAreTheCommandModifier)
{
    for (uint32_t keysym : {Keysym::kControlL, Keysym::kControlR}) {
        if (XKeysymToKeycode(m_tester, keysym) == 0)
            continue;
        // Only the press is sent, so the key is still held while the checks below run.
        ASSERT_TRUE(SendAndWait([&] { Key(keysym, true); }, ENativeEventType::FlagsChanged));
        const NativeEvent* change = m_recorder.Find(ENativeEventType::FlagsChanged);
        EXPECT_NE(change->modifierFlags & ModifierFlags::kCommand, 0u) << keysym;
        // IsModifierKeyDown is given no back end, so this one is installed globally for the query
        // and removed right after; no pointer to the fixture's member stays behind.
        SetNativeBackend(&m_backend);
        EXPECT_TRUE(IsModifierKeyDown(2)) << keysym;
        SetNativeBackend(nullptr);
        // The release has to arrive before the next round, or the second key would be tested with
        // the first still down.
        ASSERT_TRUE(SendAndWait([&] { Key(keysym, false); }, ENativeEventType::FlagsChanged));
    }
}

TEST_F(X11Backend, ThePointerPositionIsTheServersWithATopLeftOrigin)
{
    int x = -1, y = -1;
    ASSERT_TRUE(m_backend.GetPointerPosition(x, y));
    EXPECT_EQ(x, 50);
    // The 30 comes back as it was sent, counted from the top, whereas the click test reads the
    // same spot as 69 from the bottom.
    EXPECT_EQ(y, 30);
    // The cursor is given back through Release, not delete, so the unique_ptr needs a deleter of
    // its own.
    std::unique_ptr<CNativeCursor, void (*)(CNativeCursor*)> cursor(CNativeCursor::Create(ECursorShape::IBeam),
                                                                    [](CNativeCursor* c) { c->Release(); });
    m_backend.ShowCursor(*cursor); // shown on the window and on windows made later
    EXPECT_NE(m_backend.CreateWindow(20, 20, "later"), 0u);
}
