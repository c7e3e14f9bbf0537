#pragma once

#include "framework/core/containers/IVector.h"
#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/IRefCountItem.h"
#include "framework/core/core/RefCountItemPtr.h"
#include "framework/core/core/TDynamicVector.h"
#include "framework/core/core/TEqualOperatorCopier.h"

namespace Vesk::Audio::DSP {

// A list of shared holders, each entry one reference (or empty). Storing an item takes a
// reference; replacing or dropping an entry releases it. Copying a list shares the items.
template <class X>
class TRefCountValueVector : public Containers::IValueVector<Core::IRefCountItem<X>*> {
public:
    using Item = Core::IRefCountItem<X>;

    int GetCount() const override { return m_items.GetCount(); }
    Item* GetAt(int index) const override { return m_items[index].Get(); }
    void SetAt(int index, Item* item) override { m_items[index].Set(item); }
    // Dropped entries give their reference back at once; new entries are empty.
    void SetCount(int count) override
    {
        if (count < 0)
            count = 0;
        for (int i = count; i < m_items.GetCount(); ++i)
            m_items[i].Reset();
        m_items.SetCount(count, false);
    }
    // Adopts the caller's reference (for instance the count 1 of a new holder).
    void Attach(int index, Item* item) { m_items[index].Attach(item); }
    void Release(int index) { m_items[index].Reset(); }

private:
    Core::TDynamicVector<Core::RefCountItemPtr<X>, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> m_items;
};

} // namespace Vesk::Audio::DSP
