#include "framework/core/system/CRuntimeClassRegistry.h"

#include <cstring>
#include <mutex>
#include <string>

#include "framework/core/core/CCharString.h"

namespace Vesk::System {

namespace ObjC = Platform::ObjC;

CRuntimeClassRegistry::CRuntimeClassRegistry()
{
    m_index.max_load_factor(0.75f);
}

CRuntimeClassRegistry::~CRuntimeClassRegistry()
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    for (auto it = m_classes.rbegin(); it != m_classes.rend(); ++it) {
        const char* name = it->first;
        const char* ns = std::strstr(name, "_NS");
        if (ns && ns != name) {
            std::string observing = std::string("NSKVONotifying_") + name;
            if (RuntimeClass kvo = ObjC::GetClass(observing.c_str()))
                ObjC::DisposeClassPair(kvo);
        }
        ObjC::DisposeClassPair(it->second);
    }
    m_index.clear();
    for (auto& entry : m_classes)
        delete[] entry.first;
    m_classes.clear();
}

bool CRuntimeClassRegistry::Register(RuntimeClass cls)
{
    if (!cls)
        return false;
    std::lock_guard<CCriticalSection> guard(m_lock);
    const char* name = ObjC::GetClassName(cls);
    if (m_index.count(name))
        return true;
    ObjC::RegisterClassPair(cls);
    char* copy = Core::DuplicateText(name);
    m_classes.emplace_back(copy, cls);
    m_index.emplace(copy, m_classes.size() - 1);
    return true;
}

RuntimeClass CRuntimeClassRegistry::Find(const char* name)
{
    if (!name)
        return nullptr;
    std::lock_guard<CCriticalSection> guard(m_lock);
    auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : m_classes[it->second].second;
}

CRuntimeClassRegistry& GetRuntimeClassRegistry()
{
    static CRuntimeClassRegistry registry;
    return registry;
}

bool RegisterRuntimeClass(RuntimeClass cls)
{
    return GetRuntimeClassRegistry().Register(cls);
}

RuntimeClass FindRuntimeClass(const char* name)
{
    return GetRuntimeClassRegistry().Find(name);
}

RuntimeClass GetClassByName(const char* name)
{
    if (!name)
        return nullptr;
    if (RuntimeClass cls = ObjC::GetClass(name))
        return cls;
    return FindRuntimeClass(name);
}

} // namespace Vesk::System
