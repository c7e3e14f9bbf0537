#pragma once

#include <pthread.h>

#include <atomic>

#include "framework/core/system/CCriticalSection.h"

namespace Vesk::System {

using ThreadHandle = pthread_t;

// A thin object over a POSIX thread that runs one function for its owner.
// The object neither joins nor cancels on destruction: owners stop their
// loops and Join first.
class CThread {
public:
    template <class Owner>
    CThread(void (*threadFunction)(Owner*), Owner* owner, bool startNow)
        : m_owner(owner), m_function(reinterpret_cast<RawFunction>(threadFunction)), m_trampoline(&Trampoline<Owner>)
    {
        if (startNow)
            Start(-1.0f);
    }
    virtual ~CThread();

    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // priority in [0, 1] maps onto the scheduling policy's range; 1 also asks
    // for realtime scheduling; a negative value keeps the default scheduling.
    virtual void Start(float priority);
    virtual void Cancel();
    virtual bool IsCurrentThread() const;
    virtual void Join();
    virtual ThreadHandle GetHandle() const;
    // Whether Start created a thread that was not joined yet.
    bool IsStarted() const { return m_hasHandle.load(std::memory_order_acquire); }

    // min + (int)((max - min) * priority), computed in single precision.
    static int ComputeSchedulingPriority(int minPriority, int maxPriority, float priority);

private:
    using RawFunction = void (*)();
    using TrampolineFunction = void (*)(RawFunction, void*);

    template <class Owner>
    static void Trampoline(RawFunction function, void* owner)
    {
        reinterpret_cast<void (*)(Owner*)>(function)(static_cast<Owner*>(owner));
    }
    static void* Entry(void* self);

    ThreadHandle m_handle{};
    std::atomic<bool> m_hasHandle{false}; // published after m_handle is stored
    void* m_owner = nullptr;
    RawFunction m_function = nullptr;
    TrampolineFunction m_trampoline = nullptr;
    CCriticalSection m_lock;
};

ThreadHandle GetCurrentThreadHandle();
void JoinThread(ThreadHandle handle);
bool ThreadHandlesEqual(ThreadHandle a, ThreadHandle b);

// Number of logical processors; 1 when the system cannot tell.
int GetLogicalProcessorCount();
// The processor count from a raw system answer (negative or zero: unreadable).
int LogicalProcessorCountFromSystemValue(long value);

} // namespace Vesk::System
