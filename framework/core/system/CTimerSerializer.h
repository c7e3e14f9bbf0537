#pragma once

#include <cstddef>
#include <vector>

#include "framework/core/core/IEnable.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/system/ITimerProvider.h"

namespace Vesk::System {

// Multiplexes many timers onto one timer of an underlying provider, on a 10 ms
// grid: periods are rounded up to multiples of 10 ms and the provider ticks at
// their greatest common divisor. It counts ticks, not time. Not locked: it is
// driven by, and changed on, its provider's thread.
class CTimerSerializer : private virtual Core::ICommand, public virtual ITimerProvider, public virtual Core::IEnable {
public:
    CTimerSerializer(ITimerProvider* provider, bool enabled);
    // Unregisters from the provider when registered.
    ~CTimerSerializer() override;

    CTimerSerializer(const CTimerSerializer&) = delete;
    CTimerSerializer& operator=(const CTimerSerializer&) = delete;

    void AddTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand* command, bool deleteCommand) override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enableEventProvider; }

    void SetTimerProvider(ITimerProvider* provider);
    ITimerProvider* GetTimerProvider() const { return m_provider; }
    // Restarts every timer's count.
    void ResetCounters();
    // The period the underlying provider ticks at; -1 without timers.
    int GetBasePeriod() const { return m_basePeriod; }
    // The command registered with the underlying provider.
    Core::ICommand* GetTickCommand() { return this; }

    // periodMs < 11 ? 10 : periodMs rounded up to a multiple of 10.
    static int RoundPeriod(int periodMs);

private:
    struct Entry {
        Core::ICommand* command;
        int elapsedMs;
        int periodMs;
    };

    void Execute() override; // one tick of the underlying provider
    void SetBasePeriod(int basePeriod);

    // In the order they were added; walked by index, so that a tick visits them in one sweep.
    std::vector<Entry> m_entries;
    std::size_t m_cursor = 0; // during a tick: the next entry to visit
    bool m_ticking = false;
    int m_basePeriod = -1;
    ITimerProvider* m_provider;
    bool m_enabled;
    Core::CEventProvider m_enableEventProvider;
};

} // namespace Vesk::System
