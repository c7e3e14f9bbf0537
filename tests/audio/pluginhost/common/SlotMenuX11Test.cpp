// The slot menu under a private Xvfb server: it pops up in an X11 window of our own over the skin
// widget, and a click sent through the server (XTest) on "Bypass" bypasses the slot's plug-in.
#include <gtest/gtest.h>
// Xlib's macros after the test framework's headers.
#include "audio/pluginhost/common/CLoadAudioPluginActionFactory.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CMenuPopupWindow.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CX11Backend.h"
#include "framework/gui/windows/CFrameWindow.h"
#include "tests/audio/pluginhost/common/SlotActionTestKit.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/gui/CFilledWidget.h"
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <chrono>

namespace Vesk::Audio::PluginHost {
namespace {

using namespace GUI::Native;
using namespace std::chrono_literals;

// Execute() does not return until the menu has closed, so the test cannot click after calling it.
// A loop timer set up beforehand plays the user from inside the menu's run: it waits for the
// popup, checks its window and clicks.
TEST(SlotMenuX11, PopsUpAsOurWindowAndAClickOnBypassBypassesTheSlot)
{
    TestSupport::CXvfbServer server;
    if (!server.Start())
        GTEST_SKIP() << server.GetFailure();
    CX11Backend backend;
    ASSERT_TRUE(backend.Open(server.GetDisplayName().c_str()));
    CNativeLoop& loop = CNativeLoop::Main();
    CBackendWindows windows(backend, loop);
    // A second connection to the same server stands for the user: its input reaches the backend
    // through the server, as events from outside the program.
    Display* tester = XOpenDisplay(server.GetDisplayName().c_str());
    ASSERT_NE(tester, nullptr);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(tester, &eventBase, &errorBase, &major, &minor));

    // The skin widget: the content of a window at (20, 20).
    TestSupport::CFilledWidget skin(Core::CColor{200, 200, 200});
    skin.SetSize({300, 200});
    GUI::CFrameWindow window;
    window.SetPosition({20, 20});
    window.SetContent(&skin, false);
    ASSERT_TRUE(window.CreateNative(nullptr));
    auto& native = *static_cast<CNativeWindow*>(window.GetNativeHandle());
    // Mapping is asynchronous in X, so the loop has to run until the server has shown the window.
    ASSERT_TRUE(loop.RunUntil([&] { return backend.IsWindowShown(native.GetBackendWindow()); }, 30s));
    // With the window at (20, 20) and the skin 300 by 200, screen point (80, 80) lies over the
    // skin.
    XTestFakeMotionEvent(tester, -1, 80, 80, CurrentTime);
    // XSync waits until the server has handled the motion, so the pointer is in place before the
    // menu opens.
    XSync(tester, False);

    TestSupport::SSlotModelFixture model;
    model.PublishParam("dsp.sample_rate", 48000.0, 0.0, 1e6);
    model.PublishParam("alive", 1.0);
    DataModel::Objects::CCaptureParam& bypass = model.PublishParam("bypass", 0.0);
    // The raw pointer is read again after the menu has closed, to check the processor's bypass
    // state.
    auto* plugin = new TestSupport::CFakeAudioPlugin(2, 2);
    model.PublishSlot("slot").SetValue(TestSupport::CTestSlotValue(plugin));
    auto* face = new Runtime::CDynamicObject();
    (void)face->AddMember(new Core::TOwnership<GUI::IWidget>(&skin, false), "{38101C8C-BF9A-4DC9-A467-2ED34D14D7CB}");
    (void)model.model->GetObjects().Add("veskUI.widget", face, true);
    CLoadAudioPluginActionFactory factory(nullptr, nullptr);
    std::unique_ptr<AppEngine::ICustomAction> action(
        factory.CreateAction(model.Attributes({{"plugin_property_id", "slot"}, {"plugin_bypass_param_id", "bypass"}})));
    ASSERT_TRUE(model.Connect(*action));

    // Once the popup's own window is shown by the server, the pointer goes to "Bypass" and clicks.
    bool clicked = false;
    bool ownTopLevel = false;
    int tries = 0;
    // The timer runs in the common modes so that it also ticks while the popup runs the loop.
    const auto timer = loop.AddTimer(
        0.005,
        [&] {
            CNativeMenu* menu = native.GetPopupMenu();
            CMenuPopupWindow* popup = menu != nullptr ? menu->GetPopupWindow() : nullptr;
            // Before the menu opens there is no popup, and after the click nothing more may be
            // sent.
            if (popup == nullptr || clicked)
                return;
            const NativeWindowId id = popup->GetWindow().GetBackendWindow();
            // Only ticks with a popup count: 4000 of them at 5 ms make about 20 seconds.
            if (++tries > 4000) {
                menu->Dismiss(); // a bounded wait: the test fails instead of hanging
                return;
            }
            if (id == 0 || !backend.IsWindowShown(id))
                return;
            XWindowAttributes attributes;
            ::Window root = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;
            if (XGetWindowAttributes(tester, static_cast<::Window>(id), &attributes) != 0 &&
                XQueryTree(tester, static_cast<::Window>(id), &root, &parent, &children, &count) != 0) {
                // A direct child of the root is a top-level window, and override_redirect keeps a
                // window manager from placing or framing it.
                ownTopLevel = attributes.map_state == IsViewable && attributes.override_redirect == True && parent == root;
                if (children != nullptr)
                    XFree(children);
            }
            int bypassRow = -1;
            for (int i = 0; i < menu->GetItemCount(); ++i) {
                if (menu->GetItem(i)->title == "Bypass")
                    bypassRow = i;
            }
            // ASSERT leaves only this lambda. A missing row fails again on each tick until the
            // bound above dismisses the menu.
            ASSERT_GE(bypassRow, 0);
            double top = 0.0, height = 0.0, x = 0.0, y = 0.0;
            popup->GetRow(bypassRow, top, height);
            popup->GetWindow().GetScreenOrigin(x, y);
            // The target is 12 pixels into the row and halfway down it: a window at y 100 with a
            // row at 24, 20 high, gives 134.
            XTestFakeMotionEvent(tester, -1, static_cast<int>(x + 12), static_cast<int>(y + top + height / 2), CurrentTime);
            // XTest takes a delay as its last argument; CurrentTime is 0, so press and release
            // follow at once.
            XTestFakeButtonEvent(tester, 1, True, CurrentTime);
            XTestFakeButtonEvent(tester, 1, False, CurrentTime);
            XSync(tester, False);
            clicked = true;
        },
        kCommonRunLoopModes);
    action->Execute(); // the popup runs until the click chose its item
    // The callback holds references to this function's locals, so it has to go before they do.
    loop.RemoveTimer(timer);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(ownTopLevel) << "the popup is a top-level, override-redirect window of ours";
    EXPECT_TRUE(plugin->processor.IsBypassed());
    EXPECT_EQ(bypass.GetValue(), 1.0);
    EXPECT_EQ(native.GetPopupMenu(), nullptr);

    action->Disconnect();
    XCloseDisplay(tester);
    // The skin is a local of the test, so the window lets go of it before being destroyed; the
    // loop then runs until its queue is empty.
    window.SetContent(nullptr, false);
    window.Destroy();
    (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, 10s);
}

} // namespace
} // namespace Vesk::Audio::PluginHost
