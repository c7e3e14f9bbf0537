#pragma once
// "Sequence": triggers a ';'-separated list of model actions one after the other, so that one
// button can run several actions. A sequence that would reach itself (directly or through other
// sequences) is refused when it connects; a trigger that reaches a running sequence again (for
// instance through a script action) is dropped. Runs on the thread that triggers it (the main
// thread).

#include <string>
#include <vector>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/datamodel/objects/IAction.h"

namespace Vesk::AppEngine::ModelActions {

class CSequenceAction : public CBaseCustomAction {
public:
    explicit CSequenceAction(const Containers::IConstNamedAttributes& attributes);

    void Execute() override;
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override { m_actions.clear(); }

    // The resolved actions, null where an item did not resolve (empty until Connect).
    [[nodiscard]] const std::vector<DataModel::Objects::IConstAction*>& GetActions() const { return m_actions; }

private:
    // Whether running the action could run this sequence again.
    [[nodiscard]] bool Reaches(DataModel::Objects::IConstAction* action) const;

    std::string m_identifier;
    std::string m_actionIds;
    std::vector<DataModel::Objects::IConstAction*> m_actions;
    bool m_running = false;
};

// Refuses an element without "action_ids" (logged to the factory's log).
class CSequenceActionFactory : public CBaseCustomActionFactory {
public:
    [[nodiscard]] ICustomActionFactory* Clone() const override { return new CSequenceActionFactory; }
    [[nodiscard]] CSequenceAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override;
};

} // namespace Vesk::AppEngine::ModelActions
