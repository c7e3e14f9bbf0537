#pragma once

#include <cstdint>
#include <type_traits>

namespace Vesk::Core {

// A shared holder of one object (or text) with a reference count. A new holder starts with the
// count 1, owned by whoever made it; the Release that brings the count to 0 deletes the holder
// and, through its holding policy, the object.
// T is what the holder hands out: a reference (IFunction const&), a pointer (IAudioPlugin*) or a
// text (char const*).
template <class T>
class IRefCountItem {
public:
    // Returns the new count.
    virtual int32_t AddRef() = 0;
    // Returns the new count; the holder is gone when it is 0.
    virtual int32_t Release() = 0;
    virtual int32_t GetCount() const = 0;
    virtual T Get() = 0;
    virtual T GetConst() const = 0;
    virtual ~IRefCountItem() = default;

    // Some callers know the count query under this name.
    int32_t GetRefCount() const { return GetCount(); }
};

namespace Detail {

template <class H>
concept HoldsText = requires(H const& h)
{
    h.GetString();
};

// Turns what a holder keeps (an owning pointer or a string) into what it hands out.
template <class T, class H>
T RefCountItemGet(H const& held)
{
    if constexpr (HoldsText<H>) {
        return held.GetString();
    } else if constexpr (std::is_reference_v<T>) {
        return *held.Get();
    } else {
        return held.Get();
    }
}

} // namespace Detail

} // namespace Vesk::Core
