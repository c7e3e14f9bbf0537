#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/dsp/core/CAudioStreamsRoom.h"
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

    // Makes the room a multi-core run needs, for the current set-up, unless the parallelizer
    // has or is being handed one; AdoptMultiCoreRoom then takes it over. The room comes with a
    // worker of the pool for each child (as does a set-up with multiCore on).
    // Any thread but the audio thread.
    void PrepareMultiCoreRoom();
    // Takes over a room PrepareMultiCoreRoom made; true when the parallelizer has its room.
    // Audio thread: no allocation, no lock.
    bool AdoptMultiCoreRoom() noexcept;
    // Audio thread: no allocation, no lock.
    [[nodiscard]] bool HasMultiCoreRoom() const noexcept { return m_room != nullptr; }

    // Set by the owner between blocks; a multi-core run also needs the room.
    bool multiCore = true;

protected:
    CMultiCoreFilterParallelizer(const CMultiCoreFilterParallelizer& other);
    void ForwardChildMIDI(int32_t index, const CProcessData& data) override;

private:
    struct CChildRecord {
        CFilterPropertiesVariations variations;
        System::ScheduledWorkerTask* task = nullptr; // the scheduler's
    };
    // What a child needs only when it runs on a worker. Its outputs lie on lines of their own
    // (outputsRoom, which outlives them): a child's worker writes them at every block, and
    // buffers of their own would lie side by side on the heap, so that neighbouring children's
    // workers would take a shared line from each other while they run.
    struct CChildRoom {
        CAudioStreamsRoom outputsRoom;
        StreamCollection outputs;
        MIDI::CBufferMIDITarget midiOutput{kMIDIEventsPerChild};
        MIDI::CBufferMIDITarget midiReturn{kMIDIEventsPerChild};
    };
    struct CRoom {
        std::vector<std::unique_ptr<CChildRoom>> children;
    };
    // The set-up a room is sized for: the children and the scratch streams' count and length.
    struct SRoomShape {
        int32_t children = 0;
        int32_t streams = 0;
        int32_t length = 0;
    };

    // Sizes a room for the shape (set-up, or a preparation under the room lock).
    static void FitRoom(CRoom& room, const SRoomShape& shape);
    // After the base's set-up: records the shape and fits the rooms there are, or makes one
    // while multiCore is on.
    void SetupRoom();
    // The calling thread, before a block: the commands write their own streams on workers, the
    // scratch streams on one thread.
    void PointCommands(bool onWorkers) noexcept;

    // The calling thread, as the children end and while it waits for the next one: asks for the
    // lines a child's mix reads (its command, item and output streams, and the samples where its
    // last mix found them) for every child from `from` on that has ended and was not asked for in
    // this run, so that they come from the workers' caches side by side instead of one miss after
    // another as each child is mixed. Nothing is read from a child still running: its lines stay
    // with its worker.
    void PrefetchEndedOutputs(int32_t from) noexcept;
    // After a child's mix: where its samples lay (unchanged from block to block but for a set-up).
    void RememberOutputs(int32_t index) noexcept;

    bool Reaches(int32_t from, int32_t to);
    // The calling thread, during the scheduler's run: the tasks were added in child order, so a
    // task that ends is the next child's unless the children changed since.
    void OnTaskEnded(System::ScheduledWorkerTask* task) override;
    void OnWaitingForTaskEnd() override;

    System::CWorkerThreadsPool* m_pool;
    std::vector<std::unique_ptr<CChildRecord>> m_records;
    // successor matrix of the dependencies (children x children) and a search stack, sized at
    // set-up so that the owner may rebuild dependencies before every block without allocating.
    std::vector<uint8_t> m_successors;
    std::vector<int32_t> m_searchStack;
    std::vector<uint8_t> m_visited;
    std::unique_ptr<System::CWorkerTasksScheduler> m_scheduler;
    // The calling thread's own: per child, where the samples of its first kHintedStreams outputs
    // lay at its last mix, and the multi-core run in which its lines were last asked for.
    static constexpr int32_t kHintedStreams = 4;
    struct SOutputHint {
        const float* samples = nullptr;
        int32_t count = 0;
    };
    std::vector<SOutputHint> m_outputHints;
    std::vector<uint64_t> m_askedIn;
    uint64_t m_run = 0;
    // The last block ran every command on this thread and left them pointed at their set-up
    // outputs and the block's MIDI targets (set-up and a run on the workers clear it).
    bool m_commandsOnCallingThread = false;
    // The room in use (the audio thread's), and one made off the audio thread, not yet taken.
    std::unique_ptr<CRoom> m_room;
    std::atomic<CRoom*> m_preparedRoom{nullptr};
    std::atomic<bool> m_roomTaken{false};
    // Serialises PrepareMultiCoreRoom with the set-up, which changes the shape.
    std::mutex m_roomLock;
    SRoomShape m_roomShape;
};

} // namespace Vesk::Audio::DSP
