#pragma once

#include <memory>

#include "framework/appengine/model/ICustomAction.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/objects/CAction.h"

namespace Vesk::AppEngine {

// The model action of an ACTION of a custom type: executing it (while enabled) runs the custom
// action. An action that reports its end through a done event counts as running from its
// execution until its done event: two executions before the first end keep the running count at
// 2, and running-changed fires once when both have ended.
//
// Main thread (the skin model's), like the action it wraps.
class CCustomActionWrapper : public DataModel::Objects::CAction {
public:
    // Takes the action (may be null: executing then does nothing).
    explicit CCustomActionWrapper(ICustomAction* action);
    // Stops listening to the done event, then destroys the action.
    ~CCustomActionWrapper() override;

    // Stops listening to the done event and disconnects the action.
    void Disconnect() override;

    [[nodiscard]] ICustomAction* GetCustomAction() const { return m_action.get(); }

private:
    void Run();
    void OnDone();
    void StopListening();

    std::unique_ptr<ICustomAction> m_action;
    Core::TCommand<CCustomActionWrapper> m_runCommand{this, &CCustomActionWrapper::Run};
    std::unique_ptr<Core::TCommand<CCustomActionWrapper>> m_doneListener;
    Core::IEventProvider* m_doneEvent = nullptr;
    // Executions whose done event has not come yet.
    int m_outstanding = 0;
};

} // namespace Vesk::AppEngine
