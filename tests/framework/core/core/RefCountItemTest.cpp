/*
 * Checks reference-counted holders, used directly and through RefCountItemPtr, by watching the
 * count and a counter that the held object raises when it is destroyed. A holder starts with one
 * reference belonging to its creator, and the release that reaches zero deletes both the holder
 * and what it owns. The tests cover object, pointer and text holders, then the smart pointer's
 * copies and moves, and finally references taken from several threads at once.
 */
#include "framework/core/core/RefCountItem.h"
#include "framework/core/core/MTRefCountItem.h"
#include "framework/core/core/OwnedPtr.h"
#include "framework/core/core/RefCountItemPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Vesk::Core {
namespace {

struct CShape {
    // The counter is held by reference, so it must outlive the shape; it can then still be read
    // once the shape is gone.
    explicit CShape(int& destroyed) : destroyed(destroyed) {}
    virtual ~CShape() { ++destroyed; }
    int& destroyed;
};

// A string type with GetString, as the text holders use.
struct CText {
    // Keeps its own copy of the characters, so the pointer from GetString stays valid while this
    // object lives unchanged.
    explicit CText(char const* text) : value(text) {}
    char const* GetString() const { return value.c_str(); }
    std::string value;
};

template <class Item>
class RefCountItemKinds : public ::testing::Test {
};
using Kinds = ::testing::Types<RefCountItem<CShape const&, OwnedPtr<CShape>>, MTRefCountItem<CShape const&, OwnedPtr<CShape>>>;
TYPED_TEST_SUITE(RefCountItemKinds, Kinds);

TYPED_TEST(RefCountItemKinds, LastReleaseDeletesHolderAndObject)
{
    int destroyed = 0;
    auto* shape = new CShape(destroyed);
    IRefCountItem<CShape const&>* item = new TypeParam(shape);
    EXPECT_EQ(item->GetCount(), 1);
    EXPECT_EQ(&item->Get(), shape);
    EXPECT_EQ(&item->GetConst(), shape);
    EXPECT_EQ(item->AddRef(), 2);
    EXPECT_EQ(item->Release(), 1);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(item->Release(), 0); // ASan reports a leak or a double free otherwise
    // Holder and shape no longer exist here, so only the outside counter may be read.
    EXPECT_EQ(destroyed, 1);
}

TEST(RefCountItem, PointerAndTextHolders)
{
    int destroyed = 0;
    auto* plain = new RefCountItem<CShape*, OwnedPtr<CShape>>(nullptr); // null is allowed
    EXPECT_EQ(plain->Get(), nullptr);
    // The holder itself is still on the heap and needs this release, though it owns no shape.
    plain->Release();

    auto* shape = new CShape(destroyed);
    auto* pointer = new MTRefCountItem<CShape*, OwnedPtr<CShape>>(shape);
    EXPECT_EQ(pointer->Get(), shape);
    pointer->Release();
    EXPECT_EQ(destroyed, 1);

    auto* text = new MTRefCountItem<char const*, CText>("abc");
    EXPECT_STREQ(text->Get(), "abc");
    EXPECT_EQ(text->GetRefCount(), 1);
    text->Release();
}

TEST(RefCountItemPtr, CopiesShareAndDropsRelease)
{
    int destroyed = 0;
    using Item = MTRefCountItem<CShape const&, OwnedPtr<CShape>>;
    auto* item = new Item(new CShape(destroyed));
    {
        RefCountItemPtr<CShape const&> a(item, true); // adopts the creation reference
        EXPECT_EQ(item->GetCount(), 1);
        RefCountItemPtr<CShape const&> b(a);
        EXPECT_EQ(item->GetCount(), 2);
        RefCountItemPtr<CShape const&> c;
        c = b;
        EXPECT_EQ(item->GetCount(), 3);
        const auto& self = c;
        c = self; // self-assignment keeps the item alive
        EXPECT_EQ(item->GetCount(), 3);
        c.Reset();
        EXPECT_FALSE(c);
        EXPECT_EQ(item->GetCount(), 2);
        // A move hands over b's reference, so the count stays at 2, now held by a and moved.
        RefCountItemPtr<CShape const&> moved(std::move(b));
        EXPECT_EQ(item->GetCount(), 2);
        EXPECT_TRUE(moved == a);
        // Five copies on top of a and moved make 2 + 5 = 7.
        std::vector<RefCountItemPtr<CShape const&>> many(5, a);
        EXPECT_EQ(item->GetCount(), 7);
    }
    // The seven pointers have released their references at the end of the block, yet the shape was
    // destroyed just once.
    EXPECT_EQ(destroyed, 1);

    // Taking a reference on construction (no adopt) leaves the creator's reference to release.
    auto* second = new Item(new CShape(destroyed));
    {
        RefCountItemPtr<CShape const&> p(second);
        EXPECT_EQ(second->GetCount(), 2);
        // Drops the creator's reference, leaving p as the sole owner until the block ends.
        second->Release();
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(MTRefCountItem, ConcurrentReferencesBalance)
{
    int destroyed = 0;
    auto* item = new MTRefCountItem<CShape const&, OwnedPtr<CShape>>(new CShape(destroyed));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([item] {
            for (int i = 0; i < 20000; ++i) {
                // Each pass takes and drops two references, 160000 pairs over the four threads.
                // The creator's reference keeps the count above zero meanwhile, so no thread can
                // delete the item.
                RefCountItemPtr<CShape const&> p(item);
                RefCountItemPtr<CShape const&> q(p);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // The exact count is meaningful only after the joins, when no thread still holds a reference.
    EXPECT_EQ(item->GetCount(), 1);
    EXPECT_EQ(destroyed, 0);
    item->Release();
    EXPECT_EQ(destroyed, 1);
}

} // namespace
} // namespace Vesk::Core
