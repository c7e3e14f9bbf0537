// Every drawn control in a real X11 window under a private Xvfb server: painted, grabbed back from
// the server, spot-checked and written as a PNG (into the build tree) for a person to look at.
#include <gtest/gtest.h>
// Xlib's macros after the test framework's headers.
#include "framework/datamodel/CCaptureText.h"
#include "framework/gui/controls/CButton.h"
#include "framework/gui/controls/CCheckBoxBase.h"
#include "framework/gui/controls/CDropDownList.h"
#include "framework/gui/controls/CScrollablePane.h"
#include "framework/gui/controls/CTabWidget.h"
#include "framework/gui/controls/CTextEditBoxBase.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/NativeEvent.h"
#include "tests/support/gui/CFilledWidget.h"
#include "tests/support/gui/CX11TestWindow.h"
#include "tests/support/gui/X11WindowGrab.h"
#include <chrono>

using namespace Vesk;
using namespace Vesk::GUI;
using namespace Vesk::GUI::Native;
using namespace Vesk::GUI::Widgets;
using namespace std::chrono_literals;
using TestSupport::CFilledWidget;

namespace {

// Builds a panel with one of each control, paints it into a window of a real X server and compares
// single pixels of the picture read back. CControlsPanel places, creates and fills the controls,
// and CCheckBox supplies the click handler its base class asks for. The native window is bound to
// the back end before the panel is built and displayed. A second connection then polls the server
// until the document's colour appears, and only then is the picture taken. A missing server skips
// the test, while other failures to open the window fail it.
class CCheckBox : public CCheckBoxBase, IButtonEventsHandler {
public:
    explicit CCheckBox(bool push) : CCheckBoxBase(push) {}
    // Destroy runs here while the object is still a full CCheckBox; from the base destructor a
    // call to GetEventsHandler would no longer reach the override.
    ~CCheckBox() override { Destroy(); }
    IButtonEventsHandler* GetEventsHandler() override { return this; }
    void OnClick() override {}
};

// A template, so the calls go to the members of the control's own type and not through a common
// base.
template <class T>
void Place(T& control, int x, int y, int width, int height)
{
    (void)control.SetPosition({x, y});
    control.SetSize({width, height});
}

// One of each control on a grey panel.
struct CControlsPanel {
    // 236, 236, 236 is the 0xECECEC looked for at (4, 4); likewise the page's colour below is
    // 0x78AA78 and the document's 0xC88C5A. A change here must be made in the pixel checks too.
    CFilledWidget back{Core::CColor{236, 236, 236}};
    CButton ok;
    CButton cancel;
    CCheckBox loop{false};
    CCheckBox solo{true};
    CDropDownList rate;
    // Declared before the edit box, which is bound to it and so must be destroyed first.
    DataModel::CCaptureText name{"Master bus"};
    CTextEditBoxBase edit{name};
    CTabWidget tabs;
    CFilledWidget page{Core::CColor{120, 170, 120}};
    CFilledWidget otherPage{Core::CColor{90, 90, 200}};
    // Content the pane does not own outlives it.
    CFilledWidget document{Core::CColor{200, 140, 90}};
    CScrollablePane pane;

    bool Build(CNativeView& content)
    {
        back.SetSize({360, 260});
        Place(ok, 10, 10, 80, 25);
        Place(cancel, 100, 10, 80, 25);
        Place(loop, 10, 50, 100, 18);
        Place(solo, 120, 45, 80, 25);
        Place(rate, 10, 80, 120, 25);
        Place(edit, 150, 80, 120, 23);
        Place(tabs, 10, 115, 200, 135);
        Place(pane, 220, 115, 130, 135);
        page.SetSize({100, 40});
        // Larger than the pane's 130 x 135 in both directions, so both scrollers have something to
        // scroll.
        document.SetSize({200, 300});
        ok.SetText("OK");
        ok.SetDefault(true);
        cancel.SetText("Cancel");
        // The panel itself comes first, as it is the parent the controls are created in.
        if (!back.CreateIn(content))
            return false;
        // The casts give the list a single element type, which the loop over different controls
        // needs. The first failure stops the build and leaves the rest uncreated.
        for (CWidget* control : {static_cast<CWidget*>(&ok), static_cast<CWidget*>(&cancel), static_cast<CWidget*>(&loop),
                                 static_cast<CWidget*>(&solo), static_cast<CWidget*>(&rate), static_cast<CWidget*>(&edit),
                                 static_cast<CWidget*>(&tabs), static_cast<CWidget*>(&pane)}) {
            if (!control->CreateInWidget(&back))
                return false;
        }
        Fill();
        return true;
    }
    void Fill()
    {
        loop.SetText("Loop");
        loop.SetChecked(true);
        solo.SetText("Solo");
        solo.SetChecked(true);
        (void)rate.AddItem("44.1 kHz");
        (void)rate.AddItem("48 kHz");
        rate.SelectItem(1);
        tabs.AddTab(&page, "Mixer");
        tabs.AddTab(&otherPage, "Effects");
        pane.SetHasVerticalScroller(true);
        pane.SetHasHorizontalScroller(true);
        (void)document.CreateInWidget(&pane);
        // The document is already a child of the pane here; false leaves its ownership with this
        // struct.
        pane.SetContent(&document, false);
    }
};

} // namespace

TEST(X11NativeControls, ARealWindowShowsEveryControl)
{
    TestSupport::CX11TestWindow x11;
    if (!x11.Open(360, 260, "Lumbra controls")) {
        if (x11.IsServerMissing())
            GTEST_SKIP() << x11.GetFailure();
        FAIL() << x11.GetFailure();
    }
    const NativeWindowId id = x11.GetId();
    CNativeView content;
    content.SetFrame({0, 0, 360, 260});
    CNativeWindow window(&content);
    window.BindBackend(&x11.GetBackend(), id);
    window.MakeKeyWindow();
    // Declared after the window and its content, so the controls are destroyed while both still
    // exist.
    CControlsPanel panel;
    ASSERT_TRUE(panel.Build(content));
    panel.edit.SetFocus(true);
    // The returned area is what was painted; an empty one would mean that nothing was drawn.
    EXPECT_FALSE(window.DisplayIfNeeded().IsEmpty());

    Display* display = XOpenDisplay(x11.GetDisplayName().c_str());
    ASSERT_NE(display, nullptr);
    // The drawing reaches the server on the back end's own connection: wait until this one sees it.
    EXPECT_TRUE(x11.GetLoop().RunUntil(
        [&] {
            // A grab can give null while polling, which counts as not drawn yet; a surface that
            // was made is freed in the same round.
            cairo_surface_t* probe = TestSupport::GrabX11Window(display, id, 360, 260);
            const bool drawn = probe && TestSupport::PixelAt(probe, 225, 120) == 0xC88C5Au;
            if (probe)
                cairo_surface_destroy(probe);
            return drawn;
        },
        30s));
    cairo_surface_t* pixels = TestSupport::GrabX11Window(display, id, 360, 260);
    // The pixels are read after this connection is closed, so the grabbed surface must not depend
    // on it.
    XCloseDisplay(display);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(TestSupport::PixelAt(pixels, 4, 4), 0xECECECu) << "the panel";
    // Six units right of and five below the button's corner at (10, 10); the next check uses the
    // same spot on the button at (100, 10).
    EXPECT_EQ(TestSupport::PixelAt(pixels, 16, 15), 0x3A76D6u) << "the default button's face";
    EXPECT_EQ(TestSupport::PixelAt(pixels, 106, 15), 0xECECECu) << "a plain button's face";
    // Five units from the box's right edge at 270, beyond the short text.
    EXPECT_EQ(TestSupport::PixelAt(pixels, 265, 100), 0xFFFFFFu) << "the edit box's background";
    EXPECT_EQ(TestSupport::PixelAt(pixels, 25, 155), 0x78AA78u) << "the first tab's page";
    EXPECT_EQ(TestSupport::PixelAt(pixels, 225, 120), 0xC88C5Au) << "the scroll pane's document";
    // A relative name, so the picture goes to the directory the test runs in.
    EXPECT_EQ(cairo_surface_write_to_png(pixels, "x11-native-controls.png"), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(pixels);
}
