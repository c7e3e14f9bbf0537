// A widget's drag and drop bridge: the drag threshold, arming only over a source, dragged types
// kept in step with the targets, drops carrying outside data by its size, and the operations the
// masks stand for on both ends.
#include "framework/core/containers/IConstValueIterator.h"
#include "framework/core/system/CClipboard.h"
#include "framework/gui/input/CDragDropSourceBase.h"
#include "framework/gui/input/CDragDropTargetBase.h"
#include "framework/gui/input/IClipboardDataReceiver.h"
#include "framework/gui/native/CDummyEvent.h"
#include "framework/gui/native/COSXDragDropBridge.h"
#include "tests/support/gui/CDragDropTestData.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Vesk;
using namespace Vesk::GUI;
namespace Op = Vesk::GUI::Native::DragOperation;

namespace {

using TestSupport::kDragTestType;
constexpr const char* kType = kDragTestType;
using CProvider = TestSupport::CTestDataProvider;
using CReceiver = TestSupport::CTestDataReceiver;

class CPress : public IMouseEvent {
public:
    explicit CPress(Core::C2DPoint point) : m_point(point) {}
    INativeEvent& GetNativeEvent() const override { return m_dummy; }
    Core::C2DPoint GetPosition() const override { return m_point; }
    bool IsModifierDown(int) const override { return false; }
    bool IsButtonDown(int index) const override { return index == 0; }
    bool IsAnyButtonDown() const override { return true; }

private:
    mutable Private::CDummyEvent m_dummy;
    Core::C2DPoint m_point;
};

class DragDropBridge : public ::testing::Test {
protected:
    DragDropBridge()
    {
        m_view.SetFrame({0, 0, 100, 100});
        m_bridge.SetView(&m_view);
        (void)m_source.AddDataProvider(&m_provider);
        m_source.SetAllowedOperations(DragDrop::kCopy | DragDrop::kMove);
        (void)m_target.AddDataReceiver(&m_receiver, DragDrop::kCopy | DragDrop::kMove);
    }
    bool DragFrom(Core::C2DPoint down, Core::C2DPoint to)
    {
        m_bridge.OnLeftMouseUp();
        (void)m_bridge.OnLeftMouseDown(CPress(down));
        return m_bridge.TryStartDrag(CPress(to));
    }

    Native::CNativeView m_view;
    COSXDragDropBridge m_bridge;
    CDragDropSourceBase m_source;
    CDragDropTargetBase m_target;
    CProvider m_provider;
    CReceiver m_receiver;
};

} // namespace

TEST_F(DragDropBridge, ADragStartsBeyondTwoPixelsAndOnlyOverASource)
{
    EXPECT_FALSE(DragFrom({10, 10}, {40, 40})); // no source registered
    ASSERT_TRUE(m_bridge.AddDragSource(&m_source));
    EXPECT_FALSE(DragFrom({10, 10}, {12, 12}));
    EXPECT_TRUE(DragFrom({10, 10}, {13, 10}));
    ASSERT_NE(m_bridge.GetSession(), nullptr);
    EXPECT_EQ(m_bridge.GetSession()->info.sourceOperationMask, Op::kCopy | Op::kMove | Op::kDelete);
    EXPECT_TRUE(m_bridge.GetSession()->info.pasteboard->HasType(System::CClipboard::FormatToPasteboardType(kType)));
    m_bridge.EndDragSession(Op::kDelete);
    EXPECT_EQ(m_bridge.GetSession(), nullptr);
}

TEST_F(DragDropBridge, RemovingOneOfTwoTargetsKeepsTheSharedType)
{
    CDragDropTargetBase other;
    CReceiver otherReceiver;
    (void)other.AddDataReceiver(&otherReceiver, DragDrop::kCopy);
    (void)m_bridge.AddDropTarget(&m_target);
    (void)m_bridge.AddDropTarget(&other);
    EXPECT_EQ(m_view.GetRegisteredDraggedTypes().size(), 1u);
    EXPECT_TRUE(m_bridge.RemoveDropTarget(&other));
    EXPECT_EQ(m_view.GetRegisteredDraggedTypes(), std::vector<std::string>{System::CClipboard::FormatToPasteboardType(kType)});
}

TEST_F(DragDropBridge, DropsReadOutsideDataByItsSizeAndHonourTheMask)
{
    (void)m_bridge.AddDropTarget(&m_target);
    auto* pasteboard = new Platform::AppKit::CPasteboard;
    const std::string type = System::CClipboard::FormatToPasteboardType(kType);
    // Bytes from another application: no terminator, and nothing after them may be read.
    ASSERT_TRUE(pasteboard->AddType(type));
    ASSERT_TRUE(pasteboard->SetData(type, "xyz", 3));
    Native::NativeDraggingInfo info{pasteboard, Op::kCopy | Op::kMove | Op::kDelete, 50, 50};
    EXPECT_EQ(m_bridge.DraggingEntered(info), Op::kMove);
    info.sourceOperationMask = Op::kCopy; // the user holds Option
    EXPECT_EQ(m_bridge.DraggingUpdated(info), Op::kCopy);
    EXPECT_TRUE(m_bridge.PrepareForDragOperation(info));
    EXPECT_TRUE(m_bridge.PerformDragOperation(info));
    EXPECT_EQ(m_receiver.received, "xyz");
    Platform::CF::Release(pasteboard);
}
