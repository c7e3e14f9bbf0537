#pragma once
// A timer provider that ticks only when the test says so. Thread-safe, so a
// test may register from one thread and tick from another.
#include <mutex>
#include <vector>

#include "framework/core/events/ICommand.h"
#include "framework/core/system/ITimerProvider.h"

namespace Vesk::TestSupport {

class CFakeTimerProvider : public virtual System::ITimerProvider {
public:
    CFakeTimerProvider() = default;
    ~CFakeTimerProvider() override = default;

    void AddTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand* command, bool deleteCommand) override;

    // Runs every registered command once, in registration order; a command
    // removed by an earlier one in the same tick is not run.
    void Tick();
    void Tick(int count)
    {
        for (int i = 0; i < count; ++i)
            Tick();
    }

    // -1 when the command is not registered.
    int GetPeriod(Core::ICommand* command) const;
    int GetTimerCount() const;
    int GetAddCount() const;
    int GetRemoveCount() const;

private:
    struct Timer {
        Core::ICommand* command;
        int periodMs;
    };
    mutable std::mutex m_mutex;
    std::vector<Timer> m_timers;
    int m_addCount = 0;
    int m_removeCount = 0;
};

} // namespace Vesk::TestSupport
