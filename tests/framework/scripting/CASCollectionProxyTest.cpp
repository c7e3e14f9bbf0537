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

// The same through the application script engine: the collection bank with elements that hold a
// parameter gain each (bank[n].gain), filed in and out of the dictionary as the model does.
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

    void AddElements(int from, int to)
    {
        for (int index = from; index < to; ++index)
            m_gains.push_back(&m_objects.AddParam(Id(index).c_str(), 0.0, 100.0, index));
    }
    void RemoveElements(int from, int to)
    {
        for (int index = from; index < to; ++index)
            m_objects.Remove(Id(index).c_str());
    }
    static std::string Id(int index) { return "bank[" + std::to_string(index) + "].gain"; }

    std::string Try(int index) { return EvaluateString("Try(" + std::to_string(index) + ")"); }

    static constexpr const char* kHelpers = R"(
        Vs::Param@ kept;
        Vs::Object@ element0;
        string Try(uint i) { try { Vs::Object@ o = bank[i]; } catch { return getExceptionInfo(); } return "ok"; }
        string TryKept() { try { double x = kept; } catch { return getExceptionInfo(); } return "ok"; }
    )";

    TestSupport::CFakeCollection m_collection{2};
    std::vector<TestSupport::CRangedParam*> m_gains;
};

TEST_F(CollectionScriptObjectsTest, GrowingFrom2To4KeepsElements0And1AndMakes2And3)
{
    AddElements(0, 2);
    ASSERT_TRUE(LoadAndBuild(kHelpers)) << m_log.AllText();
    ASSERT_TRUE(Run("@element0 = bank[0]; @kept = bank[1].gain;")) << m_log.AllText();
    m_collection.ChangeCount(4, [&] {
        AddElements(2, 4);
        EXPECT_EQ(Try(2), kIndexOutOfBoundsText);
    });
    EXPECT_TRUE(EvaluateBool("bank[0] is element0 && bank[1].gain is kept"));
    EXPECT_TRUE(EvaluateBool("bank[2] !is bank[3] && bank[2] !is element0"));
    ASSERT_TRUE(Run("bank[3].gain = 42; bank[2].gain += 1;")) << m_log.AllText();
    EXPECT_DOUBLE_EQ(m_gains[3]->GetValue(), 42.0);
    EXPECT_DOUBLE_EQ(m_gains[2]->GetValue(), 3.0);
}

TEST_F(CollectionScriptObjectsTest, ShrinkingFrom4To2KillsAKeptHandleAndBoundsTheIndex)
{
    m_collection.ChangeCount(4);
    AddElements(0, 4);
    ASSERT_TRUE(LoadAndBuild(kHelpers)) << m_log.AllText();
    ASSERT_TRUE(Run("@kept = bank[3].gain; @element0 = bank[0];"));
    m_collection.ChangeCount(2, [&] { RemoveElements(2, 4); });
    EXPECT_EQ(EvaluateString("TryKept()"), kDeadObjectText);
    EXPECT_EQ(Try(3), kIndexOutOfBoundsText);
    EXPECT_EQ(Try(1), "ok");
    EXPECT_TRUE(EvaluateBool("bank[0] is element0"));
}

TEST_F(CollectionScriptObjectsTest, NestedCountChangesBuildTheNewElementsOnceAtTheOutermostEnd)
{
    AddElements(0, 2);
    ASSERT_TRUE(LoadAndBuild(kHelpers)) << m_log.AllText();
    m_collection.ChangeCount(4, [&] {
        m_collection.ChangeCount(3, [&] { AddElements(2, 3); });
        EXPECT_EQ(Try(2), kIndexOutOfBoundsText); // the inner update's end builds nothing
        AddElements(3, 4);
    });
    EXPECT_EQ(Try(2), "ok");
    EXPECT_EQ(Try(3), "ok");
    ASSERT_TRUE(Run("@element0 = bank[3];"));
    m_collection.ChangeCount(4); // a later update keeps what was built
    EXPECT_TRUE(EvaluateBool("bank[3] is element0"));
}

TEST_F(CollectionScriptObjectsTest, ElementsAt0And2MakeThreeWithElement1Uninitialized)
{
    AddElements(0, 1);
    m_gains.push_back(&m_objects.AddParam(Id(2).c_str(), 0.0, 100.0, 2));
    ASSERT_TRUE(LoadAndBuild(kHelpers)) << m_log.AllText();
    EXPECT_EQ(Try(0), "ok");
    EXPECT_EQ(Try(1), kUninitializedElementText);
    EXPECT_EQ(Try(2), "ok");
    EXPECT_EQ(Try(3), kIndexOutOfBoundsText);
}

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
