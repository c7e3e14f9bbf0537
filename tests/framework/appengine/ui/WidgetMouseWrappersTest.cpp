// The mouse wrappers behind the input properties of skin widgets, fed through a light widget's
// own mouse target.
#include "framework/appengine/ui/CWidgetMouseButtonsState.h"
#include "framework/appengine/ui/CWidgetMouseDoubleClickEventWrapper.h"
#include "framework/appengine/ui/CWidgetMousePositionWrapper.h"
#include "framework/appengine/ui/CWidgetMouseWheelEventsWrapper.h"
#include "framework/gui/native/CDummyEvent.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/CFakeInputManager.h"
#include "tests/support/gui/CTestLightWidget.h"
#include "tests/support/gui/LightTestEvents.h"

#include <gtest/gtest.h>
#include <string>

using namespace Vesk;

namespace {

// Feeds hand-made events into a light widget's mouse target and checks what each wrapper built on
// that widget reports. SetUp gives the widget a fake input manager, through which a test can grant
// and withdraw the mouse capture. Listeners append short strings to one shared log, so its content
// shows both how many notifications came and in which order. The two event classes cover what the
// tests need beyond the shared test event: a wheel step count and a free set of held buttons.
class CWheel : public GUI::IMouseWheelEvent {
public:
    explicit CWheel(int steps) : m_steps(steps) {}
    GUI::INativeEvent& GetNativeEvent() const override { return m_native; }
    int GetDelta() const override { return m_steps; }
    bool IsModifierDown(int) const override { return false; }

private:
    int m_steps;
    // Mutable because the const GetNativeEvent hands out a non-const reference.
    mutable GUI::Private::CDummyEvent m_native;
};

// A mouse event with any set of buttons held.
class CButtons : public GUI::IMouseEvent {
public:
    explicit CButtons(int mask) : m_mask(mask) {}
    GUI::INativeEvent& GetNativeEvent() const override { return m_native; }
    Core::C2DPoint GetPosition() const override { return {1, 1}; }
    bool IsModifierDown(int) const override { return false; }
    // Bit n of the mask is button n, so 1 | 2 | 4 reports buttons 0, 1 and 2 as down. The range
    // check comes first and keeps a negative or large index away from the shift.
    bool IsButtonDown(int index) const override { return index >= 0 && index < 3 && (m_mask & (1 << index)) != 0; }
    bool IsAnyButtonDown() const override { return m_mask != 0; }

private:
    int m_mask;
    mutable GUI::Private::CDummyEvent m_native;
};

class WidgetMouseWrappers : public ::testing::Test {
protected:
    void SetUp() override { m_widget.SetHost(nullptr, &m_manager); }
    // The command keeps the text pointer, not a copy, so callers pass literals.
    TestSupport::CFunctionCommand Logger(const char* text)
    {
        return TestSupport::CFunctionCommand([this, text] { m_log += text; });
    }

    TestSupport::CFakeInputManager m_manager;
    // Declared after the manager, so it is destroyed first and the manager outlives the widget
    // that was given its address.
    TestSupport::CTestLightWidget m_widget{{50, 50}};
    std::string m_log;
};

} // namespace

TEST_F(WidgetMouseWrappers, AWheelOfMinusThreeStepsNotifiesWheelDownThreeTimes)
{
    AppEngine::CWidgetMouseWheelEventsWrapper wrapper(m_widget);
    auto up = Logger("u");
    auto down = Logger("d");
    wrapper.GetWheelUpEvent().AddListenerRef(up);
    wrapper.GetWheelDownEvent().AddListenerRef(down);
    m_widget.GetMouseTarget().OnMouseWheel(CWheel(-3));
    EXPECT_EQ(m_log, "ddd");
    m_widget.GetMouseTarget().OnMouseWheel(CWheel(2));
    // Zero steps notify neither direction: the log grows only by the two "u" of the step before.
    m_widget.GetMouseTarget().OnMouseWheel(CWheel(0));
    EXPECT_EQ(m_log, "dddu"
                     "u");
}

TEST_F(WidgetMouseWrappers, PositionNotifiesEachCoordinateThatChanged)
{
    AppEngine::CWidgetMousePositionWrapper wrapper(m_widget, 2.0);
    auto x = Logger("x");
    auto y = Logger("y");
    wrapper.GetXChangedEvent().AddListenerRef(x);
    wrapper.GetYChangedEvent().AddListenerRef(y);
    // The four moves log "x", "y", "xy" and nothing: y is still 0 in the first, x stays 10 in the
    // second, both change in the third and neither in the last.
    m_widget.GetMouseTarget().OnMouseMove(TestSupport::CTestMouseEvent({10, 0}));
    m_widget.GetMouseTarget().OnMouseMove(TestSupport::CTestMouseEvent({10, 7}));
    m_widget.GetMouseTarget().OnMouseMove(TestSupport::CTestMouseEvent({11, 8}));
    m_widget.GetMouseTarget().OnMouseMove(TestSupport::CTestMouseEvent({11, 8}));
    EXPECT_EQ(m_log, "x"
                     "y"
                     "xy");
    EXPECT_EQ(wrapper.GetPoint().x, 11);
    // The scale divides the position: 11 / 2.0 is 5.5 and 8 / 2.0 is 4.0.
    EXPECT_DOUBLE_EQ(wrapper.GetScaledX(), 5.5);
    EXPECT_DOUBLE_EQ(wrapper.GetScaledY(), 4.0);
    // A negative scale is not kept; the wrapper reads back 1.0 instead.
    EXPECT_DOUBLE_EQ(AppEngine::CWidgetMousePositionWrapper(m_widget, -1.0).GetScale(), 1.0);
}

TEST_F(WidgetMouseWrappers, ButtonsMaskAddsTheHeldButtonsAndDropsOnlyOnceTheCaptureEnded)
{
    AppEngine::CWidgetMouseButtonsState state(m_widget);
    auto changed = Logger("c");
    state.GetChangedEvent().AddListenerRef(changed);
    m_widget.GetMouseTarget().OnLeftButtonDown(CButtons(1));
    // The mask comes from the buttons the event reports as held, so bit 4 joins although no press
    // of that button was sent.
    m_widget.GetMouseTarget().OnRightButtonDown(CButtons(1 | 2 | 4));
    EXPECT_EQ(state.GetButtonsMask(), 7);
    EXPECT_EQ(m_log, "cc");

    // The pointer leaves while the widget holds the capture: the mask stays.
    m_manager.SetCapture(&m_widget);
    m_widget.GetMouseTarget().OnMouseLeave(GUI::Private::CDummyEvent());
    EXPECT_EQ(state.GetButtonsMask(), 7);
    // The capture ends; the next hover change resets it.
    m_manager.SetCapture(nullptr);
    m_widget.GetMouseTarget().OnMouseLeave(GUI::Private::CDummyEvent());
    EXPECT_EQ(state.GetButtonsMask(), 0);
    // Clearing all three buttons is one notification, and the leave during the capture added none.
    EXPECT_EQ(m_log, "ccc");
}

TEST_F(WidgetMouseWrappers, DoubleClickFiresOncePerDoubleClick)
{
    AppEngine::CWidgetMouseDoubleClickEventWrapper wrapper(m_widget);
    auto clicked = Logger("2");
    wrapper.GetEvent().AddListenerRef(clicked);
    m_widget.GetMouseTarget().OnLeftDoubleClick(TestSupport::CTestMouseEvent({3, 3}, true));
    m_widget.GetMouseTarget().OnLeftButtonDown(TestSupport::CTestMouseEvent({3, 3}, true));
    EXPECT_EQ(m_log, "2");
}
