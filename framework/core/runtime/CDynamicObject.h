#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/core/core/TOwnership.h"
#include "framework/core/runtime/IDynamicObject.h"

namespace Vesk::Runtime {

// A dynamic object built from members of any type, each kept under an interface identifier in
// a TOwnership holder that the object owns (the holder deletes its member when its flag is set).
// A derived object may bring the room for its first members in itself (TRoom), so that the object
// and its members take one block.
class CDynamicObject : public IDynamicObject {
public:
    CDynamicObject() = default;
    ~CDynamicObject() override;
    CDynamicObject(const CDynamicObject&) = delete;
    CDynamicObject& operator=(const CDynamicObject&) = delete;

    // Room for this many members at once, for a builder that knows how many it adds (set-up,
    // before they are added).
    void Reserve(std::size_t members);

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
    // The same for an identifier that is a static text (a type identifier), which the object keeps
    // as it is, and that no member holds yet (a builder filing distinct faces): no copy is taken.
    template <class T>
    void AddMemberPointerUnderStaticId(T* member, const char* id, bool owned)
    {
        AddStatic(SHolder{static_cast<void*>(member), &Itself, owned ? &DeleteAs<T> : &Keep}, id);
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
    // an owned copy (in the member when it fits, otherwise on the heap; none for a static text,
    // whose copy is left empty) and the holder.
    struct SMember {
        // The copy of the identifier is written by the adder (it is left unset here).
        SMember(const char* id, std::uint64_t idHead, SHolder idHolder) : passedId(id), head(idHead), holder(idHolder) {}

        const char* passedId;
        std::uint64_t head;
        std::unique_ptr<char[]> longId;
        char shortId[kShortIdRoom];
        SHolder holder;

        const char* Id() const { return longId ? longId.get() : shortId[0] != '\0' ? shortId : passedId; }
    };

protected:
    // Uninitialised room for Members members, kept in a derived object.
    template <std::size_t Members>
    struct TRoom {
        alignas(SMember) std::byte bytes[Members * sizeof(SMember)];
    };
    // An object whose first members go to the derived object's room (further ones to the heap).
    template <std::size_t Members>
    explicit CDynamicObject(TRoom<Members>& room) : m_members(reinterpret_cast<SMember*>(room.bytes)), m_capacity(Members)
    {
    }
    // Destroys the members now, as ~CDynamicObject would: a derived object whose room ends before
    // this base calls it in its destructor.
    void DestroyMembers() noexcept;

private:
    const SMember* Find(const char* id) const;
    // The member filed under the very text id, if any.
    const SMember* FindByAddress(const char* id) const;
    // The member whose identifier equals id, whose head is given.
    const SMember* FindByText(const char* id, std::uint64_t head) const;
    // Whether a member is filed under the very text id or under an equal text (head given): one
    // walk for both, as an adder only asks whether the identifier is taken.
    bool Holds(const char* id, std::uint64_t head) const;
    bool AddHolder(SHolder holder, const char* id);
    void AddStatic(SHolder holder, const char* id);
    // Files a member at the end, with room made when there is none left.
    SMember& Append(const char* id, std::uint64_t head, SHolder holder);
    // Moves the members to a heap block of room for capacity members.
    void Grow(std::size_t capacity);
    const SMember* begin() const { return m_members; }
    const SMember* end() const { return m_members + m_count; }

    // A handful of members per object, in the order they were added: in the derived object's room
    // or in a heap block (m_heap).
    SMember* m_members = nullptr;
    std::uint32_t m_count = 0;
    std::uint32_t m_capacity = 0;
    bool m_heap = false;
};

} // namespace Vesk::Runtime
