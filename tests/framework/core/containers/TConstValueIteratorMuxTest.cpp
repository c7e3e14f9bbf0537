/*
 * Chains several text sources into one walk, with a mux of two sources and one that takes a list
 * of them. The sources are made with new and handed over, and a global counter of live ones shows
 * whether the mux deleted them. Collect turns each walk into one string, so order, skipped sources
 * and restarts are checked by comparing text.
 */
#include "framework/core/containers/TConstValueIteratorMux.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/containers/TConstValueIteratorStdMux.h"
#include "framework/core/containers/TStdConstValueIterator.h"

using namespace Vesk::Containers;

namespace {

using Texts = std::vector<const char*>;

struct CTextAccess {
    const char* operator()(const char* text) const { return text; }
};

// A source that counts how many sources are alive, so that ownership is checked too.
int g_liveSources = 0;

class CSource : public TStdConstValueIterator<const char*, Texts, CTextAccess> {
public:
    // The base is constructed before m_texts, so it can be given only the member's address here,
    // not its contents. The counter goes up here and down in the destructor.
    explicit CSource(Texts texts) : TStdConstValueIterator(&m_texts), m_texts(std::move(texts)) { ++g_liveSources; }
    ~CSource() override { --g_liveSources; }

private:
    Texts m_texts;
};

// Starts with First, so it can be called repeatedly on one iterator. The semicolon after each text
// keeps {"a", "b"} apart from {"ab"}: "a;b;" against "ab;".
std::string Collect(IConstValueIterator<const char*>& it)
{
    std::string out;
    for (it.First(); !it.IsEnd(); it.Next())
        out += std::string(it.GetValue()) + ";";
    return out;
}

} // namespace

TEST(TConstValueIteratorMuxTest, ChainsTwoSources)
{
    struct Case {
        Texts first, second;
        std::string expected;
    };
    const Case cases[] = {
        {{"a", "b"}, {"c"}, "a;b;c;"},
        {{}, {"c", "d"}, "c;d;"},
        {{"a"}, {}, "a;"},
        {{}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        {
            TConstValueIteratorMux<const char*> mux(new CSource(c.first), new CSource(c.second));
            EXPECT_EQ(Collect(mux), c.expected);
            EXPECT_EQ(Collect(mux), c.expected); // First restarts the chain
            mux.Next();
            EXPECT_TRUE(mux.IsEnd());
        }
        // The inner block has ended and destroyed the mux, so zero means that both sources went
        // with it; a leaked one would leave the count above zero and fail the later cases too.
        EXPECT_EQ(g_liveSources, 0);
    }
}

TEST(TConstValueIteratorMuxTest, NullSourcesAreTolerated)
{
    TConstValueIteratorMux<const char*> onlySecond(nullptr, new CSource({"x"}));
    EXPECT_EQ(Collect(onlySecond), "x;");
    TConstValueIteratorMux<const char*> onlyFirst(new CSource({"y"}), nullptr);
    EXPECT_EQ(Collect(onlyFirst), "y;");
    TConstValueIteratorMux<const char*> none(nullptr, nullptr);
    EXPECT_EQ(Collect(none), "");
}

TEST(TConstValueIteratorStdMuxTest, PassesOverEmptyAndNullSources)
{
    {
        // Gaps stand at the front, in the middle and side by side, so moving on must pass over
        // several empty or null sources in a row, as between "y" and "z".
        TConstValueIteratorStdMux<const char*> mux(
            {new CSource({}), nullptr, new CSource({}), new CSource({"x", "y"}), nullptr, new CSource({}), new CSource({"z"})});
        EXPECT_TRUE(mux.IsEnd()); // finished before First
        EXPECT_EQ(Collect(mux), "x;y;z;");
        EXPECT_EQ(Collect(mux), "x;y;z;");
        mux.First();
        mux.Reset();
        EXPECT_TRUE(mux.IsEnd());
        mux.Next();
        EXPECT_TRUE(mux.IsEnd());
    }
    EXPECT_EQ(g_liveSources, 0);

    TConstValueIteratorStdMux<const char*> empties({new CSource({}), nullptr, new CSource({})});
    EXPECT_EQ(Collect(empties), "");
    TConstValueIteratorStdMux<const char*> nothing;
    EXPECT_EQ(Collect(nothing), "");
    TConstValueIteratorStdMux<const char*> nulls({nullptr, nullptr});
    EXPECT_EQ(Collect(nulls), "");
}
