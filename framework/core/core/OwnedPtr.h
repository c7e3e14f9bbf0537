#pragma once

#include <utility>

namespace Vesk::Core {

// Holding policy of the reference-counted holders: a pointer that is deleted with the holder.
// Null is allowed. Not copyable: exactly one holder owns the object.
template <class X>
class OwnedPtr {
public:
    OwnedPtr() = default;
    explicit OwnedPtr(X* object) : m_object(object) {}
    OwnedPtr(OwnedPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    OwnedPtr& operator=(OwnedPtr&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.m_object, nullptr));
        return *this;
    }
    OwnedPtr(OwnedPtr const&) = delete;
    OwnedPtr& operator=(OwnedPtr const&) = delete;
    ~OwnedPtr() { delete m_object; }

    X* Get() const { return m_object; }

    // Deletes the held object unless it is the new one.
    void Reset(X* object = nullptr)
    {
        if (object != m_object) {
            X* old = std::exchange(m_object, object);
            delete old;
        }
    }

    // Hands the object to the caller; the pointer becomes null.
    X* Detach() { return std::exchange(m_object, nullptr); }

private:
    X* m_object = nullptr;
};

} // namespace Vesk::Core
