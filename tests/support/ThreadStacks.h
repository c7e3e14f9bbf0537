#pragma once
// The stacks of every thread of this process, for a test that hangs: each thread in turn is
// interrupted by a signal whose handler writes its own stack to the standard error (through the
// sanitizer's symbolising printer in sanitizer builds, else glibc's backtrace). The handler does
// what handlers should not (it allocates and symbolises): only for a process about to end.

namespace Vesk::TestSupport {

// Any thread. Threads that do not answer within a second are named and passed over.
void WriteEveryThreadsStack();

} // namespace Vesk::TestSupport
