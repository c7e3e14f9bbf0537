/*
 * Keeps one process-wide table of trapped connections and their error counts, which HandleError
 * looks up for each reported error. The handler is installed when the table gets its first entry
 * and taken out when it loses its last. Access to the table goes through Trap() and is made under
 * its lock.
 */
#include "framework/gui/native/X11ErrorTrap.h"
#include <X11/Xlib.h>
#include <map>
#include <mutex>

namespace Vesk::GUI::Native {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);

// The trapped connections with their error counts, and the handler ours replaced.
struct CTrap {
    std::mutex lock;
    std::map<Display*, unsigned long> errors;
    ErrorHandler previous = nullptr;
};

CTrap& Trap()
{
    static CTrap trap;
    return trap;
}

int HandleError(Display* display, XErrorEvent* error)
{
    CTrap& trap = Trap();
    ErrorHandler previous = nullptr;
    {
        std::lock_guard guard(trap.lock);
        auto found = trap.errors.find(display);
        if (found != trap.errors.end()) {
            ++found->second;
            return 0;
        }
        // Copied under the lock but called after its release, so a former handler that calls into
        // these functions does not block on a mutex this thread holds.
        previous = trap.previous;
    }
    return previous != nullptr ? previous(display, error) : 0;
}

} // namespace

void TrapX11Errors(Display* display)
{
    CTrap& trap = Trap();
    std::lock_guard guard(trap.lock);
    // Installing again for a second connection would store HandleError as its own predecessor, and
    // an untrapped connection's error would then recurse without end.
    if (trap.errors.empty())
        trap.previous = XSetErrorHandler(HandleError);
    // Trapping a connection twice keeps its count, and a single untrap removes it.
    trap.errors.emplace(display, 0);
}

void UntrapX11Errors(Display* display)
{
    CTrap& trap = Trap();
    std::lock_guard guard(trap.lock);
    if (trap.errors.erase(display) == 0 || !trap.errors.empty())
        return;
    // XSetErrorHandler returns the handler it replaces, which shows whether ours was still
    // installed.
    ErrorHandler const current = XSetErrorHandler(trap.previous);
    if (current != HandleError)
        XSetErrorHandler(current); // someone else's came after ours: theirs stays
    trap.previous = nullptr;
}

unsigned long CountTrappedX11Errors(Display* display)
{
    CTrap& trap = Trap();
    std::lock_guard guard(trap.lock);
    auto found = trap.errors.find(display);
    return found == trap.errors.end() ? 0 : found->second;
}

bool SyncWithoutX11Errors(Display* display)
{
    unsigned long const before = CountTrappedX11Errors(display);
    // False keeps the queued events. Failures of requests sent before this call but not yet
    // reported count too.
    XSync(display, False);
    return CountTrappedX11Errors(display) == before;
}

} // namespace Vesk::GUI::Native
