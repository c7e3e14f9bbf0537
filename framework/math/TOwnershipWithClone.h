#pragma once
#include "framework/core/core/TOwnership.h"

namespace Vesk::Core {

// A TOwnership whose copies are deep: a copy holds (and owns) a Clone of the source's object,
// whatever the source's flag, so that copying a holder never shares or double-deletes an object.
template <class T>
class TOwnershipWithClone : public TOwnership<T> {
public:
    TOwnershipWithClone() = default;
    explicit TOwnershipWithClone(T* object, bool owned = true) : TOwnership<T>(object, owned) {}
    TOwnershipWithClone(const TOwnershipWithClone& other) : TOwnership<T>(CloneOf(other), true) {}
    TOwnershipWithClone& operator=(const TOwnershipWithClone& other)
    {
        if (this != &other)
            this->Set(CloneOf(other), true);
        return *this;
    }
    TOwnershipWithClone(TOwnershipWithClone&&) noexcept = default;
    TOwnershipWithClone& operator=(TOwnershipWithClone&&) noexcept = default;
    ~TOwnershipWithClone() override = default;

private:
    static T* CloneOf(const TOwnershipWithClone& other)
    {
        T* object = other.Get();
        return object != nullptr ? object->Clone() : nullptr;
    }
};

} // namespace Vesk::Core
