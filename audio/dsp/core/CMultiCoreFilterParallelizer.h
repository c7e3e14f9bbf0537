#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/dsp/core/CFilterParallelizer.h"
#include "framework/core/system/CWorkerTasksScheduler.h"

namespace Vesk::System {
class CWorkerThreadsPool;
class ScheduledWorkerTask;
} // namespace Vesk::System

namespace Vesk::Audio::DSP {

// The parallelizer whose children run as tasks of a worker pool, with optional ordering
// between children. Summing, routing and copying stay on the calling thread, in child order, so
// the result does not depend on which worker finished first; each child is mixed as soon as it
// and the children before it are done, while the later ones still run. MIDI that children send during a
// multi-core run is collected per child and handed on in child order afterwards.
class CMultiCoreFilterParallelizer : public CFilterParallelizer, private System::IScheduledRunObserver {
public:
    // Events one child may send per block and target during a multi-core run; more are dropped
    // (collecting them must not allocate on a worker).
    static constexpr int kMIDIEventsPerChild = 1024;

    // pool: where the children run (the mixer passes the shared pool); not owned.
    CMultiCoreFilterParallelizer(int32_t initialCapacity, System::CWorkerThreadsPool* pool);
    // The scheduler (and its tasks) goes first, then the per-child records, then the rest.
    ~CMultiCoreFilterParallelizer() override;

    IFilter* Clone() const override;
    void Setup(const CProcessSetup& setup, double sampleRate) override;
    CFilterProcessCommand* CreateChildProcessCommand(int32_t index) override;
    bool RunChildren() override;

    // second runs only after first has finished. Refused (false) before the first Setup, for
    // the summing child, for a child and itself, and when it would close a cycle (the run would
    // wait for ever).
    bool AddChildDependency(int32_t first, int32_t second);
    void ClearChildDependencies();

    // Set by the owner between blocks.
    bool multiCore = true;

protected:
    CMultiCoreFilterParallelizer(const CMultiCoreFilterParallelizer& other);
    void ForwardChildMIDI(int32_t index, const CProcessData& data) override;

private:
    struct CChildRecord {
        StreamCollection outputs;
        CFilterPropertiesVariations variations;
        System::ScheduledWorkerTask* task = nullptr; // the scheduler's
        MIDI::CBufferMIDITarget midiOutput{kMIDIEventsPerChild};
        MIDI::CBufferMIDITarget midiReturn{kMIDIEventsPerChild};
    };

    bool Reaches(int32_t from, int32_t to);
    // The calling thread, during the scheduler's run: the tasks were added in child order, so a
    // task that ends is the next child's unless the children changed since.
    void OnTaskEnded(System::ScheduledWorkerTask* task) override;

    System::CWorkerThreadsPool* m_pool;
    std::vector<std::unique_ptr<CChildRecord>> m_records;
    // successor matrix of the dependencies (children x children) and a search stack, sized at
    // set-up so that the owner may rebuild dependencies before every block without allocating.
    std::vector<uint8_t> m_successors;
    std::vector<int32_t> m_searchStack;
    std::vector<uint8_t> m_visited;
    std::unique_ptr<System::CWorkerTasksScheduler> m_scheduler;
};

} // namespace Vesk::Audio::DSP
