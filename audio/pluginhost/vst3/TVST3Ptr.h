#pragma once

#include <utility>

#include "platform/vst3/Vst3Base.h"

namespace Vesk::Audio::VST3Host {

// One counted reference to a VST3 object: released when the holder goes or is reset.
template <class T>
class TVST3Ptr {
public:
    TVST3Ptr() = default;
    // Takes over a reference the caller already holds (as createInstance and queryInterface give).
    static TVST3Ptr Adopt(T* object)
    {
        TVST3Ptr ptr;
        ptr.m_object = object;
        return ptr;
    }
    // Adds a reference of its own.
    static TVST3Ptr Share(T* object)
    {
        if (object != nullptr)
            object->addRef();
        return Adopt(object);
    }
    ~TVST3Ptr() { Reset(); }
    TVST3Ptr(const TVST3Ptr& other) : m_object(other.m_object)
    {
        if (m_object != nullptr)
            m_object->addRef();
    }
    TVST3Ptr(TVST3Ptr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    TVST3Ptr& operator=(TVST3Ptr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    void Reset()
    {
        if (m_object != nullptr)
            std::exchange(m_object, nullptr)->release();
    }
    [[nodiscard]] T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

// The object's interface I as a new reference; empty when it does not answer I.
template <class I, class T>
TVST3Ptr<I> QueryVST3(T* object)
{
    if (object == nullptr)
        return {};
    void* found = nullptr;
    if (object->queryInterface(I::iid.bytes, &found) != Steinberg::kResultOk || found == nullptr)
        return {};
    return TVST3Ptr<I>::Adopt(static_cast<I*>(found));
}

} // namespace Vesk::Audio::VST3Host
