/*
 * Declares the numbers, records and function types through which a host and a unit talk, with very
 * little code of its own. A component's factory returns an AudioComponentPlugInInterface; its
 * Lookup turns a selector into an untyped pointer, which the caller casts to the matching Proc
 * type and calls with the interface as first argument. Properties travel as untyped bytes plus a
 * size, addressed by ID, scope and element. Since the two sides can be separately built binaries,
 * field order, widths and packing must not change.
 */
#pragma once
// The Audio Unit interface as our host and our units use it: the basic
// types, the records that cross the interface, the property, scope, selector
// and error numbers, and the plug-in interface a component's factory
// function returns. Layouts and numbers are those of the published binary
// interface; everything else is ours.
#include <cstdint>

#include "platform/corefoundation/CFURL.h"
#include "platform/corefoundation/CFValues.h"

namespace Vesk::Platform::AU {

using OSStatus = int32_t;
using OSType = uint32_t;
using Boolean = unsigned char;
using AudioUnitPropertyID = uint32_t;
using AudioUnitScope = uint32_t;
using AudioUnitElement = uint32_t;
using AudioUnitParameterID = uint32_t;
using AudioUnitParameterValue = float;
using AudioUnitRenderActionFlags = uint32_t;
using CFStringRef = CF::CFStringRef;
using CFURLRef = CF::CFURLRef;

constexpr OSStatus noErr = 0;
constexpr OSStatus kAudio_ParamError = -50;
constexpr OSStatus kAudioUnitErr_InvalidProperty = -10879;
constexpr OSStatus kAudioUnitErr_InvalidParameter = -10878;
constexpr OSStatus kAudioUnitErr_InvalidElement = -10877;
// AudioComponentInstanceNew returns this when no factory can be resolved, the factory gives null
// or Open fails.
constexpr OSStatus kAudioUnitErr_FailedInitialization = -10875;
constexpr OSStatus kAudioUnitErr_TooManyFramesToProcess = -10874;
constexpr OSStatus kAudioUnitErr_FormatNotSupported = -10868;
constexpr OSStatus kAudioUnitErr_Uninitialized = -10867;
constexpr OSStatus kAudioUnitErr_InvalidScope = -10866;
constexpr OSStatus kAudioUnitErr_PropertyNotWritable = -10865;
constexpr OSStatus kAudioUnitErr_InvalidPropertyValue = -10851;
constexpr OSStatus kAudioComponentErr_InstanceInvalidated = -66749;
// The bits 0x80008001 read as a signed 32-bit number. The unit calls return it when Lookup has no
// method for their selector.
constexpr OSStatus badComponentSelector = -2147450879;

// Four-character code, first character in the most significant byte.
constexpr OSType FourCC(const char (&text)[5])
{
    // The parameter is an array of five, four characters and the terminator, so a literal of
    // another length does not compile. "lpcm" gives 0x6C70636D. The casts through unsigned char
    // keep bytes from 0x80 up from being sign-extended over the other characters.
    return (static_cast<OSType>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<OSType>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<OSType>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<OSType>(static_cast<unsigned char>(text[3]));
}

// Scope and element together address a part of the unit: in the input and output scopes the
// element is the bus number.
enum : AudioUnitScope {
    kAudioUnitScope_Global = 0,
    kAudioUnitScope_Input = 1,
    kAudioUnitScope_Output = 2,
};

// The ID decides which type the untyped property data has, so both sides must agree on it. The
// entries are not in numeric order; look at the values before adding one.
enum : AudioUnitPropertyID {
    kAudioUnitProperty_ClassInfo = 0,
    kAudioUnitProperty_SampleRate = 2,
    kAudioUnitProperty_ParameterList = 3,
    // The value is an AudioUnitParameterInfo, and the element argument carries the parameter ID
    // instead of a bus.
    kAudioUnitProperty_ParameterInfo = 4,
    kAudioUnitProperty_StreamFormat = 8,
    kAudioUnitProperty_ElementCount = 11,
    kAudioUnitProperty_Latency = 12,
    // The value is an array of AUChannelInfo; its length follows from the property's size.
    kAudioUnitProperty_SupportedNumChannels = 13,
    kAudioUnitProperty_MaximumFramesPerSlice = 14,
    kAudioUnitProperty_ParameterValueStrings = 16,
    kAudioUnitProperty_TailTime = 20,
    kAudioUnitProperty_BypassEffect = 21,
    kAudioUnitProperty_AudioChannelLayout = 19,
    kAudioUnitProperty_SetRenderCallback = 23,
    kAudioUnitProperty_FactoryPresets = 24,
    kAudioUnitProperty_HostCallbacks = 27,
    kAudioUnitProperty_CocoaUI = 31,
    kAudioUnitProperty_SupportedChannelLayoutTags = 32,
    // Read with AudioUnitGetProperty, yet the caller fills part of the record first: see
    // AudioUnitParameterStringFromValue.
    kAudioUnitProperty_ParameterStringFromValue = 33,
    kAudioUnitProperty_PresentPreset = 36,
    kAudioUnitProperty_OfflineRender = 37,
    kAudioUnitProperty_ParameterValueFromString = 38,
    kAudioUnitProperty_InPlaceProcessing = 29,
    kAudioUnitProperty_ElementName = 30,
    kAudioUnitProperty_MIDIOutputCallbackInfo = 47,
    kAudioUnitProperty_MIDIOutputCallback = 48,
    kAudioUnitProperty_RequestViewController = 56,
    kAudioUnitProperty_RenderContextObserver = 60,
    kMusicDeviceProperty_InstrumentCount = 1000,
};

// Selectors of the plug-in interface's Lookup.
enum : int16_t {
    kAudioUnitInitializeSelect = 0x0001,
    kAudioUnitUninitializeSelect = 0x0002,
    kAudioUnitGetPropertyInfoSelect = 0x0003,
    kAudioUnitGetPropertySelect = 0x0004,
    kAudioUnitSetPropertySelect = 0x0005,
    kAudioUnitGetParameterSelect = 0x0006,
    kAudioUnitSetParameterSelect = 0x0007,
    kAudioUnitResetSelect = 0x0009,
    kAudioUnitAddPropertyListenerSelect = 0x000A,
    // The form without user data. AudioUnitRemovePropertyListenerWithUserData uses the selector
    // 0x0012 instead.
    kAudioUnitRemovePropertyListenerSelect = 0x000B,
    kAudioUnitRenderSelect = 0x000E,
    kAudioUnitRemovePropertyListenerWithUserDataSelect = 0x0012,
    kMusicDeviceMIDIEventSelect = 0x0101,
    kMusicDeviceSysExSelect = 0x0102,
    // Of the older component entry point.
    kComponentOpenSelect = -1,
    // Negative, so selectors must be kept and compared as signed 16-bit numbers.
    kComponentCloseSelect = -2,
    kComponentVersionSelect = -4,
};

enum : AudioUnitRenderActionFlags {
    // Bit 4, or 0x10, in the flags that render passes by pointer, so the unit can report silent
    // output back to its caller.
    kAudioUnitRenderAction_OutputIsSilence = 1u << 4,
};

enum : uint32_t {
    // Tells the reader of the parameter info to release cfNameString after use; without it the
    // reference stays with the unit.
    kAudioUnitParameterFlag_CFNameRelease = 1u << 4,
    kAudioUnitParameterFlag_ValuesHaveStrings = 1u << 21,
    kAudioUnitParameterFlag_DisplayLogarithmic = 1u << 22,
    kAudioUnitParameterFlag_IsHighResolution = 1u << 23,
    kAudioUnitParameterFlag_CanRamp = 1u << 25,
    // cfNameString is valid only with this bit; otherwise the name is in the fixed char array.
    kAudioUnitParameterFlag_HasCFNameString = 1u << 27,
    kAudioUnitParameterFlag_IsElementMeta = 1u << 28,
    kAudioUnitParameterFlag_IsReadable = 1u << 30,
    // The unsigned 1 matters here: bit 31 does not fit a signed int.
    kAudioUnitParameterFlag_IsWritable = 1u << 31,
};

enum : uint32_t {
    kAudioUnitParameterUnit_Generic = 0,
    kAudioUnitParameterUnit_Indexed = 1,
    kAudioUnitParameterUnit_Boolean = 2,
    kAudioUnitParameterUnit_Percent = 3,
    kAudioUnitParameterUnit_Hertz = 8,
    kAudioUnitParameterUnit_Decibels = 13,
    // The unit's label is then the string in unitName.
    kAudioUnitParameterUnit_CustomUnit = 26,
};

constexpr OSType kAudioFormatLinearPCM = FourCC("lpcm");
// Float, packed, non-interleaved.
constexpr uint32_t kAudioFormatFlagsNativeFloatNonInterleaved = 41;
// Bits of AudioTimeStamp::mFlags. A time field may be read only when its bit is set; sample and
// host time together give 3.
constexpr uint32_t kAudioTimeStampSampleTimeValid = 1;
constexpr uint32_t kAudioTimeStampHostTimeValid = 2;
constexpr uint32_t kAudioTimeStampSMPTETimeValid = 0x10;
constexpr OSStatus memFullErr = -108;

// In a search, a 0 in one of the three codes matches anything. The registry's matching ignores
// both flag fields.
struct AudioComponentDescription {
    OSType componentType;
    OSType componentSubType;
    OSType componentManufacturer;
    uint32_t componentFlags;
    uint32_t componentFlagsMask;
};

struct AudioStreamBasicDescription {
    double mSampleRate;
    uint32_t mFormatID;
    // For linear PCM a set of bits: the 41 above is 1 (float) + 8 (packed) + 32 (non-interleaved).
    uint32_t mFormatFlags;
    uint32_t mBytesPerPacket;
    uint32_t mFramesPerPacket;
    // Counts one channel only when the format is non-interleaved: 32-bit float stereo has 4 here,
    // not 8.
    uint32_t mBytesPerFrame;
    uint32_t mChannelsPerFrame;
    uint32_t mBitsPerChannel;
    uint32_t mReserved;
};
// One double and eight 32-bit fields: 8 + 32 bytes, without padding.
static_assert(sizeof(AudioStreamBasicDescription) == 40);

struct AudioBuffer {
    uint32_t mNumberChannels;
    uint32_t mDataByteSize;
    void* mData;
};

// A record of variable length: mBuffers is the first of mNumberBuffers entries, so storage must be
// sized by hand. In a 64-bit build the array starts at offset 8 and an entry takes 16 bytes, so
// two buffers need 40 bytes while sizeof gives 24. Copying the struct by value copies just the
// first buffer.
struct AudioBufferList {
    uint32_t mNumberBuffers;
    AudioBuffer mBuffers[1];
};

struct SMPTETime {
    int16_t mSubframes;
    int16_t mSubframeDivisor;
    uint32_t mCounter;
    uint32_t mType;
    uint32_t mFlags;
    int16_t mHours;
    int16_t mMinutes;
    int16_t mSeconds;
    int16_t mFrames;
};

struct AudioTimeStamp {
    double mSampleTime;
    uint64_t mHostTime;
    double mRateScalar;
    uint64_t mWordClockTime;
    SMPTETime mSMPTETime;
    uint32_t mFlags;
    uint32_t mReserved;
};
// Four 8-byte fields, the 24 bytes of SMPTETime and two 4-byte fields: 32 + 24 + 8.
static_assert(sizeof(AudioTimeStamp) == 64);

using AudioChannelLayoutTag = uint32_t;
struct AudioChannelDescription {
    uint32_t mChannelLabel;
    uint32_t mChannelFlags;
    float mCoordinates[3];
};
// Also of variable length: 12 bytes, then 20 for each description. With no descriptions the
// meaningful part is shorter than sizeof, so sizes must be worked out from the count.
struct AudioChannelLayout {
    AudioChannelLayoutTag mChannelLayoutTag;
    uint32_t mChannelBitmap;
    uint32_t mNumberChannelDescriptions;
    AudioChannelDescription mChannelDescriptions[1];
};
// The low 16 bits of a layout tag count its channels.
constexpr uint32_t ChannelLayoutTagChannels(AudioChannelLayoutTag tag)
{
    // The tag 0x00650002 gives 2. A tag whose low half is 0 gives 0, even if the layout lists
    // channel descriptions.
    return tag & 0xFFFFu;
}

// One supported pairing: {1, 2} is mono in, stereo out. The fields are signed because negative
// values are wildcards, not counts.
struct AUChannelInfo {
    int16_t inChannels;
    int16_t outChannels;
};

// In a 64-bit build the compiler pads after name and after clumpID to align the string pointers,
// so the offsets depend on this exact field order.
struct AudioUnitParameterInfo {
    char name[52];
    CFStringRef unitName;
    uint32_t clumpID;
    CFStringRef cfNameString;
    uint32_t unit;
    AudioUnitParameterValue minValue;
    AudioUnitParameterValue maxValue;
    AudioUnitParameterValue defaultValue;
    uint32_t flags;
};

// A request and its answer in one record: the caller sets inParamID and points inValue at the
// number, and the unit writes outString.
struct AudioUnitParameterStringFromValue {
    AudioUnitParameterID inParamID;
    const AudioUnitParameterValue* inValue;
    CFStringRef outString;
};

// The reverse request: the text goes in through inString and the number comes back in outValue.
struct AudioUnitParameterValueFromString {
    AudioUnitParameterID inParamID;
    CFStringRef inString;
    AudioUnitParameterValue outValue;
};

// A plain record that holds no reference to presetName; whoever stores it must see that the string
// lives long enough. AUPresetItem does so.
struct AUPreset {
    int32_t presetNumber;
    CFStringRef presetName;
};

// One element of the kAudioUnitProperty_FactoryPresets array: an AUPreset
// that holds one reference to its name.
class AUPresetItem final : public CF::CFObject {
public:
    // The retain here is paired with the release in the destructor, so the caller keeps its own
    // reference and may release it afterwards.
    AUPresetItem(int32_t number, CFStringRef name) : m_preset{number, static_cast<CFStringRef>(CF::Retain(name))} {}
    ~AUPresetItem() override { CF::Release(m_preset.presetName); }
    // A copy of the returned preset takes no reference: its name is only sure to live as long as
    // this item, unless the reader retains it.
    const AUPreset& GetPreset() const { return m_preset; }

private:
    AUPreset m_preset;
};

// Has no count field: the number of class names follows from the property's size. With 8-byte
// pointers, 24 bytes are one bundle location and two class names.
struct AudioUnitCocoaViewInfo {
    CFURLRef mCocoaAUViewBundleLocation;
    CFStringRef mCocoaAUViewClass[1];
};

using AudioComponentInstance = struct ComponentInstanceRecord*;
using AudioUnit = AudioComponentInstance;

using AURenderCallback = OSStatus (*)(void* refCon, AudioUnitRenderActionFlags* ioActionFlags, const AudioTimeStamp* timeStamp,
                                      uint32_t busNumber, uint32_t frames, AudioBufferList* ioData);
// The refCon goes back to the callback as its first argument, so it must stay valid as long as the
// callback is installed.
struct AURenderCallbackStruct {
    AURenderCallback inputProc;
    void* inputProcRefCon;
};

using AudioUnitPropertyListenerProc = void (*)(void* refCon, AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                               AudioUnitElement element);

#pragma pack(push, 4)
// With 4-byte packing, length is at offset 8 and data at offset 10. Only the first length bytes of
// data are valid.
struct MIDIPacket {
    uint64_t timeStamp;
    uint16_t length;
    uint8_t data[256];
};
// Packing puts packet at offset 4 instead of 8. Packets vary in length, so the next one follows
// the used data of the one before; indexing packet[1] would miss it.
struct MIDIPacketList {
    uint32_t numPackets;
    MIDIPacket packet[1];
};
#pragma pack(pop)

using AUMIDIOutputCallback = OSStatus (*)(void* userData, const AudioTimeStamp* timeStamp, uint32_t midiOutNum,
                                          const MIDIPacketList* packets);
struct AUMIDIOutputCallbackStruct {
    AUMIDIOutputCallback midiOutputCallback;
    void* userData;
};

using HostCallback_GetBeatAndTempo = OSStatus (*)(void* userData, double* currentBeat, double* currentTempo);
using HostCallback_GetMusicalTimeLocation = OSStatus (*)(void* userData, uint32_t* deltaSampleOffsetToNextBeat,
                                                         float* timeSigNumerator, uint32_t* timeSigDenominator,
                                                         double* currentMeasureDownBeat);
using HostCallback_GetTransportState = OSStatus (*)(void* userData, Boolean* isPlaying, Boolean* transportStateChanged,
                                                    double* currentSampleInTimeLine, Boolean* isCycling, double* cycleStartBeat,
                                                    double* cycleEndBeat);
using HostCallback_GetTransportState2 = OSStatus (*)(void* userData, Boolean* isPlaying, Boolean* isRecording,
                                                     Boolean* transportStateChanged, double* currentSampleInTimeLine,
                                                     Boolean* isCycling, double* cycleStartBeat, double* cycleEndBeat);
// hostUserData is the first argument of all four callbacks. In this interface a host may leave a
// callback null, so a unit has to test it before the call.
struct HostCallbackInfo {
    void* hostUserData;
    HostCallback_GetBeatAndTempo beatAndTempoProc;
    HostCallback_GetMusicalTimeLocation musicalTimeLocationProc;
    HostCallback_GetTransportState transportStateProc;
    HostCallback_GetTransportState2 transportStateProc2;
};

// What a component's factory function returns: Open binds the interface to
// its instance, Close ends it (and frees the interface), Lookup gives the
// method for a selector (or null). Every method takes the interface first.
struct AudioComponentPlugInInterface {
    // Called once by AudioComponentInstanceNew, before the caller gets the handle. A result other
    // than noErr abandons the instance.
    OSStatus (*Open)(void* self, AudioComponentInstance instance);
    // Must also cope with an interface whose Open failed, since AudioComponentInstanceNew calls it
    // then too. The interface is gone afterwards.
    OSStatus (*Close)(void* self);
    // Takes no self, so the answer cannot depend on the instance; interfaces with different
    // methods need different Lookup functions.
    void* (*Lookup)(int16_t selector);
    void* reserved;
};
using AudioComponentFactoryFunction = AudioComponentPlugInInterface* (*)(const AudioComponentDescription* description);

// The methods behind the selectors.
using AudioUnitInitializeProc = OSStatus (*)(void* self);
using AudioUnitUninitializeProc = OSStatus (*)(void* self);
using AudioUnitGetPropertyInfoProc = OSStatus (*)(void* self, AudioUnitPropertyID id, AudioUnitScope scope,
                                                  AudioUnitElement element, uint32_t* outDataSize, Boolean* outWritable);
using AudioUnitGetPropertyProc = OSStatus (*)(void* self, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                              void* outData, uint32_t* ioDataSize);
using AudioUnitSetPropertyProc = OSStatus (*)(void* self, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                              const void* inData, uint32_t inDataSize);
using AudioUnitGetParameterProc = OSStatus (*)(void* self, AudioUnitParameterID id, AudioUnitScope scope,
                                               AudioUnitElement element, AudioUnitParameterValue* outValue);
using AudioUnitSetParameterProc = OSStatus (*)(void* self, AudioUnitParameterID id, AudioUnitScope scope,
                                               AudioUnitElement element, AudioUnitParameterValue value,
                                               uint32_t bufferOffsetInFrames);
using AudioUnitResetProc = OSStatus (*)(void* self, AudioUnitScope scope, AudioUnitElement element);
using AudioUnitAddPropertyListenerProc = OSStatus (*)(void* self, AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc,
                                                      void* userData);
using AudioUnitRemovePropertyListenerWithUserDataProc = OSStatus (*)(void* self, AudioUnitPropertyID id,
                                                                     AudioUnitPropertyListenerProc proc, void* userData);
using AudioUnitRenderProc = OSStatus (*)(void* self, AudioUnitRenderActionFlags* ioActionFlags, const AudioTimeStamp* timeStamp,
                                         uint32_t outputBusNumber, uint32_t frames, AudioBufferList* ioData);
using MusicDeviceMIDIEventProc = OSStatus (*)(void* self, uint32_t status, uint32_t data1, uint32_t data2,
                                              uint32_t offsetSampleFrame);
using MusicDeviceSysExProc = OSStatus (*)(void* self, const uint8_t* data, uint32_t length);

// The call record of the older component entry point: the selector in what, its arguments in
// params in call order (one slot each). For the open selector params[0] is the new instance.
struct ComponentParameters {
    uint8_t flags;
    uint8_t paramSize;
    // Signed, to hold the negative open, close and version selectors.
    int16_t what;
    // Pointer-sized slots, so a pointer or a 32-bit integer takes one slot alike; at most eight
    // arguments fit.
    intptr_t params[8];
};
using ComponentInstance = AudioComponentInstance;

} // namespace Vesk::Platform::AU
