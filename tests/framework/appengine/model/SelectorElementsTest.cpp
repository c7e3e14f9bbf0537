// The selector, group and declaration elements of a MODEL, loaded through the model factory and
// checked on the objects the build pass connected.

#include <gtest/gtest.h>

#include <string>

#include "framework/datamodel/IObjectsGroup.h"
#include "framework/datamodel/TICaptureObject.h"
#include "tests/support/appengine/ModelDocumentKit.h"

namespace Vesk::AppEngine {
namespace {

using Testing::SModelDocument;

class SelectorElements : public ::testing::Test {
protected:
    // These helpers dereference the result of Face directly, so the identifier must already be
    // published with that interface. Where an object may be absent, the tests use Find and compare
    // with nullptr.
    ICaptureParam& Param(const char* id) { return *m_load.fixture.Face<ICaptureParam>(id); }
    IConstCaptureParam& ConstParam(const char* id) { return *m_load.fixture.Face<IConstCaptureParam>(id); }
    DataModel::IObjectsGroup& Group(const char* id) { return *m_load.fixture.Face<DataModel::IObjectsGroup>(id); }

    SModelDocument m_load;
};

// Three distinct defaults, so the value read through a selector tells which parameter is selected.
constexpr const char* kThreeParams =
    R"(<PARAM id="a" max="10" default="1"/><PARAM id="b" max="10" default="2"/><PARAM id="c" max="10" default="3"/>)";

TEST_F(SelectorElements, SelectedIndexRangesOverTheListAndStartsWithNothingSelected)
{
    // Three identifiers give an index range of -1 to 2, that is, the count minus one. The default
    // is 0, yet the index starts at -1, so nothing is selected until it is set.
    ASSERT_TRUE(m_load.Load(std::string(kThreeParams) + R"(<PARAM_SELECTOR id="sel" param_ids="a;b;c"/>)"));
    ICaptureParam& index = Param("sel.selected_index");
    EXPECT_EQ(index.GetInfo().GetMin(), -1.0);
    EXPECT_EQ(index.GetInfo().GetMax(), 2.0);
    EXPECT_EQ(index.GetInfo().GetDefault(), 0.0);
    EXPECT_EQ(index.GetValue(), -1.0);
    // Index 1 selects b: reading sel gives its default of 2, and writing 7 to sel goes through to
    // b.
    index.SetValue(1.0);
    EXPECT_EQ(Param("sel").GetValue(), 2.0);
    Param("sel").SetValue(7.0);
    EXPECT_EQ(Param("b").GetValue(), 7.0);
    // At or beyond the count: nothing is selected and no target is read or written.
    index.SetValue(3.0);
    // Checking c matters because clamping 3 to the maximum of 2 would select c and turn its 3 into
    // 9.
    Param("sel").SetValue(9.0);
    EXPECT_EQ(Param("c").GetValue(), 3.0);
}

TEST_F(SelectorElements, WeakLinkSkipsAMissingIdentifierAndTheTargetFlagFollowsTheIndex)
{
    // The weak link drops the missing identifier and closes the gap, so the list becomes a, c.
    // Index 1 therefore reads 3 from c, and index 2 is already past the end.
    ASSERT_TRUE(
        m_load.Load(std::string(kThreeParams) + R"(<CONST_PARAM_SELECTOR id="sel" param_ids="a;missing;c" weak_link="true"/>)"));
    ICaptureParam& index = Param("sel.selected_index");
    IConstCaptureParam& valid = ConstParam("sel.is_target_valid");
    // The index starts with nothing selected, so the flag is 0 before the first write.
    EXPECT_EQ(valid.GetValue(), 0.0);
    index.SetValue(0.0);
    EXPECT_EQ(valid.GetValue(), 1.0);
    index.SetValue(1.0);
    EXPECT_EQ(ConstParam("sel").GetValue(), 3.0);
    index.SetValue(2.0);
    EXPECT_EQ(valid.GetValue(), 0.0);
}

TEST_F(SelectorElements, AMissingTargetWithoutWeakLinkFailsTheBuild)
{
    // The same kind of list as with the weak link, but here the unknown identifier is an error
    // that names it in the log.
    EXPECT_FALSE(m_load.Load(std::string(kThreeParams) + R"(<CONST_PARAM_SELECTOR id="sel" param_ids="a;missing"/>)"));
    EXPECT_TRUE(m_load.Logged("missing: Unknown identifier (object does not exist)."));
}

TEST_F(SelectorElements, EmptyFieldsAreReportedPerKind)
{
    // Left-out and empty attributes are mixed on purpose: both must give the same message. The
    // const and writable forms of a selector share their wording.
    const struct {
        const char* element;
        const char* message;
    } cases[] = {
        {R"(<PARAM_SELECTOR param_ids="a"/>)", "Cannot create param selector, id field is empty."},
        {R"(<CONST_PARAM_SELECTOR id="s"/>)", "Cannot create param selector, param_ids field is empty."},
        {R"(<STRING_SELECTOR id="" string_ids="a"/>)", "Cannot create string selector, id field is empty."},
        {R"(<CONST_STRING_SELECTOR id="s" string_ids=""/>)", "Cannot create string selector, string_ids field is empty."},
        {R"(<PROPERTY_SELECTOR object_ids="a"/>)", "Cannot create property selector, id field is empty."},
        {R"(<CONST_PROPERTY_SELECTOR id="s"/>)", "Cannot create property selector, object_ids field is empty."},
        {R"(<GROUP object_ids="a"/>)", "Cannot create group, id field is empty."},
    };
    for (const auto& entry : cases) {
        // A fresh document for each case, so that a message logged by an earlier element cannot
        // satisfy a later check. The three parameters make "a" a real target, leaving the empty
        // field as the fault.
        SModelDocument load;
        EXPECT_FALSE(load.Load(std::string(kThreeParams) + entry.element)) << entry.element;
        EXPECT_TRUE(load.Logged(entry.message)) << entry.element;
    }
}

TEST_F(SelectorElements, ASelectorNothingRequiresIsSkippedWithoutFailingTheLoad)
{
    // No REQUIRED_OBJECTS names sel, so the pre-parsed load leaves it out and still succeeds. The
    // tests that call Load find their selectors without such an element.
    ASSERT_TRUE(
        m_load.LoadPreParsed(std::string(kThreeParams) + R"(<STRING id="t"/><STRING_SELECTOR id="sel" string_ids="t"/>)"));
    EXPECT_EQ(m_load.fixture.model->GetObjects().Find("sel"), nullptr);
}

TEST_F(SelectorElements, StringSelectorReadsTheSelectedString)
{
    ASSERT_TRUE(m_load.Load(R"(<STRING id="x" default="one"/><STRING id="y" default="two"/>
        <STRING_SELECTOR id="sel" string_ids="x;y"/>)"));
    // The index works as for parameter selectors: position 1 is y, so sel reads "two".
    Param("sel.selected_index").SetValue(1.0);
    EXPECT_STREQ(m_load.fixture.Face<IConstCaptureString>("sel")->GetValue(), "two");
}

TEST_F(SelectorElements, GroupAliasesNameMembersByPosition)
{
    // One alias for two members: a is renamed to first and can no longer be found as a, while b
    // has no alias and keeps its identifier.
    ASSERT_TRUE(m_load.Load(std::string(kThreeParams) + R"(<GROUP id="g" object_ids="a;b" object_aliases="first"/>)"));
    const auto& members = Group("g").GetObjects();
    EXPECT_NE(members.Find("first"), nullptr);
    EXPECT_NE(members.Find("b"), nullptr);
    EXPECT_EQ(members.Find("a"), nullptr);
}

TEST_F(SelectorElements, AnEmptyAliasIsReportedAndTheMemberKeepsItsIdentifier)
{
    // The trailing semicolon makes a second, empty alias for b. The load reports failure, but the
    // group is still built: a becomes x and b stays b.
    EXPECT_FALSE(m_load.Load(std::string(kThreeParams) + R"(<GROUP id="g" object_ids="a;b" object_aliases="x;"/>)"));
    EXPECT_TRUE(m_load.Logged("Cannot create group with empty alias."));
    EXPECT_NE(Group("g").GetObjects().Find("x"), nullptr);
    EXPECT_NE(Group("g").GetObjects().Find("b"), nullptr);
}

TEST_F(SelectorElements, AGroupPatternPicksUpObjectsAddedLater)
{
    // The group comes before bus1 in the document, so the pattern cannot depend on declaration
    // order.
    ASSERT_TRUE(m_load.Load(std::string(kThreeParams) + R"(<GROUP id="g" object_ids="bus*"/><PARAM id="bus1"/>)"));
    EXPECT_NE(Group("g").GetObjects().Find("bus1"), nullptr);
    // Added after the load has finished, so the group must keep following the model's dictionary
    // and not a list taken at build time. The last argument of 1 hands the new parameter to the
    // model.
    ASSERT_TRUE(m_load.fixture.model->AddParam("bus2", new DataModel::Objects::CCaptureParam(), nullptr, 1));
    EXPECT_NE(Group("g").GetObjects().Find("bus2"), nullptr);
}

TEST_F(SelectorElements, PersistentObjectsPrefersParamIds)
{
    // With both attributes present, param_ids is used and object_ids is ignored, so b stays out.
    // When object_ids stands alone, as in the second element, it is used.
    ASSERT_TRUE(m_load.Load(std::string(kThreeParams) + R"(<PERSISTENT_OBJECTS param_ids="a" object_ids="b"/>
        <PERSISTENT_PARAMS object_ids="c"/>)"));
    const auto& persistent = m_load.fixture.model->GetPersistentObjects();
    EXPECT_NE(persistent.Find("a"), nullptr);
    EXPECT_EQ(persistent.Find("b"), nullptr);
    EXPECT_NE(persistent.Find("c"), nullptr);
}

TEST_F(SelectorElements, ExposedObjectsReachTheExposedDictionary)
{
    // Being in the model is not enough to be exposed: b exists but is not listed, so it must be
    // absent.
    ASSERT_TRUE(m_load.Load(std::string(kThreeParams) + R"(<EXPOSED_OBJECTS object_ids="a;c"/>)"));
    const auto& exposed = m_load.fixture.model->GetExposedObjects();
    EXPECT_NE(exposed.Find("a"), nullptr);
    EXPECT_EQ(exposed.Find("b"), nullptr);
    EXPECT_NE(exposed.Find("c"), nullptr);
}

} // namespace
} // namespace Vesk::AppEngine
