// A drag from a widget of one window to a widget of another, through the back end's events: the
// drag starts past the threshold, follows the pointer into the other window, fetches its data only
// when the drop reads it, shows the source's drag image beside the pointer, and ends at the source
// with the operation performed.
#include "framework/gui/input/CDragDropSourceBase.h"
#include "framework/gui/input/CDragDropTargetBase.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CDragSession.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "framework/gui/windows/CGenericWindow.h"
#include "framework/gui/windows/WindowStyle.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/CDragDropTestData.h"
#include "tests/support/gui/CFilledWidget.h"
#include <chrono>
#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::GUI;
using Native::ENativeEventType;

namespace {

// Two 200 x 100 windows side by side on the screen, at x 0 and x 300, each filled by a widget:
// the left one a drag source, the right one a drop target.
class DragBetweenViews : public ::testing::Test {
protected:
    DragBetweenViews()
    {
        Place(m_left, m_sourceWidget, 0);
        Place(m_right, m_targetWidget, 300);
        (void)m_source.AddDataProvider(&m_provider);
        m_source.SetAllowedOperations(DragDrop::kCopy | DragDrop::kMove);
        m_source.AddMovedCommand(&m_moved);
        m_dragImage.SetSize({8, 6});
        m_dragImage.color = {255, 0, 0};
        m_source.SetDragGraphics(&m_dragImage);
        (void)m_target.AddDataReceiver(&m_receiver, DragDrop::kCopy | DragDrop::kMove);
        EXPECT_TRUE(m_sourceWidget.RegisterDragSource(&m_source));
        EXPECT_TRUE(m_targetWidget.RegisterDropTarget(&m_target));
    }
    ~DragBetweenViews() override
    {
        (void)m_sourceWidget.UnregisterDragSource(&m_source);
        (void)m_targetWidget.UnregisterDropTarget(&m_target);
        m_left.SetContent(nullptr, false);
        m_right.SetContent(nullptr, false);
        m_left.Destroy();
        m_right.Destroy();
        Native::CNativeLoop& loop = Native::CNativeLoop::Main();
        (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, std::chrono::seconds(10));
    }
    void Place(CGenericWindow& window, TestSupport::CFilledWidget& widget, int x)
    {
        (void)window.SetPosition({x, 0});
        widget.SetSize({200, 100});
        window.SetContent(&widget, false);
        EXPECT_TRUE(window.CreateNative(nullptr));
    }
    // A left-button event at a point of the left window (top-left coordinates; x may lie beyond
    // it, as the pointer does while it drags).
    void Send(ENativeEventType type, int x, int y)
    {
        Native::NativeEvent event;
        event.type = type;
        event.window = static_cast<Native::CNativeWindow*>(m_left.GetNativeHandle())->GetBackendWindow();
        event.locationX = x;
        event.locationY = 99 - y;
        event.clickCount = 1;
        m_backend.PostEvent(event);
        (void)Native::CNativeLoop::Main().RunOnce(std::chrono::milliseconds(0));
    }

    Native::COffscreenBackend m_backend;
    Native::CBackendWindows m_windows{m_backend, Native::CNativeLoop::Main()};
    CGenericWindow m_left{WindowStyle::kTitled};
    CGenericWindow m_right{WindowStyle::kTitled};
    TestSupport::CFilledWidget m_sourceWidget;
    TestSupport::CFilledWidget m_targetWidget;
    CDragDropSourceBase m_source;
    CDragDropTargetBase m_target;
    TestSupport::CTestDataProvider m_provider;
    TestSupport::CTestDataReceiver m_receiver;
    TestSupport::CFillGraphics m_dragImage;
    int m_moves = 0;
    TestSupport::CFunctionCommand m_moved{[this] { ++m_moves; }};
};

} // namespace

TEST_F(DragBetweenViews, ADropInAnotherWindowReadsTheDataOnDemand)
{
    Send(ENativeEventType::LeftMouseDown, 10, 10);
    Send(ENativeEventType::LeftMouseDragged, 12, 12); // within the threshold
    EXPECT_FALSE(m_source.IsDragging());
    Send(ENativeEventType::LeftMouseDragged, 20, 10);
    ASSERT_TRUE(m_source.IsDragging());
    Native::CDragSession* drag = Native::CDragSession::GetCurrent();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->GetDestination(), nullptr); // the source takes no drops
    ASSERT_NE(drag->GetImage(), nullptr);
    EXPECT_EQ(drag->GetImage()->GetWidth(), 8);
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(drag->GetImage()->GetData()) & 0xFFFFFFu, 0xFF0000u);

    // The image keeps its place relative to the pointer (its top-left corner was at the view's
    // top-left corner, the press 10 points right and down from there), in a window of its own.
    Native::CNativeWindow* image = drag->GetImageWindow();
    ASSERT_NE(image, nullptr);
    auto expectImageAt = [&](int x, int y) {
        int atX = -1;
        int atY = -1;
        m_backend.GetWindowPosition(image->GetBackendWindow(), atX, atY);
        EXPECT_EQ(atX, x);
        EXPECT_EQ(atY, y);
        EXPECT_TRUE(m_backend.IsWindowShown(image->GetBackendWindow()));
    };
    expectImageAt(10, 0);

    Send(ENativeEventType::LeftMouseDragged, 350, 40); // into the right window
    expectImageAt(340, 30);
    EXPECT_EQ(drag->GetDestination(), m_targetWidget.GetNativeHandle());
    EXPECT_TRUE(m_target.IsDragOver());
    EXPECT_EQ(m_target.GetDropOperation(), DragDrop::kMove);
    EXPECT_EQ(m_provider.provided, 0); // nothing read yet

    Send(ENativeEventType::LeftMouseUp, 350, 40);
    EXPECT_EQ(m_receiver.received, "abcd");
    EXPECT_EQ(m_provider.provided, 1);
    EXPECT_FALSE(m_source.IsDragging());
    EXPECT_EQ(m_moves, 1);
    EXPECT_EQ(Native::CDragSession::GetCurrent(), nullptr);
    EXPECT_FALSE(m_target.IsDragOver());
    EXPECT_EQ(m_backend.GetWindowCount(), 2u); // the image's window is gone
}

TEST_F(DragBetweenViews, LeavingTheTargetAndDroppingOutsideEndsWithNone)
{
    Send(ENativeEventType::LeftMouseDown, 10, 10);
    Send(ENativeEventType::LeftMouseDragged, 350, 40);
    ASSERT_TRUE(m_target.IsDragOver());
    Send(ENativeEventType::LeftMouseDragged, 250, 40); // between the windows
    EXPECT_FALSE(m_target.IsDragOver());
    Send(ENativeEventType::LeftMouseUp, 250, 40);
    EXPECT_FALSE(m_source.IsDragging());
    EXPECT_EQ(m_moves, 0);
    EXPECT_EQ(m_provider.provided, 0);
    EXPECT_EQ(m_receiver.received, "");
}
