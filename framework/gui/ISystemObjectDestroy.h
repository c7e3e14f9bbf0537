#pragma once

namespace Vesk::GUI {

// An object that owns a native object and can destroy it (the object itself stays). Main thread.
class ISystemObjectDestroy {
public:
    virtual void Destroy() = 0;
    virtual ~ISystemObjectDestroy() = default;
};

} // namespace Vesk::GUI
