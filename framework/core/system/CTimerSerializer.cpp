/*
 * Drives two lists of timers from one tick registered with a provider. Adding or removing a timer
 * updates its list, the per-period counts and then the base period, and SetBasePeriod registers
 * the tick again when the base or the kind of tick changes. A tick enters Execute, which advances
 * m_nowMs by the base, sweeps the periodic entries, and sweeps the signalled ones if the signal
 * flag is set. Commands may change the lists during a sweep, so a removal then only blanks its
 * entry, and compaction waits until the tick ends.
 */
#include "framework/core/system/CTimerSerializer.h"

#include <numeric>

namespace Vesk::System {

namespace {

constexpr std::size_t kPrefetchAhead = 4;

} // namespace

CTimerSerializer::CTimerSerializer(ITimerProvider* provider, bool enabled) : m_provider(provider), m_enabled(enabled) {}

CTimerSerializer::~CTimerSerializer()
{
    if (ITimerProvider* provider = m_provider.load(); m_enabled && m_basePeriod > 0 && provider)
        provider->RemoveTimer(this, false);
}

int CTimerSerializer::RoundPeriod(int periodMs)
{
    // 10 and below give 10, 11 gives 20, and 20 stays 20.
    return periodMs < 11 ? 10 : ((periodMs + 9) / 10) * 10;
}

void CTimerSerializer::SetBasePeriod(int basePeriod)
{
    // A registered tick is registered again when its kind changes too.
    const bool kindChanged =
        m_enabled && m_basePeriod > 0 && m_provider.load() != nullptr && TicksOnSignal() != m_registeredSignalled.load();
    if (basePeriod == m_basePeriod && !kindChanged)
        return;
    // Set before switching off and on, since SetEnabled registers the tick with m_basePeriod.
    m_basePeriod = basePeriod;
    if (m_enabled) {
        // Re-register so that the provider ticks at the new base.
        SetEnabled(false);
        SetEnabled(true);
    }
}

void CTimerSerializer::AddTimer(int periodMs, Core::ICommand* command)
{
    const int period = RoundPeriod(periodMs);
    Append(m_periodic, Entry{command, 0, period, 0});
    CountPeriod(period);
    // The entry is listed first because SetBasePeriod looks at the lists to choose the kind of
    // tick. A base of 40 joined by a period of 60 becomes 20.
    SetBasePeriod(m_basePeriod < 0 ? period : std::gcd(m_basePeriod, period));
}

void CTimerSerializer::AddSignalledTimer(int periodMs, Core::ICommand* command)
{
    const int period = RoundPeriod(periodMs);
    Append(m_signalledEntries, Entry{command, 0, period, m_nowMs + period});
    CountPeriod(period);
    SetBasePeriod(m_basePeriod < 0 ? period : std::gcd(m_basePeriod, period));
}

void CTimerSerializer::Append(EntryList& list, const Entry& entry)
{
    if (entry.command != nullptr)
        list.index.Add(entry.command, static_cast<uint32_t>(list.entries.size()));
    list.entries.push_back(entry);
}

int CTimerSerializer::RemoveFrom(EntryList& list, Core::ICommand* command, bool ticking)
{
    if (command == nullptr)
        return 0;
    const uint32_t at = list.index.FirstOf(command);
    if (at == CTimerEntryIndex::kNone)
        return 0;
    Entry& entry = list.entries[at];
    const int period = entry.periodMs;
    entry.command = nullptr;
    ++list.removed;
    uint32_t next = at + 1;
    // Asked before RemoveFirst lowers the count. A count above one guarantees that the walk meets
    // another entry: in the list A, B, A, removing A finds next = 2.
    if (list.index.CountOf(command) > 1) {
        while (list.entries[next].command != command)
            ++next;
    }
    list.index.RemoveFirst(command, next);
    while (list.first < list.entries.size() && list.entries[list.first].command == nullptr)
        ++list.first;
    if (!ticking)
        Compact(list);
    return period;
}

void CTimerSerializer::Compact(EntryList& list)
{
    // 100 entries with 49 removed are left alone (98 < 100); one more removal lets them be
    // compacted.
    if (list.removed == 0 || (list.HasLive() && list.removed * 2 < list.entries.size()))
        return;
    std::size_t kept = 0;
    for (std::size_t at = 0; at < list.entries.size(); ++at) {
        const Entry& entry = list.entries[at];
        if (entry.command == nullptr)
            continue;
        // Going upwards, an entry lands at or below its own position, so a later entry of the same
        // command cannot match the position just stored as its first.
        list.index.Moved(entry.command, static_cast<uint32_t>(at), static_cast<uint32_t>(kept));
        list.entries[kept++] = entry;
    }
    list.entries.resize(kept);
    list.removed = 0;
    list.first = 0;
}

void CTimerSerializer::CountPeriod(int periodMs)
{
    for (PeriodCount& counted : m_periodCounts) {
        if (counted.periodMs == periodMs) {
            ++counted.count;
            return;
        }
    }
    m_periodCounts.push_back(PeriodCount{periodMs, 1});
}

void CTimerSerializer::UncountPeriod(int periodMs)
{
    for (std::size_t at = 0; at < m_periodCounts.size(); ++at) {
        if (m_periodCounts[at].periodMs != periodMs)
            continue;
        if (--m_periodCounts[at].count == 0)
            m_periodCounts.erase(m_periodCounts.begin() + static_cast<std::ptrdiff_t>(at));
        return;
    }
}

void CTimerSerializer::RemoveTimer(Core::ICommand* command, bool deleteCommand)
{
    if (!command)
        return;
    int period = RemoveFrom(m_periodic, command, m_ticking);
    // Zero is free to mean no entry, as rounded periods are at least 10.
    if (period == 0)
        period = RemoveFrom(m_signalledEntries, command, m_ticking);
    if (period != 0)
        UncountPeriod(period);
    if (deleteCommand)
        delete command;
    UpdateBasePeriod();
}

void CTimerSerializer::UpdateBasePeriod()
{
    if (!m_periodic.HasLive() && !m_signalledEntries.HasLive()) {
        if (ITimerProvider* provider = m_provider.load(); m_basePeriod > 0 && m_enabled && provider)
            provider->RemoveTimer(this, false);
        m_registeredSignalled.store(false);
        m_basePeriod = -1;
        return;
    }
    int base = 0;
    // gcd(0, x) is x, so the first period starts the base. With 20, 30 and 40 the base is 10; when
    // the last 30 goes it becomes 20.
    for (const PeriodCount& counted : m_periodCounts)
        base = std::gcd(base, counted.periodMs);
    SetBasePeriod(base < 11 ? 10 : base);
}

bool CTimerSerializer::TicksOnSignal() const
{
    return !m_periodic.HasLive() && m_signalledEntries.HasLive();
}

void CTimerSerializer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    ITimerProvider* provider = m_provider.load();
    if (provider) {
        if (enabled && m_basePeriod > 0) {
            // Only signalled entries: the tick itself waits for a signal, which Signal passes on.
            const bool onSignal = TicksOnSignal();
            // Stored before the registration, so a Signal from another thread in between already
            // goes on to the provider.
            m_registeredSignalled.store(onSignal);
            if (onSignal)
                provider->AddSignalledTimer(m_basePeriod, this);
            else
                provider->AddTimer(m_basePeriod, this);
        } else {
            m_registeredSignalled.store(false);
            provider->RemoveTimer(this, false);
        }
    }
    m_enableEventProvider.Notify();
}

void CTimerSerializer::Signal() noexcept
{
    // The flag goes up before the provider is told, so the tick that follows finds it set. The
    // release pairs with the exchange in Execute, which makes the signaller's earlier writes
    // visible to the commands.
    m_signalled.store(true, std::memory_order_release);
    if (m_registeredSignalled.load(std::memory_order_acquire))
        if (ITimerProvider* provider = m_provider.load(std::memory_order_acquire))
            provider->Signal();
}

void CTimerSerializer::SetTimerProvider(ITimerProvider* provider)
{
    const bool enabled = m_enabled;
    SetEnabled(false);
    m_provider.store(provider);
    SetEnabled(enabled);
}

void CTimerSerializer::ResetCounters()
{
    for (Entry& entry : m_periodic.entries)
        entry.elapsedMs = 0;
    for (Entry& entry : m_signalledEntries.entries)
        entry.dueMs = m_nowMs + entry.periodMs;
    // A signal taken before the reset still waits for its entries.
    Signal();
}

template <class Due>
void CTimerSerializer::Sweep(EntryList& list, Due&& due)
{
    // The size is read again on each pass, so entries that a command appends are visited in the
    // same sweep.
    for (list.cursor = list.first; list.cursor < list.entries.size();) {
        // Most commands find nothing to do; what a tick of many costs is fetching each one, so the
        // one a few entries on is fetched while this one runs.
        if (list.cursor + kPrefetchAhead < list.entries.size())
            __builtin_prefetch(list.entries[list.cursor + kPrefetchAhead].command);
        Entry& entry = list.entries[list.cursor++];
        if (entry.command != nullptr && due(entry))
            entry.command->Execute();
    }
}

void CTimerSerializer::Execute()
{
    if (m_ticking)
        return; // a command that drives the provider re-entrantly gets no nested tick
    m_ticking = true;
    // Read once, because a command run below may change m_basePeriod.
    const int base = m_basePeriod;
    if (base > 0)
        m_nowMs += base;
    Sweep(m_periodic, [base](Entry& entry) {
        entry.elapsedMs += base;
        // The elapsed time can overshoot when the base grows: with periods 20 and 50, one 10 ms
        // tick leaves 10, then removing the 20 makes the base 50 and the next tick gives 60.
        if (entry.elapsedMs < entry.periodMs)
            return false;
        entry.elapsedMs = 0;
        return true;
    });
    // Taken before the sweep: a signal that comes while it runs brings another.
    if (m_signalled.exchange(false, std::memory_order_acq_rel)) {
        bool waiting = false;
        const int64_t now = m_nowMs;
        Sweep(m_signalledEntries, [now, &waiting](Entry& entry) {
            // Take a 10 ms base and a period of 30 last run at 40, so due at 70. A signal seen at
            // 50 is raised again there and at 60, and the command runs at 70.
            if (now < entry.dueMs) {
                waiting = true;
                return false;
            }
            entry.dueMs = now + entry.periodMs;
            return true;
        });
        if (waiting)
            Signal();
    }
    // From here no cursor walks the lists, so entries may move.
    m_ticking = false;
    Compact(m_periodic);
    Compact(m_signalledEntries);
}

} // namespace Vesk::System
