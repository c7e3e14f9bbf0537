#include "framework/core/system/CTimerSerializer.h"

#include <numeric>

namespace Vesk::System {

namespace {

constexpr std::size_t kPrefetchAhead = 4;

} // namespace

CTimerSerializer::CTimerSerializer(ITimerProvider* provider, bool enabled)
    : m_provider(provider), m_enabled(enabled)
{
}

CTimerSerializer::~CTimerSerializer()
{
    if (m_enabled && m_basePeriod > 0 && m_provider)
        m_provider->RemoveTimer(this, false);
}

int CTimerSerializer::RoundPeriod(int periodMs)
{
    return periodMs < 11 ? 10 : ((periodMs + 9) / 10) * 10;
}

void CTimerSerializer::SetBasePeriod(int basePeriod)
{
    if (basePeriod == m_basePeriod)
        return;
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
    m_entries.push_back(Entry{command, 0, period});
    SetBasePeriod(m_basePeriod < 0 ? period : std::gcd(m_basePeriod, period));
}

void CTimerSerializer::RemoveTimer(Core::ICommand* command, bool deleteCommand)
{
    if (!command)
        return;
    for (std::size_t at = 0; at < m_entries.size(); ++at) {
        if (m_entries[at].command != command)
            continue;
        if (m_ticking && at < m_cursor)
            --m_cursor;
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
        break;
    }
    if (deleteCommand)
        delete command;
    if (m_entries.empty()) {
        if (m_basePeriod > 0 && m_enabled && m_provider)
            m_provider->RemoveTimer(this, false);
        m_basePeriod = -1;
        return;
    }
    int base = 0;
    for (const Entry& entry : m_entries)
        base = std::gcd(base, entry.periodMs);
    SetBasePeriod(base < 11 ? 10 : base);
}

void CTimerSerializer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_provider) {
        if (enabled && m_basePeriod > 0)
            m_provider->AddTimer(m_basePeriod, this);
        else
            m_provider->RemoveTimer(this, false);
    }
    m_enableEventProvider.Notify();
}

void CTimerSerializer::SetTimerProvider(ITimerProvider* provider)
{
    const bool enabled = m_enabled;
    SetEnabled(false);
    m_provider = provider;
    SetEnabled(enabled);
}

void CTimerSerializer::ResetCounters()
{
    for (Entry& entry : m_entries)
        entry.elapsedMs = 0;
}

void CTimerSerializer::Execute()
{
    if (m_ticking)
        return; // a command that drives the provider re-entrantly gets no nested tick
    m_ticking = true;
    const int base = m_basePeriod;
    // The command may add or remove entries, itself included: the entry is not touched after it ran.
    for (m_cursor = 0; m_cursor < m_entries.size();) {
        // Most commands find nothing to do; what a tick of many costs is fetching each one, so the
        // one a few entries on is fetched while this one runs.
        if (m_cursor + kPrefetchAhead < m_entries.size())
            __builtin_prefetch(m_entries[m_cursor + kPrefetchAhead].command);
        Entry& entry = m_entries[m_cursor++];
        entry.elapsedMs += base;
        if (entry.elapsedMs >= entry.periodMs) {
            entry.elapsedMs = 0;
            entry.command->Execute();
        }
    }
    m_ticking = false;
}

} // namespace Vesk::System
