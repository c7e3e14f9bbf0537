// The audio player's block processing: taking loaded files over, following the host transport
// and the per-frame mix of the file into the channels.

#include <algorithm>
#include <cmath>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/FilterKinds.h"
#include "audio/dsp/core/ITransportInfo.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "framework/math/FunctionsLibrary.h"
#include "product/effects/CAudioPlayer.h"

namespace Vesk::Audio::DSP::Filters {

void CAudioPlayer::TakeLoadedAudio() noexcept
{
    std::lock_guard<System::CCriticalSection> guard(m_buffer.GetResultsLock());
    // Tests the flag under the lock, so the record and its flag are seen together.
    if (!m_newData)
        return;
    // The old record is deleted on the worker; the queue has room for it (set-up).
    if (m_audio != nullptr)
        m_buffer.PostCall(m_audio, &CAudioPlayer::DeleteRecord);
    m_audio = m_pending;
    m_pending = nullptr;
    m_newData = false;
    // Makes a position-locked player realign to the new file. The play head itself is not moved
    // here, so in the free mode it carries on from the same frame.
    m_synced = false;
    m_loading.store(false);
}

void CAudioPlayer::ProcessAudio(const CProcessData& data) noexcept
{
    // Leaves before anything indexes the per-channel arrays, which hold only kMaxChannels entries.
    if (m_setupRefused) {
        if (data.inputs != nullptr && data.outputs != nullptr)
            CopyStreams(data.inputs, data.outputs, data.samplesCount);
        return;
    }
    if (data.offline != m_offlineSetting.load()) {
        m_offlineSetting.store(data.offline);
        if (data.offline) {
            // Offline loads wait for their run; a fresh task has no run of the old mode pending.
            m_buffer.ReleaseWorkerTask();
            m_buffer.StartWorkerTask(m_command, WorkerPool());
        }
    }
    TakeLoadedAudio();
    ApplyRequests();
    m_blockSize = data.samplesCount;
    // Limits the mix to channels that both the record and the outputs have; it is 0 without a
    // file.
    m_activeChannels = std::min(m_audio != nullptr ? m_audio->channelsCount : 0, m_outputsCount);
    if (data.transport != nullptr)
        FollowTransport(*data.transport);
    if (SampleFrame::HasStreams(data, m_inputsCount, m_outputsCount))
        ProcessFrames(data);
    // Predicts where the next block should start: 1000 plus 512 samples gives 1512.
    // FollowTransport treats any other position as a jump.
    if (data.transport != nullptr && data.transport->IsPlaying())
        m_lastTransportPosition += data.samplesCount;
}

void CAudioPlayer::FollowTransport(const ITransportInfo& transport) noexcept
{
    const int32_t mode = m_syncMode.load(std::memory_order_relaxed);
    if (mode != kSyncNo) {
        const bool playing = transport.IsPlaying();
        // A player that stopped at the file's end is restarted here each block while the host
        // plays. Dropping m_synced forces a new position check, which stops it again if the host
        // is still past the end.
        if (playing && !m_playing)
            m_synced = false;
        m_playing = playing;
    }
    const int64_t position = transport.GetSamplePosition();
    const int64_t length = GetLength();
    // Realigns only after a jump, a new file or a restart. In steady playback the play head
    // advances by itself, so the frames follow on without a seek.
    if (mode == kSyncPlayAndPosition && (position != m_lastTransportPosition || !m_synced) && !m_loading.load() && length != 0) {
        const double ratio = m_audio->ratio;
        int64_t file = position;
        // The ratio is the output rate over the file rate: at 2.0, host sample 96000 is file frame
        // 48000. The clamp keeps the rounded value within int64_t.
        if (ratio != 0.0)
            file = std::llround(std::clamp(static_cast<double>(position) / ratio, -9.0e18, 9.0e18));
        // A looped 30000-frame file turns frame 48000 into 18000. Negative positions are left
        // alone, as they lie before the file's start and the remainder would shorten that lead-in.
        if (m_loop.load(std::memory_order_relaxed) && file >= 0)
            file %= length;
        if (file >= length) {
            m_playing = false;
            file = 0;
        }
        m_position = file;
        m_synced = true;
    }
    m_lastTransportPosition = position;
}

void CAudioPlayer::SetRampSteps(const IConstFilterPropertiesVariations& variations, int orders) noexcept
{
    const auto& ramps = variations.GetRampRates(kParamsKind);
    for (int k = 0; k < orders; ++k) {
        const auto& steps = ramps.GetAt(k);
        const bool complete = steps.GetCount() > kMix;
        // Trim steps are gain factors and mix steps are amounts to add, so the neutral values for
        // an incomplete set are 1.0 and 0.0.
        m_ramp[k + 1][0] = complete ? Math::FunctionsLibrary::FromdB(steps.GetAt(kTrim)) : 1.0;
        m_ramp[k + 1][1] = complete ? steps.GetAt(kMix) * 0.01 : 0.0;
    }
}

void CAudioPlayer::ProcessFrames(const CProcessData& data) noexcept
{
    int orders = 0;
    if (data.variations != nullptr) {
        // The start values must reach m_ramp[0] through ApplyRequests before the first frame,
        // because the steps build on them.
        SetInputProperties(data.variations->GetStartProperties());
        ApplyRequests();
        orders = SampleFrame::RampOrders(*data.variations);
        SetRampSteps(*data.variations, orders);
    }
    // Read once, so a load that starts or ends in mid-block cannot switch the player on or off
    // between frames.
    m_blockLoading = m_loading.load();
    SampleFrame::BindStreams(m_work, data, m_inputsCount, m_outputsCount);
    double* frame = m_work.GetValues().GetData();
    for (int32_t i = 0; i < data.samplesCount; ++i) {
        SampleFrame::ReadFrame(m_work, frame, m_inputsCount, m_outputsCount);
        ProcessFrame(frame);
        SampleFrame::WriteFrame(m_work, frame, m_outputsCount);
        if (orders > 0)
            SampleFrame::AdvanceSlotSets(m_ramp, orders, 0);
    }
    // Leaves the atomics at the block's final values, from which the next ApplyRequests continues.
    if (data.variations != nullptr)
        SetInputProperties(data.variations->GetEndProperties());
}

// Needs a position inside the file. Without a resampler one file frame is used per output frame;
// with one, the count varies from call to call and can be 0.
int64_t CAudioPlayer::ReadPlayerSamples(int64_t position) noexcept
{
    const CLoadedAudio& audio = *m_audio;
    if (!audio.resampler) {
        for (int32_t c = 0; c < m_activeChannels; ++c)
            m_playerSamples[c] = audio.channels[c] != nullptr ? audio.channels[c][position] : 0.0;
        return 1;
    }
    std::array<const float*, kMaxChannels> inputs{};
    std::array<float, kMaxChannels> outputs{};
    std::array<float*, kMaxChannels> outputPointers{};
    const int32_t channels = GetResamplerChannelsCount(*audio.resampler);
    for (int32_t c = 0; c < channels && c < kMaxChannels; ++c) {
        inputs[c] = audio.channels[c] != nullptr ? audio.channels[c] + position : nullptr;
        outputPointers[c] = &outputs[c];
    }
    // Offers about a block's worth of input for a single output frame: 512 samples at ratio 2.0
    // give 256 frames, at least one and never beyond the file's end.
    const double wanted = std::ceil(static_cast<double>(m_blockSize) / audio.ratio);
    const int64_t frames = std::min<int64_t>(static_cast<int64_t>(std::max(wanted, 1.0)), audio.length - position);
    int32_t used = 0;
    (void)ProcessResamplerBuffersUsed(*audio.resampler, inputs.data(), outputPointers.data(), static_cast<int32_t>(frames), 1,
                                      audio.ratio, used);
    for (int32_t c = 0; c < m_activeChannels; ++c)
        m_playerSamples[c] = outputs[c];
    return used;
}

void CAudioPlayer::ProcessFrame(double* frame) noexcept
{
    const int64_t length = GetLength();
    const bool running = m_playing && !m_blockLoading;
    int64_t advance = 1;
    // Silence is the default, so a paused, loading or empty player still fades the input by the
    // mix.
    std::fill(m_playerSamples.begin(), m_playerSamples.end(), 0.0);
    if (running && length != 0 && m_position >= 0 && m_position < length)
        advance = ReadPlayerSamples(m_position);
    const double trim = m_ramp[0][0];
    const double mix = m_ramp[0][1];
    for (int32_t c = 0; c < m_outputsCount; ++c) {
        // A crossfade written with one multiplication by mix: input 0.8, trimmed file sample 0.4
        // and mix 0.25 give 0.8 + 0.25 * (0.4 - 0.8) = 0.7. Channels the file lacks fade towards
        // zero.
        if (c < m_activeChannels)
            frame[c] += mix * (trim * m_playerSamples[c] - frame[c]);
        else
            frame[c] -= mix * frame[c];
    }
    if (running)
        AdvancePosition(advance);
}

void CAudioPlayer::AdvancePosition(int64_t advance) noexcept
{
    m_position += m_position < 0 ? 1 : advance;
    const int64_t length = GetLength();
    if (m_position < length)
        return;
    // The loop goes back to frame 0 and drops any overshoot. Without it, playback stops with the
    // play head resting at the length, where no sample is read.
    if (m_loop.load(std::memory_order_relaxed)) {
        m_position = 0;
    } else {
        m_playing = false;
        m_position = length;
    }
}

} // namespace Vesk::Audio::DSP::Filters
