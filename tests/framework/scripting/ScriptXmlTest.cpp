/*
 * Checks how scripts parse XML into a tree of XmlNode objects and write it back. The fixture
 * exposes m_input to the script as "input" and adds the helpers Write and RoundTrip, but does not
 * compile them. A test adds its own sections if it has some, calls Build() once for all of them,
 * and then evaluates expressions. Beyond the plain round trip, the cases cover trees that cannot
 * be written and a document too large to hold.
 */
#include "ScriptTestSupport.h"

namespace Vesk::AngelScriptEngine::Test {
namespace {

class ScriptXmlTest : public ScriptEngineTest {
protected:
    void SetUp() override
    {
        ScriptEngineTest::SetUp();
        ASSERT_GE(m_engine.GetScriptEngine()->RegisterGlobalProperty("string input", &m_input), 0);
        // Write returns the word "false" when XmlWrite refuses, so one string comparison covers
        // both the result and the text.
        ASSERT_TRUE(m_engine.AddScriptSection("xml", R"(
            string Write(XmlNode@ node, bool sorted = false) {
                string text = "unchanged";
                return XmlWrite(node, text, sorted) ? text : "false";
            }
            string RoundTrip() { return Write(XmlParse(input)); }
        )",
                                              nullptr, 0));
    }
    // After the test's own sections.
    void Build() { ASSERT_TRUE(m_engine.BuildModule(nullptr)) << m_log.AllText(); }
    std::string m_input;
};

} // namespace

TEST_F(ScriptXmlTest, ParsingGivesElementsWithAttributesAndTextChildren)
{
    Build();
    // The declaration and the comment before the root do not count as nodes of the root. Its three
    // children are the text, the inner comment and the empty element.
    m_input = R"(<?xml version="1.0"?><!-- first --><root a="1" b="two">hello<!--note--><child/></root>)";
    EXPECT_TRUE(EvaluateBool(R"(XmlParse(input).type == kXmlElement && XmlParse(input).name == "root")"));
    EXPECT_TRUE(EvaluateBool("XmlParse(input).attributes.getSize() == 2"));
    EXPECT_TRUE(EvaluateBool(R"(string(XmlParse(input).attributes["b"]) == "two")"));
    EXPECT_TRUE(EvaluateBool("XmlParse(input).childNodes.length() == 3"));
    EXPECT_TRUE(
        EvaluateBool(R"(XmlParse(input).childNodes[0].type == kXmlText && XmlParse(input).childNodes[0].name == "hello")"));
    EXPECT_TRUE(
        EvaluateBool(R"(XmlParse(input).childNodes[1].type == kXmlComment && XmlParse(input).childNodes[1].name == "note")"));
    // The last two inputs have no root element at all; they give null just like the unclosed and
    // mismatched tags.
    for (const char* malformed : {"<root>", "<a></b>", "", "just text"}) {
        m_input = malformed;
        EXPECT_TRUE(EvaluateBool("XmlParse(input) is null")) << malformed;
    }
}

TEST_F(ScriptXmlTest, ParseWriteParseIsStable)
{
    Build();
    m_input = R"(<root a="1"><x y="&lt;&amp;"> text </x><!--c--><z/></root>)";
    std::string const once = EvaluateString("RoundTrip()");
    // The first pass adds the declaration, keeps the escapes and keeps the spaces around the text.
    // The second pass starts from that output and must not add anything more.
    EXPECT_EQ(once, R"(<?xml version="1.0" encoding="UTF-8"?><root a="1"><x y="&lt;&amp;"> text </x><!--c--><z/></root>)");
    m_input = once;
    EXPECT_EQ(EvaluateString("RoundTrip()"), once);
}

TEST_F(ScriptXmlTest, OnlyStringAttributesAreWrittenSortedOnRequest)
{
    ASSERT_TRUE(m_engine.AddScriptSection("build", R"(
        XmlNode@ Build() {
            XmlNode n; n.name = "e";
            n.attributes["zeta"] = "z"; n.attributes["alpha"] = "a"; n.attributes["number"] = 5; n.attributes["mid"] = "m";
            return n;
        })",
                                          nullptr, 0));
    // Called after the section is added, since the module is compiled from both sections and the
    // evaluated expressions use functions of each.
    Build();
    std::string const sorted = EvaluateString("Write(Build(), true)");
    EXPECT_EQ(sorted, R"(<?xml version="1.0" encoding="UTF-8"?><e alpha="a" mid="m" zeta="z"/>)");
    std::string const unsorted = EvaluateString("Write(Build())");
    // The order without sorting is left open, so only the missing number and one present string
    // are checked.
    EXPECT_EQ(unsorted.find("number"), std::string::npos);
    EXPECT_NE(unsorted.find(R"(zeta="z")"), std::string::npos);
}

TEST_F(ScriptXmlTest, ANodeThatIsItsOwnAncestorIsNotWritten)
{
    // Cycle makes a and b each other's child, which has no finite text. Shared lists b twice under
    // a, which is no cycle and is written twice. Deep nests 100000 nodes, which the writer refuses
    // although nothing repeats.
    ASSERT_TRUE(m_engine.AddScriptSection("cycle", R"(
        string Cycle() {
            XmlNode a; a.name = "a"; XmlNode b; b.name = "b";
            a.childNodes.insertLast(b); b.childNodes.insertLast(a);
            string result = Write(a);
            b.childNodes.resize(0); // break the cycle so that both nodes go
            return result;
        }
        string Shared() {
            XmlNode a; a.name = "a"; XmlNode b; b.name = "b";
            a.childNodes.insertLast(b); a.childNodes.insertLast(b);
            return Write(a);
        }
        bool Deep() {
            XmlNode@ top = XmlNode();
            for (int i = 0; i < 100000; ++i) { XmlNode@ parent = XmlNode(); parent.childNodes.insertLast(top); @top = parent; }
            string text;
            return !XmlWrite(top, text);
        })",
                                          nullptr, 0));
    Build();
    EXPECT_EQ(EvaluateString("Cycle()"), "false");
    EXPECT_EQ(EvaluateString("Shared()"), R"(<?xml version="1.0" encoding="UTF-8"?><a><b/><b/></a>)");
    m_engine.SetTimeBudget(std::chrono::seconds(60));
    EXPECT_TRUE(EvaluateBool("Deep()")) << m_log.AllText(); // and freeing the chain does not recurse
}

// Each node holds an array of its children: a document of more elements than the live arrays'
// limit allows is refused whole (the library ended the process at a million).
TEST_F(ScriptXmlTest, ADocumentOfTooManyElementsIsAScriptException)
{
    Build();
    m_engine.SetTimeBudget(std::chrono::seconds(60));
    // The 1100000 elements take four characters each, about 4.4 MB of text, so the input itself
    // stays modest while the node count goes past the limit.
    m_input = "<r>";
    for (int i = 0; i < 1100000; ++i)
        m_input += "<a/>";
    m_input += "</r>";
    EXPECT_FALSE(Run("XmlNode@ root = XmlParse(input);"));
    // Has to be an ASSERT, because front() on an empty log is undefined.
    ASSERT_FALSE(m_log.m_entries.empty());
    EXPECT_EQ(m_log.m_entries.front().text, "Exception: Out of memory in _LocalScript_(1:1)");
    // A small document must still parse afterwards, which shows that the refused tree does not go
    // on using up the limit.
    m_input = "<r><a/></r>";
    EXPECT_TRUE(EvaluateBool("XmlParse(input).childNodes.length() == 1")) << m_log.AllText();
}

} // namespace Vesk::AngelScriptEngine::Test
