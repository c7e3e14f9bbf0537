// Script actions of a skin in the real script engine while the model is built more than once (at
// every MODEL end and at the SKIN end): every build adds the objects that appeared since, and the
// objects the earlier builds gave to scripts stay alive.
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/scripting/CASAppScriptEngineFactory.h"
#include "tests/support/appengine/SSkinUIFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Vesk;
using TestSupport::SSkinUIFixture;

namespace {

struct SScriptSkinFixture : SSkinUIFixture {
    SScriptSkinFixture() { (void)Model().SetScriptEngineFactory(&engines); }

    // Executes the action at id; false when there is none.
    bool Run(const char* id)
    {
        auto* action = AppEngine::GetTypedObject<DataModel::Objects::IConstAction>(Model().GetObjectsDictionary(), id, true);
        if (action == nullptr)
            return false;
        action->Execute();
        return true;
    }
    double Value(const char* id)
    {
        DataModel::ICaptureParam* param = FindParam(id);
        return param != nullptr ? param->GetValue() : -1.0;
    }

    AppEngineAngelScript::CASAppScriptEngineFactory engines;
};

TEST(SkinScriptObjects, ScriptsOfEveryBuildReachEveryObjectMadeBeforeThem)
{
    struct SCase {
        const char* name;
        const char* skin;
        std::vector<const char*> actions;
        std::vector<std::pair<const char*, double>> values;
    };
    const SCase cases[] = {
        {"one MODEL",
         R"(<SKIN><MODEL><PARAM id="dirty" min="0" max="1" default="0"/>
            <ACTION id="dirtify" type="Script" script="dirty=1.0;" requires="dirty"/></MODEL><WIDGET/>
            <REQUIRED_OBJECTS object_ids="dirtify"/></SKIN>)",
         {"dirtify"},
         {{"dirty", 1.0}}},
        {"two MODELs",
         R"(<SKIN><MODEL><PARAM id="a" min="0" max="1" default="0"/><ACTION id="setA" type="Script" script="a=0.5;" requires="a"/></MODEL>
            <MODEL><PARAM id="b" min="0" max="1" default="0"/><ACTION id="copy" type="Script" script="b=a;" requires="a;b"/></MODEL>
            <REQUIRED_OBJECTS object_ids="setA;copy"/></SKIN>)",
         {"setA", "copy"},
         {{"a", 0.5}, {"b", 0.5}}},
        {"a widget's value after the MODEL",
         R"(<SKIN><MODEL><PARAM id="a" min="0" max="1" default="0"/><ACTION id="setA" type="Script" script="a=0.25;" requires="a"/></MODEL>
            <WIDGET id="panel" width="4" height="4"/>
            <ACTION id="hide" type="Script" script="panel.visible=0; a=a*2;" requires="panel.visible;a"/>
            <REQUIRED_OBJECTS object_ids="setA;hide"/></SKIN>)",
         {"setA", "hide"},
         {{"a", 0.5}, {"panel.visible", 0.0}}},
        {"a collection of the MODEL",
         R"(<SKIN><MODEL><COLLECTION id="bank" count="2"><PARAM id="$item_id$.gain" min="0" max="1" default="0"/></COLLECTION>
            <ACTION id="first" type="Script" script="bank[0].gain=0.5;" requires="bank;bank[].gain"/></MODEL><WIDGET id="panel"/>
            <ACTION id="second" type="Script" script="bank[1].gain=bank[0].gain/2; panel.visible=0;"
                    requires="bank;bank[].gain;panel.visible"/>
            <REQUIRED_OBJECTS object_ids="first;second"/></SKIN>)",
         {"first", "second"},
         {{"bank[0].gain", 0.5}, {"bank[1].gain", 0.25}}},
    };
    for (const SCase& test : cases) {
        SScriptSkinFixture fixture;
        ASSERT_TRUE(fixture.Load(test.skin)) << test.name << "\n" << ::testing::PrintToString(fixture.Messages(0));
        EXPECT_EQ(fixture.Messages(0), std::vector<std::string>{}) << test.name;
        for (const char* action : test.actions)
            EXPECT_TRUE(fixture.Run(action)) << test.name << ": " << action;
        for (const auto& [id, value] : test.values)
            EXPECT_DOUBLE_EQ(fixture.Value(id), value) << test.name << ": " << id;
    }
}

// A stranger's skin whose actions ask for more than script memory holds in one call: the array
// ended the process at the script library's assertion, the text took 11.7 GB before it returned.
// Each action's run ends there, its writes after the refusal never happen, and the skin goes on.
TEST(SkinScriptObjects, AnActionAskingBeyondScriptMemoryEndsAndTheSkinGoesOn)
{
    SScriptSkinFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN><MODEL><PARAM id="dirty" min="0" max="1" default="0"/>
        <ACTION id="array" type="Script" script="try { array&lt;int&gt; a(100000000); } catch {} dirty=1.0;" requires="dirty"/>
        <ACTION id="text" type="Script" script="string s = formatFloat(1, &quot;&quot;, 0, 2000000000); dirty=1.0;" requires="dirty"/>
        <ACTION id="fine" type="Script" script="dirty=0.5;" requires="dirty"/></MODEL><WIDGET/>
        <REQUIRED_OBJECTS object_ids="array;text;fine"/></SKIN>)"))
        << ::testing::PrintToString(fixture.Messages(0));
    for (const char* action : {"array", "text"}) {
        EXPECT_TRUE(fixture.Run(action)) << action;
        EXPECT_DOUBLE_EQ(fixture.Value("dirty"), 0.0) << action;
    }
    EXPECT_TRUE(fixture.Run("fine"));
    EXPECT_DOUBLE_EQ(fixture.Value("dirty"), 0.5);
}

} // namespace
