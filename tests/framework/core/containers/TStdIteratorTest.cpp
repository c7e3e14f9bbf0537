/*
 * Runs the iterators over standard containers, where an access functor turns each element into the
 * value handed out. The tests share one protocol: an iterator is finished until First, Next at the
 * end changes nothing, and Reset finishes the walk instead of rewinding it.
 */
#include "framework/core/containers/TStdIterator.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/containers/TStdConstIterator.h"
#include "framework/core/containers/TStdConstValueIterator.h"
#include "framework/core/containers/TStdPairFirstValueAccess.h"
#include "framework/core/containers/TStdPairSecondValueAccess.h"

using namespace Vesk::Containers;

namespace {

// The const overload serves walks over a const list; the other returns a reference into the list,
// which lets a caller change the element.
struct CIntAccess {
    int& operator()(int& value) const { return value; }
    const int& operator()(const int& value) const { return value; }
};

using IntList = std::list<int>;
using NameMap = std::map<std::string, const char*>;

struct CKeyText {
    const char* operator()(const NameMap::value_type& element) const { return element.first.c_str(); }
};

} // namespace

TEST(TStdIteratorTest, WalksInContainerOrderAndWritesThrough)
{
    IntList values{1, 2, 3};
    // GetValue is used through the interface and returns a reference, so the multiplication below
    // lands in the list itself: 1, 2, 3 become 10, 20, 30.
    std::unique_ptr<IIterator<int>> it(new TStdIterator<int, IntList, CIntAccess>(&values));
    EXPECT_TRUE(it->IsEnd()); // finished until First
    for (it->First(); !it->IsEnd(); it->Next())
        it->GetValue() *= 10;
    EXPECT_EQ(values, (IntList{10, 20, 30}));

    std::vector<int> seen;
    TStdConstIterator<int, IntList, CIntAccess> cit(values);
    for (cit.First(); !cit.IsEnd(); cit.Next())
        seen.push_back(cit.GetValue());
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30}));
}

TEST(TStdIteratorTest, EmptyContainerResetAndNextAtTheEnd)
{
    IntList empty;
    TStdIterator<int, IntList, CIntAccess> it(&empty);
    it.First();
    EXPECT_TRUE(it.IsEnd());
    it.Next();
    EXPECT_TRUE(it.IsEnd());

    IntList one{7};
    TStdConstIterator<int, IntList, CIntAccess> cit(one);
    cit.First();
    ASSERT_FALSE(cit.IsEnd());
    cit.Next();
    EXPECT_TRUE(cit.IsEnd());
    cit.Next(); // stays finished
    EXPECT_TRUE(cit.IsEnd());
    cit.First(); // First rewinds ...
    EXPECT_EQ(cit.GetValue(), 7);
    cit.Reset(); // ... Reset does not
    EXPECT_TRUE(cit.IsEnd());
}

TEST(TStdIteratorTest, ValueIteratorOverMapKeysAndValues)
{
    // The map sorts by key, so "a" comes out first although "b" is listed first. The key texts
    // point into the map's own strings and hold only while their elements live.
    NameMap map{{"b", "2"}, {"a", "1"}};
    TStdConstValueIterator<const char*, NameMap, CKeyText> keys(map);
    TStdConstValueIterator<const char*, NameMap, TStdPairSecondValueAccess<const char*>> values(map);
    std::string joined;
    // Two separate iterators advance in step over one map, so each key meets its own value; both
    // must end together.
    for (keys.First(), values.First(); !keys.IsEnd(); keys.Next(), values.Next()) {
        ASSERT_FALSE(values.IsEnd());
        joined += std::string(keys.GetValue()) + "=" + values.GetValue() + ";";
    }
    EXPECT_TRUE(values.IsEnd());
    EXPECT_EQ(joined, "a=1;b=2;");

    // Keys of type const char* are ordered by address, not by text; with a single element the
    // order cannot matter.
    std::map<const char*, int> byText{{"x", 1}};
    TStdConstValueIterator<const char*, std::map<const char*, int>, TStdPairFirstValueAccess<const char*>> first(byText);
    first.First();
    EXPECT_STREQ(first.GetValue(), "x");
}
