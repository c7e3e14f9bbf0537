/*
 * Checks how long proxies live in their pool and how objects map to proxy kinds, names and sizes.
 * Test proxies are built in memory from the pool and write their invalidation and destruction into
 * a journal, whose order the tests compare. References to a proxy count for the whole pool, so the
 * pool and all its proxies go together.
 */
#include "framework/scripting/CASProxyPool.h"
#include "framework/scripting/CASProxyBase.h"
#include "framework/scripting/ProxyKinds.h"

#include "tests/support/datamodel/CRangedParam.h"
#include "tests/support/datamodel/FakeModelObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vesk::AppEngineAngelScript::Test {
namespace {

// A proxy that writes each invalidation and destruction into a journal.
class CJournalProxy : public CASProxyBase {
public:
    CJournalProxy(CASProxyPool& pool, std::vector<std::string>& journal, std::string name)
        : CASProxyBase(pool), m_journal(journal), m_name(std::move(name))
    {
    }
    ~CJournalProxy() override { m_journal.push_back("destroy " + m_name); }
    void Invalidate() override { m_journal.push_back("invalidate " + m_name); }

private:
    // Held by reference and written to by the destructor, so the journal must outlive the pool.
    std::vector<std::string>& m_journal;
    std::string m_name;
};

CJournalProxy* MakeProxy(CASProxyPool& pool, std::vector<std::string>& journal, const char* name)
{
    // The memory belongs to the pool, which also runs the destructor; a caller must not delete the
    // proxy.
    return new (pool.NewBlock(sizeof(CJournalProxy))) CJournalProxy(pool, journal, name);
}

TEST(CASProxyPoolTest, DestructionInvalidatesAllThenDestroysAllInCreationOrder)
{
    std::vector<std::string> journal;
    auto* pool = new CASProxyPool(2);
    MakeProxy(*pool, journal, "a");
    MakeProxy(*pool, journal, "b");
    EXPECT_EQ(pool->GetProxyCount(), 2u);
    pool->Release();
    // Invalidation is a complete pass of its own, so no proxy is destroyed while another is still
    // valid.
    EXPECT_EQ(journal, (std::vector<std::string>{"invalidate a", "invalidate b", "destroy a", "destroy b"}));
}

TEST(CASProxyPoolTest, HandlesToTwoProxiesKeepThePoolUntilBothAreReleased)
{
    std::vector<std::string> journal;
    auto* pool = new CASProxyPool(2);
    CJournalProxy* first = MakeProxy(*pool, journal, "a");
    CJournalProxy* second = MakeProxy(*pool, journal, "b");
    first->AddRef();
    second->AddRef();
    // The count was 3, one for the creator and one for each proxy handle; it is 2 after this line
    // and 1 after the first handle goes.
    pool->Release(); // the creator's reference
    first->Release();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(pool->GetRefCount(), 1);
    second->Release();
    EXPECT_EQ(journal.size(), 4u);
}

TEST(CASProxyPoolTest, InvalidateAllKeepsThePoolAndItsProxies)
{
    std::vector<std::string> journal;
    auto* pool = new CASProxyPool(1);
    MakeProxy(*pool, journal, "a");
    pool->SetReady();
    // Invalidating neither destroys the proxies nor resets the ready flag; destruction waits for
    // the last Release.
    pool->InvalidateAll();
    EXPECT_EQ(journal, (std::vector<std::string>{"invalidate a"}));
    EXPECT_TRUE(pool->IsReady());
    pool->Release();
    EXPECT_EQ(journal.back(), "destroy a");
}

TEST(CASProxyPoolTest, KindNamesAndSizes)
{
    EXPECT_STREQ(GetProxyTypeName(kObjectKind), "Object");
    EXPECT_STREQ(GetProxyTypeName(kParamKind), "Param");
    EXPECT_STREQ(GetProxyTypeName(kCollectionKind), "Collection");
    EXPECT_STREQ(GetProxyTypeName(kEventKind), "Event");
    // Numbers outside the known kinds fall back to the plain object's name and size.
    EXPECT_STREQ(GetProxyTypeName(16), "Object");
    EXPECT_STREQ(GetProxyTypeName(-1), "Object");
    EXPECT_EQ(GetProxySize(kObjectKind), sizeof(CASProxyBase));
    EXPECT_EQ(GetProxySize(99), sizeof(CASProxyBase));
    // A block sized for the constant kind would be too small for the writable one, so the kind
    // must be settled before memory is requested.
    EXPECT_GT(GetProxySize(kParamKind), GetProxySize(kConstParamKind));
    EXPECT_EQ(GetProxyKind(nullptr), kObjectKind);
}

TEST(CASProxyPoolTest, KindRecognitionPrefersTheWritableFace)
{
    TestSupport::CRangedParam param(0.0, 1.0);
    EXPECT_EQ(GetProxyKind(TestSupport::MakeParamObject(param, true).get()), kParamKind);
    EXPECT_EQ(GetProxyKind(TestSupport::MakeParamObject(param, false).get()), kConstParamKind);
    Runtime::CDynamicObject plain;
    EXPECT_EQ(GetProxyKind(&plain), kObjectKind);
}

} // namespace
} // namespace Vesk::AppEngineAngelScript::Test
