#pragma once

namespace Vesk::System {

// The heavy half of an asymmetric fence pair, for a flag hand-shake between a side that enters
// often (an audio block raising its in-block flag) and one that claims rarely (set-up work): the
// frequent side orders its flag store before its load of the other flag with a compiler fence
// alone, and the rare side, after its own store, makes every running thread of the process pass a
// full memory barrier. Linux offers it as the expedited private membarrier; elsewhere (or when
// the system refuses it) HasProcessBarrier answers false and both sides keep full fences.

// Any thread: whether ProcessBarrier works here (the process is registered on the first call).
[[nodiscard]] bool HasProcessBarrier() noexcept;
// Any thread, only after HasProcessBarrier answered true: returns once every thread of the
// process that was running has executed a full memory barrier. A system call of about a
// microsecond; never for the audio thread.
void ProcessBarrier() noexcept;

} // namespace Vesk::System
