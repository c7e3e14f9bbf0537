// Directives and substitution: the dollar rule with only W defined, VARIABLE values, formulas and
// their text, numbers under a comma-decimal locale, EvaluateIntAttribute, REPEAT limits and
// INCLUDE_ONCE.
#include "tests/framework/appengine/parser/RecordingSkinParser.h"

#include "framework/core/events/TArgReturnCommand.h"
#include "tests/support/CScopedLocale.h"
#include "tests/support/CTempFolder.h"

#include <climits>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::AppEngine;
using ::testing::ElementsAre;
using Vesk::AppEngine::Test::CRecordingSkinParser;
using Vesk::AppEngine::Test::Messages;

namespace {

// One parser and one log serve a whole test, so cases in a loop also show that a parse leaves
// nothing behind for the next. The log is declared first because the parser takes its address.
class Directives : public ::testing::Test {
protected:
    // The value the element E gets for v after the document's directives ran.
    std::string ValueOf(const std::string& directives, const char* expression)
    {
        // Without this, the search below could find an element traced by an earlier call.
        m_parser.m_trace.clear();
        // The directives come before E, so they have run by the time its value is substituted. The
        // expression goes into the attribute as it is, so it must already be valid XML text.
        const std::string text = "<SKIN>" + directives + "<E v=\"" + expression + "\"/></SKIN>";
        (void)m_parser.ParseString(text.c_str());
        for (const std::string& line : m_parser.m_trace) {
            // The prefix is five characters long, hence the substr(5). The first match wins, so an
            // E produced by the directives themselves hides the one added at the end. Attributes
            // traced after v stay in the result.
            if (line.rfind("+E v=", 0) == 0)
                return line.substr(5);
        }
        // Tells a missing element apart from an E whose value is empty.
        return "<none>";
    }

    CoreUtilities::CMemMessageLog m_log;
    CRecordingSkinParser m_parser{&m_log};
};

} // namespace

// The German locale writes decimals with a comma, yet the stored text of a formula must keep the
// point, as in 6.25.
TEST_F(Directives, VariablesFormulasAndTheirStoredText)
{
    const TestSupport::CScopedLocale locale("de_DE.UTF-8");
    struct Case {
        const char* directives;
        const char* expression;
        const char* expected;
    };
    // A replaced name uses up both its dollars: "$W$H$" becomes "100" followed by "H$". Replaced
    // text is not searched again, so a W holding "$H$" stays so. When several sources are given, a
    // script goes before a formula and a formula before a value. H, defined in the third case, is
    // unknown again in the fourth.
    const Case cases[] = {
        {R"(<VARIABLE id="W" value="100"/>)", "$W$px", "100px"},
        {R"(<VARIABLE id="W" value="100"/>)", "$W$H$", "100H$"},
        {R"(<VARIABLE id="W" value="100"/><VARIABLE id="H" value="50"/>)", "$W$$H$", "10050"},
        {R"(<VARIABLE id="W" value="$H$"/>)", "$W$", "$H$"},
        {R"(<VARIABLE id="W" value="100"/>)", "a$b", "a$b"},
        {R"(<VARIABLE id="F" formula="1+1"/>)", "$F$", "2"},
        {R"(<VARIABLE id="F" formula="1/3"/>)", "$F$", "0.33333333333333331"},
        {R"(<VARIABLE id="F" formula="2.0"/>)", "$F$", "2"},
        {R"(<VARIABLE id="F" formula="2.5*2.5"/>)", "$F$", "6.25"},
        {R"(<VARIABLE id="F" formula="3000000000"/>)", "$F$", "3000000000"},
        {R"(<VARIABLE id="F" formula="(2+3)*4-30"/>)", "$F$", "-10"},
        {R"(<VARIABLE id="F" formula="1+1" value="7"/>)", "$F$", "2"},
        {R"(<VARIABLE id="E"/>)", "[$E$]", "[]"},
        {R"(<VARIABLE id="S" script='return "x" + 3;' formula="5"/>)", "$S$", "x3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueOf(c.directives, c.expression), c.expected) << c.directives;
}

TEST_F(Directives, VariableErrorsAndRedefinition)
{
    // The second definition wins even without override; the attribute merely silences the warning.
    EXPECT_EQ(ValueOf(R"(<VARIABLE id="x" value="1"/><VARIABLE id="x" value="2"/>)", "$x$"), "2");
    EXPECT_THAT(Messages(m_log), ElementsAre("1:x variable already in use. New definition will overwrite previous one."));
    // The messages checked at the end are counted from here, so they also prove that the
    // redefinition with override logged nothing.
    m_log.Clear();
    EXPECT_EQ(ValueOf(R"(<VARIABLE id="x" value="1"/><VARIABLE id="x" value="2" override="1"/>)", "$x$"), "2");
    // A variable whose formula does not parse stays undefined, which is why its name comes back as
    // plain text.
    EXPECT_EQ(ValueOf(R"(<VARIABLE value="1"/><VARIABLE id="f" formula="1+"/>)", "$f$"), "$f$");
    EXPECT_THAT(Messages(m_log),
                ElementsAre("0:mandatory id for VARIABLE attribute empty or missing", "0:f:'1+' is an invalid formula."));
}

TEST_F(Directives, EvaluateIntAttributeReadsIntegersAndFormulas)
{
    // Calls the parser from inside a handler, while the variables of the document are defined, and
    // collects the results for one comparison at the end.
    struct SProbe {
        CSkinParser* parser;
        std::vector<std::pair<bool, int>> results;
        bool Start(const Containers::IConstNamedAttributes& attributes)
        {
            // A start value that shows whether the call wrote anything: failures leave -1, while a
            // missing attribute succeeds and sets 0.
            int value = -1;
            const bool ok = parser->EvaluateIntAttribute(attributes, "n", value);
            results.emplace_back(ok, value);
            return true;
        }
    } probe{&m_parser, {}};
    m_parser.SetStartElementHandler(
        "N", new Core::TArgReturnCommand<SProbe, bool, const Containers::IConstNamedAttributes&>(&probe, &SProbe::Start));
    const TestSupport::CScopedLocale locale("de_DE.UTF-8");
    (void)m_parser.ParseString(R"(<SKIN><VARIABLE id="N" value="4"/>
<N n="12"/><N n="3.7"/><N n="$N$+1"/><N/><N n=" -5"/>
<N n="xyz"/><N n="2147483647*2"/><N n="0/0"/>
<N n="10000000000"/><N n="2^40"/><N n="-2^40"/><N n="&amp;x1"/></SKIN>)");
    // Fractions are cut off (3.7 gives 3), a leading space is accepted, and "$N$+1" is substituted
    // to "4+1" before it is evaluated to 5. The escaped "&x1" reads as 1.
    EXPECT_THAT(probe.results, ElementsAre(std::pair(true, 12), std::pair(true, 3), std::pair(true, 5), std::pair(true, 0),
                                           std::pair(true, -5), std::pair(false, -1), std::pair(false, -1), std::pair(false, -1),
                                           std::pair(false, -1), std::pair(false, -1), std::pair(false, -1), std::pair(true, 1)));
    // Beyond the int range a number is out of range, not an invalid formula.
    EXPECT_THAT(Messages(m_log), ElementsAre("0:Line 3:'xyz' is an invalid formula.", "0:Line 3:'2147483647*2' is out of range.",
                                             "0:Line 3:'0/0' is an invalid formula.", "0:Line 4:'10000000000' is out of range.",
                                             "0:Line 4:'2^40' is out of range.", "0:Line 4:'-2^40' is out of range."));
}

TEST_F(Directives, RepeatIndexesCountsAndLimits)
{
    struct Case {
        const char* repeat;
        std::vector<std::string> values;
        bool success;
    };
    // The index starts at start while the sequence number starts at 0, so a count of 3 from 1
    // gives 1.0, 2.1 and 3.2. The list "a;" has two items, the second one empty. A negative count
    // repeats nothing and is no error, and an index may pass the int range.
    const Case cases[] = {
        {R"(<REPEAT count="3" start="1"><E v="$index$.$index_seq_number$"/></REPEAT>)", {"1.0", "2.1", "3.2"}, true},
        {R"(<REPEAT index_list="a;" ><E v="[$index$]"/></REPEAT>)", {"[a]", "[]"}, true},
        {R"(<VARIABLE id="N" value="2"/><REPEAT count="$N$*2"><E v="$index$"/></REPEAT>)", {"0", "1", "2", "3"}, true},
        {R"(<REPEAT count="-4"><E v="$index$"/></REPEAT>)", {}, true},
        {R"(<REPEAT count="2" start="2147483647"><E v="$index$"/></REPEAT>)", {"2147483647", "2147483648"}, true},
        {R"(<REPEAT count="100001"><E v="$index$"/></REPEAT>)", {}, false},
        {R"(<REPEAT count="2147483647"><E v="$index$"/></REPEAT>)", {}, false},
    };
    for (const Case& c : cases) {
        m_parser.m_trace.clear();
        // Cleared for each case, so the check after the loop sees just the message of the last
        // one.
        m_log.Clear();
        EXPECT_EQ(m_parser.ParseString((std::string("<SKIN>") + c.repeat + "</SKIN>").c_str()), c.success) << c.repeat;
        std::vector<std::string> values;
        for (const std::string& line : m_parser.m_trace) {
            if (line.rfind("+E v=", 0) == 0)
                values.push_back(line.substr(5));
        }
        EXPECT_EQ(values, c.values) << c.repeat;
    }
    EXPECT_THAT(Messages(m_log), ElementsAre("0:REPEAT: more than 100000 iterations asked, nothing repeated"));
}

// Replayed elements spend the produced text by the bytes of the values they are handed, to the byte:
// values substituted from the instance's parameters or the defaults, values the replay leaves as
// recorded, and elements without a name to substitute.
TEST_F(Directives, ReplayedValuesSpendTheProducedTextToTheByte)
{
    struct Case {
        const char* body;
        long long spent;
    };
    // In the first case the first instance spends 6 for "[wide]", 3 for "abc" and 5 for "12345";
    // the second, on the default, spends 3, 3 and 5. In the second case the empty Q leaves "x" and
    // "-", then "long valuey" takes 11 and "y-y" 3. An unknown "$R$" counts its own 3 bytes.
    // Twelve indexes are ten of one digit and two of two.
    const Case cases[] = {
        {R"(<TEMPLATE id="T" P="x"><E v="[$P$]" w="abc"/><F u="12345"/></TEMPLATE><T P="wide"/><T/>)", 6 + 3 + 5 + 3 + 3 + 5},
        {R"(<TEMPLATE id="T" P="x" Q="y"><E v="$P$$Q$" w="$Q$-$Q$"/></TEMPLATE><T Q=""/><T P="long value"/>)", 1 + 1 + 11 + 3},
        {R"(<TEMPLATE id="T" P="x"><E v="$R$" w="$P$"/></TEMPLATE><T/>)", 3 + 1},
        {R"(<REPEAT count="12"><E v="$index$"/><F/></REPEAT>)", 10 * 1 + 2 * 2},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(m_parser.ParseString((std::string("<SKIN>") + c.body + "</SKIN>").c_str())) << c.body;
        // The same parser runs all the cases, so an exact match also shows that the count starts
        // again with each parse.
        EXPECT_EQ(m_parser.GetBudget().GetSpent(CParseBudget::kProducedText), c.spent) << c.body;
    }
}

// A replayed value that names a define once the replay's parameters are in it gets the define,
// whether the name was recorded, came with a parameter's value or was made of both; one without a
// name keeps its text.
TEST_F(Directives, ReplayedValuesGetTheDefinesTheyName)
{
    struct Case {
        const char* invocation;
        const char* expected;
    };
    // In the third case "$X" from the parameter and the recorded dollar after it together make
    // "$X$", which gives 9. In the fourth the two dollars enclose "-", which is no define, so the
    // text stays. The last expected value includes w because the rest of the trace line is
    // returned.
    const Case cases[] = {
        {R"(<TEMPLATE id="T" P="x"><E v="[$X$]"/></TEMPLATE><T/>)", "[9]"},
        {R"(<TEMPLATE id="T" P="x"><E v="$P$"/></TEMPLATE><T P="$$X$$"/>)", "$9$"},
        {R"(<TEMPLATE id="T" P="x"><E v="$P$$"/></TEMPLATE><T P="$X"/>)", "9"},
        {R"(<TEMPLATE id="T" P="x"><E v="$P$-$P$"/></TEMPLATE><T P="$"/>)", "$-$"},
        {R"(<TEMPLATE id="T" P="x"><E v="$P$" w="$"/></TEMPLATE><T P="X"/>)", "X w=$"},
    };
    // The value "end" belongs to the E that ValueOf adds last; the E of the template is traced
    // before it and is the one returned.
    for (const Case& c : cases)
        EXPECT_EQ(ValueOf(std::string(R"(<VARIABLE id="X" value="9"/>)") + c.invocation, "end"), c.expected) << c.invocation;
}

TEST_F(Directives, ReplayedElementsStopAtTheLimitWithOneError)
{
    // The limit is a million; a lower one shows the same stop in less time.
    m_parser.LowerBudgetLimit(CParseBudget::kReplayedElements, 5000);
    // A count of 100000 is still allowed by REPEAT itself, so what stops the document is the
    // budget for replayed elements.
    EXPECT_FALSE(m_parser.ParseString(R"(<SKIN><REPEAT count="100000"><E/><F/></REPEAT></SKIN>)"));
    EXPECT_THAT(Messages(m_log), ElementsAre("0:Too many replayed elements: a document may replay at most 5000 elements"));
    // Each round replays two elements, E and F, so a limit of 5000 is used up after 2500 rounds.
    EXPECT_EQ(std::count(m_parser.m_trace.begin(), m_parser.m_trace.end(), "+E"), 2500);
}
