// Event classes over native calls: positions in flipped and unflipped views, button and modifier
// indices, the dummy event, and passing a call on to the default handling.
#include "framework/gui/native/CDummyEvent.h"
#include "framework/gui/native/COSXMouseEvent.h"
#include "framework/gui/native/COSXWidgetEvents.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "framework/gui/native/INativeDefaultHandler.h"
#include "framework/gui/native/INativeView.h"
#include <cairo.h>
#include <gtest/gtest.h>
#include <string>

using namespace Vesk::GUI;
using namespace Vesk::GUI::Private;

namespace {

// A view with a fixed height whose conversion takes 10 off x and leaves y alone, so an expected x
// shows that the conversion was applied.
class CView : public Native::INativeView {
public:
    CView(bool flipped, double height) : m_flipped(flipped), m_height(height) {}
    bool IsFlipped() const override { return m_flipped; }
    double GetFrameHeight() const override { return m_height; }
    void ConvertPointFromWindow(double& x, double&) const override { x -= 10; }

private:
    bool m_flipped;
    double m_height;
};

// Accepts each selector but "ignored:" and joins the performed ones into one string, so a single
// comparison checks which calls arrived, how often and in what order.
class CHandler : public Native::INativeDefaultHandler {
public:
    bool RespondsTo(const char* selector) override { return std::string(selector) != "ignored:"; }
    void Perform(void*, const char* selector, void*, void*) override { performed += selector; }
    std::string performed;
};

} // namespace

TEST(NativeEvents, MousePositionsAreTopLeftInUnflippedViewsAndAsGivenInFlippedOnes)
{
    // Unflipped, y becomes height - 1 - y: 100 - 1 - 0 = 99, and for height 1, 1 - 1 - 5 = -5.
    // Height 0 gives -5 as well, the same as height 1. Fractions are dropped: 15.7 - 10 = 5.7
    // gives 5, and the flipped 30.9 gives 30.
    struct Case {
        bool flipped;
        double height;
        double x;
        double y;
        Vesk::Core::C2DPoint expected;
    } const cases[] = {
        {false, 100, 15.7, 0, {5, 99}}, {false, 100, 10, 99, {0, 0}},   {false, 1, 10, 5, {0, -5}},
        {false, 0, 10, 5, {0, -5}},     {true, 100, 12, 30.9, {2, 30}},
    };
    for (auto const& c : cases) {
        CView view(c.flipped, c.height);
        Native::NativeEvent native;
        native.view = &view;
        native.locationX = c.x;
        native.locationY = c.y;
        COSXNativeNSEvent call(nullptr, "mouseDown:", &native);
        COSXMouseEvent const mouse(call, true, false, true);
        EXPECT_EQ(mouse.GetPosition().x, c.expected.x);
        EXPECT_EQ(mouse.GetPosition().y, c.expected.y);
    }
}

TEST(NativeEvents, ButtonAndModifierIndicesOutsideTheTablesAnswerFalse)
{
    Native::NativeEvent native;
    // With all flag bits set, a false answer for index 4 or -1 can come only from the index, not
    // from a key that is up.
    native.modifierFlags = 0xFFFFFFFF;
    COSXNativeNSEvent call(nullptr, "mouseDown:", &native);
    COSXMouseEvent const mouse(call, true, true, true);
    EXPECT_TRUE(mouse.IsButtonDown(0) && mouse.IsButtonDown(1) && mouse.IsButtonDown(2));
    EXPECT_FALSE(mouse.IsButtonDown(3));
    EXPECT_TRUE(mouse.IsModifierDown(3));
    EXPECT_FALSE(mouse.IsModifierDown(4));
    EXPECT_FALSE(mouse.IsModifierDown(-1));
    // Without a native event the button flag passed as true is not reported, and the position's x
    // is 0.
    COSXNativeNSEvent empty(nullptr, "mouseDown:", nullptr);
    COSXMouseEvent const none(empty, true, false, false);
    EXPECT_FALSE(none.IsAnyButtonDown());
    EXPECT_EQ(none.GetPosition().x, 0);
}

TEST(NativeEvents, CallSuperNeedsReceiverSelectorAnsweringHandlerAndThePassOnFlag)
{
    CHandler handler;
    int receiver = 0;
    Native::NativeEvent native;
    native.timestamp = 1.5;
    COSXNativeNSEvent call(&receiver, "keyDown:", &native);
    // The native timestamp is in seconds and the answer in milliseconds: 1.5 gives 1500.
    EXPECT_EQ(call.GetTimestamp(), 1500.0);
    // Of the calls below only two arrive. This one passes; the next is stopped by the flag, the
    // third by the handler's refusal and the fourth by the null receiver. CallOn then performs
    // "drawRect:" even though there is no receiver.
    call.CallSuper(&handler);
    call.SetPassOn(false);
    call.CallSuper(&handler);
    COSXNativeEvent ignored(&receiver, "ignored:");
    ignored.CallSuper(&handler);
    COSXNativeEvent noReceiver(nullptr, "drawRect:");
    noReceiver.CallSuper(&handler);
    noReceiver.CallOn(&handler);
    EXPECT_EQ(handler.performed, "keyDown:drawRect:");

    CDummyEvent dummy;
    // The dummy has neither receiver nor selector, so the handler's string is the same afterwards.
    dummy.CallSuper(&handler);
    EXPECT_EQ(dummy.GetReceiver(), nullptr);
    EXPECT_EQ(dummy.GetSelector(), nullptr);
    EXPECT_EQ(dummy.GetNSEvent(), nullptr);
    EXPECT_EQ(dummy.GetArgument(), nullptr);
    EXPECT_EQ(dummy.GetTimestamp(), 0.0);
    EXPECT_EQ(handler.performed, "keyDown:drawRect:");

    COSXNativeBoolEvent setEnabled(&receiver, "setEnabled:", false);
    COSXEnableEvent const enable(setEnabled);
    EXPECT_FALSE(enable.IsEnabledState());
    // Built from a size alone, the event still has a native event to ask, whose selector is null.
    COSXSizeEvent const size({30, 40});
    EXPECT_EQ(size.GetSize().height, 40);
    EXPECT_EQ(size.GetNativeEvent().GetSelector(), nullptr);
}

TEST(OffscreenBackend, WindowsAreImageSurfacesATestCanReadBack)
{
    Native::COffscreenBackend backend;
    // A width of 0 creates no window, and the id 0 stands for that.
    EXPECT_EQ(backend.CreateWindow(0, 10, "none"), 0u);
    Native::NativeWindowId const window = backend.CreateWindow(4, 3, "Mixer");
    ASSERT_NE(window, 0u);
    EXPECT_EQ(backend.GetWindowTitle(window), "Mixer");
    EXPECT_FALSE(backend.IsWindowShown(window));
    backend.ShowWindow(window, true);
    EXPECT_TRUE(backend.IsWindowShown(window));
    cairo_surface_t* surface = backend.GetWindowSurface(window);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixels are read directly, so that pending drawing has
    // reached the memory.
    cairo_surface_flush(surface);
    auto const* pixel = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    // Each pixel is read as one 32-bit word with alpha in the top byte, then red, green and blue,
    // so opaque blue is FF 00 00 FF.
    EXPECT_EQ(pixel[0], 0xFF0000FFu);
    backend.DestroyWindow(window);
    // The lookup goes by id and answers null once the window is destroyed; the surface pointer
    // fetched earlier must not be used from here on.
    EXPECT_EQ(backend.GetWindowSurface(window), nullptr);
}
