/*
 * Gives a host class its reference counting and interface lookup, so that it only has to implement
 * the methods of its interfaces. A successful queryInterface adds a reference that the caller must
 * release, and the release that brings the count to zero deletes the object.
 */
#pragma once

#include <atomic>

#include "platform/vst3/Vst3Base.h"

namespace Vesk::Audio::VST3Host {

// A host object that a plug-in sees through the interfaces I...: counted references (the last
// release deletes it) and queryInterface over those interfaces and FUnknown. Created with one
// reference. Any thread.
template <class First, class... Rest>
class TVST3Object : public First, public Rest... {
public:
    TVST3Object() = default;
    TVST3Object(const TVST3Object&) = delete;
    TVST3Object& operator=(const TVST3Object&) = delete;

    Steinberg::tresult queryInterface(const Steinberg::TUID iidWanted, void** obj) override
    {
        if (obj == nullptr)
            return Steinberg::kInvalidArgument;
        *obj = nullptr;
        // Each interface brings its own FUnknown base, so a direct cast would be ambiguous. Going
        // through First also gives the same FUnknown pointer on every query.
        if (Steinberg::IidEquals(iidWanted, Steinberg::FUnknown::iid.bytes)) {
            *obj = static_cast<Steinberg::FUnknown*>(static_cast<First*>(this));
        } else if (!FindInterface<First, Rest...>(iidWanted, obj)) {
            return Steinberg::kNoInterface;
        }
        addRef();
        return Steinberg::kResultOk;
    }
    Steinberg::uint32 addRef() override { return m_refs.fetch_add(1, std::memory_order_relaxed) + 1; }
    Steinberg::uint32 release() override
    {
        // fetch_sub returns the count before the subtraction: from 2 it leaves 1, from 1 it leaves
        // 0. The acquire-release order makes the other threads' earlier use of the object visible
        // before the delete.
        const Steinberg::uint32 left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    // Protected, so that outside code cannot delete the object past its count.
    virtual ~TVST3Object() = default;

private:
    template <class I, class... More>
    bool FindInterface(const Steinberg::TUID iidWanted, void** obj)
    {
        // The cast to I* moves the pointer to that base's part of the object. This has to happen
        // before it becomes a void*, which no longer carries the type.
        if (Steinberg::IidEquals(iidWanted, I::iid.bytes)) {
            *obj = static_cast<I*>(this);
            return true;
        }
        if constexpr (sizeof...(More) > 0)
            return FindInterface<More...>(iidWanted, obj);
        return false;
    }

    std::atomic<Steinberg::uint32> m_refs{1};
};

} // namespace Vesk::Audio::VST3Host
