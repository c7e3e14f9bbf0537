#include "audio/plugin/CCustomPropertyDelayLoadHandler.h"

#include <functional>
#include <utility>

namespace Vesk::Audio::Plugin {

namespace {
// Posted to the invoker's thread, which deletes it after running it.
class CApplyCommand : public Core::ICommand {
public:
    explicit CApplyCommand(std::function<void()> apply) : m_apply(std::move(apply)) {}
    void Execute() override { m_apply(); }

private:
    std::function<void()> m_apply;
};
} // namespace

void CCustomPropertyDelayLoadHandler::RegisterWith(DataModel::Objects::IDynamicPropertyValue* value)
{
    m_ticket.reset();
    if (value == nullptr)
        return;
    auto* delayed = static_cast<IDelayedLoadValue*>(value->GetMember(IDelayedLoadValue::InterfaceId));
    if (delayed != nullptr)
        m_ticket.reset(delayed->RegisterLoadHandler(*this));
}

void CCustomPropertyDelayLoadHandler::Execute(DataModel::Objects::IDynamicPropertyValue* value)
{
    // A value this one replaces goes after the lock is released: destroying a slot's plug-in may
    // wait for a thread that is about to complete another load here.
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> replaced;
    {
        std::lock_guard<std::mutex> lock(m_holdLock);
        replaced = std::move(m_pending);
        m_pending.reset(value);
        if (m_held) {
            m_completedWhileHeld = true;
            return;
        }
    }
    if (m_invoker != nullptr && !m_invoker->IsInvokerThread()) {
        (void)m_invoker->Post(new CApplyCommand([this] { Apply(); }), true);
        return;
    }
    Apply();
}

void CCustomPropertyDelayLoadHandler::Hold()
{
    std::lock_guard<std::mutex> lock(m_holdLock);
    m_held = true;
}

void CCustomPropertyDelayLoadHandler::ApplyHeld()
{
    bool completed = false;
    {
        std::lock_guard<std::mutex> lock(m_holdLock);
        completed = m_completedWhileHeld;
        m_completedWhileHeld = false;
        m_held = false;
    }
    if (completed)
        Apply();
}

void CCustomPropertyDelayLoadHandler::Apply()
{
    m_ticket.reset();
    m_loaded = m_pending != nullptr;
    if (m_pending != nullptr) {
        // A detached handler drops the finished value.
        if (m_factory != nullptr)
            m_factory->SetValue(*m_pending);
        m_pending.reset();
    }
    m_loadedEvent.Notify();
}

} // namespace Vesk::Audio::Plugin
