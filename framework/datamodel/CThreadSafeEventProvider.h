#pragma once

#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"

namespace Vesk::System {
class IThreadInvoker;
}

namespace Vesk::DataModel {

// An event provider whose listeners always run on the thread of one invoker: a notification on
// that thread runs them at once, one from any other thread posts the provider's own notification
// command to the invoker (one post a notification; the listeners run once per post). Listeners
// are added and removed on the invoker's thread. The invoker must outlive the provider and must
// have dropped or run every posted notification before the provider is destroyed.
class CThreadSafeEventProvider : public Core::CEventProvider {
public:
    // invoker may be null: every notification then runs at once on the calling thread.
    explicit CThreadSafeEventProvider(System::IThreadInvoker* invoker);
    CThreadSafeEventProvider(const CThreadSafeEventProvider&) = delete;
    CThreadSafeEventProvider& operator=(const CThreadSafeEventProvider&) = delete;
    ~CThreadSafeEventProvider() override = default;

    // Any thread.
    void Notify() override;

private:
    // Invoker's thread.
    void NotifyHere();

    System::IThreadInvoker* m_invoker;
    Core::TCommand<CThreadSafeEventProvider> m_notifyCommand;
};

} // namespace Vesk::DataModel
