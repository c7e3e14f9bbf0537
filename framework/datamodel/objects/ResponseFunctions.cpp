/*
 * Picks a pair of shared functions by kind, one from position to value and one back. The instances
 * are fetched first, then a table indexed by kind pairs them up, and both output references are
 * set on every path.
 */
#include "framework/datamodel/objects/ResponseFunctions.h"

#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TFunction.h"

namespace Vesk::DataModel::Objects {

void GetResponseFunctions(int kind, const Math::IFunction*& positionToValue, const Math::IFunction*& valueToPosition)
{
    using L = Math::FunctionsLibrary;
    const Math::IFunction* identity = Math::TFunction<&L::Identity>::GetInstance();
    const Math::IFunction* log3 = Math::TFunction<&L::NormLog3>::GetInstance();
    const Math::IFunction* exp3 = Math::TFunction<&L::NormExp3>::GetInstance();
    const Math::IFunction* log2 = Math::TFunction<&L::NormLog2>::GetInstance();
    const Math::IFunction* exp2 = Math::TFunction<&L::NormExp2>::GetInstance();
    const Math::IFunction* log1 = Math::TFunction<&L::NormLog1>::GetInstance();
    const Math::IFunction* exp1 = Math::TFunction<&L::NormExp1>::GetInstance();
    const Math::IFunction* sqrt = Math::TFunction<&L::SquareRoot>::GetInstance();
    const Math::IFunction* square = Math::TFunction<&L::Square>::GetInstance();
    const Math::IFunction* log = Math::TFunction<&L::NormLog>::GetInstance();
    const Math::IFunction* exp = Math::TFunction<&L::NormExp>::GetInstance();
    struct CPair {
        const Math::IFunction* toValue;
        const Math::IFunction* toPosition;
    };
    // Rows k and 12 - k hold the same pair swapped: kind 4 goes to value by square root and back
    // by square, kind 8 the reverse. The two columns of a row must stay inverse to each other, or
    // a position would not survive the round trip.
    const CPair table[] = {
        {log3, exp3}, {log2, exp2},         {log1, exp1}, {identity, identity}, {sqrt, square},
        {log, exp},   {identity, identity}, {exp, log},   {square, sqrt},       {identity, identity},
        {exp1, log1}, {exp2, log2},         {exp3, log3},
    };
    // The table has 13 rows, so this check must change together with its size.
    if (kind < 0 || kind > 12) {
        positionToValue = identity;
        valueToPosition = identity;
        return;
    }
    positionToValue = table[kind].toValue;
    valueToPosition = table[kind].toPosition;
}

} // namespace Vesk::DataModel::Objects
