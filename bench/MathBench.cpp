// Evaluation cost of function objects against the same expression written directly: a composition
// of five library curves over 1,000,000 inputs, once with transcendental members (a typical response
// curve) and once with the cheapest members (where the virtual calls weigh most).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/math/CFunctionsComposition.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TFunction.h"

namespace {

using Vesk::Math::CFunctionsComposition;
using Vesk::Math::FunctionsLibrary;
using Vesk::Math::TFunction;

constexpr int kInputs = 1000000;

const std::vector<double>& Inputs()
{
    static const std::vector<double> inputs = [] {
        std::vector<double> values(kInputs);
        for (int i = 0; i < kInputs; ++i)
            values[static_cast<std::size_t>(i)] = -2.0 + 4.0 * i / kInputs;
        return values;
    }();
    return inputs;
}

std::unique_ptr<CFunctionsComposition> MakeComposition(std::initializer_list<const Vesk::Math::IFunction*> members)
{
    auto composition = std::make_unique<CFunctionsComposition>(static_cast<int>(members.size()), 1);
    int index = 0;
    for (const Vesk::Math::IFunction* member : members)
        composition->SetAt(index++, member->Clone());
    return composition;
}

// Times evaluate(x) summed over every input; evaluate is inlined, so the direct forms stay direct.
template <class Evaluate>
void SumOverInputs(benchmark::State& state, Evaluate evaluate)
{
    const std::vector<double>& inputs = Inputs();
    for (auto _ : state) {
        double sum = 0;
        for (double x : inputs)
            sum += evaluate(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kInputs);
}

// sin(x * x), then |.|, then the normalised exponential, then negated.
void BM_CompositionResponse(benchmark::State& state)
{
    auto composition =
        MakeComposition({TFunction<&FunctionsLibrary::Square>::GetInstance(), TFunction<&FunctionsLibrary::Sin>::GetInstance(),
                         TFunction<&FunctionsLibrary::Abs>::GetInstance(), TFunction<&FunctionsLibrary::NormExp2>::GetInstance(),
                         TFunction<&FunctionsLibrary::Negate>::GetInstance()});
    const Vesk::Math::IFunction& function = *composition;
    SumOverInputs(state, [&function](double x) { return function.Evaluate(x); });
}

void BM_DirectResponse(benchmark::State& state)
{
    SumOverInputs(state,
                  [](double x) { return -(std::exp(std::fabs(std::sin(x * x)) * FunctionsLibrary::Ln101) * 0.01 - 0.01); });
}

// x * x, negated, |.|, squared again, floored.
void BM_CompositionCheap(benchmark::State& state)
{
    auto composition =
        MakeComposition({TFunction<&FunctionsLibrary::Square>::GetInstance(), TFunction<&FunctionsLibrary::Negate>::GetInstance(),
                         TFunction<&FunctionsLibrary::Abs>::GetInstance(), TFunction<&FunctionsLibrary::Square>::GetInstance(),
                         TFunction<&FunctionsLibrary::Floor>::GetInstance()});
    const Vesk::Math::IFunction& function = *composition;
    SumOverInputs(state, [&function](double x) { return function.Evaluate(x); });
}

void BM_DirectCheap(benchmark::State& state)
{
    SumOverInputs(state, [](double x) {
        const double a = std::fabs(-(x * x));
        return std::floor(a * a);
    });
}

} // namespace

BENCHMARK(BM_CompositionResponse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectResponse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositionCheap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectCheap)->Unit(benchmark::kMillisecond);
