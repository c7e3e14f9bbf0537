#pragma once

namespace Vesk::Containers {
class IConstNamedAttributes;
}
namespace Vesk::Core {
class IMessageLog;
}

namespace Vesk::AppEngine {

class ICustomAction;

// Makes the actions of one custom action type from the attributes of an ACTION element. Used on
// the thread that builds the skin model.
class ICustomActionFactory {
public:
    // A new factory of the same type (owned by the caller).
    [[nodiscard]] virtual ICustomActionFactory* Clone() const = 0;
    // The log for the factory and the actions it makes (not owned; null for none).
    virtual void SetMessageLog(Core::IMessageLog* log) = 0;
    // A new action (owned by the caller), or null when the attributes allow none.
    [[nodiscard]] virtual ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) = 0;
    // A pass over a skin begins (its pre-parse or its build): what the factory remembered for the
    // actions of the pass before is no longer to be relied on.
    virtual void OnPassStart() {}
    virtual ~ICustomActionFactory() = default;
};

} // namespace Vesk::AppEngine
