#pragma once

#include "framework/core/events/CEventProvider.h"
#include "framework/core/system/CCriticalSection.h"

namespace Vesk::System {

// An event provider usable from any thread. Registration, removal and whole notification passes
// run under the provider's recursive lock, which is held while the listeners run: a listener may
// add, remove or notify on the same provider from its own thread, while other threads wait until
// the pass ends. Destruction takes no lock.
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
    CCriticalSection m_lock;
};

} // namespace Vesk::System
