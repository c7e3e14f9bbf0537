/*
 * Keeps each workgroup as a heap object that the last Release deletes, while a thread-local
 * pointer remembers the one a thread has joined. Join fills a token that Leave checks before it
 * clears the pointer. The interval calls share the object's atomics, and running decides whether
 * IntervalUpdate and IntervalFinish are accepted.
 */
#include "platform/workgroup/Workgroup.h"

#include <atomic>
#include <cstring>
#include <string>

namespace Platform::Workgroup {

struct Workgroup {
    std::atomic<int> references{1};
    std::string name;
    std::atomic<uint64_t> start{0};
    std::atomic<uint64_t> deadline{0};
    std::atomic<bool> running{false};
};

namespace {
// Holds no reference, so the caller must keep the workgroup alive until it has left it.
thread_local Workgroup* t_Current = nullptr;
constexpr uint64_t kTokenMagic = 0x576f726b67727570ULL; // marks a filled token
} // namespace

Workgroup* CreateWorkInterval(const char* name)
{
    auto* workgroup = new Workgroup;
    workgroup->name = name ? name : "";
    return workgroup;
}

void Retain(Workgroup* workgroup)
{
    if (workgroup)
        workgroup->references.fetch_add(1, std::memory_order_relaxed);
}

void Release(Workgroup* workgroup)
{
    // fetch_sub returns the old count, so 1 marks the last reference. The acquire-release order
    // lets the deleting thread see the other owners' earlier writes.
    if (workgroup && workgroup->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete workgroup;
}

const char* GetName(const Workgroup* workgroup)
{
    return workgroup ? workgroup->name.c_str() : nullptr;
}

int Join(Workgroup* workgroup, JoinToken* token)
{
    if (!workgroup || !token)
        return -1;
    if (t_Current)
        return -1; // a thread belongs to one workgroup at a time
    t_Current = workgroup;
    token->opaque[0] = kTokenMagic;
    token->opaque[1] = reinterpret_cast<uintptr_t>(workgroup);
    return 0;
}

void Leave(Workgroup* workgroup, JoinToken* token)
{
    if (!token || token->opaque[0] != kTokenMagic || token->opaque[1] != reinterpret_cast<uintptr_t>(workgroup))
        return;
    if (t_Current == workgroup)
        t_Current = nullptr;
    // A cleared token no longer matches the magic, so a second Leave with it does nothing.
    std::memset(token, 0, sizeof(*token));
}

Workgroup* GetCurrentThreadWorkgroup()
{
    return t_Current;
}

int IntervalStart(Workgroup* interval, uint64_t start, uint64_t deadline)
{
    if (!interval || deadline < start)
        return -1;
    interval->start.store(start);
    interval->deadline.store(deadline);
    // Set last, so that an IntervalUpdate that sees running finds both times stored.
    interval->running.store(true);
    return 0;
}

int IntervalUpdate(Workgroup* interval, uint64_t deadline)
{
    if (!interval || !interval->running.load())
        return -1;
    interval->deadline.store(deadline);
    return 0;
}

int IntervalFinish(Workgroup* interval)
{
    // The exchange lets just one of two competing calls finish the interval; the other gets -1.
    if (!interval || !interval->running.exchange(false))
        return -1;
    interval->deadline.store(0);
    return 0;
}

uint64_t GetIntervalDeadline(const Workgroup* interval)
{
    return interval ? interval->deadline.load() : 0;
}
uint64_t GetIntervalStart(const Workgroup* interval)
{
    return interval ? interval->start.load() : 0;
}

} // namespace Platform::Workgroup
