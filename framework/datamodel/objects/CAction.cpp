/*
 * Runs the held command and counts running work, so that nested executions and work outlasting
 * Execute share one running state.
 */
#include "framework/datamodel/objects/CAction.h"

namespace Vesk::DataModel::Objects {

CAction::CAction(Core::ICommand* command, bool owned) : m_command(command, owned) {}

CAction::~CAction() = default;

void CAction::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_enableChanged.Notify();
}

void CAction::Execute()
{
    Core::ICommand* command = m_command.Get();
    if (!m_enabled || command == nullptr)
        return;
    if (m_running++ == 0)
        m_runningChanged.Notify();
    command->Execute();
    // Work added during the command keeps the count above 0: 1, then 2 by AddRunningWork(1), 1
    // here without an event, and 0 with the event at AddRunningWork(-1).
    if (--m_running == 0)
        m_runningChanged.Notify();
}

void CAction::AddRunningWork(std::int32_t delta)
{
    const std::int32_t before = m_running;
    m_running += delta;
    if ((before == 0) != (m_running == 0))
        m_runningChanged.Notify();
}

void CAction::Disconnect()
{
    m_command.Set(nullptr, false);
}

void CAction::SetCommand(Core::ICommand* command, bool owned)
{
    m_command.Set(command, owned);
}

} // namespace Vesk::DataModel::Objects
