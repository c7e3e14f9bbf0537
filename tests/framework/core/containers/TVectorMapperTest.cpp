#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "framework/core/containers/TVectorAdapter.h"
#include "framework/core/containers/TVectorMapper.h"
#include "framework/core/core/CDirty.h"
#include "framework/core/core/TDynamicVector.h"

using namespace Vesk;
using Vesk::Core::CDirty;
using Vesk::Core::IDirty;

namespace {
using DirtyVector = Core::TDynamicVector<CDirty, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;
using Window = Containers::TVectorAdapter<CDirty, IDirty, DirtyVector>;
using Map = Containers::TVectorMapper<IDirty>;
} // namespace

// A resolved item keeps the element its source held when it was set, even when the source (here
// a map itself) is pointed elsewhere; a plain item follows the source. A copy must not keep the
// elements: it may outlive them, or be one clone's map over another clone's streams.
TEST(TVectorMapper, AResolvedItemKeepsItsElementUntilSetAgainAndACopyAsksTheSources)
{
    DirtyVector first(2);
    DirtyVector second(1);
    Window a(&first);
    Window b(&second);
    Map inner;
    inner.SetCount(2);
    inner.SetItem(0, &a, 0);
    inner.SetItem(1, &a, 1);
    Map outer;
    outer.SetCount(2);
    outer.SetResolvedItem(0, &inner, 1);
    outer.SetItem(1, &inner, 1);
    const Map& constOuter = outer;
    EXPECT_EQ(&outer.GetAt(0), &first[1]);

    inner.SetItem(1, &b, 0);
    EXPECT_EQ(&outer.GetAt(0), &first[1]);
    EXPECT_EQ(&constOuter.GetAt(0), &first[1]);
    EXPECT_EQ(&outer.GetAt(1), &second[0]);

    Map copy(outer);
    EXPECT_EQ(&copy.GetAt(0), &second[0]);
    Map assigned;
    assigned = outer;
    EXPECT_EQ(&assigned.GetAt(0), &second[0]);

    outer.SetItem(0, &inner, 0);
    EXPECT_EQ(&outer.GetAt(0), &first[0]);
    outer.SetResolvedItem(0, &inner, 1);
    EXPECT_EQ(&outer.GetAt(0), &second[0]);
}

// The change count tells a reader that kept what the items resolved to whether they still hold:
// it moves when an item holds something else or the items move to new storage, and stays for a
// write of what an item holds and for a cut restored within the storage. Every item must hold
// its element for HoldsElementsOnly, those kept beyond the count too.
TEST(TVectorMapper, TheChangeCountMovesWhenTheItemsHoldSomethingElse)
{
    DirtyVector elements(3);
    Window a(&elements);
    Map map;
    map.SetCount(2);
    map.SetResolvedItem(0, &a, 0);
    map.SetResolvedItem(1, &a, 1);
    ASSERT_TRUE(map.HoldsElementsOnly());
    struct Case {
        const char* what;
        std::function<void()> step;
        bool moves;
        bool holdsElements;
    };
    const Case cases[] = {
        {"the same element again", [&] { map.SetResolvedItem(0, &a, 0); }, false, true},
        {"another element", [&] { map.SetResolvedItem(0, &a, 2); }, true, true},
        {"a cut, restored",
         [&] {
             map.SetCount(1);
             map.SetCount(2);
         },
         false, true},
        {"an item that asks its source", [&] { map.SetItem(1, &a, 1); }, true, false},
        {"the same item asking again", [&] { map.SetItem(1, &a, 1); }, false, false},
        {"its element again", [&] { map.SetResolvedItem(1, &a, 1); }, true, true},
        {"new storage, cut back",
         [&] {
             map.SetCount(4);
             map.SetCount(2);
         },
         true, false},
        {"the new items set",
         [&] {
             map.SetCount(4);
             map.SetResolvedItem(2, &a, 0);
             map.SetResolvedItem(3, &a, 0);
         },
         true, true},
        {"an assignment", [&] { map = Map(map); }, true, false},
    };
    for (const Case& c : cases) {
        const uint32_t before = map.GetChanges();
        c.step();
        EXPECT_EQ(map.GetChanges() != before, c.moves) << c.what;
        EXPECT_EQ(map.HoldsElementsOnly(), c.holdsElements) << c.what;
    }
}
