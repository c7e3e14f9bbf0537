#pragma once

namespace Vesk::Core {

// Lets a holder that knows nothing else about an object destroy it.
class IDestroy {
public:
    virtual ~IDestroy() = default;
};

} // namespace Vesk::Core
