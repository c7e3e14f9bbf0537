// The standard properties of our Audio Unit base.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/audiounit/CAUBase.h"
#include "platform/audiounit/CAUError.h"

namespace Vesk::Platform::AU {

namespace {

// Answers property calls in two steps: the info methods decide whether a property exists for a
// scope and element, how large it is and whether it can be set, and only then does GetProperty or
// SetProperty move the data. The Dispatch entries at the end enforce that order, and the data
// methods depend on it: they use GetElement's result without a null check and write without
// comparing sizes again. Values cross the host's untyped pointers by memcpy, which needs no
// alignment. Format and slice size changes notify listeners through PropertyChanged.
template <class T>
void Put(void* data, const T& value)
{
    std::memcpy(data, &value, sizeof(T));
}

// Fails on null or too few bytes and leaves value as it was. A larger size is accepted and the
// extra bytes are ignored, so a double can be taken from 16 bytes but not from 4.
template <class T>
bool Take(T& value, const void* data, uint32_t size)
{
    if (data == nullptr || size < sizeof(T))
        return false;
    std::memcpy(&value, data, sizeof(T));
    return true;
}

bool IsIOScope(AudioUnitScope scope)
{
    return scope == kAudioUnitScope_Input || scope == kAudioUnitScope_Output;
}

} // namespace

// Handles the properties that belong to one input or output element. Another scope, or an index
// past the last element, gives kAudioUnitErr_InvalidElement, and this is what makes the unchecked
// GetElement calls in GetProperty and SetProperty valid.
OSStatus CAUBase::ElementPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, uint32_t& size,
                                      bool& writable)
{
    CAUElement* target = IsIOScope(scope) ? GetElement(scope, element) : nullptr;
    if (target == nullptr)
        return kAudioUnitErr_InvalidElement;
    // Writable is the starting point here, unlike in StandardPropertyInfo; the cases below narrow
    // it where needed.
    writable = true;
    switch (id) {
    case kAudioUnitProperty_SampleRate: size = sizeof(double); return noErr;
    case kAudioUnitProperty_StreamFormat:
        size = sizeof(AudioStreamBasicDescription);
        writable = StreamFormatWritable(scope, element);
        return noErr;
    // A render callback feeds an input, so an output element refuses it. It can only be set:
    // GetProperty has no case for it and answers kAudioUnitErr_InvalidProperty.
    case kAudioUnitProperty_SetRenderCallback:
        size = sizeof(AURenderCallbackStruct);
        return scope == kAudioUnitScope_Input ? noErr : kAudioUnitErr_InvalidElement;
    case kAudioUnitProperty_ElementName: size = sizeof(CFStringRef); return noErr;
    case kAudioUnitProperty_SupportedChannelLayoutTags:
        writable = false;
        // With null the element only counts its tags. Three tags of 4 bytes give a size of 12; no
        // tags give 0, which is reported as an unsupported property.
        size = target->GetChannelLayoutTags(nullptr) * static_cast<uint32_t>(sizeof(AudioChannelLayoutTag));
        return size > 0 ? noErr : kAudioUnitErr_InvalidProperty;
    case kAudioUnitProperty_AudioChannelLayout:
        // The element supplies both the size and the writable flag; a size of 0 means it has no
        // layout to offer.
        size = target->GetAudioChannelLayout(nullptr, writable);
        return size > 0 ? noErr : kAudioUnitErr_InvalidProperty;
    default: return kAudioUnitErr_InvalidProperty;
    }
}

// Read-only is the default, and each case that can be set says so. Size and writable may be filled
// in even when an error is returned; DispatchGetPropertyInfo passes them on only on success.
OSStatus CAUBase::StandardPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, uint32_t& size,
                                       bool& writable)
{
    const bool global = scope == kAudioUnitScope_Global;
    writable = false;
    switch (id) {
    case kAudioUnitProperty_SampleRate:
    case kAudioUnitProperty_StreamFormat:
    case kAudioUnitProperty_SetRenderCallback:
    case kAudioUnitProperty_ElementName:
    case kAudioUnitProperty_SupportedChannelLayoutTags:
    case kAudioUnitProperty_AudioChannelLayout: return ElementPropertyInfo(id, scope, element, size, writable);
    case kAudioUnitProperty_ClassInfo:
        size = sizeof(CF::CFTypeRef);
        writable = true;
        return global ? noErr : kAudioUnitErr_InvalidScope;
    case kAudioUnitProperty_ParameterList:
        // Outside the global scope the list is empty rather than an error: the size is 0 and the
        // call succeeds. Five global parameters give 5 * 4 = 20 bytes.
        size = global ? GetParameterCount() * static_cast<uint32_t>(sizeof(AudioUnitParameterID)) : 0;
        return noErr;
    // For this property the element argument carries the parameter ID, so it is checked against
    // the parameter count and not against a bus count.
    case kAudioUnitProperty_ParameterInfo:
        size = sizeof(AudioUnitParameterInfo);
        return global && element < GetParameterCount() ? noErr : kAudioUnitErr_InvalidParameter;
    case kAudioUnitProperty_ElementCount:
        size = sizeof(uint32_t);
        // The unit decides per scope whether its bus count may change; the default answer is no.
        writable = BusCountWritable(scope);
        return noErr;
    case kAudioUnitProperty_Latency: size = sizeof(double); return global ? noErr : kAudioUnitErr_InvalidScope;
    case kAudioUnitProperty_SupportedNumChannels: {
        // Null asks for the count alone. A count of 0 means there is no table to hand out, so the
        // property is reported as unsupported.
        const uint32_t count = SupportedNumChannels(nullptr);
        size = count * static_cast<uint32_t>(sizeof(AUChannelInfo));
        return !global ? kAudioUnitErr_InvalidScope : count > 0 ? noErr : kAudioUnitErr_InvalidProperty;
    }
    case kAudioUnitProperty_MaximumFramesPerSlice:
        size = sizeof(uint32_t);
        writable = true;
        return global ? noErr : kAudioUnitErr_InvalidScope;
    case kAudioUnitProperty_TailTime:
        size = sizeof(double);
        // Support is tested before the scope, so a unit without a tail answers
        // kAudioUnitErr_InvalidProperty in every scope.
        return !SupportsTail() ? kAudioUnitErr_InvalidProperty : global ? noErr : kAudioUnitErr_InvalidScope;
    case kAudioUnitProperty_FactoryPresets:
        size = sizeof(CF::CFTypeRef);
        // The unit's own result is the answer here: null makes GetPresets report whether there are
        // presets without building the array.
        return !global ? kAudioUnitErr_InvalidScope : GetPresets(nullptr);
    case kAudioUnitProperty_HostCallbacks:
        size = sizeof(HostCallbackInfo);
        writable = true;
        return global ? noErr : kAudioUnitErr_InvalidScope;
    case kAudioUnitProperty_PresentPreset:
        size = sizeof(AUPreset);
        writable = true;
        return global ? noErr : kAudioUnitErr_InvalidScope;
    default: return kAudioUnitErr_InvalidProperty;
    }
}

OSStatus CAUBase::GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, uint32_t& size,
                                  bool& writable)
{
    return StandardPropertyInfo(id, scope, element, size, writable);
}

// IDs are the indexes of the parameter store, so the list is simply 0 to count-1. The size is
// compared again because the count is read afresh here.
OSStatus CAUBase::WriteParameterList(void* data, uint32_t size) const
{
    const uint32_t count = GetParameterCount();
    if (size < count * sizeof(AudioUnitParameterID))
        return kAudioUnitErr_InvalidPropertyValue;
    auto* ids = static_cast<AudioUnitParameterID*>(data);
    for (uint32_t i = 0; i < count; ++i)
        ids[i] = i;
    return noErr;
}

// The size given here is the one GetPropertyInfo reported, not the size of the host's buffer,
// which DispatchGetProperty has already found large enough. A unit that overrides this for its own
// properties must override GetPropertyInfo to match.
OSStatus CAUBase::GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, void* data, uint32_t size)
{
    switch (id) {
    case kAudioUnitProperty_ClassInfo: {
        CF::CFTypeRef state = nullptr;
        // SaveState makes a new dictionary, and its reference passes to the caller, who must
        // release it. On failure nothing is written.
        const OSStatus status = SaveState(&state);
        if (status == noErr)
            Put(data, state);
        return status;
    }
    case kAudioUnitProperty_SampleRate: Put(data, GetElement(scope, element)->GetStreamFormat().mSampleRate); return noErr;
    case kAudioUnitProperty_ParameterList: return scope == kAudioUnitScope_Global ? WriteParameterList(data, size) : noErr;
    case kAudioUnitProperty_ParameterInfo: {
        AudioUnitParameterInfo info{};
        // The element is the parameter ID here, as in StandardPropertyInfo.
        const OSStatus status = GetParameterInfo(scope, element, info);
        if (status == noErr)
            Put(data, info);
        return status;
    }
    case kAudioUnitProperty_StreamFormat: Put(data, GetElement(scope, element)->GetStreamFormat()); return noErr;
    case kAudioUnitProperty_ElementCount: Put(data, GetBusCount(scope)); return noErr;
    case kAudioUnitProperty_Latency: Put(data, GetLatency()); return noErr;
    case kAudioUnitProperty_SupportedNumChannels: {
        const AUChannelInfo* table = nullptr;
        const uint32_t count = SupportedNumChannels(&table);
        // Copies as many entries as SupportedNumChannels returns now, so that count must match the
        // one it gave for the size; the buffer was checked against the earlier answer.
        if (count > 0 && table != nullptr)
            std::memcpy(data, table, count * sizeof(AUChannelInfo));
        return noErr;
    }
    case kAudioUnitProperty_MaximumFramesPerSlice: Put(data, m_maxFrames); return noErr;
    case kAudioUnitProperty_TailTime: Put(data, GetTailTime()); return noErr;
    case kAudioUnitProperty_FactoryPresets: {
        CF::CFTypeRef presets = nullptr;
        // As with the class information, the new array belongs to the caller once its reference
        // has been written.
        const OSStatus status = GetPresets(&presets);
        if (status == noErr)
            Put(data, presets);
        return status;
    }
    case kAudioUnitProperty_HostCallbacks: Put(data, m_hostCallbacks); return noErr;
    case kAudioUnitProperty_ElementName:
        // The host receives its own reference to release; the extra retain keeps the element's
        // reference intact.
        Put(data, static_cast<CFStringRef>(CF::Retain(GetElement(scope, element)->GetName())));
        return noErr;
    case kAudioUnitProperty_PresentPreset: {
        // The preset is copied with a retained name, so it stays valid for the host after the unit
        // moves to another preset.
        AUPreset preset{m_currentPreset.presetNumber, static_cast<CFStringRef>(CF::Retain(m_currentPreset.presetName))};
        Put(data, preset);
        return noErr;
    }
    case kAudioUnitProperty_SupportedChannelLayoutTags:
        (void)GetElement(scope, element)->GetChannelLayoutTags(static_cast<AudioChannelLayoutTag*>(data));
        return noErr;
    case kAudioUnitProperty_AudioChannelLayout: {
        bool writable = false;
        (void)GetElement(scope, element)->GetAudioChannelLayout(static_cast<AudioChannelLayout*>(data), writable);
        return noErr;
    }
    default: return kAudioUnitErr_InvalidProperty;
    }
}

// Checks run from cheap to costly: size, then whether the unit accepts a change now, then the
// format itself. By default a format can change only while the unit is uninitialized, so buffers
// in use keep matching their format.
OSStatus CAUBase::SetStreamFormat(AudioUnitScope scope, AudioUnitElement element, const void* data, uint32_t size)
{
    AudioStreamBasicDescription format{};
    if (!Take(format, data, size))
        return kAudioUnitErr_InvalidPropertyValue;
    CAUElement* target = GetElement(scope, element);
    if (!StreamFormatWritable(scope, element))
        return kAudioUnitErr_PropertyNotWritable;
    // Accepts linear PCM with 32-bit samples and at least one channel. Writing the rate test as
    // !(rate > 0.0) also turns away NaN, which a test for rate <= 0.0 would let through.
    if (format.mFormatID != kAudioFormatLinearPCM || format.mBitsPerChannel != 32 || format.mChannelsPerFrame == 0 ||
        !(format.mSampleRate > 0.0))
        return kAudioUnitErr_FormatNotSupported;
    // A copy, because ChangeStreamFormat normally overwrites the element's format and an override
    // may want to compare the two.
    const AudioStreamBasicDescription previous = target->GetStreamFormat();
    // Setting the format already in place succeeds without calling the unit or its listeners. The
    // comparison is by bytes, so a difference in any field counts as a change.
    if (std::memcmp(&previous, &format, sizeof format) == 0)
        return noErr;
    const OSStatus status = ChangeStreamFormat(scope, element, previous, format);
    if (status == noErr)
        PropertyChanged(kAudioUnitProperty_StreamFormat, scope, element);
    return status;
}

// Changes only the rate within the element's current format and hands the result to
// SetStreamFormat, so the same checks and notification apply. Going from 44100 to 48000 keeps the
// channel count and sample layout.
OSStatus CAUBase::SetSampleRate(AudioUnitScope scope, AudioUnitElement element, const void* data, uint32_t size)
{
    double rate = 0.0;
    if (!Take(rate, data, size) || !(rate > 0.0))
        return kAudioUnitErr_InvalidPropertyValue;
    AudioStreamBasicDescription format = GetElement(scope, element)->GetStreamFormat();
    format.mSampleRate = rate;
    return SetStreamFormat(scope, element, &format, sizeof format);
}

OSStatus CAUBase::SetMaxFramesPerSlice(const void* data, uint32_t size)
{
    uint32_t frames = 0;
    if (!Take(frames, data, size) || frames == 0)
        return kAudioUnitErr_InvalidPropertyValue;
    if (frames != m_maxFrames) {
        // Stored before the buffers are made, because AllocateElementBuffers reads m_maxFrames.
        // With the default of 1156, setting 4096 on an initialized unit reallocates at once; on an
        // uninitialized one DispatchInitialize does it later.
        m_maxFrames = frames;
        if (m_initialized)
            AllocateElementBuffers();
        PropertyChanged(kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0);
    }
    return noErr;
}

// Expects that GetPropertyInfo has already accepted the property as writable for this scope and
// element. The data is still unchecked: null and short input are refused case by case, since null
// has a meaning for the render callback.
OSStatus CAUBase::SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, const void* data,
                              uint32_t size)
{
    switch (id) {
    case kAudioUnitProperty_ClassInfo: {
        CF::CFTypeRef state = nullptr;
        if (!Take(state, data, size))
            return kAudioUnitErr_InvalidPropertyValue;
        // Listeners hear of the new state only after it has been restored, so they can read the
        // new values from their callback.
        const OSStatus status = RestoreState(state);
        if (status == noErr)
            PropertyChanged(kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0);
        return status;
    }
    case kAudioUnitProperty_SampleRate: return SetSampleRate(scope, element, data, size);
    case kAudioUnitProperty_StreamFormat: return SetStreamFormat(scope, element, data, size);
    case kAudioUnitProperty_ElementCount: {
        uint32_t count = 0;
        if (!Take(count, data, size))
            return kAudioUnitErr_InvalidPropertyValue;
        // SetBusCount throws kAudioUnitErr_InvalidScope for a scope without elements, and the
        // Dispatch entry returns that code.
        SetBusCount(scope, count);
        return noErr;
    }
    case kAudioUnitProperty_MaximumFramesPerSlice: return SetMaxFramesPerSlice(data, size);
    case kAudioUnitProperty_SetRenderCallback: {
        AURenderCallbackStruct callback{};
        // Null data is allowed and removes the callback: the zeroed record, with no procedure in
        // it, is what the input receives.
        if (data != nullptr && !Take(callback, data, size))
            return kAudioUnitErr_InvalidPropertyValue;
        Input(element).SetRenderCallback(callback);
        return noErr;
    }
    case kAudioUnitProperty_HostCallbacks: {
        // A host may give an older, shorter record: the callbacks it lacks stay null.
        HostCallbackInfo callbacks{};
        if (data == nullptr)
            return kAudioUnitErr_InvalidPropertyValue;
        // A record longer than ours is cut to the fields known here. The stored record is replaced
        // as a whole, so callbacks from an earlier call do not linger behind a shorter one.
        std::memcpy(&callbacks, data, std::min<size_t>(size, sizeof callbacks));
        m_hostCallbacks = callbacks;
        return noErr;
    }
    case kAudioUnitProperty_ElementName: {
        CFStringRef name = nullptr;
        if (!Take(name, data, size))
            return kAudioUnitErr_InvalidPropertyValue;
        GetElement(scope, element)->SetName(name);
        return noErr;
    }
    case kAudioUnitProperty_AudioChannelLayout: {
        AudioChannelLayout layout{};
        // The descriptions at the end are optional: a layout given by tag or bitmap needs just the
        // 12 bytes before them. At most one description fits in the local struct, and further ones
        // are not copied.
        if (data == nullptr || size < offsetof(AudioChannelLayout, mChannelDescriptions))
            return kAudioUnitErr_InvalidPropertyValue;
        std::memcpy(&layout, data, std::min<size_t>(size, sizeof layout));
        return GetElement(scope, element)->SetAudioChannelLayout(layout);
    }
    case kAudioUnitProperty_PresentPreset: {
        AUPreset preset{};
        if (!Take(preset, data, size))
            return kAudioUnitErr_InvalidPropertyValue;
        // Numbers from 0 up are factory presets, which the unit has to load, so it decides the
        // result. Negative numbers are the user's own presets: the base only remembers number and
        // name, as the values arrive through the class information.
        if (preset.presetNumber >= 0)
            return NewFactoryPresetSet(preset);
        SetAFactoryPresetAsCurrent(preset);
        return noErr;
    }
    default: return kAudioUnitErr_InvalidProperty;
    }
}

// Either output pointer may be null if the host does not want that answer. On an error neither is
// touched.
OSStatus CAUBase::DispatchGetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                          uint32_t* outSize, Boolean* outWritable) noexcept
{
    return GuardedCall([&] {
        uint32_t size = 0;
        bool writable = false;
        const OSStatus status = GetPropertyInfo(id, scope, element, size, writable);
        if (status != noErr)
            return status;
        if (outSize != nullptr)
            *outSize = size;
        if (outWritable != nullptr)
            *outWritable = writable ? 1 : 0;
        return noErr;
    });
}

OSStatus CAUBase::DispatchGetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, void* outData,
                                      uint32_t* ioSize) noexcept
{
    if (outData == nullptr || ioSize == nullptr)
        return kAudio_ParamError;
    return GuardedCall([&] {
        uint32_t size = 0;
        bool writable = false;
        OSStatus status = GetPropertyInfo(id, scope, element, size, writable);
        if (status != noErr)
            return status;
        // The buffer must hold the whole value; nothing is ever truncated. For a parameter list of
        // 20 bytes, an *ioSize of 16 is refused, while 64 is accepted and comes back as 20.
        if (*ioSize < size)
            return kAudioUnitErr_InvalidPropertyValue;
        status = GetProperty(id, scope, element, outData, size);
        // Updated only on success, so after an error the host still has the size it passed in.
        if (status == noErr)
            *ioSize = size;
        return status;
    });
}

// Asks GetPropertyInfo first, so an unknown property, a wrong scope or a missing element is turned
// away before SetProperty touches anything. Null inData is let through on purpose, as it clears a
// render callback.
OSStatus CAUBase::DispatchSetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, const void* inData,
                                      uint32_t inSize) noexcept
{
    return GuardedCall([&] {
        uint32_t size = 0;
        bool writable = false;
        const OSStatus status = GetPropertyInfo(id, scope, element, size, writable);
        if (status != noErr)
            return status;
        if (!writable)
            return kAudioUnitErr_PropertyNotWritable;
        return SetProperty(id, scope, element, inData, inSize);
    });
}

} // namespace Vesk::Platform::AU
