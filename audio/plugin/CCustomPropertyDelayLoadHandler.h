#pragma once

#include <memory>
#include <mutex>

#include "audio/plugin/IDelayedLoadValue.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/datamodel/TICaptureObjectFactory.h"

namespace Vesk::Audio::Plugin {

// One per input custom property of the internals: the completion that a delay-loaded value calls
// once it has finished loading; it sets the finished value on the property.
class CCustomPropertyDelayLoadHandler : public IDelayedLoadValue::CHandler {
public:
    using CFactory = DataModel::TICaptureValueFactory<const DataModel::Objects::IDynamicPropertyValue&>;

    CCustomPropertyDelayLoadHandler() = default;
    ~CCustomPropertyDelayLoadHandler() override = default;
    CCustomPropertyDelayLoadHandler(const CCustomPropertyDelayLoadHandler&) = delete;
    CCustomPropertyDelayLoadHandler& operator=(const CCustomPropertyDelayLoadHandler&) = delete;

    // Set-up only (and at teardown): the property the finished values go to; null detaches.
    void SetTargetFactory(CFactory* factory) { m_factory = factory; }
    // Set-up only: where the finished value is applied; null applies it on the calling thread.
    void SetThreadInvoker(System::IThreadInvoker* invoker) { m_invoker = invoker; }

    // The thread of the property's state change: registers with a newly created value, cancelling
    // the earlier registration; values without the delayed-load face get none.
    void RegisterWith(DataModel::Objects::IDynamicPropertyValue* value);
    // Cancels the registration, if any.
    void DropTicket() { m_ticket.reset(); }
    [[nodiscard]] bool HasTicket() const { return m_ticket != nullptr; }

    // Any thread (the value's loading machinery): takes the finished value (null for none). While
    // held, the value waits for ApplyHeld.
    void Execute(DataModel::Objects::IDynamicPropertyValue* value) override;

    // The thread of a state change: while a state change runs, finished values are held back and
    // applied when it ends, so that a value never lands in the middle of a state being read.
    void Hold();
    // Ends the hold and applies a value that finished during it.
    void ApplyHeld();

    [[nodiscard]] bool IsLoaded() const { return m_loaded; }
    // Notified after each completion.
    [[nodiscard]] Core::IEventProvider& GetLoadedEventProvider() { return m_loadedEvent; }

private:
    void Apply();

    CFactory* m_factory = nullptr;
    System::IThreadInvoker* m_invoker = nullptr;
    System::CMTEventProvider m_loadedEvent;
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> m_pending;
    std::unique_ptr<Core::IDestroy> m_ticket;
    bool m_loaded = false;
    std::mutex m_holdLock;
    bool m_held = false;
    bool m_completedWhileHeld = false;
};

} // namespace Vesk::Audio::Plugin
