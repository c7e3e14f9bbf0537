#pragma once
#include "framework/core/containers/IVector.h"
#include "framework/core/core/IRefCountItem.h"
#include "framework/core/core/RefCountItemPtr.h"
#include "framework/core/core/TDynamicVector.h"

namespace Vesk::Containers {

// A vector of references to shared holders: each slot keeps one reference to its item.
// New slots are unset and must be set before they are read.
template <class X>
class ValueVector : public virtual IValueVector<Core::IRefCountItem<X>&> {
public:
    using Item = Core::IRefCountItem<X>;

    int GetCount() const override { return m_items.GetCount(); }
    Item& GetAt(int index) const override { return *m_items[index].Get(); }
    // Takes the new reference before giving back the old one, so storing an item over
    // itself is safe.
    void SetAt(int index, Item& item) override { m_items[index].Set(&item); }
    // Step growth with shrinking allowed; on a reallocation the kept items move with their
    // reference and the others are released.
    void SetCount(int count) override { m_items.SetCount(count, true); }

private:
    Core::TDynamicVector<Core::RefCountItemPtr<X>, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> m_items;
};

} // namespace Vesk::Containers
