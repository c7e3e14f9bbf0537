#include "framework/core/runtime/CDynamicObject.h"

#include <cstring>

#include "framework/core/core/CCharString.h"

namespace Vesk::Runtime {

bool CDynamicObject::CLess::operator()(const char* a, const char* b) const
{
    return std::strcmp(a, b) < 0;
}

CDynamicObject::~CDynamicObject()
{
    // Holders first (deleting owned members), then the identifier copies.
    for (auto& member : m_members)
        member.second.reset();
    for (auto& member : m_members)
        delete[] member.first;
}

void* CDynamicObject::GetMember(const char* id)
{
    if (id == nullptr)
        return nullptr;
    auto found = m_members.find(id);
    return found != m_members.end() ? found->second->Get() : nullptr;
}

const void* CDynamicObject::GetMember(const char* id) const
{
    if (id == nullptr)
        return nullptr;
    auto found = m_members.find(id);
    return found != m_members.end() ? found->second->Get() : nullptr;
}

bool CDynamicObject::AddHolder(std::unique_ptr<IHolder> holder, const char* id)
{
    if (id == nullptr || *id == '\0' || m_members.find(id) != m_members.end())
        return false; // the holder goes with its member when owned
    char* key = Core::DuplicateText(id);
    m_members.emplace(key, std::move(holder));
    return true;
}

} // namespace Vesk::Runtime
