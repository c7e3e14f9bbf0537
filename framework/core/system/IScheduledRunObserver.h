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
    // The thread that called Run, at each look while it waits for the next task in order to
    // end: later tasks may have ended meanwhile (CWorkerTasksScheduler::HasEndedInRun), and the
    // observer may prepare for them. It must not block. Nothing by default.
    virtual void OnWaitingForTaskEnd() {}
};

} // namespace Vesk::System
