#pragma once
// Ends runs of one script context that take longer than a time budget, or that hold script memory
// beyond its cap (ScriptMemory.h). The owner thread marks the start and end of each outermost run
// with one atomic store and one exchange (no clock read, no lock), so short runs cost almost
// nothing; a thread of the watchdog looks at the mark every tick and aborts the context once the
// same run has been seen for the budget (so a run ends between the budget and the budget plus two
// ticks), or at once while script memory is over its cap or the process's resident memory has
// grown by more than four times the cap's room since the look before the run was first seen (the
// string and dictionary add-ons' memory, which statements without a loop or a call between them
// make where the run's own line callback cannot look: ScriptMemory.h).
//
// BeginRun, EndRun and TimedOut: the context's owner thread. SetBudget: any thread.
#include "framework/scripting/ScriptLibrary.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Vesk::AngelScriptEngine {

class CScriptWatchdog {
public:
    CScriptWatchdog(asIScriptContext& context, std::chrono::milliseconds budget);
    ~CScriptWatchdog();
    CScriptWatchdog(const CScriptWatchdog&) = delete;
    CScriptWatchdog& operator=(const CScriptWatchdog&) = delete;

    void SetBudget(std::chrono::milliseconds budget);
    void BeginRun() { m_state.store(m_generation = NextGeneration(m_generation), std::memory_order_release); }
    // Returns true when an abort may have reached the context after its run was over (the
    // context must then be unprepared before its next run).
    bool EndRun()
    {
        std::uint64_t const previous = m_state.exchange(kIdle, std::memory_order_acq_rel);
        return (previous == kAborting || previous == kAborted) && WaitForAbort();
    }
    // Whether the current run was aborted, and why.
    bool Aborted() const;
    bool AbortedForMemory() const { return m_forMemory.load(std::memory_order_acquire); }

private:
    static constexpr std::uint64_t kIdle = 0;
    static constexpr std::uint64_t kAborting = 1;
    static constexpr std::uint64_t kAborted = 2;
    static std::uint64_t NextGeneration(std::uint64_t generation)
    {
        return generation < kAborted ? kAborted + 1 : generation + 1;
    }

    // The resident memory at each look, and the growth of the run in sight (watchdog thread).
    struct SResidentSight {
        // Whether the run seen at the previous look too (or a new one) has outgrown its room.
        bool Look(bool sameRun);
        std::size_t previous = 0;
        std::size_t atStart = 0;
        std::size_t room = 0;
    };

    bool WaitForAbort();
    void Watch();
    void Abort(std::uint64_t run, bool forMemory);
    std::chrono::milliseconds Tick() const;

    asIScriptContext& m_context;
    std::uint64_t m_generation = kIdle; // owner thread only
    std::atomic<std::uint64_t> m_state{kIdle};
    std::atomic<bool> m_abortInProgress{false};
    std::atomic<bool> m_forMemory{false};
    std::atomic<std::int64_t> m_budgetMs;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace Vesk::AngelScriptEngine
