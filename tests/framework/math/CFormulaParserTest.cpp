/*
 * Turns formula texts into constants, curves and surfaces and checks the values, the classes of
 * the built objects and the refusals. The plain entries know just the built-in names and the
 * variables they are given, so any other name fails the build; the parametrized ones turn unknown
 * names into parameters that are set later by name. A failed build is a null pointer, and a result
 * belongs to the caller, so the tests put results in a unique_ptr even where they expect null. The
 * limits on length, nesting and tree depth are probed from both sides, and the last test builds on
 * several threads at once.
 */
#include "framework/math/CFormulaParser.h"

#include "framework/math/CBinaryFunctionComposition.h"
#include "framework/math/CBinaryFunctionFormulaBuilder.h"
#include "framework/math/CBinaryFunctionsCombination.h"
#include "framework/math/CBinaryFunctionsIf.h"
#include "framework/math/CConstant.h"
#include "framework/math/CConstantBinaryFunction.h"
#include "framework/math/CConstantComposition.h"
#include "framework/math/CConstantFunction.h"
#include "framework/math/CConstantsCombination.h"
#include "framework/math/CConstantsIf.h"
#include "framework/math/CFunctionsCombination.h"
#include "framework/math/CFunctionsComposition.h"
#include "framework/math/CFunctionsIf.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TBinaryFunction.h"
#include "framework/math/TFunction.h"
#include "framework/math/grammar/CFormulaParse.h"
#include "tests/support/CScopedLocale.h"
#include "tests/support/RepeatedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Vesk::Math;
using Vesk::Containers::IConstValueIterator;
using Vesk::TestSupport::Nest;
using Vesk::TestSupport::Repeat;

namespace {

using L = FunctionsLibrary;
// Compared exactly with the parser's own pi, so it has to be the same double.
const double kPi = 3.141592653589793;

// There is no plain surface entry; the driver builds one with the plain surface builder.
IBinaryFunction* BuildSurface(const char* formula, const char* x = "x", const char* y = "y")
{
    // The builder ends with this call while the surface is evaluated later, so the surface must
    // not depend on it.
    CBinaryFunctionFormulaBuilder builder(x, y);
    return CFormulaParser::Build<IBinaryFunction>(builder, formula);
}

struct ConstantCase {
    const char* formula;
    // Compared for exact equality. Rows that round take their value from the function library
    // itself, so both sides round alike.
    double expected;
};

// Pins the precedence rules along with the values, since several differ from common mathematical
// notation.
TEST(CFormulaParserTest, ConstantBuilds)
{
    // Powers group from the left, 2^3^2 = (2^3)^2 = 64, and a sign binds tighter than a power,
    // -2^2 = (-2)^2 = 4. Comparisons give 1 or 0 that can be compared again: 1 < 2 = 1 is (1 < 2)
    // = 1, so 1. Any value but 0 is true, thus !3 is 0 and if(-1, 1, 2) takes the first branch,
    // while -0 equals 0 and takes the second.
    const ConstantCase cases[] = {
        {"pi", kPi},
        {"true + 1", 2},
        {"false", 0},
        {"1 && 0", 0},
        {"1 and 2 or 0", 1},
        {"3 % 2", L::Modulo(3, 2)},
        {"-7 % 3", L::Modulo(-7, 3)},
        {"2^3^2", 64},
        {"-2^2", 4},
        {"2^-2", 0.25},
        {"1-2-3", -4},
        {"1 + 2 * 3 / 4", 2.5},
        {"1 < 2 = 1", 1},
        {"1 <> 2", 1},
        {"1 != 1", 0},
        {"2 >= 2", 1},
        {"2 <= 1", 0},
        {"2 > 1", 1},
        {"not 0", 1},
        {"!3", 0},
        {".5 + 0.25", 0.75},
        {"min(3, 4) + max(3, 4)", 7},
        {"bitvalue(6, 3)", L::BitValue(6, 3)},
        {"bitvalue(6, 2)", L::BitValue(6, 2)},
        {"sqrt(16) + abs(-3)", 7},
        {"exp(1)", L::Exp(1)},
        {"log(10)", L::Log(10)},
        {"cosh(0.5) + sinh(0.5) + tanh(0.5)", L::Cosh(0.5) + L::Sinh(0.5) + L::Tanh(0.5)},
        {"cos(1) + sin(1) + tan(1)", L::Cos(1) + L::Sin(1) + L::Tan(1)},
        {"floor(-1.5) + ceil(-1.5) + round(2.5)", L::Floor(-1.5) + L::Ceil(-1.5) + L::Round(2.5)},
        {"if(0, 1, 2)", 2},
        {"if(-0, 1, 2)", 2},
        {"if(-1, 1, 2)", 1},
        {"if(0/0, 1, 2)", 1}, // NaN is not 0
        {"12345678901234567890", 12345678901234567890.0},
    };
    const CFormulaParser parser;
    for (const ConstantCase& c : cases) {
        std::unique_ptr<IConstant> constant(parser.ParseConstant(c.formula));
        ASSERT_NE(constant, nullptr) << c.formula;
        EXPECT_EQ(constant->GetValue(), c.expected) << c.formula;
    }
}

// Arithmetic of whole numbers with +, - and * and parentheses (what skins write most) is read
// without the generated parser: each gives what the same formula written with spaces, which the
// parser reads, gives (to the sign of a zero); what is not such a formula is still the parser's (a
// sign after an operator, a missing number or parenthesis, a formula too deep for the builders).
TEST(CFormulaParserTest, WholeNumberArithmeticAsTheParserReadsIt)
{
    // 64 ones joined by plus signs, a long chain that is still within the depth the builders walk.
    std::string ones = "1";
    for (int i = 1; i < 64; ++i)
        ones += "+1";
    // The rows sit at the edges of exact arithmetic and nesting. 999999999999999 fits a double
    // exactly, but 9999999999999999 is above 2^53 and rounds to 10000000000000000. Eight and nine
    // levels of parentheses stand side by side. For the order of operations, 73+32*(7-1)+4*(8-1)
    // is 73 + 192 + 28 = 293, and 1-(2-(3-4)) is 1 - 3 = -2.
    const std::string sums[] = {"997+4-1",
                                "0-5",
                                "007+1",
                                "1-2-3",
                                "999999999999999+1",
                                "9999999999999999+1",
                                "12345678901234567890-1",
                                "5",
                                ones,
                                "73+32*(7-1)+4*(8-1)",
                                "2+3*4-5*6*7",
                                "(1+2)*(3-4)",
                                "0*(1-2)",
                                "999999999999999*999999999999999*3",
                                "((((((((1+2))))))))*2",
                                "(((((((((1+2)))))))))*2",
                                "1-(2-(3-4))"};
    const CFormulaParser parser;
    for (const std::string& sum : sums) {
        // Puts a space on both sides of each operator, so "0-5" becomes "0 - 5"; digits and
        // parentheses are copied. The row "5" has no operator and stays the same text.
        std::string spaced;
        for (char c : sum)
            spaced += c == '+' || c == '-' || c == '*' ? std::string(" ") + c + " " : std::string(1, c);
        std::unique_ptr<IConstant> direct(parser.ParseConstant(sum.c_str()));
        std::unique_ptr<IConstant> parsed(parser.ParseConstant(spaced.c_str()));
        ASSERT_NE(direct, nullptr) << sum;
        ASSERT_NE(parsed, nullptr) << spaced;
        EXPECT_EQ(direct->GetValue(), parsed->GetValue()) << sum;
        // Needed beside the comparison above, which takes 0 and -0 as equal. 0*(1-2) is 0 * -1, a
        // negative zero, and both ways of reading must give it.
        EXPECT_EQ(std::signbit(direct->GetValue()), std::signbit(parsed->GetValue())) << sum;
    }
    // A sign after an operator or at the start is valid, so these must be built and not refused.
    EXPECT_EQ(std::unique_ptr<IConstant>(parser.ParseConstant("1+-2"))->GetValue(), -1.0);
    EXPECT_EQ(std::unique_ptr<IConstant>(parser.ParseConstant("-1+2"))->GetValue(), 1.0);
    // 300 terms make 300 levels. The text is correct and only its depth refuses it.
    std::string tooDeep = "1";
    for (int i = 1; i < 300; ++i)
        tooDeep += "+1";
    // There is no unary plus, so "+1" and "1++2" fail although "-1+2" is fine, and no implied
    // product, so "2(1)" fails.
    for (const std::string& refused :
         {std::string("1+"), std::string("+1"), std::string("1++2"), std::string("1-"), tooDeep, std::string("(1"),
          std::string("1)"), std::string("()"), std::string("1*"), std::string("*1"), std::string("(1+)*2"), std::string("2(1)")})
        EXPECT_EQ(std::unique_ptr<IConstant>(parser.ParseConstant(refused.c_str())), nullptr) << refused;
}

// Every builder rejects these; a rejected build returns null and leaks nothing.
TEST(CFormulaParserTest, RejectedFormulas)
{
    // Names are case-sensitive, so PI is not pi. Numbers have no exponent form, and one sign is
    // the most a value may carry. Built-in functions insist on their argument count. Texts and
    // dates have no numeric value, and they fail the build even in a branch of an if that would
    // never be chosen, because all branches are built before anything is evaluated.
    const char* const rejected[] = {
        "PI",           "x2",
        "f()",          "max(1, 2, 3, 4)",
        "sin(1, 2)",    "min(1)",
        "if(1, 2)",     "if(1, 2, 3, 4)",
        "1e3",          "",
        "   ",          "'text'",
        "#1/1/2000#",   "if(1, 2, 'never chosen')",
        "1 +",          "--1",
        "a b",          "sin(",
        "exp(1, 2, 3)", "1 + unknown(2)",
        "min(1, #d#)",
    };
    const CFormulaParser parser;
    for (const char* formula : rejected) {
        // Should a formula be accepted by mistake, the unique_ptr frees the result and the test
        // reports only the wrong answer.
        EXPECT_EQ(std::unique_ptr<IConstant>(parser.ParseConstant(formula)), nullptr) << formula;
        EXPECT_EQ(std::unique_ptr<IFunction>(parser.ParseFunction(formula, "x")), nullptr) << formula;
        EXPECT_EQ(std::unique_ptr<IBinaryFunction>(BuildSurface(formula)), nullptr) << formula;
    }
    // A null text is an ordinary failure in these entries, with no need for callers to check
    // first.
    EXPECT_EQ(parser.ParseConstant(nullptr), nullptr);
    EXPECT_EQ(parser.ParseFunction(nullptr, "x"), nullptr);
    EXPECT_EQ(parser.ParseParametrizedConstant(nullptr), nullptr);
    EXPECT_EQ(parser.ParseParametrizedFunction(nullptr, "x"), nullptr);
    EXPECT_EQ(parser.ParseParametrizedBinaryFunction(nullptr, "x", "y"), nullptr);
}

// Deep, long and unbalanced texts fail in every entry, without exhausting the stack; the last one is
// within the text limits but one level deeper than the builders walk. The leaves are numbers, which
// every builder accepts, so only the limits fail them.
TEST(CFormulaParserTest, HostileFormulasFail)
{
    // The rows nest parentheses, calls and signs 2500 deep, leave 4000 parentheses open and chain
    // 10000 terms. The last has kMaxFormulaTreeDepth + 1 terms, so just one level too many.
    const std::string hostile[] = {
        Nest("(", 2500, "1"),    Nest("sin(", 2500, "1"),  Nest("-(", 2500, "1"),
        Repeat("(", 4000) + "1", Repeat("1+", 9999) + "1", Repeat("1+", kMaxFormulaTreeDepth) + "1",
    };
    const CFormulaParser parser;
    for (const std::string& text : hostile) {
        const char* formula = text.c_str();
        // The failure message shows the first 12 characters and the length, since the full text
        // can run to thousands of characters.
        const std::string name = text.substr(0, 12) + "... (" + std::to_string(text.size()) + " characters)";
        EXPECT_EQ(std::unique_ptr<IConstant>(parser.ParseConstant(formula)), nullptr) << name;
        EXPECT_EQ(std::unique_ptr<IFunction>(parser.ParseFunction(formula, "x")), nullptr) << name;
        EXPECT_EQ(std::unique_ptr<IBinaryFunction>(BuildSurface(formula)), nullptr) << name;
        EXPECT_EQ(std::unique_ptr<TIParametrizedFunction<IConstant>>(parser.ParseParametrizedConstant(formula)), nullptr) << name;
        EXPECT_EQ(std::unique_ptr<TIParametrizedFunction<IFunction>>(parser.ParseParametrizedFunction(formula, "x")), nullptr)
            << name;
        EXPECT_EQ(
            std::unique_ptr<TIParametrizedFunction<IBinaryFunction>>(parser.ParseParametrizedBinaryFunction(formula, "x", "y")),
            nullptr)
            << name;
    }
}

// A chain of n terms is n levels deep: the builders walk kMaxFormulaTreeDepth levels and no more,
// and a walk refused for depth leaves the builder ready for the next one.
TEST(CFormulaParserTest, TreeDepthLimit)
{
    // kMaxFormulaTreeDepth - 1 repeats and the final x make exactly as many terms as there are
    // levels allowed.
    const std::string atLimit = Repeat("x+", kMaxFormulaTreeDepth - 1) + "x";
    // One more term in front gives the same chain one more level.
    const std::string pastLimit = "1+" + atLimit;
    const CFormulaParser parser;
    std::unique_ptr<IFunction> curve(parser.ParseFunction(atLimit.c_str(), "x"));
    ASSERT_NE(curve, nullptr);
    // Each term adds 0.5, so a lost or doubled term would show in the sum.
    EXPECT_EQ(curve->Evaluate(0.5), kMaxFormulaTreeDepth * 0.5);
    std::unique_ptr<TIParametrizedFunction<IConstant>> constant(parser.ParseParametrizedConstant(atLimit.c_str()));
    ASSERT_NE(constant, nullptr);
    // A single call sets x in all the terms at once, which the sum below confirms.
    EXPECT_TRUE(constant->SetConstantParameter("x", 2));
    EXPECT_EQ(constant->GetFunction()->GetValue(), kMaxFormulaTreeDepth * 2.0);

    CBinaryFunctionFormulaBuilder builder("x", "y");
    // The same builder is refused here and used again on the next line. Had the depth count not
    // been put back after the refusal, the second build would fail too.
    EXPECT_EQ(std::unique_ptr<IBinaryFunction>(CFormulaParser::Build<IBinaryFunction>(builder, pastLimit.c_str())), nullptr);
    std::unique_ptr<IBinaryFunction> surface(CFormulaParser::Build<IBinaryFunction>(builder, atLimit.c_str()));
    ASSERT_NE(surface, nullptr);
    // The formula has no y, so the 7 must not matter.
    EXPECT_EQ(surface->Evaluate(1, 7), kMaxFormulaTreeDepth * 1.0);
}

// German text uses a comma as the decimal mark, so a conversion that follows the locale would stop
// at the point and lose the fraction of 1.5.
TEST(CFormulaParserTest, NumbersReadInTheCLocale)
{
    Vesk::TestSupport::CScopedLocale locale("de_DE.UTF-8");
    if (!locale.IsActive())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    std::unique_ptr<IConstant> constant(CFormulaParser().ParseConstant("1.5 + .25"));
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->GetValue(), 1.75);
}

// The class shows the shape of the tree that was built, which the value alone would hide.
TEST(CFormulaParserTest, ElementClassesByKind)
{
    const CFormulaParser parser;
    struct Case {
        const char* formula;
        const char* classId;
    };
    // Constants are not folded: 1 + 1 stays a combination of two constants instead of turning into
    // a single 2.
    for (const Case& c : {Case{"2", CConstant::ClassId}, Case{"sin(1)", CConstantComposition::ClassId},
                          Case{"1 + 1", CConstantsCombination::ClassId}, Case{"if(1, 2, 3)", CConstantsIf::ClassId}}) {
        std::unique_ptr<IConstant> built(parser.ParseConstant(c.formula));
        ASSERT_NE(built, nullptr) << c.formula;
        EXPECT_STREQ(built->GetTypeId(), c.classId) << c.formula;
    }
    // A minus sign is a curve applied to x, hence a composition, while 2^x joins two curves, hence
    // a combination.
    for (const Case& c : {Case{"2", CConstantFunction::ClassId}, Case{"x", CIdentityFunction::ClassId},
                          Case{"-x", CFunctionsComposition::ClassId}, Case{"2^x", CFunctionsCombination::ClassId},
                          Case{"if(x > 0, 1, -1)", CFunctionsIf::ClassId}}) {
        std::unique_ptr<IFunction> built(parser.ParseFunction(c.formula, "x"));
        ASSERT_NE(built, nullptr) << c.formula;
        EXPECT_STREQ(built->GetTypeId(), c.classId) << c.formula;
    }
    // The two variables have classes of their own, so a mix-up of x and y shows here without
    // evaluating anything.
    for (const Case& c :
         {Case{"2", CConstantBinaryFunction::ClassId}, Case{"x", TBinaryFunction<&FunctionsLibrary::X>::ClassId},
          Case{"y", TBinaryFunction<&FunctionsLibrary::Y>::ClassId}, Case{"-x", CBinaryFunctionComposition::ClassId},
          Case{"x * y", CBinaryFunctionsCombination::ClassId}, Case{"if(x, y, 1)", CBinaryFunctionsIf::ClassId}}) {
        std::unique_ptr<IBinaryFunction> built(BuildSurface(c.formula));
        ASSERT_NE(built, nullptr) << c.formula;
        EXPECT_STREQ(built->GetTypeId(), c.classId) << c.formula;
    }
}

struct CurveCase {
    const char* formula;
    // The same curve written in C++, evaluated at each sample next to the built one.
    std::function<double(double)> expected;
};

TEST(CFormulaParserTest, CurveBuilds)
{
    // In -x^2 the sign comes first, so the curve is positive on both sides of 0. The remainder
    // keeps the sign of its left operand: at x = 1 the last formula gives 1, at x = -1 the
    // remainder is -1 and the formula gives 0.
    const CurveCase cases[] = {
        {"2^x", [](double x) { return std::pow(2.0, x); }},
        {"-x", [](double x) { return -x; }},
        {"-x^2", [](double x) { return (-x) * (-x); }},
        {"sin(x * pi)^2 + if(x > 0.5, 1, -x)", [](double x) { return std::pow(std::sin(x * kPi), 2.0) + (x > 0.5 ? 1.0 : -x); }},
        {"max(x, 0) - min(x, 1) * 3", [](double x) { return std::max(x, 0.0) - std::min(x, 1.0) * 3; }},
        {"abs(x - 1) / 2 + pi", [](double x) { return std::fabs(x - 1) / 2 + kPi; }},
        {"x % 2 = 1", [](double x) { return std::fmod(x, 2.0) == 1 ? 1.0 : 0.0; }},
    };
    const CFormulaParser parser;
    for (const CurveCase& c : cases) {
        std::unique_ptr<IFunction> curve(parser.ParseFunction(c.formula, "x"));
        ASSERT_NE(curve, nullptr) << c.formula;
        // Steps of 0.25 are exact in binary, so the loop meets 0, 0.5 and 2 precisely. At x = 0.5
        // the condition x > 0.5 is still false and the curve takes -x.
        for (double x = -2; x <= 2; x += 0.25)
            EXPECT_DOUBLE_EQ(curve->Evaluate(x), c.expected(x)) << c.formula << " at " << x;
    }
    // The built-in constant wins over a variable of the same name; other names are unknown.
    std::unique_ptr<IFunction> piVariable(parser.ParseFunction("pi", "pi"));
    ASSERT_NE(piVariable, nullptr);
    // The argument 7 has no effect, as the name was read as the constant.
    EXPECT_EQ(piVariable->Evaluate(7), kPi);
    EXPECT_EQ(parser.ParseFunction("y", "x"), nullptr);
    // The variable may have any name the caller chooses, not only x.
    std::unique_ptr<IFunction> gain(parser.ParseFunction("gain * 2", "gain"));
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->Evaluate(4), 8.0);
}

// Here the expected value follows the precedence of the formula: at (1, 0.5) it is 0.5 + 1 - pi.
TEST(CFormulaParserTest, SurfaceBuilds)
{
    std::unique_ptr<IBinaryFunction> surface(BuildSurface("x * y + x - pi"));
    ASSERT_NE(surface, nullptr);
    for (double x = -1; x <= 1; x += 0.5)
        for (double y = -1; y <= 1; y += 0.5)
            EXPECT_DOUBLE_EQ(surface->Evaluate(x, y), x * y + x - kPi);
    // With both names equal the name is the first variable.
    std::unique_ptr<IBinaryFunction> same(BuildSurface("a", "a", "a"));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->Evaluate(3, 4), 3.0);
    EXPECT_EQ(BuildSurface("z"), nullptr);
}

// Takes ownership of the iterator and copies the names out before it is deleted. The set drops
// order and repeats, so callers compare which names exist, not how often or in what order they
// come.
std::set<std::string> Names(IConstValueIterator<const char*>* iterator)
{
    std::unique_ptr<IConstValueIterator<const char*>> owned(iterator);
    std::set<std::string> names;
    for (owned->First(); !owned->IsEnd(); owned->Next())
        names.insert(owned->GetValue());
    return names;
}

TEST(CFormulaParserTest, ParametrizedConstant)
{
    const CFormulaParser parser;
    // In capitals PI is an unknown name and so becomes a parameter next to a; the built-in pi
    // would not be listed.
    std::unique_ptr<TIParametrizedFunction<IConstant>> built(parser.ParseParametrizedConstant("a + a * PI"));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(Names(built->NewConstantParametersIterator()), (std::set<std::string>{"a", "PI"}));
    EXPECT_TRUE(Names(built->NewFunctionParametersIterator()).empty());
    EXPECT_EQ(built->GetFunction()->GetValue(), 0.0); // parameters start at 0
    EXPECT_TRUE(built->SetConstantParameter("a", 2));
    EXPECT_TRUE(built->SetConstantParameter("PI", 3));
    // 2 + 2 * 3 = 8. Had only one of the two places been set, the result would be 6 or 2.
    EXPECT_EQ(built->GetFunction()->GetValue(), 8.0); // both occurrences of a were set
    // An unknown name and a null one are both refused with false, without changing anything that
    // exists.
    EXPECT_FALSE(built->SetConstantParameter("b", 1));
    EXPECT_FALSE(built->SetConstantParameter(nullptr, 1));

    // A formula without unknown names still gives a parametrized object, whose three iterators are
    // valid and at their end right after First.
    std::unique_ptr<TIParametrizedFunction<IConstant>> free(parser.ParseParametrizedConstant("pi * 2"));
    ASSERT_NE(free, nullptr);
    for (auto* iterator : {free->NewConstantParametersIterator(), free->NewFunctionParametersIterator(),
                           free->NewBinaryFunctionParametersIterator()}) {
        std::unique_ptr<IConstValueIterator<const char*>> owned(iterator);
        owned->First();
        EXPECT_TRUE(owned->IsEnd());
    }
    EXPECT_EQ(free->GetFunction()->GetValue(), 2 * kPi);
}

TEST(CFormulaParserTest, ParametrizedCurve)
{
    const CFormulaParser parser;
    // An unknown name takes its kind from its use: without arguments a constant, with one a curve,
    // with two a surface. min is built in with two arguments, so min(x) with one is a curve
    // parameter.
    std::unique_ptr<TIParametrizedFunction<IFunction>> built(
        parser.ParseParametrizedFunction("gain(x) * level + min(x) + mix(x, 1)", "x"));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(Names(built->NewConstantParametersIterator()), (std::set<std::string>{"level"}));
    EXPECT_EQ(Names(built->NewFunctionParametersIterator()), (std::set<std::string>{"gain", "min"}));
    EXPECT_EQ(Names(built->NewBinaryFunctionParametersIterator()), (std::set<std::string>{"mix"}));
    // Unset: curves are the identity, surfaces the average, constants 0.
    EXPECT_EQ(built->GetFunction()->Evaluate(3), 0 + 3 + 2.0);
    EXPECT_TRUE(built->SetConstantParameter("level", 2));
    const CConstantFunction five(5);
    EXPECT_TRUE(built->SetFunctionParameter("gain", &five));
    // gain(3) is now 5, times level 2 gives 10; min is unset and passes 3 through; mix is the
    // average of 3 and 1, so 2. The sum is 15.
    EXPECT_EQ(built->GetFunction()->Evaluate(3), 5 * 2 + 3 + 2.0);
    // The name exists, but as a constant. Each setter looks only among the parameters of its own
    // kind.
    EXPECT_FALSE(built->SetFunctionParameter("level", &five));

    // A built-in name with another argument count is a parameter of that arity.
    std::unique_ptr<TIParametrizedFunction<IFunction>> sine(parser.ParseParametrizedFunction("sin(x, 2) + if(x, 1)", "x"));
    ASSERT_NE(sine, nullptr);
    EXPECT_EQ(Names(sine->NewBinaryFunctionParametersIterator()), (std::set<std::string>{"sin", "if"}));
    // Both are unset surfaces and give averages: (4 + 2) / 2 = 3 and (4 + 1) / 2 = 2.5.
    EXPECT_EQ(sine->GetFunction()->Evaluate(4), 3.0 + 2.5);
}

TEST(CFormulaParserTest, ParametrizedSurface)
{
    const CFormulaParser parser;
    std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> built(
        parser.ParseParametrizedBinaryFunction("shape(t, f) + offset + curve(f)", "t", "f"));
    // The variables are t and f here, so these two names must not turn up among the parameters.
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(Names(built->NewConstantParametersIterator()), (std::set<std::string>{"offset"}));
    EXPECT_EQ(Names(built->NewFunctionParametersIterator()), (std::set<std::string>{"curve"}));
    EXPECT_EQ(Names(built->NewBinaryFunctionParametersIterator()), (std::set<std::string>{"shape"}));
    // Before anything is set, shape averages 2 and 4 to 3, offset is 0 and curve hands on f = 4,
    // which makes 7.
    EXPECT_EQ(built->GetFunction()->Evaluate(2, 4), 3 + 0 + 4.0);
    const TBinaryFunction<&FunctionsLibrary::Product> product;
    EXPECT_TRUE(built->SetBinaryFunctionParameter("shape", &product));
    EXPECT_TRUE(built->SetConstantParameter("offset", 1));
    // The product turns shape into 2 * 4 = 8; with offset 1 and the curve still the identity the
    // result is 13.
    EXPECT_EQ(built->GetFunction()->Evaluate(2, 4), 8 + 1 + 4.0);
}

// A failing parametrized build destroys its parameter objects with it (checked by the leak checker).
TEST(CFormulaParserTest, ParametrizedFailuresReturnNull)
{
    const CFormulaParser parser;
    // Several rows put valid parameters beside the part that is refused, such as g(a) before f(),
    // so that parameter objects can exist by the time the build fails. f() and q(1, 2, 3) fail on
    // their argument count, as a parameter takes one or two arguments.
    const char* const rejected[] = {"a + 'text'", "g(a) + f()", "h(a, b) * if(a, b, 'c')", "a b", "q(1, 2, 3)", "#x#"};
    for (const char* formula : rejected) {
        EXPECT_EQ(std::unique_ptr<TIParametrizedFunction<IConstant>>(parser.ParseParametrizedConstant(formula)), nullptr)
            << formula;
        EXPECT_EQ(std::unique_ptr<TIParametrizedFunction<IFunction>>(parser.ParseParametrizedFunction(formula, "x")), nullptr)
            << formula;
        EXPECT_EQ(
            std::unique_ptr<TIParametrizedFunction<IBinaryFunction>>(parser.ParseParametrizedBinaryFunction(formula, "x", "y")),
            nullptr)
            << formula;
    }
}

TEST(CFormulaParserTest, BuildsRunOnSeveralThreads)
{
    std::vector<std::thread> threads;
    // One counter for each thread, and the vector never grows after this, so the threads write to
    // separate elements and need no lock.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value, because the loop changes it while the threads run.
        threads.emplace_back([t, &failures] {
            const CFormulaParser parser;
            for (int i = 0; i < 100; ++i) {
                std::unique_ptr<IFunction> f(parser.ParseFunction("sin(x * pi) ^ 2 + if(x > 0.5, 1, -x)", "x"));
                // At 0.25 the if takes its last branch and gives -0.25. The expected value goes
                // through the same pow and sin, so it can be compared exactly.
                if (f == nullptr || f->Evaluate(0.25) != std::pow(std::sin(0.25 * kPi), 2.0) - 0.25)
                    ++failures[t];
            }
        });
    }
    // The counters may be read only after all the threads have ended.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(failures[t], 0);
}

} // namespace
