/*
 * Runs the pre-parse pass over one model element at a time and checks what it leaves in the model
 * and in the log. A table holds the element, the ids it must and must not mark, and the errors it
 * must cause. The test loop writes the element into a temporary model file, lets the factory
 * pre-parse it, and then reads the required set, the exposed set and the messages. The model and
 * log are made anew for each row, so rows do not influence each other and can be added in any
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/SkinModelTestKit.h"

namespace Vesk::AppEngine::Testing {
namespace {

using Strings = std::vector<std::string>;

// One element pre-parsed alone: what becomes required and exposed (and what does not), the
// errors, and whether the pass succeeds.
struct SCase {
    const char* element;
    Strings required;
    Strings exposed;
    // The required set is checked for the listed ids and not for its size, so an id that must stay
    // out has to be named here.
    Strings notRequired;
    // The element's own messages in the order they are logged. The closing fatal error is left
    // out, as the test adds it itself.
    Strings errors;
    // Not implied by errors: an incomplete link is reported and the pass still succeeds, while an
    // invalid formula makes it fail.
    bool succeeds = true;
};

// The raw strings use the ~ delimiter because some elements contain a closing parenthesis followed
// by a quote, as in bend(1)", which would end a plain raw string early.
std::vector<SCase> Cases()
{
    // A dotted id requires its owner too: a.min marks a.min and a. In formulas, functions count
    // like variables, while pi and the element's own arguments do not: x*k+shape(x) on a curve
    // needs k and shape, not x. Ids listed as exposed are expected to be required as well. The
    // same broken formula is an error with an id and passes silently without one.
    return {
        {R"~(<PARAM_LINK from="a.min" to="b"/>)~", {"a.min", "a", "b"}, {}, {}, {}},
        {R"~(<STRING_LINK from="s"/>)~", {}, {}, {"s"}, {"STRING_LINK: invalid link, missing to attribute."}},
        {R"~(<CURVE_LINK to="c"/>)~", {}, {}, {"c"}, {"CURVE_LINK: invalid link, missing from attribute."}},
        {R"~(<PARAM_MULTI_LINK from="a;b" to="c;d"/>)~", {"a", "b", "c", "d"}, {}, {}, {}},
        {R"~(<PARAM_CONNECTION id1="x"/>)~", {}, {}, {"x"}, {"PARAM_CONNECTION: invalid connection, missing id2 attribute."}},
        {R"~(<PARAM_CONNECTION id1="x" id2="y"/>)~", {"x", "y"}, {}, {}, {}},
        {R"~(<PARAM id="plain"/>)~", {}, {}, {"plain"}, {}},
        {R"~(<PARAM id="kept" persistent="1"/>)~", {"kept"}, {}, {}, {}},
        {R"~(<STRING id="shown" exposed="true"/>)~", {"shown"}, {"shown"}, {}, {}},
        {R"~(<PROPERTY id="p" persistent="yes"/>)~", {}, {}, {"p"}, {}},
        {R"~(<FUNCTION_INVOKE_ACTION function="OpenUrl" arg_url="site"/>)~", {"site"}, {}, {}, {}},
        {R"~(<FUNCTION_INVOKE_ACTION function="OpenUrl" arg_url="'http://x'"/>)~", {}, {}, {"'http://x'"}, {}},
        {R"~(<FUNCTION_INVOKE_ACTION function="Other" arg_url="site"/>)~", {}, {}, {"site"}, {}},
        {R"~(<ACTION_TRIGGER action_id="act" event_id="e1" event_ids="e2;e3" condition_formula="gain*2+bend(1)" requires="r"/>)~",
         {"act", "e1", "e2", "e3", "gain", "bend", "r"},
         {"r"},
         {},
         {}},
        {R"~(<ACTION_TRIGGER action_id="act" condition_formula="1+"/>)~",
         {"act"},
         {},
         {},
         {"ACTION_TRIGGER: cannot create object (invalid formula)"},
         false},
        {R"~(<PARAM_ANIMATOR id="anim" param_id="src" exposed="1"/>)~", {"src", "anim"}, {"anim"}, {}, {}},
        {R"~(<CURVE_FROM_PARAM_OVER_TIME param_id="src"/>)~", {"src"}, {}, {}, {}},
        {R"~(<CURVE_VALUE_PARAM curve_id="c" x_param_id="x"/>)~", {"c", "x"}, {}, {}, {}},
        {R"~(<SURFACE_FROM_CURVE_OVER_TIME curve_id="c"/>)~", {"c"}, {}, {}, {}},
        {R"~(<SURFACE_VALUE_PARAM surface_id="s" x_param_id="x" y_param_id="y"/>)~", {"s", "x", "y"}, {}, {}, {}},
        {R"~(<FORMULA_PARAM id="f" formula="a+b*pi"/>)~", {"a", "b"}, {}, {"f", "pi"}, {}},
        {R"~(<FORMULA_CURVE id="f" formula="x*k+shape(x)"/>)~", {"k", "shape"}, {}, {"x"}, {}},
        {R"~(<FORMULA_SURFACE id="f" formula="x*y*k+field(x,y)"/>)~", {"k", "field"}, {}, {"x", "y"}, {}},
        {R"~(<FORMULA_PARAM id="bad" formula="(("/>)~", {}, {}, {}, {"bad: cannot create object (invalid formula)"}, false},
        {R"~(<FORMULA_PARAM formula="(("/>)~", {}, {}, {}, {}},
        {R"~(<PARAM_SELECTOR object_ids="o1;o2" param_ids="p1"/>)~", {"o1", "o2", "p1"}, {}, {}, {}},
        {R"~(<CONST_STRING_SELECTOR string_ids="s1" param_ids="p1" object_ids="o"/>)~", {"s1", "p1"}, {}, {"o"}, {}},
        {R"~(<PERSISTENT_PARAMS param_ids="p1;p2"/>)~", {"p1", "p2"}, {}, {}, {}},
        {R"~(<EXPOSED_OBJECTS object_ids="e1;e2"/>)~", {"e1", "e2"}, {"e1", "e2"}, {}, {}},
        {R"~(<GROUP id="g" object_ids="m1;m2" persistent="true"/>)~", {"m1", "m2", "g"}, {}, {}, {}},
        {R"~(<SCRIPT requires="a;b"/>)~", {"a", "b"}, {"a", "b"}, {}, {}},
        {R"~(<TIMER id="t" persistent="true" action_id="a"/>)~", {}, {}, {"t", "a"}, {}},
    };
}

TEST(ModelPreParseElementsTest, EachElementRecordsWhatItNeeds)
{
    for (const SCase& test : Cases()) {
        SCOPED_TRACE(test.element);
        SModelFixture fixture;
        CSkinParser parser(&fixture.log);
        TestSupport::CTempFolder folder;
        folder.WriteFile("m.xml", std::string("<MODEL id=\"name\">") + test.element + "</MODEL>");
        {
            // The factory is gone before the checks start, so the results must lie in the model
            // and the log, not in the factory.
            CSkinModelFactory factory(&fixture.log, &parser, fixture.model.get());
            EXPECT_EQ(factory.PreParseModel(folder.Sub("m.xml").c_str()), test.succeeds);
        }
        // The name is taken from the MODEL element even when the pass fails.
        EXPECT_STREQ(fixture.model->GetName(), "name");
        for (const std::string& id : test.required)
            EXPECT_TRUE(fixture.model->GetRequiredSet().Contains(id.c_str())) << id;
        for (const std::string& id : test.exposed)
            EXPECT_TRUE(fixture.model->GetExposedSet().Contains(id.c_str())) << id;
        for (const std::string& id : test.notRequired)
            EXPECT_FALSE(fixture.model->GetRequiredSet().Contains(id.c_str())) << id;
        Strings errors;
        for (int32_t index = 0; index < fixture.log.CountMessages(); ++index) {
            // Messages of type 0 are compared as errors; other types may appear without failing
            // the row.
            if (fixture.log.GetMessageType(index) == 0)
                errors.emplace_back(fixture.log.GetMessageText(index));
        }
        Strings expected = test.errors;
        // Appended last because the lists are compared in order, so the fatal error must follow
        // the element's own message.
        if (!test.succeeds)
            expected.emplace_back("Fatal error: model parsing failed");
        EXPECT_EQ(errors, expected);
        // Nothing is created in the pre-parse pass.
        EXPECT_EQ(fixture.model->GetObjects().Find("name"), nullptr);
    }
}

} // namespace
} // namespace Vesk::AppEngine::Testing
