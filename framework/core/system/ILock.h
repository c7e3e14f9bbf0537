#pragma once

namespace Vesk::Core {

// A lock that can be taken and released; implementations are inherited as a
// virtual public base so one object can expose several lockable faces.
class ILock {
public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual ~ILock() = default;
    // True when the lock was taken without waiting.
    virtual bool TryLock() = 0;
};

} // namespace Vesk::Core
