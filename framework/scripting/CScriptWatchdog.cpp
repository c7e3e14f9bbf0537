#include "framework/scripting/CScriptWatchdog.h"

#include "framework/scripting/ScriptMemory.h"

#include <algorithm>

namespace Vesk::AngelScriptEngine {

namespace {

// The watchdog stands behind the run's own resident check (which a statement may outgrow three
// times) and behind the checks of the engine's script threads, whose memory counts here too: it
// ends the run at four times the room.
constexpr std::size_t kResidentRoomFactor = 4;

} // namespace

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
    SResidentSight resident{ScriptMemory::ReadResidentBytes()};
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        m_wake.wait_for(lock, Tick());
        std::uint64_t const state = m_state.load(std::memory_order_acquire);
        auto const now = std::chrono::steady_clock::now();
        bool const overRoom = resident.Look(state > kAborted && state == seen);
        if (state > kAborted && (ScriptMemory::IsOverCap() || overRoom)) {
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

bool CScriptWatchdog::SResidentSight::Look(bool sameRun)
{
    std::size_t const now = ScriptMemory::ReadResidentBytes();
    if (now == 0)
        return false; // not known
    if (!sameRun) {
        // A run first seen now started after the previous look: its growth counts from there.
        atStart = previous;
        room = ScriptMemory::GetRoom();
    }
    previous = now;
    return now > atStart && now - atStart > room * kResidentRoomFactor;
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
