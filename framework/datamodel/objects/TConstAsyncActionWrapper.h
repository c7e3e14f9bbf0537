#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/core/ICapture.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/datamodel/objects/CActionInfo.h"
#include "framework/datamodel/objects/IAction.h"

namespace Vesk::DataModel::Objects {

// An action whose work runs later on an invoker's thread: Execute posts the action's own command
// and returns. The action counts as running from the first Execute until the last deferred run
// finished. With a capture bound, an Execute during a gesture nests one more capture, released
// after the deferred run, so that the work happens inside that gesture.
//
// The enable state comes from the target (reader, and its changed event relayed) or, without a
// reader, from the stored flag set by SetEnabled. Used on the invoker's thread; the target, the
// invoker and the capture must outlive the action. A run still queued when the action is
// destroyed does nothing.
template <class T>
class TConstAsyncActionWrapper : public virtual IAction {
public:
    using ExecuteMember = void (T::*)();
    using EnableReader = bool (T::*)() const;
    using EnableEventGetter = Core::IEventProvider& (T::*)();

    TConstAsyncActionWrapper(System::IThreadInvoker* invoker, T* target, ExecuteMember execute,
                             EnableReader enableReader = nullptr, EnableEventGetter enableEvent = nullptr,
                             Core::ICapture* capture = nullptr)
        : m_invoker(invoker), m_target(target), m_execute(execute), m_enableReader(enableReader), m_enableEvent(enableEvent),
          m_enableRelay(this, &TConstAsyncActionWrapper::RelayEnableChanged), m_capture(capture)
    {
        if (m_enableEvent != nullptr)
            (m_target->*m_enableEvent)().AddListenerRef(m_enableRelay);
    }
    TConstAsyncActionWrapper(const TConstAsyncActionWrapper&) = delete;
    TConstAsyncActionWrapper& operator=(const TConstAsyncActionWrapper&) = delete;
    ~TConstAsyncActionWrapper() override
    {
        if (m_enableEvent != nullptr)
            (m_target->*m_enableEvent)().RemoveListenerRef(m_enableRelay);
    }

    bool IsEnabled() const override
    {
        if (m_enableReader != nullptr)
            return (m_target->*m_enableReader)();
        return m_enabled;
    }
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enableChanged; }
    // Without a reader: stores the flag and announces a change.
    void SetEnabled(bool enabled) override
    {
        if (enabled == m_enabled)
            return;
        m_enabled = enabled;
        m_enableChanged.Notify();
    }
    bool IsRunning() const override { return m_pending != 0; }
    Core::IEventProvider& GetRunningChangedEvent() override { return m_runningChanged; }
    const IConstActionInfo& GetActionInfo() const override { return m_info; }

    // Any thread in principle; the counts are the invoker thread's.
    void Execute() override
    {
        if (m_pending++ == 0)
            m_runningChanged.Notify();
        if (m_capture != nullptr && m_capture->IsCapturing()) {
            ++m_captures;
            m_capture->BeginCapture();
        }
        auto run = std::make_unique<CDeferredRun>(m_self);
        if (m_invoker != nullptr && m_invoker->Post(run.get(), true))
            (void)run.release();
        else
            RunDeferred();
    }

    // The capture of the skin now loaded (null: none). Only while nothing is pending.
    void SetCapture(Core::ICapture* capture) { m_capture = capture; }
    [[nodiscard]] std::int32_t GetPendingCount() const { return m_pending; }
    IActionInfo& GetInfoRecord() { return m_info; }

private:
    // Posted for each execution (owned by the invoker); finds the action only while it lives.
    class CDeferredRun : public Core::ICommand {
    public:
        explicit CDeferredRun(const std::shared_ptr<TConstAsyncActionWrapper*>& action) : m_action(action) {}
        void Execute() override
        {
            if (const std::shared_ptr<TConstAsyncActionWrapper*> action = m_action.lock())
                (*action)->RunDeferred();
        }

    private:
        std::weak_ptr<TConstAsyncActionWrapper*> m_action;
    };

    void RunDeferred()
    {
        (m_target->*m_execute)();
        if (--m_pending == 0)
            m_runningChanged.Notify();
        if (m_capture != nullptr && m_captures > 0) {
            --m_captures;
            m_capture->EndCapture();
        }
    }
    void RelayEnableChanged() { m_enableChanged.Notify(); }

    CActionInfo m_info;
    System::IThreadInvoker* m_invoker;
    T* m_target;
    ExecuteMember m_execute;
    EnableReader m_enableReader;
    EnableEventGetter m_enableEvent;
    Core::CEventProvider m_enableChanged;
    Core::CEventProvider m_runningChanged;
    Core::TCommand<TConstAsyncActionWrapper> m_enableRelay;
    std::int32_t m_pending = 0;
    bool m_enabled = true;
    Core::ICapture* m_capture;
    std::int32_t m_captures = 0;
    std::shared_ptr<TConstAsyncActionWrapper*> m_self = std::make_shared<TConstAsyncActionWrapper*>(this);
};

} // namespace Vesk::DataModel::Objects
