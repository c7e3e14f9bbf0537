/*
 * Builds a name suffix from the image's load address and keeps the registered classes twice: by
 * name for lookup and in order of registration for disposal.
 */
#include "framework/gui/native/CModuleClassRegistry.h"
#include "framework/core/system/CModulePath.h"
#include <cstdio>

namespace Vesk::GUI::Native {

CModuleClassRegistry& CModuleClassRegistry::Get()
{
    static CModuleClassRegistry registry;
    return registry;
}

CModuleClassRegistry::CModuleClassRegistry()
{
    // The address of a function in this image tells which image to ask about.
    System::CModulePath const module(reinterpret_cast<const void*>(&CModuleClassRegistry::Get));
    char text[32];
    std::snprintf(text, sizeof text, "_%p", module.GetBaseAddress());
    m_suffix = text;
}

CModuleClassRegistry::~CModuleClassRegistry()
{
    // Backwards, so a class registered after one it derives from goes before it.
    for (auto it = m_classes.rbegin(); it != m_classes.rend(); ++it)
        Platform::ObjC::DisposeClassPair(*it);
}

bool CModuleClassRegistry::Register(RuntimeClass cls)
{
    if (!cls)
        return false;
    std::lock_guard lock(m_lock);
    std::string name = Platform::ObjC::GetClassName(cls);
    // Checked before the runtime call, so a repeated name leaves both the runtime and the records
    // unchanged.
    if (m_index.contains(name))
        return false;
    Platform::ObjC::RegisterClassPair(cls);
    m_classes.push_back(cls);
    m_index.emplace(std::move(name), cls);
    return true;
}

RuntimeClass CModuleClassRegistry::Find(const char* name)
{
    if (!name)
        return nullptr;
    std::lock_guard lock(m_lock);
    auto found = m_index.find(name);
    return found == m_index.end() ? nullptr : found->second;
}

} // namespace Vesk::GUI::Native
