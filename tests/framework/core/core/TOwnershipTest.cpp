#include "framework/core/core/TOwnership.h"

#include <gtest/gtest.h>

#include <utility>

namespace Vesk::Core {
namespace {

struct CObject {
    explicit CObject(int& destroyed) : destroyed(destroyed) {}
    virtual ~CObject() { ++destroyed; }
    int& destroyed;
};

TEST(TOwnership, ReplacingAndDestroyingFollowTheFlag)
{
    int destroyed = 0;
    CObject borrowed(destroyed);
    {
        TOwnership<CObject> holder;
        EXPECT_EQ(holder.Get(), nullptr);
        EXPECT_TRUE(holder.IsOwned()); // a new holder is empty with the flag set
        auto* owned = new CObject(destroyed);
        holder.Set(owned, true);
        holder.Set(owned, true); // the same pointer again: not deleted
        EXPECT_EQ(destroyed, 0);
        holder.Set(&borrowed, false); // replaces an owned object: deleted first
        EXPECT_EQ(destroyed, 1);
        holder.Set(new CObject(destroyed), true); // the borrowed one stays
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(holder.GetConst(), holder.Get());
    }
    EXPECT_EQ(destroyed, 2);

    {
        TOwnership<CObject> holder(new CObject(destroyed));
        bool owned = false;
        CObject* detached = holder.Detach(&owned);
        EXPECT_TRUE(owned);
        EXPECT_EQ(holder.Get(), nullptr);
        TOwnership<CObject> moved(detached, true);
        TOwnership<CObject> target(std::move(moved));
        EXPECT_EQ(moved.Get(), nullptr);
        EXPECT_EQ(target.Get(), detached);
        target = TOwnership<CObject>(&borrowed, false); // the moved-in owned object goes
        EXPECT_EQ(destroyed, 3);
    }
    EXPECT_EQ(destroyed, 3);
}

} // namespace
} // namespace Vesk::Core
