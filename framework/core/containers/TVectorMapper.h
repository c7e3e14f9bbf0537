#pragma once
#include "framework/core/containers/IVector.h"
#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TDynamicVector.h"
#include "framework/core/core/TEqualOperatorCopier.h"

namespace Vesk::Containers {

// A vector assembled from elements of other vectors: item k is element items[k].index of the
// vector items[k].source. It owns only its item list; the sources must outlive every read.
// Routing code uses it to present a chosen set of channels as one stream vector without copying.
template <class T, class V = IVector<T>>
class TVectorMapper final : public virtual IVector<T> {
public:
    struct Item {
        V* source = nullptr;
        int index = 0;
    };

    int GetCount() const override { return m_items.GetCount(); }
    const T& GetAt(int index) const override
    {
        const Item& item = m_items[index];
        return static_cast<const V*>(item.source)->GetAt(item.index);
    }
    T& GetAt(int index) override
    {
        const Item& item = m_items[index];
        return item.source->GetAt(item.index);
    }

    // Existing items survive a resize; new ones refer to nothing until they are set.
    void SetCount(int count) { m_items.SetCount(count, false); }
    void SetItem(int index, V* source, int sourceIndex) { m_items[index] = Item{source, sourceIndex}; }
    const Item& GetItem(int index) const { return m_items[index]; }

private:
    Core::TDynamicVector<Item, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> m_items;
};

} // namespace Vesk::Containers
