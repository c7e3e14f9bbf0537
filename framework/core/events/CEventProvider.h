#pragma once

#include "framework/core/events/IEventProvider.h"
#include "framework/core/events/TListenerList.h"

namespace Vesk::Core {

// The plain, single-threaded event provider.
// Re-entry rules: an entry is never re-entered (nested passes skip a running entry); a listener may
// add or remove entries, itself included; an entry added during a pass runs in it when it lands
// after the pass's position; a Notify from inside a listener walks the whole list again and the
// interrupted pass ends when it returns (the position is shared by nested passes).
class CEventProvider : public IEventProvider, public virtual INotify {
public:
    CEventProvider() = default;
    CEventProvider(CEventProvider const&) = delete;
    CEventProvider& operator=(CEventProvider const&) = delete;

    Entry* AddListener(ICommand* command) override;
    void AddListenerRef(ICommand& command) override;
    void RemoveListener(ICommand*& command, bool deleteCommand) override;
    void RemoveListenerRef(ICommand& command) override;
    // Frees the entries; the commands stay with their owners.
    ~CEventProvider() override;
    void Notify() override;

    // A disabled provider's Notify does nothing; its listeners stay registered.
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // True while at least one listener is registered (entries removed during a pass do not count).
    [[nodiscard]] bool HasListeners() const { return !m_listeners.IsEmpty(); }

private:
    using List = TListenerList<ICommand>;

    void RemoveFirstEntryOf(ICommand const& command);

    List m_listeners;
    // The index of the entry the running pass visits next (kEnd: none); shared by nested passes.
    uint32_t m_cursor = List::kEnd;
    bool m_enabled = true;
};

} // namespace Vesk::Core
