/*
 * Runs a skin model factory's pre-parse and parse passes over small XML documents and checks what
 * is called, built, linked and logged. The probe handlers are plain functions with no object of
 * their own, so they report through the global g_seen, which the fixture's constructor empties. A
 * test writes a document, runs PreParseModel, ParseModel or both on its path, and then compares
 * g_seen, the log texts and the model's contents. Since g_seen and the log both keep their order,
 * comparing whole lists also checks the order of the steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ICustomAction.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/core/ICapture.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/IAction.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/SkinModelTestKit.h"

namespace Vesk::AppEngine::Testing {
namespace {

using Containers::IConstNamedAttributes;
using Strings = std::vector<std::string>;

// Keeps the log's own order, so comparing the whole result checks order as well as content. In
// these tests type 0 picks out errors, 1 the collection warning and 2 the progress texts.
Strings Messages(const CoreUtilities::CMemMessageLog& log, int32_t type)
{
    Strings texts;
    for (int32_t index = 0; index < log.CountMessages(); ++index) {
        if (log.GetMessageType(index) == type)
            texts.emplace_back(log.GetMessageText(index));
    }
    return texts;
}

// What the probe elements saw, in document order (the handlers are plain functions).
Strings g_seen;

// An absent attribute becomes "-", because building a std::string from a null pointer is not
// allowed and the probe should still leave an entry.
std::string Text(const IConstNamedAttributes& attributes, const char* name)
{
    const char* value = attributes.GetValue(name);
    return value != nullptr ? value : "-";
}

// PROBE: records its "v" attribute.
bool Probe(CSkinModelFactory&, const IConstNamedAttributes& attributes)
{
    g_seen.push_back(Text(attributes, "v"));
    return true;
}

// PROBE_PARAM: a parameter under "id", built only when required.
bool ProbeParam(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    // An identifier that is not required is skipped with success, so the pass goes on and the
    // object is simply not there afterwards. This is how "c" stays out of the model in the
    // pre-parse test.
    if (id == nullptr || !factory.GetRequiredSet().Contains(id))
        return true;
    auto* param = new DataModel::Objects::CCaptureParam;
    param->GetInfoRecord().SetMax(10.0);
    param->SetValue(Containers::GetAttributeDouble(attributes, "value", 0.0));
    // The last argument, 1, hands the new parameter to the model, so nothing is deleted here.
    return factory.GetSkinModel().AddParam(id, param, &factory.GetRequiredSet(), 1);
}

// A link target whose connect operation records the value of the source.
struct SProbeLink : Core::IDestroy {
    // Runs when the connect command is executed, not when it is queued. std::to_string writes six
    // decimals, so a source holding 2 is recorded as "2.000000".
    void SetSource(DataModel::IConstCaptureParam* source) { g_seen.push_back(std::to_string(source->GetValue())); }
};

// PROBE_LINK: queues one mandatory connect command for "from".
bool ProbeLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    auto* link = new SProbeLink;
    // The model takes the link before the command is queued: the command calls SetSource only
    // after the whole document is parsed, when this handler has long returned, so something must
    // keep the link alive until then.
    factory.GetSkinModel().AddOwnedObject(link);
    factory.QueueConnect(link, &SProbeLink::SetSource, attributes.GetValue("from"));
    return true;
}

// A post-build command that records that it ran.
class CPostBuildProbe : public Core::TIReturnCommand<bool> {
public:
    bool Execute() override
    {
        // Goes into the same list as the values recorded by the links, so its position shows
        // whether it ran before or after them.
        g_seen.emplace_back("post-build");
        return true;
    }
};

bool ProbePostBuild(CSkinModelFactory& factory, const IConstNamedAttributes&)
{
    factory.QueuePostBuildCommand(new CPostBuildProbe);
    return true;
}

// Adds a folder, a parser and a factory to the log and model of the base. The factory is declared
// last because its initializer takes the address of the parser, which must already be built.
struct SFactoryFixture : SModelFixture {
    SFactoryFixture()
    {
        // The list is global and would otherwise still hold the entries of an earlier test, or of
        // an earlier case in a loop that makes one fixture per case.
        g_seen.clear();
        CModelElementTable& table = factory->GetElementTable();
        // PROBE is set for both passes and so records twice when both run. The other probes are
        // set for the parse pass only, so a pre-parse builds and queues nothing through them.
        table.SetParseHandlers("PROBE", &Probe);
        table.SetPreParseHandlers("PROBE", &Probe);
        table.SetParseHandlers("PROBE_PARAM", &ProbeParam);
        table.SetParseHandlers("PROBE_LINK", &ProbeLink);
        table.SetParseHandlers("PROBE_POST_BUILD", &ProbePostBuild);
    }
    // Drops the factory while the parser, log and model it was given pointers to still exist.
    ~SFactoryFixture() { factory.reset(); }

    std::string Write(const std::string& text)
    {
        folder.WriteFile("model.xml", text);
        return folder.Sub("model.xml");
    }

    TestSupport::CTempFolder folder;
    CSkinParser parser{&log};
    std::unique_ptr<CSkinModelFactory> factory = std::make_unique<CSkinModelFactory>(&log, &parser, model.get());
};

TEST(CSkinModelFactoryTest, NamedConstantsInBothPasses)
{
    SFactoryFixture fixture;
    const std::string path =
        fixture.Write(R"(<MODEL><PROBE v="$_PARAM_MAX_$"/><PROBE v="$_PARAM_MAX_INT_$"/><PROBE v="$_VSML_VERSION_$"/></MODEL>)");
    ASSERT_TRUE(fixture.factory->PreParseModel(path.c_str()));
    ASSERT_TRUE(fixture.factory->ParseModel(path.c_str(), true));
    ASSERT_EQ(g_seen.size(), 6u);
    // Three probes in two passes leave 3 * 2 = 6 entries: 0 to 2 come from the pre-parse and 3 to
    // 5 from the parse, and both must have expanded the constants alike.
    for (std::size_t pass = 0; pass < 2; ++pass) {
        const std::string& max = g_seen[pass * 3];
        // The text has 309 digits before the point and ".000000" adds 7 characters, which makes
        // 316. substr(309) therefore starts exactly at the point.
        EXPECT_EQ(max.size(), 316u);
        EXPECT_EQ(max.substr(0, 6), "179769");
        EXPECT_EQ(max.substr(309), ".000000");
        EXPECT_EQ(g_seen[pass * 3 + 1], "9007199254740992");
        EXPECT_EQ(g_seen[pass * 3 + 2], "2.7.4");
    }
    // A host's constant replaces, and reaches the document too.
    fixture.factory->SetDefine("_VSML_VERSION_", "9");
    // Hands the defines on to the parser, whose own ExpandText is asked next.
    fixture.factory->ApplyDefines();
    char* expanded = nullptr;
    fixture.parser.ExpandText("$_VSML_VERSION_$", expanded);
    EXPECT_STREQ(expanded, "9");
    // ExpandText returns its text in a new array through the reference, and the caller frees it.
    delete[] expanded;
}

// Every pass tells the action factories it begins, those of the host and the built-in ones.
TEST(CSkinModelFactoryTest, EveryPassTellsTheActionFactories)
{
    // Counts in an int that belongs to the test, so the number can be read after the factory has
    // been handed over, and a clone adds to the same count. CreateAction may return null because
    // the document used here has no elements inside MODEL.
    class CPassCounter : public CBaseCustomActionFactory {
    public:
        explicit CPassCounter(int& passes) : m_passes(passes) {}
        ICustomActionFactory* Clone() const override { return new CPassCounter(m_passes); }
        ICustomAction* CreateAction(const Containers::IConstNamedAttributes&) override { return nullptr; }
        void OnPassStart() override { ++m_passes; }

    private:
        int& m_passes;
    };
    SFactoryFixture fixture;
    int custom = 0;
    int builtIn = 0;
    ASSERT_TRUE(fixture.factory->RegisterCustomActionFactory("counted", new CPassCounter(custom), true));
    ASSERT_TRUE(fixture.factory->RegisterBuiltInActionFactory("counted_too", new CPassCounter(builtIn), true));
    const std::string path = fixture.Write("<MODEL/>");
    ASSERT_TRUE(fixture.factory->PreParseModel(path.c_str()));
    EXPECT_EQ(custom, 1);
    // The model is already pre-parsed, so this adds one pass, not two: 1 + 1 = 2.
    ASSERT_TRUE(fixture.factory->ParseModel(path.c_str(), true));
    EXPECT_EQ(custom, 2);
    EXPECT_EQ(builtIn, 2);
}

TEST(CSkinModelFactoryTest, PreParseThenParseBuildsOnlyRequiredObjects)
{
    const std::string document = R"(<MODEL>
<PARAM_LINK from="a" to="b"/>
<PROBE_PARAM id="a"/><PROBE_PARAM id="b"/><PROBE_PARAM id="c"/>
</MODEL>)";
    {
        SFactoryFixture fixture;
        const std::string path = fixture.Write(document);
        // PARAM_LINK makes both of its ends required in this pass. Nothing refers to "c", so its
        // handler skips it in the parse pass.
        ASSERT_TRUE(fixture.factory->PreParseModel(path.c_str()));
        EXPECT_TRUE(fixture.factory->IsPreParsed());
        EXPECT_TRUE(fixture.factory->ParseModel(path.c_str(), true));
        EXPECT_NE(fixture.model->GetObjects().Find("a"), nullptr);
        EXPECT_NE(fixture.model->GetObjects().Find("b"), nullptr);
        EXPECT_EQ(fixture.model->GetObjects().Find("c"), nullptr);
        // Pre-parsed once: the parse pass does not pre-parse again.
        const Strings info = Messages(fixture.log, 2);
        EXPECT_EQ(std::count(info.begin(), info.end(), "Pre-Parsing the model..."), 1);
    }
    {
        // Without a pre-parse every identifier is required.
        SFactoryFixture fixture;
        const std::string path = fixture.Write(document);
        EXPECT_TRUE(fixture.factory->ParseModel(path.c_str(), false));
        for (const char* id : {"a", "b", "c"}) {
            EXPECT_NE(fixture.model->GetObjects().Find(id), nullptr) << id;
        }
    }
}

TEST(CSkinModelFactoryTest, FailedPassesAreFatal)
{
    for (const bool preParseFirst : {true, false}) {
        SFactoryFixture fixture;
        // PROBE is still open when MODEL is closed, so the XML is not well formed and any pass
        // over it fails.
        const std::string path = fixture.Write("<MODEL><PROBE></MODEL>");
        if (preParseFirst) {
            EXPECT_FALSE(fixture.factory->PreParseModel(path.c_str()));
        }
        // After a failed pre-parse the parse pass pre-parses again, which fails again.
        EXPECT_FALSE(fixture.factory->ParseModel(path.c_str(), true));
        const Strings errors = Messages(fixture.log, 0);
        // Each failed call logs the fatal error once: PreParseModel and then ParseModel give 2,
        // ParseModel alone gives 1.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), "Fatal error: model parsing failed"), preParseFirst ? 2 : 1);
        const Strings info = Messages(fixture.log, 2);
        EXPECT_EQ(std::count(info.begin(), info.end(), "Pre-Parsing the model..."), preParseFirst ? 2 : 1);
        // ParseModel gives up when its own pre-parse fails, so the parse pass never announces
        // itself.
        EXPECT_EQ(std::count(info.begin(), info.end(), "Parsing the model..."), 0);
    }
}

TEST(CSkinModelFactoryTest, BuildStatusTextsComeInOrderAndTheModelIsEnabled)
{
    SFactoryFixture fixture;
    const std::string path = fixture.Write(R"(<MODEL id="main" refresh_time_ms="20"><PROBE_PARAM id="p"/></MODEL>)");
    EXPECT_TRUE(fixture.factory->ParseModel(path.c_str(), false));
    // With false as the second argument there is no pre-parse text at the front. The exact list
    // pins the order of the stages: collections are prepared before objects are linked, and
    // post-build commands run after linking and before the cleaning.
    EXPECT_EQ(Messages(fixture.log, 2),
              (Strings{"Parsing the model...", "Pre-Linking objects (managing dynamic collections)...",
                       "Pre-Compiling Collections...", "Storing objects information...", "Setting up collections count...",
                       "Linking objects...", "Executing Post Build Commands", "Cleaning..."}));
    EXPECT_EQ(Messages(fixture.log, 0), Strings{});
    EXPECT_STREQ(fixture.model->GetName(), "main");
    EXPECT_TRUE(fixture.model->IsEnabled());
    EXPECT_FALSE(fixture.factory->IsPreParsed());
}

// Forward references connect; one failing command stops nothing: post-build commands run, the
// model is enabled, and the build (so the parse) fails.
TEST(CSkinModelFactoryTest, LinkingRunsEveryCommandAfterTheWholeDocument)
{
    SFactoryFixture fixture;
    // Identifiers are case-sensitive, so "Later" does not find "later", and no object is called
    // "text". These two commands fail between two that succeed.
    const std::string path = fixture.Write(R"(<MODEL>
<PROBE_LINK from="later"/><PROBE_LINK from="Later"/><PROBE_LINK from="text"/><PROBE_LINK from="early"/>
<PROBE_POST_BUILD/>
<PROBE_PARAM id="early" value="1"/><PROBE_PARAM id="later" value="2"/>
</MODEL>)");
    EXPECT_FALSE(fixture.factory->ParseModel(path.c_str(), false));
    // The values follow the order of the PROBE_LINK elements, not of the parameters: "later" gives
    // 2 first, then "early" gives 1. The two failed commands leave no entry.
    EXPECT_EQ(g_seen, (Strings{std::to_string(2.0), std::to_string(1.0), "post-build"}));
    EXPECT_EQ(Messages(fixture.log, 0),
              (Strings{"Later: Unknown identifier (object does not exist).", "text: Unknown identifier (object does not exist).",
                       "Fatal error: model parsing failed"}));
    EXPECT_TRUE(fixture.model->IsEnabled());
    // Failed commands are taken off the queue too; none waits for another build.
    EXPECT_EQ(fixture.factory->GetLinkQueueSize(), 0u);
}

TEST(CSkinModelFactoryTest, EnableAfterBuildClearedLeavesTheModelDisabled)
{
    SFactoryFixture fixture;
    // Enabled beforehand so that the final check means something: the model ends up disabled
    // because of the build, not because it started that way.
    fixture.model->SetEnabled(true);
    fixture.factory->SetEnableAfterBuild(false);
    const std::string path = fixture.Write(R"(<MODEL><PROBE_POST_BUILD/></MODEL>)");
    EXPECT_TRUE(fixture.factory->ParseModel(path.c_str(), false));
    EXPECT_EQ(g_seen, Strings{"post-build"});
    EXPECT_FALSE(fixture.model->IsEnabled());
}

// A COLLECTION's content is replayed in the pre-parse pass with the item identifier in empty
// brackets; with preprocess_all also once per index below max_count.
TEST(CSkinModelFactoryTest, PreParseReplaysCollectionContent)
{
    // With max_count 3 the first case gives one general replay at index 0 and then one each for 0,
    // 1 and 2, four entries in all, with the brackets empty throughout. Without max_count the
    // indexed replays are dropped with a warning. The last case shows that "1" does not count as
    // true for preprocess_all.
    const struct {
        const char* attributes;
        Strings seen;
        bool warns;
    } cases[] = {
        {R"(preprocess_all="true" max_count="3")", {"voices[]:0", "voices[]:0", "voices[]:1", "voices[]:2"}, false},
        {R"(preprocess_all="true")", {"voices[]:0"}, true},
        {R"(max_count="3")", {"voices[]:0"}, false},
        {R"(preprocess_all="1" max_count="3")", {"voices[]:0"}, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.attributes);
        SFactoryFixture fixture;
        const std::string path = fixture.Write(std::string(R"(<MODEL><COLLECTION id="voices" )") + test.attributes +
                                               R"(><PROBE v="$item_id$:$item_index$"/></COLLECTION></MODEL>)");
        EXPECT_TRUE(fixture.factory->PreParseModel(path.c_str()));
        EXPECT_EQ(g_seen, test.seen);
        EXPECT_EQ(Messages(fixture.log, 1),
                  test.warns ? Strings{"COLLECTION: static requires valid finite max_count value. directive ignored"}
                             : Strings{});
    }
}

TEST(CSkinModelFactoryTest, PreParseReplaysNoMoreItemsThanACollectionMayHold)
{
    SFactoryFixture fixture;
    const std::string path = fixture.Write(
        R"(<MODEL><COLLECTION id="voices" preprocess_all="true" max_count="2147483647"><PROBE v="$item_index$"/></COLLECTION></MODEL>)");
    EXPECT_TRUE(fixture.factory->PreParseModel(path.c_str()));
    // One general replay plus 4096 indexed ones, numbered 0 to 4095, although max_count asks for
    // far more. Without such a limit this document would keep the pre-parse busy for over two
    // billion replays.
    ASSERT_EQ(g_seen.size(), 1u + 4096u);
    EXPECT_EQ(g_seen.back(), "4095");
}

TEST(CSkinModelFactoryTest, PreParseReplaysForEachWithItsSourcesAndItemName)
{
    SFactoryFixture fixture;
    const std::string path = fixture.Write(R"(<MODEL>
<FOREACH id="rows" collection_id="a;b" item_name="row" persistent="true">
<PROBE v="$row_id$|$row_index$|$a_row_id$|$b_row_id$"/>
</FOREACH></MODEL>)");
    EXPECT_TRUE(fixture.factory->PreParseModel(path.c_str()));
    // $row_id$ comes from the element's own id, "rows". Each source in the ";" list also gets a
    // variable named after it, so "a" gives $a_row_id$ with the value "a[]". The content is
    // replayed once, at index 0.
    EXPECT_EQ(g_seen, Strings{"rows[]|0|a[]|b[]"});
    // The count of the rows becomes required but not exposed, even with persistent set to true.
    EXPECT_TRUE(fixture.model->GetRequiredSet().Contains("rows.count"));
    EXPECT_FALSE(fixture.model->GetExposedSet().Contains("rows.count"));
}

// An element that the parse table lacks is reported in the parse pass only, and fails neither.
TEST(CSkinModelFactoryTest, RequiredObjectsIsAPreParseElementOnly)
{
    SFactoryFixture fixture;
    const std::string path = fixture.Write(R"(<MODEL><REQUIRED_OBJECTS object_ids="x;y"/></MODEL>)");
    EXPECT_TRUE(fixture.factory->PreParseModel(path.c_str()));
    // "y" is the second entry, so finding it shows that the list was split at the ";".
    EXPECT_TRUE(fixture.model->GetRequiredSet().Contains("y"));
    Strings info = Messages(fixture.log, 2);
    EXPECT_EQ(std::count(info.begin(), info.end(), "Skipping 'REQUIRED_OBJECTS': unknown tag"), 0);
    EXPECT_TRUE(fixture.factory->ParseModel(path.c_str(), true));
    info = Messages(fixture.log, 2);
    // The log keeps its messages from one pass to the next, so the count going from 0 to 1 belongs
    // to the parse pass.
    EXPECT_EQ(std::count(info.begin(), info.end(), "Skipping 'REQUIRED_OBJECTS': unknown tag"), 1);
}

} // namespace
} // namespace Vesk::AppEngine::Testing
