#pragma once
// A source of native events that the loop watches with poll(): a back end's connection.

namespace Vesk::GUI::Native {

class INativeEventSource {
public:
    // The descriptor to watch for input; -1 when the source has none (it is then only asked to
    // dispatch on every pass).
    // Loop thread.
    virtual int GetFileDescriptor() const = 0;
    // Reads and dispatches whatever events are pending, without blocking.
    // Loop thread.
    virtual void DispatchPendingEvents() = 0;
    // True when events are queued inside the source already (so the loop must not block).
    // Loop thread.
    virtual bool HasPendingEvents() = 0;
    virtual ~INativeEventSource() = default;
};

} // namespace Vesk::GUI::Native
