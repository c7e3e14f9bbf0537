#pragma once

namespace Vesk::GUI {

// Handed the native handle of an object that has one. Main thread.
class INativeHandleVisitor {
public:
    virtual ~INativeHandleVisitor() = default;
    virtual void Visit(void* nativeHandle) = 0;
};

} // namespace Vesk::GUI
