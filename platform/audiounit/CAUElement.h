#pragma once
// One element (bus) of an Audio Unit scope in our base classes: its stream format and name and,
// for input and output elements, the buffers a render uses. An input element also keeps the
// host's render callback it pulls its audio from.
//
// Formats are float samples, non-interleaved (one buffer per channel) or interleaved (one
// buffer). Set-up calls (formats, names, AllocateBuffers) come from the host's threads while the
// unit is not rendering; buffer calls from the render thread, which allocates nothing.
#include <cstddef>
#include <limits>
#include <vector>

#include "platform/audiounit/AudioUnitTypes.h"

namespace Vesk::Platform::AU {

class CAUElement {
public:
    explicit CAUElement(const AudioStreamBasicDescription& format);
    virtual ~CAUElement();
    CAUElement(const CAUElement&) = delete;
    CAUElement& operator=(const CAUElement&) = delete;

    [[nodiscard]] const AudioStreamBasicDescription& GetStreamFormat() const { return m_format; }
    virtual void SetStreamFormat(const AudioStreamBasicDescription& format);
    [[nodiscard]] uint32_t GetChannels() const { return m_format.mChannelsPerFrame; }
    [[nodiscard]] bool IsInterleaved() const;
    // The element's name (not retained for the caller; null when it has none). The setter retains.
    [[nodiscard]] CFStringRef GetName() const { return m_name; }
    void SetName(CFStringRef name);
    // Channel layouts: the tags the element supports (their count; none here), its layout (its
    // size, 0 when it has none; copied into layout when given) and setting or dropping it.
    virtual uint32_t GetChannelLayoutTags(AudioChannelLayoutTag* tags) const
    {
        (void)tags;
        return 0;
    }
    virtual uint32_t GetAudioChannelLayout(AudioChannelLayout* layout, bool& writable)
    {
        (void)layout;
        writable = false;
        return 0;
    }
    virtual OSStatus SetAudioChannelLayout(const AudioChannelLayout& layout)
    {
        (void)layout;
        return kAudioUnitErr_InvalidProperty;
    }
    virtual OSStatus RemoveAudioChannelLayout() { return noErr; }

    // Set-up: storage for maxFrames frames of the current format.
    void AllocateBuffers(uint32_t maxFrames);
    [[nodiscard]] uint32_t GetMaxFrames() const { return m_maxFrames; }
    // Render thread. Binds the element's own storage for frames frames and answers the list.
    AudioBufferList& PrepareBuffer(uint32_t frames);
    // Render thread. Uses the host's list; where its buffers carry no data the element's own
    // storage is put in (into the host's list too, so the host sees where the audio is).
    void UseBufferList(AudioBufferList& list, uint32_t frames);
    // Render thread: the list of the current render; throws -1 when none was set up.
    [[nodiscard]] AudioBufferList& GetBufferList() const;
    [[nodiscard]] bool HasBufferList() const { return m_current != nullptr; }
    // Render thread: whether list can be rendered into directly (its buffers fit the format and
    // hold data for frames frames).
    [[nodiscard]] bool CanRenderInto(const AudioBufferList& list, uint32_t frames) const;
    [[nodiscard]] bool IsOwnListCurrent() const { return m_current != nullptr && m_current == m_ownList; }
    // Render thread: the own storage holds the audio of the render at sampleTime (rendered for
    // it while another element was pulled).
    void MarkRendered(double sampleTime) { m_renderedTime = sampleTime; }
    [[nodiscard]] bool HoldsRender(double sampleTime) const { return m_renderedTime == sampleTime; }
    // Render thread: sets every buffer of the current list to zero for frames frames, from
    // channel first on.
    void ZeroBuffers(uint32_t frames, uint32_t first = 0);

    // Input elements: the host's render callback.
    void SetRenderCallback(const AURenderCallbackStruct& callback) { m_callback = callback; }
    [[nodiscard]] const AURenderCallbackStruct& GetRenderCallback() const { return m_callback; }
    [[nodiscard]] bool HasInput() const { return m_callback.inputProc != nullptr; }
    // Render thread: pulls frames from the callback into the element's own storage.
    OSStatus PullInput(AudioUnitRenderActionFlags& flags, const AudioTimeStamp& timeStamp, AudioUnitElement element,
                       uint32_t frames);

private:
    [[nodiscard]] uint32_t BufferCount() const;
    [[nodiscard]] uint32_t ChannelsPerBuffer() const;

    AudioStreamBasicDescription m_format;
    CFStringRef m_name = nullptr;
    AURenderCallbackStruct m_callback{nullptr, nullptr};
    uint32_t m_maxFrames = 0;
    std::vector<float> m_storage;
    // The own list: room for one AudioBufferList with a buffer per channel.
    std::vector<uint64_t> m_listStorage;
    AudioBufferList* m_ownList = nullptr;
    AudioBufferList* m_current = nullptr;
    double m_renderedTime = std::numeric_limits<double>::quiet_NaN();
};

// A default format: float, non-interleaved, of channels channels at sampleRate.
[[nodiscard]] AudioStreamBasicDescription MakeFloatFormat(double sampleRate, uint32_t channels);
// The format with another channel count, its byte counts recomputed.
[[nodiscard]] AudioStreamBasicDescription WithChannels(const AudioStreamBasicDescription& format, uint32_t channels);

} // namespace Vesk::Platform::AU
