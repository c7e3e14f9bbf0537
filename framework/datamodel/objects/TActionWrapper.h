/*
 * Adapts a member function of a target to the action interface, with enable and running
 * notifications. Execute calls the member between two changes of a running count. The enable state
 * is a stored flag that the optional reader refreshes and the optional writer passes on to the
 * target. A relay command, added to the target's event on construction and removed on destruction,
 * forwards the target's changes to the wrapper's own listeners.
 */
#pragma once

#include <cstdint>

#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/objects/CActionInfo.h"
#include "framework/datamodel/objects/IAction.h"

namespace Vesk::DataModel::Objects {

// An action that runs a member of a target object and may take its enable state from the target
// (a reader, the target's enable-changed event and a writer, each optional). A disabled wrapper
// still runs. Single-threaded; the target must outlive the wrapper.
template <class T>
class TActionWrapper : public virtual IAction {
public:
    using ExecuteMember = void (T::*)();
    using EnableReader = bool (T::*)() const;
    using EnableEventGetter = Core::IEventProvider& (T::*)() const;
    // For targets whose event getter is not const (the history managers' state events).
    using MutableEnableEventGetter = Core::IEventProvider& (T::*)();
    using EnableWriter = void (T::*)(bool);

    TActionWrapper(T* target, ExecuteMember execute, EnableReader enableReader = nullptr, EnableEventGetter enableEvent = nullptr,
                   EnableWriter enableWriter = nullptr)
        : m_execute(target, execute), m_enableReader(enableReader), m_enableEvent(enableEvent), m_enableWriter(enableWriter),
          m_enableRelay(this, &TActionWrapper::RelayEnableChanged)
    {
        if (m_enableEvent != nullptr)
            (Target()->*m_enableEvent)().AddListenerRef(m_enableRelay);
    }
    // Delegates with a null const getter, so at most one of the two getters is set and the relay
    // is added once. The cast is needed because a bare nullptr would fit both constructors.
    TActionWrapper(T* target, ExecuteMember execute, EnableReader enableReader, MutableEnableEventGetter enableEvent,
                   EnableWriter enableWriter = nullptr)
        : TActionWrapper(target, execute, enableReader, static_cast<EnableEventGetter>(nullptr), enableWriter)
    {
        m_mutableEnableEvent = enableEvent;
        if (m_mutableEnableEvent != nullptr)
            (Target()->*m_mutableEnableEvent)().AddListenerRef(m_enableRelay);
    }
    // The relay is bound to this object and registered with the target's event, so a memberwise
    // copy would not be subscribed correctly.
    TActionWrapper(const TActionWrapper&) = delete;
    TActionWrapper& operator=(const TActionWrapper&) = delete;

    bool IsEnabled() const override
    {
        // Refreshes the flag that SetEnabled compares with, which is why m_enabled is mutable.
        if (m_enableReader != nullptr)
            m_enabled = (Target()->*m_enableReader)();
        return m_enabled;
    }
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enableChanged; }
    ~TActionWrapper() override
    {
        if (m_enableEvent != nullptr)
            (Target()->*m_enableEvent)().RemoveListenerRef(m_enableRelay);
        if (m_mutableEnableEvent != nullptr)
            (Target()->*m_mutableEnableEvent)().RemoveListenerRef(m_enableRelay);
    }
    bool IsRunning() const override { return m_running != 0; }
    Core::IEventProvider& GetRunningChangedEvent() override { return m_runningChanged; }
    const IConstActionInfo& GetActionInfo() const override { return m_info; }
    void SetEnabled(bool enabled) override
    {
        if (enabled == m_enabled)
            return;
        // Stored before the writer runs, so that without a reader, listeners reached through the
        // relay during that call already see the new state.
        m_enabled = enabled;
        if (m_enableWriter != nullptr) {
            (Target()->*m_enableWriter)(enabled);
            // The target's own event reaches the listeners through the relay.
            if (m_enableEvent != nullptr || m_mutableEnableEvent != nullptr)
                return;
        }
        m_enableChanged.Notify();
    }
    void Execute() override
    {
        // Counts nesting: if the member executes this action again, the count goes 1, 2, 1 and
        // listeners hear only the outer steps from 0 to 1 and from 1 to 0.
        if (m_running++ == 0)
            m_runningChanged.Notify();
        m_execute.Execute();
        if (--m_running == 0)
            m_runningChanged.Notify();
    }

    IActionInfo& GetInfoRecord() { return m_info; }

private:
    // The target pointer is kept only inside the command.
    T* Target() const { return m_execute.GetTarget(); }
    void RelayEnableChanged() { m_enableChanged.Notify(); }

    CActionInfo m_info;
    Core::TCommand<T> m_execute;
    EnableReader m_enableReader;
    EnableEventGetter m_enableEvent;
    MutableEnableEventGetter m_mutableEnableEvent = nullptr;
    EnableWriter m_enableWriter;
    Core::CEventProvider m_enableChanged;
    Core::CEventProvider m_runningChanged;
    Core::TCommand<TActionWrapper> m_enableRelay;
    mutable bool m_enabled = true;
    std::int32_t m_running = 0;
};

} // namespace Vesk::DataModel::Objects
