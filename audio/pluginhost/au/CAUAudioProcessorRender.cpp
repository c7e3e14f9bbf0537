// Rendering one block of a hosted Audio Unit, its input and MIDI output callbacks and the host
// callbacks it asks for tempo and transport.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "audio/midi/CMIDIEvent.h"
#include "audio/pluginhost/au/CAUAudioProcessor.h"

namespace Vesk::Audio::AUHost {

namespace AU = Platform::AU;

namespace {

constexpr uint32_t kBytesPerSample = 4;
constexpr unsigned char kSysExStart = 0xF0;

// Gives null for a missing vector as well as for an index outside it, so callers need a single
// test.
DSP::IAudioStream* StreamAt(DSP::IAudioStreamVector* streams, int32_t index)
{
    return streams && index >= 0 && index < streams->GetCount() ? &streams->GetAt(index) : nullptr;
}

// Writes exactly the given number of frames, packed without gaps. A stream marked silent is
// written as zeros without looking at its samples; with stride 2 the samples at 0, 2, 4 and so on
// are taken.
void CopyStream(const DSP::IAudioStream& from, float* to, int32_t frames)
{
    const float* source = from.GetSamples();
    int32_t stride = from.GetStride();
    if (!source || from.IsSilent()) {
        std::memset(to, 0, static_cast<size_t>(frames) * sizeof(float));
        return;
    }
    for (int32_t s = 0; s < frames; ++s)
        to[s] = source[static_cast<size_t>(s) * static_cast<size_t>(stride)];
}

} // namespace

// Runs the block in a fixed order: time and transport first, as the unit may ask for them while
// rendering, then MIDI and buffers, then the render, and the copy back last. Both ways out after
// BeginMIDIOutput pass through EndMIDIOutput, which drops the block's target.
void CAUAudioProcessor::Process(const DSP::CProcessData& data) noexcept
{
    if (!m_initialised)
        return;
    // The unit is told only when the mode changes. Clearing the counter makes UpdateHostTime read
    // the clock afresh instead of extending the old mode's time.
    if (data.offline != m_lastOffline) {
        m_lastOffline = data.offline;
        m_blocksToClockRead = 0;
        uint32_t flag = data.offline ? 1 : 0;
        (void)AU::AudioUnitSetProperty(m_unit, AU::kAudioUnitProperty_OfflineRender, AU::kAudioUnitScope_Global, 0, &flag,
                                       sizeof flag);
    }
    UpdateHostTime(data.samplesCount);
    UpdateHostTransport(data);
    BeginMIDIOutput(data.midiOutput);
    if (!m_hasBypassProperty) {
        // A unit says when its latency changes (the listener); no property call per block.
        m_delay.SetDelay(m_latency.load(std::memory_order_acquire));
        bool bypassed = IsBypassed();
        // Fed whether bypassed or not; only the bypassed case then skips the unit.
        m_delay.Feed(data, bypassed);
        // The unit isn't rendered here, so its sample time stands still while bypassed; incoming
        // MIDI goes straight to the output.
        if (bypassed) {
            if (data.midiInput && data.midiOutput)
                (void)data.midiOutput->ReceiveEvents(*data.midiInput);
            EndMIDIOutput();
            return;
        }
    }
    // Events go in ahead of the render they belong to, with their offsets counted in its frames.
    SendMIDI(data);
    MapInputs(data);
    MapOutputs(data);
    Render(data.samplesCount);
    CopyBack(data);
    EndMIDIOutput();
}

void CAUAudioProcessor::UpdateHostTime(int32_t frames) noexcept
{
    // Reading the clock costs more than a small block's whole rendering; between reads the
    // time stamp follows the audio, which is what a unit lines its host time up with.
    if (m_blocksToClockRead == 0 || m_hostTicksPerSample <= 0) {
        m_timeStamp.mHostTime = AU::AudioGetCurrentHostTime();
        m_blocksToClockRead = kBlocksPerClockRead;
    } else {
        // Moves on by the length of the previous block, because the stamp marks the start of this
        // one. At 48000 Hz and a clock of 1000000000 ticks a second, 512 frames add 10666666
        // ticks; the dropped fraction lasts until the next clock read.
        m_timeStamp.mHostTime += static_cast<uint64_t>(static_cast<double>(m_lastBlockFrames) * m_hostTicksPerSample);
    }
    // The block that read the clock counts too: with kBlocksPerClockRead at 4, one read is
    // followed by three extended blocks.
    --m_blocksToClockRead;
    // Kept at 0 or above, as a negative length would have no valid unsigned tick count in the next
    // block.
    m_lastBlockFrames = std::max(frames, 0);
}

// Takes a copy of the transport that the host callbacks answer from during the render. Without
// transport information the values of the last block that had it remain. The lastPlaying and
// lastRecording marks aren't touched, since they record what the unit was told.
void CAUAudioProcessor::UpdateHostTransport(const DSP::CProcessData& data) noexcept
{
    const DSP::ITransportInfo* t = data.transport;
    if (!t)
        return;
    m_transport.tempo = t->GetTempo();
    m_transport.position = t->GetPPQPosition();
    m_transport.numerator = t->GetTimeSignatureNumerator();
    m_transport.denominator = t->GetTimeSignatureDenominator();
    m_transport.barStart = t->GetBarStartPPQPosition();
    m_transport.playing = t->IsPlaying();
    m_transport.recording = t->IsRecording();
    m_transport.samplePosition = static_cast<double>(t->GetSamplePosition());
    m_transport.cycling = t->IsCycleActive();
    m_transport.cycleStart = t->GetCycleStartPPQPosition();
    m_transport.cycleEnd = t->GetCycleEndPPQPosition();
}

// Marks the calling thread as the one that may use m_midiTarget without the lock, then passes on
// what other threads buffered since the last block, ahead of the events this block produces.
void CAUAudioProcessor::BeginMIDIOutput(MIDI::IMIDITarget* target) noexcept
{
    m_midiTarget = target;
    m_renderThread.store(std::this_thread::get_id(), std::memory_order_release);
    HandOverBufferedMIDI();
}

void CAUAudioProcessor::EndMIDIOutput() noexcept
{
    // Has to come before the target is cleared, or events buffered during the render would wait
    // for the next block.
    HandOverBufferedMIDI();
    // A default id matches no running thread, so from here on MIDIOutputCallback buffers whatever
    // arrives.
    m_renderThread.store(std::thread::id(), std::memory_order_release);
    m_midiTarget = nullptr;
}

// Without a target the events stay in the buffer until a block brings one.
void CAUAudioProcessor::HandOverBufferedMIDI() noexcept
{
    if (!m_midiTarget)
        return;
    // A sender holding the lock keeps its events (and the ones before them) for a later block.
    std::unique_lock<std::mutex> guard(m_midiLock, std::try_to_lock);
    if (!guard.owns_lock() || m_midiBuffer.GetCount() == 0)
        return;
    (void)m_midiTarget->ReceiveEvents(m_midiBuffer.GetEvents());
    // Cleared while the lock is still held, so no event added by another thread can slip in
    // between the hand-over and the clearing and get lost.
    m_midiBuffer.Clear();
}

// Passes on SysEx whole and without an offset, and messages of up to three bytes with their frame
// offset. Longer messages that don't start with the SysEx byte are dropped, and missing data bytes
// are sent as 0: C0 05 becomes C0 05 00.
void CAUAudioProcessor::SendMIDI(const DSP::CProcessData& data) noexcept
{
    if (!data.midiInput)
        return;
    for (int i = 0; i < data.midiInput->GetCount(); ++i) {
        const MIDI::IConstMIDIEvent& event = data.midiInput->GetAt(i);
        const unsigned char* bytes = event.GetData();
        int size = event.GetSize();
        if (!bytes || size <= 0)
            continue;
        if (bytes[0] == kSysExStart) {
            (void)AU::MusicDeviceSysEx(m_unit, bytes, static_cast<uint32_t>(size));
        } else if (size <= 3) {
            double time = event.GetTime();
            // Fractions are cut off, 12.7 giving frame 12, and a negative time becomes 0 because
            // the offset is unsigned.
            uint32_t offset = time > 0 ? static_cast<uint32_t>(time) : 0;
            (void)AU::MusicDeviceMIDIEvent(m_unit, bytes[0], size > 1 ? bytes[1] : 0, size > 2 ? bytes[2] : 0, offset);
        }
    }
}

// Prepares the buffers that InputCallback reads when the unit pulls its input. They point at the
// host's samples where these are usable as they are, and at a work stream otherwise.
void CAUAudioProcessor::MapInputs(const DSP::CProcessData& data) noexcept
{
    uint32_t count = m_inputList.Count();
    int32_t frames = data.samplesCount;
    int32_t streams = data.inputs ? data.inputs->GetCount() : 0;
    for (uint32_t m = 0; m < count; ++m) {
        AU::AudioBuffer& buffer = m_inputList.Get()->mBuffers[m];
        buffer.mDataByteSize = static_cast<uint32_t>(frames) * kBytesPerSample;
        DSP::IAudioStream* in = static_cast<int32_t>(m) < streams ? &data.inputs->GetAt(static_cast<int32_t>(m)) : nullptr;
        if (in && in->GetSamples() && in->GetStride() == 1 && !in->IsSilent()) {
            // The cast is needed only because AudioBuffer has no const pointer; InputCallback just
            // copies from this memory.
            buffer.mData = const_cast<float*>(in->GetSamples());
            continue;
        }
        DSP::CDynamicAudioStream& work = m_work[m];
        work.Resize(frames);
        // A lone input stream feeds every further channel: a stereo unit with mono input gets
        // stream 0 on both sides. With two or more streams, channels without one get silence.
        const DSP::IAudioStream* source = in ? in : (streams == 1 ? StreamAt(data.inputs, 0) : nullptr);
        if (source)
            CopyStream(*source, work.GetSamplesForWriting(), frames);
        else
            std::memset(work.GetSamplesForWriting(), 0, static_cast<size_t>(frames) * sizeof(float));
        buffer.mData = work.GetSamplesForWriting();
    }
}

// Points the unit's output buffers at the host's streams where it can write there directly. The
// index c runs on across the lists, so two stereo elements take streams 0, 1 and 2, 3.
void CAUAudioProcessor::MapOutputs(const DSP::CProcessData& data) noexcept
{
    int32_t c = 0;
    int32_t frames = data.samplesCount;
    const int32_t streams = data.outputs ? data.outputs->GetCount() : 0;
    m_copyBack = false;
    for (CBufferList& list : m_outputLists) {
        for (uint32_t b = 0; b < list.Count(); ++b, ++c) {
            AU::AudioBuffer& buffer = list.Get()->mBuffers[b];
            buffer.mDataByteSize = static_cast<uint32_t>(frames) * kBytesPerSample;
            DSP::IAudioStream* out = c < streams ? &data.outputs->GetAt(c) : nullptr;
            float* direct = out && out->GetStride() == 1 ? out->GetSamplesForWriting() : nullptr;
            if (direct) {
                // The unit writes into this stream itself and CopyBack skips it, so the silence
                // mark has to go here.
                out->SetSilent(false);
                buffer.mData = direct;
                continue;
            }
            DSP::CDynamicAudioStream& work = m_work[static_cast<size_t>(c)];
            work.Resize(frames);
            buffer.mData = work.GetSamplesForWriting();
            // Only a channel with a host stream asks for the copy; one without a stream is
            // rendered into the work stream and left there.
            m_copyBack = m_copyBack || out;
        }
    }
}

// The sizes must match the coming slice: InputCallback takes them as the amount of input
// available, and the last slice may be shorter than the others.
void CAUAudioProcessor::SetByteSizes(uint32_t frames) noexcept
{
    for (uint32_t m = 0; m < m_inputList.Count(); ++m)
        m_inputList.Get()->mBuffers[m].mDataByteSize = frames * kBytesPerSample;
    for (CBufferList& list : m_outputLists)
        for (uint32_t b = 0; b < list.Count(); ++b)
            list.Get()->mBuffers[b].mDataByteSize = frames * kBytesPerSample;
}

// Moves each channel on by one slice, a frame being one float per buffer. The pointers aren't
// moved back afterwards, because MapInputs and MapOutputs set them anew for each block.
void CAUAudioProcessor::AdvanceBuffers(uint32_t frames) noexcept
{
    auto advance = [frames](AU::AudioBuffer& buffer) {
        if (buffer.mData)
            buffer.mData = static_cast<float*>(buffer.mData) + frames;
    };
    for (uint32_t m = 0; m < m_inputList.Count(); ++m)
        advance(m_inputList.Get()->mBuffers[m]);
    for (CBufferList& list : m_outputLists)
        for (uint32_t b = 0; b < list.Count(); ++b)
            advance(list.Get()->mBuffers[b]);
}

void CAUAudioProcessor::Render(int32_t frames) noexcept
{
    // Renders every output element that has channels under the same time stamp, so that a unit
    // with several outputs sees them as parts of one slice. The sample time moves on only after
    // the last of them.
    auto renderAll = [this](uint32_t count) {
        for (size_t k = 0; k < m_outputLists.size(); ++k) {
            if (m_outputLists[k].Count() == 0)
                continue;
            AU::AudioUnitRenderActionFlags flags = 0;
            (void)AU::AudioUnitRender(m_unit, &flags, &m_timeStamp, static_cast<uint32_t>(k), count, m_outputLists[k].Get());
        }
        m_timeStamp.mSampleTime += count;
    };
    if (frames <= 0)
        return;
    // With m_maxBlockSize at 0, longer blocks are cut into slices. If kSliceFrames were 512, a
    // block of 1200 frames would go as 512, 512 and 176.
    if (m_maxBlockSize > 0 || frames <= kSliceFrames) {
        renderAll(static_cast<uint32_t>(frames));
        return;
    }
    for (int32_t done = 0; done < frames;) {
        uint32_t slice = static_cast<uint32_t>(std::min(kSliceFrames, frames - done));
        SetByteSizes(slice);
        renderAll(slice);
        AdvanceBuffers(slice);
        done += static_cast<int32_t>(slice);
    }
}

// Spreads rendered work streams over host streams whose samples aren't adjacent. It relies on the
// same channel index that MapOutputs used for m_work.
void CAUAudioProcessor::CopyBack(const DSP::CProcessData& data) noexcept
{
    if (!m_copyBack)
        return;
    int32_t outputs = std::min(GetIOConfiguration().GetOutputs().GetCount(), static_cast<int32_t>(m_work.size()));
    for (int32_t c = 0; c < outputs; ++c) {
        DSP::IAudioStream* out = StreamAt(data.outputs, c);
        if (!out || out->GetStride() == 1)
            continue;
        float* target = out->GetSamplesForWriting();
        const float* source = m_work[static_cast<size_t>(c)].GetSamples();
        if (!target || !source)
            continue;
        // With stride 2, sample s lands at position 2 * s and the positions between are left
        // alone.
        for (int32_t s = 0; s < data.samplesCount; ++s)
            target[static_cast<size_t>(s) * static_cast<size_t>(out->GetStride())] = source[s];
        out->SetSilent(false);
    }
}

// Called by the unit from within AudioUnitRender to fetch the input of one bus, which it copies
// from the buffers MapInputs prepared. Without any input channels it returns at once and leaves
// the unit's buffers untouched.
AU::OSStatus CAUAudioProcessor::InputCallback(void* refCon, AU::AudioUnitRenderActionFlags* flags, const AU::AudioTimeStamp*,
                                              uint32_t bus, uint32_t frames, AU::AudioBufferList* ioData)
{
    auto* self = static_cast<CAUAudioProcessor*>(refCon);
    uint32_t count = self->m_inputList.Count();
    if (count == 0 || !ioData)
        return AU::noErr;
    // An unknown bus starts at count, which puts all its buffers past the end and thus fills them
    // with silence. With two stereo busses, bus 1 starts at 2 and its second buffer reads channel
    // 3.
    uint32_t first = bus < self->m_inputFirstChannels.size() ? self->m_inputFirstChannels[bus] : count;
    for (uint32_t j = 0; j < ioData->mNumberBuffers; ++j) {
        AU::AudioBuffer& target = ioData->mBuffers[j];
        if (!target.mData)
            continue;
        // Limited by the room in the unit's buffer, whatever number of frames it asks for.
        uint32_t bytes = std::min(frames * kBytesPerSample, target.mDataByteSize);
        const AU::AudioBuffer* source = first + j < count ? &self->m_inputList.Get()->mBuffers[first + j] : nullptr;
        if (source && source->mData) {
            // A unit asking for more than the slice gets the slice and silence after it.
            uint32_t copied = std::min(bytes, source->mDataByteSize);
            // Asked for 512 frames with a slice of 256, this copies 1024 bytes and the next line
            // clears the other 1024.
            std::memcpy(target.mData, source->mData, copied);
            std::memset(static_cast<uint8_t*>(target.mData) + copied, 0, bytes - copied);
        } else {
            std::memset(target.mData, 0, bytes);
            if (flags)
                *flags |= AU::kAudioUnitRenderAction_OutputIsSilence;
        }
    }
    return AU::noErr;
}

// Turns each packet the unit sends into one event for the target or the buffer. It returns -1 when
// there is nothing to deliver, no target, or when any event was refused.
AU::OSStatus CAUAudioProcessor::MIDIOutputCallback(void* user, const AU::AudioTimeStamp* timeStamp, uint32_t,
                                                   const AU::MIDIPacketList* packets)
{
    auto* self = static_cast<CAUAudioProcessor*>(user);
    if (!packets || packets->numPackets == 0)
        return -1;
    // The unit rendering sends straight to the block's target; any other thread buffers under
    // the lock, which the audio thread only ever tries.
    const bool rendering = self->m_renderThread.load(std::memory_order_acquire) == std::this_thread::get_id();
    // Created unlocked, so the rendering thread passes through without touching the mutex.
    std::unique_lock<std::mutex> guard(self->m_midiLock, std::defer_lock);
    MIDI::IMIDITarget* destination = &self->m_midiBuffer;
    if (rendering)
        destination = self->m_midiTarget;
    else
        guard.lock();
    if (!destination)
        return -1;
    bool allAccepted = true;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&packets->packet[0]);
    for (uint32_t i = 0; i < packets->numPackets; ++i) {
        AU::MIDIPacket packet{};
        // Copies only the fields ahead of the data, as the packets vary in length and needn't lie
        // at an aligned address.
        std::memcpy(&packet, bytes, offsetof(AU::MIDIPacket, data));
        uint16_t length = std::min<uint16_t>(packet.length, sizeof packet.data);
        const uint8_t* data = bytes + offsetof(AU::MIDIPacket, data);
        bytes = data + length;
        if (length == 0)
            continue;
        MIDI::CMIDIEvent event;
        int size = std::min<int>(length, 4);
        event.SetSize(size);
        std::memcpy(event.GetMutableData(), data, static_cast<size_t>(size));
        double time = static_cast<double>(packet.timeStamp);
        if (timeStamp && (timeStamp->mFlags & AU::kAudioTimeStampSampleTimeValid))
            time = timeStamp->mSampleTime - self->m_timeStamp.mSampleTime;
        event.SetTime(time);
        // The event is delivered before the flag is tested, so one refusal doesn't hold back the
        // packets after it.
        allAccepted = destination->ReceiveEvent(event) && allAccepted;
    }
    return allAccepted ? 0 : -1;
}

// Answers from the copy UpdateHostTransport made; a value whose pointer is null isn't wanted and
// is skipped.
AU::OSStatus CAUAudioProcessor::BeatAndTempo(void* user, double* beat, double* tempo)
{
    auto* self = static_cast<CAUAudioProcessor*>(user);
    if (beat)
        *beat = self->m_transport.position;
    if (tempo)
        *tempo = self->m_transport.tempo;
    return AU::noErr;
}

AU::OSStatus CAUAudioProcessor::MusicalTimeLocation(void* user, uint32_t* deltaToNextBeat, float* numerator,
                                                    uint32_t* denominator, double* downBeat)
{
    auto* self = static_cast<CAUAudioProcessor*>(user);
    const CTransport& t = self->m_transport;
    if (deltaToNextBeat) {
        // The rest of the beat in samples: position 3.25 at tempo 120 and 48000 Hz gives 0.75 * 60
        // * 48000 / 120 = 18000. Exactly on a beat the result is 0.
        double delta = t.tempo != 0 ? (std::ceil(t.position) - t.position) * 60.0 * self->m_sampleRate / t.tempo : 0.0;
        *deltaToNextBeat = delta > 0 && delta < 4294967295.0 ? static_cast<uint32_t>(delta) : 0;
    }
    if (numerator)
        *numerator = static_cast<float>(t.numerator);
    if (denominator)
        *denominator = static_cast<uint32_t>(t.denominator);
    if (downBeat)
        *downBeat = t.barStart;
    return AU::noErr;
}

AU::OSStatus CAUAudioProcessor::TransportState(void* user, AU::Boolean* playing, AU::Boolean* changed, double* sample,
                                               AU::Boolean* cycling, double* cycleStart, double* cycleEnd)
{
    auto* self = static_cast<CAUAudioProcessor*>(user);
    CTransport& t = self->m_transport;
    if (playing)
        *playing = t.playing;
    // The change is measured against the last answer given, not the last block, and asking for it
    // uses it up: a second call in the same block reports no change.
    if (changed) {
        *changed = t.playing != t.lastPlaying;
        t.lastPlaying = t.playing;
    }
    if (sample)
        *sample = t.samplePosition;
    if (cycling)
        *cycling = t.cycling;
    if (cycleStart)
        *cycleStart = t.cycleStart;
    if (cycleEnd)
        *cycleEnd = t.cycleEnd;
    return AU::noErr;
}

AU::OSStatus CAUAudioProcessor::TransportState2(void* user, AU::Boolean* playing, AU::Boolean* recording, AU::Boolean* changed,
                                                double* sample, AU::Boolean* cycling, double* cycleStart, double* cycleEnd)
{
    auto* self = static_cast<CAUAudioProcessor*>(user);
    CTransport& t = self->m_transport;
    if (recording)
        *recording = t.recording;
    if (changed) {
        *changed = t.playing != t.lastPlaying || t.recording != t.lastRecording;
        t.lastPlaying = t.playing;
        t.lastRecording = t.recording;
    }
    // The change is already worked out and its marks updated, so null is passed for it; asking
    // again would overwrite the answer with false.
    return TransportState(user, playing, nullptr, sample, cycling, cycleStart, cycleEnd);
}

} // namespace Vesk::Audio::AUHost
