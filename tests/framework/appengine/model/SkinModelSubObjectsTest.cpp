/*
 * Covers the parts a skin model builds around its objects: the reset command, the entries
 * published for a group, and the readers that turn attribute texts into codes. The group test goes
 * through the whole path, from registration and the published names to running the reset action
 * and destroying the model. Counters shared with the test objects show when the model lets go of
 * what it owns.
 */
#include <gtest/gtest.h>

#include "framework/appengine/model/ModelAttributeReaders.h"
#include "framework/appengine/model/ModelObjectBuilders.h"
#include "framework/appengine/model/TResetCommand.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/datamodel/CObjectsGroup.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/IAction.h"
#include "tests/support/appengine/SkinModelTestKit.h"

namespace Vesk::AppEngine::Testing {
namespace {

// Reports its own destruction, which is how the test sees that the model deletes a group it was
// given, even a refused one.
class CCountedGroup : public DataModel::CObjectsGroup {
public:
    explicit CCountedGroup(const CSharedCount& destroyed) : m_destroyed(destroyed) {}
    ~CCountedGroup() override { m_destroyed.Add(); }

private:
    // A copy that still shares its count with the test's variable, so the number can be read after
    // the group is gone.
    CSharedCount m_destroyed;
};

// Gives null for an unknown identifier or an object without this interface.
DataModel::Objects::IConstAction* Action(const SModelFixture& fixture, const char* id)
{
    Runtime::IDynamicObject* object = fixture.model->GetObjects().Find(id);
    return object != nullptr
               ? static_cast<DataModel::Objects::IConstAction*>(object->GetMember(DataModel::Objects::IConstAction::InterfaceId))
               : nullptr;
}

TEST(TResetCommandTest, ACurveWithoutDefaultFunctionTakesItsInformationsConstantEachTime)
{
    DataModel::Objects::CCaptureCurve curve;
    curve.GetInfoRecord().SetYInfo(
        DataModel::Objects::CParamInfo(DataModel::Objects::kParamContinuous, "y", nullptr, nullptr, nullptr, 0.0, 10.0, 3.0));
    TResetCommand<DataModel::ICaptureCurve> reset(&curve);
    reset.Execute();
    // The address is kept to show that a second reset goes on using the same default function
    // instead of putting a new one in its place.
    const Math::IFunction* first = &curve.GetInfo().GetDefaultFunction();
    EXPECT_EQ(curve.GetValue().Evaluate(0.5), 3.0);
    reset.Execute();
    EXPECT_EQ(&curve.GetInfo().GetDefaultFunction(), first);
}

TEST(SkinModelGroupTest, AGroupPublishesItsEntriesAndItsResetResetsItsMembers)
{
    CSharedCount destroyed;
    // Shares the counter with the group but lives until the test ends, so the count of 1 checked
    // last is the group's alone.
    CCountedParam member(destroyed, "Gain", 0.0, 10.0, 0.0);
    member.GetInfoRecord().SetDefault(5.0);
    // Declared before the fixture and therefore destroyed after it: the group gets just the raw
    // pointer and must not outlive the object.
    std::unique_ptr<Runtime::IDynamicObject> memberObject(CreateParamObject(CModelObjectBuildContext{}, &member, false));
    SModelFixture fixture;
    auto* group = new CCountedGroup(destroyed);
    ASSERT_TRUE(group->AddObject("gain", memberObject.get()));
    ASSERT_TRUE(fixture.model->AddObjectsGroup("voice", group, nullptr, 1));
    const std::set<std::string> expected{"voice",
                                         "voice.capturing",
                                         "voice.capturing.value_changed",
                                         "voice.BeginCapture",
                                         "voice.EndCapture",
                                         "voice.ResetValue",
                                         "voice.value_changed"};
    EXPECT_EQ(fixture.Names(), expected);
    member.SetValue(9.0);
    // The member goes from 9 to its default of 5, although the reset belongs to the group.
    Action(fixture, "voice.ResetValue")->Execute();
    EXPECT_EQ(member.GetValue(), 5.0);

    // A taken identifier: false, the first group stays, the second still goes with the model.
    CSharedCount secondDestroyed;
    EXPECT_FALSE(fixture.model->AddConstObjectsGroup("voice", new CCountedGroup(secondDestroyed), nullptr, 1));
    EXPECT_EQ(fixture.Face<DataModel::IObjectsGroup>("voice"), group);
    EXPECT_EQ(fixture.log.CountMessages(), 1);
    // Destroys the model early, so that the counters can be read while the test still runs.
    fixture.model.reset();
    EXPECT_EQ(secondDestroyed, 1);
    EXPECT_EQ(destroyed, 1);
}

TEST(ModelAttributeReadersTest, NamesMapToTheirCodes)
{
    Containers::CNamedAttributes attributes;
    // Matching is case-sensitive: "EXP" ends up with 6, the code of "linear", just as an empty
    // text or a missing attribute does.
    const struct {
        const char* text;
        int kind;
    } kinds[] = {{"exp", 7},  {"log", 5},    {"exp1", 10},       {"log1", 2},   {"exp2", 11}, {"log2", 1}, {"exp3", 12},
                 {"log3", 0}, {"square", 8}, {"square_root", 4}, {"linear", 6}, {"EXP", 6},   {"", 6}};
    for (const auto& c : kinds) {
        attributes.SetValue("response_curve", c.text);
        EXPECT_EQ(ReadFunctionKind(attributes, "response_curve"), c.kind) << c.text;
    }
    EXPECT_EQ(ReadFunctionKind(attributes, "absent"), 6);

    // An unknown text such as "Boolean" yields the fallback passed by the caller, here 2.
    const struct {
        const char* text;
        int type;
    } types[] = {{"boolean", 0}, {"integer", 1}, {"enumeration", 1}, {"continuous", 2}, {"Boolean", 2}};
    for (const auto& c : types) {
        attributes.SetValue("type", c.text);
        EXPECT_EQ(ReadParamType(attributes, "type", 2), c.type) << c.text;
    }
    // Another fallback than in the loop, which shows that the caller's value comes back and not a
    // fixed one.
    EXPECT_EQ(ReadParamType(attributes, "absent", 3), 3);
}

} // namespace
} // namespace Vesk::AppEngine::Testing
