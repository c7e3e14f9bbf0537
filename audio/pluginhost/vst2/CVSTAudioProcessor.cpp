/*
 * Carries audio, MIDI and transport between the host's blocks and a VST 2 effect, through the
 * effect's dispatcher and processReplacing. Set-up goes from the constructor to Prepare, which
 * switches the effect off, configures it, switches it on and sizes the buffers. Process then fits
 * the channels, cuts a long block into pieces and gives each to ProcessBlock, which sets the time
 * information, the MIDI route and the channel pointers before the effect runs. When the effect's
 * latency or channel count has outgrown the storage, the block posts a wish through atomics and
 * goes on, and a worker task makes the room a later block takes over.
 */
#include "audio/pluginhost/vst2/CVSTAudioProcessor.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/ITransportInfo.h"
#include "audio/pluginhost/vst2/VSTExtension.h"
#include "audio/pluginhost/vst2/VSTText.h"
#include "framework/core/system/CWorkerThreadsPool.h"

namespace Vesk::Audio::VSTHost {

using namespace Platform::Vst2;

namespace {

VstIntPtr Dispatch(AEffect* effect, int32_t opcode, int32_t index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

// Only an exact 1 counts as yes: VST 2 answers -1 for no and 0 for not known, so a test for
// non-zero would take a no for a yes.
bool CanDo(AEffect* effect, const char* what)
{
    return Dispatch(effect, effCanDo, 0, 0, const_cast<char*>(what)) == 1;
}

// Frame-rate codes of the transport (0 to 10) to the plug-in's SMPTE rates.
constexpr int32_t kSmpteRates[] = {0,
                                   kVstSmpte24fps,
                                   kVstSmpte25fps,
                                   kVstSmpte2997fps,
                                   kVstSmpte2997dfps,
                                   kVstSmpte30fps,
                                   kVstSmpte30dfps,
                                   kVstSmpte239fps,
                                   kVstSmpte249fps,
                                   kVstSmpte599fps,
                                   kVstSmpte60fps};

// The plug-in's channels with the names it gives them (the default names where it gives none).
DSP::CProcessInfo ChannelsOf(AEffect* effect)
{
    const int32_t ins = std::max(effect->numInputs, 0);
    const int32_t outs = std::max(effect->numOutputs, 0);
    auto label = [effect](int32_t opcode, int32_t index, std::string& name) {
        VstPinProperties pin{};
        if (Dispatch(effect, opcode, index, 0, &pin) == 0)
            return false;
        // The size goes with the label because a fixed array need not end in a zero.
        name = RepairedText(pin.label, sizeof(pin.label));
        return !name.empty();
    };
    std::vector<DSP::CInputInfo> inputs;
    std::vector<DSP::COutputInfo> outputs;
    std::string name;
    for (int32_t i = 0; i < ins; ++i)
        inputs.emplace_back(label(effGetInputProperties, i, name) ? name.c_str() : DSP::CInputInfo::DefaultName);
    for (int32_t i = 0; i < outs; ++i)
        outputs.emplace_back(label(effGetOutputProperties, i, name) ? name.c_str() : DSP::COutputInfo::DefaultName);
    return DSP::CProcessInfo(ins, outs, inputs.data(), outputs.data());
}

} // namespace

// Queries the effect while it is still switched off, so the counts read here may change later;
// Prepare reads them again. The pending MIDI events get their full capacity now, so that keeping
// one later never grows the vector.
CVSTAudioProcessor::CVSTAudioProcessor(AEffect* effect, HostCallback host)
    : m_effect(effect), m_processInfo(ChannelsOf(effect)), m_midiTarget(m_events), m_pending(kMaxPendingEvents)
{
    // A plug-in answering anything but 0 serves the Cockos texts.
    m_params.Build(effect, host, Dispatch(effect, effCanDo, 0, 0, const_cast<char*>("hasCockosExtensions")) != 0);
    DSP::InitDelayLines(m_delay, 1);
    // A plug-in may read the time before the first block: with no transport it finds 44100 Hz,
    // tempo 100 and 4/4, the last two without their valid flags.
    FillTimeInfo(nullptr);
    m_ioConfiguration = DSP::CIOConfiguration(m_processInfo);
    AllocateChannels();
    m_pluginBypass = CanDo(effect, "bypass");
    m_fillTimeInfo = CanDo(effect, "receiveTimeInfo");
    m_roomTask.reset(System::CWorkerThreadsPool::GetSharedDefaultPool()->NewTask(&m_roomCommand, false));
}

CVSTAudioProcessor::~CVSTAudioProcessor()
{
    // A room being made ends first.
    m_roomTask.reset();
    // The room waiting in m_channelRoom is owned through a plain pointer, so it has to be freed by
    // hand once no task can publish another.
    ForgetChannelRooms(0);
}

// One task serves both kinds of wish, whichever of them triggered it; the channel part returns at
// once when nothing is wanted.
void CVSTAudioProcessor::PrepareRoom()
{
    m_delayRoom.Prepare();
    PrepareChannelRoom();
}

// The lock makes this wait for a room being built, which the exchange then takes out and frees. A
// task run that starts later finds the wish at 0 and makes nothing of the old size.
void CVSTAudioProcessor::ForgetChannelRooms(int32_t frames)
{
    std::lock_guard<std::mutex> guard(m_roomLock);
    m_roomFrames = frames;
    m_channelsWanted.store(0, std::memory_order_release);
    delete m_channelRoom.exchange(nullptr, std::memory_order_acq_rel);
    m_retiredChannelRooms.FreeAll();
}

void CVSTAudioProcessor::PrepareChannelRoom()
{
    std::lock_guard<std::mutex> guard(m_roomLock);
    // Buffers handed back by earlier blocks are freed here, even when no new room is wanted.
    m_retiredChannelRooms.FreeAll();
    int64_t wanted = m_channelsWanted.load(std::memory_order_acquire);
    if (wanted == 0)
        return;
    auto room = std::make_unique<CChannelRoom>();
    // Undoes the packing of FitChannels: a wish of 2 << 32 | 6 gives 2 inputs and 6 outputs, and
    // so 6 work streams.
    const auto ins = static_cast<std::size_t>(wanted >> 32);
    const auto outs = static_cast<std::size_t>(wanted & 0xFFFFFFFF);
    room->inputs.resize(ins, nullptr);
    room->outputs.resize(outs, nullptr);
    room->work.resize(std::max(ins, outs));
    room->frames = m_roomFrames;
    for (auto& stream : room->work)
        stream.Resize(room->frames);
    room->pieceInputs.resize(room->work.size());
    room->pieceOutputs.resize(room->work.size());
    // The exchange gives each room a single owner: a room no block has taken comes back and is
    // deleted, while one already taken leaves null here.
    delete m_channelRoom.exchange(room.release(), std::memory_order_acq_rel);
    // Made: a newer wish stays for the next run.
    (void)m_channelsWanted.compare_exchange_strong(wanted, 0, std::memory_order_acq_rel);
}

// Compares the effect's present counts with the buffers, which may be larger than needed. Only
// pointers are swapped and the old buffers are retired, so the audio thread neither allocates nor
// frees channel buffers here.
bool CVSTAudioProcessor::FitChannels() noexcept
{
    const auto ins = static_cast<std::size_t>(std::max(m_effect->numInputs, 0));
    const auto outs = static_cast<std::size_t>(std::max(m_effect->numOutputs, 0));
    if (ins <= m_inputs.size() && outs <= m_outputs.size())
        return true;
    if (CChannelRoom* room = m_channelRoom.exchange(nullptr, std::memory_order_acq_rel)) {
        // The silence stream has the frame count set by the last AllocateChannels, so a room with
        // shorter work buffers is turned down. A room too small for the present channels is
        // retired too, and a new one is asked for below.
        const bool usable = room->inputs.size() >= ins && room->outputs.size() >= outs &&
                            room->frames >= m_silence.GetSamplesCount() && room->work.size() >= std::max(ins, outs);
        if (usable) {
            // The processor's buffers go back in the room's place, to be freed off this thread.
            m_inputs.swap(room->inputs);
            m_outputs.swap(room->outputs);
            m_work.swap(room->work);
            m_pieceInputs.swap(room->pieceInputs);
            m_pieceOutputs.swap(room->pieceOutputs);
        }
        m_retiredChannelRooms.Retire(room);
        if (usable)
            return true;
    }
    // Inputs go in the high half and outputs in the low half, so one atomic carries both: 2 and 6
    // become 2 << 32 | 6. The task is triggered only when the wish differs from the one already
    // posted, not again by each silent block.
    const int64_t wanted = static_cast<int64_t>(ins) << 32 | static_cast<int64_t>(outs);
    if (m_channelsWanted.exchange(wanted, std::memory_order_acq_rel) != wanted && m_roomTask)
        m_roomTask->Trigger();
    return false;
}

// VST 2 answers 0 when the plug-in does not say and 1 when it has no tail. These become -1 and 0
// here, while 4800 stays 4800.
int32_t CVSTAudioProcessor::GetTailSize() const
{
    const VstIntPtr tail = Dispatch(m_effect, effGetTailSize);
    if (tail == 0)
        return -1;
    return tail == 1 ? 0 : static_cast<int32_t>(tail);
}

// Set-up only, since it allocates. The channel vectors grow but never shrink, so a plug-in that
// drops from 6 outputs to 2 keeps its 6 buffers and FitChannels still passes.
void CVSTAudioProcessor::AllocateChannels()
{
    const auto ins = static_cast<std::size_t>(std::max(m_effect->numInputs, 0));
    const auto outs = static_cast<std::size_t>(std::max(m_effect->numOutputs, 0));
    if (m_inputs.size() < ins)
        m_inputs.resize(ins, nullptr);
    if (m_outputs.size() < outs)
        m_outputs.resize(outs, nullptr);
    if (m_work.size() < std::max(ins, outs))
        m_work.resize(std::max(ins, outs));
    m_pieceInputs.resize(m_work.size());
    m_pieceOutputs.resize(m_work.size());
    const int32_t frames = std::max(m_maxBlockSize, kSliceFrames);
    for (auto& stream : m_work)
        stream.Resize(frames);
    // Any input without a stream may be fed from this one, so it has to hold a full piece.
    m_silence.Resize(frames);
    ForgetChannelRooms(frames);
    const auto delayed = static_cast<int32_t>(std::min(m_inputs.size(), m_outputs.size()));
    // Bypass can only pass a channel that has both an input and an output: 2 inputs and 6 outputs
    // give 2 delay lines.
    DSP::SetupDelayLines(m_delay, std::max(GetLatency(), 0), delayed);
    m_delayRoom.SetChannels(delayed);
}

// Runs in each block or piece when bypass is done on the host side, because the plug-in may change
// its latency at any time. A negative latency counts as 0. When the rings are too short, a live
// block returns with the old delay untouched.
void CVSTAudioProcessor::AlignBypassDelay(bool offline) noexcept
{
    const int32_t latency = std::max(GetLatency(), 0);
    bool asked = false;
    if (!m_delayRoom.FitDelayLines(m_delay, latency, &asked)) {
        if (!offline) {
            if (asked && m_roomTask)
                m_roomTask->Trigger();
            return;
        }
        // Offline the block may wait.
        m_delayRoom.Prepare();
        if (!m_delayRoom.FitDelayLines(m_delay, latency, nullptr))
            return;
    }
    for (int32_t c = 0; c < DSP::GetDelayLinesCount(m_delay); ++c)
        DSP::SetDelayLineDelay(m_delay, c, latency);
}

void CVSTAudioProcessor::SetSpeakers(int32_t ins, int32_t outs)
{
    // The records carry 8 speakers; each channel beyond 8 needs one more speaker record.
    auto build = [](int32_t channels) {
        // 2 channels need no extra records and 10 need 2. Without them the loop below would write
        // past the end of the buffer.
        const std::size_t size =
            sizeof(VstSpeakerArrangement) + sizeof(VstSpeakerProperties) * static_cast<std::size_t>(std::max(channels - 8, 0));
        std::vector<unsigned char> bytes(size, 0);
        auto* arrangement = reinterpret_cast<VstSpeakerArrangement*>(bytes.data());
        arrangement->type = channels == 0   ? kSpeakerArrEmpty
                            : channels == 1 ? kSpeakerArrMono
                            : channels == 2 ? kSpeakerArrStereo
                                            : kSpeakerArrUserDefined;
        arrangement->numChannels = channels;
        for (int32_t i = 0; i < channels; ++i)
            arrangement->speakers[i].type = kSpeakerUndefined;
        return bytes;
    };
    std::vector<unsigned char> input = build(ins);
    std::vector<unsigned char> output = build(outs);
    // The opcode takes the input arrangement as an integer and the output one as a pointer, so
    // both byte vectors must live until the call returns. If the plug-in refuses, its own channel
    // counts stand as the configuration.
    if (Dispatch(m_effect, effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(input.data()), output.data()) != 0)
        m_ioConfiguration = DSP::CIOConfiguration(ins, outs);
    else
        m_ioConfiguration = DSP::CIOConfiguration(m_processInfo);
}

// The order matters: VST 2 plug-ins expect rate, block size and speakers while switched off. The
// buffers come last, so that they follow the channel counts and latency the plug-in reports once
// it is configured and running.
void CVSTAudioProcessor::Prepare(const Plugin::ProcessSetup& setup, double sampleRate)
{
    Stop();
    m_processLevel = setup.offline ? 4 : 0;
    m_sampleRate = sampleRate;
    Dispatch(m_effect, effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
    // Without a usable size, 0 is stored and the plug-in is told 1024, the same length
    // GetPieceFrames cuts blocks to, so it is never given more frames than announced.
    m_maxBlockSize = setup.maxBlockSize < 1 ? 0 : setup.maxBlockSize;
    Dispatch(m_effect, effSetBlockSize, 0, m_maxBlockSize > 0 ? m_maxBlockSize : kSliceFrames);
    SetSpeakers(std::min(m_effect->numInputs, setup.inputsCount), std::min(m_effect->numOutputs, setup.outputsCount));
    Start();
    AllocateChannels();
}

// A second call does nothing, so the plug-in sees one switch-on for each switch-off. Stop keeps
// the same rule, which lets Prepare call it in either state.
void CVSTAudioProcessor::Start()
{
    if (m_started)
        return;
    m_started = true;
    Dispatch(m_effect, effMainsChanged, 0, 1);
}

void CVSTAudioProcessor::Stop()
{
    if (!m_started)
        return;
    m_started = false;
    Dispatch(m_effect, effMainsChanged, 0, 0);
}

void CVSTAudioProcessor::SetBypass(bool bypass)
{
    if (m_pluginBypass)
        Dispatch(m_effect, effSetBypass, 0, bypass ? 1 : 0);
    // The new state is stored before the event goes out, so a listener that asks for it finds the
    // new value. Setting the same state again sends no event.
    const bool changed = bypass != m_bypassed;
    m_bypassed = bypass;
    if (changed)
        m_bypassEvents.Notify();
}

// At extension level 2 or more the plug-in is asked first, since it may have changed its bypass
// itself. A failed call leaves the last known state, and no event is sent for a difference found
// here.
bool CVSTAudioProcessor::IsBypassed() const
{
    if (m_extensionLevel > 1) {
        int32_t state = 0;
        if (SendExtension(m_effect, kExtensionGetBypass, &state, sizeof(state)))
            m_bypassed = state != 0;
    }
    return m_bypassed;
}

void CVSTAudioProcessor::SetParamValue(int32_t index, double value)
{
    if (index >= 0 && index < m_effect->numParams)
        m_effect->setParameter(m_effect, index, static_cast<float>(value));
}

// The first request switches on the filling for the following blocks and returns what the last
// fill left. The pointer stays the same for the processor's life.
VstTimeInfo* CVSTAudioProcessor::RequestTimeInfo()
{
    m_fillTimeInfo = true;
    return &m_timeInfo;
}

void CVSTAudioProcessor::FillTimeInfo(const DSP::ITransportInfo* transport)
{
    std::memset(&m_timeInfo, 0, sizeof(m_timeInfo));
    m_timeInfo.sampleRate = m_sampleRate;
    int32_t flags = 0;
    if (transport != nullptr) {
        m_timeInfo.samplePos = static_cast<double>(transport->GetSamplePosition());
        m_timeInfo.tempo = transport->GetTempo();
        m_timeInfo.timeSigNumerator = transport->GetTimeSignatureNumerator();
        m_timeInfo.timeSigDenominator = transport->GetTimeSignatureDenominator();
        m_timeInfo.ppqPos = transport->GetPPQPosition();
        m_timeInfo.barStartPos = transport->GetBarStartPPQPosition();
        const bool playing = transport->IsPlaying();
        const bool recording = transport->IsRecording();
        flags |= (playing ? kVstTransportPlaying : 0) | (recording ? kVstTransportRecording : 0);
        // Compared with the previous fill, so the changed flag shows once for a start or stop; in
        // a block cut into pieces, only the first piece carries it.
        if (playing != m_wasPlaying || recording != m_wasRecording) {
            flags |= kVstTransportChanged;
            m_wasPlaying = playing;
            m_wasRecording = recording;
        }
        if (transport->IsCycleActive()) {
            m_timeInfo.cycleStartPos = transport->GetCycleStartPPQPosition();
            m_timeInfo.cycleEndPos = transport->GetCycleEndPPQPosition();
            flags |= kVstTransportCycleActive | kVstCyclePosValid;
        }
        const int32_t rate = transport->GetSMPTEFrameRate();
        // Keeps the index inside the table. Code 0 means no rate and leaves the SMPTE fields
        // unflagged.
        if (rate > 0 && rate <= 10) {
            m_timeInfo.smpteFrameRate = kSmpteRates[rate];
            flags |= kVstSmpteValid;
        }
        // VST 2 counts this offset in 80ths of a frame, so 1.5 frames become 120.
        m_timeInfo.smpteOffset = static_cast<int32_t>(transport->GetSMPTEOffset() * 80.0);
    }
    m_timeInfo.nanoSeconds = static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
    // A plug-in may divide by the tempo without looking at the flags, so it gets 100 instead of 0,
    // but not marked as valid. The time signature below is handled the same way, with 4/4.
    if (m_timeInfo.tempo == 0.0) {
        m_timeInfo.tempo = 100.0;
        flags |= kVstNanosValid;
    } else {
        flags |= kVstTempoValid | kVstNanosValid;
    }
    if (m_timeInfo.timeSigNumerator != 0 && m_timeInfo.timeSigDenominator != 0) {
        flags |= kVstTimeSigValid;
    } else {
        m_timeInfo.timeSigNumerator = 4;
        m_timeInfo.timeSigDenominator = 4;
    }
    m_timeInfo.flags = flags | kVstPpqPosValid | kVstBarsValid;
}

// Runs before the plug-in is called, so events kept since the last block reach the output ahead of
// those it sends during this one. The first count check spares the lock when nothing waits.
void CVSTAudioProcessor::AttachMIDIOutput(MIDI::IMIDITarget* target) noexcept
{
    m_midiOut = target;
    m_processThread.store(std::this_thread::get_id(), std::memory_order_release);
    if (m_pendingCount.load(std::memory_order_acquire) == 0)
        return;
    // Never waits: a thread adding events just now leaves them for the next block.
    std::unique_lock<std::mutex> lock(m_pendingLock, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    const int count = m_pendingCount.load(std::memory_order_relaxed);
    if (target != nullptr) {
        for (int i = 0; i < count; ++i)
            (void)target->ReceiveEvent(m_pending[static_cast<std::size_t>(i)]);
    }
    // The count is cleared even when the block has no MIDI output: the waiting events are then
    // dropped, not saved for a later block.
    m_pendingCount.store(0, std::memory_order_relaxed);
}

void CVSTAudioProcessor::DetachMIDIOutput() noexcept
{
    m_processThread.store(std::thread::id{}, std::memory_order_release);
    m_midiOut = nullptr;
}

namespace {

// Calls deliver(bytes, size, time) for each MIDI event of events; a SysEx dump in pieces of four
// bytes.
template <typename TDeliver>
void ForEachPluginEvent(const VstEvents& events, TDeliver&& deliver)
{
    for (int32_t i = 0; i < events.numEvents; ++i) {
        const VstEvent* event = events.events[i];
        if (event == nullptr)
            continue;
        // A short message is passed on as 3 bytes whatever its status byte, since the VST 2 event
        // has no length for it.
        if (event->type == kVstMidiType) {
            const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
            deliver(reinterpret_cast<const unsigned char*>(midi->midiData), 3, midi->deltaFrames);
        } else if (event->type == kVstSysExType) {
            const auto* sysex = reinterpret_cast<const VstMidiSysexEvent*>(event);
            const auto* dump = reinterpret_cast<const unsigned char*>(sysex->sysexDump);
            // A dump of 6 bytes gives two pieces, the second with 2 bytes of data and 2 zeros. All
            // pieces carry the time of the whole dump, and a null dump gives none.
            for (int32_t at = 0; dump != nullptr && at < sysex->dumpBytes; at += 4) {
                unsigned char piece[4] = {};
                std::memcpy(piece, dump + at, static_cast<std::size_t>(std::min(4, sysex->dumpBytes - at)));
                deliver(piece, 4, sysex->deltaFrames);
            }
        }
    }
}

void FillEvent(MIDI::CMIDIEvent& event, const unsigned char* bytes, int size, int32_t time)
{
    event.SetSize(size);
    std::memcpy(event.GetMutableData(), bytes, static_cast<std::size_t>(size));
    event.SetTime(time);
}

} // namespace

// The calling thread decides the route: the one running the block writes to the output without a
// lock, any other goes through the locked pending list. False means that at least one event was
// not taken, or that there was nothing to send or nowhere to send it.
bool CVSTAudioProcessor::ReceivePluginEvents(const VstEvents* events)
{
    if (events == nullptr || events->numEvents < 1)
        return false;
    if (m_processThread.load(std::memory_order_acquire) != std::this_thread::get_id())
        return KeepPendingEvents(*events);
    // From inside the block, on its own thread: straight to the block's output, if it has one.
    if (m_midiOut == nullptr)
        return false;
    bool accepted = true;
    ForEachPluginEvent(*events, [&](const unsigned char* bytes, int size, int32_t time) {
        MIDI::CMIDIEvent event;
        FillEvent(event, bytes, size, time);
        // ReceiveEvent stands left of the && so that it is still called for the events after a
        // refused one.
        accepted = m_midiOut->ReceiveEvent(event) && accepted;
    });
    return accepted;
}

bool CVSTAudioProcessor::KeepPendingEvents(const VstEvents& events)
{
    std::lock_guard<std::mutex> lock(m_pendingLock);
    int count = m_pendingCount.load(std::memory_order_relaxed);
    bool accepted = true;
    ForEachPluginEvent(events, [&](const unsigned char* bytes, int size, int32_t time) {
        // When the list is full, further events are dropped and the ones already kept stay, so the
        // oldest survive.
        if (count < kMaxPendingEvents)
            FillEvent(m_pending[static_cast<std::size_t>(count++)], bytes, size, time);
        else
            accepted = false;
    });
    m_pendingCount.store(count, std::memory_order_release);
    return accepted;
}

// Points each plug-in input at samples lying one after another: the host's own when they do, else
// a copy in the work stream of that index. Needs FitChannels to have passed, since the vectors are
// indexed by the plug-in's counts.
void CVSTAudioProcessor::MapInputs(const DSP::CProcessData& data)
{
    const int32_t frames = data.samplesCount;
    const int streams = data.inputs != nullptr ? data.inputs->GetCount() : 0;
    for (int32_t i = 0; i < m_effect->numInputs; ++i) {
        auto& work = m_work[static_cast<std::size_t>(i)];
        if (i < streams) {
            const DSP::IAudioStream& stream = data.inputs->GetAt(i);
            if (stream.GetSamples() != nullptr && stream.GetStride() == 1) {
                // processReplacing takes its inputs as non-const pointers, hence the cast.
                m_inputs[static_cast<std::size_t>(i)] = const_cast<float*>(stream.GetSamples());
                continue;
            }
            work.Resize(frames);
            DSP::CopyStream(stream, work, frames);
        } else {
            work.Resize(frames);
            // A single input stream is copied to every further plug-in input, so mono feeds both
            // sides of a stereo plug-in. With 2 streams and 3 inputs, the third gets silence.
            DSP::CopyStream(streams == 1 ? data.inputs->GetAt(0) : static_cast<const DSP::IAudioStream&>(m_silence), work,
                            frames);
        }
        m_inputs[static_cast<std::size_t>(i)] = work.GetSamplesForWriting();
    }
}

// Outputs without a host stream are written to a work stream and go no further, because the
// plug-in needs a buffer for each output it has. A strided stream also gets one, copied back in
// ProcessBlock. One work stream may serve an input and the output of the same index, so that
// channel then runs in place.
void CVSTAudioProcessor::MapOutputs(const DSP::CProcessData& data)
{
    const int streams = data.outputs != nullptr ? data.outputs->GetCount() : 0;
    for (int32_t i = 0; i < m_effect->numOutputs; ++i) {
        if (i < streams) {
            DSP::IAudioStream& stream = data.outputs->GetAt(i);
            float* samples = stream.GetSamplesForWriting();
            if (samples != nullptr && stream.GetStride() == 1) {
                m_outputs[static_cast<std::size_t>(i)] = samples;
                continue;
            }
        }
        auto& work = m_work[static_cast<std::size_t>(i)];
        work.Resize(data.samplesCount);
        m_outputs[static_cast<std::size_t>(i)] = work.GetSamplesForWriting();
    }
}

void CVSTAudioProcessor::RunPlugin(int32_t frames)
{
    m_effect->processReplacing(m_effect, m_inputs.data(), m_outputs.data(), frames);
}

// An offline block makes the missing channel buffers itself and tries again, so a render does not
// lose sound to the wait; a live one goes on with fits false.
void CVSTAudioProcessor::Process(const DSP::CProcessData& data) noexcept
{
    // Before the pieces' views are built over the buffers it may swap.
    bool fits = FitChannels();
    if (!fits && data.offline) {
        // Offline the block may wait.
        PrepareChannelRoom();
        fits = FitChannels();
    }
    const int32_t piece = GetPieceFrames();
    if (data.samplesCount > piece)
        ProcessInPieces(data, piece, fits);
    else
        ProcessBlock(data, fits);
}

void CVSTAudioProcessor::ProcessInPieces(const DSP::CProcessData& data, int32_t piece, bool fits) noexcept
{
    // A view of each stream the plug-in or the bypass delay may read or write.
    const auto views = static_cast<int32_t>(m_pieceInputs.size());
    const int32_t inputs = data.inputs != nullptr ? std::min(data.inputs->GetCount(), views) : 0;
    const int32_t outputs = data.outputs != nullptr ? std::min(data.outputs->GetCount(), views) : 0;
    DSP::CAudioStreams pieceInputs(m_pieceInputs.data(), inputs);
    DSP::CAudioStreams pieceOutputs(m_pieceOutputs.data(), outputs);
    DSP::CProcessData work = data;
    work.inputs = data.inputs != nullptr ? &pieceInputs : nullptr;
    work.outputs = data.outputs != nullptr ? &pieceOutputs : nullptr;
    // With pieces of 1024, a block of 2500 frames runs as 1024, 1024 and 452.
    for (int32_t start = 0; start < data.samplesCount; start += piece) {
        const int32_t frames = std::min(piece, data.samplesCount - start);
        for (int32_t i = 0; i < inputs; ++i) {
            const DSP::IAudioStream& stream = data.inputs->GetAt(i);
            const int32_t stride = stream.GetStride();
            // The offset counts samples, not frames: in a stream of stride 2, the piece starting
            // at frame 1024 begins at sample 2048.
            m_pieceInputs[static_cast<std::size_t>(i)].SetSamples(const_cast<float*>(stream.GetSamples()), frames, start * stride,
                                                                  stride);
        }
        for (int32_t i = 0; i < outputs; ++i) {
            DSP::IAudioStream& stream = data.outputs->GetAt(i);
            const int32_t stride = stream.GetStride();
            m_pieceOutputs[static_cast<std::size_t>(i)].SetSamples(stream.GetSamplesForWriting(), frames, start * stride, stride);
        }
        work.samplesCount = frames;
        ProcessBlock(work, fits);
        // The MIDI input goes with the first piece.
        work.midiInput = nullptr;
    }
}

// Attach and detach enclose every path, bypassed and silent ones included, so a plug-in's sends
// outside the block always go to the pending list. The time information is filled before the
// plug-in can ask for it.
void CVSTAudioProcessor::ProcessBlock(const DSP::CProcessData& data, bool fits) noexcept
{
    m_processLevel.store(data.offline ? 4 : 0, std::memory_order_relaxed);
    const int32_t frames = data.samplesCount;
    if (m_fillTimeInfo.load(std::memory_order_relaxed))
        FillTimeInfo(data.transport);
    AttachMIDIOutput(data.midiOutput);
    if (!m_pluginBypass)
        AlignBypassDelay(data.offline);
    if (m_bypassed && !m_pluginBypass) {
        // Host-side bypass: the input, delayed by the latency, goes to the output; MIDI straight
        // through.
        DSP::ProcessDelayLines(m_delay, data);
        if (data.midiInput != nullptr && data.midiOutput != nullptr)
            data.midiOutput->ReceiveEvents(*data.midiInput);
    } else if (!fits) {
        // The plug-in is not called with fewer channels than it has: silent until its buffers
        // are made.
        const int streams = data.outputs != nullptr ? data.outputs->GetCount() : 0;
        for (int m = 0; m < streams && m < m_effect->numOutputs; ++m)
            DSP::ClearStream(data.outputs->GetAt(m), frames);
    } else {
        // At no latency the bypass copies straight through and never reads the line.
        if (!m_pluginBypass && GetLatency() > 0)
            DSP::FeedDelayLines(m_delay, data);
        if (data.midiInput != nullptr) {
            for (int i = 0; i < data.midiInput->GetCount(); ++i) {
                // Once an event is refused, the rest of the block's MIDI input is left out.
                if (!m_midiTarget.ReceiveEvent(data.midiInput->GetAt(i)))
                    break;
            }
        }
        // VST 2 expects a block's events before the processReplacing call they belong to.
        if (m_events.GetCount() > 0)
            Dispatch(m_effect, effProcessEvents, 0, 0, m_events.Get());
        MapInputs(data);
        MapOutputs(data);
        RunPlugin(frames);
        const int streams = data.outputs != nullptr ? data.outputs->GetCount() : 0;
        // Streams of stride 1 were written in place by the plug-in; the others get their work
        // buffer copied back with their own stride.
        for (int m = 0; m < streams && m < m_ioConfiguration.GetOutputs().GetCount() && m < m_effect->numOutputs; ++m) {
            DSP::IAudioStream& stream = data.outputs->GetAt(m);
            if (stream.GetStride() != 1)
                DSP::CopyStream(m_work[static_cast<std::size_t>(m)], stream, frames);
        }
    }
    m_midiTarget.EndBlock();
    DetachMIDIOutput();
}

} // namespace Vesk::Audio::VSTHost
