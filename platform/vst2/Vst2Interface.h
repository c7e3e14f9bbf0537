/*
 * Fixes the memory layouts and numbers through which a VST 2.4 host and a plug-in talk across a
 * binary boundary. A module's entry function takes the host's callback and returns an AEffect;
 * from then on the host calls through that record's function pointers, and the plug-in calls back
 * through HostCallback. In both directions an opcode decides how index, value, ptr and opt are to
 * be read. Field order, field types and enum values are therefore part of the contract and can't
 * be changed freely. The assertions at the end check some of the record sizes while compiling.
 */
#pragma once

// Our declarations of the VST 2.4 binary interface: the effect record, the dispatcher and host
// opcodes, and the records passed through them, with the published layouts and values.

#include <cstdint>

namespace Vesk::Platform::Vst2 {

struct AEffect;

using VstIntPtr = intptr_t;
using HostCallback = VstIntPtr (*)(AEffect* effect, int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float opt);
using DispatcherProc = VstIntPtr (*)(AEffect* effect, int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float opt);
using ProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs, int32_t frames);
using ProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs, int32_t frames);
using SetParameterProc = void (*)(AEffect* effect, int32_t index, float value);
using GetParameterProc = float (*)(AEffect* effect, int32_t index);
using EntryProc = AEffect* (*)(HostCallback host);

// Puts the first character in the highest byte: 'V', 's', 't', 'P' give 0x56737450. The step
// through unsigned char keeps a character above 0x7f from being sign-extended over the bytes of
// the others.
constexpr int32_t FourCharCode(char a, char b, char c, char d)
{
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

constexpr int32_t kEffectMagic = FourCharCode('V', 's', 't', 'P');

// On a 64-bit build, padding after magic puts dispatcher at offset 8, padding after flags puts
// resvd1 at 64, and the record takes 192 bytes. Inserting or retyping a field shifts everything
// behind it.
struct AEffect {
    int32_t magic;
    DispatcherProc dispatcher;
    ProcessProc process; // accumulating; never called by us
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    int32_t flags;
    VstIntPtr resvd1;
    VstIntPtr resvd2;
    // Latency of the plug-in in samples.
    int32_t initialDelay;
    int32_t realQualities;
    int32_t offQualities;
    float ioRatio;
    // Belongs to the plug-in; CVst2EffectBase keeps its instance pointer here.
    void* object;
    void* user;
    int32_t uniqueID;
    int32_t version;
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    char future[56];
};

enum EffectFlags : int32_t {
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// The values have gaps, so each one is written out. The dispatcher takes a plain int32_t, and a
// host may send numbers that are not listed.
enum DispatcherOpcode : int32_t {
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effIdle = 53,
    effGetVstVersion = 58,
    effShellGetNextPlugin = 70,
    effStartProcess = 71,
    effStopProcess = 72,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79,
};

// Numbered independently of the dispatcher opcodes: 1 is effClose towards the plug-in but
// audioMasterVersion towards the host. Both enums convert silently to int32_t, so the compiler
// won't notice a mix-up.
enum HostOpcode : int32_t {
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterIOChanged = 13,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetAutomationState = 24,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

// Values count up from 0, which makes kPlugCategSynth 2 and kPlugCategShell 10; an entry added in
// the middle would renumber those after it.
enum PlugCategory : int32_t {
    kPlugCategUnknown = 0,
    kPlugCategEffect,
    kPlugCategSynth,
    kPlugCategAnalysis,
    kPlugCategMastering,
    kPlugCategSpacializer,
    kPlugCategRoomFx,
    kPlugSurroundFx,
    kPlugCategRestoration,
    kPlugCategOfflineProcess,
    kPlugCategShell,
    kPlugCategGenerator,
};

// Text capacities the interface gives (bytes, terminator included).
constexpr int kVstMaxProgNameLen = 24;
// Leaves seven characters of text.
constexpr int kVstMaxParamStrLen = 8;
constexpr int kVstMaxVendorStrLen = 64;
constexpr int kVstMaxProductStrLen = 64;
constexpr int kVstMaxEffectNameLen = 32;

enum EventType : int32_t {
    kVstMidiType = 1,
    kVstSysExType = 6,
};

// The common view of an event: type tells which record is really there, and the first four fields
// are the same in all of them. A sysex record is larger (48 against 32 bytes on a 64-bit build),
// so copying sizeof(VstEvent) bytes would cut off its sysexDump pointer.
struct VstEvent {
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames;
    int32_t flags;
    char data[16];
};

// The event pointers of a VstEvents record: room for two is declared, and the sender allocates the
// record with room for numEvents of them, one after the other. Entries are reached from the
// record's storage rather than through the declared array, so that an entry past the second is
// no access beyond an array's bounds.
struct VstEventPointers {
    VstEvent* room[2];

    // Doesn't check the index, which must lie from 0 to numEvents - 1. It returns a reference, so
    // a sender can also fill the slot through it.
    VstEvent*& operator[](int32_t index) { return Entries()[index]; }
    VstEvent* const& operator[](int32_t index) const { return Entries()[index]; }

private:
    // room is the first member, so the address of this object is also the address of the first
    // pointer.
    VstEvent** Entries() { return reinterpret_cast<VstEvent**>(reinterpret_cast<unsigned char*>(this)); }
    VstEvent* const* Entries() const { return reinterpret_cast<VstEvent* const*>(reinterpret_cast<const unsigned char*>(this)); }
};

// On a 64-bit build the pointers start at offset 16, so a record for n events needs 16 + 8 * n
// bytes: 56 for five. The declared size of 32 covers just two.
struct VstEvents {
    int32_t numEvents;
    VstIntPtr reserved;
    VstEventPointers events;
};

struct VstMidiEvent {
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames;
    int32_t flags;
    int32_t noteLength;
    int32_t noteOffset;
    // Where char is signed, a status byte such as 0x90 reads as -112; convert to unsigned char
    // before comparing or shifting.
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

struct VstMidiSysexEvent {
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames;
    int32_t flags;
    // Length in bytes of the data at sysexDump. The record holds just the pointer, so copying the
    // record doesn't copy the dump.
    int32_t dumpBytes;
    VstIntPtr resvd1;
    char* sysexDump;
    VstIntPtr resvd2;
};

// Many fields count only when their bit is set in flags: tempo needs kVstTempoValid, ppqPos needs
// kVstPpqPosValid, and the two cycle positions share kVstCyclePosValid. samplePos and sampleRate
// have no such bit.
struct VstTimeInfo {
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    int32_t timeSigNumerator;
    int32_t timeSigDenominator;
    int32_t smpteOffset;
    int32_t smpteFrameRate;
    int32_t samplesToNextClock;
    int32_t flags;
};

constexpr int32_t kVstProcessLevelOffline = 4;

enum TimeInfoFlags : int32_t {
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15,
};

// The numbers jump from 7 to 10, so they can't serve as indexes into a dense table.
enum SmpteFrameRate : int32_t {
    kVstSmpte24fps = 0,
    kVstSmpte25fps = 1,
    kVstSmpte2997fps = 2,
    kVstSmpte30fps = 3,
    kVstSmpte2997dfps = 4,
    kVstSmpte30dfps = 5,
    kVstSmpteFilm16mm = 6,
    kVstSmpteFilm35mm = 7,
    kVstSmpte239fps = 10,
    kVstSmpte249fps = 11,
    kVstSmpte599fps = 12,
    kVstSmpte60fps = 13,
};

enum PinFlags : int32_t {
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2,
};

struct VstPinProperties {
    char label[64];
    int32_t flags;
    int32_t arrangementType;
    char shortLabel[8];
    char future[48];
};

struct VstSpeakerProperties {
    float azimuth;
    float elevation;
    float radius;
    float reserved;
    char name[64];
    int32_t type;
    char future[28];
};

// The true extent is 8 + 112 * numChannels bytes, for example 232 for stereo; sizeof gives 904,
// which fits exactly eight speakers.
struct VstSpeakerArrangement {
    int32_t type;
    int32_t numChannels;
    VstSpeakerProperties speakers[8]; // numChannels entries in truth
};

enum SpeakerArrangementType : int32_t {
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0,
    kSpeakerArrStereo = 1,
};

constexpr int32_t kSpeakerUndefined = 0x7fffffff;

// Edges in 16 bits, with top before left; the width is right - left and the height bottom - top.
struct ERect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

static_assert(sizeof(VstMidiEvent) == 32);
static_assert(sizeof(VstPinProperties) == 128);
static_assert(sizeof(VstSpeakerProperties) == 112);
static_assert(sizeof(VstSpeakerArrangement) == 904);
static_assert(sizeof(VstTimeInfo) == 88);
// Its pointer-sized fields make the size depend on the build, so the check applies only where
// pointers have 8 bytes.
static_assert(sizeof(void*) != 8 || sizeof(VstMidiSysexEvent) == 48);

} // namespace Vesk::Platform::Vst2
