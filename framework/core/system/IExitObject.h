#pragma once

namespace Vesk::System {

// An object that the exit object list detaches and deletes at process exit
// when its owner has not done so.
class IExitObject {
public:
    // Cuts the object's link to what it wraps (for widget adapters, the native object).
    virtual void Detach() = 0;
    virtual ~IExitObject() = default;
};

} // namespace Vesk::System
