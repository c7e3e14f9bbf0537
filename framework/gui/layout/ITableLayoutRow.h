#pragma once
// A row of a table layout, owned by its table. Main thread.

namespace Vesk::Layout {

class ITableLayoutRow {
public:
    // Removes (and deletes) the row from its table.
    virtual void Remove() = 0;
    virtual ~ITableLayoutRow() = default;
};

} // namespace Vesk::Layout
