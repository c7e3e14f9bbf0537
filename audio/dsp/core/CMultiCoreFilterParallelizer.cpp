/*
 * Runs child filters as tasks on worker threads, each writing to its own output streams and MIDI
 * buffers, or leaves them to the calling thread. Setup makes a record and a task per child and
 * fits the room that holds these private buffers. For each block RunChildren points the commands
 * at the room and runs the scheduler, whose callbacks end children in index order and prefetch
 * their outputs. A room can also be prepared outside the block and adopted later through an atomic
 * pointer. Dependencies between children are kept in a matrix that refuses cycles.
 */
#include "audio/dsp/core/CMultiCoreFilterParallelizer.h"

#include <algorithm>

#include "framework/core/system/CWorkerThreadsPool.h"

namespace Vesk::Audio::DSP {

CMultiCoreFilterParallelizer::CMultiCoreFilterParallelizer(int32_t initialCapacity, System::CWorkerThreadsPool* pool)
    : CFilterParallelizer(initialCapacity), m_pool(pool), m_scheduler(std::make_unique<System::CWorkerTasksScheduler>(pool))
{
}

// The copy uses the same pool but has its own scheduler and starts without records; its tasks come
// from its own Setup.
CMultiCoreFilterParallelizer::CMultiCoreFilterParallelizer(const CMultiCoreFilterParallelizer& other)
    : CFilterParallelizer(other), multiCore(other.multiCore), m_pool(other.m_pool),
      m_scheduler(std::make_unique<System::CWorkerTasksScheduler>(other.m_pool))
{
}

CMultiCoreFilterParallelizer::~CMultiCoreFilterParallelizer()
{
    // Tasks first: no worker may touch a record or a command after this.
    m_scheduler.reset();
    m_records.clear();
    // A prepared room that was never adopted is owned by this raw pointer alone; an adopted one
    // belongs to m_room.
    delete m_preparedRoom.exchange(nullptr);
}

IFilter* CMultiCoreFilterParallelizer::Clone() const
{
    return new CMultiCoreFilterParallelizer(*this);
}

CFilterParallelizer::CFilterProcessCommand* CMultiCoreFilterParallelizer::CreateChildProcessCommand(int32_t index)
{
    // The command keeps the address of the record's variations. Records are held by unique_ptr, so
    // that address survives growth of the vector.
    CChildRecord& record = *m_records[static_cast<size_t>(index)];
    return new CFilterProcessCommand(&GetItem(index), &record.variations, &GetScratchStreams());
}

void CMultiCoreFilterParallelizer::Setup(const CProcessSetup& setup, double sampleRate)
{
    const int32_t children = GetChildrenCount();
    // The records come before the base set-up because creating a command needs the record of its
    // index.
    while (static_cast<int32_t>(m_records.size()) < children)
        m_records.push_back(std::make_unique<CChildRecord>());
    m_records.resize(static_cast<size_t>(children));

    CFilterParallelizer::Setup(setup, sampleRate);
    // Forgets that the commands were already pointed at this thread, so the next single-threaded
    // block goes through all of them again.
    m_commandsOnCallingThread = false;

    for (int32_t i = 0; i < children && i < GetCommandsCount(); ++i) {
        CFilterProcessCommand* command = GetCommand(i);
        if (command == nullptr)
            continue;
        CChildRecord& record = *m_records[static_cast<size_t>(i)];
        // A record keeps its task across set-ups, so a child is not scheduled twice.
        if (record.task == nullptr) {
            record.task = m_scheduler->AddTask(command, false);
            if (const IFilter* child = GetItem(i).GetFilter())
                record.variations.SetupForFilter(*child, std::max(setup.reserveCount, 0));
        }
    }
    const size_t n = static_cast<size_t>(children);
    // One byte per ordered pair, at first * n + second: with 4 children the edge 1 to 3 is entry
    // 7. An unchanged child count keeps the recorded edges.
    if (m_successors.size() != n * n) {
        m_successors.assign(n * n, 0);
        m_visited.assign(n, 0);
        m_searchStack.assign(n, 0);
    }
    // Remembered sample addresses are dropped here because SetupRoom lays the streams out again.
    m_outputHints.assign(n * kHintedStreams, SOutputHint{});
    m_askedIn.assign(n, 0);
    SetupRoom();
    PointCommands(false);
}

// Adds missing child rooms, drops surplus ones and lays out every one that remains, so the same
// call serves a new room and an existing one. PointCommands hands out addresses inside the child
// rooms, which stay put when the vector grows.
void CMultiCoreFilterParallelizer::FitRoom(CRoom& room, const SRoomShape& shape)
{
    while (static_cast<int32_t>(room.children.size()) < shape.children)
        room.children.push_back(std::make_unique<CChildRoom>());
    room.children.resize(static_cast<size_t>(shape.children));
    for (auto& child : room.children) {
        child->outputs.GetVector().SetCount(shape.streams, true);
        child->outputsRoom.LayOut(child->outputs.GetVector(), shape.length);
        child->midiOutput.SetGrowable(false);
        child->midiReturn.SetGrowable(false);
    }
}

void CMultiCoreFilterParallelizer::SetupRoom()
{
    StreamCollection& scratch = GetScratchStreams();
    // PrepareMultiCoreRoom reads the shape under the same lock, so it sees either the old shape or
    // the new one, never a mixture.
    std::lock_guard<std::mutex> guard(m_roomLock);
    m_roomShape.children = GetChildrenCount();
    m_roomShape.streams = scratch.GetCount();
    m_roomShape.length = scratch.GetCount() > 0 ? scratch.GetVector()[0].GetSamplesCount() : 0;
    // A room still waiting for adoption must follow the new shape too. AdoptMultiCoreRoom takes no
    // lock, so it must not run during set-up.
    if (CRoom* prepared = m_preparedRoom.load(std::memory_order_acquire))
        FitRoom(*prepared, m_roomShape);
    if (!m_room && multiCore) {
        m_room = std::make_unique<CRoom>();
        m_roomTaken.store(true, std::memory_order_release);
    }
    if (m_room)
        FitRoom(*m_room, m_roomShape);
    // Workers are started only once there is a room for them; a filter that stays on one thread
    // starts none from here.
    if (m_room || m_preparedRoom.load(std::memory_order_acquire) != nullptr)
        m_scheduler->StartWorkers();
}

void CMultiCoreFilterParallelizer::PrepareMultiCoreRoom()
{
    std::lock_guard<std::mutex> guard(m_roomLock);
    // After an adoption the prepared pointer is null again, so the taken flag is what tells that a
    // room already exists.
    if (m_roomTaken.load(std::memory_order_acquire) || m_preparedRoom.load(std::memory_order_acquire) != nullptr)
        return;
    auto room = std::make_unique<CRoom>();
    FitRoom(*room, m_roomShape);
    // The release store publishes the room only after it is fully fitted; the exchange in
    // AdoptMultiCoreRoom acquires it.
    m_preparedRoom.store(room.release(), std::memory_order_release);
    m_scheduler->StartWorkers();
}

// Takes over a prepared room by exchanging one pointer, without locking or allocating. False means
// there is no room yet and the block stays on the calling thread.
bool CMultiCoreFilterParallelizer::AdoptMultiCoreRoom() noexcept
{
    if (m_room)
        return true;
    CRoom* prepared = m_preparedRoom.exchange(nullptr, std::memory_order_acq_rel);
    if (prepared == nullptr)
        return false;
    m_room.reset(prepared);
    m_roomTaken.store(true, std::memory_order_release);
    return true;
}

// With onWorkers set, m_room must exist. A command beyond the room's children falls back to the
// calling thread's streams.
void CMultiCoreFilterParallelizer::PointCommands(bool onWorkers) noexcept
{
    for (int32_t i = 0; i < GetCommandsCount(); ++i) {
        if (CFilterProcessCommand* command = GetCommand(i)) {
            const bool own = onWorkers && static_cast<size_t>(i) < m_room->children.size();
            CFilterProcessCommand::UpdateIfChanged(command->outputs, own ? &m_room->children[static_cast<size_t>(i)]->outputs
                                                                         : command->callingThreadOutputs);
        }
    }
}

// Depth-first search over the successor matrix, using arrays sized by Setup. A child is marked
// when pushed, so it is pushed at most once and the n stack entries always suffice.
bool CMultiCoreFilterParallelizer::Reaches(int32_t from, int32_t to)
{
    const int32_t n = static_cast<int32_t>(m_visited.size());
    std::fill(m_visited.begin(), m_visited.end(), 0);
    int32_t top = 0;
    m_searchStack[static_cast<size_t>(top++)] = from;
    m_visited[static_cast<size_t>(from)] = 1;
    while (top > 0) {
        const int32_t at = m_searchStack[static_cast<size_t>(--top)];
        if (at == to)
            return true;
        for (int32_t next = 0; next < n; ++next) {
            if (m_successors[static_cast<size_t>(at * n + next)] && !m_visited[static_cast<size_t>(next)]) {
                m_visited[static_cast<size_t>(next)] = 1;
                m_searchStack[static_cast<size_t>(top++)] = next;
            }
        }
    }
    return false;
}

// Records that first precedes second and passes the edge on to the scheduler. An edge already
// present answers true without being added again; bad indices, a missing task or a cycle answer
// false. With 0 to 1 and 1 to 2 recorded, asking for 2 to 0 searches from 0, reaches 2 and is
// refused.
bool CMultiCoreFilterParallelizer::AddChildDependency(int32_t first, int32_t second)
{
    const int32_t n = static_cast<int32_t>(m_records.size());
    if (first < 0 || second < 0 || first >= n || second >= n || first == second)
        return false;
    System::ScheduledWorkerTask* firstTask = m_records[static_cast<size_t>(first)]->task;
    System::ScheduledWorkerTask* secondTask = m_records[static_cast<size_t>(second)]->task;
    if (firstTask == nullptr || secondTask == nullptr || m_visited.size() != static_cast<size_t>(n))
        return false;
    uint8_t& edge = m_successors[static_cast<size_t>(first * n + second)];
    if (edge)
        return true;
    // first -> second closes a cycle when first is already reachable from second.
    if (Reaches(second, first))
        return false;
    edge = 1;
    m_scheduler->AddDependency(firstTask, secondTask);
    return true;
}

void CMultiCoreFilterParallelizer::ClearChildDependencies()
{
    // Matrix and scheduler are cleared together: an edge left behind here would make
    // AddChildDependency answer true without telling the scheduler.
    std::fill(m_successors.begin(), m_successors.end(), 0);
    m_scheduler->ClearDependencies();
}

// True means the children were run on the workers; false means only the commands were prepared, if
// they needed it, and no child has run yet.
bool CMultiCoreFilterParallelizer::RunChildren()
{
    // Children send MIDI from several threads at once: each into its own buffer. On one thread
    // they deliver straight to the block's targets.
    const bool onWorkers = multiCore && m_room != nullptr;
    // On this thread every command writes its outputs to the streams set-up gave it and its MIDI
    // to the block's own targets: once they are pointed so, the next blocks find them so.
    if (!onWorkers && m_commandsOnCallingThread)
        return false;
    m_commandsOnCallingThread = !onWorkers;
    PointCommands(onWorkers);
    for (int32_t i = 0; i < GetCommandsCount(); ++i) {
        if (CFilterProcessCommand* command = GetCommand(i)) {
            const CProcessData* block = command->block;
            const bool collect = onWorkers && block != nullptr && static_cast<size_t>(i) < m_room->children.size();
            CChildRoom* room = collect ? m_room->children[static_cast<size_t>(i)].get() : nullptr;
            // A child gets a buffer only for a target the block really has. ForwardChildMIDI later
            // takes these pointers as the sign that there may be events to pass on.
            MIDI::IMIDITarget* output = room != nullptr && block->midiOutput != nullptr ? &room->midiOutput : nullptr;
            MIDI::IMIDITarget* back = room != nullptr && block->midiReturn != nullptr ? &room->midiReturn : nullptr;
            CFilterProcessCommand::UpdateIfChanged(command->midiOutput, output);
            CFilterProcessCommand::UpdateIfChanged(command->midiReturn, back);
        }
    }
    if (!onWorkers)
        return false;
    // Raised before the run so that the marks in m_askedIn from earlier blocks no longer match.
    ++m_run;
    m_scheduler->Run(this);
    return true;
}

void CMultiCoreFilterParallelizer::OnTaskEnded(System::ScheduledWorkerTask* task)
{
    const int32_t next = NextChildToEnd();
    // Only the child whose turn it is gets ended: if child 2 finishes while child 1 is due,
    // nothing happens here.
    if (next >= 0 && next < static_cast<int32_t>(m_records.size()) && m_records[static_cast<size_t>(next)]->task == task) {
        PrefetchEndedOutputs(next);
        EndChildrenThrough(next);
        // Noted after the child has ended, as the addresses to prefetch in the next run.
        RememberOutputs(next);
    }
}

void CMultiCoreFilterParallelizer::OnWaitingForTaskEnd()
{
    // Uses the wait to fetch outputs of children that have finished but whose turn has not come.
    if (const int32_t next = NextChildToEnd(); next >= 0)
        PrefetchEndedOutputs(next);
}

void CMultiCoreFilterParallelizer::PrefetchEndedOutputs(int32_t from) noexcept
{
    const int32_t children = std::min({static_cast<int32_t>(m_records.size()), GetCommandsCount(),
                                       static_cast<int32_t>(m_room->children.size()), static_cast<int32_t>(m_askedIn.size())});
    // Steps by one 64-byte line, or 16 floats, so a hint of 480 samples takes 30 prefetches.
    constexpr int32_t kFloatsPerLine = 64 / sizeof(float);
    for (int32_t i = from; i < children; ++i) {
        const System::ScheduledWorkerTask* task = m_records[static_cast<size_t>(i)]->task;
        const CFilterProcessCommand* command = GetCommand(i);
        uint64_t& asked = m_askedIn[static_cast<size_t>(i)];
        // Skips children already asked for in this run and those still running, whose outputs a
        // worker may be writing.
        if (asked == m_run || task == nullptr || command == nullptr || !m_scheduler->HasEndedInRun(task))
            continue;
        asked = m_run;
        __builtin_prefetch(command);
        __builtin_prefetch(&command->processed);
        __builtin_prefetch(&GetItem(i));
        const auto& streams = m_room->children[static_cast<size_t>(i)]->outputs.GetVector();
        const int32_t hinted = std::min(streams.GetCount(), kHintedStreams);
        for (int32_t s = 0; s < hinted; ++s) {
            __builtin_prefetch(&streams[s]);
            // The address comes from an earlier run because reading it from the stream would wait
            // for the very line just requested. An outdated hint costs only a wasted prefetch,
            // since the instruction does not fault.
            const SOutputHint& hint = m_outputHints[static_cast<size_t>(i * kHintedStreams + s)];
            for (int32_t k = 0; hint.samples != nullptr && k < hint.count; k += kFloatsPerLine)
                __builtin_prefetch(hint.samples + k);
        }
    }
}

void CMultiCoreFilterParallelizer::RememberOutputs(int32_t index) noexcept
{
    if (static_cast<size_t>(index) >= m_room->children.size() ||
        static_cast<size_t>((index + 1) * kHintedStreams) > m_outputHints.size())
        return;
    const auto& streams = m_room->children[static_cast<size_t>(index)]->outputs.GetVector();
    const int32_t hinted = std::min(streams.GetCount(), kHintedStreams);
    for (int32_t s = 0; s < hinted; ++s) {
        const CDynamicAudioStream& stream = streams[s];
        m_outputHints[static_cast<size_t>(index * kHintedStreams + s)] =
            SOutputHint{stream.GetSamples(), std::max(stream.GetSamplesCount(), 0)};
    }
}

// Hands the events a child collected on a worker to the block's own targets. Events from several
// children reach a target in the order of these calls.
void CMultiCoreFilterParallelizer::ForwardChildMIDI(int32_t index, const CProcessData& data)
{
    CFilterProcessCommand* command = GetCommand(index);
    // Both pointers null means the child had no private buffers, so there is nothing to forward.
    if (command == nullptr || (command->midiOutput == nullptr && command->midiReturn == nullptr))
        return;
    if (!m_room || static_cast<size_t>(index) >= m_room->children.size())
        return;
    CChildRoom& room = *m_room->children[static_cast<size_t>(index)];
    if (room.midiOutput.GetCount() > 0) {
        if (data.midiOutput != nullptr)
            data.midiOutput->ReceiveEvents(room.midiOutput.GetEvents());
        // Cleared even when the block has no target, so that old events cannot turn up in a later
        // block.
        room.midiOutput.Clear();
    }
    if (room.midiReturn.GetCount() > 0) {
        if (data.midiReturn != nullptr)
            data.midiReturn->ReceiveEvents(room.midiReturn.GetEvents());
        room.midiReturn.Clear();
    }
}

} // namespace Vesk::Audio::DSP
