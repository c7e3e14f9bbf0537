#pragma once

namespace Vesk::Core {

// A flag that records that something changed and still needs to be handled.
class IDirty {
public:
    virtual bool IsDirty() const = 0;
    virtual void ClearDirty() = 0;
    virtual void SetDirty() = 0;
    virtual ~IDirty() = default;
};

} // namespace Vesk::Core
