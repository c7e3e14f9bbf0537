/*
 * Binds a custom property to scripts through its dynamic-object face. Construct stores the whole
 * object, not a typed face. SaveTo then hands that object to the shared value serialisation, while
 * GetLiveProperty asks it for the typed face at the moment of use.
 */
#include "framework/scripting/CASConstCaptureCustomPropertyProxy.h"

#include "framework/scripting/ProxyRegistration.h"
#include "framework/scripting/ProxyValueStreams.h"

namespace Vesk::AppEngineAngelScript {

using Self = CASConstCaptureCustomPropertyProxy;

CASConstCaptureCustomPropertyProxy::CASConstCaptureCustomPropertyProxy(CASProxyPool& pool, Runtime::IDynamicObject* object)
    : CASProxyBase(pool), m_constObject(object)
{
    m_kind = kConstPropertyKind;
}

CASProxyBase* CASConstCaptureCustomPropertyProxy::Construct(void* memory, const SProxyConstruction& construction)
{
    return new (memory) CASConstCaptureCustomPropertyProxy(construction.pool, &construction.object);
}

bool CASConstCaptureCustomPropertyProxy::SaveTo(AngelScript::CScriptDictionary& dictionary) const
{
    // The order matters: the reach check must pass before the pointer is dereferenced, since
    // Invalidate sets it to null.
    return CanReach(m_constObject) && SaveValueToDictionary(*m_constObject, dictionary);
}

const DataModel::IConstCaptureCustomProperty* CASConstCaptureCustomPropertyProxy::GetLiveProperty() const
{
    if (!CanReach(m_constObject))
        return nullptr;
    // The second check covers a live object without this face: the null result raises the same
    // script error as a gone property.
    const auto* property = m_constObject->GetMemberAs<DataModel::IConstCaptureCustomProperty>();
    return CanReach(property) ? property : nullptr;
}

bool CASConstCaptureCustomPropertyProxy::Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace)
{
    return RegisterProxyInterface(engine, typeName, nameSpace, kConstPropertyKind, &CASProxyBase::Register,
                                  [](AngelScriptEngine::CScriptRegistrar& registrar, const char* type) {
                                      registrar.Method<&Self::SaveTo>(type, "bool SaveTo(dictionary&)const");
                                  });
}

} // namespace Vesk::AppEngineAngelScript
