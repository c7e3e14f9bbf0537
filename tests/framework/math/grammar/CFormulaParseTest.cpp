/*
 * Checks how formula texts become syntax trees, which of them count as syntax errors and which are
 * refused before the parser sees them. Most tests walk a table, build one CFormulaParse per text
 * and compare its error count, its refusal or its tree. Trees are compared as strings, which
 * Render makes by walking down from the root. The length and nesting limits are tried from both
 * sides, at the last accepted value and one past it. The last test runs the same parse on four
 * threads at once.
 */
#include "framework/math/grammar/CFormulaParse.h"
#include "tests/support/RepeatedText.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using Vesk::Math::CFormulaParse;
using Vesk::Math::EFormulaRefusal;
using Vesk::Math::EFormulaToken;
using Vesk::Math::kMaxFormulaLength;
using Vesk::Math::kMaxFormulaNesting;
using Vesk::TestSupport::Nest;
using Vesk::TestSupport::Repeat;

namespace {

// Operators and imaginary nodes by type name, leaves and call names by text: "POW(NEGATE(2), 2)".
std::string Render(CFormulaParse::Node node)
{
    // Refused texts have a null root, so this marker turns an unexpected refusal into a readable
    // mismatch in the test output.
    if (node == nullptr)
        return "<null>";
    std::string out;
    // Operators go by type name, so "or" and "||" both print as OR, while a leaf's type alone
    // would not tell 2 from 3.
    switch (CFormulaParse::GetToken(node)) {
    case EFormulaToken::Ident:
    case EFormulaToken::Integer:
    case EFormulaToken::Float:
    case EFormulaToken::String:
    case EFormulaToken::DateTime:
    case EFormulaToken::Boolean: out = CFormulaParse::GetText(node); break;
    default: out = CFormulaParse::GetTokenName(node); break;
    }
    const int count = CFormulaParse::GetChildCount(node);
    // A call is an Ident node with its arguments as children, so "sin (x)" prints as
    // sin(PARAM(x)); "f()" has no children and prints as a bare f.
    if (count > 0) {
        out += "(";
        for (int i = 0; i < count; ++i)
            out += (i > 0 ? ", " : "") + Render(CFormulaParse::GetChild(node, i));
        out += ")";
    }
    return out;
}

struct ValidCase {
    const char* text;
    const char* tree;
};

TEST(CFormulaParseTest, TreeShapes)
{
    // Several shapes differ from common mathematical notation. Unary minus binds tighter than the
    // power, so "-2^2" is (-2)^2 = 4, and powers group from the left, so "2^3^2" is (2^3)^2 = 64,
    // not 512. Keywords depend on case: "true" is a literal, "TRUE" a parameter. A name followed
    // by parentheses becomes a call, other names go below a PARAM node.
    const ValidCase cases[] = {
        {"-2^2", "POW(NEGATE(2), 2)"},
        {"2^3^2", "POW(POW(2, 3), 2)"},
        {"1-2-3", "MINUS(MINUS(1, 2), 3)"},
        {"a<b<c", "LTH(LTH(PARAM(a), PARAM(b)), PARAM(c))"},
        {"-x^2", "POW(NEGATE(PARAM(x)), 2)"},
        {"2^-2", "POW(2, NEGATE(2))"},
        {"not x = y", "EQUALS(NOT(PARAM(x)), PARAM(y))"},
        {"-(-1)", "NEGATE(NEGATE(1))"},
        {"not(not(x))", "NOT(NOT(PARAM(x)))"},
        {"order+1", "PLUS(PARAM(order), 1)"},
        {"TRUE", "PARAM(TRUE)"},
        {"x.y[2]", "PARAM(x.y[2])"},
        {"$gain$", "PARAM($gain$)"},
        {"sin (x)", "sin(PARAM(x))"},
        {"f()", "f"},
        {".5", ".5"},
        {"5.+2", "2"}, // the lexer drops "5.+" and goes on
        {"&x1", "1"},  // a lone "&" is dropped with the character after it
        {"& 1", "1"},
        {"|x1", "1"},
        {"1 &", "1"},
        {"2 ?", "2"},
        {"1+2*3%4/5", "PLUS(1, DIV(MOD(MULT(2, 3), 4), 5))"},
        {"a || b && c or d and e", "OR(OR(PARAM(a), AND(PARAM(b), PARAM(c))), AND(PARAM(d), PARAM(e)))"},
        {"a = b == c != d <> e", "NOTEQUALS(NOTEQUALS(EQUALS(EQUALS(PARAM(a), PARAM(b)), PARAM(c)), PARAM(d)), PARAM(e))"},
        {"a<=b>=c>d", "GT(GTEQ(LTEQ(PARAM(a), PARAM(b)), PARAM(c)), PARAM(d))"},
        {"1 < 2 + 3 = 4 and 5", "AND(EQUALS(LTH(1, PLUS(2, 3)), 4), 5)"},
        {"!a != !b", "NOTEQUALS(NOT(PARAM(a)), NOT(PARAM(b)))"},
        {"if(x > 0, 1, -1)", "if(GT(PARAM(x), 0), 1, NEGATE(1))"},
        {"min(a, max(1, 2.25))", "min(PARAM(a), max(1, 2.25))"},
        {"(((7)))", "7"},
        {"true + false", "PLUS(true, false)"},
        {"true2 + falsehood + note + or. + an + tru",
         "PLUS(PLUS(PLUS(PLUS(PLUS(PARAM(true2), PARAM(falsehood)), PARAM(note)), PARAM(or.)), PARAM(an)), PARAM(tru))"},
        {"not(true)", "NOT(true)"},
        {"'it\\'s' + #1/2/2020 10:00#", "PLUS('it\\'s', #1/2/2020 10:00#)"},
        {"'\\u00e9\\n\\t\\r\\\\'", "'\\u00e9\\n\\t\\r\\\\'"},
        {"#a'\"?#", "#a'\"?#"},
        {" \t\n\f\r1\r\n", "1"},
    };
    for (const ValidCase& c : cases) {
        CFormulaParse parse(c.text);
        // Characters dropped by the lexer do not raise this count, so "5.+2" passes as a valid 2;
        // a zero count does not mean that the whole text was used.
        EXPECT_EQ(parse.GetSyntaxErrorCount(), 0u) << c.text;
        EXPECT_EQ(Render(parse.GetRoot()), c.tree) << c.text;
    }
}

TEST(CFormulaParseTest, NodeTextsAreTheSourceTexts)
{
    CFormulaParse parse("a or b || -c");
    // Stops the test on an error, because the lines below walk down the tree node by node.
    ASSERT_EQ(parse.GetSyntaxErrorCount(), 0u);
    const CFormulaParse::Node root = parse.GetRoot();
    // GetText returns the spelling in the formula, so two nodes of the same operator can differ,
    // here "||" and "or"; PARAM and NEGATE nodes return their type name instead.
    EXPECT_STREQ(CFormulaParse::GetText(root), "||");
    const CFormulaParse::Node left = CFormulaParse::GetChild(root, 0);
    EXPECT_STREQ(CFormulaParse::GetText(left), "or");
    EXPECT_STREQ(CFormulaParse::GetText(CFormulaParse::GetChild(left, 0)), "PARAM");
    EXPECT_STREQ(CFormulaParse::GetText(CFormulaParse::GetChild(CFormulaParse::GetChild(left, 0), 0)), "a");
    EXPECT_STREQ(CFormulaParse::GetText(CFormulaParse::GetChild(root, 1)), "NEGATE");
    // The root has children 0 and 1; an index past the last one gives null.
    EXPECT_EQ(CFormulaParse::GetChild(root, 2), nullptr);
}

struct ErrorCase {
    const char* text;
    unsigned errors;
};

TEST(CFormulaParseTest, SyntaxErrorCounts)
{
    // Unary operators do not stack without parentheses: "--1" is an error although "-(-1)" is
    // valid. An unbalanced text such as "f(1," gets its one error from the refusal, not from the
    // parser. The cases with zero errors show that an odd character need not raise the count.
    const ErrorCase cases[] = {
        {"--1", 1},    {"not not true", 1}, {"-not x", 1}, {"or der", 1}, {"1e3", 1},   {"5.", 1},   {"", 1},      {"   ", 1},
        {"a b", 1},    {"2 x", 1},          {"(1", 1},     {"f(1,", 1},   {"true)", 1}, {"not(", 1}, {"'abc", 1},  {"#x", 1},
        {"'a\\q'", 1}, {"\v1", 0},          {"1 & 2", 1},  {"a | b", 1},  {"1 +", 1},   {"*1", 1},   {"x ~ 2", 1}, {"\"x\"", 0},
    };
    for (const ErrorCase& c : cases) {
        CFormulaParse parse(c.text);
        EXPECT_EQ(parse.GetSyntaxErrorCount(), c.errors) << c.text;
    }
}

struct RefusalCase {
    const char* name;
    std::string text;
    EFormulaRefusal refusal;
};

// Refused texts have no tree and count one error; none reaches the parser, whose rules recurse per
// parenthesis and whose recovery from each missing ")" walks every open rule.
TEST(CFormulaParseTest, HostileTextsAreRefusedBeforeParsing)
{
    // Depth is judged before balance: 4000 open parentheses are unbalanced too, yet the result is
    // TooDeep, and only at exactly the limit does it become Unbalanced. The chained terms make 2 *
    // 9999 + 1 = 19999 characters with no nesting, so length alone refuses them. Comparing totals
    // would not be enough for balance: "(1))+(1" has two of each parenthesis, but its depth runs
    // 1, 0, -1.
    const RefusalCase cases[] = {
        {"2000 nested parentheses", Nest("(", 2000, "1"), EFormulaRefusal::TooDeep},
        {"one level past the limit", Nest("(", kMaxFormulaNesting + 1, "1"), EFormulaRefusal::TooDeep},
        {"calls one level past the limit", Nest("f(", kMaxFormulaNesting + 1, "1"), EFormulaRefusal::TooDeep},
        {"4000 unclosed parentheses", Repeat("(", 4000), EFormulaRefusal::TooDeep},
        {"2000 unclosed calls", Repeat("f(", 2000), EFormulaRefusal::TooDeep},
        {"10000 chained terms", Repeat("1+", 9999) + "1", EFormulaRefusal::TooLong},
        {"one character too long", "1" + std::string(kMaxFormulaLength, ' '), EFormulaRefusal::TooLong},
        {"unclosed at the limit", Repeat("(", kMaxFormulaNesting) + "1", EFormulaRefusal::Unbalanced},
        {"an unclosed call", "f(1,", EFormulaRefusal::Unbalanced},
        {"a lone closing parenthesis", "true)", EFormulaRefusal::Unbalanced},
        {"closed before opened", ")1(", EFormulaRefusal::Unbalanced},
        {"closed once more", "(1))+(1", EFormulaRefusal::Unbalanced},
        {"opened after a broken literal", "'\\q(' + 1", EFormulaRefusal::Unbalanced}, // the lexer drops "'\\q"
    };
    for (const RefusalCase& c : cases) {
        CFormulaParse parse(c.text.c_str());
        EXPECT_EQ(parse.GetRefusal(), c.refusal) << c.name;
        EXPECT_EQ(parse.GetRoot(), nullptr) << c.name;
        // A refusal counts as one error, so a caller that looks only at the error count still
        // rejects the text.
        EXPECT_EQ(parse.GetSyntaxErrorCount(), 1u) << c.name;
    }
}

// A text can be within the limits and still have syntax errors; valid tells the two apart, and the
// last case of the table is the one where it is false.
struct LimitCase {
    const char* name;
    std::string text;
    const char* tree; // null: only the error count is checked
    bool valid;
};

// Texts at the limits parse as usual; so do parentheses inside literals, which are no tokens.
TEST(CFormulaParseTest, TextsWithinTheLimitsParse)
{
    // One digit and kMaxFormulaLength - 1 spaces fill the length exactly. The chain has 2 *
    // (kMaxFormulaLength / 2 - 1) + 1 characters, just below the limit. In the literals case a
    // count of raw characters would find two opening parentheses and one closing, and refuse a
    // valid text.
    const LimitCase cases[] = {
        {"nesting at the limit", Nest("(", kMaxFormulaNesting, "7"), "7", true},
        {"calls at the limit", Nest("f(", kMaxFormulaNesting, "x"), nullptr, true},
        {"length at the limit", "1" + std::string(kMaxFormulaLength - 1, ' '), "1", true},
        {"a long chain (the parser loops)", Repeat("1+", kMaxFormulaLength / 2 - 1) + "1", nullptr, true},
        {"literals", "'((' + #)#", "PLUS('((', #)#)", true},
        {"syntax errors at the deepest level", Nest("(", kMaxFormulaNesting, Repeat("1 2+", 900) + "1"), nullptr, false},
    };
    for (const LimitCase& c : cases) {
        CFormulaParse parse(c.text.c_str());
        EXPECT_EQ(parse.GetRefusal(), EFormulaRefusal::None) << c.name;
        EXPECT_EQ(parse.GetSyntaxErrorCount() == 0, c.valid) << c.name;
        if (c.tree != nullptr) {
            EXPECT_EQ(Render(parse.GetRoot()), c.tree) << c.name;
        }
    }
}

TEST(CFormulaParseTest, NullTextIsAnError)
{
    // The constructor takes a null pointer and reports it through the error count, so callers need
    // no check of their own before it.
    CFormulaParse parse(nullptr);
    EXPECT_EQ(parse.GetRoot(), nullptr);
    EXPECT_NE(parse.GetSyntaxErrorCount(), 0u);
}

TEST(CFormulaParseTest, ParsesRunOnSeveralThreads)
{
    std::vector<std::thread> threads;
    // Each thread writes only its own element, and the size is fixed before the first thread
    // starts, so the counters need no lock.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value because the loop changes t while the threads run;
        // failures is captured by reference and outlives them.
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 200; ++i) {
                CFormulaParse parse("sin(x * pi) ^ 2 + if(x > 0.5, 1, -x)");
                if (parse.GetSyntaxErrorCount() != 0 ||
                    Render(parse.GetRoot()) !=
                        "PLUS(POW(sin(MULT(PARAM(x), PARAM(pi))), 2), if(GT(PARAM(x), 0.5), 1, NEGATE(PARAM(x))))")
                    ++failures[t];
            }
        });
    }
    // The counters may be read only after the joins, and destroying a std::thread that was not
    // joined would end the program.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(failures[t], 0) << t;
}

} // namespace
