// The skin's timers run only while its window can be seen: a real X11 window under a private Xvfb
// server stops them when another client unmaps it (as a window manager does when it minimises a
// window) and starts them again when it is mapped; windows of an offscreen back end that shows
// them to nobody (a program without a display) never start them.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "framework/appengine/ui/CGUISkinWidget.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "framework/gui/native/CX11Backend.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>

using namespace Vesk;
using namespace std::chrono_literals;

namespace {

constexpr const char* kSkin = R"(<SKIN><MODEL><PARAM id="gain" max="1"/></MODEL></SKIN>)";

// A window of the back end with a skin widget open in it and a timer of the skin's that counts
// its ticks.
class CSkinInBackendWindow {
public:
    explicit CSkinInBackendWindow(GUI::Native::INativeBackend& backend)
        : m_windows(backend, GUI::Native::CNativeLoop::Main()), m_window(&m_content)
    {
        m_content.SetFrame({0, 0, 320, 240});
        m_id = m_windows.AddWindow(m_window, 320, 240, "Lumbra skin timers test");
        m_widget.SetSize({320, 240});
    }
    ~CSkinInBackendWindow()
    {
        if (m_timers != nullptr)
            m_timers->RemoveTimer(&m_tick, false);
        m_widget.UnloadSkin();
        if (m_widget.IsCreated())
            m_widget.Destroy();
        m_windows.RemoveWindow(m_window, m_id);
    }
    bool Open()
    {
        m_window.SetShown(true);
        if (!m_widget.LoadSkinString(kSkin, nullptr, 1.0) || !m_widget.OpenInNativeView(&m_content))
            return false;
        m_timers = m_widget.GetSkinUI().GetModel().GetTimerProvider();
        m_timers->AddTimer(10, &m_tick);
        return true;
    }
    AppEngine::CGUISkinWidget& Widget() { return m_widget; }
    GUI::Native::NativeWindowId Id() const { return m_id; }
    int Ticks() const { return m_ticks; }

private:
    GUI::Native::CBackendWindows m_windows;
    GUI::Native::CNativeView m_content;
    GUI::Native::CNativeWindow m_window;
    GUI::Native::NativeWindowId m_id = 0;
    AppEngine::CGUISkinWidget m_widget;
    System::ITimerProvider* m_timers = nullptr;
    int m_ticks = 0;
    TestSupport::CFunctionCommand m_tick{[this] { ++m_ticks; }};
};

bool Pump(const std::function<bool()>& condition)
{
    return GUI::Native::CNativeLoop::Main().RunUntil(condition, 30s);
}

TEST(SkinWidgetTimers, StopWhileTheX11WindowIsUnmappedAndRunAgainWhenItIsMapped)
{
    TestSupport::CXvfbServer server;
    if (!server.Start())
        GTEST_SKIP() << server.GetFailure();
    GUI::Native::CX11Backend backend;
    ASSERT_TRUE(backend.Open(server.GetDisplayName().c_str()));
    GUI::Native::CNativeLoop& loop = GUI::Native::CNativeLoop::Main();
    TestSupport::CRecordingMessageBoxes boxes;
    {
        CSkinInBackendWindow skin(backend);
        ASSERT_TRUE(skin.Open());
        ASSERT_TRUE(Pump([&] { return skin.Widget().AreTimersRunning() && skin.Ticks() > 2; }));

        Display* other = XOpenDisplay(server.GetDisplayName().c_str());
        ASSERT_NE(other, nullptr);
        XUnmapWindow(other, static_cast<::Window>(skin.Id()));
        XSync(other, False);
        EXPECT_TRUE(Pump([&] { return !skin.Widget().AreTimersRunning(); })) << "minimised: no refresh";
        const int ticks = skin.Ticks();
        (void)loop.RunUntil([] { return false; }, 100ms);
        EXPECT_EQ(skin.Ticks(), ticks);

        XMapWindow(other, static_cast<::Window>(skin.Id()));
        XSync(other, False);
        EXPECT_TRUE(Pump([&] { return skin.Widget().AreTimersRunning() && skin.Ticks() > ticks; }));
        XCloseDisplay(other);
    }
}

TEST(SkinWidgetTimers, NeverRunOnAnOffscreenBackEndThatShowsItsWindowsToNobody)
{
    TestSupport::CRecordingMessageBoxes boxes;
    for (const bool unseen : {false, true}) {
        SCOPED_TRACE(unseen ? "unseen" : "seen");
        GUI::Native::COffscreenBackend backend;
        backend.SetUnseen(unseen);
        CSkinInBackendWindow skin(backend);
        ASSERT_TRUE(skin.Open());
        EXPECT_TRUE(skin.Widget().IsStarted());
        EXPECT_EQ(skin.Widget().AreTimersRunning(), !unseen);
    }
}

} // namespace
