#pragma once

namespace Vesk::GUI {

// A framework object made over a native object it does not own. Main thread.
class IObjectAdapter {
public:
    // Lets go of the wrapped native object.
    virtual void Detach() = 0;
    virtual ~IObjectAdapter() = default;
};

} // namespace Vesk::GUI
