#include "tests/support/CFakeTimerProvider.h"

#include <algorithm>

namespace Vesk::TestSupport {

void CFakeTimerProvider::AddTimer(int periodMs, Core::ICommand* command) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    ++m_AddCount;
    for (Timer& timer : m_Timers) {
        if (timer.command == command) {
            timer.periodMs = periodMs;
            return;
        }
    }
    m_Timers.push_back(Timer{command, periodMs});
}

void CFakeTimerProvider::RemoveTimer(Core::ICommand* command, bool deleteCommand) {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto found = std::find_if(m_Timers.begin(), m_Timers.end(),
                                  [command](const Timer& timer) { return timer.command == command; });
        if (found != m_Timers.end()) {
            m_Timers.erase(found);
            ++m_RemoveCount;
        }
    }
    if (deleteCommand)
        delete command;
}

void CFakeTimerProvider::Tick() {
    std::vector<Core::ICommand*> snapshot;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const Timer& timer : m_Timers)
            snapshot.push_back(timer.command);
    }
    for (Core::ICommand* command : snapshot) {
        bool registered = false;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            registered = std::any_of(m_Timers.begin(), m_Timers.end(),
                                     [command](const Timer& timer) { return timer.command == command; });
        }
        if (registered)
            command->Execute();
    }
}

int CFakeTimerProvider::GetPeriod(Core::ICommand* command) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (const Timer& timer : m_Timers)
        if (timer.command == command)
            return timer.periodMs;
    return -1;
}

int CFakeTimerProvider::GetTimerCount() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return static_cast<int>(m_Timers.size());
}

int CFakeTimerProvider::GetAddCount() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_AddCount;
}

int CFakeTimerProvider::GetRemoveCount() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_RemoveCount;
}

} // namespace Vesk::TestSupport
