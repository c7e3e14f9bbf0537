// The collection proxy over a fake collection whose elements are parameters: the global coll of
// the type Vs::ParamCollection, whose index operator gives Vs::Param. The fixture stands in for the
// application script engine: it counts nested updates and, when the outermost one ends, grows the
// element list to the collection's count and builds the elements that are not ready.
#include "ScriptTestSupport.h"

#include "framework/scripting/CASCaptureParamProxy.h"
#include "framework/scripting/CASCollectionProxy.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/datamodel/CFakeCollection.h"
#include "tests/support/datamodel/CRangedParam.h"

#include <memory>
#include <vector>

namespace Vesk::AngelScriptEngine::Test {
namespace {

using namespace AppEngineAngelScript;

class CollectionProxyTest : public ScriptEngineTest {
protected:
    void SetUp() override
    {
        ScriptEngineTest::SetUp();
        asIScriptEngine& engine = *m_engine.GetScriptEngine();
        ASSERT_TRUE(CASProxyBase::Register(&engine, nullptr, "Vs"));
        ASSERT_TRUE(CASConstCaptureParamProxy::Register(&engine, nullptr, "Vs"));
        ASSERT_TRUE(CASCaptureParamProxy::Register(&engine, nullptr, "Vs"));
        ASSERT_TRUE(CASCollectionProxy::Register(&engine, "ParamCollection", "Vs::Param", "Vs"));
        m_pool = new CASProxyPool(1);
        m_proxy = new (m_pool->NewBlock(sizeof(CASCollectionProxy)))
            CASCollectionProxy(*m_pool, &m_collection, 1, &m_beginUpdate, &m_endUpdate);
        Build();
        m_builds = 0;
        ASSERT_GE(engine.RegisterGlobalProperty("Vs::ParamCollection coll", m_proxy), 0);
        ASSERT_TRUE(m_engine.AddScriptSection("helpers", R"(
            Vs::Param@ kept;
            Vs::Param@ first;
            string Try(uint i) { try { Vs::Param@ p = coll[i]; } catch { return getExceptionInfo(); } return "ok"; }
            string TryKept() { try { double x = kept; } catch { return getExceptionInfo(); } return "ok"; }
        )",
                                              nullptr, 0));
        ASSERT_TRUE(m_engine.BuildModule(nullptr)) << m_log.AllText();
    }
    void TearDown() override
    {
        m_pool->InvalidateAll();
        m_engine.Reset();
        m_pool->Release();
        EXPECT_FALSE(m_collection.HasListeners());
    }

    void EndUpdate()
    {
        if (--m_depth == 0)
            Build();
    }

    // What the application script engine does when the outermost update ends.
    void Build()
    {
        ++m_builds;
        m_proxy->SetElementCount(m_collection.GetCount());
        for (int index = 0; index < m_proxy->GetElementCount(); ++index) {
            CASProxyPool& element = m_proxy->GetElementPool(index);
            if (element.IsReady())
                continue;
            if (static_cast<size_t>(index) >= m_params.size())
                m_params.push_back(std::make_unique<TestSupport::CRangedParam>(0.0, 100.0, index));
            char* block = element.NewBlock(sizeof(CASCaptureParamProxy));
            element.SetRoot(new (block) CASCaptureParamProxy(element, m_params[static_cast<size_t>(index)].get()));
            element.SetReady();
        }
    }

    std::string Try(int index) { return EvaluateString("Try(" + std::to_string(index) + ")"); }

    TestSupport::CFakeCollection m_collection{2};
    std::vector<std::unique_ptr<TestSupport::CRangedParam>> m_params;
    int m_depth = 0;
    int m_builds = 0;
    TestSupport::CFunctionCommand m_beginUpdate{[this] { ++m_depth; }};
    TestSupport::CFunctionCommand m_endUpdate{[this] { EndUpdate(); }};
    CASProxyPool* m_pool = nullptr;
    CASCollectionProxy* m_proxy = nullptr;
};

TEST_F(CollectionProxyTest, GrowingKeepsTheOldElementsAndMakesTheNewOnesAfterTheUpdate)
{
    ASSERT_TRUE(Run("@first = coll[0]; @kept = coll[1];")) << m_log.AllText();
    m_collection.ChangeCount(4, [&] { EXPECT_EQ(Try(2), kIndexOutOfBoundsText); });
    EXPECT_EQ(m_builds, 1);
    EXPECT_TRUE(EvaluateBool("coll[0] is first && coll[1] is kept"));
    EXPECT_TRUE(EvaluateBool("coll[2] !is null && coll[3] !is null && coll[2] !is coll[3] && coll[2] !is kept"));
    ASSERT_TRUE(Run("coll[3] = 42; coll[2] += 1;"));
    EXPECT_DOUBLE_EQ(m_params[3]->GetValue(), 42.0);
    EXPECT_DOUBLE_EQ(m_params[2]->GetValue(), 3.0);
}

TEST_F(CollectionProxyTest, ShrinkingKillsTheDroppedElementsBeforeTheModelRemovesThem)
{
    m_collection.ChangeCount(4);
    ASSERT_TRUE(Run("@kept = coll[3]; @first = coll[1];"));
    m_collection.ChangeCount(2, [&] { EXPECT_EQ(EvaluateString("TryKept()"), kDeadObjectText); });
    EXPECT_EQ(EvaluateString("TryKept()"), kDeadObjectText);
    EXPECT_EQ(Try(3), kIndexOutOfBoundsText);
    EXPECT_EQ(Try(2), kIndexOutOfBoundsText);
    EXPECT_EQ(Try(-1), kIndexOutOfBoundsText);
    EXPECT_TRUE(EvaluateBool("coll[1] is first"));
    EXPECT_FALSE(Run("kept = 5;"));
    EXPECT_DOUBLE_EQ(m_params[3]->GetValue(), 3.0);
}

TEST_F(CollectionProxyTest, NestedCountChangesBuildOnceWhenTheOutermostUpdateEnds)
{
    m_collection.ChangeCount(5, [&] {
        m_collection.ChangeCount(3);
        EXPECT_EQ(m_builds, 0);
    });
    EXPECT_EQ(m_builds, 1);
    EXPECT_EQ(m_proxy->GetElementCount(), 5);
    EXPECT_EQ(Try(4), "ok");
}

TEST_F(CollectionProxyTest, AnElementNotBuiltYetIsUninitialized)
{
    m_proxy->SetElementCount(3);
    EXPECT_EQ(Try(2), kUninitializedElementText);
    EXPECT_EQ(Try(1), "ok");
}

TEST_F(CollectionProxyTest, AnInvalidatedCollectionStopsListeningAndHasNoElements)
{
    ASSERT_TRUE(Run("@kept = coll[0];"));
    m_proxy->Invalidate();
    EXPECT_FALSE(m_collection.HasListeners());
    EXPECT_EQ(m_proxy->GetElementCount(), 0);
    EXPECT_EQ(Try(0), kIndexOutOfBoundsText);
    EXPECT_EQ(EvaluateString("TryKept()"), kDeadObjectText);
    m_collection.ChangeCount(4);
    EXPECT_EQ(m_builds, 0);
}

} // namespace
} // namespace Vesk::AngelScriptEngine::Test
