/*
 * Walks a C array of CCharString as const char* texts and checks that an empty string counts as an
 * element, not as the end. The adapter must report the end before First, after Reset and over a
 * null array.
 */
#include "framework/core/containers/TConstValueIteratorCArrayAdapter.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/core/CCharString.h"
#include "framework/core/core/TIdentityConverter.h"

using Vesk::Core::CCharString;
using Adapter = Vesk::Containers::TConstValueIteratorCArrayAdapter<const char*, CCharString,
                                                                   Vesk::Core::TIdentityConverter<CCharString, CCharString>>;

TEST(TConstValueIteratorCArrayAdapterTest, HandsOutTextsIncludingEmptyOnes)
{
    const CCharString names[] = {CCharString("one"), CCharString(), CCharString("three")};
    Adapter it(names, 3);
    EXPECT_TRUE(it.IsEnd());
    std::string joined;
    for (it.First(); !it.IsEnd(); it.Next())
        joined += std::string(it.GetValue()) + ";";
    EXPECT_EQ(joined, "one;;three;");
    it.Reset();
    EXPECT_TRUE(it.IsEnd());
    it.Next(); // stays before the start after Reset
    EXPECT_TRUE(it.IsEnd());

    // The count stays 3, so the null pointer alone has to make First finish the walk.
    Adapter none(nullptr, 3);
    none.First();
    EXPECT_TRUE(none.IsEnd());
}
