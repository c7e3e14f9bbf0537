#pragma once
// Filling a lookup table by hand, for tests that need a table of known values.
#include <initializer_list>

namespace Vesk::TestSupport {

// Sets table to the values, evenly spread over [min, max], with its guard entries written.
template <class Table>
void FillLookupTable(Table& table, typename Table::ValueType min, typename Table::ValueType max,
                     std::initializer_list<typename Table::ValueType> values)
{
    table.SetMin(min);
    table.SetMax(max);
    table.SetCount(static_cast<int>(values.size()));
    int i = 0;
    for (auto v : values)
        table.GetValues()[i++] = v;
    table.WriteGuards();
}

} // namespace Vesk::TestSupport
