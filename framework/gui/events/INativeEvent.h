#pragma once
// The native call behind an event: which receiver (a view or window of the native layer), which
// call ("selector"), the call's argument and a result slot. Receivers never keep it.
namespace Vesk::GUI {

namespace Native {
class INativeDefaultHandler;
struct NativeEvent;
} // namespace Native

class INativeEvent {
public:
    // Performs the recorded call with the inherited handling the given handler stands for; only
    // when receiver, selector and handler are set and the handler answers the selector. Main thread.
    virtual void CallSuper(Native::INativeDefaultHandler* superclass) = 0;
    // Sends the same call with the same argument to another handler when it answers the selector.
    virtual void CallOn(Native::INativeDefaultHandler* target) = 0;
    [[nodiscard]] virtual void* GetReceiver() = 0;
    [[nodiscard]] virtual const char* GetSelector() = 0;
    // The native event argument; null for other calls.
    [[nodiscard]] virtual const Native::NativeEvent* GetNSEvent() = 0;
    // Address of the call's argument; null for calls without one.
    [[nodiscard]] virtual void* GetArgument() = 0;
    // The native event's timestamp in milliseconds; 0 for other calls.
    [[nodiscard]] virtual double GetTimestamp() = 0;
    virtual ~INativeEvent() = default;
};

} // namespace Vesk::GUI
