#pragma once

#include "framework/appengine/model/ICustomAction.h"
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/core/IMessageLog.h"

namespace Vesk::AppEngine {

// Makes the actions of one custom action type from the attributes of their ACTION elements.
// Main thread (the thread that builds the skin).
class ICustomActionFactory {
public:
    // A new factory of the same type, owned by the caller.
    [[nodiscard]] virtual ICustomActionFactory* Clone() const = 0;
    // The log for creation messages (not owned; null for none).
    virtual void SetMessageLog(Core::IMessageLog* log) = 0;
    // A new action owned by the caller, or null when the attributes do not make one.
    [[nodiscard]] virtual ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) = 0;
    virtual ~ICustomActionFactory() = default;
};

} // namespace Vesk::AppEngine
