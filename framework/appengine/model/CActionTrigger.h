#pragma once

#include "framework/appengine/model/TPostLifeline.h"
#include "framework/core/core/ICapture.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/events/IEventProvider.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/IDisconnectAndPause.h"
#include "framework/datamodel/objects/IAction.h"

namespace Vesk::AppEngine {

// Runs an action whenever an event fires (ACTION_TRIGGER): only while not paused (an event that
// arrives while paused runs the action once on resuming), only when the condition value is not
// exactly 0 (NaN runs), holding the user capture until the action has run when the user is in
// the middle of a gesture, and on the model's thread invoker when asynchronous.
//
// Threads: everything happens on the skin model's thread (the thread of the invoker given at
// construction). An event notified on another thread does not run the trigger there: Execute
// posts itself to the invoker, so the trigger's flags and capture count are only ever touched on
// the model's thread. Without an invoker everything runs on the caller's thread.
class CActionTrigger : public virtual DataModel::IDisconnectAndPause, public virtual Core::ICommand {
public:
    // Model thread. Neither pointer is owned; both may be null.
    CActionTrigger(System::IThreadInvoker* threadInvoker, Core::ICapture* userCapture);
    // Model thread. Releases the captures it still holds.
    ~CActionTrigger() override;
    CActionTrigger(const CActionTrigger&) = delete;
    CActionTrigger& operator=(const CActionTrigger&) = delete;

    // Model thread. Drops the event, the action and every capture still counted.
    void Disconnect() override;
    // Model thread. Resuming runs the action once when an event came while paused.
    void Pause(bool pause) override;
    // Any thread (the event's). Runs the trigger, or posts it to the model's thread.
    void Execute() override;

    // Model thread. Stops listening to the previous provider, listens to this one (null: none).
    void SetEventProvider(Core::IEventProvider* provider);
    // Model thread. Not owned; null for none.
    void SetAction(DataModel::Objects::IConstAction* action);
    // Model thread. The action runs later through the invoker instead of inside the event.
    void SetAsynchronous(bool asynchronous) { m_asynchronous = asynchronous; }
    // Model thread. Not owned; null for none. The trigger fires only while its value is not 0.
    void SetCondition(DataModel::IConstCaptureParam* condition) { m_condition = condition; }
    // Model thread: the body of an asynchronous run.
    void RunPosted();

    // Model thread; for the model's tests and the skin's diagnostics.
    [[nodiscard]] bool IsPaused() const { return m_paused; }
    [[nodiscard]] bool IsPending() const { return m_pending; }
    [[nodiscard]] int GetCaptureCount() const { return m_captureCount; }
    [[nodiscard]] bool IsAsynchronous() const { return m_asynchronous; }
    [[nodiscard]] DataModel::Objects::IConstAction* GetAction() const { return m_action; }
    [[nodiscard]] Core::IEventProvider* GetEventProvider() const { return m_eventProvider; }

private:
    // Model thread: the steps of one event.
    void ExecuteOnModelThread();
    bool ConditionHolds() const;
    void TakeUserCapture();
    void ReleaseOneCapture();
    void RunAction();

    Core::IEventProvider* m_eventProvider = nullptr;
    DataModel::Objects::IConstAction* m_action = nullptr;
    bool m_paused = false;
    bool m_pending = false;
    bool m_asynchronous = false;
    System::IThreadInvoker* const m_threadInvoker;
    DataModel::IConstCaptureParam* m_condition = nullptr;
    Core::ICapture* const m_userCapture;
    int m_captureCount = 0;
    TPostLifeline<CActionTrigger> m_lifeline{this};
};

} // namespace Vesk::AppEngine
