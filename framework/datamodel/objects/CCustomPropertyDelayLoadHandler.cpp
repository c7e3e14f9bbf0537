#include "framework/datamodel/objects/CCustomPropertyDelayLoadHandler.h"

#include <mutex>
#include <utility>

#include "framework/core/system/CMTEventProvider.h"

namespace Vesk::DataModel::Objects {

// What a posted completion needs, shared with it so that it outlives the handler: the handler
// marks it dead when destroyed, and a completion that arrives later finds nothing to do.
class CCustomPropertyDelayLoadHandler::CState {
public:
    CState(ICaptureCustomProperty& property, System::IThreadInvoker* invoker) : m_property(&property), m_invoker(invoker) {}

    // Any thread: keeps the finished value until Apply.
    void Store(IDynamicPropertyValue* value)
    {
        std::lock_guard<std::mutex> const lock(m_lock);
        m_pending.reset(value);
        m_hasPending = m_alive;
        if (!m_alive)
            m_pending.reset();
    }

    // The property's thread: sets the value stored last, once; nothing when the handler is gone
    // or the registration changed since.
    void Apply()
    {
        std::unique_ptr<IDynamicPropertyValue> value;
        std::unique_ptr<Core::IDestroy> registration;
        {
            std::lock_guard<std::mutex> const lock(m_lock);
            if (!m_alive || !m_hasPending)
                return;
            m_hasPending = false;
            value = std::move(m_pending);
            registration = std::move(m_registration);
        }
        registration.reset();
        if (value)
            m_property->SetValue(*value);
        m_loadedEvent.Notify();
    }

    // The property's thread: replaces the registration; a value stored for the previous one is
    // dropped. The old registration is released outside the lock (its value may be calling in).
    void Replace(Core::IDestroy* registration, bool alive)
    {
        std::unique_ptr<Core::IDestroy> old;
        std::unique_ptr<IDynamicPropertyValue> dropped;
        {
            std::lock_guard<std::mutex> const lock(m_lock);
            old = std::move(m_registration);
            m_registration.reset(registration);
            dropped = std::move(m_pending);
            m_hasPending = false;
            m_alive = alive;
        }
    }

    bool IsRegistered()
    {
        std::lock_guard<std::mutex> const lock(m_lock);
        return m_registration != nullptr;
    }

    System::IThreadInvoker* GetInvoker() const { return m_invoker; }
    Core::IEventProvider& GetLoadedEventProvider() { return m_loadedEvent; }

private:
    ICaptureCustomProperty* m_property;
    System::IThreadInvoker* m_invoker;
    System::CMTEventProvider m_loadedEvent;
    std::mutex m_lock;
    bool m_alive = true;
    bool m_hasPending = false;
    std::unique_ptr<IDynamicPropertyValue> m_pending;
    std::unique_ptr<Core::IDestroy> m_registration;
};

// Posted to the invoker, which owns it: applies the stored value on the invoker's thread.
class CCustomPropertyDelayLoadHandler::CApplyCommand : public Core::ICommand {
public:
    explicit CApplyCommand(std::shared_ptr<CState> state) : m_state(std::move(state)) {}
    void Execute() override { m_state->Apply(); }

private:
    std::shared_ptr<CState> m_state;
};

CCustomPropertyDelayLoadHandler::CCustomPropertyDelayLoadHandler(ICaptureCustomProperty& property,
                                                                 System::IThreadInvoker* invoker)
    : m_state(std::make_shared<CState>(property, invoker))
{
}

CCustomPropertyDelayLoadHandler::~CCustomPropertyDelayLoadHandler()
{
    m_state->Replace(nullptr, false);
}

void CCustomPropertyDelayLoadHandler::RegisterWith(const IDynamicPropertyValue* value)
{
    Release();
    if (value == nullptr)
        return;
    auto* delayed = static_cast<IDelayLoadedPropertyValue*>(
        const_cast<IDynamicPropertyValue*>(value)->GetMember(IDelayLoadedPropertyValue::InterfaceId));
    if (delayed != nullptr)
        m_state->Replace(delayed->RegisterLoadHandler(*this), true);
}

void CCustomPropertyDelayLoadHandler::Release()
{
    m_state->Replace(nullptr, true);
}

bool CCustomPropertyDelayLoadHandler::IsRegistered() const
{
    return m_state->IsRegistered();
}

void CCustomPropertyDelayLoadHandler::Execute(IDynamicPropertyValue* value)
{
    m_state->Store(value);
    System::IThreadInvoker* invoker = m_state->GetInvoker();
    if (invoker != nullptr && !invoker->IsInvokerThread()) {
        (void)invoker->Post(new CApplyCommand(m_state), true); // a refused command is dropped by the invoker
        return;
    }
    m_state->Apply();
}

Core::IEventProvider& CCustomPropertyDelayLoadHandler::GetLoadedEventProvider()
{
    return m_state->GetLoadedEventProvider();
}

} // namespace Vesk::DataModel::Objects
