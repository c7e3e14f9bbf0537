/*
 * Checks how identifiers become typed objects, at three levels: the lookup function, the connect
 * commands and whole MODEL elements built by the parser and the model factory. Tables list the
 * kinds of object that fit each wanted type, and the tests try them against all kinds of the
 * shared fixture, so each combination that must fail is covered as well. Results and exact message
 * texts are compared together, because a failure must name the identifier and the wanted type. All
 * steps write into the fixture's one message log, which therefore has to be emptied or made anew
 * before each comparison.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ConnectCommands.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "tests/support/appengine/TypedObjectsFixture.h"

namespace Vesk::AppEngine::Testing {
namespace {

using namespace DataModel;

// One wanted interface: its lookup, and the kinds (fixture identifiers) that answer it.
struct SWanted {
    // This word stands in the wrong-type message, between Unknown and identifier.
    const char* word;
    // Each interface needs its own instance of the lookup template. Wrapping it in a function of
    // one common type lets all of them stand in a single table.
    std::function<bool(const IConstAppObjectsDictionary&, const char*, bool)> lookup;
    std::vector<std::string> answering;
};

template <class I>
SWanted Wanted(const char* word, std::vector<std::string> answering)
{
    return {word,
            [](const IConstAppObjectsDictionary& dictionary, const char* id, bool mandatory) {
                // Just whether something was found is kept, since the pointer types differ from
                // one interface to the next.
                return GetTypedObject<I>(dictionary, id, mandatory) != nullptr;
            },
            std::move(answering)};
}

std::vector<SWanted> WantedInterfaces()
{
    // An object that can be written also answers the read-only interface, but not the other way
    // round: param fits both parameter rows, const_param only the read-only one. The remaining
    // interfaces are answered by one kind each.
    return {
        Wanted<ICaptureParam>("parameter", {"param"}),
        Wanted<IConstCaptureParam>("read only parameter", {"param", "const_param"}),
        Wanted<ICaptureString>("string", {"string"}),
        Wanted<IConstCaptureString>("read only string", {"string", "const_string"}),
        Wanted<ICaptureCurve>("curve", {"curve"}),
        Wanted<IConstCaptureCurve>("read only curve", {"curve", "const_curve"}),
        Wanted<ICaptureSurface>("surface", {"surface"}),
        Wanted<IConstCaptureSurface>("read only surface", {"surface", "const_surface"}),
        Wanted<ICaptureCustomProperty>("custom property", {"property"}),
        Wanted<IConstCaptureCustomProperty>("read only custom property", {"property", "const_property"}),
        Wanted<Objects::IConstAction>("action", {"action"}),
        Wanted<Core::IEventProvider>("event", {"event"}),
        Wanted<ISkinModel>("model", {"model"}),
        Wanted<IConstCollection>("read only collection", {"collection"}),
    };
}

std::vector<std::string> Messages(const CoreUtilities::CMemMessageLog& log)
{
    std::vector<std::string> texts;
    for (int32_t index = 0; index < log.CountMessages(); ++index) {
        // An entry of another message type fails the test here, so the callers need to compare
        // only the texts.
        EXPECT_EQ(log.GetMessageType(index), 0);
        texts.emplace_back(log.GetMessageText(index));
    }
    return texts;
}

// Every wanted interface against every kind: found exactly where the kind answers it, otherwise
// the wrong-type text with the interface's word; an optional lookup fails quietly.
TEST(GetTypedObjectTest, EveryInterfaceAgainstEveryKind)
{
    STypedObjectsFixture fixture;
    const IConstAppObjectsDictionary& dictionary = fixture.model->GetObjects();
    for (const SWanted& wanted : WantedInterfaces()) {
        for (const std::string& kind : STypedObjectsFixture::Kinds()) {
            SCOPED_TRACE(std::string(wanted.word) + " <- " + kind);
            const bool answers = std::find(wanted.answering.begin(), wanted.answering.end(), kind) != wanted.answering.end();
            fixture.log.Clear();
            // The optional lookup comes first and must leave the log empty; whatever is found
            // there afterwards was written by the mandatory lookup.
            EXPECT_EQ(wanted.lookup(dictionary, kind.c_str(), false), answers);
            EXPECT_EQ(fixture.log.CountMessages(), 0);
            EXPECT_EQ(wanted.lookup(dictionary, kind.c_str(), true), answers);
            // For example, const_param looked up as a writable parameter gives the text
            // const_param: Unknown parameter identifier (wrong object type).
            const std::vector<std::string> expected =
                answers ? std::vector<std::string>{}
                        : std::vector<std::string>{kind + ": Unknown " + wanted.word + " identifier (wrong object type)."};
            EXPECT_EQ(Messages(fixture.log), expected);
        }
    }
}

TEST(GetTypedObjectTest, UnknownIdentifiersLetterCaseAndAnyObject)
{
    STypedObjectsFixture fixture;
    const IConstAppObjectsDictionary& dictionary = fixture.model->GetObjects();
    // The object is registered as param, so another letter case counts as missing, not as a wrong
    // type, and the text names no wanted kind.
    EXPECT_EQ(GetTypedObject<IConstCaptureParam>(dictionary, "Param", true), nullptr);
    // This optional lookup writes nothing, which is why four failed lookups leave three messages.
    EXPECT_EQ(GetTypedObject<IConstCaptureParam>(dictionary, "missing", false), nullptr);
    EXPECT_EQ(GetTypedObject<Runtime::IDynamicObject>(dictionary, "PARAM", true), nullptr);
    // A null identifier is reported like an empty one, so its message starts directly with the
    // colon.
    EXPECT_EQ(GetTypedObject<ICaptureParam>(dictionary, nullptr, true), nullptr);
    EXPECT_EQ(Messages(fixture.log), (std::vector<std::string>{"Param: Unknown identifier (object does not exist).",
                                                               "PARAM: Unknown identifier (object does not exist).",
                                                               ": Unknown identifier (object does not exist)."}));
    // Any registered object, whatever its kind; sub-objects are entries of their own.
    fixture.log.Clear();
    // The generic interface accepts any kind and must return the very object the dictionary holds.
    // The names with a dot are looked up as whole keys.
    for (const char* id : {"event", "model", "param.min", "param.value_changed"})
        EXPECT_EQ(GetTypedObject<Runtime::IDynamicObject>(dictionary, id, true), dictionary.Find(id)) << id;
    // The sub-object is a parameter itself, so it also passes a typed lookup.
    EXPECT_NE(GetTypedObject<IConstCaptureParam>(dictionary, "param.min", true), nullptr);
    EXPECT_EQ(fixture.log.CountMessages(), 0);
    // Without a log the results are the same and nothing is written.
    fixture.model->GetObjects().SetMessageLog(nullptr);
    EXPECT_EQ(GetTypedObject<ICaptureParam>(dictionary, "const_param", true), nullptr);
    EXPECT_EQ(GetTypedObject<ICaptureParam>(dictionary, "missing", true), nullptr);
    EXPECT_EQ(fixture.log.CountMessages(), 0);
}

// A target with one operation of each connect form.
struct SLinkTarget {
    // This form takes a pointer and can be left out when the object is optional; the other two
    // take references and so need an object that was found.
    void SetSource(IConstCaptureParam* source) { sources.push_back(source); }
    void SetCurve(IConstCaptureCurve& curve) { curves.push_back(&curve); }
    // The name comes from the command, which passes either the alias or the identifier itself.
    void AddNamed(const char* name, Runtime::IDynamicObject& object)
    {
        names.emplace_back(name);
        objects.push_back(&object);
    }
    std::vector<IConstCaptureParam*> sources;
    std::vector<IConstCaptureCurve*> curves;
    std::vector<std::string> names;
    std::vector<Runtime::IDynamicObject*> objects;
};

TEST(ConnectCommandsTest, EachFormConnectsWhatItFindsAndReportsTheRest)
{
    STypedObjectsFixture fixture;
    IAppObjectsDictionary* dictionary = &fixture.model->GetObjects();
    SLinkTarget target;
    using CSourceCommand = TConnectCommand<SLinkTarget, IConstCaptureParam>;
    // Optional: a missing or wrong object is skipped quietly and counts as success.
    EXPECT_TRUE(CSourceCommand(dictionary, &target, &SLinkTarget::SetSource, "param", true).Execute());
    // The last argument says whether the object is mandatory. The same wrong object fails with a
    // message when it is true, and is passed over with success when it is false.
    EXPECT_FALSE(CSourceCommand(dictionary, &target, &SLinkTarget::SetSource, "string", true).Execute());
    EXPECT_TRUE(CSourceCommand(dictionary, &target, &SLinkTarget::SetSource, "string", false).Execute());
    EXPECT_TRUE(CSourceCommand(dictionary, &target, &SLinkTarget::SetSource, "missing", false).Execute());
    // Only the first command found a parameter; the target was not called for the skipped ones
    // either, not even with null.
    EXPECT_EQ(target.sources.size(), 1u);

    using CCurveCommand = TConnectByRefCommand<SLinkTarget, IConstCaptureCurve>;
    // There is no optional flag in this form, so anything not found fails, including an empty
    // identifier.
    EXPECT_TRUE(CCurveCommand(dictionary, &target, &SLinkTarget::SetCurve, "const_curve").Execute());
    EXPECT_FALSE(CCurveCommand(dictionary, &target, &SLinkTarget::SetCurve, "param").Execute());
    EXPECT_FALSE(CCurveCommand(dictionary, &target, &SLinkTarget::SetCurve, "").Execute());
    EXPECT_EQ(target.curves.size(), 1u);

    using CNamedCommand = TConnectByRefWithIdCommand<SLinkTarget, Runtime::IDynamicObject>;
    // The object is looked up as event but handed over under the name click. Without the last
    // argument, as in the next command, the identifier serves as the name.
    EXPECT_TRUE(CNamedCommand(dictionary, &target, &SLinkTarget::AddNamed, "event", "click").Execute());
    EXPECT_TRUE(CNamedCommand(dictionary, &target, &SLinkTarget::AddNamed, "model").Execute());
    // The message names the identifier that was searched for, nothing, and not the alias, so it
    // points to the text that has to be corrected.
    EXPECT_FALSE(CNamedCommand(dictionary, &target, &SLinkTarget::AddNamed, "nothing", "alias").Execute());
    EXPECT_EQ(target.names, (std::vector<std::string>{"click", "model"}));
    EXPECT_EQ(target.objects[0], dictionary->Find("event"));

    // Four messages remain, in the order of the mandatory commands that failed; the two optional
    // ones left no trace.
    EXPECT_EQ(Messages(fixture.log),
              (std::vector<std::string>{"string: Unknown read only parameter identifier (wrong object type).",
                                        "param: Unknown read only curve identifier (wrong object type).",
                                        ": Unknown identifier (object does not exist).",
                                        "nothing: Unknown identifier (object does not exist)."}));
}

} // namespace
} // namespace Vesk::AppEngine::Testing

namespace Vesk::AppEngine::Testing {
namespace {

// One identifier position of a MODEL element: the element with "%" where the identifier goes
// (its other identifiers name objects that fit), the word of the kind it wants, and the kinds
// that fit.
struct SPosition {
    // The text must contain the percent sign, as Placed replaces its first occurrence without
    // checking for it.
    const char* element;
    const char* word;
    std::vector<std::string> answering;
};

// These lists are shared by the positions that merely read an object, where both the writable and
// the read-only kind fit.
const std::vector<std::string> kReadParam{"param", "const_param"};
const std::vector<std::string> kReadCurve{"curve", "const_curve"};
const std::vector<std::string> kReadSurface{"surface", "const_surface"};
const std::vector<std::string> kReadString{"string", "const_string"};
const std::vector<std::string> kReadProperty{"property", "const_property"};

std::vector<SPosition> Positions()
{
    // The position under test can also lie inside a list, as in param;%, or inside a formula,
    // where %*2 becomes param*2. When the inserted identifier equals the fixed partner, the
    // element links an object to itself, for example param to param, and this is expected to
    // build.
    return {
        {R"~(<PARAM_LINK from="%" to="param"/>)~", "read only parameter", kReadParam},
        {R"~(<PARAM_LINK from="param" to="%"/>)~", "parameter", {"param"}},
        {R"~(<PARAM_ANIMATED_LINK from="%" to="param"/>)~", "read only parameter", kReadParam},
        {R"~(<PARAM_TO_STRING_LINK from="%" to="string"/>)~", "read only parameter", kReadParam},
        {R"~(<PARAM_TO_STRING_LINK from="param" to="%"/>)~", "string", {"string"}},
        {R"~(<CURVE_LINK from="%" to="curve"/>)~", "read only curve", kReadCurve},
        {R"~(<CURVE_LINK from="curve" to="%"/>)~", "curve", {"curve"}},
        {R"~(<SURFACE_LINK from="%" to="surface"/>)~", "read only surface", kReadSurface},
        {R"~(<SURFACE_LINK from="surface" to="%"/>)~", "surface", {"surface"}},
        {R"~(<STRING_LINK from="%" to="string"/>)~", "read only string", kReadString},
        {R"~(<STRING_LINK from="string" to="%"/>)~", "string", {"string"}},
        {R"~(<PROPERTY_LINK from="%" to="property"/>)~", "read only custom property", kReadProperty},
        {R"~(<PROPERTY_LINK from="property" to="%"/>)~", "custom property", {"property"}},
        {R"~(<PARAM_CONNECTION id1="%" id2="param"/>)~", "parameter", {"param"}},
        {R"~(<PARAM_CONNECTION id1="param" id2="%"/>)~", "parameter", {"param"}},
        {R"~(<PARAM_MULTI_LINK from="param;%" to="param"/>)~", "read only parameter", kReadParam},
        {R"~(<CURVE_MULTI_LINK from="curve" to="%"/>)~", "curve", {"curve"}},
        {R"~(<STRING_MULTI_LINK from="%" to="string"/>)~", "read only string", kReadString},
        {R"~(<CURVE_VALUE_PARAM id="v" curve_id="%" x_param_id="param"/>)~", "read only curve", kReadCurve},
        {R"~(<CURVE_VALUE_PARAM id="v" curve_id="curve" x_param_id="%"/>)~", "read only parameter", kReadParam},
        {R"~(<SURFACE_VALUE_PARAM id="v" surface_id="%" x_param_id="param" y_param_id="param"/>)~", "read only surface",
         kReadSurface},
        {R"~(<SURFACE_VALUE_PARAM id="v" surface_id="surface" x_param_id="param" y_param_id="%"/>)~", "read only parameter",
         kReadParam},
        {R"~(<PARAM_ANIMATOR id="v" param_id="%"/>)~", "parameter", {"param"}},
        {R"~(<CURVE_FROM_PARAM_OVER_TIME id="v" param_id="%"/>)~", "read only parameter", kReadParam},
        {R"~(<SURFACE_FROM_CURVE_OVER_TIME id="v" curve_id="%"/>)~", "read only curve", kReadCurve},
        {R"~(<FORMULA_PARAM id="v" formula="%*2"/>)~", "read only parameter", kReadParam},
        {R"~(<FORMULA_CURVE id="v" formula="%(x)"/>)~", "read only curve", kReadCurve},
        {R"~(<FORMULA_SURFACE id="v" formula="%(x,y)"/>)~", "read only surface", kReadSurface},
        {R"~(<ACTION_TRIGGER action_id="%" event_id="event"/>)~", "action", {"action"}},
        {R"~(<ACTION_TRIGGER action_id="action" event_id="%"/>)~", "event", {"event"}},
        {R"~(<FUNCTION_INVOKE_ACTION id="v" function="OpenUrl" arg_url="%"/>)~", "read only string", kReadString},
    };
}

std::string Placed(const char* element, const std::string& id)
{
    std::string text = element;
    // Only the first percent sign is replaced. If there were none, find would return npos and
    // replace would throw out_of_range.
    text.replace(text.find('%'), 1, id);
    return "<MODEL>" + text + "</MODEL>";
}

// Every identifier position of the MODEL elements against every kind of object: connected (no
// message, the build succeeds) or refused with the exact wrong-type text, the build failing; a
// missing object and a letter-case difference are unknown identifiers.
TEST(GetTypedObjectTest, EveryElementPositionAgainstEveryKind)
{
    for (const SPosition& position : Positions()) {
        std::vector<std::string> ids = STypedObjectsFixture::Kinds();
        // These two are in no list of fitting kinds, so they must fail at all positions, with the
        // text for an object that does not exist.
        ids.emplace_back("missing");
        ids.emplace_back("Param");
        for (const std::string& id : ids) {
            SCOPED_TRACE(Placed(position.element, id));
            // A build may add objects to the model and messages to the log, so each combination
            // starts with a new fixture and cannot be influenced by the one before.
            STypedObjectsFixture fixture;
            CSkinParser parser(&fixture.log);
            // The factory is tied to the parser by the pointer given here, so it must exist before
            // ParseString runs, although the test calls only the parser afterwards.
            CSkinModelFactory factory(&fixture.log, &parser, fixture.model.get());
            parser.SetRootElementName("MODEL");
            // The star makes all identifiers required. Elements such as FORMULA_PARAM publish an
            // object v that nothing refers to; they have to be built all the same, or their wrong
            // identifiers would go unnoticed.
            factory.GetRequiredSet().Add("*");
            const bool fits = std::find(position.answering.begin(), position.answering.end(), id) != position.answering.end();
            EXPECT_EQ(parser.ParseString(Placed(position.element, id).c_str()), fits);
            std::vector<std::string> expected;
            // The missing identifiers are handled first because fits is false for them too, and
            // they would otherwise be expected to give the wrong-type text.
            if (id == "missing" || id == "Param")
                expected.push_back(id + ": Unknown identifier (object does not exist).");
            else if (!fits)
                expected.push_back(id + ": Unknown " + position.word + " identifier (wrong object type).");
            std::vector<std::string> errors;
            for (int32_t index = 0; index < fixture.log.CountMessages(); ++index) {
                // Other message types are passed over here, unlike in Messages. Among those of
                // type 0, a refused identifier must leave exactly one entry, with no further error
                // following from it.
                if (fixture.log.GetMessageType(index) == 0)
                    errors.emplace_back(fixture.log.GetMessageText(index));
            }
            EXPECT_EQ(errors, expected);
        }
    }
}

} // namespace
} // namespace Vesk::AppEngine::Testing
