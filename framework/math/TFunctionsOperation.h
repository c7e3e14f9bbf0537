/*
 * Combines the values of several curves at one x into a single number, with the combining function
 * fixed at compile time. A constant table pairs each permitted function with a class id, and a
 * compile-time search for the template argument in that table supplies the ClassId of the
 * operation. The entries, their ownership and their storage belong to the aggregate base; the
 * class here adds evaluation and cloning.
 */
#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>

#include "framework/math/FunctionsLibrary.h"
#include "framework/math/IFunction.h"
#include "framework/math/TNFunctionsAggregate.h"

namespace Vesk::Math {

namespace Detail {

struct CFunctionsOperationEntry {
    double (*function)(double, double);
    const char* classId;
};

// The folding functions an operation may use, with the class identifier of each operation.
inline constexpr CFunctionsOperationEntry kFunctionsOperations[] = {
    {&FunctionsLibrary::Difference, "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}"},
    {&FunctionsLibrary::Product, "{3D5E106B-C306-476c-8817-24E755168A5C}"},
    {&FunctionsLibrary::Division, "{41B8F3B2-540C-4c85-B874-FFA435C71129}"},
    {&FunctionsLibrary::Sum, "{B8280134-87FF-44ae-809E-1B645160B214}"},
};

inline constexpr std::size_t kFunctionsOperationCount = sizeof(kFunctionsOperations) / sizeof(kFunctionsOperations[0]);

// Turns a function pointer value into a type, so that is_same can compare two functions at compile
// time.
template <auto F>
struct TOperationTag {
};

template <double (*Op)(double, double), std::size_t... N>
consteval std::size_t FindFunctionsOperationIndex(std::index_sequence<N...>)
{
    // The table size means not found. Product matches at N = 1 and gives 1; a function outside the
    // table leaves 4, which the static_assert in FunctionsOperationClassId rejects.
    std::size_t index = kFunctionsOperationCount;
    ((std::is_same_v<TOperationTag<Op>, TOperationTag<kFunctionsOperations[N].function>> ? (index = N, 0) : 0), ...);
    return index;
}

template <double (*Op)(double, double)>
consteval const char* FunctionsOperationClassId()
{
    constexpr std::size_t index = FindFunctionsOperationIndex<Op>(std::make_index_sequence<kFunctionsOperationCount>());
    static_assert(index < kFunctionsOperationCount, "not a folding function of the library");
    return kFunctionsOperations[index].classId;
}

} // namespace Detail

// Evaluates every entry at x and folds the values with Op from the left: ((a Op b) Op c).
// An empty entry 0 counts as 0; later empty entries are skipped; no entries give 0.
template <double (*Op)(double, double)>
class TFunctionsOperation : public TNFunctionsAggregate<IFunction> {
public:
    static constexpr const char* ClassId = Detail::FunctionsOperationClassId<Op>();
    static inline bool Registered = false;

    explicit TFunctionsOperation(int count = 0, std::int32_t owned = 0) : TNFunctionsAggregate(count, owned) {}
    // The base's copy constructor clones the entries and marks them owned, so Clone needs no
    // further work.
    TFunctionsOperation(const TFunctionsOperation& other) = default;

    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double x) const override
    {
        const int count = m_functions.GetCount();
        if (count == 0)
            return 0.0;
        // With entries giving 5, empty and 2 the result is Op(5, 2); with empty, 3 and 4 it is
        // Op(Op(0, 3), 4).
        double value = m_functions[0] != nullptr ? m_functions[0]->Evaluate(x) : 0.0;
        for (int index = 1; index < count; ++index) {
            if (m_functions[index] != nullptr)
                value = Op(value, m_functions[index]->Evaluate(x));
        }
        return value;
    }
    TFunctionsOperation* Clone() const override { return new TFunctionsOperation(*this); }
};

} // namespace Vesk::Math
