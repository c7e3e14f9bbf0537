#include "framework/core/runtime/CDynamicObject.h"

#include <cstring>

namespace Vesk::Runtime {

namespace {

// The first eight bytes of a text, padded with zeros: equal texts have equal heads.
std::uint64_t Head(const char* id)
{
    std::uint64_t head = 0;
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
    // Holders first (deleting owned members), the last added first, then the identifier copies.
    for (auto member = m_members.rbegin(); member != m_members.rend(); ++member)
        member->holder.destroy(member->holder.holder);
}

const CDynamicObject::SMember* CDynamicObject::FindByAddress(const char* id) const
{
    for (const auto& member : m_members)
        if (member.passedId == id)
            return &member;
    return nullptr;
}

const CDynamicObject::SMember* CDynamicObject::FindByText(const char* id, std::uint64_t head) const
{
    for (const auto& member : m_members)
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
    for (const auto& member : m_members)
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
    // Most objects have a few faces: room for them at once.
    if (m_members.capacity() == 0)
        m_members.reserve(4);
    const std::size_t size = length + 1;
    SMember& member = m_members.emplace_back(id, head, holder);
    char* copy = member.shortId;
    if (size > kShortIdRoom) {
        member.longId = std::make_unique_for_overwrite<char[]>(size);
        copy = member.longId.get();
    }
    std::memcpy(copy, id, size);
    return true;
}

} // namespace Vesk::Runtime
