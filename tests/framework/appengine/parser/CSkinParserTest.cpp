// The parser's dispatch: the replay trace of definitions, templates, REPEAT, local variables and
// INCLUDE_ONCE; the template recursion cap; the root rule; include errors and handler results.
#include "tests/framework/appengine/parser/RecordingSkinParser.h"

#include "framework/core/events/TArgReturnCommand.h"
#include "framework/core/events/TReturnCommand.h"
#include "tests/support/CTempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <stdexcept>

using namespace Vesk;
using namespace Vesk::AppEngine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Vesk::AppEngine::Test::CRecordingSkinParser;
using Vesk::AppEngine::Test::Messages;

namespace {

class SkinParser : public ::testing::Test {
protected:
    SkinParser() { m_parser.SetRootElementName("SKIN"); }

    CoreUtilities::CMemMessageLog m_log;
    CRecordingSkinParser m_parser{&m_log};
    TestSupport::CTempFolder m_folder;
};

} // namespace

TEST_F(SkinParser, ReplayTraceOfDefinitionsTemplatesRepeatsLocalVariablesAndIncludeOnce)
{
    m_folder.WriteFile("part.xml", "<PART/>");
    m_folder.WriteFile("skin.xml", R"(<SKIN>
  <DEFINE>
    <B base_type="TEXT" b="1" shared="fromB"/>
    <A base_type="B" a="1" shared="fromA"/>
  </DEFINE>
  <A own="x"/>
  <TEMPLATE id="T" p="default">
    <P v="$p$"><TEMPLATE_INNER_CONTENT/></P>
    <Q/>
  </TEMPLATE>
  <T p="given"><C/></T>
  <REPEAT count="2" index_name="i">
    <REPEAT index_list="a;;c" index_name="j"><R i="$i$" j="$j$" s="$j_seq_number$"/></REPEAT>
  </REPEAT>
  <G><LOCAL_VARIABLE id="lv" value="inner"/><U v="$lv$"/></G>
  <U v="$lv$"/>
  <INCLUDE_ONCE file="part.xml"/>
  <INCLUDE_ONCE file="part.xml"/>
</SKIN>)");
    EXPECT_TRUE(m_parser.ParseFile(m_folder.Sub("skin.xml").c_str())) << ::testing::PrintToString(Messages(m_log));
    EXPECT_THAT(m_parser.m_trace, ElementsAre("+SKIN", "+TEXT a=1 b=1 base_type=B own=x shared=fromA", "-TEXT",
                                              "+_TEMPLATE_INSTANCE_", "+P v=given", "+C", "-C", "-P", "-_TEMPLATE_INSTANCE_",
                                              "+Q", "-Q", "+R i=0 j=a s=0", "-R", "+R i=0 j= s=1", "-R", "+R i=0 j=c s=2", "-R",
                                              "+R i=1 j=a s=0", "-R", "+R i=1 j= s=1", "-R", "+R i=1 j=c s=2", "-R", "+G",
                                              "+U v=inner", "-U", "-G", "+U v=$lv$", "-U", "+PART", "-PART", "-SKIN"));
    EXPECT_EQ(m_log.CountMessages(0) + m_log.CountMessages(1), 0);
}

// Instances replay one stored template: what makes one instance differ (its parameters, a
// definition made between two instances) never reaches the stored elements, so the instances
// after it, and the ones of a second parse of the same parser, replay the template as it was
// written.
TEST_F(SkinParser, InstancesOfOneTemplateDifferOnlyInWhatEachIsGiven)
{
    m_folder.WriteFile("skin.xml", R"(<SKIN>
  <TEMPLATE id="T" p="default">
    <Q fixed="1"/>
    <P v="$p$" fixed="2"/>
  </TEMPLATE>
  <T p="one"/>
  <DEFINE><Q base_type="TEXT" fixed="defined" added="yes"/></DEFINE>
  <T p="two"/>
  <UNDEFINE><Q/></UNDEFINE>
  <T/>
</SKIN>)");
    const std::vector<std::string> expected{"+SKIN",
                                            "+_TEMPLATE_INSTANCE_",
                                            "+Q fixed=1",
                                            "-Q",
                                            "+P fixed=2 v=one",
                                            "-P",
                                            "-_TEMPLATE_INSTANCE_",
                                            "+_TEMPLATE_INSTANCE_",
                                            "+TEXT added=yes base_type=TEXT fixed=1",
                                            "-TEXT",
                                            "+P fixed=2 v=two",
                                            "-P",
                                            "-_TEMPLATE_INSTANCE_",
                                            "+_TEMPLATE_INSTANCE_",
                                            "+Q fixed=1",
                                            "-Q",
                                            "+P fixed=2 v=default",
                                            "-P",
                                            "-_TEMPLATE_INSTANCE_",
                                            "-SKIN"};
    for (int parse = 0; parse < 2; ++parse) {
        m_parser.m_trace.clear();
        EXPECT_TRUE(m_parser.ParseFile(m_folder.Sub("skin.xml").c_str())) << ::testing::PrintToString(Messages(m_log));
        EXPECT_EQ(m_parser.m_trace, expected) << "parse " << parse;
    }
}

// Each instance sees its own parameters in every recorded value that names one (a name that
// begins another, pairs sharing a delimiter), the values that name none as they were written, and
// the defines in what its parameters leave, as any element does.
TEST_F(SkinParser, EachInstanceSubstitutesItsOwnParametersIntoTheRecordedValues)
{
    m_parser.SetDefine("W", "100");
    EXPECT_TRUE(m_parser.ParseString(R"(<SKIN>
  <TEMPLATE id="T" p="dp" pp="dpp">
    <E a="$p$" b="$pp$" c="$p$pp$" d="[$p$$pp$]" lone="$" w="$W$"/>
    <F u="$unknown$" w="$W$"/>
  </TEMPLATE>
  <T p="1"/>
  <T pp="2"/>
  <T/>
</SKIN>)"))
        << ::testing::PrintToString(Messages(m_log));
    std::vector<std::string> expected{"+SKIN"};
    for (const std::string values : {"a=1 b=dpp c=1dpp d=[1dpp]", "a=dp b=2 c=dp2 d=[dp2]", "a=dp b=dpp c=dpdpp d=[dpdpp]"})
        expected.insert(expected.end(), {"+_TEMPLATE_INSTANCE_", "+E " + values + " lone=$ w=100", "-E", "+F u=$unknown$ w=100",
                                         "-F", "-_TEMPLATE_INSTANCE_"});
    expected.push_back("-SKIN");
    EXPECT_EQ(m_parser.m_trace, expected);
}

// The attributes of an element read from a document arrive whole, in UTF-8, whatever their count
// and length: more than the parser keeps on the stack for one element, values longer than that
// room, and characters past the basic plane, element after element.
TEST_F(SkinParser, ReadAttributesArriveWholeHoweverManyAndLong)
{
    const std::string longValue(3000, 'v');
    std::string many;
    std::string manyTrace;
    std::map<std::string, std::string> sorted;
    for (int i = 0; i < 40; ++i)
        sorted["a" + std::to_string(i)] = std::to_string(i * 7);
    for (const auto& [name, value] : sorted) {
        many += " " + name + "=\"" + value + "\"";
        manyTrace += " " + name + "=" + value;
    }
    m_parser.m_trace.clear();
    const std::string skin =
        "<SKIN><E" + many + "/><F long=\"" + longValue + "\" short=\"s\"/><G u=\"\xF0\x9D\x84\x9E-\xC3\xA9\"/></SKIN>";
    EXPECT_TRUE(m_parser.ParseString(skin.c_str())) << ::testing::PrintToString(Messages(m_log));
    EXPECT_THAT(m_parser.m_trace, ElementsAre("+SKIN", "+E" + manyTrace, "-E", "+F long=" + longValue + " short=s", "-F",
                                              "+G u=\xF0\x9D\x84\x9E-\xC3\xA9", "-G", "-SKIN"));
}

// An instance's parameters are the template's defaults with the given values over them, plus
// the names it does not declare, however many and however long: a template declaring none, more
// than the instance's own room holds the entries of, values past that room, and an instance
// invoked while another of the same template is open.
TEST_F(SkinParser, AnInstanceSeesEveryGivenParameterOverTheDefaults)
{
    const std::string longValue(3000, 'x');
    std::string manyDefaults;
    std::string manyGiven;
    std::string manyUsed;
    std::string manyExpected;
    for (int i = 0; i < 40; ++i) {
        const std::string index = std::to_string(i);
        manyDefaults += " p" + index + "=\"d" + index + "\"";
        if (i % 3 == 0)
            manyGiven += " p" + index + "=\"g" + index + "\"";
        manyUsed += "$p" + index + "$";
        manyExpected += (i % 3 == 0 ? "g" : "d") + index;
    }
    struct SCase {
        std::string defaults;
        std::string given;
        std::string used;
        std::string expected;
    };
    const SCase cases[] = {
        {"", R"( a="1" b="2")", "$a$.$b$", "1.2"},
        {R"( a="da" b="db")", R"( b="2" c="3")", "$a$.$b$.$c$", "da.2.3"},
        {R"( a="da")", R"( a=")" + longValue + R"(" b=")" + longValue + "\"", "$a$$b$", longValue + longValue},
        {manyDefaults, manyGiven + R"( extra="e")", manyUsed + "$extra$", manyExpected + "e"},
    };
    for (const SCase& each : cases) {
        m_parser.m_trace.clear();
        const std::string skin = "<SKIN><TEMPLATE id=\"T\"" + each.defaults + "><E v=\"" + each.used +
                                 "\"><TEMPLATE_INNER_CONTENT/></E></TEMPLATE><T" + each.given + "><T/></T></SKIN>";
        EXPECT_TRUE(m_parser.ParseString(skin.c_str())) << ::testing::PrintToString(Messages(m_log));
        ASSERT_GE(m_parser.m_trace.size(), 5u) << skin;
        EXPECT_EQ(m_parser.m_trace[2], "+E v=" + each.expected) << skin;
    }
}

TEST_F(SkinParser, ATemplateInvokingItselfStopsAt128LiveInstancesWithOneWarning)
{
    EXPECT_FALSE(m_parser.ParseString(R"(<SKIN><TEMPLATE id="T"><X/><T/></TEMPLATE><T/></SKIN>)"));
    EXPECT_EQ(std::count(m_parser.m_trace.begin(), m_parser.m_trace.end(), "+_TEMPLATE_INSTANCE_"), 128);
    EXPECT_EQ(std::count(m_parser.m_trace.begin(), m_parser.m_trace.end(), "+X"), 128);
    EXPECT_THAT(Messages(m_log), ElementsAre("1:Recursion detected: 'T has been recursively instantiated more than 128 times."));
}

TEST_F(SkinParser, RootRuleRefusesAnotherFirstElementAndASecondRoot)
{
    EXPECT_FALSE(m_parser.ParseString("<MODEL><CHILD/><SKIN/></MODEL>"));
    // A dropped element's children are still dispatched, its end is not.
    EXPECT_THAT(m_parser.m_trace, ElementsAre("+CHILD", "-CHILD"));
    EXPECT_THAT(Messages(m_log), ElementsAre("0:Invalid file: root element must be 'SKIN'",
                                             "0:Invalid file: 'SKIN' is reserved for root element"));
    // Without a rule any top element is accepted.
    m_log.Clear();
    m_parser.m_trace.clear();
    m_parser.SetRootElementName("");
    EXPECT_TRUE(m_parser.ParseString("<MODEL/>"));
    EXPECT_THAT(m_parser.m_trace, ElementsAre("+MODEL", "-MODEL"));
}

TEST_F(SkinParser, AMissingIncludeIsAnErrorEvenWithIgnoreMissingOneAndTheDocumentGoesOn)
{
    m_folder.WriteFile("skin.xml", R"(<SKIN><INCLUDE file="gone.xml"/><INCLUDE file="gone.xml" ignore_missing="1"/>
<INCLUDE file="gone.xml" ignore_missing="true"/><AFTER/></SKIN>)");
    EXPECT_FALSE(m_parser.ParseFile(m_folder.Sub("skin.xml").c_str()));
    const std::string error = "0:" + m_folder.Sub("gone.xml") + ": file does not exist";
    EXPECT_THAT(Messages(m_log), ElementsAre(error, error));
    EXPECT_THAT(m_parser.m_trace, ElementsAre("+SKIN", "+AFTER", "-AFTER", "-SKIN"));
}

TEST_F(SkinParser, AWellFormednessErrorInAnIncludedFileNamesThatFileRelativeToTheSkinFolder)
{
    m_folder.WriteFile("parts/broken.xml", "<PART>\n<UNCLOSED></PART>");
    m_folder.WriteFile("skin.xml", R"(<SKIN><INCLUDE file="parts/broken.xml"/><AFTER/></SKIN>)");
    EXPECT_FALSE(m_parser.ParseFile(m_folder.Sub("skin.xml").c_str()));
    ASSERT_GE(m_log.CountMessages(0), 1);
    EXPECT_THAT(m_log.GetMessageText(0), ::testing::StartsWith("Fatal error line 2: "));
    EXPECT_THAT(m_log.GetMessageText(0), ::testing::EndsWith(" (parts/broken.xml)"));
    EXPECT_THAT(m_parser.m_trace, ::testing::Contains("+AFTER"));
}

TEST_F(SkinParser, AHandlerReturningFalseFailsTheParseButEveryElementIsDispatched)
{
    struct SHandler {
        int calls = 0;
        bool Start(const Containers::IConstNamedAttributes&) { return ++calls != 1; }
    } handler;
    m_parser.SetStartElementHandler(
        "H", new Core::TArgReturnCommand<SHandler, bool, const Containers::IConstNamedAttributes&>(&handler, &SHandler::Start));
    EXPECT_FALSE(m_parser.ParseString("<SKIN><H/><H/><H/></SKIN>"));
    EXPECT_EQ(handler.calls, 3);
}

// A handler's exception stops the document where it was thrown, with the reason, and fails the
// parse; the parser can read the next one.
TEST_F(SkinParser, AHandlerThatThrowsStopsTheDocumentWithTheReasonAndTheParserReadsOn)
{
    struct SHandler {
        int calls = 0;
        bool Start(const Containers::IConstNamedAttributes&)
        {
            if (++calls == 2)
                throw std::runtime_error("handler broke");
            return true;
        }
    } handler;
    CoreUtilities::CMemMessageLog log;
    CRecordingSkinParser parser(&log);
    parser.SetRootElementName("SKIN");
    parser.SetStartElementHandler(
        "H", new Core::TArgReturnCommand<SHandler, bool, const Containers::IConstNamedAttributes&>(&handler, &SHandler::Start));
    EXPECT_FALSE(parser.ParseString("<SKIN><H/><H/><H/><I/></SKIN>"));
    EXPECT_EQ(handler.calls, 2) << "nothing after the throw is read";
    EXPECT_THAT(Messages(log), ElementsAre("0:handler broke", "0:Internal error"));
    EXPECT_TRUE(parser.ParseString("<SKIN><I/></SKIN>"));
}

TEST_F(SkinParser, UnknownElementsAreReportedAsInformationOnly)
{
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    EXPECT_TRUE(parser.ParseString("<ROOT><X/><\u00DCber\U0001D11Ex/></ROOT>"));
    EXPECT_THAT(Messages(log), ElementsAre("2:Skipping 'ROOT': unknown tag", "2:Skipping 'X': unknown tag",
                                           "2:Skipping '\u00DCber\U0001D11Ex': unknown tag"));
}

// A log that keeps no information text still gets every message in its place; the errors and the
// warnings keep their texts.
TEST_F(SkinParser, ALogWithoutInformationTextsGetsEveryMessageAndTheOtherTexts)
{
    const char* skin = R"(<SKIN><TEMPLATE id="T"><Y/></TEMPLATE><X/><T/>
<REPEAT count="2" index_list="a"><Z/></REPEAT><SKIN/></SKIN>)";
    const char* error = "0:Invalid file: 'SKIN' is reserved for root element";
    const char* warning = "1:REPEAT: index_list attribute overrides count attribute";
    for (const bool keepsInformation : {true, false}) {
        CoreUtilities::CMemMessageLog log;
        log.SetKeepsInformationText(keepsInformation);
        CSkinParser parser(&log);
        parser.SetRootElementName("SKIN");
        EXPECT_FALSE(parser.ParseString(skin));
        const auto information = [&](const std::string& name) {
            return keepsInformation ? "2:Skipping '" + name + "': unknown tag" : std::string("2:");
        };
        EXPECT_THAT(Messages(log), ElementsAre(information("SKIN"), information("X"), information("_TEMPLATE_INSTANCE_"),
                                               information("Y"), warning, information("Z"), error))
            << keepsInformation;
    }
}

// Each element reaches the handler registered last under its whole name; a name that only shares
// a prefix, a suffix, a length or its end bytes with a registered one is unknown.
TEST_F(SkinParser, ElementsReachTheHandlerOfTheirWholeNameOnly)
{
    struct SHandler {
        std::vector<std::string>* calls;
        std::string tag;
        bool Start(const Containers::IConstNamedAttributes&)
        {
            calls->push_back("+" + tag);
            return true;
        }
        bool End()
        {
            calls->push_back("-" + tag);
            return true;
        }
    };
    using CStart = Core::TArgReturnCommand<SHandler, bool, const Containers::IConstNamedAttributes&>;
    using CEnd = Core::TReturnCommand<SHandler, bool>;
    std::vector<std::string> calls;
    std::deque<SHandler> handlers;
    const auto handle = [&](const std::string& name, const std::string& tag, bool withEnd) {
        SHandler& handler = handlers.emplace_back(SHandler{&calls, tag});
        m_parser.SetStartElementHandler(name.c_str(), new CStart(&handler, &SHandler::Start));
        if (withEnd)
            m_parser.SetEndElementHandler(name.c_str(), new CEnd(&handler, &SHandler::End));
    };
    // Enough names that the index grows while they are registered.
    for (int i = 0; i < 300; ++i)
        handle("N" + std::to_string(i), "n", false);
    handle("A", "a", true);
    handle("TEXT", "text", true);
    handle("TEXT_CONTROL", "first", true);
    handle("PARAM_TEXT_CONTROL_WITH_A_LONG_NAME", "long", false);
    handle("TEXT_CONTROL", "second", false); // replaces the first start handler, keeps its end one
    m_parser.SetEndElementHandler("ONLY_END", new CEnd(&handlers.emplace_back(SHandler{&calls, "end"}), &SHandler::End));

    EXPECT_TRUE(m_parser.ParseString("<SKIN><A/><AA/><TEX/><TEXT/><TEXTS/><TEXT_CONTROL/><TEXT_CANTROL/><TEXT_CONTRO/>"
                                     "<PARAM_TEXT_CONTROL_WITH_A_LONG_NAME/><PARAM_TEXT_CONTROL_WITH_A_LONG_NAMES/>"
                                     "<N0/><N299/><N300/><ONLY_END/></SKIN>"));
    EXPECT_THAT(calls, ElementsAre("+a", "-a", "+text", "-text", "+second", "-first", "+long", "+n", "+n", "-end"));
    EXPECT_THAT(m_parser.m_trace,
                ElementsAre("+SKIN", "+AA", "-AA", "+TEX", "-TEX", "+TEXTS", "-TEXTS", "+TEXT_CANTROL", "-TEXT_CANTROL",
                            "+TEXT_CONTRO", "-TEXT_CONTRO", "-PARAM_TEXT_CONTROL_WITH_A_LONG_NAME",
                            "+PARAM_TEXT_CONTROL_WITH_A_LONG_NAMES", "-PARAM_TEXT_CONTROL_WITH_A_LONG_NAMES", "-N0", "-N299",
                            "+N300", "-N300", "+ONLY_END", "-SKIN"));
    // A definition may not take a name that has a start handler; one with only an end handler is free.
    calls.clear();
    m_log.Clear();
    EXPECT_FALSE(m_parser.ParseString(R"(<SKIN><DEFINE><TEXT base_type="E"/><ONLY_END base_type="E"/></DEFINE></SKIN>)"));
    EXPECT_THAT(Messages(m_log),
                ElementsAre("0:TEXT: you cannot redefine reserved elements. Please choose another name for your definition"));
}

// A handler may read a document into the parse: the name of the element it handles stays as it
// was for whatever dispatches it.
TEST_F(SkinParser, AnElementsNameOutlastsTheDocumentsItsHandlerReads)
{
    class CNamesAfterHandlers : public CSkinParser {
    public:
        using CSkinParser::CSkinParser;
        std::vector<std::string> m_names;

    protected:
        bool HandleStartElement(const char* name, const Containers::IConstNamedAttributes& attributes, bool& handled) override
        {
            const bool result = CSkinParser::HandleStartElement(name, attributes, handled);
            m_names.emplace_back(name);
            return result;
        }
    };
    struct SReader {
        CNamesAfterHandlers* parser;
        bool Start(const Containers::IConstNamedAttributes&) { return parser->ParseDocumentText("<INNER_ONE><I/></INNER_ONE>"); }
    };
    CNamesAfterHandlers parser(&m_log);
    parser.SetReportUnknownElements(false);
    SReader reader{&parser};
    parser.SetStartElementHandler(
        "READ_INNER",
        new Core::TArgReturnCommand<SReader, bool, const Containers::IConstNamedAttributes&>(&reader, &SReader::Start));
    EXPECT_TRUE(parser.ParseString("<SKIN><READ_INNER/><AFTER/></SKIN>")) << ::testing::PrintToString(Messages(m_log));
    EXPECT_THAT(parser.m_names, ElementsAre("SKIN", "INNER_ONE", "I", "READ_INNER", "AFTER"));
}

TEST_F(SkinParser, DefinesSetByTheCallerLastOneParseAndSystemDefinesAreAlwaysThere)
{
    m_parser.SetDefine("W", "100");
    EXPECT_TRUE(m_parser.ParseString(R"(<SKIN><E w="$W$" s="$_SYSTEM_TYPE_$" c="$_CPU_ARCH_$"/></SKIN>)"));
    EXPECT_TRUE(m_parser.ParseString(R"(<SKIN><E w="$W$" s="$_SYSTEM_TYPE_$"/></SKIN>)"));
    EXPECT_THAT(m_parser.m_trace,
                ElementsAre("+SKIN", "+E c=x64 s=Linux w=100", "-E", "-SKIN", "+SKIN", "+E s=Linux w=$W$", "-E", "-SKIN"));
}
