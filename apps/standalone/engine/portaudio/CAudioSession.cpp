#include "apps/standalone/engine/portaudio/CAudioSession.h"

#include <portaudio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "apps/standalone/engine/portaudio/CAudioDevice.h"
#include "apps/standalone/engine/portaudio/CAudioSubSystem.h"
#include "audio/dsp/core/CAudioStreams.h"

namespace Vesk::Audio::IOPortAudioImpl {

namespace {

// The requested channels of one side (-1: all of the device's); false leaves the side out.
bool SessionParameters(CAudioDevice* device, bool input, int32_t requested, double latency, PaStreamParameters& parameters)
{
    if (device == nullptr)
        return false;
    const int32_t available = input ? device->GetInputChannelCount() : device->GetOutputChannelCount();
    const int32_t channels = requested == -1 ? available : std::min(requested, available);
    if (channels < 1)
        return false;
    parameters = PaStreamParameters();
    parameters.device = device->GetIndex();
    parameters.channelCount = channels;
    parameters.sampleFormat = paFloat32 | paNonInterleaved;
    parameters.suggestedLatency = latency;
    parameters.hostApiSpecificStreamInfo = nullptr;
    return true;
}

} // namespace

CAudioSession::CAudioSession(CAudioDevice* input, CAudioDevice* output, int32_t inputChannels, int32_t outputChannels)
    : m_inputs(static_cast<size_t>(std::max(inputChannels, 0))), m_outputs(static_cast<size_t>(std::max(outputChannels, 0))),
      m_inputDevice(input), m_outputDevice(output)
{
}

CAudioSession::~CAudioSession()
{
    m_watch.Stop();
    // A stream the host API dropped cannot be closed: PortAudio would first wait minutes for the
    // stream to stop, then assert on JACK's refusal to unregister its ports on a server that is
    // gone. It is left, with its host API, to the end of the process: a bounded leak, once per
    // server loss.
    if (m_stream != nullptr && !WasDroppedByHost())
        (void)Pa_CloseStream(m_stream);
}

CAudioSession* CAudioSession::Open(CAudioDevice* input, CAudioDevice* output, int32_t inputChannels, int32_t outputChannels,
                                   int32_t bufferSize, double sampleRate)
{
    if (sampleRate == 0.0 || bufferSize <= 0)
        return nullptr;
    if ((input != nullptr && input->HasLostServer()) || (output != nullptr && output->HasLostServer()))
        return nullptr;
    const double latency = bufferSize / sampleRate;
    PaStreamParameters in;
    PaStreamParameters out;
    const bool hasIn = SessionParameters(input, true, inputChannels, latency, in);
    const bool hasOut = SessionParameters(output, false, outputChannels, latency, out);
    auto session = std::make_unique<CAudioSession>(input, output, hasIn ? in.channelCount : 0, hasOut ? out.channelCount : 0);
    // A device that runs its own period (JACK) hands its buffers over as they come: a stream that
    // asked for a size of its own would be given PortAudio's re-blocking, one period more of
    // latency that the device's ports do not announce. The session cuts them into chunks of the
    // buffer size instead.
    const bool ownPeriod = (hasIn && input->RunsOwnPeriod()) || (hasOut && output->RunsOwnPeriod());
    const unsigned long framesPerBuffer = ownPeriod ? paFramesPerBufferUnspecified : static_cast<unsigned long>(bufferSize);
    PaStream* stream = nullptr;
    const PaError error =
        Pa_OpenStream(&stream, hasIn ? &in : nullptr, hasOut ? &out : nullptr, sampleRate, framesPerBuffer, paNoFlag,
                      reinterpret_cast<PaStreamCallback*>(&CAudioSession::StreamCallback), session.get());
    if (error != paNoError)
        return nullptr;
    (void)Pa_SetStreamFinishedCallback(stream, &CAudioSession::StreamFinished);
    session->SetOwnPeriod(ownPeriod);
    session->m_bufferSize = bufferSize;
    session->m_stream = stream;
    // An open stream keeps its rate: the callback reads it from here, not from PortAudio.
    session->m_streamRate = session->GetSampleRate();
    return session.release();
}

int CAudioSession::StreamCallback(const void* input, void* output, unsigned long frames, const void* timeInfo, unsigned long,
                                  void* userData)
{
    auto* session = static_cast<CAudioSession*>(userData);
    const auto* info = static_cast<const PaStreamCallbackTimeInfo*>(timeInfo);
    const double rate = session->m_streamRate;
    const double current = info != nullptr ? info->currentTime : 0.0;
    const double blockSeconds = rate != 0.0 ? frames / rate : 0.0;
    IO::CAudioIOTimes times;
    times.currentTime = current;
    times.inputTime = session->m_inputDevice != nullptr && info != nullptr ? info->inputBufferAdcTime
                                                                           : (rate != 0.0 ? current - blockSeconds : 0.0);
    times.outputTime = session->m_outputDevice != nullptr && info != nullptr ? info->outputBufferDacTime
                                                                             : (rate != 0.0 ? current + blockSeconds : 0.0);
    auto* const* out = static_cast<float* const*>(output);
    const auto length = static_cast<int32_t>(frames);
    const bool goOn = session->ProcessDeviceBuffer(static_cast<const float* const*>(input), out, length, times, rate);
    if (session->m_ownPeriod)
        session->PublishDeviceBuffer(out, length, IsPastItsPeriod(current, Pa_GetStreamTime(session->m_stream), length, rate));
    return goOn ? paContinue : paAbort;
}

void CAudioSession::StreamFinished(void* userData)
{
    static_cast<CAudioSession*>(userData)->m_finished.store(true, std::memory_order_release);
}

bool CAudioSession::IsStreamEnded() const
{
    return Pa_IsStreamActive(m_stream) == 0;
}

void CAudioSession::OnStreamEnded()
{
    // A stream that ends as PortAudio streams end (its callback asked to, or the host API wound
    // it up after a device error) has told StreamFinished; JACK's server going away only makes
    // the stream inactive.
    const bool dropped = !m_finished.load(std::memory_order_acquire);
    if (dropped)
        for (CAudioDevice* device : {m_inputDevice, m_outputDevice})
            if (device != nullptr && device->GetOwner() != nullptr)
                device->GetOwner()->MarkServerLost();
    m_dropped.store(dropped, std::memory_order_release);
    m_ended.store(true, std::memory_order_release);
    if (m_endedHandler)
        m_endedHandler();
}

bool CAudioSession::IsPastItsPeriod(double start, double now, int32_t frames, double rate) noexcept
{
    return rate > 0.0 && now - start >= frames / rate;
}

void CAudioSession::SetOwnPeriod(bool ownPeriod)
{
    m_ownPeriod = ownPeriod;
    m_staging.assign(ownPeriod ? m_outputs.size() : 0, CStagedChannel());
    for (CStagedChannel& channel : m_staging)
        channel.samples.assign(static_cast<size_t>(kMaxStagedFrames), 0.0f);
}

void CAudioSession::CStagedChannel::BeginChunk(int32_t start, int32_t length) noexcept
{
    if (start < dirty)
        std::fill_n(samples.data() + start, length, 0.0f);
}

void CAudioSession::CStagedChannel::EndChunk(int32_t start, int32_t length, bool silent) noexcept
{
    // A stream flagged silent holds zeros; any other chunk may hold samples.
    if (!silent)
        written = start + length;
}

void CAudioSession::CStagedChannel::EndBuffer(int32_t processed) noexcept
{
    // What lies past the chunks processed holds what it held before.
    dirty = std::max(written, dirty > processed ? dirty : 0);
}

bool CAudioSession::ProcessDeviceBuffer(const float* const* in, float* const* out, int32_t frames, IO::CAudioIOTimes times,
                                        double rate) noexcept
{
    if (m_devicePeriod.load(std::memory_order_relaxed) != frames)
        m_devicePeriod.store(frames, std::memory_order_relaxed);
    // A device that reads its buffers on its own clock (JACK) may read them before this callback
    // ends: they hold silence until the block is published whole.
    m_staged = m_ownPeriod && frames <= kMaxStagedFrames;
    if (m_ownPeriod)
        WriteSilence(out, frames);
    std::unique_lock guard(m_lock, std::try_to_lock);
    if (!guard.owns_lock() || m_callback == nullptr || m_bufferSize <= 0) {
        // The callback is being replaced, or there is nothing to play: never leave the device
        // buffer as it was.
        m_staged = false;
        WriteSilence(out, frames);
        return true;
    }
    if (m_staged)
        for (CStagedChannel& channel : m_staging)
            channel.written = 0;
    bool goOn = true;
    int32_t start = 0;
    for (; start < frames && goOn; start += m_bufferSize) {
        const int32_t length = std::min(m_bufferSize, frames - start);
        for (size_t c = 0; c < m_inputs.size(); ++c)
            m_inputs[c].SetSamples(in != nullptr ? const_cast<float*>(in[c]) : nullptr, length, start);
        for (size_t c = 0; c < m_outputs.size(); ++c) {
            // Written aside, a channel the callback leaves alone must not keep an older block.
            if (m_staged)
                m_staging[c].BeginChunk(start, length);
            m_outputs[c].SetSamples(m_staged ? m_staging[c].samples.data() : out != nullptr ? out[c] : nullptr, length, start);
            // A chunk written aside holds zeros once begun: it is handed over flagged silent, so a
            // callback that rests on silence may leave it as it is.
            if (m_staged)
                m_outputs[c].MarkSilent();
        }
        DSP::CAudioStreams inputs(m_inputs.data(), static_cast<int32_t>(m_inputs.size()));
        DSP::CAudioStreams outputs(m_outputs.data(), static_cast<int32_t>(m_outputs.size()));
        goOn = m_callback->Process(inputs, outputs, length, times);
        if (m_staged)
            for (size_t c = 0; c < m_outputs.size(); ++c)
                m_staging[c].EndChunk(start, length, m_outputs[c].IsSilent());
        const double advance = rate != 0.0 ? length / rate : 0.0;
        times.inputTime += advance;
        times.currentTime += advance;
        times.outputTime += advance;
    }
    if (m_staged)
        for (CStagedChannel& channel : m_staging)
            channel.EndBuffer(std::min(start, frames));
    return goOn;
}

void CAudioSession::PublishDeviceBuffer(float* const* out, int32_t frames, bool late) noexcept
{
    if (!m_ownPeriod || out == nullptr)
        return;
    if (late) {
        // What reads the buffer now belongs to a later period: the block is dropped.
        WriteSilence(out, frames);
    } else if (m_staged) {
        // The device buffer already holds silence: only what the block wrote is copied.
        for (size_t c = 0; c < m_staging.size(); ++c) {
            const int32_t written = std::min(m_staging[c].written, frames);
            if (out[c] != nullptr && written > 0)
                std::memcpy(out[c], m_staging[c].samples.data(), sizeof(float) * static_cast<size_t>(written));
        }
    }
    m_staged = false;
}

void CAudioSession::WriteSilence(float* const* out, int32_t frames) noexcept
{
    if (out == nullptr)
        return;
    for (size_t c = 0; c < m_outputs.size(); ++c)
        if (out[c] != nullptr)
            std::memset(out[c], 0, sizeof(float) * static_cast<size_t>(std::max(frames, 0)));
}

double CAudioSession::GetTime()
{
    // A dropped JACK stream's time asks its client, which JACK frees once another client of the
    // process opens on a new server.
    return m_stream != nullptr && !WasDroppedByHost() ? Pa_GetStreamTime(m_stream) : 0.0;
}

void CAudioSession::SetAudioCallback(IO::IAudioIOCallback* callback)
{
    std::lock_guard guard(m_lock);
    m_callback = callback;
}

bool CAudioSession::Start()
{
    if (m_stream == nullptr || WasDroppedByHost())
        return false;
    m_watch.Stop();
    m_finished.store(false, std::memory_order_release);
    m_ended.store(false, std::memory_order_release);
    if (Pa_StartStream(m_stream) != paNoError)
        return false;
    m_watch.Start([this] { return IsStreamEnded(); }, [this] { OnStreamEnded(); });
    return true;
}

bool CAudioSession::Stop()
{
    if (m_stream == nullptr)
        return false;
    m_watch.Stop();
    // PortAudio would wait minutes for a dropped stream's callback to say it stopped.
    if (WasDroppedByHost())
        return true;
    const PaError error = Pa_StopStream(m_stream);
    return error == paNoError || error == paStreamIsStopped;
}

bool CAudioSession::Abort()
{
    if (m_stream == nullptr)
        return false;
    m_watch.Stop();
    return WasDroppedByHost() || Pa_AbortStream(m_stream) == paNoError;
}

bool CAudioSession::IsRunning() const
{
    return m_stream != nullptr && !HasEndedOnItsOwn() && Pa_IsStreamStopped(m_stream) == 0;
}

double CAudioSession::GetSampleRate() const
{
    const PaStreamInfo* info = m_stream != nullptr ? Pa_GetStreamInfo(m_stream) : nullptr;
    return info != nullptr ? info->sampleRate : 0.0;
}

double CAudioSession::GetInputLatency() const
{
    const PaStreamInfo* info = m_stream != nullptr ? Pa_GetStreamInfo(m_stream) : nullptr;
    return info != nullptr ? info->inputLatency : 0.0;
}

double CAudioSession::GetOutputLatency() const
{
    const PaStreamInfo* info = m_stream != nullptr ? Pa_GetStreamInfo(m_stream) : nullptr;
    return info != nullptr ? info->outputLatency : 0.0;
}

double CAudioSession::GetCPULoad() const
{
    return m_stream != nullptr ? Pa_GetStreamCpuLoad(m_stream) : 0.0;
}

} // namespace Vesk::Audio::IOPortAudioImpl
