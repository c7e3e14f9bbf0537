// The handler a call of a pure virtual function reaches, built into each plug-in module and into
// the program.
//
// Every vtable of an abstract class holds the handler's address in each pure slot. Taken from the
// C++ runtime, each of those slots (some 36,000 in the product's VST3 module, 38,000 in the
// program) is a relocation naming the runtime's symbol, which the loader resolves and writes at
// every load; defined here, hidden, each is a relative relocation instead. A call ends the process
// as the runtime's own handler does: a line on standard error, then std::terminate, so that a
// host's terminate handler still runs.
#include <cstdio>
#include <exception>

extern "C" __attribute__((visibility("hidden"), noreturn)) void __cxa_pure_virtual()
{
    std::fputs("pure virtual function called\n", stderr);
    std::terminate();
}
