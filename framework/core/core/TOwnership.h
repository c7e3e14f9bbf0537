#pragma once

#include <cstdint>
#include <utility>

namespace Vesk::Core {

// A pointer to an object that may or may not be owned (owned flag 1). An owned object is deleted
// when the holder is destroyed or when another object replaces it. A new holder is empty with
// the flag set.
// Not copyable (two holders must never own one object); moving hands the object and its flag
// over and leaves the source empty.
template <class T>
class TOwnership {
public:
    TOwnership() = default;
    explicit TOwnership(T* object, bool owned = true) : m_object(object), m_owned(owned ? 1 : 0) {}
    TOwnership(TOwnership&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)), m_owned(std::exchange(other.m_owned, 1))
    {
    }
    TOwnership& operator=(TOwnership&& other) noexcept
    {
        if (this != &other) {
            bool const owned = other.m_owned == 1;
            Set(std::exchange(other.m_object, nullptr), owned);
            other.m_owned = 1;
        }
        return *this;
    }
    TOwnership(TOwnership const&) = delete;
    TOwnership& operator=(TOwnership const&) = delete;

    virtual ~TOwnership()
    {
        if (m_owned == 1 && m_object)
            delete m_object;
        m_object = nullptr;
        m_owned = 1;
    }

    virtual T* Get() const { return m_object; }
    virtual T const* GetConst() const { return m_object; }

    // Deletes the held object first when it is owned and differs from the new one.
    void Set(T* object, bool owned = true)
    {
        if (m_owned == 1 && m_object && object != m_object)
            delete m_object;
        m_object = object;
        m_owned = owned ? 1 : 0;
    }
    bool IsOwned() const { return m_owned == 1; }

    // Hands the object to the caller without deleting it; owned tells whether it was owned.
    // The holder is left empty with the flag set.
    T* Detach(bool* owned = nullptr)
    {
        if (owned)
            *owned = m_owned == 1;
        m_owned = 1;
        return std::exchange(m_object, nullptr);
    }

    T* operator->() const { return m_object; }

private:
    T* m_object = nullptr;
    int32_t m_owned = 1;
};

} // namespace Vesk::Core
