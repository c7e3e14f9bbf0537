/*
 * Checks the script functions for UTF-8: an iterator that steps by code point but reports byte
 * indexes, and whole-string checks, repair and counting. The fixture registers its m_input as the
 * script global "input", so a test sets the member and then evaluates a script that reads it.
 */
#include "ScriptTestSupport.h"

namespace Vesk::AngelScriptEngine::Test {
namespace {

class ScriptUTF8Test : public ScriptEngineTest {
protected:
    void SetUp() override
    {
        ScriptEngineTest::SetUp();
        // The engine gets the address, not a copy: assigning m_input changes what the script sees
        // without another build.
        ASSERT_GE(m_engine.GetScriptEngine()->RegisterGlobalProperty("string input", &m_input), 0);
    }
    std::string m_input;
};

} // namespace

TEST_F(ScriptUTF8Test, NextWalksCodePointsWithByteIndexes)
{
    m_input = "a\xC3\xA9\xE2\x82\xAC"; // aé€
    EXPECT_EQ(EvaluateString(R"(utf8::iterator(input).index() + "")"), "-1");
    ASSERT_TRUE(m_engine.AddScriptSection("walk", R"(
        string Walk() {
            utf8::iterator it(input);
            string trace;
            for (int i = 0; i < 4; ++i) { string c = it.next(); trace += c + "@" + it.index() + ";"; }
            return trace;
        })",
                                          nullptr, 0));
    ASSERT_TRUE(m_engine.BuildModule(nullptr)) << m_log.AllText();
    // The characters take 1, 2 and 3 bytes, so they start at 0, 1 and 3. The fourth step runs off
    // the end and gives an empty string and index -1.
    EXPECT_EQ(EvaluateString("Walk()"), "a@0;\xC3\xA9@1;\xE2\x82\xAC@3;@-1;");
}

TEST_F(ScriptUTF8Test, LastAndPreviousWalkBackToBeforeTheFirst)
{
    m_input = "a\xC3\xA9"; // aé
    ASSERT_TRUE(m_engine.AddScriptSection("back", R"(
        string Back() {
            utf8::iterator it(input);
            string trace = it.last() + ";";
            trace += it.previous() + ";";
            trace += it.previous() + ";" + it.index() + ";";
            trace += it.next() + ";";
            utf8::iterator copy(it);
            trace += copy.next() + ";" + it.first() + ";" + it.next(0);
            return trace;
        })",
                                          nullptr, 0));
    ASSERT_TRUE(m_engine.BuildModule(nullptr)) << m_log.AllText();
    // Stepping back past "a" gives an empty string and index -1, from where next() starts again at
    // "a". The copy goes on from the original's position, and next(0) stays where it is.
    EXPECT_EQ(EvaluateString("Back()"), "\xC3\xA9;a;;-1;a;\xC3\xA9;a;a");
}

TEST_F(ScriptUTF8Test, WholeStringFunctionsValidateRepairAndCount)
{
    // Only the broken sequence is replaced: in "\xC3\x28" the second byte is an ordinary "(" and
    // stays. The split literals keep "b" from being read as another hex digit.
    struct SCase {
        std::string input;
        bool valid;
        std::string repaired;
    } const cases[] = {
        {"", true, ""},
        {"a\xC3\xA9\xE2\x82\xAC", true, "a\xC3\xA9\xE2\x82\xAC"},
        {"\xC3\x28", false, "\xEF\xBF\xBD\x28"},
        {"a\x80"
         "b",
         false,
         "a\xEF\xBF\xBD"
         "b"},
        {"a\xE2\x82", false, "a\xEF\xBF\xBD"},
    };
    for (const SCase& item : cases) {
        m_input = item.input;
        EXPECT_EQ(EvaluateBool("utf8::isValid(input)"), item.valid) << item.input;
        EXPECT_EQ(EvaluateString("utf8::replaceInvalid(input)"), item.repaired) << item.input;
    }
    m_input = "a\xC3\xA9\xE2\x82\xAC";
    EXPECT_TRUE(EvaluateBool("utf8::length(input) == 3"));
    m_input = "a\x80";
    m_log.m_entries.clear();
    std::uint32_t length = 0;
    EXPECT_FALSE(Evaluate("return utf8::length(input);", "uint", length));
    EXPECT_TRUE(m_log.HasTextStartingWith("Exception: ")) << m_log.AllText();
}

} // namespace Vesk::AngelScriptEngine::Test
