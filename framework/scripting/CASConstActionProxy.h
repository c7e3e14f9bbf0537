#pragma once
// Vs::Action: a model action that scripts run by calling it like a function (action()). Scripts see
// no enabled state. Script thread only (CASProxyBase).
#include "framework/datamodel/objects/IAction.h"
#include "framework/scripting/CASProxyBase.h"

namespace Vesk::AppEngineAngelScript {

class CASConstActionProxy : public CASProxyBase {
public:
    CASConstActionProxy(CASProxyPool& pool, DataModel::Objects::IConstAction* action);

    void Invalidate() override { m_action = nullptr; }

    // Runs the action; raises "Dead object access" when it has gone.
    void Call()
    {
        if (CanReach(m_action))
            m_action->Execute();
    }

    static bool Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace);
    // The proxy of the object's action face at memory (the kind table's constructor).
    static CASProxyBase* Construct(void* memory, const SProxyConstruction& construction);

private:
    DataModel::Objects::IConstAction* m_action;
};

} // namespace Vesk::AppEngineAngelScript
