#include "framework/datamodel/CProxyTimer.h"

#include <atomic>

namespace Vesk::DataModel {

// The running ticks and the retirement in one atomic word, so that a tick costs two atomic steps
// and no lock: the target is fixed at construction and never run once the command is retired.
class CProxyTimer::CTickCommand : public Core::ICommand {
public:
    explicit CTickCommand(Core::ICommand* target) : m_target(target) {}

    // On the provider's thread.
    void Execute() override
    {
        if ((m_state.fetch_add(kRunning, std::memory_order_acquire) & kRetired) == 0)
            m_target->Execute();
        // The owner may be gone now: only this command's own state is touched from here on.
        if (m_state.fetch_sub(kRunning, std::memory_order_acq_rel) == (kRunning | kRetired))
            delete this;
    }

    // Cuts the command from its owner; deletes it unless a tick is running, which then does.
    // From the owner's thread, after the command was removed from the provider.
    void Retire()
    {
        if (m_state.fetch_or(kRetired, std::memory_order_acq_rel) == 0)
            delete this;
    }

private:
    static constexpr unsigned kRetired = 1;
    static constexpr unsigned kRunning = 2; // one running tick

    Core::ICommand* const m_target;
    std::atomic<unsigned> m_state{0};
};

CProxyTimer::CProxyTimer(System::ITimerProvider& provider, Core::ICommand& onTick, int periodMs, bool signalled)
    : m_provider(&provider), m_onTick(&onTick), m_period(periodMs), m_signalled(signalled)
{
    Register(m_period);
}

CProxyTimer::~CProxyTimer()
{
    Retire();
}

void CProxyTimer::Register(int periodMs)
{
    m_command = new CTickCommand(m_onTick);
    if (m_signalled) {
        m_provider->AddSignalledTimer(periodMs, m_command);
        // What was signalled for the command just retired is now the new one's to take over.
        m_provider->Signal();
    } else {
        m_provider->AddTimer(periodMs, m_command);
    }
}

void CProxyTimer::SetPeriod(int periodMs)
{
    Retire();
    Register(periodMs);
    m_period = periodMs;
}

void CProxyTimer::SetSignalled(bool signalled)
{
    if (signalled == m_signalled)
        return;
    Retire();
    m_signalled = signalled;
    Register(m_period);
}

Core::ICommand* CProxyTimer::GetCommand() const
{
    return m_command;
}

void CProxyTimer::Retire()
{
    if (m_command == nullptr)
        return;
    CTickCommand* command = m_command;
    m_command = nullptr;
    m_provider->RemoveTimer(command, false);
    command->Retire();
}

} // namespace Vesk::DataModel
