#pragma once

namespace Vesk::System {

class ScheduledWorkerTask;

// Told by a scheduler's Run, on the thread that called Run, as the run's tasks
// end: once per task, in the order the tasks were added, each as soon as it and
// every task added before it have ended. The caller can so take each task's
// results while later tasks still run. It must not block.
class IScheduledRunObserver {
public:
    virtual ~IScheduledRunObserver() = default;

    // The thread that called Run. A disabled task counts as ended at once.
    virtual void OnTaskEnded(ScheduledWorkerTask* task) = 0;
};

} // namespace Vesk::System
