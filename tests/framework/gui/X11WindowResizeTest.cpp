// A frame window in a real X11 window under a private Xvfb server: the sizes the toolkit asks for
// come back from the server as configure events, which must not be taken for user resizes, and a
// burst of resizes from outside must leave the server's window, the toolkit window and its content
// at the last size with nothing still running.
#include <gtest/gtest.h>
// Xlib's macros after the test framework's headers.
#include "framework/core/events/ICommand.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CX11Backend.h"
#include "framework/gui/windows/CFrameWindow.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/gui/CFilledWidget.h"
#include <X11/Xlib.h>

using namespace Vesk;
using namespace Vesk::GUI::Native;
using namespace std::chrono_literals;

namespace {

// Counts the window's size notifications and, like a layout would, fits the content to the window.
class CFollowSize : public Core::ICommand {
public:
    CFollowSize(GUI::CFrameWindow& window, TestSupport::CFilledWidget& content) : m_window(window), m_content(content) {}
    void Execute() override
    {
        ++count;
        m_content.SetSize(m_window.GetSize());
    }
    int count = 0;

private:
    GUI::CFrameWindow& m_window;
    TestSupport::CFilledWidget& m_content;
};

class X11WindowResize : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_server.Start())
            GTEST_SKIP() << m_server.GetFailure();
        ASSERT_TRUE(m_backend.Open(m_server.GetDisplayName().c_str()));
        m_windows = std::make_unique<CBackendWindows>(m_backend, m_loop);
        m_content.SetSize({120, 80});
        m_window.SetContent(&m_content, false);
        m_window.GetSizeChangedEvent().AddListenerRef(m_follow);
    }
    void TearDown() override
    {
        m_window.GetSizeChangedEvent().RemoveListenerRef(m_follow);
        m_window.SetContent(nullptr, false);
        m_window.Destroy();
        (void)m_loop.RunUntil([&] { return m_loop.GetQueuedCount() == 0; }, 10s);
        m_windows.reset();
    }
    [[nodiscard]] NativeWindowId Id() const
    {
        return static_cast<CNativeWindow*>(m_window.GetNativeHandle())->GetBackendWindow();
    }
    // Round trips to the server, each followed by handling what it sent (a bounded number of
    // passes: a feedback loop answers every pass with new requests and new events).
    void Settle()
    {
        Display* display = m_backend.GetDisplay();
        for (int round = 0; round < 4; ++round) {
            XSync(display, False);
            for (int pass = 0; pass < 50 && XPending(display) > 0; ++pass)
                (void)m_loop.RunOnce(0ms);
        }
    }
    [[nodiscard]] Core::C2DSize ServerSize()
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_backend.GetDisplay(), static_cast<::Window>(Id()), &attributes);
        return {attributes.width, attributes.height};
    }
    // Nothing runs on its own once the window has settled.
    void ExpectQuiet()
    {
        Settle();
        const int before = m_follow.count;
        Settle();
        EXPECT_EQ(m_follow.count, before);
    }

    // The loop is bound to this thread (GUI tests run on the main thread).
    CNativeLoop& m_loop = CNativeLoop::Main();
    TestSupport::CXvfbServer m_server;
    CX11Backend m_backend;
    std::unique_ptr<CBackendWindows> m_windows;
    GUI::CFrameWindow m_window;
    TestSupport::CFilledWidget m_content{Core::CColor{40, 200, 60}};
    CFollowSize m_follow{m_window, m_content};
};

void ExpectSize(const Core::C2DSize& size, int width, int height)
{
    EXPECT_EQ(size.width, width);
    EXPECT_EQ(size.height, height);
}

} // namespace

TEST_F(X11WindowResize, AWindowPlacedBeforeCreationKeepsItsSize)
{
    m_window.SetPosition({50, 60});
    ASSERT_TRUE(m_window.CreateNative(nullptr));
    m_window.Show(true);
    ASSERT_TRUE(m_loop.RunUntil([&] { return m_backend.IsWindowShown(Id()); }, 30s));
    ExpectQuiet();
    EXPECT_LE(m_follow.count, 1); // the fit to the content, nothing echoed back
    ExpectSize(ServerSize(), 120, 80);
    ExpectSize(m_window.GetSize(), 120, 80);
    ExpectSize(m_content.GetSize(), 120, 80);
}

TEST_F(X11WindowResize, ABurstOfOutsideResizesEndsAtTheLastSize)
{
    ASSERT_TRUE(m_window.CreateNative(nullptr));
    m_window.Show(true);
    ASSERT_TRUE(m_loop.RunUntil([&] { return m_backend.IsWindowShown(Id()); }, 30s));
    Display* user = XOpenDisplay(m_server.GetDisplayName().c_str());
    ASSERT_NE(user, nullptr);
    for (int step = 0; step < 300; ++step) {
        XResizeWindow(user, static_cast<::Window>(Id()), static_cast<unsigned>(100 + step % 97),
                      static_cast<unsigned>(60 + step % 53));
        XFlush(user);
        if (step % 3 == 0)
            (void)m_loop.RunOnce(0ms); // the toolkit answers while the user still drags
    }
    XResizeWindow(user, static_cast<::Window>(Id()), 260, 170);
    XSync(user, False);
    XCloseDisplay(user);
    ExpectQuiet();
    ExpectSize(ServerSize(), 260, 170);
    ExpectSize(m_window.GetSize(), 260, 170);
    ExpectSize(m_content.GetSize(), 260, 170);
}
