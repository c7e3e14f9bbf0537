/*
 * Collapses repeated notifications into a flag that a timer tick reads and clears before it runs
 * the command.
 */
#include "framework/core/system/CTimerCommandAdapter.h"

namespace Vesk::System {

CTimerCommandAdapter::CTimerCommandAdapter(ITimerProvider* provider, Core::ICommand* command, bool owned)
    : m_provider(provider), m_command(command, owned)
{
    m_timerCommand = new Core::TCommand<CTimerCommandAdapter>(this, &CTimerCommandAdapter::OnTimer);
    if (m_provider)
        m_provider->AddTimer(m_refreshTime, m_timerCommand);
}

CTimerCommandAdapter::~CTimerCommandAdapter()
{
    if (m_provider)
        m_provider->RemoveTimer(m_timerCommand, true);
    else
        delete m_timerCommand;
    m_timerCommand = nullptr;
}

void CTimerCommandAdapter::Execute()
{
    m_pending.store(true, std::memory_order_release);
}

void CTimerCommandAdapter::OnTimer()
{
    // While disabled the flag stays set, so the run comes at the first tick after enabling.
    // Clearing it before the run keeps a notification that arrives meanwhile for a later tick.
    // Three Execute calls between two ticks give one run.
    if (m_enabled.load() && m_pending.exchange(false, std::memory_order_acq_rel)) {
        if (Core::ICommand* command = m_command.Get())
            command->Execute();
    }
}

void CTimerCommandAdapter::SetRefreshTime(int milliseconds)
{
    if (m_provider)
        m_provider->RemoveTimer(m_timerCommand, true);
    else
        delete m_timerCommand;
    // The provider deleted the old command on removal, so the new registration needs a fresh one;
    // a pending run carries over to it.
    m_timerCommand = new Core::TCommand<CTimerCommandAdapter>(this, &CTimerCommandAdapter::OnTimer);
    if (m_provider)
        m_provider->AddTimer(milliseconds, m_timerCommand);
    m_refreshTime = milliseconds;
}

} // namespace Vesk::System
