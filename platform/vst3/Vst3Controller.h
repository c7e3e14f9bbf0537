/*
 * Declares the interfaces between a VST3 plug-in's controller half and its host. The host drives
 * an IEditController and hands it an IComponentHandler, through which the controller reports edits
 * made by the user. Optional abilities such as units, MIDI mapping or connection points are
 * separate interfaces, asked for with queryInterface. Parameter values cross in normalized form
 * from 0 to 1, and parameters are addressed by ParamID, which need not equal their index. The
 * order of the virtual methods is the binary contract, so methods can't be added, moved or
 * removed.
 */
#pragma once

// The edit-controller side of the VST3 binary interface: controller, parameters, component
// handler, units and programs, MIDI mapping, connection points, messages and the host context.

#include <cstddef>

#include "platform/vst3/Vst3Processing.h"

namespace Steinberg {
// A declaration is enough, since createView just returns a pointer; this header then doesn't
// depend on the view interfaces.
class IPlugView;
}

namespace Steinberg::Vst {

using TChar = char16;
using AttrID = const char*;

// Describes one parameter; the host gets it by index and uses the id found in it for later calls.
struct ParameterInfo {
    enum ParameterFlags : int32 {
        kNoFlags = 0,
        kCanAutomate = 1 << 0,
        kIsReadOnly = 1 << 1,
        kIsWrapAround = 1 << 2,
        kIsList = 1 << 3,
        kIsHidden = 1 << 4,
        kIsProgramChange = 1 << 15,
        kIsBypass = 1 << 16,
    };
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    // Number of steps between the values, not of values: 0 is continuous, 1 is a switch, and 3
    // gives four positions at 0, 1/3, 2/3 and 1.
    int32 stepCount;
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32 flags;
};
// The id (4 bytes), three texts of 256 bytes and stepCount add up to 776, already a multiple of 8,
// so no padding precedes the double.
static_assert(offsetof(ParameterInfo, defaultNormalizedValue) == 776);
static_assert(sizeof(ParameterInfo) == 792);

// Bits that may be joined in one restartComponent call: changed values and latency together give 4
// + 8 = 12.
enum RestartFlags : int32 { kParamValuesChanged = 1 << 2, kLatencyChanged = 1 << 3, kParamTitlesChanged = 1 << 4 };
enum KnobModes : int32 { kCircularMode = 0, kRelativCircularMode = 1, kLinearMode = 2 };
inline constexpr UnitID kRootUnitId = 0;
// Parent of the root unit, which itself has id 0; 0 therefore can't mean "no parent".
inline constexpr UnitID kNoParentUnitId = -1;
inline constexpr ProgramListID kNoProgramListId = -1;

// Implemented by the host. One gesture is a beginEdit, any number of performEdit calls and an
// endEdit for the same id, so that the host can record it as a single change.
class IComponentHandler : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
    virtual tresult beginEdit(ParamID id) = 0;
    virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult endEdit(ParamID id) = 0;
    virtual tresult restartComponent(int32 flags) = 0;

protected:
    // Protected and not virtual: a delete through the interface pointer doesn't compile, lifetime
    // goes through release, and no destructor entries slip into the vtable. The other interfaces
    // here do the same.
    ~IComponentHandler() = default;
};

// A separate interface with its own identifier, because appending these methods to
// IComponentHandler would change a vtable that existing modules rely on.
class IComponentHandler2 : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);
    virtual tresult setDirty(TBool state) = 0;
    virtual tresult requestOpenEditor(FIDString name) = 0;
    virtual tresult startGroupEdit() = 0;
    virtual tresult finishGroupEdit() = 0;

protected:
    ~IComponentHandler2() = default;
};

class IUnitHandler : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x4B5147F8, 0x4654486B, 0x8DAB30BA, 0x163A3C56);
    virtual tresult notifyUnitSelection(UnitID unitId) = 0;
    virtual tresult notifyProgramListChange(ProgramListID listId, int32 programIndex) = 0;

protected:
    ~IUnitHandler() = default;
};

class IEditController : public IPluginBase {
public:
    static constexpr Vst3Iid iid = MakeIid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
    // Receives the state written by the processing component, so that the controller can match its
    // values to it. setState and getState below deal with the controller's own data.
    virtual tresult setComponentState(IBStream* state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;
    virtual int32 getParameterCount() = 0;
    virtual tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
    // An array parameter is really a pointer, so sizeof(string) inside an implementation gives the
    // pointer's size; the buffer holds 128 characters including the terminator.
    virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) = 0;
    virtual tresult getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) = 0;
    // Converts between the 0 to 1 range and the parameter's own scale. With a linear range of 20
    // to 220, a normalized 0.5 would be 120 plain.
    virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
    virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
    virtual ParamValue getParamNormalized(ParamID id) = 0;
    virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
    // The caller receives a reference of its own and has to release it; null means there is no
    // view of that name.
    virtual IPlugView* createView(FIDString name) = 0;

protected:
    ~IEditController() = default;
};

class IEditController2 : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);
    virtual tresult setKnobMode(int32 mode) = 0;
    // A nonzero onlyCheck asks whether help exists without opening it.
    virtual tresult openHelp(TBool onlyCheck) = 0;
    virtual tresult openAboutBox(TBool onlyCheck) = 0;

protected:
    ~IEditController2() = default;
};

struct UnitInfo {
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    ProgramListID programListId;
};

struct ProgramListInfo {
    ProgramListID id;
    String128 name;
    int32 programCount;
};

// Mixes two ways of addressing: getUnitInfo and getProgramListInfo take positions from 0 to count
// - 1, while selectUnit and getProgramName take ids. A unit with id 7 may well sit at position 1.
class IUnitInfo : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
    virtual int32 getUnitCount() = 0;
    virtual tresult getUnitInfo(int32 unitIndex, UnitInfo& info) = 0;
    virtual int32 getProgramListCount() = 0;
    virtual tresult getProgramListInfo(int32 listIndex, ProgramListInfo& info) = 0;
    virtual tresult getProgramName(ProgramListID listId, int32 programIndex, String128 name) = 0;
    virtual tresult getProgramInfo(ProgramListID listId, int32 programIndex, const char* attributeId,
                                   String128 attributeValue) = 0;
    virtual tresult hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
    virtual tresult getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch, String128 name) = 0;
    virtual UnitID getSelectedUnit() = 0;
    virtual tresult selectUnit(UnitID unitId) = 0;
    virtual tresult getUnitByBus(int32 type, int32 dir, int32 busIndex, int32 channel, UnitID& unitId) = 0;
    virtual tresult setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) = 0;

protected:
    ~IUnitInfo() = default;
};

class IMidiMapping : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
    // The number is 16 bits wide because it goes past the 128 control changes: kAfterTouch (128)
    // and kPitchBend (129) are asked for in the same way.
    virtual tresult getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber midiControllerNumber, ParamID& id) = 0;

protected:
    ~IMidiMapping() = default;
};

class IAttributeList : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4);
    virtual tresult setInt(AttrID id, int64 value) = 0;
    virtual tresult getInt(AttrID id, int64& value) = 0;
    virtual tresult setFloat(AttrID id, double value) = 0;
    virtual tresult getFloat(AttrID id, double& value) = 0;
    virtual tresult setString(AttrID id, const TChar* string) = 0;
    // The size is in bytes, not characters: a buffer of 128 TChar is passed as 256.
    virtual tresult getString(AttrID id, TChar* string, uint32 sizeInBytes) = 0;
    virtual tresult setBinary(AttrID id, const void* data, uint32 sizeInBytes) = 0;
    // Hands out a pointer and a size rather than filling a buffer, so the data stays the list's
    // and must be copied if it is needed longer.
    virtual tresult getBinary(AttrID id, const void*& data, uint32& sizeInBytes) = 0;

protected:
    ~IAttributeList() = default;
};

class IMessage : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613);
    virtual FIDString getMessageID() = 0;
    virtual void setMessageID(FIDString id) = 0;
    virtual IAttributeList* getAttributes() = 0;

protected:
    ~IMessage() = default;
};

// Joins component and controller so that they can exchange messages without knowing each other's
// class. Each side is given the other through connect, and the same pointer is passed to
// disconnect.
class IConnectionPoint : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
    virtual tresult connect(IConnectionPoint* other) = 0;
    virtual tresult disconnect(IConnectionPoint* other) = 0;
    virtual tresult notify(IMessage* message) = 0;

protected:
    ~IConnectionPoint() = default;
};

class IHostApplication : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
    virtual tresult getName(String128 name) = 0;
    // Takes both identifiers as non-const arrays, so a constant iid has to be copied into a local
    // TUID first.
    virtual tresult createInstance(TUID cid, TUID iidWanted, void** obj) = 0;

protected:
    ~IHostApplication() = default;
};

namespace ChannelContext {

// The attribute key of a track's name in the host's channel context.
inline constexpr const char* kChannelNameKey = "channel name";

// Lets the host tell a plug-in about its track; the values come as attributes under keys such as
// kChannelNameKey.
class IInfoListener : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x0F194781, 0x8D984ADA, 0xBBA0C1EF, 0xC011D8D0);
    virtual tresult setChannelContextInfos(IAttributeList* list) = 0;

protected:
    ~IInfoListener() = default;
};

} // namespace ChannelContext

} // namespace Steinberg::Vst
