// What a window's creation makes of its style flags (buttons, panels, background colour), its
// opacity, parent and child windows, and the back end window that shows it.
#include "framework/graphics/native/CBitmapContext.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "framework/gui/windows/CGenericWindow.h"
#include "framework/gui/windows/WindowStyle.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/CFilledWidget.h"
#include <cairo.h>
#include <chrono>
#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using namespace Vesk::GUI;
using Native::CNativeWindow;
using Native::EWindowButton;

namespace {

// A generic window that can also make the two fixed panel forms.
class CPanelWindow : public CGenericWindow {
public:
    enum class EForm { Flags, Panel, TitledPanel };
    CPanelWindow(EForm form, int flags) : CGenericWindow(flags), m_form(form) {}
    // Flags takes the ordinary path, where the style flags decide; the two panel forms call
    // creation functions of their own and their cases pass 0 as flags.
    bool CreateNative(CNativeWindow* parent) override
    {
        switch (m_form) {
        case EForm::Panel: return CreatePanel(parent);
        case EForm::TitledPanel: return CreateTitledPanel(parent);
        default: return CGenericWindow::CreateNative(parent);
        }
    }
    // Dereferences without a check, so it may be used only once CreateNative has succeeded.
    [[nodiscard]] CNativeWindow& Native() const { return *GetNativeWindow(); }

private:
    EForm m_form;
};

// The same access for windows known through their interface. The handle is untyped, so the cast
// relies on it being a CNativeWindow, and the window has to be created.
CNativeWindow& NativeOf(IWindow& window)
{
    return *static_cast<CNativeWindow*>(window.GetNativeHandle());
}

// Returns all 32 bits; callers that want the colour alone mask off the top byte.
uint32_t PixelAt(const Graphics::CBitmapContext& bitmap, int x, int y)
{
    const auto* row = bitmap.GetData() + static_cast<ptrdiff_t>(y) * bitmap.GetBytesPerRow();
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// Runs the shared main loop until its queue is empty, for at most ten seconds, so that work queued
// by one test does not run in a later one. The result is dropped: a timeout does not fail the
// test.
void DrainLoop()
{
    Native::CNativeLoop& loop = Native::CNativeLoop::Main();
    (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, std::chrono::seconds(10));
}

} // namespace

TEST(WindowFrame, StyleFlagsGiveTheButtons)
{
    using EForm = CPanelWindow::EForm;
    struct Case {
        const char* name;
        EForm form;
        int flags;
        // Whether a zoom button exists and whether it is enabled are separate answers. The panel
        // without buttons expects no zoom button and still reads as enabled.
        bool close, miniaturize, zoom, zoomEnabled, floating;
    };
    const Case cases[] = {
        {"frame window", EForm::Flags, WindowStyle::kFrame, true, true, false, false, false},
        {"resizable with zoom", EForm::Flags, 0xb5, true, false, true, true, false},
        {"resizable without zoom", EForm::Flags, 0xb1, true, false, true, false, false},
        {"panel without buttons", EForm::Flags, 0x60, false, false, false, true, true},
        {"panel: a zoom keeps the others", EForm::Flags, 0x44, false, false, true, true, true},
        {"closable panel", EForm::Panel, 0, true, false, false, true, true},
        {"titled panel", EForm::TitledPanel, 0, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        // Names the failing row, since the checks below are shared by the whole table.
        SCOPED_TRACE(c.name);
        CPanelWindow window(c.form, c.flags);
        ASSERT_TRUE(window.CreateNative(nullptr));
        EXPECT_EQ(window.Native().HasButton(EWindowButton::Close), c.close);
        EXPECT_EQ(window.Native().HasButton(EWindowButton::Miniaturize), c.miniaturize);
        EXPECT_EQ(window.Native().HasButton(EWindowButton::Zoom), c.zoom);
        EXPECT_EQ(window.Native().IsButtonEnabled(EWindowButton::Zoom), c.zoomEnabled);
        EXPECT_EQ(window.GetLevel() == CWindowBase::kFloatingLevel, c.floating);
    }
}

TEST(WindowFrame, TheBackgroundColourShowsOnlyWithItsFlag)
{
    for (const bool withFlag : {false, true}) {
        SCOPED_TRACE(withFlag);
        // The flag is fixed at construction, whereas the colour is set in both rounds; only the
        // flag may make the difference.
        CGenericWindow window(WindowStyle::kTitled | (withFlag ? WindowStyle::kBackgroundColor : 0));
        window.SetBackgroundColor({10, 20, 30});
        window.SetSize({40, 30});
        ASSERT_TRUE(window.CreateNative(nullptr));
        EXPECT_EQ(NativeOf(window).HasBackgroundColor(), withFlag);
        (void)NativeOf(window).DisplayIfNeeded();
        ASSERT_NE(NativeOf(window).GetBacking(), nullptr);
        // The middle of the 40 x 30 window. 10, 20, 30 is 0x0A141E in hexadecimal; without the
        // flag the pixel stays 0.
        EXPECT_EQ(PixelAt(*NativeOf(window).GetBacking(), 20, 15) & 0xFFFFFFu, withFlag ? 0x0A141Eu : 0u);
        // A later colour follows at once.
        window.SetBackgroundColor({255, 0, 0});
        (void)NativeOf(window).DisplayIfNeeded();
        EXPECT_EQ(PixelAt(*NativeOf(window).GetBacking(), 20, 15) & 0xFFFFFFu, withFlag ? 0xFF0000u : 0u);
    }
}

TEST(WindowFrame, AChildFollowsItsParentAndOutlivesIt)
{
    CGenericWindow parent(WindowStyle::kFrame);
    CGenericWindow child(WindowStyle::kTitled);
    CGenericWindow owned(WindowStyle::kTitled);
    (void)child.SetPosition({100, 50});
    ASSERT_TRUE(parent.CreateNative(nullptr));
    ASSERT_TRUE(child.CreateNative(nullptr));
    ASSERT_TRUE(owned.CreateNative(nullptr));
    // An attached child and an owned window both report the parent through GetParentWindow. They
    // differ in whether they move with it and in what happens when it is destroyed.
    child.SetParentWindow(parent.GetNativeHandle(), true);
    owned.SetOwner(parent.GetNativeHandle());
    EXPECT_EQ(child.GetParentWindow(), parent.GetNativeHandle());
    EXPECT_EQ(owned.GetParentWindow(), parent.GetNativeHandle());
    // Its own child cannot become its parent.
    parent.SetParentWindow(child.GetNativeHandle(), true);
    EXPECT_EQ(parent.GetParentWindow(), nullptr);

    int childMoves = 0;
    TestSupport::CFunctionCommand moved([&] { ++childMoves; });
    child.GetFrameChangedEvent().AddListenerRef(moved);
    // The child is shifted by the same amount, from (100, 50) to (110, 55), and reports it as a
    // single frame change.
    parent.Move({10, 5});
    EXPECT_EQ(childMoves, 1);
    EXPECT_EQ(child.GetPosition().x, 110);
    EXPECT_EQ(child.GetPosition().y, 55);
    EXPECT_EQ(owned.GetPosition().x, 0); // an owned window stays where it is

    // Destroying the parent takes the owned window with it. The attached child stays created and
    // loses its parent link.
    parent.Destroy();
    EXPECT_TRUE(child.IsCreated());
    EXPECT_FALSE(owned.IsCreated());
    EXPECT_EQ(child.GetParentWindow(), nullptr);
    DrainLoop();
}

TEST(WindowFrame, AClosingChildLeavesItsParent)
{
    CGenericWindow parent(WindowStyle::kFrame);
    CGenericWindow child(WindowStyle::kTitled);
    ASSERT_TRUE(parent.CreateNative(nullptr));
    ASSERT_TRUE(child.CreateNative(nullptr));
    child.SetParentWindow(parent.GetNativeHandle(), true);
    ASSERT_EQ(NativeOf(parent).GetChildWindows().size(), 1u);
    // The child has to take itself off the parent's list here, since the parent lives on and later
    // walks that list when it moves.
    child.Destroy();
    EXPECT_TRUE(NativeOf(parent).GetChildWindows().empty());
    parent.Move({3, 3}); // no move reaches the gone child
    DrainLoop();
}

TEST(WindowFrame, OpacityIsTheNativeAlphaAndReachesTheBackEnd)
{
    Native::COffscreenBackend backend;
    // Has to exist before the window is created, so that the window gets a back end window. It is
    // declared after the back end it refers to and therefore goes first.
    Native::CBackendWindows windows(backend, Native::CNativeLoop::Main());
    CGenericWindow window(WindowStyle::kFrame);
    TestSupport::CFilledWidget content(Core::CColor{255, 255, 255});
    content.SetSize({20, 10});
    window.SetContent(&content, false);
    // Set before creation, so creating the native window has to pass the stored opacity on as its
    // alpha.
    window.SetOpacity(0.5F);
    ASSERT_TRUE(window.CreateNative(nullptr));
    EXPECT_TRUE(window.IsTransparent());
    EXPECT_DOUBLE_EQ(NativeOf(window).GetAlphaValue(), 0.5);
    window.UpdateNow();
    cairo_surface_t* surface = backend.GetWindowSurface(NativeOf(window).GetBackendWindow());
    ASSERT_NE(surface, nullptr);
    // Cairo requires a flush before the pixels of a surface are read directly, as drawing may
    // still be pending.
    cairo_surface_flush(surface);
    const uint32_t pixel = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    // The top byte is the alpha: half of 255 is 127.5, so 127 and 129 pass as well as 128.
    EXPECT_NEAR(static_cast<int>(pixel >> 24), 128, 1);
    // Negative opacity is clamped to 0 before it reaches the native window.
    window.SetOpacity(-3.0F);
    EXPECT_DOUBLE_EQ(NativeOf(window).GetAlphaValue(), 0.0);
    // The content is declared after the window and is destroyed before it, so it is taken out
    // while both still exist.
    window.SetContent(nullptr, false);
    window.Destroy();
    DrainLoop();
}

TEST(WindowFrame, EachWindowShowsInABackEndWindowOfItsOwn)
{
    Native::COffscreenBackend backend;
    Native::CBackendWindows windows(backend, Native::CNativeLoop::Main());
    CGenericWindow window(WindowStyle::kFrame);
    window.SetTitle("Mixer");
    (void)window.SetPosition({30, 40});
    window.SetSize({120, 80});
    ASSERT_TRUE(window.CreateNative(nullptr));
    const Native::NativeWindowId id = NativeOf(window).GetBackendWindow();
    // 0 is the id of a window that has no back end window.
    ASSERT_NE(id, 0u);
    EXPECT_EQ(backend.GetWindowTitle(id), "Mixer");
    EXPECT_TRUE(backend.IsWindowShown(id));
    // Title, position and size are passed on during the calls themselves: the checks below read
    // the back end without running the loop in between.
    window.SetTitle("Busses");
    (void)window.SetPosition({5, 6});
    window.SetSize({60, 50});
    EXPECT_EQ(backend.GetWindowTitle(id), "Busses");
    int x = 0;
    int y = 0;
    backend.GetWindowPosition(id, x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    // The surface follows the new size, 60 wide instead of the 120 it was created with.
    EXPECT_EQ(cairo_image_surface_get_width(backend.GetWindowSurface(id)), 60);

    // The window system's close button is a user close; the back end window goes with the window.
    bool closed = false;
    TestSupport::CFunctionCommand onClosed([&] { closed = true; });
    window.GetCloseEvent().AddListenerRef(onClosed);
    Native::NativeEvent close;
    close.type = Native::ENativeEventType::WindowCloseRequest;
    close.window = id;
    // Posting does not close anything yet. The loop has to run to deliver the event, so the next
    // line runs it until the window is gone or ten seconds have passed.
    backend.PostEvent(close);
    EXPECT_TRUE(Native::CNativeLoop::Main().RunUntil([&] { return !window.IsCreated(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(closed);
    EXPECT_EQ(backend.GetWindowCount(), 0u);
    DrainLoop();
}

TEST(WindowFrame, AWindowOutlivingItsBackEndConnectionDrawsNowhere)
{
    CGenericWindow window(WindowStyle::kFrame);
    TestSupport::CFilledWidget content;
    content.SetSize({20, 10});
    window.SetContent(&content, false);
    {
        // This block ends the connection while the window still exists; leaving it destroys the
        // connection first and then the back end.
        Native::COffscreenBackend backend;
        Native::CBackendWindows windows(backend, Native::CNativeLoop::Main());
        ASSERT_TRUE(window.CreateNative(nullptr));
        EXPECT_NE(NativeOf(window).GetBackendWindow(), 0u);
    }
    // The window must forget its id along with the connection, or the calls below would address a
    // back end that no longer exists.
    EXPECT_EQ(NativeOf(window).GetBackendWindow(), 0u);
    content.InvalidateAll();
    window.UpdateNow(); // paints its backing only
    window.SetSize({30, 10});
    window.SetTitle("after");
    window.SetContent(nullptr, false);
    window.Destroy();
    DrainLoop();
}

TEST(WindowFrame, WindowEventListenersHearTheCloseNotification)
{
    // Writes each event as text: the selector, or a dash if there is none, then the argument in
    // brackets if present, then a semicolon. One string thus checks the content, number and order
    // of the events.
    struct CListener : Core::TIArgCommand<const IEvent&> {
        void Execute(const IEvent& event) override
        {
            INativeEvent& native = event.GetNativeEvent();
            heard += native.GetSelector() ? native.GetSelector() : "-";
            // The argument is a pointer to a C string pointer, hence the extra dereference below.
            // It may be null, as for the resize.
            if (auto* name = static_cast<const char* const*>(native.GetArgument()))
                heard += std::string("(") + *name + ")";
            heard += ";";
        }
        std::string heard;
    } listener;
    CGenericWindow window(WindowStyle::kFrame);
    window.GetInputEventProvider().AddListenerRef(listener);
    ASSERT_TRUE(window.CreateNative(nullptr));
    window.SetSize({10, 10}); // a resize: an empty event
    EXPECT_TRUE(NativeOf(window).PerformClose());
    // The dash is the resize, which has neither selector nor argument; the rest is the close.
    // Creating the window adds nothing, although the listener was registered before.
    EXPECT_EQ(listener.heard, "-;CWindowBase_OnWillClose:(NSWindowWillCloseNotification);");
    window.GetInputEventProvider().RemoveListenerRef(listener);
    DrainLoop();
}
