#pragma once
// A skin collection reduced to its count and its two count events, for tests of what follows a
// collection's growth and shrinking (script proxies, the application script engine). ChangeCount
// fires count-changing with the new count, runs what the model does meanwhile (filing or removing
// the elements' objects), stores the count and fires count-changed. Test thread.
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgEventProvider.h"
#include "framework/datamodel/IConstCollection.h"

#include <functional>

namespace Vesk::TestSupport {

class CFakeCollection : public DataModel::IConstCollection {
public:
    explicit CFakeCollection(int count = 0) : m_count(count) {}

    int GetCount() const override { return m_count; }
    Core::TIArgEventProvider<int>& GetCountChangingEvent() override { return m_changing; }
    Core::IEventProvider& GetCountChangedEvent() override { return m_changed; }
    DataModel::ICollectionItem* GetItem(int) override { return nullptr; }
    bool Precompile() override { return true; }
    void Disconnect() override {}

    void ChangeCount(int count, const std::function<void()>& meanwhile = {})
    {
        m_changing.Notify(count);
        if (meanwhile)
            meanwhile();
        m_count = count;
        m_changed.Notify();
    }

    // Whether anything listens to either event.
    [[nodiscard]] bool HasListeners() const { return m_changing.HasListeners() || m_changed.HasListeners(); }

private:
    int m_count;
    Core::TArgEventProvider<int> m_changing;
    Core::CEventProvider m_changed;
};

} // namespace Vesk::TestSupport
