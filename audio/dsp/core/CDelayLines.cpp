#include "audio/dsp/core/CDelayLines.h"

#include <algorithm>
#include <limits>

namespace Vesk::Audio::DSP {

namespace {

// Capacity rule: the smallest power of two holding max(delay, reserved), and at least 2. When
// the capacity changes the channel starts over from silence. A request too large for a ring
// leaves the channel without storage (it then outputs silence).
void AdjustCapacity(CDelayLines::CChannel& channel, int32_t delay, int32_t reserved)
{
    const int32_t wanted = std::max({delay, reserved, int32_t(2)});
    const int32_t before = channel.GetSize();
    const bool sized = channel.SetSize(wanted);
    if (!sized || channel.GetSize() != before) {
        channel.Clear();
        channel.clear = true;
    }
}

void ClearChannel(CDelayLines::CChannel& channel)
{
    channel.Clear();
    channel.clear = true;
}

// Reads before writing, so that a delay equal to the capacity gives the input of exactly that
// many samples earlier. Reading each input sample before its output sample is written keeps
// in-place processing (input and output sharing memory) correct.
void DelayChannel(CDelayLines::CChannel& channel, const float* in, int32_t inStride, float* out, int32_t outStride, int32_t n)
{
    float* data = channel.GetData();
    const int32_t mask = channel.GetMask();
    const int32_t readOffset = 1 - channel.delay;
    int32_t position = channel.GetWritePosition();
    if (inStride == 1 && outStride == 1) {
        for (int32_t i = 0; i < n; ++i) {
            const float x = in[i];
            const float y = data[(position + readOffset) & mask];
            position = (position + 1) & mask;
            data[position] = x;
            out[i] = y;
        }
    } else {
        for (int32_t i = 0; i < n; ++i) {
            const float x = in[static_cast<ptrdiff_t>(i) * inStride];
            const float y = data[(position + readOffset) & mask];
            position = (position + 1) & mask;
            data[position] = x;
            out[static_cast<ptrdiff_t>(i) * outStride] = y;
        }
    }
    channel.SetWritePosition(position);
}

void DrainChannel(CDelayLines::CChannel& channel, float* out, int32_t outStride, int32_t n)
{
    float* data = channel.GetData();
    const int32_t mask = channel.GetMask();
    const int32_t readOffset = 1 - channel.delay;
    int32_t position = channel.GetWritePosition();
    for (int32_t i = 0; i < n; ++i) {
        const float y = data[(position + readOffset) & mask];
        position = (position + 1) & mask;
        data[position] = 0.0f;
        out[static_cast<ptrdiff_t>(i) * outStride] = y;
    }
    channel.SetWritePosition(position);
}

} // namespace

void InitDelayLines(CDelayLines& line, int32_t channelsCount)
{
    line.channels.FreeStorage();
    line.channels.Resize(std::max(channelsCount, int32_t(0)));
    line.reservedDelay = 0;
    line.tailCounter = 0;
}

void SetupDelayLines(CDelayLines& line, int32_t delay, int32_t channelsCount)
{
    if (channelsCount >= 0) {
        // Array keeps removed slots constructed for reuse: free them now, so that a channel
        // added later starts empty.
        for (int32_t c = channelsCount; c < line.channels.GetCount(); ++c)
            line.channels[c] = CDelayLines::CChannel();
        line.channels.Resize(channelsCount);
    }
    line.reservedDelay = std::max(delay, int32_t(0));
    for (CDelayLines::CChannel& channel : line.channels) {
        AdjustCapacity(channel, delay, line.reservedDelay);
        ClearChannel(channel);
    }
}

void SetDelayLinesDelay(CDelayLines& line, int32_t delay)
{
    const int32_t value = std::max(delay, int32_t(0));
    for (CDelayLines::CChannel& channel : line.channels) {
        channel.delay = value;
        AdjustCapacity(channel, delay, line.reservedDelay);
    }
}

void SetDelayLineDelay(CDelayLines& line, int32_t channel, int32_t delay)
{
    if (channel >= 0 && channel < line.channels.GetCount())
        line.channels[channel].delay = std::max(delay, int32_t(0));
}

int32_t GetDelayLinesCount(const CDelayLines& line)
{
    return line.channels.GetCount();
}

void ProcessDelayLines(CDelayLines& line, const IAudioStreams* inputs, IAudioStreams* outputs, int32_t n)
{
    if (inputs == nullptr) {
        ProcessDelayLinesTail(line, outputs, n);
        return;
    }
    if (outputs == nullptr)
        return;
    // Written only when it changes: the lines sit beside fields other threads read every block.
    if (line.tailCounter != 0)
        line.tailCounter = 0;
    // In place with no delay anywhere (nearly every block of a line aligning a latency that is
    // already aligned): each channel would be its own stream copied onto itself, and no channel
    // beyond the streams is left to silence.
    if (inputs == outputs && AllChannelsPassClear(line))
        return;
    const int32_t channels = line.channels.GetCount();
    const int32_t k = std::min({channels, inputs->GetCount(), outputs->GetCount()});
    for (int32_t c = 0; c < k; ++c) {
        CDelayLines::CChannel& channel = line.channels[c];
        const IAudioStream& in = inputs->GetAt(c);
        IAudioStream& out = outputs->GetAt(c);
        if (channel.delay == 0) {
            if (!channel.clear)
                ClearChannel(channel);
            CopyStream(in, out, n);
        } else if (channel.GetSize() == 0) {
            // Never set up: there is no ring to read, so the channel passes silence.
            SetStreamSilent(out);
        } else {
            channel.clear = false;
            const float* source = in.GetSamples();
            const int32_t sourceStride = in.GetStride();
            DelayChannel(channel, source, sourceStride, out.GetSamplesForWriting(), out.GetStride(), n);
        }
    }
    const int32_t silentEnd = std::min(channels, outputs->GetCount());
    for (int32_t c = k; c < silentEnd; ++c)
        SetStreamSilent(outputs->GetAt(c));
}

bool ProcessDelayLinesTail(CDelayLines& line, IAudioStreams* outputs, int32_t n)
{
    if (outputs == nullptr)
        return false;
    bool sounding = false;
    const int32_t k = std::min(line.channels.GetCount(), outputs->GetCount());
    for (int32_t c = 0; c < k; ++c) {
        CDelayLines::CChannel& channel = line.channels[c];
        IAudioStream& out = outputs->GetAt(c);
        if (channel.delay == 0 || channel.GetSize() == 0) {
            if (!channel.clear)
                ClearChannel(channel);
            ClearStream(out, n);
            continue;
        }
        channel.clear = false;
        if (channel.delay > line.tailCounter)
            sounding = true;
        DrainChannel(channel, out.GetSamplesForWriting(), out.GetStride(), n);
    }
    if (!sounding)
        return false;
    const int64_t counter = int64_t(line.tailCounter) + std::max(n, int32_t(0));
    line.tailCounter = static_cast<int32_t>(std::min<int64_t>(counter, std::numeric_limits<int32_t>::max()));
    return true;
}

void FeedDelayLines(CDelayLines& line, const IAudioStreams* inputs, int32_t n)
{
    if (inputs == nullptr)
        return;
    line.tailCounter = 0;
    const int32_t k = std::min(line.channels.GetCount(), inputs->GetCount());
    for (int32_t c = 0; c < k; ++c) {
        CDelayLines::CChannel& channel = line.channels[c];
        if (channel.GetSize() == 0)
            continue;
        const IAudioStream& in = inputs->GetAt(c);
        const float* source = in.GetSamples();
        const ptrdiff_t stride = in.GetStride();
        float* data = channel.GetData();
        const int32_t mask = channel.GetMask();
        int32_t position = channel.GetWritePosition();
        for (int32_t i = 0; i < n; ++i) {
            position = (position + 1) & mask;
            data[position] = source[i * stride];
        }
        channel.SetWritePosition(position);
        channel.clear = false;
    }
}

void ProcessDelayLines(CDelayLines& line, const CProcessData& data)
{
    ProcessDelayLines(line, data.inputs, data.outputs, data.samplesCount);
}

bool ProcessDelayLinesTail(CDelayLines& line, const CProcessData& data)
{
    return ProcessDelayLinesTail(line, data.outputs, data.samplesCount);
}

void FeedDelayLines(CDelayLines& line, const CProcessData& data)
{
    FeedDelayLines(line, data.inputs, data.samplesCount);
}

} // namespace Vesk::Audio::DSP
