#pragma once
#include <cmath>
#include <cstdint>

namespace Vesk::Math {

// The elementary real functions that every function object evaluates. Each formula is written as
// one IEEE operation at a time so that results are reproducible bit for bit; nothing is clamped
// or reported unless a function says so. All are stateless and may run on any thread.
class FunctionsLibrary {
public:
    // ln b and 1/ln b as computed in double arithmetic: two of the reciprocals differ in the last
    // bit from the correctly rounded value, and stored curves depend on these exact values.
    static constexpr double Ln2 = 0.6931471805599453;
    static constexpr double InvLn2 = 1.4426950408889634;
    static constexpr double Ln11 = 2.3978952727983707;
    static constexpr double InvLn11 = 0.4170323914242463;
    static constexpr double Ln101 = 4.61512051684126;
    static constexpr double InvLn101 = 0.21667906533553166;
    static constexpr double Ln1001 = 6.90875477931522;
    static constexpr double InvLn1001 = 0.1447438839476537;

    // Functions of one variable.
    static double Identity(double x) { return x; }
    static double Negate(double x) { return -x; }
    static double Not(double x) { return x == 0.0 ? 1.0 : 0.0; }
    static double Square(double x) { return x * x; }
    static double SquareRoot(double x) { return std::sqrt(x > 0.0 ? x : 0.0); }
    static double SignedSquare(double x) { return (x * x) * Sign(x >= 0.0); }
    static double SignedSquareRoot(double x)
    {
        const double s = Sign(x >= 0.0);
        return std::sqrt(x * s) * s;
    }
    static double NormSymSquare(double x)
    {
        const double d = x - 0.5;
        return ((d * d) * Sign(d >= 0.0)) * 2.0 + 0.5;
    }
    static double NormSymSquareRoot(double x)
    {
        const double d = x * 0.5 - 0.25;
        const double s = Sign(d >= 0.0);
        return std::sqrt(d * s) * s + 0.5;
    }
    static double Exp(double x) { return std::exp(x); }
    static double Log(double x) { return std::log(x); }
    static double NormExp(double x) { return std::exp(x * Ln2) - 1.0; }
    static double NormLog(double x) { return std::log(x + 1.0) * InvLn2; }
    static double NormExp1(double x) { return std::exp(x * Ln11) * 0.1 - 0.1; }
    static double NormLog1(double x) { return std::log(x * 10.0 + 1.0) * InvLn11; }
    static double NormExp2(double x) { return std::exp(x * Ln101) * 0.01 - 0.01; }
    static double NormLog2(double x) { return std::log(x * 100.0 + 1.0) * InvLn101; }
    static double NormExp3(double x) { return std::exp(x * Ln1001) * 0.001 - 0.001; }
    static double NormLog3(double x) { return std::log(x * 1000.0 + 1.0) * InvLn1001; }
    static double TodB(double x) { return std::log10(x) * 20.0; }
    static double FromdB(double x) { return std::pow(10.0, x * 0.05); }
    static double Sin(double x) { return std::sin(x); }
    static double Cos(double x) { return std::cos(x); }
    static double Tan(double x) { return std::tan(x); }
    static double Sinh(double x) { return std::sinh(x); }
    static double Cosh(double x) { return std::cosh(x); }
    static double Tanh(double x) { return std::tanh(x); }
    static double Floor(double x) { return std::floor(x); }
    static double Ceil(double x) { return std::ceil(x); }
    // Halves away from zero, as a 32-bit integer: out of range and NaN give -2147483648.
    static double Round(double x)
    {
        const double t = x + (x > 0.0 ? 0.5 : -0.5);
        return static_cast<double>(TruncateToInt32(t));
    }
    static double Abs(double x) { return std::fabs(x); }

    // Functions of two variables, x first.
    static double Average(double x, double y) { return (x + y) * 0.5; }
    // The first argument wins every undecided comparison (equal values, NaN).
    static double Max(double x, double y) { return y > x ? y : x; }
    static double Min(double x, double y) { return y < x ? y : x; }
    static double Sum(double x, double y) { return x + y; }
    static double Difference(double x, double y) { return x - y; }
    static double Product(double x, double y) { return x * y; }
    static double Power(double x, double y) { return std::pow(x, y); }
    static double Division(double x, double y) { return x / y; }
    static double Module(double x, double y) { return std::sqrt(x * x + y * y); }
    static double Distance(double x, double y) { return std::fabs(x - y); }
    static double Equality(double x, double y) { return x == y ? 1.0 : 0.0; }
    static double NotEqual(double x, double y) { return x != y ? 1.0 : 0.0; }
    static double LowerThan(double x, double y) { return x < y ? 1.0 : 0.0; }
    static double LowerThanEqual(double x, double y) { return x <= y ? 1.0 : 0.0; }
    static double GreaterThan(double x, double y) { return x > y ? 1.0 : 0.0; }
    static double GreaterThanEqual(double x, double y) { return x >= y ? 1.0 : 0.0; }
    static double And(double x, double y) { return (x != 0.0 && y != 0.0) ? 1.0 : 0.0; }
    static double Or(double x, double y) { return (x != 0.0 || y != 0.0) ? 1.0 : 0.0; }
    static double Modulo(double x, double y) { return std::fmod(x, y); }
    static double X(double x, double) { return x; }
    static double Y(double, double y) { return y; }
    // Tests the bits of twice y (not 2 to the y): y = 1 tests 2, y = 3 tests 6, y = 0 never matches.
    static double BitValue(double x, double y)
    {
        const std::int64_t value = TruncateToInt64(x);
        // 2 * y in 32-bit wrapping arithmetic, then sign-extended.
        const auto mask = static_cast<std::int32_t>(static_cast<std::uint32_t>(TruncateToInt32(y)) * 2u);
        return (value & static_cast<std::int64_t>(mask)) != 0 ? 1.0 : 0.0;
    }

    // Places x of the range [a, b] on [0, 1]; an empty range gives x - a undivided.
    static double Normalize(double x, double a, double b)
    {
        double r = x - a;
        if (b != a)
            r = r / (b - a);
        return r;
    }

    // Truncation toward zero with explicit range checks (a float-to-int cast out of range is
    // undefined): values outside the target range and NaN give the type's lowest value.
    static std::int32_t TruncateToInt32(double v)
    {
        if (v > -2147483649.0 && v < 2147483648.0)
            return static_cast<std::int32_t>(v);
        return INT32_MIN;
    }
    static std::int64_t TruncateToInt64(double v)
    {
        if (v >= -9223372036854775808.0 && v < 9223372036854775808.0)
            return static_cast<std::int64_t>(v);
        return INT64_MIN;
    }

private:
    // The sign tables: index 0 (test false) gives -1, index 1 gives +1.
    static double Sign(bool nonNegative) { return nonNegative ? 1.0 : -1.0; }
};

} // namespace Vesk::Math
