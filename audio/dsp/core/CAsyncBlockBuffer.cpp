/*
 * Collects audio, MIDI and property changes on the audio side and hands them to a worker in blocks
 * of a requested size. PushAsyncBlock appends to m_audioBlock, and PopAsyncBlock copies from it
 * into m_workerBlock, both under m_lock. Planning only records sizes; preparing allocates the
 * blocks and raises m_ready, and until then pushes are refused. Beside the audio path, a queue of
 * posted calls is filled under the lock and run outside it, and a pool task is held for the
 * worker.
 */
#include "audio/dsp/core/CAsyncBlockBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "framework/core/system/CWorkerThreadsPool.h"

namespace Vesk::Audio::DSP {

namespace {

// Room per channel, in samples, when the planned size is zero, negative or too large for int32_t.
constexpr int32_t kUnconfiguredCapacity = 256;

// Resets the end time along with the events, so a reused block does not carry the end time of its
// former content.
void ClearMIDI(MIDI::CBufferMIDITarget& midi)
{
    midi.SetEndTime(-1.0);
    midi.Clear();
}

} // namespace

// Sizing to capacity and then to 0 leaves the streams empty but with their room allocated;
// LimitFor later reads that room through GetCapacity.
void CAsyncBlockBuffer::SizeBlock(CAsyncBlock& block, int32_t channels, int32_t capacity)
{
    auto& streams = block.streams.GetVector();
    streams.SetCount(std::max(0, channels), false);
    for (auto& stream : streams) {
        stream.Resize(capacity);
        stream.Resize(0);
    }
    block.samplesCount = 0;
}

void CAsyncBlockBuffer::SetupAsyncBlockBuffer(int32_t channels, int32_t maxBlockSize, int32_t blocksKept)
{
    PlanAsyncBlockBuffer(channels, maxBlockSize, blocksKept);
    PrepareAsyncBlockBuffer();
}

// Records the sizes and swaps in empty blocks, leaving the large allocations to
// PrepareAsyncBlockBuffer. The planned MIDI room returns to 0, so EnsureAsyncMIDICapacity has to
// be called again after each plan.
void CAsyncBlockBuffer::PlanAsyncBlockBuffer(int32_t channels, int32_t maxBlockSize, int32_t blocksKept)
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    m_blocksKept = blocksKept;
    // Multiplied in 64 bits so that an oversized request is detected rather than wrapped. Example:
    // 512 samples times 4 blocks gives 2048; 512 times 0 falls back to 256.
    const int64_t product = static_cast<int64_t>(maxBlockSize) * blocksKept;
    m_plannedCapacity =
        product > 0 && product <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(product) : kUnconfiguredCapacity;
    m_plannedChannels = std::max(0, channels);
    m_plannedMIDI = 0;
    m_views.Resize(m_plannedChannels);
    // The blocks keep no room of an earlier set-up; their flags carry over.
    auto audio = std::make_unique<CAsyncBlock>();
    audio->offline = m_audioBlock->offline;
    audio->midi.SetGrowable(false);
    m_audioBlock = std::move(audio);
    m_workerBlock = std::make_unique<CAsyncBlock>();
    m_ready.store(false, std::memory_order_release);
}

// Builds a block from the plan. Only the audio side gets a fixed MIDI size; the worker's block may
// still grow.
std::unique_ptr<CAsyncBlock> CAsyncBlockBuffer::MakePlannedBlock(bool audioSide) const
{
    auto block = std::make_unique<CAsyncBlock>();
    SizeBlock(*block, m_plannedChannels, m_plannedCapacity);
    if (m_plannedMIDI > 0)
        block->midi.Reserve(m_plannedMIDI);
    // Beyond the reserved room events are dropped: the audio thread never allocates for MIDI.
    if (audioSide)
        block->midi.SetGrowable(false);
    return block;
}

// Allocates both blocks before taking the lock, so a concurrent push waits only for the swap. Does
// nothing when already prepared.
void CAsyncBlockBuffer::PrepareAsyncBlockBuffer()
{
    if (IsAsyncBlockBufferReady())
        return;
    // The plan changes only at set-up, while nothing prepares.
    std::unique_ptr<CAsyncBlock> audio = MakePlannedBlock(true);
    std::unique_ptr<CAsyncBlock> worker = MakePlannedBlock(false);
    {
        std::lock_guard<System::CCriticalSection> guard(m_lock);
        // Flags may have been set between planning and this point, by SetAsyncOfflineMode or
        // SkipAsyncSamples, so they are read under the lock. A skipped count is not kept, as the
        // new block has no samples.
        audio->offline = m_audioBlock->offline;
        audio->restartPending = m_audioBlock->restartPending;
        audio->samplesCount = 0;
        std::swap(m_audioBlock, audio);
        std::swap(m_workerBlock, worker);
        // Raised only after the swap, so whoever sees the buffer as ready finds the sized blocks.
        m_ready.store(true, std::memory_order_release);
    }
    // The empty blocks given up go here, outside the lock.
}

// Both property sets take their counts from the same filter, since PopAsyncBlock copies changes
// from one to the other.
void CAsyncBlockBuffer::InitAsyncProperties(const IFilter& filter)
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    m_workerProperties.SetCountsFromFilter(filter);
    m_pendingProperties.SetCountsFromFilter(filter);
}

// Before the blocks are prepared this only raises the plan, which MakePlannedBlock applies later;
// afterwards it reserves in the live blocks at once.
void CAsyncBlockBuffer::EnsureAsyncMIDICapacity(int32_t n)
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    m_plannedMIDI = std::max(m_plannedMIDI, n);
    if (!IsAsyncBlockBufferReady())
        return;
    m_audioBlock->midi.Reserve(n);
    // Beyond the reserved room events are dropped: the audio thread never allocates for MIDI.
    m_audioBlock->midi.SetGrowable(false);
    m_workerBlock->midi.Reserve(n);
}

// A negative n removes the override and pushes keep the present stream count; otherwise the next
// push resizes to n channels.
void CAsyncBlockBuffer::SetAsyncStreamsCount(int32_t n)
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    m_channelsOverride = n;
}

// Returns whether the mode changed. Each accepted push also overwrites it with the mode of its own
// data.
bool CAsyncBlockBuffer::SetAsyncOfflineMode(bool offline)
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    const bool changed = m_audioBlock->offline != offline;
    m_audioBlock->offline = offline;
    return changed;
}

// Changes gather in the pending set across calls until PopAsyncBlock takes them and clears their
// dirty flags.
bool CAsyncBlockBuffer::UpdateAsyncProperties(const IConstFilterProperties& properties)
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    return m_pendingProperties.CopyChangedFrom(properties);
}

bool CAsyncBlockBuffer::HasPendingAsyncProperties()
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    return m_pendingProperties.IsAnyDirty();
}

// Most samples that may be buffered when a block of this size arrives; the caller holds m_lock.
// Example with 4 blocks kept and room for 2048: blocks of 256 need 1024, so the limit is 2048,
// while blocks of 1024 raise it to 4096.
int64_t CAsyncBlockBuffer::LimitFor(int32_t samples) const
{
    const auto& streams = m_audioBlock->streams.GetVector();
    const int32_t firstCapacity = streams.GetCount() > 0 ? streams[0].GetCapacity() : 0;
    return std::max<int64_t>(static_cast<int64_t>(samples) * m_blocksKept, firstCapacity);
}

// Tells whether a push of this size would keep what is buffered. A pending restart counts as
// empty, because the next push discards the old samples anyway.
bool CAsyncBlockBuffer::HasRoomFor(int32_t samples)
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    const int64_t buffered = m_audioBlock->restartPending ? 0 : m_audioBlock->samplesCount;
    return buffered + samples <= LimitFor(samples);
}

// Position -1 means that the block has no known place on the time line.
bool CAsyncBlockBuffer::PushAsyncBlock(const CProcessData& data)
{
    return PushAsyncBlock(data, -1);
}

// Appends one block behind the samples already held. Returns false if nothing was taken; a true
// result can still mean that older audio was dropped to make room.
bool CAsyncBlockBuffer::PushAsyncBlock(const CProcessData& data, int64_t position)
{
    // Without its room the hand-over takes nothing (and allocates nothing).
    if (!data.inputs || data.samplesCount <= 0 || !IsAsyncBlockBufferReady())
        return false;
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    CAsyncBlock& block = *m_audioBlock;
    auto& streams = block.streams.GetVector();
    block.offline = data.offline;

    const int64_t limit = LimitFor(data.samplesCount);

    int64_t buffered = block.samplesCount;
    if (block.restartPending) {
        block.restartPending = false;
        buffered = 0;
    }
    int64_t added = data.samplesCount;
    if (buffered + added > limit) {
        // The worker fell behind: drop what it has not taken rather than wait for it.
        buffered = 0;
        // Matters only if the limit is below a single block; with at least one block kept the
        // whole new block fits. Example: limit 2048, 1920 buffered and 256 arriving makes 2176, so
        // the 1920 go and the 256 stay.
        added = std::min<int64_t>(added, limit);
    }
    // An empty buffer starts a new run, so events of the dropped audio go too and the position
    // restarts at this block.
    if (buffered == 0) {
        ClearMIDI(block.midi);
        block.position = position;
    } else if (block.position >= 0 && position >= 0 && block.position + buffered != position) {
        // Example: position 1000 with 512 buffered expects 1512 next; if 5000 arrives, the start
        // becomes 4488 so that the new block lies at 5000.
        block.position = position - buffered; // the time line moved: the newest block tells it
    }

    const int32_t channels = m_channelsOverride >= 0 ? m_channelsOverride : streams.GetCount();
    streams.SetCount(channels, false);
    if (m_views.GetCount() < channels)
        m_views.Resize(channels);
    const int32_t total = static_cast<int32_t>(buffered + added);
    for (int32_t c = 0; c < channels; ++c) {
        CDynamicAudioStream& stream = streams[c];
        // Capped at buffered because a stream may still hold samples that were just dropped;
        // otherwise the fill below would get a reversed range.
        const int32_t had = std::min<int32_t>(stream.GetSamplesCount(), static_cast<int32_t>(buffered));
        stream.Resize(total);
        // Fetched after the resize, which may have moved the storage.
        float* samples = stream.GetSamplesForWriting();
        // A channel added now holds silence for the part buffered before it existed.
        std::fill(samples + had, samples + buffered, 0.0f);
        // The view begins just past the buffered part, so the copy below lands at the tail.
        m_views[c].SetSamples(samples + buffered, static_cast<int32_t>(added));
    }
    CAudioStreams views(m_views.GetData(), channels);
    CopyStreamsOrClear(data.inputs, &views, static_cast<int32_t>(added));

    // With no MIDI room reserved, events are passed over entirely.
    if (data.midiInput && block.midi.GetCapacity() > 0) {
        const MIDIEventVector& events = *data.midiInput;
        for (int i = 0, n = events.GetCount(); i < n; ++i) {
            MIDI::CMIDIEvent event(events.GetAt(i));
            if (event.GetTime() >= static_cast<double>(added))
                continue; // beyond the part of the block that was kept
            // Event times count samples from the start of their block; with 512 buffered, an event
            // at 10 moves to 522.
            event.SetTime(event.GetTime() + static_cast<double>(buffered));
            block.midi.ReceiveEvent(event);
        }
    }
    block.samplesCount = total;
    return true;
}

// Notes a gap of n samples. The count still grows, so a pop waiting for a given number can go
// ahead, and the next push starts afresh. Example: 300 buffered and 200 skipped gives a count of
// 500 over streams of 300 samples.
bool CAsyncBlockBuffer::SkipAsyncSamples(int32_t n)
{
    if (n <= 0)
        return false;
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    m_audioBlock->restartPending = true;
    // Only the count grows: the skipped span has no samples, and the count saturates.
    const int64_t sum = static_cast<int64_t>(m_audioBlock->samplesCount) + n;
    m_audioBlock->samplesCount = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
    return true;
}

// True only for the first call since the last pop, which lets a caller see whether a request is
// already outstanding.
bool CAsyncBlockBuffer::TrySetPending()
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    const bool wasClear = !m_pending;
    m_pending = true;
    return wasClear;
}

// Drops the buffered audio and MIDI but leaves pending properties and the restart flag. The
// position needs no reset, as the next push into an empty buffer sets it.
void CAsyncBlockBuffer::ResetAsyncBlockBuffer()
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    m_audioBlock->samplesCount = 0;
    for (auto& stream : m_audioBlock->streams.GetVector())
        stream.Resize(0);
    ClearMIDI(m_audioBlock->midi);
}

// Copies instead of swapping, because a partial pop keeps the remainder on the audio side. The
// caller holds m_lock.
void CAsyncBlockBuffer::CopyAudioToWorker()
{
    CAsyncBlock& from = *m_audioBlock;
    CAsyncBlock& to = *m_workerBlock;
    auto& source = from.streams.GetVector();
    auto& target = to.streams.GetVector();
    target.SetCount(source.GetCount(), false);
    for (int c = 0; c < source.GetCount(); ++c) {
        // The stream's own length is used, as it can be shorter than samplesCount after a skip.
        const int32_t length = source[c].GetSamplesCount();
        target[c].Resize(length);
        if (length > 0)
            std::memcpy(target[c].GetSamplesForWriting(), source[c].GetSamples(), sizeof(float) * length);
        target[c].SetSilent(source[c].IsSilent());
    }
    to.samplesCount = from.samplesCount;
    to.restartPending = from.restartPending;
    to.offline = from.offline;
    to.midi = from.midi;
    to.position = from.position;
}

// Hands the first n samples to the worker, or everything if n is 0 or less. Properties and the
// pending flag move over even when there is too little audio; the worker block then stays empty
// with samplesCount 0.
void CAsyncBlockBuffer::PopAsyncBlock(int32_t n)
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    m_workerProperties.CopyChangedFrom(m_pendingProperties);
    // Cleared right after the copy so that each change reaches the worker once.
    m_pendingProperties.ClearDirtyFlags();
    m_workerPending = m_pending;
    m_pending = false;

    CAsyncBlock& worker = *m_workerBlock;
    worker.samplesCount = 0;
    worker.position = -1;
    ClearMIDI(worker.midi);
    worker.offline = m_audioBlock->offline;
    for (auto& stream : worker.streams.GetVector())
        stream.Resize(0);

    const int32_t buffered = m_audioBlock->samplesCount;
    if (buffered < std::max(n, 0))
        return; // not enough yet: keep accumulating

    // The worker first gets the full content, before the audio side is cut, and is trimmed to n
    // further down.
    CopyAudioToWorker();
    if (n <= 0 || n >= buffered) {
        // Everything went to the worker; keeping it would hand the same audio over twice.
        m_audioBlock->samplesCount = 0;
        m_audioBlock->restartPending = false;
        for (auto& stream : m_audioBlock->streams.GetVector())
            stream.Resize(0);
        ClearMIDI(m_audioBlock->midi);
        return;
    }
    // Keep the samples beyond n for the next pop.
    for (auto& stream : m_audioBlock->streams.GetVector()) {
        const int32_t length = stream.GetSamplesCount();
        const int32_t rest = std::max(0, length - n);
        if (rest > 0) {
            float* samples = stream.GetSamplesForWriting();
            // Source and target may overlap, hence memmove. Example: popping 256 of 640 moves
            // samples 256 to 639 down to 0, leaving 384.
            std::memmove(samples, samples + n, sizeof(float) * rest);
        }
        stream.Resize(rest);
    }
    m_audioBlock->samplesCount = buffered - n;
    // Event times and position are relative to the block's start, which has just moved by n.
    m_audioBlock->midi.DropBeforeAndRebase(n);
    if (m_audioBlock->position >= 0)
        m_audioBlock->position += n;

    worker.samplesCount = n;
    // Streams can be shorter than n after a skip, so they are never lengthened here.
    for (auto& stream : worker.streams.GetVector())
        stream.Resize(std::min(n, stream.GetSamplesCount()));
    // The scan below stops at the first event at or past n, so it needs time order; unsorted,
    // earlier events behind that one would be cut off.
    worker.midi.SortByTime();
    int kept = 0;
    while (kept < worker.midi.GetCount() && worker.midi.GetAt(kept).GetTime() < n)
        ++kept;
    worker.midi.Truncate(kept);
}

// Queues a call for RunPostedCalls. Only the pointer is stored, so the argument must stay valid
// until the call has run.
void CAsyncBlockBuffer::PostCall(void* argument, PostedFunction function)
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    const int count = m_postedCalls.GetCount();
    // Room doubles when full: 8, 16, 32. ResizePostedCalls can provide it beforehand, so that
    // posting does not allocate.
    if (count == m_postedCalls.GetAllocated())
        m_postedCalls.SetCapacity(std::max(8, count * 2));
    m_postedCalls.Resize(count + 1);
    m_postedCalls[count] = PostedCall{argument, function};
}

// Moves the queue to m_runningCalls and runs it in posting order. Calls posted meanwhile wait for
// the next run. Since m_runningCalls is read without the lock, only one thread may run calls at a
// time.
void CAsyncBlockBuffer::RunPostedCalls()
{
    {
        std::lock_guard<System::CCriticalSection> guard(m_lock);
        const int count = m_postedCalls.GetCount();
        m_runningCalls.Resize(count);
        for (int i = 0; i < count; ++i)
            m_runningCalls[i] = m_postedCalls[i];
        m_postedCalls.Resize(0);
    }
    // Unlocked, so that a call may itself post or push.
    for (int i = 0; i < m_runningCalls.GetCount(); ++i)
        if (m_runningCalls[i].function)
            m_runningCalls[i].function(m_runningCalls[i].argument);
    m_runningCalls.Resize(0);
}

// Reserves both lists, since a run copies the whole queue from one to the other; room is never
// reduced.
void CAsyncBlockBuffer::ResizePostedCalls(int32_t n)
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    if (n > m_postedCalls.GetAllocated())
        m_postedCalls.SetCapacity(n);
    if (n > m_runningCalls.GetAllocated())
        m_runningCalls.SetCapacity(n);
}

// Creates the task once; later calls change nothing, even with another command or pool. The
// command is passed by address and must outlive the task. A null pool selects the shared default
// one.
void CAsyncBlockBuffer::StartWorkerTask(Core::ICommand& command, System::CWorkerThreadsPool* pool)
{
    if (m_workerTask)
        return;
    if (!pool)
        pool = System::CWorkerThreadsPool::GetSharedDefaultPool();
    m_workerTask.reset(pool->NewTask(&command, false));
}

void CAsyncBlockBuffer::ReleaseWorkerTask()
{
    // Deleting the task waits for a run in progress.
    m_workerTask.reset();
}

// A second call does nothing. The task goes first, so no run is still using the properties when
// their values are released; calls still queued are then run before their storage is freed.
void CAsyncBlockBuffer::FreeAsyncBlockBuffer()
{
    if (m_freed)
        return;
    m_freed = true;
    ReleaseWorkerTask();
    m_workerProperties.ReleaseValues();
    m_pendingProperties.ReleaseValues();
    RunPostedCalls();
    m_postedCalls.FreeStorage();
    m_runningCalls.FreeStorage();
    m_views.FreeStorage();
}

} // namespace Vesk::Audio::DSP
