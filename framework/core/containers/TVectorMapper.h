#pragma once
#include <cstdint>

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
// A reader that kept what a map's items resolved to (a map made from this one) may keep it while
// the map's count and change count stay: the change count moves whenever an item is set to
// another one or the items move to new storage, never for a write of what an item already holds.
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
        ++m_changes;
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
    void SetCount(int count)
    {
        const Item* storage = m_items.GetItems();
        m_items.SetCount(count, false);
        if (m_items.GetItems() == storage)
            return;
        ++m_changes;
        m_unresolved = CountUnresolved();
    }
    void SetItem(int index, V* source, int sourceIndex) { Write(index, Item{source, sourceIndex, nullptr}); }
    // SetItem that also takes the element the source holds now. For a caller that sets its items
    // again before the source can hold another element at sourceIndex (a map made for each block
    // over streams that change only at set-up): until then the item reads that element.
    void SetResolvedItem(int index, V* source, int sourceIndex)
    {
        Write(index, Item{source, sourceIndex, &source->GetAt(sourceIndex)});
    }
    // SetResolvedItem for a caller that reached the element itself (source->GetAt(sourceIndex)
    // without the call).
    void SetResolvedItem(int index, V* source, int sourceIndex, T& element) { Write(index, Item{source, sourceIndex, &element}); }
    const Item& GetItem(int index) const { return m_items[index]; }
    // Moves whenever an item changes or the items move (see the class comment).
    [[nodiscard]] uint32_t GetChanges() const noexcept { return m_changes; }
    // Every item was set with SetResolvedItem (those kept beyond the count too): the elements
    // the map reads are those its items hold, whatever their sources hold since.
    [[nodiscard]] bool HoldsElementsOnly() const noexcept { return m_unresolved == 0; }
    // The items' storage (moves only when the count outgrows it).
    [[nodiscard]] const void* GetStorage() const noexcept { return m_items.GetItems(); }

private:
    void Write(int index, const Item& item)
    {
        Item& current = m_items[index];
        if (current.source == item.source && current.index == item.index && current.resolved == item.resolved)
            return;
        m_unresolved += (item.resolved == nullptr ? 1 : 0) - (current.resolved == nullptr ? 1 : 0);
        current = item;
        ++m_changes;
    }
    // Items of the storage that hold no element.
    int CountUnresolved() const
    {
        const Item* items = m_items.GetItems();
        int unresolved = 0;
        for (int i = 0; i < m_items.GetCapacity(); ++i)
            unresolved += items[i].resolved == nullptr ? 1 : 0;
        return unresolved;
    }
    void ForgetResolved()
    {
        for (int i = 0; i < m_items.GetCount(); ++i)
            m_items[i].resolved = nullptr;
        m_unresolved = CountUnresolved();
    }

    Core::TDynamicVector<Item, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> m_items;
    uint32_t m_changes = 0;
    // Items of the storage (below the count or kept beyond it) that hold no element.
    int m_unresolved = 0;
};

} // namespace Vesk::Containers
