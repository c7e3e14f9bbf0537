#include "framework/datamodel/IConstCollection.h"
#include "tests/support/datamodel/CFakeCollection.h"
#include "tests/support/scripting/CAppScriptEngineFixture.h"

#include <string>

namespace Vesk::AppEngineAngelScript::Test {
namespace {

// A collection "bank" whose elements (class Channel) hold a parameter gain.
class AppScriptEngineCollectionTest : public TestSupport::CAppScriptEngineFixture {
protected:
    // The collection goes before the engine: its proxies stop listening now.
    void TearDown() override { m_engine.Disconnect(); }

    void AddBank(std::initializer_list<int> elements)
    {
        auto object = std::make_unique<Runtime::CDynamicObject>();
        TestSupport::AddFace<DataModel::IConstCollection>(*object, &m_bank,
                                                          Runtime::TTypeInfo<DataModel::IConstCollection>::Id());
        m_objects.Add("bank", std::move(object));
        for (int index : elements)
            AddElement(index);
        ASSERT_TRUE(m_engine.DeclareClass("bank[]", "Channel"));
    }
    void AddElement(int index) { m_objects.AddParam(GainId(index).c_str(), 0.0, 1.0, index / 10.0); }
    static std::string GainId(int index) { return "bank[" + std::to_string(index) + "].gain"; }

    // Loads the bank with a script that keeps handles to elements and probes them.
    void Build()
    {
        ASSERT_TRUE(LoadAndBuild(R"(
            Channel@ kept0; Channel@ kept1; Channel@ kept3;
            void Keep() { @kept0 = bank[0]; @kept1 = bank[1]; }
            void Keep3() { @kept3 = bank[3]; }
            bool Same() { return kept0 is bank[0] && kept1 is bank[1]; }
            string Probe(uint i) { try { double x = bank[i].gain; return "" + x; } catch { return getExceptionInfo(); } return ""; }
            string ProbeKept3() { try { double x = kept3.gain; return "" + x; } catch { return getExceptionInfo(); } return ""; }
            double ById(const string &in id) { Vs::Param@ p = cast<Vs::Param>(getObjectById(id)); if (p is null) return -1; return p; }
        )")) << m_log.AllText();
    }

    TestSupport::CFakeCollection m_bank{2};
};

TEST_F(AppScriptEngineCollectionTest, ElementsAtZeroAndTwoMakeThreeWithTheMiddleOneUninitialised)
{
    AddBank({0, 2});
    Build();
    EXPECT_EQ(EvaluateString("Probe(0)"), "0");
    EXPECT_EQ(EvaluateString("Probe(2)"), "0.2");
    EXPECT_EQ(EvaluateString("Probe(1)"), "Uninitialized element at Index");
    EXPECT_EQ(EvaluateString("Probe(3)"), "Index out of bounds");
    EXPECT_DOUBLE_EQ(EvaluateDouble(R"(ById("bank[2].gain"))"), 0.2);
    EXPECT_DOUBLE_EQ(EvaluateDouble(R"(ById("bank[1].gain"))"), -1.0);
    EXPECT_DOUBLE_EQ(EvaluateDouble(R"(ById("bank[7].gain"))"), -1.0);
    EXPECT_DOUBLE_EQ(EvaluateDouble(R"(ById("bank[x].gain"))"), -1.0);
}

TEST_F(AppScriptEngineCollectionTest, GrowingKeepsTheOldElementsAndBuildsTheNewOnes)
{
    AddBank({0, 1});
    Build();
    ASSERT_TRUE(Run("Keep();"));
    m_bank.ChangeCount(4, [&] {
        AddElement(2);
        AddElement(3);
        // Between the two events the new elements are not there yet.
        EXPECT_EQ(EvaluateString("Probe(2)"), "Index out of bounds");
    });
    EXPECT_TRUE(EvaluateBool("Same()"));
    EXPECT_EQ(EvaluateString("Probe(2)"), "0.2");
    EXPECT_EQ(EvaluateString("Probe(3)"), "0.3");
    EXPECT_DOUBLE_EQ(EvaluateDouble(R"(ById("bank[3].gain"))"), 0.3);
}

TEST_F(AppScriptEngineCollectionTest, ShrinkingKillsKeptHandlesAndBoundsTheIndex)
{
    AddBank({0, 1, 2, 3});
    m_bank.ChangeCount(4);
    Build();
    ASSERT_TRUE(Run("Keep3();"));
    m_bank.ChangeCount(2, [&] {
        m_objects.Remove(GainId(3).c_str());
        m_objects.Remove(GainId(2).c_str());
    });
    EXPECT_EQ(EvaluateString("ProbeKept3()"), "Dead object access");
    EXPECT_EQ(EvaluateString("Probe(3)"), "Index out of bounds");
    EXPECT_EQ(EvaluateString("Probe(1)"), "0.1");
}

TEST_F(AppScriptEngineCollectionTest, NestedCountChangesBuildOnceAtTheOutermostEnd)
{
    AddBank({0});
    m_bank.ChangeCount(1);
    Build();
    m_bank.ChangeCount(2, [&] {
        AddElement(1);
        m_bank.ChangeCount(3, [&] { AddElement(2); });
        // The inner update ended inside the outer one: nothing is built yet.
        EXPECT_EQ(EvaluateString("Probe(1)"), "Index out of bounds");
    });
    EXPECT_EQ(EvaluateString("Probe(1)"), "0.1");
    EXPECT_EQ(EvaluateString("Probe(2)"), "0.2");
}

TEST_F(AppScriptEngineCollectionTest, AnIndexBeyondTheCapIsLeftOut)
{
    AddBank({0});
    m_objects.AddParam("bank[4000000000].gain");
    m_objects.AddParam("bank[70000].gain");
    Build();
    EXPECT_EQ(EvaluateString("Probe(0)"), "0");
    EXPECT_EQ(EvaluateString("Probe(70000)"), "Index out of bounds");
}

} // namespace
} // namespace Vesk::AppEngineAngelScript::Test
