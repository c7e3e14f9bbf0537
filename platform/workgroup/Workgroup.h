#pragma once

#include <cstdint>

// Stand-in for audio workgroups and work intervals. Linux has no such
// facility: a workgroup is a reference-counted object, joining only records
// which workgroup the calling thread belongs to, and interval calls record
// their times so that callers behave as on a system that has them.
namespace Platform::Workgroup {

struct Workgroup;

// Opaque token filled by Join and needed by Leave.
struct JoinToken {
    uint64_t opaque[2];
};

// A new work interval (usable as a workgroup) with one reference.
Workgroup* CreateWorkInterval(const char* name);
void Retain(Workgroup* workgroup);
void Release(Workgroup* workgroup);
const char* GetName(const Workgroup* workgroup);

// 0 on success. The calling thread then belongs to the workgroup.
int Join(Workgroup* workgroup, JoinToken* token);
void Leave(Workgroup* workgroup, JoinToken* token);
// The workgroup that the calling thread has joined, or null.
Workgroup* GetCurrentThreadWorkgroup();

// Work-interval calls on host-time ticks; 0 on success.
int IntervalStart(Workgroup* interval, uint64_t start, uint64_t deadline);
int IntervalUpdate(Workgroup* interval, uint64_t deadline);
int IntervalFinish(Workgroup* interval);
// The deadline of the running interval (0 when none runs); for diagnostics and tests.
uint64_t GetIntervalDeadline(const Workgroup* interval);
uint64_t GetIntervalStart(const Workgroup* interval);

} // namespace Platform::Workgroup
