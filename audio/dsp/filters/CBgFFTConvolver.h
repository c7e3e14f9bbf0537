#pragma once

#include "framework/core/events/TCommand.h"
#include "framework/core/system/IWorkerTask.h"
#include "platform/fft/TwoStageFFTConvolver.h"

namespace Vesk::System {
class CWorkerThreadsPool;
}

namespace Vesk::Audio::DSP::Filters {

// A two-stage convolver whose long-partition tail work runs on a worker pool while the audio
// thread goes on with the next blocks. The audio thread never skips a tail step: before it
// uses a result it runs the job itself when no worker has taken it yet, else waits for it.
class CBgFFTConvolver : public fftconvolver::TwoStageFFTConvolver {
public:
    // pool: where the tail work runs; null means the shared (realtime) pool.
    explicit CBgFFTConvolver(System::CWorkerThreadsPool* pool = nullptr);
    // Waits for a tail job in progress before the convolver state goes.
    ~CBgFFTConvolver() override;

    CBgFFTConvolver(const CBgFFTConvolver&) = delete;
    CBgFFTConvolver& operator=(const CBgFFTConvolver&) = delete;

    // One tail step; the worker task runs it.
    void DoTailWork();

protected:
    void ScheduleTailWork() override;
    void AwaitTailWork() override;

private:
    System::IWaitablePoolWorkerTask* m_task = nullptr; // owned
    Core::TCommand<CBgFFTConvolver> m_command;
    bool m_started = false;
};

} // namespace Vesk::Audio::DSP::Filters
