/*
 * Exercises element access through adapters that hand out the elements of a source as IDirty, from
 * a chosen first index on. Each test changes the source or an element on one side and reads the
 * result on the other, so an adapter has to refer to the source's own elements and not to copies.
 * The sources are a dynamic vector, an array of pointers and a collection seen through its own
 * vector interface.
 */
#include <gtest/gtest.h>

#include "framework/core/containers/TConstVectorAdapter.h"
#include "framework/core/containers/TVectorAdapter.h"
#include "framework/core/core/Array.h"
#include "framework/core/core/CDirty.h"
#include "framework/core/core/TDynamicVector.h"
#include "framework/core/core/TPointerToRefConverter.h"
#include "framework/core/coreutilities/TDynamicCollection.h"

using namespace Vesk;
using Vesk::Core::CDirty;
using Vesk::Core::IDirty;

namespace {
using DirtyVector = Core::TDynamicVector<CDirty, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;
}

TEST(TVectorAdapter, WindowOverDynamicVector)
{
    DirtyVector flags(6);
    Containers::TVectorAdapter<CDirty, IDirty, DirtyVector> window(&flags, 2, 3);
    EXPECT_EQ(window.GetCount(), 3);
    window.GetAt(0).SetDirty();
    EXPECT_TRUE(flags[2].IsDirty());
    EXPECT_FALSE(flags[1].IsDirty());
    const Containers::IConstVector<IDirty>& constFace = window;
    EXPECT_TRUE(constFace.GetAt(0).IsDirty());
}

TEST(TVectorAdapter, CountMinusOneFollowsSource)
{
    DirtyVector flags(2);
    Containers::TVectorAdapter<CDirty, IDirty, DirtyVector> all(&flags);
    // With no count given, the size is worked out from the source at each call: 2 - 1 = 1 here,
    // and 5 - 1 = 4 once the source has grown.
    Containers::TConstVectorAdapter<CDirty, IDirty, DirtyVector> tail(&flags, 1);
    EXPECT_EQ(all.GetCount(), 2);
    EXPECT_EQ(tail.GetCount(), 1);
    flags.SetCount(5, false);
    EXPECT_EQ(all.GetCount(), 5);
    EXPECT_EQ(tail.GetCount(), 4) << "only what lies past the first index is visible";
    flags[4].SetDirty();
    EXPECT_TRUE(tail.GetAt(3).IsDirty());
    Containers::TVectorAdapter<CDirty, IDirty, DirtyVector> none;
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(TVectorAdapter, PointerArrayAndCollectionSources)
{
    CDirty a;
    CDirty b;
    Core::Array<CDirty*> pointers;
    pointers.Resize(2, &a);
    pointers[1] = &b;
    // The array stores pointers, so the converter is what turns each CDirty* into the IDirty
    // reference that GetAt returns.
    Containers::TVectorAdapter<CDirty*, IDirty, Core::Array<CDirty*>, Core::TPointerToRefConverter<CDirty*, IDirty>> view(
        &pointers);
    EXPECT_EQ(view.GetCount(), 2);
    view.GetAt(1).SetDirty();
    EXPECT_TRUE(b.IsDirty());

    // A collection published through IVector can itself be viewed.
    CoreUtilities::TDynamicCollection<CDirty, IDirty> collection(3);
    Containers::IVector<IDirty>& face = collection;
    // First index 2 and count 1, so index 0 of this view is element 2 of the collection.
    Containers::TVectorAdapter<IDirty, IDirty> last(&face, 2, 1);
    last.GetAt(0).SetDirty();
    EXPECT_TRUE(collection.GetVector()[2].IsDirty());
    EXPECT_EQ(face.GetCount(), 3);
    collection.GetVector().SetCount(1, true);
    EXPECT_EQ(face.GetCount(), 1);

    CoreUtilities::TDynamicCollection<CDirty, IDirty, Containers::IConstVector<IDirty>> readOnly(1);
    const Containers::IConstVector<IDirty>& constFace = readOnly;
    EXPECT_FALSE(constFace.GetAt(0).IsDirty());
}
