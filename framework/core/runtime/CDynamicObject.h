#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/core/TOwnership.h"
#include "framework/core/runtime/IDynamicObject.h"

namespace Vesk::Runtime {

// A dynamic object built from members of any type, each kept under an interface identifier in
// a TOwnership holder that the object owns (the holder deletes its member when its flag is set).
class CDynamicObject : public IDynamicObject {
public:
    CDynamicObject() = default;
    ~CDynamicObject() override;
    CDynamicObject(const CDynamicObject&) = delete;
    CDynamicObject& operator=(const CDynamicObject&) = delete;

    // Room for this many members at once, for a builder that knows how many it adds (set-up,
    // before they are added).
    void Reserve(std::size_t members) { m_members.reserve(members); }

    void* GetMember(const char* id) override;
    const void* GetMember(const char* id) const override;
    using IDynamicObject::GetMemberAs;

    // Takes the holder (heap-allocated) over and files it under a copy of id. When id is null,
    // empty or present already, the holder is destroyed at once (deleting its member when owned)
    // and false is returned.
    template <class T>
    bool AddMember(Core::TOwnership<T>* holder, const char* id)
    {
        return AddHolder(SHolder{holder, &GetFrom<T>, &Destroy<T>}, id);
    }
    // The same as AddMember with a TOwnership of member and owned, without a holder on the heap:
    // the member is filed as it is and deleted with the object only when owned.
    template <class T>
    bool AddMemberPointer(T* member, const char* id, bool owned)
    {
        return AddHolder(SHolder{static_cast<void*>(member), &Itself, owned ? &DeleteAs<T> : &Keep}, id);
    }

private:
    // Type-erased TOwnership<T>, so members of different types share one vector: the holder and the
    // two functions of its type.
    struct SHolder {
        void* holder;
        void* (*get)(void* holder);
        void (*destroy)(void* holder);
    };
    template <class T>
    static void* GetFrom(void* holder)
    {
        auto* typed = static_cast<Core::TOwnership<T>*>(holder);
        return typed != nullptr ? static_cast<void*>(typed->Get()) : nullptr;
    }
    template <class T>
    static void Destroy(void* holder)
    {
        delete static_cast<Core::TOwnership<T>*>(holder);
    }
    // A member filed without a holder is its own holder.
    static void* Itself(void* member) { return member; }
    template <class T>
    static void DeleteAs(void* member)
    {
        delete static_cast<T*>(member);
    }
    static void Keep(void*) {}
    // Room in a member for an identifier copy: interface identifiers (a braced GUID) fit.
    static constexpr std::size_t kShortIdRoom = 40;
    // A member: the identifier as the caller passed it (type identifiers are static texts, so a
    // lookup with the same text usually finds it by address), the first eight bytes of the text
    // (most identifiers that differ differ there, so a lookup that misses rarely compares texts),
    // an owned copy (in the member when it fits, otherwise on the heap) and the holder.
    struct SMember {
        // The copy of the identifier is written by the adder (it is left unset here).
        SMember(const char* id, std::uint64_t idHead, SHolder idHolder) : passedId(id), head(idHead), holder(idHolder) {}

        const char* passedId;
        std::uint64_t head;
        std::unique_ptr<char[]> longId;
        char shortId[kShortIdRoom];
        SHolder holder;

        const char* Id() const { return longId ? longId.get() : shortId; }
    };

    const SMember* Find(const char* id) const;
    // The member filed under the very text id, if any.
    const SMember* FindByAddress(const char* id) const;
    // The member whose identifier equals id, whose head is given.
    const SMember* FindByText(const char* id, std::uint64_t head) const;
    // Whether a member is filed under the very text id or under an equal text (head given): one
    // walk for both, as an adder only asks whether the identifier is taken.
    bool Holds(const char* id, std::uint64_t head) const;
    bool AddHolder(SHolder holder, const char* id);

    // A handful of members per object: a short vector in the order they were added.
    std::vector<SMember> m_members;
};

} // namespace Vesk::Runtime
