// The reference dialog in real X11 windows under a private Xvfb server, as a user meets it: tabs,
// buttons, an edit box and a drop-down list whose pop-up is open at its control, and a tooltip
// shown over the OK button. The screen is grabbed, checked and written as a PNG into the test
// temporary folder for a person to look at.
#include <gtest/gtest.h>
// Xlib's macros after the test framework's headers.
#include "framework/datamodel/CCaptureText.h"
#include "framework/gui/controls/CButton.h"
#include "framework/gui/controls/CDropDownList.h"
#include "framework/gui/controls/CTabWidget.h"
#include "framework/gui/controls/CTextEditBoxBase.h"
#include "framework/gui/controls/CTooltipBase.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CMenuPopupWindow.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CToolTipPresenter.h"
#include "framework/gui/native/CX11Backend.h"
#include "framework/gui/windows/CFrameWindow.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/gui/CFilledWidget.h"
#include "tests/support/gui/X11WindowGrab.h"
#include <X11/Xlib.h>
#include <cairo.h>
#include <cmath>
#include <string>

using namespace Vesk;
using namespace Vesk::GUI;
using namespace Vesk::GUI::Native;
using namespace Vesk::GUI::Widgets;
using TestSupport::CFilledWidget;
using TestSupport::PixelAt;
using namespace std::chrono_literals;

namespace {

template <class T>
void Place(T& control, int x, int y, int width, int height)
{
    (void)control.SetPosition({x, y});
    control.SetSize({width, height});
}

// The dialog at (40, 40) on the screen, 360 x 240.
struct CReferenceDialog {
    CFrameWindow window;
    CFilledWidget back{Core::CColor{236, 236, 236}};
    CTabWidget tabs;
    CFilledWidget mixer{Core::CColor{246, 246, 246}};
    CFilledWidget effects{Core::CColor{246, 246, 246}};
    DataModel::CCaptureText name{"Master bus"};
    CTextEditBoxBase edit{name};
    CDropDownList rate;
    CButton ok;
    CButton cancel;
    DataModel::CCaptureText tip{"Apply the settings"};
    CTooltipBase tooltip{&tip, false, false};

    bool Build()
    {
        window.SetPosition({40, 40});
        window.SetTitle("Lumbra reference dialog");
        back.SetSize({360, 240});
        window.SetContent(&back, false);
        if (!window.CreateNative(nullptr))
            return false;
        Place(tabs, 10, 10, 340, 170);
        Place(ok, 270, 200, 80, 25);
        Place(cancel, 180, 200, 80, 25);
        ok.SetText("OK");
        ok.SetDefault(true);
        cancel.SetText("Cancel");
        for (CWidget* control : std::initializer_list<CWidget*>{&tabs, &ok, &cancel}) {
            if (!control->CreateInWidget(&back))
                return false;
        }
        tabs.AddTab(&mixer, "Mixer");
        tabs.AddTab(&effects, "Effects");
        Place(edit, 20, 20, 200, 23);
        Place(rate, 20, 60, 120, 25);
        if (!edit.CreateInWidget(&mixer) || !rate.CreateInWidget(&mixer) || !tooltip.CreateInWidget(&ok))
            return false;
        for (const char* item : {"44.1 kHz", "48 kHz", "96 kHz"})
            (void)rate.AddItem(item);
        rate.SelectItem(1);
        window.Show(true);
        return true;
    }
    ~CReferenceDialog()
    {
        tooltip.Destroy();
        window.SetContent(nullptr, false);
        window.Destroy();
    }
    [[nodiscard]] CNativeWindow& Native() const { return *static_cast<CNativeWindow*>(window.GetNativeHandle()); }
};

// Colours equal within rounding (2 per channel).
bool IsNear(uint32_t pixel, uint32_t expected)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > 2)
            return false;
    }
    return true;
}

// The screen's top-left part, 0xRRGGBB, in a new image surface.
cairo_surface_t* GrabScreen(Display* display)
{
    return TestSupport::GrabX11Window(display, DefaultRootWindow(display), 480, 360);
}

} // namespace

TEST(X11ReferenceDialog, TheDropDownOpensAtItsControlAndATooltipShows)
{
    TestSupport::CXvfbServer server;
    if (!server.Start())
        GTEST_SKIP() << server.GetFailure();
    CX11Backend backend;
    ASSERT_TRUE(backend.Open(server.GetDisplayName().c_str()));
    CNativeLoop& loop = CNativeLoop::Main();
    CBackendWindows windows(backend, loop);
    TestSupport::CFakeTimerProvider timers;
    windows.GetToolTips().SetTimerProvider(&timers);
    CReferenceDialog dialog;
    ASSERT_TRUE(dialog.Build());
    const NativeWindowId id = dialog.Native().GetBackendWindow();
    ASSERT_TRUE(loop.RunUntil([&] { return backend.IsWindowShown(id); }, 30s));
    Display* display = XOpenDisplay(server.GetDisplayName().c_str());
    ASSERT_NE(display, nullptr);

    // A press on the drop-down list (the mixer page starts at the tab widget's content area).
    int left = 0, top = 0, right = 0, bottom = 0;
    dialog.tabs.GetContentInsets(left, top, right, bottom);
    const double controlX = 10 + left + 20;
    const double controlY = 10 + top + 60;
    NativeEvent press;
    press.type = ENativeEventType::LeftMouseDown;
    press.window = id;
    press.locationX = controlX + 10;
    press.locationY = 240 - 1 - (controlY + 10);
    press.clickCount = 1;
    windows.GetDispatcher().HandleNativeEvent(press);

    // While the pop-up runs: the pointer rests over OK, then the screen is grabbed once both show.
    CNativeMenu* menu = dialog.rate.GetNativeMenu();
    bool toolTipAsked = false;
    cairo_surface_t* screen = nullptr;
    double popupX = 0.0;
    double popupY = 0.0;
    int tries = 0;
    const auto timer = loop.AddTimer(
        0.005,
        [&] {
            CMenuPopupWindow* popup = menu->GetPopupWindow();
            if (!popup || screen)
                return;
            if (!toolTipAsked) {
                windows.GetToolTips().PointerMoved(dialog.Native(), 300, 240 - 1 - 210);
                timers.Tick();
                toolTipAsked = true;
                return;
            }
            popup->GetWindow().GetScreenOrigin(popupX, popupY);
            CNativeWindow* tipWindow = windows.GetToolTips().GetToolTipWindow();
            cairo_surface_t* probe = GrabScreen(display);
            double tipX = 0.0;
            double tipY = 0.0;
            if (tipWindow)
                tipWindow->GetScreenOrigin(tipX, tipY);
            const bool shown = probe && tipWindow &&
                               PixelAt(probe, static_cast<int>(popupX) + 5, static_cast<int>(popupY) + 25) == 0x3064D2u &&
                               IsNear(PixelAt(probe, static_cast<int>(tipX) + 3, static_cast<int>(tipY) + 3), 0xFFFFE0u);
            // A bounded wait: a pop-up that never shows right still ends, and the test fails.
            if (shown || ++tries > 4000) {
                screen = probe;
                menu->Dismiss();
            } else if (probe) {
                cairo_surface_destroy(probe);
            }
        },
        kCommonRunLoopModes);
    EXPECT_TRUE(loop.RunUntil([&] { return screen != nullptr && !menu->GetPopupWindow(); }, 60s));
    EXPECT_LE(tries, 4000) << "the pop-up's highlighted row and the tooltip never showed together";
    loop.RemoveTimer(timer);
    XCloseDisplay(display);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(windows.GetToolTips().GetText(), "Apply the settings");
    EXPECT_EQ(popupX, 40.0 + controlX) << "the pop-up opens at the control";
    EXPECT_NEAR(popupY + 20.0 + 10.0, 40.0 + controlY + 12.5, 1.0) << "the current row over the control";
    const std::string path = ::testing::TempDir() + "lumbra-reference-dialog.png";
    EXPECT_EQ(cairo_surface_write_to_png(screen, path.c_str()), CAIRO_STATUS_SUCCESS) << path;
    cairo_surface_destroy(screen);
    windows.GetToolTips().Hide();
    (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, 10s);
}
