#pragma once
// The inherited handling of a native call: what a view or window of the native layer does with a
// call when the toolkit passes it on (the default handling of keys, clicks, drawing).

namespace Vesk::GUI::Native {

class INativeDefaultHandler {
public:
    // Main thread.
    [[nodiscard]] virtual bool RespondsTo(const char* selector) = 0;
    // Performs the call on the receiver; result points at the call's result slot (or is null).
    virtual void Perform(void* receiver, const char* selector, void* argument, void* result) = 0;
    virtual ~INativeDefaultHandler() = default;
};

} // namespace Vesk::GUI::Native
