#pragma once

namespace Vesk::Containers {

// Read-only iterator handed out on the heap by the object that exposes a collection; the caller
// deletes it. Protocol: First, then while !IsEnd: GetValue, Next. Reset moves to the finished
// state (it does not rewind; First does). GetValue at the end is a caller error.
template <class T>
class IConstIterator {
public:
    virtual bool IsEnd() const = 0;
    virtual void Reset() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual const T& GetValue() const = 0;
    virtual ~IConstIterator() = default;
};

} // namespace Vesk::Containers
