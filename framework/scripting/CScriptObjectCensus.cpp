/*
 * Counts live script objects from the library's own reference counts and collector statistics,
 * holding one reference to each script class between Take and Clear.
 */
#include "framework/scripting/CScriptObjectCensus.h"

#include "framework/scripting/ScriptAddOns.h"

namespace Vesk::AngelScriptEngine {

void CScriptObjectCensus::Take(asIScriptModule& module)
{
    // Clear locks the same non-recursive mutex, so it must finish before the lock below is taken.
    Clear();
    std::lock_guard lock(m_mutex);
    m_engine = module.GetEngine();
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
    m_engine = nullptr;
}

std::size_t CScriptObjectCensus::CountInstances() const
{
    std::lock_guard lock(m_mutex);
    std::size_t instances = 0;
    for (asITypeInfo* type : m_types) {
        // The library tells the count only as the result of a change: ours and this one go.
        int const references = type->AddRef() - 2;
        // With three instances AddRef returns 5, which leaves 3.
        type->Release();
        instances += references > 0 ? static_cast<std::size_t>(references) : 0;
        // Past the limit the exact number no longer matters to IsOverLimit.
        if (instances > kMaxScriptObjects)
            break;
    }
    return instances;
}

std::size_t CScriptObjectCensus::CountCollected() const
{
    std::lock_guard lock(m_mutex);
    if (!m_engine)
        return 0;
    AngelScript::asUINT tracked = 0;
    m_engine->GetGCStatistics(&tracked);
    std::size_t const attributes = CountLiveXmlNodes(*m_engine);
    // The two counts are read one after the other; unsigned subtraction would wrap if attributes
    // were larger.
    return tracked > attributes ? tracked - attributes : 0;
}

} // namespace Vesk::AngelScriptEngine
