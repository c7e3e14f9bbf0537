/*
 * Decides which memory a render works on: the element's own list, laid over m_storage, or the
 * host's, with m_current pointing at the chosen one. AllocateBuffers has to run first, since
 * PrepareBuffer throws without an own list. A render then binds a list through PrepareBuffer or
 * UseBufferList, and GetBufferList and ZeroBuffers act on whichever was bound last. PullInput
 * binds the own list itself before it calls the host. Buffer counts and strides follow from the
 * format's channel count and its non-interleaved flag.
 */
#include "platform/audiounit/CAUElement.h"

#include <algorithm>
#include <cstring>

#include "platform/audiounit/CAUError.h"

namespace Vesk::Platform::AU {

namespace {

constexpr uint32_t kFormatFlagIsNonInterleaved = 1u << 5;
constexpr uint32_t kBytesPerSample = sizeof(float);

} // namespace

AudioStreamBasicDescription MakeFloatFormat(double sampleRate, uint32_t channels)
{
    // Frame and packet sizes cover a single channel because the data is non-interleaved, so they
    // stay at 4 bytes for any channel count.
    return AudioStreamBasicDescription{sampleRate,
                                       kAudioFormatLinearPCM,
                                       kAudioFormatFlagsNativeFloatNonInterleaved,
                                       kBytesPerSample,
                                       1,
                                       kBytesPerSample,
                                       channels,
                                       32,
                                       0};
}

AudioStreamBasicDescription WithChannels(const AudioStreamBasicDescription& format, uint32_t channels)
{
    AudioStreamBasicDescription changed = format;
    changed.mChannelsPerFrame = channels;
    const uint32_t bytes = format.mBitsPerChannel / 8;
    // For 32-bit samples and 6 channels this gives 4 bytes non-interleaved and 24 interleaved.
    const uint32_t frameBytes = (format.mFormatFlags & kFormatFlagIsNonInterleaved) != 0 ? bytes : bytes * channels;
    changed.mBytesPerFrame = frameBytes;
    changed.mBytesPerPacket = frameBytes * std::max<uint32_t>(1, format.mFramesPerPacket);
    return changed;
}

CAUElement::CAUElement(const AudioStreamBasicDescription& format) : m_format(format) {}

CAUElement::~CAUElement()
{
    CF::Release(m_name);
}

void CAUElement::SetStreamFormat(const AudioStreamBasicDescription& format)
{
    // Storage and own list keep their old size, so AllocateBuffers has to run again after the
    // channel count grows.
    m_format = format;
}

bool CAUElement::IsInterleaved() const
{
    return (m_format.mFormatFlags & kFormatFlagIsNonInterleaved) == 0;
}

void CAUElement::SetName(CFStringRef name)
{
    // Retaining first keeps the string alive when the name already held is set again.
    CF::Retain(name);
    CF::Release(m_name);
    m_name = name;
}

uint32_t CAUElement::BufferCount() const
{
    return IsInterleaved() ? 1u : m_format.mChannelsPerFrame;
}

uint32_t CAUElement::ChannelsPerBuffer() const
{
    return IsInterleaved() ? m_format.mChannelsPerFrame : 1u;
}

void CAUElement::AllocateBuffers(uint32_t maxFrames)
{
    m_maxFrames = maxFrames;
    const uint32_t buffers = BufferCount();
    m_storage.assign(static_cast<size_t>(maxFrames) * m_format.mChannelsPerFrame, 0.0f);
    const size_t bytes = sizeof(AudioBufferList) + std::max<uint32_t>(buffers, 1) * sizeof(AudioBuffer);
    // The added element rounds the size up, and uint64_t gives the list the alignment its pointers
    // need.
    m_listStorage.assign(bytes / sizeof(uint64_t) + 1, 0);
    m_ownList = reinterpret_cast<AudioBufferList*>(m_listStorage.data());
    m_ownList->mNumberBuffers = buffers;
    // The storage may have moved, so no earlier binding is kept; GetBufferList throws until a
    // render binds a list again.
    m_current = nullptr;
}

AudioBufferList& CAUElement::PrepareBuffer(uint32_t frames)
{
    if (m_ownList == nullptr || frames > m_maxFrames)
        throw CAUError(kAudioUnitErr_InvalidPropertyValue);
    const uint32_t buffers = BufferCount();
    const uint32_t perBuffer = ChannelsPerBuffer();
    m_ownList->mNumberBuffers = buffers;
    for (uint32_t i = 0; i < buffers; ++i) {
        // Buffers are spaced by m_maxFrames, not frames. With a maximum of 512 and two mono
        // buffers, the second starts at float 512 even when 256 frames are rendered and each
        // buffer reports 1024 bytes.
        float* data = m_storage.data() + static_cast<size_t>(i) * m_maxFrames * perBuffer;
        m_ownList->mBuffers[i] = AudioBuffer{perBuffer, frames * perBuffer * kBytesPerSample, data};
    }
    m_current = m_ownList;
    return *m_ownList;
}

void CAUElement::UseBufferList(AudioBufferList& list, uint32_t frames)
{
    const uint32_t perBuffer = ChannelsPerBuffer();
    for (uint32_t i = 0; i < list.mNumberBuffers; ++i) {
        AudioBuffer& buffer = list.mBuffers[i];
        if (buffer.mData == nullptr && m_ownList != nullptr && i < BufferCount() && frames <= m_maxFrames) {
            buffer.mData = m_storage.data() + static_cast<size_t>(i) * m_maxFrames * perBuffer;
            buffer.mDataByteSize = frames * perBuffer * kBytesPerSample;
        }
    }
    // Just the address is kept, so the binding is good no longer than the caller's list.
    m_current = &list;
}

bool CAUElement::CanRenderInto(const AudioBufferList& list, uint32_t frames) const
{
    const uint32_t perBuffer = ChannelsPerBuffer();
    if (list.mNumberBuffers != BufferCount() || list.mNumberBuffers == 0)
        return false;
    for (uint32_t i = 0; i < list.mNumberBuffers; ++i) {
        const AudioBuffer& buffer = list.mBuffers[i];
        // Larger buffers pass: 256 frames of one channel need at least 1024 bytes.
        if (buffer.mData == nullptr || buffer.mNumberChannels != perBuffer ||
            buffer.mDataByteSize < frames * perBuffer * kBytesPerSample)
            return false;
    }
    return true;
}

AudioBufferList& CAUElement::GetBufferList() const
{
    // Inside a GuardedCall this int becomes the status -1.
    if (m_current == nullptr)
        throw -1;
    return *m_current;
}

void CAUElement::ZeroBuffers(uint32_t frames, uint32_t first)
{
    AudioBufferList& list = GetBufferList();
    uint32_t channel = 0;
    for (uint32_t i = 0; i < list.mNumberBuffers; ++i) {
        AudioBuffer& buffer = list.mBuffers[i];
        const uint32_t channels = std::max<uint32_t>(1, buffer.mNumberChannels);
        // With mono buffers and first at 1, buffer 0 is skipped (0 + 1 is not above 1) and buffer
        // 1 is cleared.
        if (channel + channels > first && buffer.mData != nullptr) {
            const size_t bytes = std::min<size_t>(buffer.mDataByteSize, static_cast<size_t>(frames) * channels * kBytesPerSample);
            std::memset(buffer.mData, 0, bytes);
        }
        channel += channels;
    }
}

OSStatus CAUElement::PullInput(AudioUnitRenderActionFlags& flags, const AudioTimeStamp& timeStamp, AudioUnitElement element,
                               uint32_t frames)
{
    if (!HasInput())
        return kAudioUnitErr_InvalidElement;
    // Rebinding on every pull restores pointers and sizes that an earlier callback may have
    // changed in the list.
    AudioBufferList& list = PrepareBuffer(frames);
    return m_callback.inputProc(m_callback.inputProcRefCon, &flags, &timeStamp, element, frames, &list);
}

} // namespace Vesk::Platform::AU
