#include "audio/dsp/filters/CBgFFTConvolver.h"

#include "framework/core/system/CWorkerThreadsPool.h"

namespace Vesk::Audio::DSP::Filters {

CBgFFTConvolver::CBgFFTConvolver(System::CWorkerThreadsPool* pool) : m_command(this, &CBgFFTConvolver::DoTailWork)
{
    if (pool == nullptr)
        pool = System::CWorkerThreadsPool::GetSharedPool();
    if (pool != nullptr)
        m_task = pool->NewWaitableTask(&m_command, false);
}

CBgFFTConvolver::~CBgFFTConvolver()
{
    // Deleting the task lets a run in progress finish; the tail buffers it writes go after.
    delete m_task;
    m_task = nullptr;
}

void CBgFFTConvolver::DoTailWork()
{
    RunTailWork();
}

void CBgFFTConvolver::ScheduleTailWork()
{
    if (m_task == nullptr) {
        DoTailWork();
        return;
    }
    m_task->Trigger();
    m_started = true;
}

void CBgFFTConvolver::AwaitTailWork()
{
    if (m_task == nullptr || !m_started)
        return;
    // Whoever clears the pending flag runs the job: here when no worker has taken it yet.
    m_task->RunIfPending();
    m_task->Wait();
    m_started = false;
}

} // namespace Vesk::Audio::DSP::Filters
