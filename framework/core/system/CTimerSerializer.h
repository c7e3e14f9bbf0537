#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/core/core/IEnable.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/system/CTimerEntryIndex.h"
#include "framework/core/system/ITimerProvider.h"

namespace Vesk::System {

// Multiplexes many timers onto one timer of an underlying provider, on a 10 ms
// grid: periods are rounded up to multiples of 10 ms and the provider ticks at
// their greatest common divisor. It counts ticks, not time. Not locked: it is
// driven by, and changed on, its provider's thread; only Signal may come from
// any thread.
//
// Signalled timers are swept only at ticks after a Signal, so that a tick of a
// window whose values all stand still visits none of them. Each runs at most
// once a period: one signalled before its period has passed since it last ran
// waits for the tick at which it has. While it lists only signalled timers, its
// own tick is a signalled timer of the provider and Signal passes the signal on,
// so that a still window's thread is not woken at all; the ticks it counts are
// then those that ran.
class CTimerSerializer : private virtual Core::ICommand, public virtual ITimerProvider, public virtual Core::IEnable {
public:
    CTimerSerializer(ITimerProvider* provider, bool enabled);
    // Unregisters from the provider when registered.
    ~CTimerSerializer() override;

    CTimerSerializer(const CTimerSerializer&) = delete;
    CTimerSerializer& operator=(const CTimerSerializer&) = delete;

    void AddTimer(int periodMs, Core::ICommand* command) override;
    void AddSignalledTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand* command, bool deleteCommand) override;
    // Any thread, the audio thread too: no lock, no allocation (when the provider's Signal is so).
    void Signal() noexcept override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enableEventProvider; }

    void SetTimerProvider(ITimerProvider* provider);
    ITimerProvider* GetTimerProvider() const { return m_provider.load(); }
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
        int elapsedMs; // periodic entries: since the last run
        int periodMs;
        int64_t dueMs; // signalled entries: the serializer's time from which it may run again
    };
    // In the order they were added; walked by index, so that a tick visits them in one sweep. A
    // removed entry is left in place without its command until no tick runs and enough of them
    // gather, so that removing the thousands of a closing skin does not move the rest each time;
    // the index finds a command's first entry, so that a removal does not walk the list either.
    struct EntryList {
        std::vector<Entry> entries;
        CTimerEntryIndex index;
        std::size_t cursor = 0;  // during a tick: the next entry to visit
        std::size_t first = 0;   // the first entry that may still hold a command
        std::size_t removed = 0; // entries left without their command
        [[nodiscard]] bool HasLive() const { return entries.size() > removed; }
    };

    void Execute() override; // one tick of the underlying provider
    // Runs the entries for which due answers true; a command may add or remove entries, itself
    // included, so an entry is not touched after its command ran.
    template <class Due>
    void Sweep(EntryList& list, Due&& due);
    // The period of the removed entry, or 0 when command had none in list.
    static int RemoveFrom(EntryList& list, Core::ICommand* command, bool ticking);
    static void Append(EntryList& list, const Entry& entry);
    // Drops the removed entries once they are half of the list (or all of it); never during a tick.
    static void Compact(EntryList& list);
    void CountPeriod(int periodMs);
    void UncountPeriod(int periodMs);
    void UpdateBasePeriod();
    void SetBasePeriod(int basePeriod);
    // Only signalled entries are listed: the tick waits for a signal.
    [[nodiscard]] bool TicksOnSignal() const;

    EntryList m_periodic;
    EntryList m_signalledEntries;
    // The entries of both lists per period, so that a removal finds the new base from the few
    // periods in use instead of walking every entry.
    struct PeriodCount {
        int periodMs;
        std::size_t count;
    };
    std::vector<PeriodCount> m_periodCounts;
    std::atomic<bool> m_signalled{false};
    int64_t m_nowMs = 0; // the sum of the ticks' periods
    bool m_ticking = false;
    int m_basePeriod = -1;
    std::atomic<ITimerProvider*> m_provider; // read by Signal on any thread
    // The tick is registered as a signalled timer of the provider.
    std::atomic<bool> m_registeredSignalled{false};
    bool m_enabled;
    Core::CEventProvider m_enableEventProvider;
};

} // namespace Vesk::System
