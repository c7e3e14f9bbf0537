// The render entry of our Audio Unit base: the call's checks, the requested output element's
// buffer, the unit's RenderBus, and the audio handed to the host's buffers.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/audiounit/CAUBase.h"
#include "platform/audiounit/CAUError.h"

namespace Vesk::Platform::AU {

namespace {

// Where the host gave buffers the audio is copied in; where it gave none it gets the element's.
void HandOut(const AudioBufferList& own, AudioBufferList& host, uint32_t frames)
{
    const uint32_t count = std::min(own.mNumberBuffers, host.mNumberBuffers);
    for (uint32_t i = 0; i < count; ++i) {
        const AudioBuffer& source = own.mBuffers[i];
        AudioBuffer& target = host.mBuffers[i];
        const uint32_t bytes = frames * std::max<uint32_t>(1, source.mNumberChannels) * sizeof(float);
        if (target.mData == nullptr) {
            target.mData = source.mData;
        } else if (target.mData != source.mData && source.mData != nullptr) {
            std::memcpy(target.mData, source.mData, std::min(bytes, target.mDataByteSize));
        }
        target.mDataByteSize = bytes;
    }
}

} // namespace

OSStatus CAUBase::RenderBus(AudioUnitRenderActionFlags&, const AudioTimeStamp&, uint32_t, uint32_t)
{
    return kAudioUnitErr_InvalidElement;
}

OSStatus CAUBase::DispatchRender(AudioUnitRenderActionFlags* ioFlags, const AudioTimeStamp* timeStamp, uint32_t bus,
                                 uint32_t frames, AudioBufferList* ioData) noexcept
{
    if (timeStamp == nullptr || ioData == nullptr)
        return kAudio_ParamError;
    if (!m_initialized)
        return kAudioUnitErr_Uninitialized;
    if (frames > m_maxFrames) {
        std::fprintf(stderr, "kAudioUnitErr_TooManyFramesToProcess : inFramesToProcess=%u, mMaxFramesPerSlice=%u\n", frames,
                     m_maxFrames);
        return kAudioUnitErr_TooManyFramesToProcess;
    }
    return GuardedCall([&] {
        CAUElement& output = Output(bus);
        // The host's buffers are rendered into when they fit, unless the element's own already
        // hold this render (made while another element was pulled).
        if (!output.HoldsRender(timeStamp->mSampleTime) && output.CanRenderInto(*ioData, frames)) {
            output.UseBufferList(*ioData, frames);
        } else if (ioData->mNumberBuffers != output.PrepareBuffer(frames).mNumberBuffers) {
            return kAudio_ParamError;
        }
        AudioUnitRenderActionFlags flags = ioFlags != nullptr ? *ioFlags : 0;
        const OSStatus status = RenderBus(flags, *timeStamp, bus, frames);
        if (ioFlags != nullptr)
            *ioFlags = flags;
        if (status == noErr && output.IsOwnListCurrent())
            HandOut(output.GetBufferList(), *ioData, frames);
        return status;
    });
}

} // namespace Vesk::Platform::AU
