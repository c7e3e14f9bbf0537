/*
 * Declares what passes between a VST3 host and the processing half of a plug-in. A host sets up
 * buses and activation through IComponent, then calls IAudioProcessor::process with a ProcessData
 * for each block. That record leads to the audio buffers, the parameter changes, the events and
 * the transport position of the block, with sample offsets counted from its start. The size and
 * offset assertions assume 8-byte pointers and alignment, so they stop a build whose layout
 * differs from the 64-bit one.
 */
#pragma once

// The processing side of the VST3 binary interface: component, audio processor, buses, process
// records, parameter change queues and event lists.

#include <cstddef>

#include "platform/vst3/Vst3Base.h"

namespace Steinberg::Vst {

using ParamID = uint32;
using ParamValue = double;
using SpeakerArrangement = uint64;
using String128 = char16[128];
using TSamples = int64;
using TQuarterNotes = double;
using UnitID = int32;
using ProgramListID = int32;
using CtrlNumber = int16;

// The interface methods take these as plain int32, so the compiler won't object when a media type
// and a direction are swapped.
enum MediaTypes : int32 { kAudio = 0, kEvent = 1 };
enum BusDirections : int32 { kInput = 0, kOutput = 1 };
enum : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
enum : int32 { kSample32 = 0, kSample64 = 1 };
enum : uint32 { kDefaultActive = 1 };

struct BusInfo {
    int32 mediaType;
    int32 direction;
    int32 channelCount;
    String128 name;
    int32 busType;
    uint32 flags;
};
// The fields are of 4 and 2 bytes, so no padding arises: 12 + 256 + 8 = 276.
static_assert(sizeof(BusInfo) == 276);

struct RoutingInfo {
    int32 mediaType;
    int32 busIndex;
    int32 channel;
};

// Three 4-byte fields are followed by 4 bytes of padding that align sampleRate at offset 16.
struct ProcessSetup {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 maxSamplesPerBlock;
    double sampleRate;
};
static_assert(sizeof(ProcessSetup) == 24);

struct AudioBusBuffers {
    int32 numChannels;
    // Bit n marks channel n as silent, so 3 means that the first two channels are.
    uint64 silenceFlags;
    // Nothing in this record tells which member applies; symbolicSampleSize in ProcessData does,
    // with kSample32 for the float pointers and kSample64 for the double ones.
    union {
        float** channelBuffers32;
        double** channelBuffers64;
    };
};
static_assert(sizeof(AudioBusBuffers) == 24);

struct Chord {
    uint8 keyNote;
    uint8 rootNote;
    int16 chordMask;
};

struct FrameRate {
    uint32 framesPerSecond;
    uint32 flags;
};

// Transport and tempo at the start of the block. Fields with a matching valid bit in state hold
// meaningful values only when it is set, so test kTempoValid before reading tempo.
struct ProcessContext {
    // Bits 1 to 3 and 8 to 15 sit at the same positions as their VST 2 counterparts in
    // TimeInfoFlags; bits 17 and 18 have none there.
    enum StatesAndFlags : uint32 {
        kPlaying = 1 << 1,
        kCycleActive = 1 << 2,
        kRecording = 1 << 3,
        kSystemTimeValid = 1 << 8,
        kProjectTimeMusicValid = 1 << 9,
        kTempoValid = 1 << 10,
        kBarPositionValid = 1 << 11,
        kCycleValid = 1 << 12,
        kTimeSigValid = 1 << 13,
        kSmpteValid = 1 << 14,
        kClockValid = 1 << 15,
        kContTimeValid = 1 << 17,
        kChordValid = 1 << 18,
    };
    uint32 state;
    double sampleRate;
    TSamples projectTimeSamples;
    int64 systemTime;
    TSamples continousTimeSamples;
    TQuarterNotes projectTimeMusic;
    TQuarterNotes barPositionMusic;
    TQuarterNotes cycleStartMusic;
    TQuarterNotes cycleEndMusic;
    double tempo;
    int32 timeSigNumerator;
    int32 timeSigDenominator;
    Chord chord;
    int32 smpteOffsetSubframes;
    FrameRate frameRate;
    int32 samplesToNextClock;
};
static_assert(offsetof(ProcessContext, tempo) == 72);
// The last field ends at 108; 4 bytes of padding round the size up to a multiple of 8.
static_assert(sizeof(ProcessContext) == 112);

// The changes of one parameter within a block, as points of sample offset and normalized value in
// rising order of offset.
class IParamValueQueue : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
    virtual ParamID getParameterId() = 0;
    virtual int32 getPointCount() = 0;
    virtual tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
    // Writes the position of the new point to index; it is an output, not a place chosen by the
    // caller.
    virtual tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;

protected:
    ~IParamValueQueue() = default;
};

// Holds one queue per changed parameter. The index runs over the queues, not over the plug-in's
// parameters, so the id has to be read from the queue with getParameterId.
class IParameterChanges : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
    virtual int32 getParameterCount() = 0;
    virtual IParamValueQueue* getParameterData(int32 index) = 0;
    virtual IParamValueQueue* addParameterData(const ParamID& id, int32& index) = 0;

protected:
    ~IParameterChanges() = default;
};

struct NoteOnEvent {
    int16 channel;
    int16 pitch;
    float tuning;
    float velocity;
    int32 length;
    // Ties a later note-off or pressure event to this note; -1 means that no id is given and
    // channel and pitch identify it.
    int32 noteId;
};

// The field order differs from NoteOnEvent: velocity and noteId come before tuning here.
// Positional initializers can't be carried over from one to the other.
struct NoteOffEvent {
    int16 channel;
    int16 pitch;
    float velocity;
    int32 noteId;
    float tuning;
};

struct DataEvent {
    enum DataTypes : uint32 { kMidiSysEx = 0 };
    uint32 size;
    uint32 type;
    // Points at the data rather than holding it, so the bytes have to outlive the event's use by
    // the receiver.
    const uint8* bytes;
};

struct PolyPressureEvent {
    int16 channel;
    int16 pitch;
    float pressure;
    int32 noteId;
};

// Carries 7-bit data values. For pitch bend, value holds the low and value2 the high 7 bits: the
// centre, 8192, becomes 0 and 64.
struct LegacyMIDICCOutEvent {
    uint8 controlNumber;
    int8 channel;
    int8 value;
    int8 value2;
};

// Controller numbers of the legacy out event beyond the 128 control changes.
enum : uint8 { kAfterTouch = 128, kPitchBend = 129, kCtrlProgramChange = 130, kCtrlPolyPressure = 131 };

struct Event {
    enum EventFlags : uint16 { kIsLive = 1 << 0 };
    enum EventTypes : uint16 {
        kNoteOnEvent = 0,
        kNoteOffEvent = 1,
        kDataEvent = 2,
        kPolyPressureEvent = 3,
        // The highest 16-bit value, far from the consecutive numbers above, so an array indexed by
        // type is no option.
        kLegacyMIDICCOutEvent = 65535,
    };
    int32 busIndex;
    int32 sampleOffset;
    TQuarterNotes ppqPosition;
    uint16 flags;
    // Selects the union member to read; the others hold no meaningful data for this event.
    uint16 type;
    union {
        NoteOnEvent noteOn;
        NoteOffEvent noteOff;
        DataEvent data;
        PolyPressureEvent polyPressure;
        LegacyMIDICCOutEvent midiCCOut;
        // The widest member of the published union (a note expression text event).
        uint8 reserved[24];
    };
};
// The header fields end at 20, but the pointer in DataEvent gives the union 8-byte alignment, so
// it starts at 24.
static_assert(offsetof(Event, noteOn) == 24);
static_assert(sizeof(Event) == 48);

class IEventList : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
    virtual int32 getEventCount() = 0;
    // Fills a record owned by the caller; index runs from 0 to getEventCount() - 1.
    virtual tresult getEvent(int32 index, Event& e) = 0;
    virtual tresult addEvent(Event& e) = 0;

protected:
    ~IEventList() = default;
};

// Everything for one process call. inputs and outputs are arrays with one entry per bus, so
// numInputs and numOutputs count buses, while channels are counted in each AudioBusBuffers. A call
// with numSamples 0 carries parameter changes without audio.
struct ProcessData {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 numSamples;
    int32 numInputs;
    int32 numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    IEventList* inputEvents;
    IEventList* outputEvents;
    ProcessContext* processContext;
};
// Five 4-byte fields end at 20 and are padded to 24; seven pointers of 8 bytes then bring the size
// to 80.
static_assert(offsetof(ProcessData, inputs) == 24);
static_assert(sizeof(ProcessData) == 80);

// The bus and state side of the processor. Its buses are addressed by media type, direction and
// index together, so index 0 exists separately for audio inputs, audio outputs, event inputs and
// event outputs.
class IComponent : public IPluginBase {
public:
    static constexpr Vst3Iid iid = MakeIid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
    // Names the class of the matching controller, which the host then creates through the factory.
    virtual tresult getControllerClassId(TUID classId) = 0;
    virtual tresult setIoMode(int32 mode) = 0;
    virtual int32 getBusCount(int32 type, int32 dir) = 0;
    virtual tresult getBusInfo(int32 type, int32 dir, int32 index, BusInfo& bus) = 0;
    virtual tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
    virtual tresult activateBus(int32 type, int32 dir, int32 index, TBool state) = 0;
    virtual tresult setActive(TBool state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;

protected:
    ~IComponent() = default;
};

// Call order matters: setupProcessing comes while the component is inactive, then
// IComponent::setActive(1), setProcessing(1) and the process calls; stopping goes the other way
// round.
class IAudioProcessor : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
    // The arrays hold numIns and numOuts entries, one speaker arrangement for each bus.
    virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs, int32 numOuts) = 0;
    virtual tresult getBusArrangement(int32 dir, int32 index, SpeakerArrangement& arr) = 0;
    virtual tresult canProcessSampleSize(int32 symbolicSampleSize) = 0;
    virtual uint32 getLatencySamples() = 0;
    virtual tresult setupProcessing(ProcessSetup& setup) = 0;
    virtual tresult setProcessing(TBool state) = 0;
    virtual tresult process(ProcessData& data) = 0;
    // Samples of sound still to come after the input falls silent; 0 means none, and kInfiniteTail
    // is a marker, so don't add to it as if it were a length.
    virtual uint32 getTailSamples() = 0;

protected:
    ~IAudioProcessor() = default;
};

// What an audio processor needs of the process context, as flags.
class IProcessContextRequirements : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);
    virtual uint32 getProcessContextRequirements() = 0;

protected:
    ~IProcessContextRequirements() = default;
};

// The tail of a processor that never falls silent.
inline constexpr uint32 kInfiniteTail = 0xFFFFFFFFu;

} // namespace Steinberg::Vst
