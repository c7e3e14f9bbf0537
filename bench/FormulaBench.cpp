// The formula language at work: a curve built from text against the same expression written in C++,
// and the cost of building that curve from its text.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "framework/math/CFormulaParser.h"
#include "framework/math/IFunction.h"

namespace {

// Thirteen operators and library calls.
constexpr const char* kFormula = "sin(x * pi) ^ 2 + cos(x) * 0.5 - abs(x - 0.25) / 3 + sqrt(x + 1) * exp(-x)";
constexpr int kInputs = 1000000;
constexpr double kPi = 3.141592653589793;

double Direct(double x, double two)
{
    return std::pow(std::sin(x * kPi), two) + std::cos(x) * 0.5 - std::fabs(x - 0.25) / 3 + std::sqrt(x + 1) * std::exp(-x);
}

void BM_FormulaCurve(benchmark::State& state)
{
    const std::unique_ptr<Vesk::Math::IFunction> curve(Vesk::Math::CFormulaParser().ParseFunction(kFormula, "x"));
    if (curve == nullptr) {
        state.SkipWithError("the formula did not build");
        return;
    }
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kInputs; ++i)
            sum += curve->Evaluate(i * (1.0 / kInputs));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_FormulaCurve)->Unit(benchmark::kMillisecond);

// range(0) = 1: the exponent is a constant, which the compiler turns into a multiplication;
// range(0) = 0: the exponent is opaque, so pow is called as the curve's power operator calls it.
void BM_DirectExpression(benchmark::State& state)
{
    double two = 2.0;
    if (state.range(0) == 0)
        benchmark::DoNotOptimize(two);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kInputs; ++i) {
            double x = i * (1.0 / kInputs);
            benchmark::DoNotOptimize(x); // keep the loop scalar, as the curve's is
            sum += state.range(0) == 1 ? Direct(x, 2.0) : Direct(x, two);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_DirectExpression)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BuildFromText(benchmark::State& state)
{
    const Vesk::Math::CFormulaParser parser;
    for (auto _ : state) {
        std::unique_ptr<Vesk::Math::IFunction> curve(parser.ParseFunction(kFormula, "x"));
        benchmark::DoNotOptimize(curve.get());
    }
}
BENCHMARK(BM_BuildFromText)->Unit(benchmark::kMicrosecond);

// Hostile texts fail quickly. range(0) = 0: 4000 unclosed parentheses, refused before parsing;
// 1: 900 syntax errors inside 64 open parentheses, each recovered from at the deepest level.
void BM_HostileText(benchmark::State& state)
{
    std::string text;
    if (state.range(0) == 0) {
        text.assign(4000, '(');
    } else {
        text.assign(64, '(');
        for (int i = 0; i < 900; ++i)
            text += "1 2+";
        text += "1" + std::string(64, ')');
    }
    const Vesk::Math::CFormulaParser parser;
    for (auto _ : state) {
        std::unique_ptr<Vesk::Math::IFunction> curve(parser.ParseFunction(text.c_str(), "x"));
        if (curve != nullptr)
            state.SkipWithError("a hostile text built");
    }
}
BENCHMARK(BM_HostileText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
