#pragma once

#include "framework/core/core/HotPath.h"

namespace Vesk::System {

// The heavy half of an asymmetric fence pair, for a flag hand-shake between a side that enters
// often (an audio block raising its in-block flag) and one that claims rarely (set-up work): the
// frequent side orders its flag store before its load of the other flag with a compiler fence
// alone, and the rare side, after its own store, makes every running thread of the process pass a
// full memory barrier. Linux offers it as the expedited private membarrier, once the process is
// registered for it. Registering makes the kernel wait for a grace period when the process has
// more threads than one (milliseconds, more on a busy machine), so it runs on a short-lived thread
// of its own: a host that creates a plug-in instance does not wait for it. Until it has completed
// (and for good where the system refuses it) HasProcessBarrier answers false and both sides keep
// full fences; a hand-shake must therefore read HasProcessBarrier on both sides, each time, after
// its own flag store on the rare side and before it on the frequent one.

// Any thread but the audio thread: starts the registration, once per process (later calls return
// at once). Starts a thread; without one (the system refuses it) there is no process barrier.
void PrepareProcessBarrier() noexcept;
// Any thread, the audio thread too (one atomic load): whether the registration has completed.
// Once true, it stays true.
VESK_HOT_PATH [[nodiscard]] bool HasProcessBarrier() noexcept;
// Any thread, only after HasProcessBarrier answered true: returns once every thread of the
// process that was running has executed a full memory barrier. A system call of about a
// microsecond; never for the audio thread.
void ProcessBarrier() noexcept;

} // namespace Vesk::System
