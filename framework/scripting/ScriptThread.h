#pragma once
// Script threads: a script runs one of its functions on a system thread of its own (type Thread)
// and exchanges `any` messages with it through two first-in-first-out queues, one towards the
// thread and one back. The engine's thread registry caps the running threads (16, and 2 for a skin
// without trust, whose threads also run at the idle priority, so that a stranger's skin never
// keeps the machine's cores busy) and stops them all before the engine goes: waiting receives
// return null and running scripts are aborted.
//
// Any thread: every Thread operation and the registry's Try/End pair; StopAll on the engine's
// owner thread. Messages are shared, not copied.
#include "framework/scripting/ScriptLibrary.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace AngelScript {
class CScriptAny;
}

namespace Vesk::AngelScriptEngine {

inline constexpr int kMaxRunningScriptThreads = 16;
inline constexpr int kMaxUntrustedScriptThreads = 2;
inline constexpr const char* kMainThreadMessagingText = "Cannot call global thread messaging in the main thread";

class CScriptThreadRegistry {
public:
    // At most maxRunning threads at once; lowPriority: they run at the idle priority.
    CScriptThreadRegistry(asIScriptEngine& engine, int maxRunning, bool lowPriority);
    ~CScriptThreadRegistry();
    CScriptThreadRegistry(const CScriptThreadRegistry&) = delete;
    CScriptThreadRegistry& operator=(const CScriptThreadRegistry&) = delete;

    // A system thread may start: false at the cap or while stopping.
    [[nodiscard]] bool TryBeginThread();
    // The very last step of a system thread.
    void EndThread();
    bool IsStopping() const { return m_stopping.load(std::memory_order_relaxed); }
    bool IsLowPriority() const { return m_lowPriority; }
    // Wakes every waiting receive and waits until every system thread has ended.
    void StopAll();
    int GetRunningCount() const;
    // The condition variables a stop wakes (one per queue).
    void AddWaiter(std::condition_variable& waiter, std::mutex& mutex);
    void RemoveWaiter(std::condition_variable& waiter);

private:
    struct SWaiter {
        std::condition_variable* condition;
        std::mutex* mutex;
    };
    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    std::atomic<bool> m_stopping{false};
    const int m_maxRunning;
    const bool m_lowPriority;
    int m_running = 0;
    std::deque<SWaiter> m_waiters;
};

// A queue of messages; holds one reference of each.
class CScriptMessageQueue {
public:
    explicit CScriptMessageQueue(CScriptThreadRegistry& registry);
    ~CScriptMessageQueue();
    CScriptMessageQueue(const CScriptMessageQueue&) = delete;
    CScriptMessageQueue& operator=(const CScriptMessageQueue&) = delete;

    // Ignores null; adds one reference.
    void Push(AngelScript::CScriptAny* message);
    // The first message (its reference passes to the caller), waiting up to timeoutMs (no limit
    // when negative); null when none came in time or the engine stops.
    AngelScript::CScriptAny* Pop(std::int64_t timeoutMs);
    void EnumReferences(asIScriptEngine& engine);
    void Clear();

private:
    CScriptThreadRegistry& m_registry;
    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::deque<AngelScript::CScriptAny*> m_messages;
};

class CScriptThread {
public:
    // Takes over the caller's reference of the function.
    CScriptThread(asIScriptEngine& engine, CScriptThreadRegistry& registry, asIScriptFunction* function);
    CScriptThread(const CScriptThread&) = delete;
    CScriptThread& operator=(const CScriptThread&) = delete;

    void AddRef();
    void Release();
    void SetGCFlag() { m_gcFlag.store(true); }
    bool GetGCFlag() const { return m_gcFlag.load(); }
    int GetRefCount() const { return m_refCount.load(); }
    void EnumReferences(asIScriptEngine* engine);
    void ReleaseAllReferences(asIScriptEngine* engine);

    bool Run();
    bool IsRunning();
    // Outbox side, for the creating script.
    void Send(AngelScript::CScriptAny* message) { m_inbox.Push(message); }
    AngelScript::CScriptAny* Receive(std::int64_t timeoutMs) { return m_outbox.Pop(timeoutMs); }
    AngelScript::CScriptAny* ReceiveForever();
    // -1 with nothing to wait for, 0 at the deadline, 1 once the run is over and joined.
    int Wait(std::int64_t timeoutMs);

    // Inbox side, for the thread's own script.
    CScriptMessageQueue& GetInbox() { return m_inbox; }
    CScriptMessageQueue& GetOutbox() { return m_outbox; }

private:
    ~CScriptThread();
    void Entry();
    void Execute(asIScriptContext& context);
    void EndRun(std::unique_lock<std::mutex>& lock);
    void ReleaseFunctionAndContext();

    asIScriptEngine* m_engine;
    CScriptThreadRegistry& m_registry;
    asIScriptContext* m_context = nullptr;
    asIScriptFunction* m_function;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_finished;
    bool m_running = false;
    std::atomic<int> m_refCount{1};
    std::atomic<bool> m_gcFlag{false};
    CScriptMessageQueue m_inbox;
    CScriptMessageQueue m_outbox;
};

// The funcdef ThreadFunction, the type Thread and the namespace Thread (always native calls).
bool RegisterScriptThreads(asIScriptEngine& engine, CScriptThreadRegistry& registry);

} // namespace Vesk::AngelScriptEngine
