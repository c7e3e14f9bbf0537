// Number printing of the converters: every checked format prints what the C library prints in the
// "C" locale, byte for byte, the plain fixed ones with or without "+" included (they take a path
// of their own).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "framework/datamodel/objects/NumberText.h"

namespace {

using Vesk::DataModel::Objects::NumberText::Print;

// The buffer starts full of 'x', so an early end of the text cannot come from memory that happened
// to be zero. The length check holds Print to returning the number of characters it left in the
// buffer, even for a cut text: 1234.5678 with "%.2f" in 4 bytes leaves "123" and must return 3,
// where snprintf returns 7.
std::string Printed(const char* format, double value, std::size_t size = 128)
{
    std::vector<char> buffer(size, 'x');
    const int length = Print(buffer.data(), size, format, value);
    EXPECT_EQ(static_cast<std::size_t>(length), std::string(buffer.data()).size()) << format << " " << value;
    return buffer.data();
}

// The return value of snprintf is dropped because it counts the uncut text; what the buffer holds
// is the reference.
std::string Reference(const char* format, double value, std::size_t size = 128)
{
    std::vector<char> buffer(size, 'x');
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    (void)std::snprintf(buffer.data(), size, format, value);
#pragma GCC diagnostic pop
    return buffer.data();
}

// Ties that only exact digits round right, values that round up into a new digit, signed zeros,
// the edges of the plain path (1e15, 17 decimals) and what stays with the C library (infinities,
// NaN, larger values, other formats), then values spread over the magnitudes.
std::vector<double> Values()
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  -2.5,
                                  0.125,
                                  0.375,
                                  2.675,
                                  1.005,
                                  0.05,
                                  0.15,
                                  0.25,
                                  0.35,
                                  9.995,
                                  99.95,
                                  999.5,
                                  -0.0001,
                                  1e-20,
                                  -1e-20,
                                  1e-300,
                                  5e-324,
                                  0.1,
                                  1.0 / 3.0,
                                  2.0 / 3.0,
                                  123456.789,
                                  1e15,
                                  -1e15,
                                  1e15 - 0.5,
                                  999999999999999.9,
                                  1e16,
                                  1e300,
                                  -1e300,
                                  inf,
                                  -inf,
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN()};
    // A fixed start gives the same values on every run, so a failure can be repeated. The unsigned
    // product below wraps modulo 2^64, which is well defined.
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 2000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Dropping 11 bits leaves 53, as many as a double holds exactly, so unit lies in [0, 1)
        // without rounding up to 1.
        const double unit = static_cast<double>(state >> 11) / static_cast<double>(1ull << 53);
        // Exponents run from -20 to 19, so the values fall on both sides of the plain path's 1e15
        // limit.
        const int exponent = static_cast<int>((state >> 3) % 40) - 20;
        // The lowest bit picks the sign. With an odd factor and an odd addend it flips at each
        // step, so the signs alternate.
        values.push_back((state & 1) != 0 ? -unit * std::pow(10.0, exponent) : unit * std::pow(10.0, exponent));
    }
    return values;
}

TEST(NumberTextTest, PrintsEveryCheckedFormatAsTheCLibrary)
{
    // "%.17f" and "%.18f" stand on either side of the 17-decimal edge. "%f" of 1e300 overruns the
    // 128 bytes of the helpers, so cutting is met here too.
    const char* const formats[] = {"%f",    "%.f",    "%.0f",  "%.1f",   "%.2f",  "%.3f",  "%.6f",  "%.10f",  "%.17f",
                                   "%.18f", "%.99f",  "%+f",   "%+.f",   "%+.0f", "%+.1f", "%+.2f", "%+.17f", "%+.18f",
                                   "%5.1f", "%+5.1f", "% .1f", "%-+.1f", "%F",    "%.2e",  "%.3g",  "%#.0f"};
    for (const double value : Values())
        for (const char* format : formats)
            ASSERT_EQ(Printed(format, value), Reference(format, value)) << format << " " << value;
}

TEST(NumberTextTest, CutsATextLongerThanTheBufferAsTheCLibrary)
{
    // Sizes count the terminator: 1 leaves room for no character, 8 holds "1234.57" exactly, and
    // the minus sign makes "-1234.57" one too long, leaving "-1234.5".
    const struct {
        const char* format;
        double value;
        std::size_t size;
    } cases[] = {{"%.2f", 1234.5678, 1}, {"%.2f", 1234.5678, 4}, {"%.2f", -1234.5678, 8},
                 {"%.2f", 1234.5678, 8}, {"%.17f", 0.1, 10},     {"%f", 1e300, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(Printed(c.format, c.value, c.size), Reference(c.format, c.value, c.size)) << c.format << " " << c.size;
}

} // namespace
