// Cursor handles share one native cursor and release it exactly once.
#include "framework/gui/CCursor.h"
#include "framework/gui/native/CNativeCursor.h"
#include <gtest/gtest.h>
#include <memory>

using namespace Vesk::GUI;
using Native::CNativeCursor;
using Native::ECursorShape;

TEST(Cursor, KindsMapToShapesAndUnknownKindsToTheArrow)
{
    struct Case {
        int kind;
        ECursorShape shape;
    } const cases[] = {
        {0, ECursorShape::Arrow},
        {1, ECursorShape::PointingHand},
        {2, ECursorShape::Crosshair},
        {3, ECursorShape::Arrow},
        {4, ECursorShape::ResizeUp},
        {5, ECursorShape::ResizeLeftRight},
        {6, ECursorShape::ResizeLeftRight},
        {7, ECursorShape::ResizeUpDown},
        {8, ECursorShape::Arrow},
        {9, ECursorShape::Arrow},
        {10, ECursorShape::OperationNotAllowed},
        {11, ECursorShape::Arrow},
        {12, ECursorShape::IBeam},
        {13, ECursorShape::OpenHand},
        {14, ECursorShape::Arrow},
        {-1, ECursorShape::Arrow},
    };
    for (auto const& c : cases) {
        std::unique_ptr<ICursor> cursor(CreateSystemCursor(c.kind));
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->GetNativeCursor()->GetShape(), c.shape) << c.kind;
    }
}

TEST(Cursor, TheNativeCursorIsReleasedExactlyOnceAfterItsLastHandle)
{
    CNativeCursor* native = CNativeCursor::Create(ECursorShape::IBeam);
    native->Retain(); // the test's own reference, so the count stays observable
    auto* first = new CCursor(native);
    ICursor* second = first->Clone();
    ICursor const* constFirst = first;
    ICursor* third = constFirst->Clone();
    EXPECT_EQ(native->GetRetainCount(), 2);
    delete first;
    delete third;
    EXPECT_EQ(native->GetRetainCount(), 2);
    EXPECT_EQ(second->GetNativeCursor(), native);
    delete second;
    EXPECT_EQ(native->GetRetainCount(), 1);
    native->Release();
}

TEST(Cursor, SetNativeCursorLeavesClonesWithThePreviousCursor)
{
    CNativeCursor* hand = CNativeCursor::Create(ECursorShape::PointingHand);
    hand->Retain();
    CCursor widgetCursor(hand);
    std::unique_ptr<ICursor> clone(widgetCursor.Clone());
    widgetCursor.SetNativeCursor(CNativeCursor::Create(ECursorShape::Crosshair));
    EXPECT_EQ(clone->GetNativeCursor(), hand);
    EXPECT_EQ(widgetCursor.GetNativeCursor()->GetShape(), ECursorShape::Crosshair);
    EXPECT_EQ(hand->GetRetainCount(), 2);
    clone.reset();
    EXPECT_EQ(hand->GetRetainCount(), 1);
    hand->Release();

    CCursor empty(static_cast<CNativeCursor*>(nullptr));
    std::unique_ptr<ICursor> emptyClone(empty.Clone());
    EXPECT_EQ(emptyClone->GetNativeCursor(), nullptr);
}
