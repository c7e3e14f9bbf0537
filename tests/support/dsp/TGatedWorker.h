#pragma once
// A filter whose worker waits at a gate the test opens and closes: what the worker publishes
// then lands when the test says, outside the blocks. The filter has a protected virtual
// WorkerCommand (the worker task's body) and ReleaseWorker. A class derived from it stops the
// worker in its own destructor too. Header-only.
#include <condition_variable>
#include <mutex>

namespace Vesk::TestSupport {

template <class Filter>
class TGatedWorker : public Filter {
public:
    using Filter::Filter;
    ~TGatedWorker() override
    {
        Open();
        Filter::ReleaseWorker();
    }
    // Any thread: lets the worker run from now on.
    void Open() { SetOpen(true); }
    // Any thread: the worker's next run waits until the gate opens again (a run in progress
    // finishes).
    void Close() { SetOpen(false); }

protected:
    void WorkerCommand() override
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_open; });
        }
        Filter::WorkerCommand();
    }

private:
    void SetOpen(bool open)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_open = open;
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

} // namespace Vesk::TestSupport
