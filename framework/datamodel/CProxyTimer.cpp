#include "framework/datamodel/CProxyTimer.h"

namespace Vesk::DataModel {

class CProxyTimer::CTickCommand : public Core::ICommand {
public:
    explicit CTickCommand(Core::ICommand* target) : m_target(target) {}

    void Execute() override
    {
        Core::ICommand* target = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (m_target == nullptr)
                return;
            target = m_target;
            ++m_running;
        }
        target->Execute();
        // The owner may be gone now: only this command's own state is touched from here on.
        bool orphaned = false;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            orphaned = --m_running == 0 && m_retired;
        }
        if (orphaned)
            delete this;
    }

    // Cuts the command from its owner; deletes it unless a tick is running, which then does.
    void Retire()
    {
        bool deleteNow = false;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_target = nullptr;
            m_retired = true;
            deleteNow = m_running == 0;
        }
        if (deleteNow)
            delete this;
    }

private:
    std::mutex m_mutex;
    Core::ICommand* m_target;
    int m_running = 0;
    bool m_retired = false;
};

CProxyTimer::CProxyTimer(System::ITimerProvider& provider, Core::ICommand& onTick, int periodMs)
    : m_provider(&provider), m_onTick(&onTick), m_period(periodMs)
{
    m_command = new CTickCommand(m_onTick);
    m_provider->AddTimer(m_period, m_command);
}

CProxyTimer::~CProxyTimer()
{
    Retire();
}

void CProxyTimer::SetPeriod(int periodMs)
{
    Retire();
    m_command = new CTickCommand(m_onTick);
    m_provider->AddTimer(periodMs, m_command);
    m_period = periodMs;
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
