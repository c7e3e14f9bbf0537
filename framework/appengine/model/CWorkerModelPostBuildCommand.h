#pragma once

#include "framework/appengine/model/CWorkerSkinModel.h"
#include "framework/core/events/ICommand.h"

namespace Vesk::AppEngine {

// Starts a worker model once the skin that declares it is built and linked (queued on the
// factory's post-build list by WORKER_MODEL). Main thread.
class CWorkerModelPostBuildCommand : public Core::TIReturnCommand<bool> {
public:
    // Not owned; may be null.
    explicit CWorkerModelPostBuildCommand(CWorkerSkinModel* workerModel) : m_workerModel(workerModel) {}

    // Posts the enabling to the worker's own loop without waiting; true.
    bool Execute() override
    {
        if (m_workerModel != nullptr)
            m_workerModel->PostEnable();
        return true;
    }

private:
    CWorkerSkinModel* m_workerModel;
};

} // namespace Vesk::AppEngine
