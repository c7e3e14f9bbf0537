#pragma once
// Loads an object export document into one target object as one edit of it, with the skin shown
// asleep (its "alive" parameter at 0) while the object changes. Main thread.

#include <string>

#include "framework/core/core/IDisconnect.h"
#include "framework/core/runtime/IDynamicObject.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::AppEngine::GUIActions {

class CObjectFileLoader : public virtual Core::IDisconnect {
public:
    // Neither is owned; null for none.
    void SetTargetObject(Runtime::IDynamicObject* target) { m_target = target; }
    void SetAliveParam(DataModel::ICaptureParam* alive) { m_alive = alive; }
    [[nodiscard]] Runtime::IDynamicObject* GetTargetObject() const { return m_target; }

    // False without a target, else the load's result.
    [[nodiscard]] bool Load(const char* path);
    // Forgets the target and the "alive" parameter.
    void Disconnect() override;

    // The type expected in files, and the applicative context of the read.
    std::string m_applicativeType;
    std::string m_loadContext;

private:
    Runtime::IDynamicObject* m_target = nullptr;
    DataModel::ICaptureParam* m_alive = nullptr;
};

} // namespace Vesk::AppEngine::GUIActions
