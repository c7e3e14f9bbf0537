#pragma once

#include <atomic>

#include "framework/core/events/CEventProvider.h"
#include "framework/core/system/CCriticalSection.h"

namespace Vesk::System {

// An event provider usable from any thread. Registration, removal and whole notification passes
// run under the provider's recursive lock, which is held while the listeners run: a listener may
// add, remove or notify on the same provider from its own thread, while other threads wait until
// the pass ends. Destruction takes no lock. A provider without listeners has no pass to run: its
// Notify returns without taking the lock, so notifying from the audio thread costs one atomic read
// until someone listens.
class CMTEventProvider : public Core::CEventProvider {
public:
    CMTEventProvider() = default;
    ~CMTEventProvider() override = default;

    Entry* AddListener(Core::ICommand* command) override;
    void AddListenerRef(Core::ICommand& command) override;
    void RemoveListener(Core::ICommand*& command, bool deleteCommand) override;
    void RemoveListenerRef(Core::ICommand& command) override;
    void Notify() override;

private:
    // Under the lock, after every registration or removal.
    void UpdateHasListeners() { m_hasListeners.store(HasListeners(), std::memory_order_release); }

    CCriticalSection m_lock;
    std::atomic<bool> m_hasListeners{false};
};

} // namespace Vesk::System
