#include "framework/scripting/CScriptWatchdog.h"

#include "framework/scripting/ScriptMemory.h"

#include <algorithm>

namespace Vesk::AngelScriptEngine {

CScriptWatchdog::CScriptWatchdog(asIScriptContext& context, std::chrono::milliseconds budget)
    : m_context(context), m_budgetMs(budget.count()), m_thread(&CScriptWatchdog::Watch, this)
{
}

CScriptWatchdog::~CScriptWatchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CScriptWatchdog::SetBudget(std::chrono::milliseconds budget)
{
    m_budgetMs.store(budget.count(), std::memory_order_relaxed);
    m_wake.notify_all();
}

bool CScriptWatchdog::WaitForAbort()
{
    while (m_abortInProgress.load(std::memory_order_acquire))
        std::this_thread::yield();
    return true;
}

bool CScriptWatchdog::Aborted() const
{
    std::uint64_t const state = m_state.load(std::memory_order_acquire);
    return state == kAborting || state == kAborted;
}

std::chrono::milliseconds CScriptWatchdog::Tick() const
{
    auto const budget = m_budgetMs.load(std::memory_order_relaxed);
    return std::chrono::milliseconds(std::clamp<std::int64_t>(budget / 10, 5, 100));
}

void CScriptWatchdog::Watch()
{
    std::uint64_t seen = kIdle;
    auto seenAt = std::chrono::steady_clock::now();
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        m_wake.wait_for(lock, Tick());
        std::uint64_t const state = m_state.load(std::memory_order_acquire);
        auto const now = std::chrono::steady_clock::now();
        if (state > kAborted && ScriptMemory::IsOverCap()) {
            Abort(state, true);
        } else if (state <= kAborted || state != seen) {
            seen = state;
            seenAt = now;
        } else if (now - seenAt >= std::chrono::milliseconds(m_budgetMs.load(std::memory_order_relaxed))) {
            Abort(state, false);
            seen = kIdle;
        }
    }
}

// Aborts only while that very run is still marked; the owner waits for the abort to land.
void CScriptWatchdog::Abort(std::uint64_t run, bool forMemory)
{
    m_abortInProgress.store(true, std::memory_order_release);
    if (m_state.compare_exchange_strong(run, kAborting, std::memory_order_acq_rel)) {
        m_forMemory.store(forMemory, std::memory_order_release);
        m_context.Abort();
        std::uint64_t aborting = kAborting;
        m_state.compare_exchange_strong(aborting, kAborted, std::memory_order_acq_rel);
    }
    m_abortInProgress.store(false, std::memory_order_release);
}

} // namespace Vesk::AngelScriptEngine
