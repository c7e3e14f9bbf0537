#pragma once

namespace Vesk::Core {

// Something that follows an object of type T once connected to it.
template <class T>
class TIConnect {
public:
    virtual void Connect(T& object) = 0;
    virtual ~TIConnect() = default;
};

} // namespace Vesk::Core
