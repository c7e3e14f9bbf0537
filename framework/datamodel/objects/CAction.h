#pragma once

#include <cstdint>

#include "framework/core/core/TOwnership.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/objects/CActionInfo.h"
#include "framework/datamodel/objects/IAction.h"

namespace Vesk::DataModel::Objects {

// An action that runs a command it holds (owned or not). Single-threaded.
class CAction : public virtual IConstActionWrapper {
public:
    explicit CAction(Core::ICommand* command = nullptr, bool owned = false);
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enableChanged; }
    ~CAction() override;
    bool IsRunning() const override { return m_running != 0; }
    Core::IEventProvider& GetRunningChangedEvent() override { return m_runningChanged; }
    const IConstActionInfo& GetActionInfo() const override { return m_info; }
    void SetEnabled(bool enabled) override;
    // Nothing when disabled or without a command. Running-changed fires before and after the
    // outermost execution only.
    void Execute() override;
    // Destroys an owned command and forgets it: later executions do nothing.
    void Disconnect() override;

    void SetCommand(Core::ICommand* command, bool owned);
    // The record, for the creator that names the action.
    IActionInfo& GetInfoRecord() { return m_info; }

protected:
    // Work of the action that goes on after Execute returned (an action that finishes later):
    // +1 when such work starts, -1 when it ends. The action runs while the count is not 0, and
    // running-changed fires when the count leaves 0 and when it comes back to it.
    void AddRunningWork(std::int32_t delta);

private:
    CActionInfo m_info;
    std::int32_t m_running = 0;
    Core::CEventProvider m_runningChanged;
    Core::TOwnership<Core::ICommand> m_command;
    Core::CEventProvider m_enableChanged;
    bool m_enabled = true;
};

} // namespace Vesk::DataModel::Objects
