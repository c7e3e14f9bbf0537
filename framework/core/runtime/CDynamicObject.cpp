/*
 * Stores members of unrelated types in one array and finds them by identifier with linear walks.
 * Both ways of adding end in Append, which grows the array when it is full; AddHolder copies the
 * identifier and refuses duplicates, while AddStatic keeps the caller's text. A lookup compares
 * addresses across the whole array before it compares any text. Destroying or refusing a member
 * goes through its holder's destroy function, which decides whether the object behind it is
 * deleted.
 */
#include "framework/core/runtime/CDynamicObject.h"

#include <cstring>
#include <memory>

#include "framework/core/core/VeskAssert.h"

namespace Vesk::Runtime {

namespace {

// The first eight bytes of a text, padded with zeros: equal texts have equal heads.
std::uint64_t Head(const char* id)
{
    std::uint64_t head = 0;
    // The bound keeps a short text from being read past its terminator: "ab" gives two characters
    // and six zero bytes. The overload below must yield the same value, since AddHolder files with
    // that one and Find searches with this one.
    std::memcpy(&head, id, strnlen(id, sizeof head));
    return head;
}

// The same for a text whose length is known: identifiers are mostly longer than a head, whose
// bytes are then read at once.
std::uint64_t Head(const char* id, std::size_t length)
{
    std::uint64_t head = 0;
    if (length >= sizeof head)
        std::memcpy(&head, id, sizeof head);
    else
        for (std::size_t at = 0; at < length; ++at)
            reinterpret_cast<char*>(&head)[at] = id[at];
    return head;
}

} // namespace

CDynamicObject::~CDynamicObject()
{
    DestroyMembers();
}

void CDynamicObject::DestroyMembers() noexcept
{
    // Holders first (deleting owned members), the last added first, then the identifier copies.
    for (std::uint32_t at = m_count; at > 0; --at)
        m_members[at - 1].holder.destroy(m_members[at - 1].holder.holder);
    std::destroy_n(m_members, m_count);
    m_count = 0;
    if (m_heap)
        std::allocator<SMember>().deallocate(m_members, m_capacity);
    // Back to the empty state, so that the base destructor finds nothing left to destroy after a
    // derived destructor has already called this.
    m_members = nullptr;
    m_capacity = 0;
    m_heap = false;
}

void CDynamicObject::Reserve(std::size_t members)
{
    if (members > m_capacity)
        Grow(members);
}

void CDynamicObject::Grow(std::size_t capacity)
{
    SMember* moved = std::allocator<SMember>().allocate(capacity);
    // Heap identifier copies change owner here and short ones move with their member, so a pointer
    // to an SMember or its short text does not survive growth.
    std::uninitialized_move_n(m_members, m_count, moved);
    std::destroy_n(m_members, m_count);
    if (m_heap)
        std::allocator<SMember>().deallocate(m_members, m_capacity);
    m_members = moved;
    m_capacity = static_cast<std::uint32_t>(capacity);
    m_heap = true;
}

const CDynamicObject::SMember* CDynamicObject::FindByAddress(const char* id) const
{
    for (const SMember& member : *this)
        if (member.passedId == id)
            return &member;
    return nullptr;
}

const CDynamicObject::SMember* CDynamicObject::FindByText(const char* id, std::uint64_t head) const
{
    // Equal heads do not prove equal texts: "InterfaceA" and "InterfaceB" share "Interfac", and
    // strcmp tells them apart.
    for (const SMember& member : *this)
        if (member.head == head && std::strcmp(member.Id(), id) == 0)
            return &member;
    return nullptr;
}

const CDynamicObject::SMember* CDynamicObject::Find(const char* id) const
{
    const SMember* found = FindByAddress(id);
    return found != nullptr ? found : FindByText(id, Head(id));
}

void* CDynamicObject::GetMember(const char* id)
{
    if (id == nullptr)
        return nullptr;
    const SMember* found = Find(id);
    return found != nullptr ? found->holder.get(found->holder.holder) : nullptr;
}

const void* CDynamicObject::GetMember(const char* id) const
{
    if (id == nullptr)
        return nullptr;
    const SMember* found = Find(id);
    return found != nullptr ? found->holder.get(found->holder.holder) : nullptr;
}

bool CDynamicObject::Holds(const char* id, std::uint64_t head) const
{
    for (const SMember& member : *this)
        if (member.passedId == id || (member.head == head && std::strcmp(member.Id(), id) == 0))
            return true;
    return false;
}

bool CDynamicObject::AddHolder(SHolder holder, const char* id)
{
    const std::size_t length = id != nullptr ? std::strlen(id) : 0;
    const std::uint64_t head = Head(id, length);
    if (length == 0 || Holds(id, head)) {
        holder.destroy(holder.holder); // deleting its member when owned
        return false;
    }
    const std::size_t size = length + 1;
    SMember& member = Append(id, head, holder);
    char* copy = member.shortId;
    // The size counts the terminator, so 39 characters still fit in the member and 40 go to the
    // heap.
    if (size > kShortIdRoom) {
        member.longId = std::make_unique_for_overwrite<char[]>(size);
        copy = member.longId.get();
    }
    std::memcpy(copy, id, size);
    return true;
}

void CDynamicObject::AddStatic(SHolder holder, const char* id)
{
    VESK_ASSERT(id != nullptr && *id != '\0');
    const std::uint64_t head = Head(id);
    VESK_ASSERT(!Holds(id, head));
    // With no long copy and an empty short one, Id() falls back to passedId, so the text must live
    // as long as the member.
    Append(id, head, holder).shortId[0] = '\0'; // the passed text is the identifier
}

// Capacity goes 0, 4, 8, and a derived object's room of 3 is followed by a heap block of 6. The
// returned reference holds until the next growth.
CDynamicObject::SMember& CDynamicObject::Append(const char* id, std::uint64_t head, SHolder holder)
{
    // Most objects have a few faces: room for them at once.
    if (m_count == m_capacity)
        Grow(m_capacity == 0 ? 4 : 2 * std::size_t{m_capacity});
    SMember& member = *std::construct_at(m_members + m_count, id, head, holder);
    ++m_count;
    return member;
}

} // namespace Vesk::Runtime
