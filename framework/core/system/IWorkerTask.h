#pragma once

namespace Vesk::System {

// Something that runs when triggered, on a worker thread.
class IWorkerTask {
public:
    virtual void Trigger() = 0;
    virtual ~IWorkerTask() = default;
};

// A task of a worker pool: it can also be run on the caller's thread when still pending.
class IPoolWorkerTask : public virtual IWorkerTask {
public:
    // Runs the task here when a trigger is pending; true when it ran. A pool
    // may leave the run to the worker that ran the task last while that
    // worker is looking for work (it takes the run at once).
    virtual bool RunIfPending() = 0;
    // The same, but never left to that worker: for a caller that has waited
    // long for it (a worker that looks for work but does not take the run has
    // lost its processor for the moment).
    virtual bool RunIfPendingNow() = 0;
    // A trigger's run is waiting to be taken (by a worker or by RunIfPending). Any thread.
    [[nodiscard]] virtual bool IsPending() const = 0;
};

// A pool task whose runs can be waited for.
class IWaitablePoolWorkerTask : public virtual IPoolWorkerTask {
public:
    // Waits without limit for the end of a run (consuming its signal).
    virtual void Wait() = 0;
};

} // namespace Vesk::System
