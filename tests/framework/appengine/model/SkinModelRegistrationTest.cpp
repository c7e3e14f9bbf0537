/*
 * Registers parameters and strings directly in a skin model and checks the family of sub-objects
 * that each registration publishes under dotted names. The expected families are built by helper
 * functions and compared as whole sets, so an extra name fails a test just as a missing one does.
 * Filters narrow what is published, and name clashes show what remains after a failure. Counting
 * parameters reveal when the model destroys what it was given, including objects it refused or
 * never published. The later tests use the published sub-objects and check that they stay tied to
 * the object they describe.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/appengine/model/CSkinModelExposure.h"
#include "framework/core/runtime/EventProviderTypeInfo.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/IAction.h"
#include "tests/support/appengine/SkinModelTestKit.h"

namespace Vesk::AppEngine::Testing {
namespace {

using Names = std::set<std::string>;

// Returns null when the identifier is not published. The object is reached through its interface
// id, since the dictionary holds only the general object type.
DataModel::Objects::IConstAction* Action(const SModelFixture& fixture, const char* id)
{
    Runtime::IDynamicObject* object = fixture.model->GetObjects().Find(id);
    return object != nullptr
               ? static_cast<DataModel::Objects::IConstAction*>(object->GetMember(DataModel::Objects::IConstAction::InterfaceId))
               : nullptr;
}

// The sub-objects of the ".text_value" string of a parameter.
Names TextValueNames(const std::string& id)
{
    const std::string t = id + ".text_value";
    return {t,
            t + ".value_changed",
            t + ".length",
            t + ".length.value_changed",
            t + ".default",
            t + ".default.value_changed",
            t + ".capturing",
            t + ".capturing.value_changed"};
}

// A read-only parameter has 23 names: 15 of its own and 8 below text_value. A writable one adds
// the three actions, which makes 26. A new sub-object in the model must be added here or in
// TextValueNames, or the exact comparisons fail.
Names ParamNames(const std::string& id, bool writable)
{
    Names names{id,
                id + ".info",
                id + ".default",
                id + ".default.value_changed",
                id + ".min",
                id + ".min.value_changed",
                id + ".max",
                id + ".max.value_changed",
                id + ".unit",
                id + ".unit.value_changed",
                id + ".name",
                id + ".name.value_changed",
                id + ".capturing",
                id + ".capturing.value_changed",
                id + ".value_changed"};
    // merge moves the entries over from the temporary set; the text_value names never collide with
    // those above.
    names.merge(TextValueNames(id));
    if (writable)
        names.insert({id + ".BeginCapture", id + ".EndCapture", id + ".ResetValue"});
    return names;
}

TEST(SkinModelRegistrationTest, AParameterPublishesExactlyItsSubObjects)
{
    // The same class of object is registered both ways, so any difference in names or interfaces
    // comes from the method used and not from the object.
    for (const bool writable : {true, false}) {
        SModelFixture fixture;
        CSharedCount destroyed;
        auto* gain = new CCountedParam(destroyed);
        const bool added =
            writable ? fixture.model->AddParam("gain", gain, nullptr, 1) : fixture.model->AddConstParam("gain", gain, nullptr, 1);
        EXPECT_TRUE(added);
        EXPECT_EQ(fixture.Names(), ParamNames("gain", writable)) << writable;
        // A parameter added as const must not be reachable through the writable interface,
        // although the object itself could offer it.
        EXPECT_EQ(fixture.Face<DataModel::ICaptureParam>("gain") != nullptr, writable);
        EXPECT_EQ(fixture.log.CountMessages(), 0);
        // The last argument of 1 gave the parameter to the model, so destroying the model must
        // destroy it, exactly once.
        fixture.model.reset();
        EXPECT_EQ(destroyed, 1);
    }
}

TEST(SkinModelRegistrationTest, AnEditableParameterPublishesTheSameFamily)
{
    SModelFixture fixture;
    CSharedCount destroyed;
    EXPECT_TRUE(fixture.model->AddCaptureParam("gain", new CCountedParam(destroyed), nullptr, 1));
    EXPECT_EQ(fixture.Names(), ParamNames("gain", true));
}

TEST(SkinModelRegistrationTest, AFilterOfOneSubObjectPublishesItAlone)
{
    // The match is exact: the rule gain.unit does not bring in gain.unit.value_changed, nor gain
    // itself.
    struct SCase {
        const char* rule;
        Names expected;
    } const cases[] = {{"gain.unit", {"gain.unit"}}, {"gain.value_changed", {"gain.value_changed"}}};
    for (const SCase& c : cases) {
        SModelFixture fixture;
        CSkinModelExposure filter(false);
        filter.Add(c.rule);
        CSharedCount destroyed;
        EXPECT_TRUE(fixture.model->AddParam("gain", new CCountedParam(destroyed), &filter, 1));
        EXPECT_EQ(fixture.Names(), c.expected) << c.rule;
        // gain itself was not published, yet the model owns it and must destroy it when cleared.
        fixture.model->Clear();
        EXPECT_EQ(destroyed, 1) << c.rule;
    }
}

// The same rules behind the bare interface: the model cannot tell what such a set holds.
class CForwardedRules : public ISkinModelExposure {
public:
    // Keeps a reference only, so the rule set must outlive this wrapper.
    explicit CForwardedRules(const CSkinModelExposure& rules) : m_rules(rules) {}
    // Ignored: the wrapped rules are const and are filled before the wrapper is made.
    void Add(const char*) override {}
    bool Contains(const char* identifier) const override { return m_rules.Contains(identifier); }
    bool IsEmpty() const override { return m_rules.IsEmpty(); }
    void CopyTo(ISkinModelExposure& target, const char* from, const char* to) const override { m_rules.CopyTo(target, from, to); }

private:
    const CSkinModelExposure& m_rules;
};

// A rule set answers for an object's sub-objects at once when it can; what it publishes is what
// the same rules publish when asked name by name.
TEST(SkinModelRegistrationTest, ARuleSetPublishesTheSubObjectsItsRulesAccept)
{
    // Each case runs with parents included or not. The rule other.min with parents accepts nothing
    // of gain's family, and neither does an empty rule set. An empty set thus differs from a null
    // filter, which publishes everything.
    struct SCase {
        std::vector<const char*> rules;
        bool includeParents;
        bool publishes; // some of gain's family
    } const cases[] = {
        {{"gain.unit"}, false, true},       {{"gain.unit"}, true, true},
        {{"gain", "gain.min"}, true, true}, {{"gain.text_value.length"}, true, true},
        {{"ga*unit"}, true, true},          {{"other.min", "gain"}, true, true},
        {{"other.min"}, true, false},       {{}, true, false},
    };
    for (const SCase& c : cases) {
        CSkinModelExposure rules(c.includeParents);
        for (const char* rule : c.rules)
            rules.Add(rule);
        const CForwardedRules forwarded(rules);
        Names published[2];
        // Index 0 is the rule set itself, index 1 the same rules behind the bare interface. Each
        // gets its own model, so the two name sets can be compared.
        const ISkinModelExposure* filters[2] = {&rules, &forwarded};
        for (int k = 0; k < 2; ++k) {
            SModelFixture fixture;
            CSharedCount destroyed;
            // Registration succeeds even in the cases where the filter lets no name through.
            EXPECT_TRUE(fixture.model->AddParam("gain", new CCountedParam(destroyed), filters[k], 1));
            published[k] = fixture.Names();
        }
        const std::string label =
            std::string(c.rules.empty() ? "(none)" : c.rules.front()) + (c.includeParents ? " +parents" : "");
        EXPECT_EQ(published[0], published[1]) << label;
        // Guards the comparison above: two empty sets would be equal too, so the case also says
        // whether names are expected.
        EXPECT_EQ(!published[1].empty(), c.publishes) << label;
    }
}

TEST(SkinModelRegistrationTest, ADuplicateIdentifierFailsLogsOnceAndStillDestroysTheSecondObject)
{
    SModelFixture fixture;
    CSharedCount firstDestroyed;
    CSharedCount secondDestroyed;
    auto* first = new CCountedParam(firstDestroyed);
    ASSERT_TRUE(fixture.model->AddParam("gain", first, nullptr, 1));
    const Names before = fixture.Names();
    // The refusal of the main identifier ends the registration: one message, not one for each of
    // the family's names, and the published names stay as they were.
    EXPECT_FALSE(fixture.model->AddParam("gain", new CCountedParam(secondDestroyed), nullptr, 1));
    ASSERT_EQ(fixture.log.CountMessages(), 1);
    EXPECT_EQ(fixture.log.GetMessageType(0), 0);
    EXPECT_STREQ(fixture.log.GetMessageText(0), "'gain' : this object identifier already exists, use another identifier.");
    EXPECT_EQ(fixture.Names(), before);
    EXPECT_EQ(fixture.Face<DataModel::IConstCaptureParam>("gain"), first);
    // The model takes ownership even when it refuses the object, but destroys it only on Clear. A
    // caller must therefore not delete it after a failed call.
    EXPECT_EQ(secondDestroyed, 0);
    fixture.model->Clear();
    EXPECT_EQ(secondDestroyed, 1);
    EXPECT_EQ(firstDestroyed, 1);
}

TEST(SkinModelRegistrationTest, ATakenSubObjectFailsTheRegistrationButPublishesTheRest)
{
    // Host objects outlive the model.
    DataModel::Objects::CCaptureString squatter;
    SModelFixture fixture;
    // The last argument of 0 leaves the string with the test, so the model must not destroy this
    // local object.
    ASSERT_TRUE(fixture.model->AddConstString("gain.unit", &squatter, nullptr, 0));
    CSharedCount destroyed;
    // The call reports failure and logs a single message, but gain and its other sub-objects are
    // still published. False does not mean that nothing was added.
    EXPECT_FALSE(fixture.model->AddParam("gain", new CCountedParam(destroyed), nullptr, 1));
    EXPECT_EQ(fixture.log.CountMessages(), 1);
    const Names names = fixture.Names();
    EXPECT_EQ(names.count("gain"), 1u);
    EXPECT_EQ(names.count("gain.name"), 1u);
    EXPECT_EQ(names.count("gain.value_changed"), 1u);
    // A taken information entry stops everything after it.
    SModelFixture second;
    ASSERT_TRUE(second.model->AddConstString("gain.info", &squatter, nullptr, 0));
    EXPECT_FALSE(second.model->AddParam("gain", new CCountedParam(destroyed), nullptr, 1));
    // rfind with position 0 tests for a prefix. Only gain and names starting with gain.info may
    // exist, so gain.min or gain.value_changed would fail here.
    for (const std::string& name : second.Names())
        EXPECT_TRUE(name == "gain" || name.rfind("gain.info", 0) == 0) << name;
}

TEST(SkinModelRegistrationTest, InformationFieldsFollowTheParameter)
{
    SModelFixture fixture;
    CSharedCount destroyed;
    ASSERT_TRUE(fixture.model->AddConstParam("ro", new CCountedParam(destroyed, "Level", -60.0, 6.0), nullptr, 1));
    auto* min = fixture.Face<DataModel::IConstCaptureParam>("ro.min");
    ASSERT_NE(min, nullptr);
    EXPECT_EQ(min->GetValue(), -60.0);
    // The published minimum is a parameter with a range of its own, closed to the single value -60
    // when read-only. Its name is built from the parameter's name, Level, plus Min.
    EXPECT_EQ(min->GetInfo().GetMin(), -60.0);
    EXPECT_EQ(min->GetInfo().GetMax(), -60.0);
    EXPECT_STREQ(min->GetInfo().GetName(), "Level Min");
    EXPECT_EQ(fixture.Face<DataModel::IConstCaptureParam>("ro.max")->GetValue(), 6.0);
    EXPECT_EQ(fixture.Face<DataModel::ICaptureParam>("ro.max"), nullptr);

    auto* editable = new CCountedParam(destroyed, "Gain", -60.0, 6.0);
    // Through AddCaptureParam the information fields become writable, unlike ro.max above. Writing
    // 12 to gain.max changes the parameter's own record, and the unit string does the same for
    // text.
    ASSERT_TRUE(fixture.model->AddCaptureParam("gain", editable, nullptr, 1));
    auto* max = fixture.Face<DataModel::ICaptureParam>("gain.max");
    ASSERT_NE(max, nullptr);
    max->SetValue(12.0);
    EXPECT_EQ(editable->GetInfo().GetMax(), 12.0);
    EXPECT_EQ(max->GetValue(), 12.0);
    fixture.Face<DataModel::ICaptureString>("gain.unit")->SetValue("dB");
    EXPECT_STREQ(editable->GetInfo().GetUnit(), "dB");
    EXPECT_STREQ(fixture.Face<DataModel::IConstCaptureString>("gain.unit")->GetValue(), "dB");
}

TEST(SkinModelRegistrationTest, TheTextValueAndLengthFollowTheirObjects)
{
    // Declared before the fixture so that it outlives the model, which only refers to it.
    DataModel::Objects::CCaptureString label("abc");
    SModelFixture fixture;
    ASSERT_TRUE(fixture.model->AddString("label", &label, nullptr, 0));
    auto* length = fixture.Face<DataModel::IConstCaptureParam>("label.length");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length->GetValue(), 3.0);
    // The length is read from the string as it is now: 3 for abc, then 0 for an empty string, with
    // no new registration.
    label.SetValue("");
    EXPECT_EQ(length->GetValue(), 0.0);

    CSharedCount destroyed;
    auto* gain = new CCountedParam(destroyed, "Gain", 0.0, 10.0, 2.5);
    ASSERT_TRUE(fixture.model->AddParam("gain", gain, nullptr, 1));
    fixture.model->SetEnabled(true);
    auto* text = fixture.Face<DataModel::IConstCaptureString>("gain.text_value");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetInfo().GetName(), "Gain Value");
    // Copied into a string because the text behind the returned pointer may change once the value
    // does.
    const std::string before = text->GetValue();
    gain->SetValue(7.0);
    EXPECT_NE(before, text->GetValue());
    // Looks only for the digit, so the test does not depend on how the number is formatted. The
    // earlier value of 2.5 contains no 7.
    EXPECT_NE(std::string(text->GetValue()).find('7'), std::string::npos);
}

TEST(SkinModelRegistrationTest, CaptureStateAndActionsDriveTheObject)
{
    SModelFixture fixture;
    CSharedCount destroyed;
    auto* gain = new CCountedParam(destroyed, "Gain", 0.0, 10.0, 4.0);
    ASSERT_TRUE(fixture.model->AddParam("gain", gain, nullptr, 1));
    auto* capturing = fixture.Face<DataModel::IConstCaptureParam>("gain.capturing");
    ASSERT_NE(capturing, nullptr);
    // This name starts with the identifier gain, whereas the text value's name starts with the
    // parameter's own name, Gain.
    EXPECT_STREQ(capturing->GetInfo().GetName(), "gain Capturing");
    int changes = 0;
    auto* changed = fixture.Face<Core::IEventProvider>("gain.capturing.value_changed");
    ASSERT_NE(changed, nullptr);
    struct SCount : Core::ICommand {
        int* count;
        void Execute() override { ++*count; }
    } counter;
    // The pointer has no initial value, so it must be set before the listener can be called.
    counter.count = &changes;
    changed->AddListenerRef(counter);
    // Begin and end each change the state once, which gives the two notifications counted below.
    Action(fixture, "gain.BeginCapture")->Execute();
    EXPECT_TRUE(gain->IsCapturing());
    EXPECT_EQ(capturing->GetValue(), 1.0);
    Action(fixture, "gain.EndCapture")->Execute();
    EXPECT_EQ(capturing->GetValue(), 0.0);
    EXPECT_EQ(changes, 2);
    // The listener is a local object registered by reference and goes away before the fixture
    // does, so it has to be removed first.
    changed->RemoveListenerRef(counter);

    auto* reset = Action(fixture, "gain.ResetValue");
    ASSERT_NE(reset, nullptr);
    EXPECT_STREQ(reset->GetActionInfo().GetName(), "Reset");
    EXPECT_STREQ(reset->GetActionInfo().GetDescription(), "Reset To Default Value");
    reset->Execute();
    EXPECT_EQ(gain->GetValue(), gain->GetInfo().GetDefault());
}

} // namespace
} // namespace Vesk::AppEngine::Testing
