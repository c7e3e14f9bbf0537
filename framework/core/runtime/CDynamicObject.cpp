#include "framework/core/runtime/CDynamicObject.h"

#include <cstring>

#include "framework/core/core/CCharString.h"

namespace Vesk::Runtime {

namespace {

// The first eight bytes of a text, padded with zeros: equal texts have equal heads.
std::uint64_t Head(const char* id)
{
    std::uint64_t head = 0;
    std::memcpy(&head, id, strnlen(id, sizeof head));
    return head;
}

} // namespace

CDynamicObject::~CDynamicObject()
{
    // Holders first (deleting owned members), the last added first, then the identifier copies.
    for (auto member = m_members.rbegin(); member != m_members.rend(); ++member)
        member->holder.reset();
    for (auto& member : m_members)
        delete[] member.id;
}

const CDynamicObject::SMember* CDynamicObject::Find(const char* id) const
{
    for (const auto& member : m_members)
        if (member.passedId == id)
            return &member;
    const std::uint64_t head = Head(id);
    for (const auto& member : m_members)
        if (member.head == head && std::strcmp(member.id, id) == 0)
            return &member;
    return nullptr;
}

void* CDynamicObject::GetMember(const char* id)
{
    if (id == nullptr)
        return nullptr;
    const SMember* found = Find(id);
    return found != nullptr ? found->holder->Get() : nullptr;
}

const void* CDynamicObject::GetMember(const char* id) const
{
    if (id == nullptr)
        return nullptr;
    const SMember* found = Find(id);
    return found != nullptr ? found->holder->Get() : nullptr;
}

bool CDynamicObject::AddHolder(std::unique_ptr<IHolder> holder, const char* id)
{
    if (id == nullptr || *id == '\0' || Find(id) != nullptr)
        return false; // the holder goes with its member when owned
    m_members.push_back(SMember{id, Head(id), Core::DuplicateText(id), std::move(holder)});
    return true;
}

} // namespace Vesk::Runtime
