#pragma once

namespace Vesk::Core {

// Something that refreshes itself from what it follows (a viewer re-reading its object).
class IUpdate {
public:
    virtual void Update() = 0;
    virtual ~IUpdate() = default;
};

} // namespace Vesk::Core
