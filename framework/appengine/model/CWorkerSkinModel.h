#pragma once

#include "framework/appengine/model/CSkinModel.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CMessageLoop.h"

namespace Vesk::AppEngine {

// A skin model that runs on a message-loop thread of its own (a skin's WORKER_MODEL): the loop is
// the model's thread invoker and timer provider, so its timers, links and proxy updates run
// there. The owner (the outer skin's thread) starts the loop, builds the model while it is
// disabled and hands it over with PostEnable; from then until Disconnect the model is used on the
// worker thread only. Destruction joins the worker thread before the model is torn down, so the
// model is never used by two threads at once. Objects cross between this model and the outer one
// only as multi-thread proxies (SkinModelSharing.h).
class CWorkerSkinModel : public virtual Core::IDisconnect {
public:
    // Main thread (the thread of the skin that owns the worker; so for every operation below). The
    // worker thread does not run yet: start it (GetMessageLoop().Start(-1)) before building the
    // model, which has no property factory and no message log.
    CWorkerSkinModel();
    // Main thread. Stops and joins the worker thread, then destroys the model (its Disconnect and
    // Clear run on this thread), then the loop; commands still queued are dropped. Proxies that
    // another model made of this model's objects must be gone before: hand the worker to its
    // outer model only after importing its objects there, so that the outer model destroys those
    // proxies first.
    ~CWorkerSkinModel() override;
    CWorkerSkinModel(const CWorkerSkinModel&) = delete;
    CWorkerSkinModel& operator=(const CWorkerSkinModel&) = delete;

    // Main thread. Posts the enabling of the model to the worker thread and returns at once.
    void PostEnable();
    // Main thread (runs at once on the worker thread). Disables the model on the worker thread and
    // waits for it; nothing to do when the worker thread does not run. Caution: a proxy of a
    // main-thread object in this model waits for the main thread when it refreshes; should the
    // worker thread be doing so right now, the two threads wait for each other (the same holds for
    // the join in the destructor).
    void Disconnect() override;

    // The model, for the owner while it builds it (before PostEnable) and after Disconnect.
    CSkinModel& GetModel() { return m_model; }
    System::CMessageLoop& GetMessageLoop() { return m_messageLoop; }

private:
    // Worker thread, from the two commands.
    void Enable();
    void Disable();

    System::CMessageLoop m_messageLoop;
    CSkinModel m_model;
    Core::TCommand<CWorkerSkinModel> m_enableCommand;
    Core::TCommand<CWorkerSkinModel> m_disableCommand;
};

} // namespace Vesk::AppEngine
