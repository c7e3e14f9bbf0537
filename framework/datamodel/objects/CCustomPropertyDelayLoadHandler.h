#pragma once

#include <memory>

#include "framework/core/events/IEventProvider.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/IDelayLoadedPropertyValue.h"

namespace Vesk::DataModel::Objects {

// The completion through which a delay-loaded value reaches a writable custom property: the
// value calls Execute with its finished copy, on any thread; the copy is set on the property on
// the invoker's thread (at once when there is no invoker or the call comes on that thread), then
// the loaded event fires.
// Threads: construction, RegisterWith, Release and destruction on the property's (invoker's)
// thread; Execute on any thread. A completion posted before the handler is destroyed (the skin
// was unloaded meanwhile) finds the handler gone and does nothing: the posted command holds only
// the handler's shared state, which the destructor marks dead.
class CCustomPropertyDelayLoadHandler : public IDelayLoadedPropertyValue::CHandler {
public:
    // Neither is owned; both must outlive the handler. invoker may be null.
    CCustomPropertyDelayLoadHandler(ICaptureCustomProperty& property, System::IThreadInvoker* invoker);
    ~CCustomPropertyDelayLoadHandler() override;
    CCustomPropertyDelayLoadHandler(const CCustomPropertyDelayLoadHandler&) = delete;
    CCustomPropertyDelayLoadHandler& operator=(const CCustomPropertyDelayLoadHandler&) = delete;

    // The property's thread. Cancels the current registration, then registers with value when it
    // offers the delayed-load face (nothing else for a null value or one without the face).
    void RegisterWith(const IDynamicPropertyValue* value);
    // The property's thread. Cancels the current registration, if any.
    void Release();
    // The property's thread. Whether a registration is held.
    [[nodiscard]] bool IsRegistered() const;

    // Any thread. Takes the finished value over (null: loading failed; nothing is set).
    void Execute(IDynamicPropertyValue* value) override;

    // Any thread. Notified on the property's thread after each completion was applied.
    [[nodiscard]] Core::IEventProvider& GetLoadedEventProvider();

private:
    class CState;
    class CApplyCommand;

    std::shared_ptr<CState> m_state;
};

} // namespace Vesk::DataModel::Objects
