#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/IFilter.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "framework/core/core/Array.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/IWorkerTask.h"

namespace Vesk::System {
class CWorkerThreadsPool;
}

namespace Vesk::Audio::DSP {

// One block handed between the audio thread and a worker: audio, MIDI (times in samples from
// the block's start) and flags. After a skip the count may exceed what the streams hold (the
// skipped span carries no samples): readers take each stream's own length.
struct CAsyncBlock {
    using Streams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

    int32_t samplesCount = 0;
    Streams streams;
    bool restartPending = false;
    bool offline = false;
    MIDI::CBufferMIDITarget midi;
    // Where the first sample lies on the pusher's time line (-1: the pusher told none).
    int64_t position = -1;
};

// The bounded hand-over between a filter's audio thread and its worker task. The audio thread
// pushes every block; the worker pops exactly the samples it wants, with the changed input
// properties. When the worker falls behind, old audio is dropped rather than letting the audio
// thread wait: one lock, held only for copies into preallocated streams.
//
// A filter whose hand-over serves a feature that is mostly off (a recording, a network send)
// plans the room at set-up and has it given off the audio thread once the feature is switched on
// (PrepareAsyncBlockBuffer); until then pushes are refused and nothing is allocated or touched.
class CAsyncBlockBuffer {
public:
    using PostedFunction = void (*)(void* argument);

    CAsyncBlockBuffer() = default;
    CAsyncBlockBuffer(const CAsyncBlockBuffer&) = delete;
    CAsyncBlockBuffer& operator=(const CAsyncBlockBuffer&) = delete;
    ~CAsyncBlockBuffer() { FreeAsyncBlockBuffer(); }

    // Set-up side. Both blocks get channels streams of maxBlockSize x blocksKept samples of room
    // (256 when that is not positive), at once.
    void SetupAsyncBlockBuffer(int32_t channels, int32_t maxBlockSize, int32_t blocksKept);
    // The same room, only planned: the blocks let go of theirs and get the plan's when
    // PrepareAsyncBlockBuffer runs; pushes are refused until then.
    // Set-up only (not while processing).
    void PlanAsyncBlockBuffer(int32_t channels, int32_t maxBlockSize, int32_t blocksKept);
    // Gives both blocks the planned room (and MIDI room), allocated outside the hand-over lock and
    // put in place under it; nothing when they have it already. No worker may use its block
    // meanwhile (the worker itself, or a task that starts the worker afterwards, prepares).
    // Any thread but the audio thread.
    void PrepareAsyncBlockBuffer();
    // Whether the blocks have their room. Any thread.
    [[nodiscard]] bool IsAsyncBlockBufferReady() const { return m_ready.load(std::memory_order_acquire); }
    void InitAsyncProperties(const IFilter& filter);
    // The audio block's MIDI holds at least n events (given with the planned room when the room
    // is only planned); MIDI is buffered only once this was called with a positive count, and
    // never grows on the audio thread.
    void EnsureAsyncMIDICapacity(int32_t n);
    // Not negative: the channel count pushes give the audio block.
    void SetAsyncStreamsCount(int32_t n);

    // Audio thread.
    bool SetAsyncOfflineMode(bool offline);
    bool UpdateAsyncProperties(const IConstFilterProperties& properties);
    bool HasPendingAsyncProperties();
    bool PushAsyncBlock(const CProcessData& data);
    // The same, for a block whose first sample lies at position on the pusher's time line (a
    // count of samples; -1 when it has none): the worker's block then tells the position of its
    // first sample.
    bool PushAsyncBlock(const CProcessData& data, int64_t position);
    // Counts n skipped samples (saturating) and restarts the buffered audio at the next push.
    bool SkipAsyncSamples(int32_t n);
    // True when the pending flag was clear: the caller then wakes the worker.
    bool TrySetPending();
    void ResetAsyncBlockBuffer();

    // Worker side: takes n samples (everything for n <= 0) when that many are buffered.
    void PopAsyncBlock(int32_t n);
    const CAsyncBlock& GetWorkerBlock() const { return *m_workerBlock; }
    CAsyncBlock& GetWorkerBlock() { return *m_workerBlock; }
    CFilterProperties& GetWorkerProperties() { return m_workerProperties; }
    bool IsWorkerPending() const { return m_workerPending; }

    // Queues a call; RunPostedCalls runs the queue outside the lock, in order.
    void PostCall(void* argument, PostedFunction function);
    void RunPostedCalls();
    // Room for n queued calls, so that posting up to n between two runs allocates nothing.
    // Set-up only (not while processing).
    void ResizePostedCalls(int32_t n);

    // Starts a task for command (not owned) in the pool (the shared default pool when null).
    void StartWorkerTask(Core::ICommand& command, System::CWorkerThreadsPool* pool = nullptr);
    void ReleaseWorkerTask();
    bool HasWorkerTask() const { return m_workerTask != nullptr; }
    System::IPoolWorkerTask* GetWorkerTask() const { return m_workerTask.get(); }
    void ReleaseWorkerPropertyValues() { m_workerProperties.ReleaseValues(); }
    // Releases the task and the shared values, runs the posted calls one last time.
    void FreeAsyncBlockBuffer();

    System::CCriticalSection& GetResultsLock() { return m_resultsLock; }
    // Whether a block of samples pushed now would find room beside everything buffered, so that
    // nothing the worker has not taken yet is dropped. Any thread (takes the hand-over lock).
    bool HasRoomFor(int32_t samples);
    // For inspection by owners and tests; take the lock while the worker runs.
    const CAsyncBlock& GetAudioBlock() const { return *m_audioBlock; }
    System::CCriticalSection& GetLock() { return m_lock; }

private:
    struct PostedCall {
        void* argument = nullptr;
        PostedFunction function = nullptr;
    };

    static void SizeBlock(CAsyncBlock& block, int32_t channels, int32_t capacity);
    // A block with the planned room and MIDI room.
    std::unique_ptr<CAsyncBlock> MakePlannedBlock(bool audioSide) const;
    void CopyAudioToWorker();
    // The samples the audio block keeps for pushes of samples each. Under the hand-over lock.
    int64_t LimitFor(int32_t samples) const;

    // The blocks are replaced whole when the room is given (see PrepareAsyncBlockBuffer).
    std::unique_ptr<CAsyncBlock> m_workerBlock = std::make_unique<CAsyncBlock>();
    CFilterProperties m_workerProperties;
    bool m_workerPending = false;
    System::CCriticalSection m_lock;
    System::CCriticalSection m_resultsLock;
    std::unique_ptr<System::IPoolWorkerTask> m_workerTask;
    std::unique_ptr<CAsyncBlock> m_audioBlock = std::make_unique<CAsyncBlock>();
    CFilterProperties m_pendingProperties;
    bool m_pending = false;
    Core::Array<PostedCall> m_postedCalls{nullptr, true};
    Core::Array<PostedCall> m_runningCalls{nullptr, true};
    Core::Array<CAudioStream> m_views;
    int32_t m_blocksKept = 0;
    int32_t m_channelsOverride = -1;
    // The room the last set-up planned.
    int32_t m_plannedChannels = 0;
    int32_t m_plannedCapacity = 0;
    int32_t m_plannedMIDI = 0;
    std::atomic<bool> m_ready{true};
    bool m_freed = false;
};

} // namespace Vesk::Audio::DSP
