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
    // Owner's thread. The worker thread does not run yet: start it (GetMessageLoop().Start(-1))
    // before building the model, which has no property factory and no message log.
    CWorkerSkinModel();
    // Owner's thread. Stops and joins the worker thread, then destroys the model (its Disconnect
    // and Clear run on this thread), then the loop; commands still queued are dropped.
    ~CWorkerSkinModel() override;
    CWorkerSkinModel(const CWorkerSkinModel&) = delete;
    CWorkerSkinModel& operator=(const CWorkerSkinModel&) = delete;

    // Owner's thread. Posts the enabling of the model to the worker thread and returns at once.
    void PostEnable();
    // Owner's thread (runs at once on the worker thread). Disables the model on the worker thread
    // and waits for it; nothing to do when the worker thread does not run.
    void Disconnect() override;

    // The model, for the owner while it builds it (before PostEnable) and after Disconnect.
    CSkinModel& GetModel() { return m_model; }
    System::CMessageLoop& GetMessageLoop() { return m_messageLoop; }

private:
    // Worker thread.
    void Enable();
    void Disable();

    System::CMessageLoop m_messageLoop;
    CSkinModel m_model;
    Core::TCommand<CWorkerSkinModel> m_enableCommand;
    Core::TCommand<CWorkerSkinModel> m_disableCommand;
};

} // namespace Vesk::AppEngine
