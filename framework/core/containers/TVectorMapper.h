#pragma once
#include "framework/core/containers/IVector.h"
#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TDynamicVector.h"
#include "framework/core/core/TEqualOperatorCopier.h"

namespace Vesk::Containers {

// A vector assembled from elements of other vectors: item k is element items[k].index of the
// vector items[k].source. It owns only its item list; the sources must outlive every read.
// Routing code uses it to present a chosen set of channels as one stream vector without copying.
// An item set with SetResolvedItem keeps the element its source held then and reads it without
// asking the source again (one call instead of a call per level of nested maps); a copy of the
// mapper asks the sources again.
template <class T, class V = IVector<T>>
class TVectorMapper final : public virtual IVector<T> {
public:
    struct Item {
        V* source = nullptr;
        int index = 0;
        // The element itself, for an item set with SetResolvedItem.
        T* resolved = nullptr;
    };

    TVectorMapper() = default;
    TVectorMapper(const TVectorMapper& other) : m_items(other.m_items) { ForgetResolved(); }
    TVectorMapper& operator=(const TVectorMapper& other)
    {
        m_items = other.m_items;
        ForgetResolved();
        return *this;
    }
    ~TVectorMapper() override = default;

    int GetCount() const override { return m_items.GetCount(); }
    const T& GetAt(int index) const override
    {
        const Item& item = m_items[index];
        if (item.resolved != nullptr)
            return *item.resolved;
        return static_cast<const V*>(item.source)->GetAt(item.index);
    }
    T& GetAt(int index) override
    {
        const Item& item = m_items[index];
        if (item.resolved != nullptr)
            return *item.resolved;
        return item.source->GetAt(item.index);
    }

    // Existing items survive a resize; new ones refer to nothing until they are set.
    void SetCount(int count) { m_items.SetCount(count, false); }
    void SetItem(int index, V* source, int sourceIndex) { m_items[index] = Item{source, sourceIndex, nullptr}; }
    // SetItem that also takes the element the source holds now. For a caller that sets its items
    // again before the source can hold another element at sourceIndex (a map made for each block
    // over streams that change only at set-up): until then the item reads that element.
    void SetResolvedItem(int index, V* source, int sourceIndex)
    {
        m_items[index] = Item{source, sourceIndex, &source->GetAt(sourceIndex)};
    }
    // SetResolvedItem for a caller that reached the element itself (source->GetAt(sourceIndex)
    // without the call).
    void SetResolvedItem(int index, V* source, int sourceIndex, T& element)
    {
        m_items[index] = Item{source, sourceIndex, &element};
    }
    const Item& GetItem(int index) const { return m_items[index]; }

private:
    void ForgetResolved()
    {
        for (int i = 0; i < m_items.GetCount(); ++i)
            m_items[i].resolved = nullptr;
    }

    Core::TDynamicVector<Item, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> m_items;
};

} // namespace Vesk::Containers
