#include "framework/datamodel/IConstCollection.h"
#include "tests/support/datamodel/CFakeCollection.h"
#include "tests/support/scripting/CAppScriptEngineFixture.h"

#include <string>

namespace Vesk::AppEngineAngelScript::Test {
namespace {

// A collection "bank" whose elements (the declared class Channel) hold a parameter gain; the
// collection's own behaviour is tested with the collection proxy.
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

    // Loads the bank with a script that probes elements by index and by id.
    void Build()
    {
        ASSERT_TRUE(LoadAndBuild(R"(
            string Probe(uint i) { try { double x = bank[i].gain; return "" + x; } catch { return getExceptionInfo(); } return ""; }
            double ById(const string &in id) { Vs::Param@ p = cast<Vs::Param>(getObjectById(id)); if (p is null) return -1; return p; }
        )")) << m_log.AllText();
    }

    TestSupport::CFakeCollection m_bank{2};
};

TEST_F(AppScriptEngineCollectionTest, GetObjectByIdResolvesIndexPartsAsScriptsIndex)
{
    AddBank({0, 2});
    Build();
    EXPECT_EQ(EvaluateString("Probe(2)"), "0.2");
    EXPECT_EQ(EvaluateString("Probe(1)"), "Uninitialized element at Index");
    EXPECT_DOUBLE_EQ(EvaluateDouble(R"(ById("bank[2].gain"))"), 0.2);
    EXPECT_DOUBLE_EQ(EvaluateDouble(R"(ById("bank[1].gain"))"), -1.0);
    EXPECT_DOUBLE_EQ(EvaluateDouble(R"(ById("bank[7].gain"))"), -1.0);
    EXPECT_DOUBLE_EQ(EvaluateDouble(R"(ById("bank[x].gain"))"), -1.0);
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
