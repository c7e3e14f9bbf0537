#pragma once
// A file recorder whose worker waits until the test lets it go, and whose results lock the test
// may hold as the worker would. Header-only.
#include <condition_variable>
#include <mutex>

#include "audio/dsp/filters/CFileRecorder.h"

namespace Vesk::TestSupport {

class CGatedFileRecorder : public Audio::DSP::Filters::CFileRecorder {
public:
    using CFileRecorder::CFileRecorder;
    using CFileRecorder::GetResultsLock;
    ~CGatedFileRecorder() override
    {
        Open();
        ReleaseWorker();
    }
    // Any thread: lets the worker run from now on.
    void Open()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

protected:
    void WorkerCommand() override
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_open; });
        }
        CFileRecorder::WorkerCommand();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

} // namespace Vesk::TestSupport
