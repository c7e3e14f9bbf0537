#pragma once
// The base of every factory of actions that skins create by name: the factory's message log
// (not owned, never copied by Clone), and the template that most factories are (a default-made
// factory whose actions are built from the element's attributes). Main thread.

#include "framework/appengine/model/ICustomActionFactory.h"
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/core/IMessageLog.h"

namespace Vesk::AppEngine {

class CBaseCustomActionFactory : public virtual ICustomActionFactory {
public:
    CBaseCustomActionFactory() = default;
    CBaseCustomActionFactory(const CBaseCustomActionFactory&) = delete;
    CBaseCustomActionFactory& operator=(const CBaseCustomActionFactory&) = delete;

    void SetMessageLog(Core::IMessageLog* log) override { m_log = log; }
    [[nodiscard]] Core::IMessageLog* GetMessageLog() const { return m_log; }

protected:
    // An error of level 0 to the factory's log, when it has one.
    void LogError(const char* text) const;

private:
    Core::IMessageLog* m_log = nullptr;
};

// A factory whose actions are `Action(attributes)`; Clone gives a new `Derived` (without log).
template <class Derived, class Action>
class TCustomActionFactory : public CBaseCustomActionFactory {
public:
    [[nodiscard]] ICustomActionFactory* Clone() const override { return new Derived(); }
    [[nodiscard]] Action* CreateAction(const Containers::IConstNamedAttributes& attributes) override
    {
        return new Action(attributes);
    }
};

} // namespace Vesk::AppEngine
