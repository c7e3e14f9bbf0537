// The collection proxy over a fake collection whose elements are parameters: the global coll of
// the type Vs::ParamCollection, whose index operator gives Vs::Param. The fixture stands in for the
// application script engine: it counts nested updates and, when the outermost one ends, grows the
// element list to the collection's count and builds the elements that are not ready.
#include "ProxyScriptTest.h"

#include "framework/scripting/CASCaptureParamProxy.h"
#include "framework/scripting/CASCollectionProxy.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/datamodel/CFakeCollection.h"
#include "tests/support/datamodel/CRangedParam.h"
#include "tests/support/scripting/CAppScriptEngineFixture.h"

#include <memory>
#include <vector>

namespace Vesk::AngelScriptEngine::Test {
namespace {

using namespace AppEngineAngelScript;

class CollectionProxyTest : public ProxyScriptTest {
protected:
    void SetUp() override
    {
        ProxyScriptTest::SetUp();
        ASSERT_TRUE(CASProxyBase::Register(&ScriptEngine(), nullptr, "Vs"));
        ASSERT_TRUE(CASConstCaptureParamProxy::Register(&ScriptEngine(), nullptr, "Vs"));
        ASSERT_TRUE(CASCaptureParamProxy::Register(&ScriptEngine(), nullptr, "Vs"));
        ASSERT_TRUE(CASCollectionProxy::Register(&ScriptEngine(), "ParamCollection", "Vs::Param", "Vs"));
        m_proxy = Publish<CASCollectionProxy>("Vs::ParamCollection coll", &m_collection, 1, &m_beginUpdate, &m_endUpdate);
        ASSERT_NE(m_proxy, nullptr);
        Build();
        m_builds = 0;
        ASSERT_TRUE(BuildHelpers(R"(
            Vs::Param@ kept;
            Vs::Param@ first;
            string Try(uint i) { try { Vs::Param@ p = coll[i]; } catch { return getExceptionInfo(); } return "ok"; }
            string TryKept() { try { double x = kept; } catch { return getExceptionInfo(); } return "ok"; }
        )")) << m_log.AllText();
    }
    void TearDown() override
    {
        ProxyScriptTest::TearDown();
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
    CASCollectionProxy* m_proxy = nullptr;
};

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

// Through the application script engine: a collection without elements when the types are
// registered still becomes a script object (the engine's collection tests cover growth and
// shrinking there).
class CollectionScriptObjectsTest : public TestSupport::CAppScriptEngineFixture {
protected:
    void SetUp() override
    {
        CAppScriptEngineFixture::SetUp();
        auto object = std::make_unique<Runtime::CDynamicObject>();
        TestSupport::AddFace<DataModel::IConstCollection>(*object, &m_collection,
                                                          Runtime::TTypeInfo<DataModel::IConstCollection>::Id());
        m_objects.Add("bank", std::move(object));
    }
    // The proxies let go of the collection before it goes.
    void TearDown() override { m_engine.Disconnect(); }

    TestSupport::CFakeCollection m_collection;
};

TEST_F(CollectionScriptObjectsTest, ACollectionEmptyAtRegistrationStillHasItsGlobal)
{
    ASSERT_TRUE(LoadAndBuild()) << m_log.AllText();
    EXPECT_FALSE(m_log.Contains("cannot create script object")) << m_log.AllText();
    EXPECT_NE(GlobalType("bank"), "");
    EXPECT_NE(GlobalType("bank"), "Vs::Collection");
    EXPECT_TRUE(EvaluateBool("cast<Vs::Object>(bank) !is null"));
    m_collection.ChangeCount(3); // no element objects filed: the global stays, element-less
    EXPECT_TRUE(EvaluateBool("cast<Vs::Object>(bank) !is null"));
}

} // namespace
} // namespace Vesk::AngelScriptEngine::Test
