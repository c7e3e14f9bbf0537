#include "tests/support/CFakeTimerProvider.h"

#include <algorithm>

namespace Vesk::TestSupport {

void CFakeTimerProvider::AddTimer(int periodMs, Core::ICommand* command)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_addCount;
    for (Timer& timer : m_timers) {
        if (timer.command == command) {
            timer.periodMs = periodMs;
            return;
        }
    }
    m_timers.push_back(Timer{command, periodMs});
}

void CFakeTimerProvider::RemoveTimer(Core::ICommand* command, bool deleteCommand)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found =
            std::find_if(m_timers.begin(), m_timers.end(), [command](const Timer& timer) { return timer.command == command; });
        if (found != m_timers.end()) {
            m_timers.erase(found);
            ++m_removeCount;
        }
    }
    if (deleteCommand)
        delete command;
}

void CFakeTimerProvider::Tick()
{
    std::vector<Core::ICommand*> snapshot;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Timer& timer : m_timers)
            snapshot.push_back(timer.command);
    }
    for (Core::ICommand* command : snapshot) {
        bool registered = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            registered =
                std::any_of(m_timers.begin(), m_timers.end(), [command](const Timer& timer) { return timer.command == command; });
        }
        if (registered)
            command->Execute();
    }
}

int CFakeTimerProvider::GetPeriod(Core::ICommand* command) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Timer& timer : m_timers)
        if (timer.command == command)
            return timer.periodMs;
    return -1;
}

int CFakeTimerProvider::GetTimerCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_timers.size());
}

int CFakeTimerProvider::GetAddCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_addCount;
}

int CFakeTimerProvider::GetRemoveCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_removeCount;
}

} // namespace Vesk::TestSupport
