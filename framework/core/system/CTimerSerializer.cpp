#include "framework/core/system/CTimerSerializer.h"

#include <numeric>

namespace Vesk::System {

CTimerSerializer::CTimerSerializer(ITimerProvider* provider, bool enabled)
    : m_Cursor(m_Entries.end()), m_Provider(provider), m_Enabled(enabled) {}

CTimerSerializer::~CTimerSerializer() {
    if (m_Enabled && m_BasePeriod > 0 && m_Provider)
        m_Provider->RemoveTimer(this, false);
}

int CTimerSerializer::RoundPeriod(int periodMs) { return periodMs < 11 ? 10 : ((periodMs + 9) / 10) * 10; }

void CTimerSerializer::SetBasePeriod(int basePeriod) {
    if (basePeriod == m_BasePeriod)
        return;
    m_BasePeriod = basePeriod;
    if (m_Enabled) {
        // Re-register so that the provider ticks at the new base.
        SetEnabled(false);
        SetEnabled(true);
    }
}

void CTimerSerializer::AddTimer(int periodMs, Core::ICommand* command) {
    const int period = RoundPeriod(periodMs);
    m_Entries.push_back(Entry{command, 0, period});
    SetBasePeriod(m_BasePeriod < 0 ? period : std::gcd(m_BasePeriod, period));
}

void CTimerSerializer::RemoveTimer(Core::ICommand* command, bool deleteCommand) {
    if (!command)
        return;
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
        if (it->command != command)
            continue;
        if (it == m_Cursor)
            ++m_Cursor;
        m_Entries.erase(it);
        break;
    }
    if (deleteCommand)
        delete command;
    if (m_Entries.empty()) {
        if (m_BasePeriod > 0 && m_Enabled && m_Provider)
            m_Provider->RemoveTimer(this, false);
        m_BasePeriod = -1;
        return;
    }
    int base = 0;
    for (const Entry& entry : m_Entries)
        base = std::gcd(base, entry.periodMs);
    SetBasePeriod(base < 11 ? 10 : base);
}

void CTimerSerializer::SetEnabled(bool enabled) {
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    if (m_Provider) {
        if (enabled && m_BasePeriod > 0)
            m_Provider->AddTimer(m_BasePeriod, this);
        else
            m_Provider->RemoveTimer(this, false);
    }
    m_EnableEventProvider.Notify();
}

void CTimerSerializer::SetTimerProvider(ITimerProvider* provider) {
    const bool enabled = m_Enabled;
    SetEnabled(false);
    m_Provider = provider;
    SetEnabled(enabled);
}

void CTimerSerializer::ResetCounters() {
    for (Entry& entry : m_Entries)
        entry.elapsedMs = 0;
}

void CTimerSerializer::Execute() {
    if (m_Ticking)
        return; // a command that drives the provider re-entrantly gets no nested tick
    m_Ticking = true;
    const int base = m_BasePeriod;
    m_Cursor = m_Entries.begin();
    while (m_Cursor != m_Entries.end()) {
        // Advance first: the command may remove any entry, itself included.
        Entry& entry = *m_Cursor;
        ++m_Cursor;
        entry.elapsedMs += base;
        if (entry.elapsedMs >= entry.periodMs) {
            entry.elapsedMs = 0;
            entry.command->Execute();
        }
    }
    m_Ticking = false;
}

} // namespace Vesk::System
