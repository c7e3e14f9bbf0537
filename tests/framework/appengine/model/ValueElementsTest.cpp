// The value-object elements: what each creates and registers, the element contract (required,
// persistent, exposed), formula binding in the build pass, the animator's connection and options,
// the value-changed script, and the failure messages.
#include "framework/appengine/model/ValueElements.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/datamodel/objects/CCaptureParamAnimation.h"
#include "framework/math/CFormulaParser.h"
#include "framework/scripting/IAppScriptEngine.h"
#include "framework/scripting/IAppScriptEngineFactory.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/SkinModelTestKit.h"

namespace Vesk::AppEngine {
namespace {

using Containers::CNamedAttributes;

// Lets a test call a Start function directly, without a document. An empty list gives a set with
// no attributes, which stands for an element written with none.
CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> values)
{
    CNamedAttributes attributes;
    for (const auto& [name, value] : values)
        attributes.SetValue(name, value);
    return attributes;
}

// A script engine that records the commands it is asked for; each command counts its runs.
struct SScriptRecord {
    std::string code, thisName, section;
    // The line number handed over with the script, kept as received so that a test can compare it
    // with the document.
    int line = 0;
    int runs = 0;
};

// Refers to the record instead of copying it, so a run shows in the list the test reads. The
// record must therefore stay at its address for as long as the command may run.
class CRecordingCommand : public Core::ICommand {
public:
    explicit CRecordingCommand(SScriptRecord& record) : m_record(record) {}
    void Execute() override { ++m_record.runs; }

private:
    SScriptRecord& m_record;
};

// Stands in for a real engine: creating a command is the one call with an effect. The others that
// return a result report success, so a build never fails because of the engine.
class CRecordingScriptEngine : public IAppScriptEngine {
public:
    explicit CRecordingScriptEngine(std::vector<SScriptRecord>& records) : m_records(records) {}
    void Disconnect() override {}
    bool AddScriptFile(const char*, Core::IMessageLog*) override { return true; }
    bool AddScriptSection(const char*, const char*, Core::IMessageLog*, int) override { return true; }
    bool UseNamespace(const char*) override { return true; }
    // The three texts become strings in the record, so none of them may be null.
    Core::ICommand* CreateScriptCommand(const char* code, const char* thisName, const char* section, int line) override
    {
        // The record is stored first and the command is then bound to the stored element. Binding
        // it to a local record would leave the command with a dangling reference after the return.
        m_records.push_back({code, thisName, section, line, 0});
        return new CRecordingCommand(m_records.back());
    }
    bool Build(Core::IMessageLog*) override { return true; }
    bool DeclareClass(const char*, const char*) override { return true; }
    bool RegisterObjectTypes(const Runtime::IConstDynamicObjectsDictionary&, Core::IMessageLog*) override { return true; }
    bool CreateScriptObjects(const Runtime::IConstDynamicObjectsDictionary&, Core::IMessageLog*) override { return true; }

private:
    std::vector<SScriptRecord>& m_records;
};

class CRecordingEngineFactory : public IAppScriptEngineFactory {
public:
    // Engines made by one factory write to the same list, so a test finds the commands in order of
    // creation whichever engine made them.
    IAppScriptEngine* CreateScriptEngine(const SAppScriptEngineOptions*) override { return new CRecordingScriptEngine(records); }
    std::vector<SScriptRecord> records = std::vector<SScriptRecord>();

    // Sixteen is the number of commands a test can count on creating through one factory. One more
    // push_back may move the list, and the commands made earlier would then refer to freed
    // records.
    CRecordingEngineFactory() { records.reserve(16); } // records are referred to by address
};

// Puts a parser and a factory on top of the log and model of the base fixture. The order of the
// members matters: the factory is given the parser's address, so the parser is declared before it.
struct SFactoryFixture : Testing::SModelFixture {
    CSkinParser parser{&log};
    CSkinModelFactory factory{&log, &parser, model.get()};
    TestSupport::CTempFolder folder;

    // For tests that call Start functions directly, where no pre-parse pass has gathered the
    // required ids. The star stands for any id, so the elements count as required and their
    // objects are created.
    void RequireEverything() { model->GetRequiredSet().Add("*"); }
    std::string Write(const std::string& body)
    {
        folder.WriteFile("model.xml", "<MODEL>\n" + body + "</MODEL>\n");
        return folder.Sub("model.xml");
    }
    // Picks the messages of type 0, the errors, in the order they were logged. Warnings and
    // information are left out, so a comparison with the result says nothing about them.
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (int i = 0; i < log.CountMessages(); ++i) {
            if (log.GetMessageType(i) == 0)
                errors.emplace_back(log.GetMessageText(i));
        }
        return errors;
    }
    // Reads through the face without a null check, so the id must belong to a registered object
    // that has a parameter face. Tests unsure of that fetch the face themselves and check it
    // first.
    double Value(const char* id) const { return Face<DataModel::IConstCaptureParam>(id)->GetValue(); }
};

// ---------------------------------------------------------------------------------------------
// Whole documents through the factory's passes.

constexpr const char* kDocument = R"(  <FORMULA_PARAM id="twice" formula="gain*2+gain-gain" exposed="true"/>
  <PARAM id="gain" max="10" default="2" persistent="1"/>
  <PARAM id="unused" max="10"/>
  <STRING id="title" default="Mix" persistent="1"/>
  <STRING id="blank" persistent="1"/>
  <PROPERTY id="sample" name="Sample" persistent="1"/>
)";

// With the pre-parse pass on, an element gets its object if something asks for it. Here "unused"
// is neither persistent nor exposed and no formula names it, so it is the one left out.
TEST(ValueElementsTest, PreParsedDocumentCreatesOnlyRequiredObjectsAndBindsFormulasLate)
{
    SFactoryFixture fixture;
    ASSERT_TRUE(fixture.factory.ParseModel(fixture.Write(kDocument).c_str(), true));
    EXPECT_TRUE(fixture.Errors().empty());
    EXPECT_EQ(fixture.model->GetObjects().Find("unused"), nullptr);
    EXPECT_EQ(fixture.Value("gain"), 2.0);
    EXPECT_EQ(fixture.Value("twice"), 4.0);                        // named before gain was declared
    EXPECT_TRUE(fixture.factory.GetPreParsedFormulas().IsEmpty()); // taken by the build or freed
    fixture.Face<DataModel::ICaptureParam>("gain")->SetValue(3.0);
    // The formula gives 3*2+3-3 = 6 after the change, up from 2*2+2-2 = 4. It follows its input
    // and was not just computed once during the build.
    EXPECT_EQ(fixture.Value("twice"), 6.0);
    EXPECT_STREQ(fixture.Face<DataModel::IConstCaptureString>("title")->GetValue(), "Mix");
    // A string without a default reads as empty text, not as null.
    EXPECT_STREQ(fixture.Face<DataModel::IConstCaptureString>("blank")->GetValue(), "");
    auto* sample = fixture.Face<DataModel::IConstCaptureCustomProperty>("sample");
    ASSERT_NE(sample, nullptr);
    EXPECT_STREQ(sample->GetInfo().GetName(), "Sample");
    for (const char* id : {"gain", "title", "blank", "sample"})
        EXPECT_NE(fixture.model->GetPersistentObjects().Find(id), nullptr) << id;
    EXPECT_NE(fixture.model->GetExposedObjects().Find("twice"), nullptr);
    EXPECT_TRUE(fixture.model->IsEnabled());
}

// The second argument of ParseModel is false here, so the same document also yields "unused". The
// formula still finds "gain", declared after it, because names are bound in the build and not
// while elements are read.
TEST(ValueElementsTest, WithoutPreParseEveryElementCreatesItsObject)
{
    SFactoryFixture fixture;
    ASSERT_TRUE(fixture.factory.ParseModel(fixture.Write(kDocument).c_str(), false));
    EXPECT_NE(fixture.model->GetObjects().Find("unused"), nullptr);
    EXPECT_EQ(fixture.Value("twice"), 4.0);
}

// ---------------------------------------------------------------------------------------------
// PARAM.

TEST(ValueElementsTest, ParamClampsUnlessClipValueIsExactlyFalse)
{
    // The maximum is 10 and the test sets 20, so a stored 10 means the value was clipped. "0" and
    // "no" do not switch clipping off; the text "false" does.
    const struct {
        const char* clip; // null: absent
        double stored;
    } cases[] = {{nullptr, 10.0}, {"0", 10.0}, {"no", 10.0}, {"false", 20.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip != nullptr ? c.clip : "(absent)");
        // A fresh model for each case, since each one registers the same id.
        SFactoryFixture fixture;
        fixture.RequireEverything();
        CNamedAttributes attributes = Attributes({{"id", "gain"}, {"max", "10"}});
        if (c.clip != nullptr)
            attributes.SetValue("clip_value", c.clip);
        ASSERT_TRUE(StartParam(fixture.factory, attributes));
        auto* gain = fixture.Face<DataModel::ICaptureParam>("gain");
        gain->SetValue(20.0);
        EXPECT_EQ(gain->GetValue(), c.stored);
    }
}

TEST(ValueElementsTest, ValueChangedScriptRunsOnChangesOnlyAndKnowsWhereItWasWritten)
{
    SFactoryFixture fixture;
    CRecordingEngineFactory engines;
    fixture.factory.SetScriptEngineFactory(&engines);
    const std::string path =
        fixture.Write("  <PARAM id=\"gain\" max=\"10\" default=\"4\"\n         on_value_changed_script=\"Print(this)\"/>\n");
    ASSERT_TRUE(fixture.factory.ParseModel(path.c_str(), false));
    ASSERT_EQ(engines.records.size(), 1u);
    // A reference, so the run counts checked below are the live ones that the command raises.
    const SScriptRecord& script = engines.records[0];
    EXPECT_EQ(script.code, "Print(this)");
    EXPECT_EQ(script.thisName, "gain");
    EXPECT_EQ(script.section, path);
    EXPECT_EQ(script.line, 2); // the line the element ends on, minus one
    EXPECT_EQ(fixture.Value("gain"), 4.0);
    EXPECT_EQ(script.runs, 0); // the initial value came before the script
    fixture.Face<DataModel::ICaptureParam>("gain")->SetValue(5.0);
    EXPECT_EQ(script.runs, 1);
    // Disconnecting the model cuts the script off but keeps the parameter, which can still be set.
    // The count staying at 1 after the next change shows it.
    fixture.model->Disconnect();
    fixture.Face<DataModel::ICaptureParam>("gain")->SetValue(6.0);
    EXPECT_EQ(script.runs, 1);
}

// In both situations the element succeeds: a script that cannot be made is no reason to refuse the
// parameter.
TEST(ValueElementsTest, ParamWithoutEngineOrWhilePrecompilingMakesNoScript)
{
    SFactoryFixture fixture;
    fixture.RequireEverything();
    CRecordingEngineFactory engines;
    const auto attributes = Attributes({{"id", "a"}, {"on_value_changed_script", "x()"}});
    EXPECT_TRUE(StartParam(fixture.factory, attributes)); // the model has no engine factory
    fixture.factory.SetScriptEngineFactory(&engines);
    // The engine factory is set by now, so the second parameter can miss its script only because
    // the model was begun with true, for precompiling.
    ASSERT_TRUE(fixture.factory.BeginModel(Attributes({}), true));
    const auto precompiled = Attributes({{"id", "b"}, {"on_value_changed_script", "x()"}});
    EXPECT_TRUE(StartParam(fixture.factory, precompiled));
    EXPECT_TRUE(engines.records.empty());
}

// A false result does not mean that nothing was created. The parameter lacks the loader its file
// types need, yet its object is registered and its id is in the persistent set.
TEST(ValueElementsTest, ParamWhoseInformationFailedIsRegisteredAndFails)
{
    SFactoryFixture fixture;
    fixture.RequireEverything();
    EXPECT_FALSE(StartParam(fixture.factory, Attributes({{"id", "take"}, {"load_file_types", "wav"}, {"persistent", "1"}})));
    EXPECT_NE(fixture.model->GetObjects().Find("take"), nullptr);
    EXPECT_TRUE(fixture.factory.GetPersistentSet().Contains("take"));
    EXPECT_EQ(fixture.Errors(), std::vector<std::string>{"missing wav_file_loader attribute"});
}

// ---------------------------------------------------------------------------------------------
// The element contract.

TEST(ValueElementsTest, EmptyIdentifiersAndInvalidFormulasAreReported)
{
    // A missing id and an empty one count as the same error, and so do a missing formula and one
    // that does not parse. The wording differs between elements ("parameter", "param"), so the
    // texts are compared whole.
    const struct {
        // The Start functions share this signature, which lets one table drive them all.
        bool (*handler)(CSkinModelFactory&, const Containers::IConstNamedAttributes&);
        CNamedAttributes attributes;
        const char* message;
    } cases[] = {
        {&StartParam, Attributes({}), "Cannot create parameter, id field is empty."},
        {&StartParam, Attributes({{"id", ""}}), "Cannot create parameter, id field is empty."},
        {&StartFormulaParam, Attributes({{"formula", "1"}}), "Cannot create param, id field is empty."},
        {&StartFormulaParam, Attributes({{"id", "f"}}), "Cannot create param, invalid formula."},
        {&StartFormulaParam, Attributes({{"id", "f"}, {"formula", "1+*"}}), "Cannot create param, invalid formula."},
        {&StartParamAnimator, Attributes({{"id", "a"}}), "Cannot create parameter animator, id or param_id field is empty."},
        {&StartParamAnimator, Attributes({{"param_id", "a"}}),
         "Cannot create parameter animator, id or param_id field is empty."},
        {&StartString, Attributes({}), "Cannot create string, id field is empty."},
        {&StartProperty, Attributes({}), "Cannot create property, id field is empty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        SFactoryFixture fixture; // nothing is required: an invalid formula is reported all the same
        EXPECT_FALSE(c.handler(fixture.factory, c.attributes));
        // The whole list is compared, so a second error for the same element would fail the test
        // too.
        EXPECT_EQ(fixture.Errors(), std::vector<std::string>{c.message});
        EXPECT_TRUE(fixture.Names().empty());
    }
}

// Other words that sound like yes, here "yes" and "on", leave the flags off. This is the reverse
// of clip_value, where unrecognised text leaves the setting on.
TEST(ValueElementsTest, PersistentAndExposedFlagsReadOnlyTrueAndOne)
{
    SFactoryFixture fixture;
    fixture.RequireEverything();
    EXPECT_TRUE(StartString(fixture.factory, Attributes({{"id", "a"}, {"persistent", "1"}, {"exposed", "true"}})));
    EXPECT_TRUE(StartString(fixture.factory, Attributes({{"id", "b"}, {"persistent", "yes"}, {"exposed", "on"}})));
    EXPECT_TRUE(fixture.factory.GetPersistentSet().Contains("a"));
    EXPECT_TRUE(fixture.model->GetExposedSet().Contains("a"));
    EXPECT_FALSE(fixture.factory.GetPersistentSet().Contains("b"));
    EXPECT_FALSE(fixture.model->GetExposedSet().Contains("b"));
}

// ---------------------------------------------------------------------------------------------
// FORMULA_PARAM.

TEST(ValueElementsTest, FormulaInputsQueueOneCommandPerDistinctNameAndReportUnknownOnes)
{
    // The formula names "a" four times, once inside the call, but queues one command for it. With
    // "b" and the curve "shape" that makes three.
    SFactoryFixture fixture;
    fixture.RequireEverything();
    ASSERT_TRUE(StartFormulaParam(fixture.factory, Attributes({{"id", "f"}, {"formula", "a+a*a+b+shape(a)"}, {"max", "100"}})));
    EXPECT_EQ(fixture.factory.GetLinkQueueSize(), 3u); // a, b, then the curve shape
    ASSERT_TRUE(StartParam(fixture.factory, Attributes({{"id", "a"}, {"max", "10"}, {"default", "3"}})));
    // "a" was declared after the formula and still binds, since names are looked up here. The two
    // unknown names fail the build, each with its own error, in the order they were queued.
    EXPECT_FALSE(fixture.factory.BuildModel());
    EXPECT_EQ(fixture.Errors(), (std::vector<std::string>{"b: Unknown identifier (object does not exist).",
                                                          "shape: Unknown identifier (object does not exist)."}));
    auto* f = fixture.Face<DataModel::IConstCaptureParam>("f");
    // The object of the formula exists although two of its names could not be bound.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(fixture.Face<DataModel::ICaptureParam>("f"), nullptr); // read-only
    EXPECT_EQ(f->GetInfo().GetMax(), 100.0);
}

// A kept formula is found by its exact text and handed over once, which saves parsing it again.
TEST(ValueElementsTest, FormulaParamTakesTheFormulaOfItsTextThatThePreParsePassKept)
{
    SFactoryFixture fixture;
    fixture.RequireEverything();
    CPreParsedFormulas& kept = fixture.factory.GetPreParsedFormulas();
    // The parser returns a raw pointer, and the unique_ptr takes ownership of it before it is
    // stored under its text.
    kept.Keep("a*3", std::unique_ptr<CPreParsedFormulas::Formula>(Math::CFormulaParser().ParseParametrizedConstant("a*3")));
    ASSERT_TRUE(StartFormulaParam(fixture.factory, Attributes({{"id", "other"}, {"formula", "a*2"}})));
    EXPECT_FALSE(kept.IsEmpty()); // another text is parsed anew
    ASSERT_TRUE(StartFormulaParam(fixture.factory, Attributes({{"id", "f"}, {"formula", "a*3"}})));
    EXPECT_TRUE(kept.IsEmpty());
    ASSERT_TRUE(StartParam(fixture.factory, Attributes({{"id", "a"}, {"max", "10"}, {"default", "2"}})));
    ASSERT_TRUE(fixture.factory.BuildModel());
    // With "a" at 2 the kept formula gives 2*3 = 6 and the newly parsed one 2*2 = 4, so both kinds
    // are bound to their input by the build.
    EXPECT_EQ(fixture.Value("f"), 6.0);
    EXPECT_EQ(fixture.Value("other"), 4.0);
}

// ---------------------------------------------------------------------------------------------
// PARAM_ANIMATOR.

TEST(ValueElementsTest, AnimatorFollowsItsTargetWithItsOwnOptions)
{
    // A missing duration and -1 both let the target lag behind the animator, while 0 passes the
    // value on immediately.
    const struct {
        const char* duration; // null: absent
        bool atOnce;
    } cases[] = {{nullptr, false}, {"-1", false}, {"0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration != nullptr ? c.duration : "(absent)");
        SFactoryFixture fixture;
        fixture.RequireEverything();
        ASSERT_TRUE(StartParam(fixture.factory, Attributes({{"id", "gain"}, {"max", "10"}})));
        CNamedAttributes attributes = Attributes(
            {{"id", "glide"}, {"param_id", "gain"}, {"type", "integer"}, {"name", "Glide"}, {"refresh_time_ms", "40"}});
        if (c.duration != nullptr)
            attributes.SetValue("duration_ms", c.duration);
        ASSERT_TRUE(StartParamAnimator(fixture.factory, attributes));
        // The animator is connected to its target in the build, so its information and its effect
        // on the target can be checked only after this.
        ASSERT_TRUE(fixture.factory.BuildModel());
        auto* glide = fixture.Face<DataModel::ICaptureParam>("glide");
        ASSERT_NE(glide, nullptr);
        EXPECT_EQ(glide->GetInfo().GetMax(), 10.0); // copied from the target
        EXPECT_EQ(glide->GetInfo().GetValueType(), DataModel::Objects::kParamInteger);
        // The refresh time is not part of the parameter interface, so the test needs the concrete
        // class.
        auto* animator = dynamic_cast<DataModel::Objects::CCaptureParamAnimation*>(glide);
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->GetRefreshTime(), 40);
        glide->SetValue(8.0);
        // Read straight after the change, with nothing in the test driving the animation. With a
        // duration other than 0 the target must not have reached 8 yet.
        EXPECT_EQ(fixture.Value("gain") == 8.0, c.atOnce);
    }
}

// Creating the animator succeeds because its target is looked up in the build, which allows a
// target declared further down. A name still unknown by then is an error and fails the build.
TEST(ValueElementsTest, AnimatorWithUnknownTargetFailsTheBuild)
{
    SFactoryFixture fixture;
    fixture.RequireEverything();
    ASSERT_TRUE(StartParamAnimator(fixture.factory, Attributes({{"id", "glide"}, {"param_id", "nothing"}})));
    EXPECT_FALSE(fixture.factory.BuildModel());
    EXPECT_EQ(fixture.Errors(), std::vector<std::string>{"nothing: Unknown identifier (object does not exist)."});
}

} // namespace
} // namespace Vesk::AppEngine
