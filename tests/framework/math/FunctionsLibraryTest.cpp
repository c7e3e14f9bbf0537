/*
 * Checks the plain numeric functions of the library, both at special inputs and across a grid of
 * ordinary ones. Two tables pair a function pointer with its arguments and expected result, and
 * one loop per table compares them through SameBits, so that signed zeros count as different.
 * Further tests repeat the formulas operation by operation, and check that each exponential and
 * its logarithm undo each other on the range 0 to 1. Tolerances appear only where a rounded result
 * is acceptable.
 */
#include "framework/math/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/math/MathTestSupport.h"

namespace Vesk::Math {
namespace {

using L = FunctionsLibrary;
using MathTest::SameBits;

// NaN compares unequal even to itself, so a row that expects it cannot be checked with EXPECT_EQ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One table row. The name is used in the failure message only; function(x) is what gets compared
// with expected.
struct UnaryCase {
    const char* name;
    double (*function)(double);
    double x;
    double expected;
};

TEST(FunctionsLibraryTest, UnarySpecialValues)
{
    // Round takes halves away from zero and yields a 32-bit integer value; whatever does not fit,
    // NaN included, becomes -2147483648. The limit applies after the half is added: 2147483646.6 +
    // 0.5 still truncates to 2147483647, while 2147483647.5 + 0.5 is one too many. For
    // NormSymSquare at 0.25, the offset from the middle is -0.25, its signed square is -0.0625,
    // and doubling that and adding 0.5 gives 0.375.
    const UnaryCase cases[] = {
        {"Round", L::Round, 0.5, 1.0},
        {"Round", L::Round, -0.5, -1.0},
        {"Round", L::Round, 0.0, 0.0},
        {"Round", L::Round, 2.4999, 2.0},
        {"Round", L::Round, 2.5, 3.0},
        {"Round", L::Round, -2.5, -3.0},
        {"Round", L::Round, 3.0e9, -2147483648.0},
        {"Round", L::Round, -3.0e9, -2147483648.0},
        {"Round", L::Round, kNaN, -2147483648.0},
        {"Round", L::Round, kInf, -2147483648.0},
        {"Round", L::Round, 2147483646.6, 2147483647.0},
        {"Round", L::Round, 2147483647.5, -2147483648.0},
        {"Round", L::Round, -2147483648.4, -2147483648.0},
        {"SquareRoot", L::SquareRoot, -4.0, 0.0},
        {"SquareRoot", L::SquareRoot, kNaN, 0.0},
        {"SquareRoot", L::SquareRoot, 9.0, 3.0},
        {"SignedSquareRoot", L::SignedSquareRoot, -4.0, -2.0},
        {"SignedSquare", L::SignedSquare, -3.0, -9.0},
        {"SignedSquare", L::SignedSquare, -0.0, 0.0},
        {"SignedSquare", L::SignedSquare, kNaN, kNaN},
        {"NormSymSquare", L::NormSymSquare, 0.0, 0.0},
        {"NormSymSquare", L::NormSymSquare, 0.5, 0.5},
        {"NormSymSquare", L::NormSymSquare, 1.0, 1.0},
        {"NormSymSquare", L::NormSymSquare, 0.25, 0.375},
        {"NormSymSquareRoot", L::NormSymSquareRoot, 0.375, 0.25},
        {"TodB", L::TodB, 0.0, -kInf},
        {"TodB", L::TodB, -1.0, kNaN},
        {"Log", L::Log, -1.0, kNaN},
        {"Log", L::Log, 0.0, -kInf},
        {"FromdB", L::FromdB, 20.0, 10.0},
        {"Not", L::Not, 0.0, 1.0},
        {"Not", L::Not, -0.0, 1.0},
        {"Not", L::Not, kNaN, 0.0},
        {"Not", L::Not, 3.0, 0.0},
        {"Negate", L::Negate, 0.0, -0.0},
        {"Negate", L::Negate, kNaN, kNaN},
        {"Abs", L::Abs, -0.0, 0.0},
        {"Abs", L::Abs, -2.5, 2.5},
        {"Identity", L::Identity, -0.0, -0.0},
        {"Floor", L::Floor, -1.5, -2.0},
        {"Ceil", L::Ceil, -1.5, -1.0},
    };
    for (const UnaryCase& c : cases)
        EXPECT_TRUE(SameBits(c.function(c.x), c.expected)) << c.name << "(" << c.x << ") = " << c.function(c.x);

    // The exact value is 10 to the power -0.3, about 0.50119, so the tolerance of 0.0005 covers
    // the shortened literal.
    EXPECT_NEAR(L::FromdB(-6.0), 0.501, 0.0005);
    // Dividing by the result reveals the sign of a zero, which a plain comparison would hide: 1 /
    // -0.0 is negative infinity.
    EXPECT_EQ(1.0 / L::Negate(0.0), -kInf);
    EXPECT_EQ(1.0 / L::Abs(-0.0), kInf);
}

// Here the order of x and y matters, since several functions treat their arguments differently:
// Max(NaN, 1) is NaN, but Max(1, NaN) is 1.
struct BinaryCase {
    const char* name;
    double (*function)(double, double);
    double x;
    double y;
    double expected;
};

TEST(FunctionsLibraryTest, BinarySpecialValues)
{
    // BitValue doubles the truncated y to form a mask and returns 1 if x shares at least one bit
    // with it. For (5, 2) the mask is 4, which 5 contains; for (5, 1) it is 2, which 5 lacks. The
    // mask is a 32-bit value that wraps and is then sign-extended to 64 bits. Max and Min return x
    // unless y compares strictly better, which explains the rows with NaN and with two zeros.
    // Module squares its arguments first, so 1e200 overflows to infinity although the true length
    // would fit.
    const BinaryCase cases[] = {
        {"And", L::And, kNaN, 1.0, 1.0},
        {"And", L::And, 1.0, 0.0, 0.0},
        {"Or", L::Or, kNaN, 0.0, 1.0},
        {"Or", L::Or, 0.0, -0.0, 0.0},
        {"NotEqual", L::NotEqual, kNaN, kNaN, 1.0},
        {"Equality", L::Equality, kNaN, kNaN, 0.0},
        {"Equality", L::Equality, 0.0, -0.0, 1.0},
        {"LowerThan", L::LowerThan, kNaN, 1.0, 0.0},
        {"LowerThanEqual", L::LowerThanEqual, 1.0, 1.0, 1.0},
        {"GreaterThan", L::GreaterThan, 1.0, kNaN, 0.0},
        {"GreaterThanEqual", L::GreaterThanEqual, 2.0, 1.0, 1.0},
        {"Max", L::Max, kNaN, 1.0, kNaN},
        {"Max", L::Max, 1.0, kNaN, 1.0},
        {"Max", L::Max, 0.0, -0.0, 0.0},
        {"Max", L::Max, -0.0, 0.0, -0.0},
        {"Min", L::Min, kNaN, 1.0, kNaN},
        {"Min", L::Min, 1.0, kNaN, 1.0},
        {"Min", L::Min, 3.0, 2.0, 2.0},
        {"BitValue", L::BitValue, 5.0, 2.0, 1.0},
        {"BitValue", L::BitValue, 5.0, 1.0, 0.0},
        {"BitValue", L::BitValue, 6.0, 3.0, 1.0},
        {"BitValue", L::BitValue, 7.0, 0.0, 0.0},
        {"BitValue", L::BitValue, 7.9, 1.9, 1.0},                    // both truncated: 7 AND 2
        {"BitValue", L::BitValue, -1.0, -1.0, 1.0},                  // mask -2: high bits set
        {"BitValue", L::BitValue, 1.0, -1.0, 0.0},                   // mask -2 misses bit 0
        {"BitValue", L::BitValue, 4294967296.0, -2147483648.0, 0.0}, // mask wraps to 0
        {"BitValue", L::BitValue, 8.0, kNaN, 0.0},                   // y NaN: -2147483648 * 2 wraps to 0
        {"BitValue", L::BitValue, kNaN, 1073741824.0, 1.0}, // x NaN: lowest 64-bit value; 2 * 2^30 wraps to -2^31, sign-extended
        {"BitValue", L::BitValue, 1e30, 1.0, 0.0},          // x out of range: lowest 64-bit value, bit 1 clear
        {"BitValue", L::BitValue, 8589934592.0, -1073741824.0, 1.0}, // 2^33 AND sign-extended -2^31
        {"Division", L::Division, 1.0, 0.0, kInf},
        {"Division", L::Division, -1.0, 0.0, -kInf},
        {"Division", L::Division, 0.0, 0.0, kNaN},
        {"Modulo", L::Modulo, 5.0, 0.0, kNaN},
        {"Modulo", L::Modulo, -7.0, 3.0, -1.0},
        {"Power", L::Power, 2.0, 6.0, 64.0},
        {"Power", L::Power, -8.0, 0.5, kNaN},
        {"Power", L::Power, kNaN, 0.0, 1.0},
        {"Difference", L::Difference, 1.0, 3.0, -2.0},
        {"Module", L::Module, 3.0, 4.0, 5.0},
        {"Module", L::Module, 1e200, 1e200, kInf},
        {"Distance", L::Distance, 1.0, 3.0, 2.0},
        {"Distance", L::Distance, 0.0, 0.0, 0.0},
        {"X", L::X, 4.0, 9.0, 4.0},
        {"Y", L::Y, 4.0, 9.0, 9.0},
        {"Average", L::Average, 1.0, 2.0, 1.5},
    };
    for (const BinaryCase& c : cases) {
        EXPECT_TRUE(SameBits(c.function(c.x, c.y), c.expected))
            << c.name << "(" << c.x << ", " << c.y << ") = " << c.function(c.x, c.y);
    }
}

TEST(FunctionsLibraryTest, Normalize)
{
    EXPECT_EQ(L::Normalize(5.0, 0.0, 10.0), 0.5);
    // With equal bounds there is no range to divide by, and the result is the bare offset 5 - 2 =
    // 3. Reversed bounds need no special case: (5 - 10) / (0 - 10) = 0.5.
    EXPECT_EQ(L::Normalize(5.0, 2.0, 2.0), 3.0);
    EXPECT_EQ(L::Normalize(5.0, 10.0, 0.0), 0.5);
    EXPECT_TRUE(std::isnan(L::Normalize(5.0, kNaN, 2.0)));
}

// The formulas are evaluated one double operation at a time with the stored constants: the
// expected values below repeat each sequence literally, so any reordering, fused operation or
// changed constant shows up as a differing bit.
TEST(FunctionsLibraryTest, FormulasAreBitExact)
{
    // Each pair holds a logarithm and its reciprocal. The base fits the scale used below: with
    // base 11 and scale 0.1, x = 1 gives 11 * 0.1 - 0.1 = 1.
    const double ln2 = 0.6931471805599453, invLn2 = 1.4426950408889634;
    const double ln11 = 2.3978952727983707, invLn11 = 0.4170323914242463;
    const double ln101 = 4.61512051684126, invLn101 = 0.21667906533553166;
    const double ln1001 = 6.90875477931522, invLn1001 = 0.1447438839476537;
    // The two reciprocals that are not the correctly rounded ones.
    EXPECT_NE(invLn101, 0.2166790653355317);
    EXPECT_NE(invLn1001, 0.14474388394765367);

    for (int i = -40; i <= 60; ++i) {
        // The grid runs from -1.484 to 2.226, past both ends of the unit interval. Many logarithms
        // therefore receive negative arguments, and TodB receives exactly 0 at i = 0, so NaN and
        // infinity are compared too.
        const double x = i * 0.0371;
        auto check = [&](const char* name, double got, double expected) {
            EXPECT_TRUE(SameBits(got, expected)) << name << "(" << x << ")";
        };
        check("NormExp", L::NormExp(x), std::exp(x * ln2) - 1.0);
        check("NormLog", L::NormLog(x), std::log(x + 1.0) * invLn2);
        check("NormExp1", L::NormExp1(x), std::exp(x * ln11) * 0.1 - 0.1);
        check("NormLog1", L::NormLog1(x), std::log(x * 10.0 + 1.0) * invLn11);
        check("NormExp2", L::NormExp2(x), std::exp(x * ln101) * 0.01 - 0.01);
        check("NormLog2", L::NormLog2(x), std::log(x * 100.0 + 1.0) * invLn101);
        check("NormExp3", L::NormExp3(x), std::exp(x * ln1001) * 0.001 - 0.001);
        check("NormLog3", L::NormLog3(x), std::log(x * 1000.0 + 1.0) * invLn1001);
        check("TodB", L::TodB(x), std::log10(x) * 20.0);
        check("FromdB", L::FromdB(x), std::pow(10.0, x * 0.05));
        const double d = x - 0.5;
        check("NormSymSquare", L::NormSymSquare(x), ((d * d) * (d >= 0 ? 1.0 : -1.0)) * 2.0 + 0.5);
        const double e = x * 0.5 - 0.25;
        const double s = e >= 0 ? 1.0 : -1.0;
        // Multiplying by the sign keeps the root's argument from going negative, and the second
        // multiplication restores the side. For x = 0.375, e is -0.0625, the root is 0.25, and the
        // result is -0.25 + 0.5 = 0.25.
        check("NormSymSquareRoot", L::NormSymSquareRoot(x), std::sqrt(e * s) * s + 0.5);
        check("Average", L::Average(x, 0.3), (x + 0.3) * 0.5);
        check("Module", L::Module(x, 0.3), std::sqrt(x * x + 0.3 * 0.3));
    }
}

TEST(FunctionsLibraryTest, NormalisedFamiliesMapTheUnitInterval)
{
    // Both arrays must list the variants in the same order, because index k pairs each exponential
    // with its own inverse.
    double (*exps[])(double) = {L::NormExp, L::NormExp1, L::NormExp2, L::NormExp3};
    double (*logs[])(double) = {L::NormLog, L::NormLog1, L::NormLog2, L::NormLog3};
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(SameBits(exps[k](0.0), 0.0)) << k;
        EXPECT_TRUE(SameBits(logs[k](0.0), 0.0)) << k;
        // The tolerance lies just above 2 to the power -52, about 2.22e-16, which is the gap
        // between 1.0 and the next double. At 0 the result has to be exact, down to a positive
        // sign.
        EXPECT_NEAR(exps[k](1.0), 1.0, 2.3e-16) << k;
        EXPECT_NEAR(logs[k](1.0), 1.0, 2.3e-16) << k;
        for (int i = 0; i <= 100; ++i) {
            const double x = i / 100.0;
            // The round trip adds up the rounding of two formulas, so it gets a wider margin,
            // about 2.8e-15 in total.
            EXPECT_NEAR(logs[k](exps[k](x)), x, 8 * 2.3e-16 + 1e-15) << k << " " << x;
        }
    }
    // Below -1 the logarithm's argument is negative, here -1.5 + 1 = -0.5, and the result is NaN,
    // not a clamped value.
    EXPECT_TRUE(std::isnan(L::NormLog(-1.5)));
}

} // namespace
} // namespace Vesk::Math
