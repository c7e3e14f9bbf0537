#pragma once

namespace Vesk::Core {

// An object refreshed on a period, in milliseconds.
class IRefreshTime {
public:
    virtual void SetRefreshTime(int milliseconds) = 0;
    virtual int GetRefreshTime() const = 0;
    virtual ~IRefreshTime() = default;
};

} // namespace Vesk::Core
