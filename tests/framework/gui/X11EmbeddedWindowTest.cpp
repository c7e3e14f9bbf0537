// Windows of ours inside windows of another client under a private Xvfb server, as a plug-in
// editor lives in a host's window: the editors share one connection that lives as long as one of
// them is embedded, an id that is no window is refused, and a host that destroys its window before
// the editor closes neither ends the process nor leaves the connection open.
#include <gtest/gtest.h>
// Xlib's macros after the test framework's headers.
#include "framework/gui/native/CEmbeddedWindow.h"
#include "framework/gui/native/CEmbeddingConnection.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CX11Backend.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CXvfbServer.h"
#include <X11/Xlib.h>

using namespace Vesk;
using namespace Vesk::GUI::Native;
using namespace std::chrono_literals;

namespace {

// The host: a client of its own with its top-level windows.
class X11EmbeddedWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_server.Start())
            GTEST_SKIP() << m_server.GetFailure();
        m_display = std::make_unique<TestSupport::CScopedEnvironment>("DISPLAY", m_server.GetDisplayName().c_str());
        m_host = XOpenDisplay(m_server.GetDisplayName().c_str());
        ASSERT_NE(m_host, nullptr);
    }
    void TearDown() override
    {
        if (m_host != nullptr)
            XCloseDisplay(m_host);
    }
    ::Window MakeHostWindow()
    {
        const ::Window window = XCreateSimpleWindow(m_host, DefaultRootWindow(m_host), 0, 0, 200, 100, 0, 0, 0);
        XMapWindow(m_host, window);
        XSync(m_host, False);
        return window;
    }
    unsigned CountChildren(::Window window)
    {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(m_host, window, &root, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            XFree(children);
        return count;
    }
    static void Serve()
    {
        for (int pass = 0; pass < 20; ++pass)
            CEmbeddingConnection::Serve();
    }
    // The server orders no requests across clients: what the editors sent on their connection is
    // done, as the host sees it, once that connection has made a round trip (the host's own says
    // nothing of it).
    static void SyncEditors()
    {
        const std::shared_ptr<CEmbeddingConnection> open = CEmbeddingConnection::Acquire();
        ASSERT_NE(open, nullptr);
        XSync(open->GetBackend().GetDisplay(), False);
    }

    TestSupport::CXvfbServer m_server;
    std::unique_ptr<TestSupport::CScopedEnvironment> m_display;
    Display* m_host = nullptr;
};

TEST_F(X11EmbeddedWindow, EditorsShareOneConnectionThatClosesWithTheLast)
{
    CNativeLoop::Main().BindToCurrentThread();
    const ::Window first = MakeHostWindow();
    const ::Window second = MakeHostWindow();
    CEmbeddedWindow a;
    CEmbeddedWindow b;
    EXPECT_EQ(CEmbeddingConnection::GetOpenDescriptor(), -1);
    ASSERT_TRUE(a.Embed(first, 120, 80));
    const int descriptor = CEmbeddingConnection::GetOpenDescriptor();
    EXPECT_GE(descriptor, 0);
    ASSERT_TRUE(b.Embed(second, 120, 80));
    EXPECT_EQ(CEmbeddingConnection::GetOpenDescriptor(), descriptor);
    Serve();
    EXPECT_EQ(CountChildren(first), 1u);
    EXPECT_EQ(CountChildren(second), 1u);
    a.Unembed();
    SyncEditors();
    EXPECT_EQ(CountChildren(first), 0u);
    EXPECT_EQ(CEmbeddingConnection::GetOpenDescriptor(), descriptor);
    b.Unembed();
    EXPECT_EQ(CEmbeddingConnection::GetOpenDescriptor(), -1);
    XSync(m_host, False);
    EXPECT_EQ(CountChildren(second), 0u);
}

TEST_F(X11EmbeddedWindow, AnIdThatIsNoWindowIsRefused)
{
    CNativeLoop::Main().BindToCurrentThread();
    CEmbeddedWindow window;
    EXPECT_FALSE(window.Embed(0, 120, 80));
    EXPECT_FALSE(window.Embed(0x7FFFFF, 120, 80));
    EXPECT_FALSE(window.IsEmbedded());
    EXPECT_EQ(CEmbeddingConnection::GetOpenDescriptor(), -1);
}

TEST_F(X11EmbeddedWindow, AHostWindowDestroyedFirstEndsNothing)
{
    CNativeLoop::Main().BindToCurrentThread();
    const ::Window host = MakeHostWindow();
    CEmbeddedWindow window;
    ASSERT_TRUE(window.Embed(host, 120, 80));
    Serve();
    XDestroyWindow(m_host, host);
    XSync(m_host, False);
    // Our window went with the host's: painting it and closing it fail on the server, quietly.
    window.GetContentView()->SetNeedsDisplay(true);
    Serve();
    window.Unembed();
    EXPECT_EQ(CEmbeddingConnection::GetOpenDescriptor(), -1);
    // The next editor embeds as if nothing had happened.
    const ::Window next = MakeHostWindow();
    ASSERT_TRUE(window.Embed(next, 120, 80));
    Serve();
    EXPECT_EQ(CountChildren(next), 1u);
}

} // namespace
