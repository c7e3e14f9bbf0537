#include <gtest/gtest.h>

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
