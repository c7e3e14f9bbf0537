/*
 * Runs the plug-in's processor inside the audio device's callback and carries audio, MIDI and
 * transport between them. Prepare sizes the buffers for a session; then each Process call gathers
 * MIDI input, routes streams, runs the processor, sends its MIDI, mixes shared outputs and moves
 * the transport on. MIDI buffers use sample offsets from the block start, while the MIDI sessions
 * use seconds, so events are converted on the way in and out. One lock guards the transport and
 * routing, another the MIDI sessions, and a third the queue to the output worker.
 */
#include "apps/standalone/engine/CProcessorAudioIOCallback.h"

#include <cmath>
#include <mutex>

#include "audio/dsp/core/IIOConfiguration.h"
#include "framework/core/events/TCommand.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;
using Audio::MIDI::CMIDIEvent;

namespace {

// Port number written into events that the processor returned to its own input.
constexpr int kLoopBackPort = -2;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundHalfAway(double value)
{
    return static_cast<int>(std::lround(value));
}

// Reserves a fixed capacity ahead of time, so that filling the buffer on the audio thread does not
// make it grow.
void PrepareBuffer(Audio::MIDI::CBufferMIDITarget& buffer, int capacity)
{
    buffer.SetGrowable(false);
    buffer.Reserve(capacity);
    buffer.Clear();
}

} // namespace

CProcessorAudioIOCallback::CProcessorAudioIOCallback()
{
    m_workerBuffer.SetGrowable(false);
    m_worker.SetCommand(new Core::TCommand<CProcessorAudioIOCallback>(this, &CProcessorAudioIOCallback::WorkerStep), true);
}

CProcessorAudioIOCallback::~CProcessorAudioIOCallback()
{
    // Cleared before the worker is stopped, so that a WorkerStep that has not reached its check
    // yet sends nothing more.
    m_workerRunning.store(false);
    m_worker.Stop();
}

int32_t CProcessorAudioIOCallback::GetLatency() const
{
    // Read once, so that the test and the call use the same pointer.
    Audio::Plugin::IAudioProcessor* processor = m_processor;
    return processor != nullptr ? processor->GetLatency() : 0;
}

// The core stream lists are sized from the processor in Prepare, so a processor with other channel
// counts needs a new Prepare.
void CProcessorAudioIOCallback::SetProcessor(Audio::Plugin::IAudioProcessor* processor)
{
    std::lock_guard guard(m_lock);
    m_processor = processor;
}

// Must not overlap Process, which uses the buffers resized here after it has released the lock. A
// null session gives a buffer size of 0, and Process then answers any block with silence.
void CProcessorAudioIOCallback::Prepare(Audio::IO::IAudioSession* session)
{
    std::lock_guard guard(m_lock);
    const double rate = session != nullptr ? session->GetSampleRate() : 0.0;
    m_inputLatency = session != nullptr ? session->GetInputLatency() : 0.0;
    m_outputLatency = session != nullptr ? session->GetOutputLatency() : 0.0;
    m_bufferSize = session != nullptr ? session->GetBufferSize() : 0;
    const int32_t deviceOutputs = session != nullptr ? session->GetOutputChannelCount() : 0;

    int32_t coreInputs = 0;
    int32_t coreOutputs = 0;
    if (m_processor != nullptr) {
        const Audio::DSP::IIOConfiguration& configuration = m_processor->GetIOConfiguration();
        coreInputs = configuration.GetInputs().GetCount();
        coreOutputs = configuration.GetOutputs().GetCount();
    }
    // The pointers are valid from the start: inputs read silence and outputs write to their own
    // summing buffers until BuildRouting replaces them.
    m_coreInputs.streams.assign(static_cast<size_t>(coreInputs), &m_silence.GetAt(0));
    m_coreOutputs.streams.assign(static_cast<size_t>(coreOutputs), nullptr);
    m_coreOutputTargets.assign(static_cast<size_t>(coreOutputs), -1);
    m_summing.resize(static_cast<size_t>(coreOutputs));
    for (size_t i = 0; i < m_summing.size(); ++i) {
        m_summing[i].Resize(m_bufferSize);
        m_coreOutputs.streams[i] = &m_summing[i];
    }
    m_usage.assign(static_cast<size_t>(deviceOutputs), 0);
    // Also invalidates the remembered routing, so the first block after this builds it anew.
    m_routing.Reserve(session != nullptr ? session->GetInputChannelCount() : 0, deviceOutputs);

    PrepareBuffer(m_rawRead, kRawReadCapacity);
    // The sessions read into blank records, which stay in place between blocks.
    m_rawRead.Resize(kRawReadCapacity);
    PrepareBuffer(m_blockInput, kBlockCapacity);
    PrepareBuffer(m_processorOutput, kBlockCapacity);
    PrepareBuffer(m_loopBack, kBlockCapacity);
    PrepareBuffer(m_directSend, kBlockCapacity);
    {
        std::lock_guard outputGuard(m_midiOutputLock);
        PrepareBuffer(m_workerQueue, kWorkerCapacity);
    }

    // Keeps the transport at the same moment in time when the rate changes: 441000 samples at
    // 44100 Hz, or 10 seconds, become 480000 at 48000 Hz. The position in beats does not depend on
    // the rate and stays.
    const double oldRate = m_transport.sampleRate;
    if (rate != oldRate && rate != 0.0 && oldRate != 0.0)
        m_transport.positionInSamples =
            static_cast<int64_t>(std::llround(static_cast<double>(m_transport.positionInSamples) * rate / oldRate));
    // A rate of 0 leaves the last real rate in place, so the next change can still be scaled from
    // it.
    if (rate != 0.0)
        m_transport.sampleRate = rate;
    m_sampleRate.store(rate);
    m_pool = System::CWorkerThreadsPool::GetSharedPool();
    m_priorityGiven = session == nullptr;
}

void CProcessorAudioIOCallback::StartMIDIOutputWorker()
{
    {
        std::lock_guard guard(m_midiOutputLock);
        // Events left from an earlier run carry old times and must not go out now.
        m_workerQueue.Clear();
    }
    m_worker.Start();
    // Set after the start, since SendMIDIOutput takes the flag as leave to queue events for the
    // worker.
    m_workerRunning.store(true);
}

void CProcessorAudioIOCallback::StopMIDIOutputWorker()
{
    m_workerRunning.store(false);
    m_worker.Stop();
}

bool CProcessorAudioIOCallback::Process(Audio::IO::IAudioStreams& inputs, Audio::IO::IAudioStreams& outputs, int32_t frames,
                                        const Audio::IO::CAudioIOTimes& times) noexcept
{
    if (frames <= 0 || frames > m_bufferSize) {
        // A block the preparation did not size for: nothing of it can be routed safely.
        SilenceAll(outputs);
        return true;
    }
    // Done in the first block after Prepare and not in Prepare itself, because the priority is
    // read from the calling thread, which has to be the audio thread.
    if (!m_priorityGiven) {
        m_priorityGiven = true;
        m_pool->SetRealtimePriority(System::CWorkerThreadsPool::GetCallingThreadRealtimePriority());
    }
    // A block may be shorter than the prepared size, so the silence and the summing buffers follow
    // its length.
    m_silence.SetSamplesCount(frames);
    for (Audio::DSP::CDynamicAudioStream& stream : m_summing)
        stream.Resize(frames);

    const double rate = m_sampleRate.load(std::memory_order_relaxed);
    const double duration = rate != 0.0 ? frames / rate : 0.0;
    GatherMIDIInput(times.inputTime, duration);
    if (m_midiCallback != nullptr)
        m_midiCallback->OnMIDIInput(m_blockInput.GetEvents(), frames, times.inputTime);

    // The lock is held once a block, after the MIDI sync set the transport: for the routing and
    // the transport's copy.
    CTransportInfo transport;
    {
        std::lock_guard guard(m_lock);
        RouteBlock(inputs, outputs);
        transport = m_transport;
    }
    // Gets the copy of the transport, so a change made by another thread during the block does not
    // reach the processor halfway through.
    RunProcessor(frames, transport);
    // Comes before SendMIDIOutput, so that sync events put into this buffer are sorted and sent
    // with the same block.
    if (m_midiCallback != nullptr)
        m_midiCallback->SendSync(m_processorOutput, frames);
    SendMIDIOutput(times.currentTime, duration);
    // Has to follow RunProcessor, which reads this very buffer as its input.
    EndBlockInput(frames);
    MixOutputs(outputs, frames);
    AdvanceTransport(frames, transport.playing);
    m_processedFrames.fetch_add(frames, std::memory_order_relaxed);
    return true;
}

void CProcessorAudioIOCallback::CRoutingKey::Reserve(int32_t inputs, int32_t outputs)
{
    m_inputs.reserve(static_cast<size_t>(std::max(inputs, 0)));
    m_outputs.reserve(static_cast<size_t>(std::max(outputs, 0)));
    m_valid = false;
}

// Compares stream addresses in order, not their contents, so swapped streams count as a different
// routing.
bool CProcessorAudioIOCallback::CRoutingKey::Same(const std::vector<const void*>& kept,
                                                  const Audio::IO::IAudioStreams& streams) noexcept
{
    if (static_cast<int>(kept.size()) != streams.GetCount())
        return false;
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i] != &streams.GetAt(static_cast<int>(i)))
            return false;
    return true;
}

// Does not allocate: with more streams than the reserved capacity it gives up. The key then stays
// invalid, and RouteBlock rebuilds the routing in each block.
bool CProcessorAudioIOCallback::CRoutingKey::Keep(std::vector<const void*>& kept,
                                                  const Audio::IO::IAudioStreams& streams) noexcept
{
    const int count = streams.GetCount();
    kept.clear();
    if (static_cast<size_t>(count) > kept.capacity())
        return false;
    for (int i = 0; i < count; ++i)
        kept.push_back(&streams.GetAt(i));
    return true;
}

bool CProcessorAudioIOCallback::CRoutingKey::Matches(const Audio::IO::IAudioStreams& inputs,
                                                     const Audio::IO::IAudioStreams& outputs) const noexcept
{
    return m_valid && Same(m_inputs, inputs) && Same(m_outputs, outputs);
}

void CProcessorAudioIOCallback::CRoutingKey::Remember(const Audio::IO::IAudioStreams& inputs,
                                                      const Audio::IO::IAudioStreams& outputs) noexcept
{
    m_valid = Keep(m_inputs, inputs) && Keep(m_outputs, outputs);
}

void CProcessorAudioIOCallback::RouteBlock(Audio::IO::IAudioStreams& inputs, Audio::IO::IAudioStreams& outputs) noexcept
{
    // The routing holds pointers to the device streams: it stands while they and the maps do.
    if (m_routing.Matches(inputs, outputs))
        return;
    BuildRouting(inputs, outputs);
    m_routing.Remember(inputs, outputs);
}

// Points core streams straight at device streams where it can. With the output map {0, 0, 1},
// device output 0 is used twice and output 1 once: core output 2 writes directly to device output
// 1, while core outputs 0 and 1 write to summing buffers that MixOutputs adds together. The uses
// must be counted before the outputs are assigned.
void CProcessorAudioIOCallback::BuildRouting(Audio::IO::IAudioStreams& inputs, Audio::IO::IAudioStreams& outputs) noexcept
{
    const int deviceInputs = inputs.GetCount();
    const int deviceOutputs = std::min(outputs.GetCount(), static_cast<int>(m_usage.size()));
    const int coreOutputs = static_cast<int>(m_coreOutputs.streams.size());
    std::fill(m_usage.begin(), m_usage.end(), 0);
    // Only outputs the core has count: a map entry of a missing core output feeds nothing.
    for (int i = 0; i < coreOutputs && i < static_cast<int>(m_outputMap.size()); ++i) {
        const int32_t entry = m_outputMap[static_cast<size_t>(i)];
        if (entry >= 0 && entry < static_cast<int32_t>(m_usage.size()))
            ++m_usage[static_cast<size_t>(entry)];
    }
    const int coreInputs = static_cast<int>(m_coreInputs.streams.size());
    for (int i = 0; i < coreInputs; ++i) {
        // A core input without a map entry, or with one outside the device's channels, reads
        // silence.
        const int32_t entry = i < static_cast<int>(m_inputMap.size()) ? m_inputMap[static_cast<size_t>(i)] : -1;
        m_coreInputs.streams[static_cast<size_t>(i)] =
            entry >= 0 && entry < deviceInputs ? &inputs.GetAt(entry) : &m_silence.GetAt(0);
    }
    for (int i = 0; i < coreOutputs; ++i) {
        const int32_t entry = i < static_cast<int>(m_outputMap.size()) ? m_outputMap[static_cast<size_t>(i)] : -1;
        const bool valid = entry >= 0 && entry < deviceOutputs;
        // An output mapped nowhere gets -1. The processor still renders it, into its summing
        // buffer, but MixOutputs skips it.
        m_coreOutputTargets[static_cast<size_t>(i)] = valid ? entry : -1;
        m_coreOutputs.streams[static_cast<size_t>(i)] =
            valid && m_usage[static_cast<size_t>(entry)] == 1 ? &outputs.GetAt(entry) : &m_summing[static_cast<size_t>(i)];
    }
}

void CProcessorAudioIOCallback::GatherMIDIInput(double inputTime, double duration) noexcept
{
    const double rate = m_sampleRate.load(std::memory_order_relaxed);
    TakeLoopBack(duration);
    ReadInputSessions(inputTime);
    if (m_blockInput.GetCount() == 0) {
        // What limiting an empty buffer would leave.
        m_blockInput.ClearUnlimited();
        return;
    }
    // The buffer mixes events held over from the last block, returned events and device events, so
    // they are not yet in time order.
    m_blockInput.SortByTime();
    for (int i = 0; i < m_blockInput.GetCount(); ++i) {
        CMIDIEvent& event = m_blockInput.GetAt(i);
        // Late events play at the block start: one stamped 2 ms before the input time is at -96 at
        // 48000 Hz and moves to 0.
        if (event.GetTime() < 0.0)
            event.SetTime(0.0);
    }
    // Limits the processor's view to this block; later events stay in the buffer for EndBlockInput
    // to carry over.
    m_blockInput.SetEndTime(duration * rate);
}

void CProcessorAudioIOCallback::EndBlockInput(int32_t frames) noexcept
{
    // Events not yet due wait for the next block; a quiet input has nothing to move.
    if (m_blockInput.GetCount() == 0) {
        m_blockInput.ClearUnlimited();
        return;
    }
    // The limit is lifted first, so that the events beyond it are moved too. In a block of 512
    // frames, an event at 600 becomes 88 for the next one.
    m_blockInput.SetEndTime(-1.0);
    m_blockInput.DropBeforeAndRebase(frames);
}

// Takes what the processor returned during an earlier run. Times count from the start of the block
// now beginning, so an event returned at offset 100 arrives at offset 100 one block later.
void CProcessorAudioIOCallback::TakeLoopBack(double duration) noexcept
{
    if (m_loopBack.GetCount() == 0)
        return;
    // Frames divided by the rate and multiplied again may miss the whole number slightly; rounding
    // restores the frame count.
    const double end = RoundHalfAway(duration * m_sampleRate.load(std::memory_order_relaxed));
    m_loopBack.SortByTime();
    for (int i = 0; i < m_loopBack.GetCount(); ++i) {
        const CMIDIEvent& source = m_loopBack.GetAt(i);
        if (source.GetTime() >= end)
            break;
        CMIDIEvent event(source);
        event.SetPort(kLoopBackPort);
        (void)m_blockInput.ReceiveEvent(event);
    }
    m_loopBack.DropBeforeAndRebase(end);
}

void CProcessorAudioIOCallback::ReadInputSessions(double inputTime) noexcept
{
    // Spares the lock when no MIDI session is open.
    if (!m_hasSessions.load(std::memory_order_acquire))
        return;
    std::lock_guard guard(m_sessionsLock);
    const double rate = m_sampleRate.load(std::memory_order_relaxed);
    for (Audio::MIDIIO::IMIDIInputSession* session : m_inputSessions) {
        if (session == nullptr)
            continue;
        int read = 0;
        do {
            read = session->ReadEvents(m_rawRead.GetMutableEvents());
            for (int i = 0; i < read; ++i) {
                CMIDIEvent& raw = m_rawRead.GetAt(i);
                CMIDIEvent event(raw);
                // Seconds become a sample offset: 5 ms after the input time is 240 at 48000 Hz.
                event.SetTime((event.GetTime() - inputTime) * rate);
                (void)m_blockInput.ReceiveEvent(event);
                // A reader may set only some fields (a device's leaves the port alone): the
                // record is blank again for the next one. Only what was read is reset, so a
                // quiet input costs nothing.
                raw = CMIDIEvent();
            }
        } while (read == kRawReadCapacity);
    }
}

void CProcessorAudioIOCallback::RunProcessor(int32_t frames, const CTransportInfo& transport) noexcept
{
    if (m_processor == nullptr)
        return;
    Audio::DSP::CProcessData data;
    data.inputs = &m_coreInputs;
    data.outputs = &m_coreOutputs;
    data.samplesCount = frames;
    data.midiInput = &m_blockInput.GetEvents();
    data.midiOutput = &m_processorOutput;
    // Filled during this run and read by TakeLoopBack at the start of a later block.
    data.midiReturn = &m_loopBack;
    data.transport = &transport;
    data.reservedValue = -1;
    data.offline = false;
    m_processor->Process(data);
}

// Events due in this block are stamped with absolute time and go out by two ways: sessions marked
// for audio thread output are served here, the others by the worker. Events at or past the block's
// end are kept and rebased, whether or not a session is open.
void CProcessorAudioIOCallback::SendMIDIOutput(double currentTime, double duration) noexcept
{
    const double rate = m_sampleRate.load(std::memory_order_relaxed);
    const double length = duration * rate;
    if (m_hasSessions.load(std::memory_order_acquire) && m_processorOutput.GetCount() > 0) {
        std::lock_guard sessionsGuard(m_sessionsLock);
        m_processorOutput.SortByTime();
        const bool useWorker = m_workerRunning.load(std::memory_order_acquire) && m_worker.IsRunning();
        bool queued = false;
        {
            std::lock_guard guard(m_midiOutputLock);
            for (int i = 0; i < m_processorOutput.GetCount(); ++i) {
                CMIDIEvent event(m_processorOutput.GetAt(i));
                if (event.GetTime() >= length)
                    break;
                // An offset of 240 at 48000 Hz with a current time of 2.0 becomes 2.005 seconds.
                event.SetTime(rate != 0.0 ? currentTime + event.GetTime() / rate : currentTime);
                if (useWorker)
                    (void)m_workerQueue.ReceiveEvent(event);
                (void)m_directSend.ReceiveEvent(event);
            }
            queued = m_workerQueue.GetCount() > 0;
        }
        for (Audio::MIDIIO::IMIDIOutputSession* session : m_outputSessions)
            if (session != nullptr && session->IsAudioThreadOutput())
                (void)session->ReceiveEvents(m_directSend.GetEvents());
        m_directSend.Clear();
        if (queued)
            m_worker.Trigger();
    }
    if (m_processorOutput.GetCount() > 0)
        m_processorOutput.DropBeforeAndRebase(length);
}

// Moves the queue into a private buffer and releases the queue lock before taking the sessions
// lock. SendMIDIOutput takes the sessions lock first and the queue lock inside it, so nesting them
// the other way here could deadlock.
void CProcessorAudioIOCallback::WorkerStep()
{
    {
        std::lock_guard guard(m_midiOutputLock);
        (void)m_workerBuffer.ReceiveEvents(m_workerQueue.GetEvents());
        m_workerQueue.Clear();
    }
    // Once the worker is being stopped, the events taken are dropped instead of sent.
    if (m_workerBuffer.GetCount() > 0 && m_workerRunning.load()) {
        std::lock_guard sessionsGuard(m_sessionsLock);
        for (Audio::MIDIIO::IMIDIOutputSession* session : m_outputSessions)
            if (session != nullptr && !session->IsAudioThreadOutput())
                (void)session->ReceiveEvents(m_workerBuffer.GetEvents());
    }
    m_workerBuffer.Clear();
}

void CProcessorAudioIOCallback::MixOutputs(Audio::IO::IAudioStreams& outputs, int32_t frames) noexcept
{
    const int deviceOutputs = std::min(outputs.GetCount(), static_cast<int>(m_usage.size()));
    // Silences the device outputs that are unmapped or shared. Those used exactly once already
    // hold the processor's samples and must be left alone.
    for (int c = 0; c < outputs.GetCount(); ++c)
        if (c >= deviceOutputs || m_usage[static_cast<size_t>(c)] != 1)
            outputs.GetAt(c).SetSilent(true);
    for (size_t i = 0; i < m_coreOutputTargets.size(); ++i) {
        const int32_t target = m_coreOutputTargets[i];
        // With fewer than two users the processor wrote to the device directly, so there is
        // nothing to add.
        if (target < 0 || m_usage[static_cast<size_t>(target)] < 2 || m_summing[i].IsSilent())
            continue;
        Audio::DSP::IAudioStream& device = outputs.GetAt(target);
        float* out = device.GetSamplesForWriting();
        const float* in = m_summing[i].GetSamples();
        // The device's samples may lie apart, as in interleaved buffers, while the summing buffer
        // is read one after another.
        const int32_t stride = device.GetStride();
        for (int32_t k = 0; k < frames; ++k)
            out[k * stride] += in[k];
    }
}

void CProcessorAudioIOCallback::SilenceAll(Audio::IO::IAudioStreams& outputs) noexcept
{
    for (int c = 0; c < outputs.GetCount(); ++c)
        outputs.GetAt(c).SetSilent(true);
}

void CProcessorAudioIOCallback::AdvanceTransport(int32_t frames, bool playedBlock) noexcept
{
    // The block was run with the transport standing: its position stays, and at rest the lock is
    // not taken a second time. A transport started since is advanced from the next block on, the
    // first one run with it playing.
    if (!playedBlock)
        return;
    std::lock_guard guard(m_lock);
    // Checked again under the lock, as the transport may have been stopped while the block ran.
    if (!m_transport.playing)
        return;
    // Added to the live transport and not to the block's copy, so a position set during the block
    // is kept and moves on from there.
    m_transport.positionInSamples += frames;
    // At 120 beats per minute and 48000 Hz, 480 frames add 0.02 beats.
    if (m_transport.sampleRate != 0.0)
        m_transport.positionInBeats += frames * m_transport.tempo / (m_transport.sampleRate * 60.0);
}

} // namespace VeskExt::StandAlonePlugin
