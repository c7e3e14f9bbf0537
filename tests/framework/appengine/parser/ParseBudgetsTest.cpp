// Small skins that asked for gigabytes or hours: each stops at its cap with one message, the parse
// fails, and nothing past the cap is built (substituted values, entity expansions, nested REPEATs,
// doubling templates, nesting depth).
#include "tests/framework/appengine/parser/RecordingSkinParser.h"

#include "framework/appengine/parser/CSkinParserToXmlString.h"
#include "framework/core/containers/SubstituteNames.h"
#include "tests/support/RepeatedText.h"

#include <algorithm>
#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::AppEngine;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Vesk::AppEngine::Test::CRecordingSkinParser;
using Vesk::AppEngine::Test::Messages;

namespace {

// The longest attribute value any element reached.
std::size_t LongestTracedValue(const std::vector<std::string>& trace)
{
    std::size_t longest = 0;
    for (const std::string& line : trace)
        longest = std::max(longest, line.size());
    return longest;
}

// Template T0 passes its parameter doubled to T1, T1 to T2, and so on.
std::string DoublingTemplateChain(int count)
{
    std::string text = "<SKIN>";
    for (int i = 0; i < count; ++i)
        text += "<TEMPLATE id=\"T" + std::to_string(i) + "\" a=\"x\"><T" + std::to_string(i + 1) +
                " a=\"$a$$a$\"/><E a=\"$a$\"/></TEMPLATE>";
    return text + "<T0/></SKIN>";
}

const std::string kTooLong = "passes " + std::to_string(Containers::kMaxSubstitutedLength) + " bytes once substituted";

} // namespace

// A value made of itself twice in a REPEAT reached 2^31 bytes (and crashed the string type); values
// growing tenfold passed 2 GB; parameters doubling through nested templates and definitions do the
// same. Each stops at the 1 MiB of one substituted value.
TEST(ParseBudgets, SubstitutedValuesStopAtOneMebibyte)
{
    const std::string tenfold = "$v$$v$$v$$v$$v$$v$$v$$v$$v$$v$";
    struct Case {
        const char* name;
        std::string skin;
    };
    const Case cases[] = {
        {"a VARIABLE doubled in a REPEAT (the 183-byte skin)",
         R"(<SKIN><VARIABLE id="v" value="xxxxxxxxxxxxxxxx"/><REPEAT count="40"><VARIABLE id="v" value="$v$$v$" override="true"/></REPEAT><E a="$v$"/></SKIN>)"},
        {"defines growing tenfold", "<SKIN><VARIABLE id=\"v\" value=\"0123456789\"/>" +
                                        TestSupport::Repeat("<VARIABLE id=\"v\" value=\"" + tenfold + "\" override=\"1\"/>", 10) +
                                        "<E a=\"$v$\"/></SKIN>"},
        {"parameters doubling through templates", DoublingTemplateChain(40)},
        {"definitions doubling", "<SKIN><VARIABLE id=\"v\" value=\"xxxxxxxxxxxxxxxx\"/>" +
                                     TestSupport::Repeat("<DEFINE><D base_type=\"E\" a=\"$v$$v$\"/></DEFINE><D/>"
                                                         "<VARIABLE id=\"v\" value=\"$v$$v$\" override=\"1\"/>",
                                                         40) +
                                     "</SKIN>"},
    };
    for (const Case& c : cases) {
        CoreUtilities::CMemMessageLog log;
        CRecordingSkinParser parser(&log);
        parser.SetRootElementName("SKIN");
        EXPECT_FALSE(parser.ParseString(c.skin.c_str())) << c.name;
        const std::vector<std::string> messages = Messages(log);
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
            return m.find(kTooLong) != std::string::npos || m.find("variable's value may be") != std::string::npos;
        })) << c.name;
        EXPECT_LE(LongestTracedValue(parser.m_trace), Containers::kMaxSubstitutedLength + 64) << c.name;
    }
}

// Every value within the cap, but together more than one parse may make: the produced text of a
// parse stops at 64 MiB, and the REPEAT making it stops there.
TEST(ParseBudgets, TheTextOfOneParseStopsAt64Mebibytes)
{
    CoreUtilities::CMemMessageLog log;
    CRecordingSkinParser parser(&log);
    const std::string skin = "<SKIN><VARIABLE id=\"m\" value=\"" + std::string(1000, 'x') + "\"/>" +
                             TestSupport::Repeat("<VARIABLE id=\"m\" value=\"$m$$m$\" override=\"1\"/>", 10) +
                             R"(<REPEAT count="200"><VARIABLE id="copy$index$" value="$m$"/><E/></REPEAT></SKIN>)";
    EXPECT_FALSE(parser.ParseString(skin.c_str()));
    EXPECT_THAT(Messages(log), ElementsAre("0:Too much substituted text: a document may produce at most 67108864 bytes of "
                                           "substituted values, replayed values and variables"));
    const auto copies = std::count(parser.m_trace.begin(), parser.m_trace.end(), "+E");
    EXPECT_GT(copies, 16);
    EXPECT_LT(copies, 64);
}

// One 60 KB entity referenced 9,000 times (a 105 KB skin) expanded to 540 MB inside the XML library
// (5.7 GB of memory), in one attribute or across elements: the reader's memory and the characters it
// hands over are capped.
TEST(ParseBudgets, EntityExpansionsStopAtWhatTheyExpandTo)
{
    const std::string declaration = "<!DOCTYPE SKIN [<!ENTITY big \"" + std::string(60000, 'e') + "\">]>";
    struct Case {
        const char* name;
        std::string skin;
        const char* message;
    };
    const Case cases[] = {
        {"in one attribute", declaration + "<SKIN><E a=\"" + TestSupport::Repeat("&big;", 9000) + "\"/></SKIN>",
         "Document not read further: reading it needs more than 67108864 bytes at once"},
        {"in attributes of many elements", declaration + "<SKIN>" + TestSupport::Repeat("<E a=\"&big;\"/>", 9000) + "</SKIN>",
         "Document not read further: its attribute values and expanded entities pass 6000000 characters"},
        {"in content", declaration + "<SKIN>" + TestSupport::Repeat("<E>&big;</E>", 9000) + "</SKIN>",
         "Document not read further: its attribute values and expanded entities pass 6000000 characters"},
    };
    constexpr long long kReadLimit = 6000000;
    for (const Case& c : cases) {
        CoreUtilities::CMemMessageLog log;
        CRecordingSkinParser parser(&log);
        // The same stop as at 64 Mi characters, in less time.
        parser.LowerBudgetLimit(CParseBudget::kReadCharacters, kReadLimit);
        EXPECT_FALSE(parser.ParseString(c.skin.c_str())) << c.name;
        EXPECT_THAT(Messages(log), Contains(HasSubstr(c.message))) << c.name;
        EXPECT_LE(std::count(parser.m_trace.begin(), parser.m_trace.end(), "-E"), kReadLimit / 60000) << c.name;
    }
}

// 100,000 x 100,000 empty REPEAT iterations hung the program: the iterations of the whole parse,
// nested REPEATs included, stop at 100,000, and the REPEAT refused ends the one around it.
TEST(ParseBudgets, RepeatIterationsAreCountedForTheWholeParse)
{
    CoreUtilities::CMemMessageLog log;
    CRecordingSkinParser parser(&log);
    EXPECT_FALSE(
        parser.ParseString(R"(<SKIN><REPEAT count="100000"><REPEAT count="100000" index_name="j"></REPEAT></REPEAT></SKIN>)"));
    EXPECT_THAT(Messages(log), ElementsAre("0:REPEAT: more than 100000 iterations asked in one parse (nested REPEATs "
                                           "included), nothing repeated"));

    log.Clear();
    parser.m_trace.clear();
    EXPECT_FALSE(parser.ParseString(R"(<SKIN><REPEAT count="2"><REPEAT count="50000" index_name="j"/><E v="$index$"/></REPEAT>
<REPEAT count="1"><F/></REPEAT></SKIN>)"));
    EXPECT_EQ(log.CountMessages(0), 1);
    // The second inner REPEAT (2 + 50,000 + 50,000) is refused and its iteration is the outer one's
    // last; the later small one still runs.
    EXPECT_THAT(parser.m_trace, ElementsAre("+SKIN", "+E v=0", "-E", "+E v=1", "-E", "+F", "-F", "-SKIN"));
}

// A 54-byte template that invokes itself twice ran to the million replayed elements with 499,943
// warnings: the refusal at 128 live instances ends the replay of that template up to its outermost
// instance, with one warning; what follows the invocation goes on.
TEST(ParseBudgets, ATemplateThatDoublesStopsAtItsFirstRefusal)
{
    CoreUtilities::CMemMessageLog log;
    CRecordingSkinParser parser(&log);
    EXPECT_FALSE(parser.ParseString(R"(<SKIN><TEMPLATE id="T"><T/><T/></TEMPLATE><T/><AFTER/></SKIN>)"));
    EXPECT_THAT(Messages(log), ElementsAre("1:Recursion detected: 'T has been recursively instantiated more than 128 times."));
    EXPECT_LE(std::count(parser.m_trace.begin(), parser.m_trace.end(), "+_TEMPLATE_INSTANCE_"), kMaxTemplateInstances);
    EXPECT_EQ(parser.m_trace.end()[-3], "+AFTER");

    // A template invoked within its own limit still replays whole.
    log.Clear();
    parser.m_trace.clear();
    EXPECT_TRUE(parser.ParseString(
        R"(<SKIN><TEMPLATE id="L" n="3"><E n="$n$"/></TEMPLATE><TEMPLATE id="T"><L n="1"/><L n="2"/></TEMPLATE><T/><T/></SKIN>)"));
    EXPECT_EQ(
        std::count_if(parser.m_trace.begin(), parser.m_trace.end(), [](const std::string& l) { return l.rfind("+E", 0) == 0; }),
        4);
}

// The time the XML library takes grows with the square of the depth (9.6 s for 100,000 levels): a
// document nested deeper than 512 stops being read there.
TEST(ParseBudgets, ADocumentNestedTooDeeplyStopsBeingReadAtTheLimit)
{
    CoreUtilities::CMemMessageLog log;
    CRecordingSkinParser parser(&log);
    const std::string skin =
        "<SKIN>" + TestSupport::Repeat("<N>", 100000) + TestSupport::Repeat("</N>", 100000) + "<AFTER/></SKIN>";
    EXPECT_FALSE(parser.ParseString(skin.c_str()));
    EXPECT_THAT(Messages(log), ElementsAre("0:Elements nested more than 512 deep: the rest of the document is not read"));
    EXPECT_EQ(std::count(parser.m_trace.begin(), parser.m_trace.end(), "+N"), kMaxOpenElements - 1);
    EXPECT_THAT(parser.m_trace, ::testing::Not(Contains("+AFTER")));
}

// A start the pre-processor refuses (a second root inside the root) must not hand its end on: the
// flattened writer got an end tag without its start.
TEST(ParseBudgets, ARefusedStartHasNoEnd)
{
    CoreUtilities::CMemMessageLog log;
    CSkinParserToXmlString writer(&log);
    writer.SetReportUnknownElements(false);
    writer.SetRootElementName("SKIN");
    EXPECT_FALSE(writer.ParseString("<SKIN><SKIN/><A><SKIN><B/></SKIN></A></SKIN>"));
    EXPECT_EQ(std::string(writer.GetText().GetString()), "<SKIN>\n<A>\n<B>\n</B>\n</A>\n</SKIN>\n");
    EXPECT_THAT(Messages(log), ElementsAre("0:Invalid file: 'SKIN' is reserved for root element",
                                           "0:Invalid file: 'SKIN' is reserved for root element"));
}

// Each build-time script had the whole 2 s budget, so a skin with many endless ones took minutes:
// the scripts of one parse share the budget, and once it is spent the rest are refused.
TEST(ParseBudgets, BuildTimeScriptsShareOneBudget)
{
    CoreUtilities::CMemMessageLog log;
    CRecordingSkinParser parser(&log);
    parser.SetBuildTimeScriptBudget(std::chrono::milliseconds(300));
    const std::string skin = "<SKIN>" +
                             TestSupport::Repeat(R"(<VARIABLE id="s" script='while (true) {} return "";' override="1"/>)", 5) +
                             R"(<VARIABLE id="v" value="1"/><E v="$v$"/></SKIN>)";
    EXPECT_FALSE(parser.ParseString(skin.c_str()));
    EXPECT_THAT(Messages(log), ElementsAre("0:Exception: script timed out",
                                           "0:Build-time script refused: the build-time scripts of a document may run 300 "
                                           "ms in all"));
    EXPECT_THAT(parser.m_trace, Contains("+E v=1"));
    // The next parse has the whole budget again.
    log.Clear();
    EXPECT_TRUE(parser.ParseString(R"(<SKIN><VARIABLE id="s" script='return "x";'/></SKIN>)"));
    EXPECT_EQ(log.CountMessages(), 0);
}

// A parse run only to learn what a later one will find (a pre-parse ahead of the editor's) may not
// run build-time scripts, whose effects the later parse has: it stops, failed, where the first one
// would run, and runs none.
TEST(ParseBudgets, AParseThatMayNotRunBuildTimeScriptsStopsAtTheFirstAndRunsNone)
{
    const char* const skin = R"(<SKIN><VARIABLE id="s" script='return "x";'/><E v="$s$"/></SKIN>)";
    CoreUtilities::CMemMessageLog log;
    CRecordingSkinParser parser(&log);
    parser.SetRunsBuildTimeScripts(false);
    EXPECT_FALSE(parser.ParseString(skin));
    EXPECT_FALSE(parser.HasRunBuildTimeScripts());
    EXPECT_THAT(parser.m_trace, ::testing::Not(Contains("+E v=x")));
    // The same parser runs it once it may.
    parser.SetRunsBuildTimeScripts(true);
    EXPECT_TRUE(parser.ParseString(skin));
    EXPECT_TRUE(parser.HasRunBuildTimeScripts());
    EXPECT_THAT(parser.m_trace, Contains("+E v=x"));
}

// A 300-byte skin asking for a million widgets took minutes and gigabytes to build, a REPEAT of
// INCLUDEs made a reader each, a document of many small elements (included again and again) passed
// any replay limit: the elements handed to the handlers, the documents and the elements read stop
// the parse at their limits (lowered here: the same stop in less time), and nothing after is done.
TEST(ParseBudgets, ElementsAndDocumentsStopTheParse)
{
    struct Case {
        const char* name;
        std::string skin;
        CParseBudget::EKind kind;
        long long limit;
        const char* message;
    };
    const Case cases[] = {
        {"a million replayed widgets",
         "<SKIN><REPEAT count=\"100000\">" + TestSupport::Repeat("<W/>", 10) + "</REPEAT><AFTER/></SKIN>",
         CParseBudget::kHandledElements, kMaxHandledElements,
         "0:Too many elements: a parse may hand at most 50000 elements to the skin's handlers"},
        {"INCLUDE texts in a REPEAT", R"(<SKIN><REPEAT count="1000"><INCLUDE content="&lt;W/&gt;"/></REPEAT><AFTER/></SKIN>)",
         CParseBudget::kDocuments, 100, "0:INCLUDE refused: a parse may read at most 100 documents"},
        {"many small elements", "<SKIN>" + TestSupport::Repeat("<W/>", 5000) + "<AFTER/></SKIN>", CParseBudget::kReadElements,
         1000, "0:Document not read further: a parse may read at most 1000 elements"},
    };
    for (const Case& c : cases) {
        CoreUtilities::CMemMessageLog log;
        CRecordingSkinParser parser(&log);
        parser.LowerBudgetLimit(c.kind, c.limit);
        EXPECT_FALSE(parser.ParseString(c.skin.c_str())) << c.name;
        EXPECT_THAT(Messages(log), ElementsAre(c.message)) << c.name;
        EXPECT_THAT(parser.m_trace, ::testing::Not(Contains("+AFTER"))) << c.name;
        EXPECT_LE(std::count(parser.m_trace.begin(), parser.m_trace.end(), "+W"), c.limit) << c.name;
    }
}
