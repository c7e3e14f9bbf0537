#include "framework/scripting/CScriptObjectCensus.h"

namespace Vesk::AngelScriptEngine {

void CScriptObjectCensus::Take(asIScriptModule& module)
{
    Clear();
    std::lock_guard lock(m_mutex);
    for (asUINT index = 0; index < module.GetObjectTypeCount(); ++index) {
        asITypeInfo* type = module.GetObjectTypeByIndex(index);
        if (type && (type->GetFlags() & AngelScript::asOBJ_SCRIPT_OBJECT)) {
            type->AddRef();
            m_types.push_back(type);
        }
    }
}

void CScriptObjectCensus::Clear()
{
    std::lock_guard lock(m_mutex);
    for (asITypeInfo* type : m_types)
        type->Release();
    m_types.clear();
}

std::size_t CScriptObjectCensus::CountInstances() const
{
    std::lock_guard lock(m_mutex);
    std::size_t instances = 0;
    for (asITypeInfo* type : m_types) {
        // The library tells the count only as the result of a change: ours and this one go.
        int const references = type->AddRef() - 2;
        type->Release();
        instances += references > 0 ? static_cast<std::size_t>(references) : 0;
        if (instances > kMaxScriptObjects)
            break;
    }
    return instances;
}

} // namespace Vesk::AngelScriptEngine
