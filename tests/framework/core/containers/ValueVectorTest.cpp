#include <gtest/gtest.h>

#include "framework/core/containers/ValueVector.h"

using namespace Vesk;

namespace {

// Holder whose count is observable; it is never deleted by Release so the test can read it.
class CCountedItem : public Core::IRefCountItem<int> {
public:
    explicit CCountedItem(int value) : m_value(value) {}
    int32_t AddRef() override { return ++m_count; }
    int32_t Release() override { return --m_count; }
    int32_t GetCount() const override { return m_count; }
    int Get() override { return m_value; }
    int GetConst() const override { return m_value; }

private:
    int m_value;
    int32_t m_count = 1;
};

} // namespace

TEST(ValueVector, SetAtTakesThenReleasesReferences)
{
    CCountedItem a(1);
    CCountedItem b(2);
    {
        Containers::ValueVector<int> vector;
        vector.SetCount(2);
        EXPECT_EQ(vector.GetCount(), 2);
        vector.SetAt(0, a);
        EXPECT_EQ(a.GetCount(), 2);
        vector.SetAt(0, a); // over itself: unchanged, never dropped to zero
        EXPECT_EQ(a.GetCount(), 2);
        vector.SetAt(1, b);
        vector.SetAt(0, b);
        EXPECT_EQ(a.GetCount(), 1);
        EXPECT_EQ(b.GetCount(), 3);
        EXPECT_EQ(vector.GetAt(1).GetConst(), 2);
        vector.SetAt(1, a);
        // Step 1 with shrinking: capacity 2 -> 1 keeps slot 0 (b) and releases slot 1 (a).
        vector.SetCount(1);
        EXPECT_EQ(a.GetCount(), 1);
        EXPECT_EQ(b.GetCount(), 2);
        vector.SetCount(3); // growth moves b with its reference
        EXPECT_EQ(b.GetCount(), 2);
        EXPECT_EQ(&vector.GetAt(0), &b);
    }
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_EQ(b.GetCount(), 1);
}
