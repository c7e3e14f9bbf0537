#include "framework/core/system/CTimerCommandAdapter.h"

namespace Vesk::System {

CTimerCommandAdapter::CTimerCommandAdapter(ITimerProvider* provider, Core::ICommand* command, bool owned)
    : m_Provider(provider), m_Command(command, owned) {
    m_TimerCommand = new Core::TCommand<CTimerCommandAdapter>(this, &CTimerCommandAdapter::OnTimer);
    if (m_Provider)
        m_Provider->AddTimer(m_RefreshTime, m_TimerCommand);
}

CTimerCommandAdapter::~CTimerCommandAdapter() {
    if (m_Provider)
        m_Provider->RemoveTimer(m_TimerCommand, true);
    else
        delete m_TimerCommand;
    m_TimerCommand = nullptr;
}

void CTimerCommandAdapter::Execute() { m_Pending.store(true, std::memory_order_release); }

void CTimerCommandAdapter::OnTimer() {
    if (m_Enabled.load() && m_Pending.exchange(false, std::memory_order_acq_rel)) {
        if (Core::ICommand* command = m_Command.Get())
            command->Execute();
    }
}

void CTimerCommandAdapter::SetRefreshTime(int milliseconds) {
    if (m_Provider)
        m_Provider->RemoveTimer(m_TimerCommand, true);
    else
        delete m_TimerCommand;
    m_TimerCommand = new Core::TCommand<CTimerCommandAdapter>(this, &CTimerCommandAdapter::OnTimer);
    if (m_Provider)
        m_Provider->AddTimer(milliseconds, m_TimerCommand);
    m_RefreshTime = milliseconds;
}

} // namespace Vesk::System
