#pragma once

#include "framework/core/containers/IConstIterator.h"
#include "framework/core/core/IValueChangedEventProvider.h"

namespace Vesk::DataModel::Objects {

// Aggregation functions of multiple parameter links: combine the values an iterator walks, in
// order. Comparisons read neighbours in order and fail at the first pair that fails (any
// comparison with NaN fails); a single value gives 1. "max" and "min" never let a NaN replace the
// running result, but a NaN first value stays the result; no values give 0.
using CValueIterator = Containers::IConstIterator<Core::TIConstValue<double>>;
using MuxFunction = double (*)(CValueIterator& values);

double MuxMax(CValueIterator& values);
double MuxMin(CValueIterator& values);
double MuxMean(CValueIterator& values);
double MuxNegMax(CValueIterator& values);
double MuxNegMin(CValueIterator& values);
double MuxNegMean(CValueIterator& values);
double MuxLess(CValueIterator& values);
double MuxLessOrEqual(CValueIterator& values);
double MuxGreater(CValueIterator& values);
double MuxGreaterOrEqual(CValueIterator& values);
double MuxEqual(CValueIterator& values);

// The function a skin names ("max", "-mean", "<=", ...), or null for an unknown text.
MuxFunction FindMuxFunction(const char* name);

} // namespace Vesk::DataModel::Objects
