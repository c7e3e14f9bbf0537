/*
 * Tests the script view of object groups against the model behind it. The fixture fills m_objects,
 * builds a script module that names the published objects by id, and the tests then act from the
 * script and compare the C++ objects, or the other way round. Members are compared by address, so
 * a test notices when a name leads to another object. The script function Use turns a raised
 * exception into text that a test can compare.
 */
#include "framework/datamodel/CObjectsGroup.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/scripting/CASProxyBase.h"
#include "tests/support/scripting/CAppScriptEngineFixture.h"

#include <memory>
#include <vector>

namespace Vesk::AngelScriptEngine::Test {
namespace {

using AppEngineAngelScript::kDeadObjectText;
using DataModel::CObjectsGroup;

// A skin with the parameters gain (0.25) and other (0.75), the string label, the group bank
// (level: gain, name: label), the group copy of the same layout (level: other), the empty group
// empty and the group outer (empty at first).
class ObjectsGroupProxyTest : public TestSupport::CAppScriptEngineFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up before anything is added, and the module is built last
        // because its code names bank and copy.
        CAppScriptEngineFixture::SetUp();
        m_gain = &m_objects.AddParam("gain", 0.0, 1.0, 0.25);
        m_other = &m_objects.AddParam("other", 0.0, 1.0, 0.75);
        auto& label = m_objects.Keep(std::make_unique<DataModel::Objects::CCaptureString>("volume"));
        m_labelObject = &m_objects.Add("label", TestSupport::MakeStringObject(label));
        m_bank = &AddGroup("bank");
        m_copy = &AddGroup("copy");
        AddGroup("empty");
        m_outer = &AddGroup("outer");
        // Kept so that tests can compare members by identity and not just by value.
        m_gainObject = m_objects.Get().Find("gain");
        m_bank->AddObject("level", m_gainObject);
        m_bank->AddObject("name", m_labelObject);
        m_copy->AddObject("level", m_objects.Get().Find("other"));
        // The global kept holds a handle beyond the run that stored it. Use picks one operation by
        // name and returns the exception text if it raises, "alive" if it does not.
        ASSERT_TRUE(LoadAndBuild(R"(
            Vs::Group@ kept;
            void Keep() { @kept = bank; }
            string Use(const string &in code)
            {
                try {
                    if (code == "save") { dictionary d; kept.SaveTo(d); }
                    if (code == "load") { dictionary d; kept.LoadFrom(d); }
                    if (code == "index") { ref@ r = kept["level"]; }
                    if (code == "keys") { array<string>@ k = kept.getKeys(); }
                    if (code == "add") { kept.add("other", "x"); }
                    if (code == "remove") { kept.remove("level"); }
                    if (code == "assign") { kept = copy; }
                    if (code == "source") { copy = kept; }
                } catch { return getExceptionInfo(); }
                return "alive";
            }
        )")) << m_log.AllText();
    }

    // The groups let go of their members while the members still live.
    ~ObjectsGroupProxyTest() override
    {
        // This body runs before the base class is destroyed, so the objects held there can still
        // be reached.
        for (CObjectsGroup* group : m_groups)
            group->GetObjects().Clear();
    }

    // Every group has to enter m_groups, since the destructor clears only the groups listed there.
    // The group itself is owned through Keep.
    CObjectsGroup& AddGroup(const char* id)
    {
        CObjectsGroup& group = m_objects.Keep(std::make_unique<CObjectsGroup>());
        m_groups.push_back(&group);
        m_objects.Add(id, TestSupport::MakeGroupObject(group, nullptr));
        return group;
    }

    TestSupport::CRangedParam* m_gain = nullptr;
    TestSupport::CRangedParam* m_other = nullptr;
    Runtime::IDynamicObject* m_gainObject = nullptr;
    Runtime::IDynamicObject* m_labelObject = nullptr;
    CObjectsGroup* m_bank = nullptr;
    CObjectsGroup* m_copy = nullptr;
    CObjectsGroup* m_outer = nullptr;
    // Pointers without ownership, including groups that tests create themselves.
    std::vector<CObjectsGroup*> m_groups;
};

TEST_F(ObjectsGroupProxyTest, KeysListTheMembersAndAnEmptyGroupGivesAnEmptyArray)
{
    EXPECT_TRUE(EvaluateBool("empty.getKeys() !is null && empty.getKeys().length() == 0"));
    // The order of the keys is not fixed, so both are accepted.
    std::string keys = EvaluateString("join(bank.getKeys(), \",\")");
    EXPECT_TRUE(keys == "level,name" || keys == "name,level") << keys;
}

TEST_F(ObjectsGroupProxyTest, MembersAreTheScriptObjectsTheSkinPublishes)
{
    // The operator is compares handles, so the group must hand out the very object the global
    // variable refers to, not a second one for the same parameter.
    EXPECT_TRUE(EvaluateBool("cast<Vs::Param>(bank[\"level\"]) is gain"));
    EXPECT_TRUE(EvaluateBool("cast<Vs::String>(bank[\"name\"]) is label"));
    for (const char* name : {"nope", ""})
        EXPECT_TRUE(EvaluateBool(std::string("bank[\"") + name + "\"] is null")) << name;
    ASSERT_TRUE(Run("Vs::Param@ level = cast<Vs::Param>(bank[\"level\"]); level = 0.5;")) << m_log.AllText();
    EXPECT_DOUBLE_EQ(m_gain->GetValue(), 0.5);
}

TEST_F(ObjectsGroupProxyTest, AddFindsObjectsByIdAndKeepsTheFirstMemberOfAName)
{
    // Adding under a taken name reports success, yet level still leads to gain and not to other.
    EXPECT_TRUE(EvaluateBool("bank.add(\"other\", \"level\")"));
    EXPECT_EQ(m_bank->GetObjects().Find("level"), m_gainObject);
    // With an empty name the id serves as the member's name.
    EXPECT_TRUE(EvaluateBool("bank.add(\"other\", \"\")"));
    EXPECT_EQ(m_bank->GetObjects().Find("other"), m_objects.Get().Find("other"));
    // Both calls must be refused for the whole expression to be false: an unknown id and an empty
    // one.
    EXPECT_FALSE(EvaluateBool("bank.add(\"nothing\", \"x\") || bank.add(\"\", \"x\")"));
    EXPECT_EQ(m_bank->GetObjects().Find("x"), nullptr);
    // Removing an empty or absent name is no error and leaves the remaining members alone.
    ASSERT_TRUE(Run("bank.remove(\"level\"); bank.remove(\"\"); bank.remove(\"absent\");"));
    EXPECT_EQ(m_bank->GetObjects().Find("level"), nullptr);
    EXPECT_EQ(m_bank->GetObjects().Find("name"), m_labelObject);
}

TEST_F(ObjectsGroupProxyTest, AGroupNeverTakesInAGroupThatHoldsIt)
{
    EXPECT_FALSE(EvaluateBool("bank.add(\"bank\", \"self\")"));
    EXPECT_TRUE(EvaluateBool("outer.add(\"bank\", \"inner\")"));
    // outer already holds bank, so this would close the circle bank, outer, bank, and a walk
    // through the members would not end.
    EXPECT_FALSE(EvaluateBool("bank.add(\"outer\", \"back\")"));
    EXPECT_EQ(m_bank->GetObjects().Find("self"), nullptr);
    EXPECT_EQ(m_bank->GetObjects().Find("back"), nullptr);
    // Saving the nested groups ends.
    EXPECT_TRUE(EvaluateBool("outer.SaveTo(dictionary())"));
}

TEST_F(ObjectsGroupProxyTest, GroupsSharedAlongManyPathsAreCheckedOnce)
{
    // deep: 40 levels, each holding the next level twice (2^40 paths to the last one).
    Runtime::IDynamicObject* next = nullptr;
    // Built from the bottom up: the first group stays empty, each later one holds its predecessor
    // as a and b, and next finally refers to the top group.
    for (int level = 0; level < 40; ++level) {
        CObjectsGroup& group = m_objects.Keep(std::make_unique<CObjectsGroup>());
        m_groups.push_back(&group);
        if (next) {
            group.AddObject("a", next);
            group.AddObject("b", next);
        }
        next = &m_objects.Keep(TestSupport::MakeGroupObject(group, nullptr));
    }
    m_objects.Get().Add("deep", next, false);
    // A search for circles that followed every path would not finish in practice; one that
    // remembers the groups it has visited has only 40 to look at.
    EXPECT_TRUE(EvaluateBool("bank.add(\"deep\", \"\")"));
    EXPECT_EQ(m_bank->GetObjects().Find("deep"), next);
}

TEST_F(ObjectsGroupProxyTest, SaveToLoadFromAndAssignmentCopyTheMembersValues)
{
    EXPECT_TRUE(EvaluateBool("bank.SaveTo(dictionary())"));
    // The dictionary holds 0.25 from before the change to 0.9, and loading brings it back.
    ASSERT_TRUE(Run("dictionary d; bank.SaveTo(d); gain = 0.9; bank.LoadFrom(d);")) << m_log.AllText();
    EXPECT_DOUBLE_EQ(m_gain->GetValue(), 0.25);
    // Values are copied between members of the same name: level is gain in bank and other in copy,
    // so other goes from 0.75 to 0.25. The member name has no counterpart in copy and is not
    // added.
    ASSERT_TRUE(Run("copy = bank;")) << m_log.AllText();
    EXPECT_DOUBLE_EQ(m_other->GetValue(), 0.25);
    EXPECT_EQ(m_copy->GetObjects().Find("name"), nullptr);
}

TEST_F(ObjectsGroupProxyTest, AHandleKeptAfterDisconnectRaisesAndTouchesNothing)
{
    ASSERT_TRUE(Run("Keep();"));
    m_engine.Disconnect();
    for (const char* code : {"save", "load", "index", "keys", "add", "remove", "assign", "source"})
        EXPECT_EQ(EvaluateString(std::string("Use(\"") + code + "\")"), kDeadObjectText) << code;
    EXPECT_EQ(m_bank->GetObjects().Find("level"), m_gainObject);
    EXPECT_EQ(m_bank->GetObjects().Find("x"), nullptr);
    // Had an assignment gone through, the values would show it: assign would give gain 0.75, and
    // source would give other 0.25.
    EXPECT_DOUBLE_EQ(m_gain->GetValue(), 0.25);
    EXPECT_DOUBLE_EQ(m_other->GetValue(), 0.75);
}

} // namespace
} // namespace Vesk::AngelScriptEngine::Test
