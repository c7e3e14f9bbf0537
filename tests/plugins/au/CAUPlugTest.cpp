// The plug in process: entries and method tables, parameters, rendering and MIDI, and state.
#include "plugins/au/CAUPlug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

#include "audio/plugin/PluginIdentifiers.h"
#include "plugins/au/CAUPlugLayoutElement.h"
#include "tests/plugins/au/AUPlugTestSupport.h"

namespace VeskExt::AUPlugin {
namespace {

using namespace TestSupport;
namespace CF = Vesk::Platform::CF;

// Opens the same entry under five component types. The type alone decides which selectors the
// instance record answers, while the core and its parameters stay the same.
TEST(CAUPlugEntryTest, EveryComponentTypeGetsAPlugWithItsMethodTable)
{
    EXPECT_EQ(CreatePlugInstance<&WideEntry>(nullptr), nullptr);
    struct Row {
        const char* type;
        bool midi;
    };
    for (const Row& row : {Row{"aufx", false}, Row{"aumx", false}, Row{"aumf", true}, Row{"aumi", true}, Row{"aumu", true}}) {
        AU::AudioComponentDescription description = kEffect;
        // The row holds only a pointer, so the cast gives back the literal's array of five chars,
        // four letters and the closing zero, which FourCC takes.
        description.componentType = AU::FourCC(*reinterpret_cast<const char(*)[5]>(row.type));
        CUnit unit = CUnit::Open<&WideEntry>(description);
        ASSERT_EQ(unit.GetOpenStatus(), AU::noErr) << row.type;
        EXPECT_NE(unit.Face()->Lookup(AU::kAudioUnitRenderSelect), nullptr) << row.type;
        // Comparing the lookup with the row's flag checks both directions: the MIDI selector must
        // be there for the last three types and must be absent for "aufx" and "aumx".
        EXPECT_EQ(unit.Face()->Lookup(AU::kMusicDeviceMIDIEventSelect) != nullptr, row.midi) << row.type;
        // Bypass, Gain, Latency and Tail are inputs 0 to 3, and the six extra ones follow as 4 to
        // 9, which makes 10.
        EXPECT_EQ(unit.Plug().GetInputParamCount(), 10);
    }
}

// Opens a throwing entry through the instance record. The temporary unit lives until the status
// has been read, and its destructor then closes the record even though Open failed.
template <EThrow What>
AU::OSStatus OpenByFactory()
{
    return CUnit::Open<&ThrowingEntry<What>>().GetOpenStatus();
}

// Opens a throwing entry through the older entry point. The call carries the instance in its first
// slot, and the second argument is null because no plug exists before the open.
template <EThrow What>
AU::OSStatus OpenByEntry(AU::ComponentInstance instance)
{
    AU::ComponentParameters call{};
    call.what = AU::kComponentOpenSelect;
    call.params[0] = reinterpret_cast<intptr_t>(instance);
    return ComponentEntry<&ThrowingEntry<What>>(&call, nullptr);
}

// Runs each kind of throw through both ways of opening, which have to turn the same exception into
// the same status, and checks that a failed open leaves nothing in the instance.
TEST(CAUPlugEntryTest, AConstructorThatThrowsOpensNothingAndAnswersItsCode)
{
    struct Row {
        const char* what;
        AU::OSStatus (*openByFactory)();
        AU::OSStatus (*openByEntry)(AU::ComponentInstance);
        AU::OSStatus expected;
    };
    // Thrown integers come back as the status itself: int{-10877} unchanged and short{-5} widened
    // to -5. The exception classes have no number of their own, so std::bad_alloc maps to -108 and
    // std::runtime_error to -1.
    const Row rows[] = {
        {"an allocation failure", &OpenByFactory<EThrow::kBadAlloc>, &OpenByEntry<EThrow::kBadAlloc>, -108},
        {"a bare status", &OpenByFactory<EThrow::kStatus>, &OpenByEntry<EThrow::kStatus>, -10877},
        {"a 16-bit status", &OpenByFactory<EThrow::kShort>, &OpenByEntry<EThrow::kShort>, -5},
        {"anything else", &OpenByFactory<EThrow::kOther>, &OpenByEntry<EThrow::kOther>, -1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.openByFactory(), row.expected) << row.what;
        // Each row gets a fresh instance, so the storage check below can't be affected by the row
        // before it.
        AU::ComponentInstance instance = AU::ComponentInstanceCreate(kEffect);
        EXPECT_EQ(row.openByEntry(instance), row.expected) << row.what;
        // The storage is what a host hands back on later calls. It has to stay null after a failed
        // open, or such a call would take the leftover pointer for a plug.
        EXPECT_EQ(AU::GetComponentInstanceStorage(instance), nullptr) << row.what;
        AU::ComponentInstanceDispose(instance);
    }
}

// Follows the older calling convention through a whole life: the open call leaves the plug in the
// instance's storage, the caller passes that pointer as the second argument from then on, and the
// close call ends it.
TEST(CAUPlugEntryTest, TheOlderEntryPointOpensDispatchesAndCloses)
{
    AU::ComponentInstance instance = AU::ComponentInstanceCreate(kEffect);
    AU::ComponentParameters call{};
    call.what = AU::kComponentOpenSelect;
    call.params[0] = reinterpret_cast<intptr_t>(instance);
    ASSERT_EQ(ComponentEntry<&WideEntry>(&call, nullptr), AU::noErr);
    auto* plug = static_cast<CAUPlug*>(AU::GetComponentInstanceStorage(instance));
    ASSERT_NE(plug, nullptr);
    uint32_t handshake = 0;
    uint32_t size = sizeof handshake;
    // The record is reused, so it is cleared first. Slots 1 and 2, the scope and the element, then
    // stay zero, which means the global scope and element 0.
    call = AU::ComponentParameters{};
    call.what = AU::kAudioUnitGetPropertySelect;
    // The slots follow the argument order of DispatchGetProperty: the id in 0, the value's address
    // in 3 and the address of its size in 4.
    call.params[0] = Vesk::Audio::Plugin::Identifiers::kAUExtensionsProperty;
    call.params[3] = reinterpret_cast<intptr_t>(&handshake);
    call.params[4] = reinterpret_cast<intptr_t>(&size);
    EXPECT_EQ(ComponentEntry<&WideEntry>(&call, plug), AU::noErr);
    // The extensions property answers with its own id, so a caller can tell a plug that knows it
    // from one that merely returns without an error.
    EXPECT_EQ(handshake, Vesk::Audio::Plugin::Identifiers::kAUExtensionsProperty);
    call.what = 0x7000;
    EXPECT_EQ(ComponentEntry<&WideEntry>(&call, plug), AU::badComponentSelector);
    // The plug is closed before its instance is disposed, the same order as in CUnit's destructor,
    // and the pointer isn't used after this call.
    call.what = AU::kComponentCloseSelect;
    EXPECT_EQ(ComponentEntry<&WideEntry>(&call, plug), AU::noErr);
    AU::ComponentInstanceDispose(instance);
}

// Input and output parameters share one run of ids in the global scope. With 10 inputs and 3
// outputs, the inputs have ids 0 to 9 and the outputs 10 to 12.
TEST(CAUPlugParamsTest, InputsThenOutputsWithTheirNamesAndFlags)
{
    CUnit unit = CUnit::Open<&WideEntry>();
    ASSERT_EQ(unit.GetOpenStatus(), AU::noErr);
    uint32_t size = 0;
    // The size is asked for first, as a host does: 13 ids of 4 bytes are 52. The same variable
    // then tells the second call how much room the array has.
    ASSERT_EQ(
        unit.Plug().DispatchGetPropertyInfo(AU::kAudioUnitProperty_ParameterList, AU::kAudioUnitScope_Global, 0, &size, nullptr),
        AU::noErr);
    ASSERT_EQ(size, 13u * 4);
    AU::AudioUnitParameterID ids[13] = {};
    ASSERT_EQ(unit.Plug().DispatchGetProperty(AU::kAudioUnitProperty_ParameterList, AU::kAudioUnitScope_Global, 0, ids, &size),
              AU::noErr);
    for (uint32_t i = 0; i < 13; ++i)
        EXPECT_EQ(ids[i], i);
    // This property takes the parameter's id in the element argument, always with the global
    // scope.
    auto info = [&](AU::AudioUnitParameterID id, AU::AudioUnitParameterInfo& out) {
        return unit.Get(AU::kAudioUnitProperty_ParameterInfo, out, AU::kAudioUnitScope_Global, id);
    };
    AU::AudioUnitParameterInfo meter{};
    // Id 11 is the second output, 11 - 10 = 1. Outputs get the "OUT:" prefix in both the string
    // and the fixed name field.
    ASSERT_EQ(info(11, meter), AU::noErr);
    EXPECT_EQ(CF::StringGetUTF8(meter.cfNameString), "OUT:Meter");
    EXPECT_STREQ(meter.name, "OUT:Meter");
    EXPECT_NE(meter.flags & AU::kAudioUnitParameterFlag_IsElementMeta, 0u) << "the core has outputs";
    EXPECT_EQ(meter.unit, AU::kAudioUnitParameterUnit_CustomUnit);
    EXPECT_EQ(CF::StringGetUTF8(meter.unitName), "");
    // The strings in the answer are the caller's to release. A custom unit comes with a unit name
    // as well, so there are two of them here.
    CF::Release(meter.cfNameString);
    CF::Release(meter.unitName);
    AU::AudioUnitParameterInfo bypass{};
    ASSERT_EQ(info(0, bypass), AU::noErr);
    EXPECT_EQ(bypass.unit, AU::kAudioUnitParameterUnit_Boolean);
    EXPECT_NE(bypass.flags & AU::kAudioUnitParameterFlag_IsWritable, 0u);
    // A Boolean unit has no custom unit name, so only the name is released.
    CF::Release(bypass.cfNameString);
    // Input 4 is the core's first extra parameter, with its 60-byte name.
    AU::AudioUnitParameterInfo longName{};
    // The string object keeps all 60 bytes, while the fixed field has room for 52: 51 bytes of the
    // name and the closing zero.
    ASSERT_EQ(info(4, longName), AU::noErr);
    EXPECT_EQ(CF::StringGetUTF8(longName.cfNameString), kLongName);
    EXPECT_EQ(std::string(longName.name), kLongName.substr(0, 51)) << "cut and terminated in the fixed field";
    CF::Release(longName.cfNameString);
    CF::Release(longName.unitName);
    AU::AudioUnitParameterInfo none{};
    // Ids run from 0 to 12, so 13 is the first one out of range.
    EXPECT_EQ(info(13, none), AU::kAudioUnitErr_InvalidParameter);
    // Id 1 is valid, but only in the global scope; the input scope has no parameters.
    EXPECT_EQ(unit.Plug().GetParameterInfo(AU::kAudioUnitScope_Input, 1, none), AU::kAudioUnitErr_InvalidParameter);
}

// Host values are normalised from 0 to 1, while the core's adapters hold plain values. Bypass can
// be reached as parameter 0, as the Audio Unit property and as an extension property, and the
// three have to agree whichever one is written.
TEST(CAUPlugParamsTest, HostWritesReachTheCoreOnceAndBypassFollowsParameterZero)
{
    CUnit unit = CUnit::Open<&WideEntry>();
    CAUPlug& plug = unit.Plug();
    int bypassNotices = 0;
    auto listener = [](void* count, AU::AudioUnit, AU::AudioUnitPropertyID, AU::AudioUnitScope, AU::AudioUnitElement) {
        ++*static_cast<int*>(count);
    };
    // The listener adds to the counter behind its user pointer, so the count shows how often the
    // bypass change was announced.
    ASSERT_EQ(plug.DispatchAddPropertyListener(AU::kAudioUnitProperty_BypassEffect, listener, &bypassNotices), AU::noErr);
    // "Gain" (0 to 4) is Audio Unit parameter 1.
    ASSERT_EQ(plug.DispatchSetParameter(1, AU::kAudioUnitScope_Global, 0, 0.5f, 0), AU::noErr);
    // Half of Gain's range from 0 to 4 is 2.0 in the core, while reading the parameter back below
    // gives the normalised 0.5 again.
    EXPECT_DOUBLE_EQ(plug.GetCoreProcessor().GetAdapter(1).GetValue(), 2.0);
    AU::AudioUnitParameterValue stored = 0;
    EXPECT_EQ(plug.DispatchGetParameter(1, AU::kAudioUnitScope_Global, 0, &stored), AU::noErr);
    EXPECT_EQ(stored, 0.5f);
    // 0.7 is neither off nor on, yet both bypass properties below have to report exactly 1.
    ASSERT_EQ(plug.DispatchSetParameter(0, AU::kAudioUnitScope_Global, 0, 0.7f, 0), AU::noErr);
    uint32_t bypass = 0;
    EXPECT_EQ(unit.Get(AU::kAudioUnitProperty_BypassEffect, bypass), AU::noErr);
    EXPECT_EQ(bypass, 1u);
    EXPECT_EQ(bypassNotices, 1);
    uint32_t extension = 0;
    EXPECT_EQ(unit.Get(Vesk::Audio::Plugin::Identifiers::kAUExtensionBase + 5, extension), AU::noErr);
    EXPECT_EQ(extension, 1u);
    // Setting the bypass property moves parameter 0 back.
    EXPECT_EQ(unit.Set(AU::kAudioUnitProperty_BypassEffect, uint32_t{0}), AU::noErr);
    EXPECT_EQ(plug.GetCoreProcessor().GetAdapter(0).GetValue(), 0.0);
    EXPECT_EQ(bypassNotices, 1) << "the property's own change is not announced back";
}

// Turns a value into text and the text back into a value. Each query passes one struct that holds
// the parameter's id, the input and the place for the result.
TEST(CAUPlugParamsTest, ParameterTextsConvertBothWays)
{
    CUnit unit = CUnit::Open<&WideEntry>();
    const float half = 0.5f;
    // The struct holds the address of the value, not a copy, so `half` has to live until the query
    // is done.
    AU::AudioUnitParameterStringFromValue text{1, &half, nullptr};
    ASSERT_EQ(unit.Get(AU::kAudioUnitProperty_ParameterStringFromValue, text), AU::noErr);
    ASSERT_NE(text.outString, nullptr);
    const std::string shown = CF::StringGetUTF8(text.outString);
    AU::AudioUnitParameterValueFromString parsed{1, text.outString, 0.0f};
    EXPECT_EQ(unit.Get(AU::kAudioUnitProperty_ParameterValueFromString, parsed), AU::noErr) << shown;
    // The text may show fewer digits than the value has, so the round trip is compared with a
    // tolerance.
    EXPECT_NEAR(parsed.outValue, 0.5f, 1e-3) << shown;
    // The text is also the input of the second query, so it can be released only after that one.
    CF::Release(text.outString);
    // Only ids 0 to 12 exist. An unknown id is refused with the invalid element code here, whereas
    // the parameter info property answers it with the invalid parameter code.
    AU::AudioUnitParameterStringFromValue unknown{99, nullptr, nullptr};
    EXPECT_EQ(unit.Get(AU::kAudioUnitProperty_ParameterStringFromValue, unknown), AU::kAudioUnitErr_InvalidElement);
    // Text that can't be read as a number has to fail for a valid parameter, not set it to 0.
    AU::CFStringRef junk = CF::StringCreateWithUTF8("not a number");
    AU::AudioUnitParameterValueFromString bad{1, junk, 0.0f};
    EXPECT_EQ(unit.Get(AU::kAudioUnitProperty_ParameterValueFromString, bad), AU::kAudioUnitErr_InvalidPropertyValue);
    CF::Release(junk);
}

// A unit of the two-configuration core, initialised for 64 frames with a constant input.
class CRenderedUnit : public ::testing::Test {
protected:
    // Brings the unit to the point where a host may pull audio. The slice size and the input
    // callback are set before DispatchInitialize, and the tests then start with no core block
    // rendered.
    void SetUp() override
    {
        // The move assignment swaps the records, so the temporary is left with the null face of
        // the default unit and its destructor doesn't close the one opened here.
        unit = CUnit::Open<&TwoConfigEntry>();
        ASSERT_EQ(unit.GetOpenStatus(), AU::noErr);
        // There are two output elements although configuration 0 has a single output bus, because
        // the other two configurations need a second one.
        ASSERT_EQ(unit.Plug().GetBusCount(AU::kAudioUnitScope_Output), 2u);
        ASSERT_EQ(unit.Set(AU::kAudioUnitProperty_MaximumFramesPerSlice, kFrames), AU::noErr);
        const AU::AURenderCallbackStruct callback{&ConstantInput, &input};
        ASSERT_EQ(unit.Set(AU::kAudioUnitProperty_SetRenderCallback, callback, AU::kAudioUnitScope_Input, 0), AU::noErr);
        ASSERT_EQ(unit.Plug().DispatchInitialize(), AU::noErr);
        // The untouched formats are two channels in and two out on the first element, which is
        // configuration 0.
        ASSERT_EQ(unit.Plug().GetSelectedConfiguration(), 0);
    }

    // Pulls one bus for a full slice. The sample time names the render cycle, so calls with the
    // same time belong to one cycle whatever bus they ask for. The flags go in and come out, so
    // the caller resets them between pulls.
    AU::OSStatus Render(uint32_t bus, double sampleTime, CHostBuffers& buffers, AU::AudioUnitRenderActionFlags& flags)
    {
        AU::AudioTimeStamp stamp{};
        stamp.mSampleTime = sampleTime;
        stamp.mFlags = AU::kAudioTimeStampSampleTimeValid;
        return unit.Plug().DispatchRender(&flags, &stamp, bus, kFrames, buffers.list);
    }

    // Serves both as the unit's maximum slice and as the size of each pull, so one frame more is
    // already too many.
    static constexpr uint32_t kFrames = 64;
    // The input callback keeps this address. Being declared before the unit, the value is
    // destroyed after it.
    float input = 0.25f;
    CUnit unit;
};

TEST_F(CRenderedUnit, OneCoreBlockPerCycleAndABusBeyondTheConfigurationIsSilent)
{
    // The host buffers start out filled with 7, so both 0.25 and 0 in them prove that the render
    // call wrote there.
    CHostBuffers main(2, kFrames), extra(2, kFrames);
    AU::AudioUnitRenderActionFlags flags = 0;
    ASSERT_EQ(Render(0, 0.0, main, flags), AU::noErr);
    EXPECT_EQ(flags & AU::kAudioUnitRenderAction_OutputIsSilence, 0u);
    EXPECT_EQ(unit.Core().blocks, 1);
    EXPECT_FLOAT_EQ(main.samples[0][kFrames - 1], 0.25f) << "the input times the default gain of 1";
    EXPECT_FLOAT_EQ(main.samples[1][0], 0.25f);
    flags = 0;
    // Configuration 0 has no second bus, so element 1 is filled with zeros and flagged as silent,
    // and the call still succeeds.
    ASSERT_EQ(Render(1, 0.0, extra, flags), AU::noErr);
    EXPECT_EQ(unit.Core().blocks, 1) << "the same time stamp is the same cycle";
    EXPECT_NE(flags & AU::kAudioUnitRenderAction_OutputIsSilence, 0u);
    for (const auto& channel : extra.samples)
        for (float sample : channel)
            ASSERT_EQ(sample, 0.0f);
    flags = 0;
    // The next cycle starts 64 frames after the first at 0, and the new sample time makes the core
    // render again.
    ASSERT_EQ(Render(0, 64.0, main, flags), AU::noErr);
    EXPECT_EQ(unit.Core().blocks, 2);
}

// One core block serves both output elements here: the pull of the first renders both channels,
// and the pull of the second only fetches its own.
TEST(CAUPlugRenderTest, ASecondBusOfTheCycleGetsWhatTheFirstPullRendered)
{
    CUnit unit = CUnit::Open<&TwoConfigEntry>();
    AU::AudioStreamBasicDescription format{};
    // The format is read from the unit and only its channel count is changed, so the sample rate
    // and sample type stay ones that the unit accepts.
    ASSERT_EQ(unit.Get(AU::kAudioUnitProperty_StreamFormat, format, AU::kAudioUnitScope_Output, 0), AU::noErr);
    // One channel on each output element chooses the stereo input with two mono output buses.
    for (AU::AudioUnitElement e = 0; e < 2; ++e)
        ASSERT_EQ(unit.Set(AU::kAudioUnitProperty_StreamFormat, AU::WithChannels(format, 1), AU::kAudioUnitScope_Output, e),
                  AU::noErr);
    ASSERT_EQ(unit.Set(AU::kAudioUnitProperty_MaximumFramesPerSlice, uint32_t{64}), AU::noErr);
    float input = 0.25f;
    const AU::AURenderCallbackStruct callback{&ConstantInput, &input};
    ASSERT_EQ(unit.Set(AU::kAudioUnitProperty_SetRenderCallback, callback, AU::kAudioUnitScope_Input, 0), AU::noErr);
    ASSERT_EQ(unit.Plug().DispatchInitialize(), AU::noErr);
    // Two channels in and one on each output element fit only configuration 2. Configuration 1 has
    // the same two mono outputs but takes a single input channel.
    ASSERT_EQ(unit.Plug().GetSelectedConfiguration(), 2);
    CHostBuffers left(1, 64), right(1, 64);
    AU::AudioUnitRenderActionFlags flags = 0;
    // Both pulls use this one unchanged stamp, which makes them the same cycle.
    AU::AudioTimeStamp stamp{};
    ASSERT_EQ(unit.Plug().DispatchRender(&flags, &stamp, 0, 64, left.list), AU::noErr);
    ASSERT_EQ(unit.Plug().DispatchRender(&flags, &stamp, 1, 64, right.list), AU::noErr);
    EXPECT_EQ(unit.Core().blocks, 1);
    EXPECT_EQ(flags & AU::kAudioUnitRenderAction_OutputIsSilence, 0u);
    EXPECT_EQ(left.samples[0][63], 0.25f);
    EXPECT_EQ(right.samples[0][0], 0.25f) << "the core's second channel, rendered in the first pull";
    EXPECT_EQ(right.samples[0][63], 0.25f);
}

// Refused calls must not cost a core block, or the core would run ahead of what the host hears.
TEST_F(CRenderedUnit, RenderCallsAreCheckedBeforeTheCoreRuns)
{
    CHostBuffers main(2, kFrames);
    AU::AudioUnitRenderActionFlags flags = 0;
    AU::AudioTimeStamp stamp{};
    // 65 frames exceed the maximum of 64. The host's buffers hold 64 too, so the call has to fail
    // before anything is written.
    EXPECT_EQ(unit.Plug().DispatchRender(&flags, &stamp, 0, kFrames + 1, main.list), AU::kAudioUnitErr_TooManyFramesToProcess);
    // Elements 0 and 1 exist, so 2 is the first invalid one.
    EXPECT_EQ(unit.Plug().DispatchRender(&flags, &stamp, 2, kFrames, main.list), AU::kAudioUnitErr_InvalidElement);
    EXPECT_EQ(unit.Core().blocks, 0);
}

// MIDI sent between pulls waits until the next block, where the core gets it in the order of
// sending.
TEST_F(CRenderedUnit, MIDIReachesTheCoreWithItsOffsetsAndSysExInPiecesOfFour)
{
    CHostBuffers main(2, kFrames);
    AU::AudioUnitRenderActionFlags flags = 0;
    // Ten bytes become three messages, 4 + 4 + 2, and the last is filled up with two zeros so that
    // every piece has a size of 4.
    const uint8_t sysex[10] = {0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 0xF7};
    ASSERT_EQ(unit.Plug().DispatchSysEx(sysex, sizeof sysex), AU::noErr);
    ASSERT_EQ(unit.Plug().DispatchMIDIEvent(0x91, 60, 100, 17), AU::noErr);
    // A null pointer is answered without an error and adds nothing, so the core receives 3 pieces
    // and 1 note, 4 messages in all.
    EXPECT_EQ(unit.Plug().DispatchSysEx(nullptr, 4), AU::noErr);
    ASSERT_EQ(Render(0, 0.0, main, flags), AU::noErr);
    CWideFilter& core = unit.Core();
    ASSERT_EQ(core.receivedCount, 4);
    const uint8_t pieces[3][4] = {{0xF0, 1, 2, 3}, {4, 5, 6, 7}, {8, 0xF7, 0, 0}};
    for (int p = 0; p < 3; ++p) {
        ASSERT_EQ(core.received[p].GetSize(), 4);
        EXPECT_EQ(std::memcmp(core.received[p].GetData(), pieces[p], 4), 0) << "piece " << p;
        // SysEx is sent without an offset, so its pieces are placed at the start of the block,
        // while the note keeps its offset of 17 frames.
        EXPECT_EQ(core.received[p].GetTime(), 0.0);
    }
    EXPECT_EQ(core.received[3].GetData()[0], 0x91);
    EXPECT_EQ(core.received[3].GetTime(), 17.0);
}

// Reads what the core reports about itself through the unit's properties, after parameter writes
// and one rendered block, and then switches offline rendering.
TEST_F(CRenderedUnit, VersionLatencyTailAndOfflineRenderingFollowTheCore)
{
    AU::ComponentParameters call{};
    call.what = AU::kComponentVersionSelect;
    // Major 0 and minor 9 give 0x000900, packed like the numbers in the version tests.
    EXPECT_EQ(AU::DispatchComponentCall(call, unit.Plug()), 0x900) << "the test product's 0.9";
    int latencyNotices = 0;
    auto listener = [](void* count, AU::AudioUnit, AU::AudioUnitPropertyID, AU::AudioUnitScope, AU::AudioUnitElement) {
        ++*static_cast<int*>(count);
    };
    ASSERT_EQ(unit.Plug().DispatchAddPropertyListener(AU::kAudioUnitProperty_Latency, listener, &latencyNotices), AU::noErr);
    // "Latency" (0 to 8192 samples) is parameter 2, "Tail" (-1 to 100000) parameter 3.
    ASSERT_EQ(unit.Plug().DispatchSetParameter(2, AU::kAudioUnitScope_Global, 0, 0.5f, 0), AU::noErr);
    // The normalised 0 is the lower end of Tail's range, the plain value -1, which the unit has to
    // turn into a large number of seconds instead of a negative one.
    ASSERT_EQ(unit.Plug().DispatchSetParameter(3, AU::kAudioUnitScope_Global, 0, 0.0f, 0), AU::noErr);
    CHostBuffers main(2, kFrames);
    AU::AudioUnitRenderActionFlags flags = 0;
    ASSERT_EQ(Render(0, 0.0, main, flags), AU::noErr);
    double latency = 0, tail = 0;
    EXPECT_EQ(unit.Get(AU::kAudioUnitProperty_Latency, latency), AU::noErr);
    // Half of 8192 is 4096 samples, and the property is in seconds, so at 44100 Hz it is about
    // 0.093.
    EXPECT_DOUBLE_EQ(latency, 4096.0 / 44100.0);
    EXPECT_EQ(latencyNotices, 1);
    EXPECT_EQ(unit.Get(AU::kAudioUnitProperty_TailTime, tail), AU::noErr);
    EXPECT_EQ(tail, 86401.0) << "an endless tail";
    // The core may have been set up before this point, so the later checks count from here.
    const int setups = unit.Core().calls.setup;
    // Going offline changes how the core has to be prepared, so the unit sets it up once more
    // while staying initialised.
    EXPECT_EQ(unit.Set(AU::kAudioUnitProperty_OfflineRender, uint32_t{1}), AU::noErr);
    EXPECT_EQ(unit.Core().calls.setup, setups + 1);
    EXPECT_EQ(unit.Set(AU::kAudioUnitProperty_OfflineRender, uint32_t{1}), AU::noErr);
    EXPECT_EQ(unit.Core().calls.setup, setups + 1) << "the same value prepares nothing";
    EXPECT_TRUE(unit.Core().lastSetup.offline);
}

TEST(CAUPlugPropertiesTest, PresetsMIDIOutputAndTheGUIAddress)
{
    CUnit unit = CUnit::Open<&WideEntry>();
    CF::CFTypeRef presets = nullptr;
    ASSERT_EQ(unit.Get(AU::kAudioUnitProperty_FactoryPresets, presets), AU::noErr);
    auto* list = CF::CFCast<CF::CFArray>(presets);
    ASSERT_NE(list, nullptr);
    const long count = list->GetCount();
    CF::Release(presets);
    // Presets are numbered from 0, so the count itself is the first number out of range, even if
    // the list is empty.
    const AU::AUPreset beyond{static_cast<int32_t>(count), nullptr};
    EXPECT_EQ(unit.Set(AU::kAudioUnitProperty_PresentPreset, beyond), AU::kAudioUnitErr_InvalidProperty);
    const AU::AUMIDIOutputCallbackStruct callback{nullptr, nullptr};
    // Eight bytes are less than the struct's two pointers take in a 64-bit process, so the value
    // is refused before it is read.
    EXPECT_EQ(
        unit.Plug().DispatchSetProperty(AU::kAudioUnitProperty_MIDIOutputCallback, AU::kAudioUnitScope_Global, 0, &callback, 8),
        AU::kAudioUnitErr_InvalidParameter);
    // At full size a null callback is accepted.
    EXPECT_EQ(unit.Set(AU::kAudioUnitProperty_MIDIOutputCallback, callback), AU::noErr);
    CF::CFTypeRef names = nullptr;
    ASSERT_EQ(unit.Get(AU::kAudioUnitProperty_MIDIOutputCallbackInfo, names), AU::noErr);
    ASSERT_EQ(CF::CFCast<CF::CFArray>(names)->GetCount(), 1);
    EXPECT_EQ(CF::StringGetUTF8(static_cast<AU::CFStringRef>(CF::CFCast<CF::CFArray>(names)->GetAt(0))), "MIDI Out");
    CF::Release(names);
    // Starts as a non-null pointer, so that a null answer can be told from a variable that was
    // never written.
    void* gui = reinterpret_cast<void*>(1);
    EXPECT_EQ(unit.Get(CAUPlug::kPluginGUIProperty, gui), AU::noErr);
    EXPECT_EQ(gui, unit.Plug().GetInternals().GetCustomGUI());
    AU::AudioUnitCocoaViewInfo view{};
    EXPECT_EQ(unit.Get(AU::kAudioUnitProperty_CocoaUI, view), -43) << "no view in this build";
}

// An instrument with a single configuration can't adapt to the host, so other channel counts and
// element counts are refused.
TEST(CAUPlugFormatsTest, AnInstrumentWithOneConfigurationTakesOnlyExactFormats)
{
    AU::AudioComponentDescription instrument = kEffect;
    instrument.componentType = AU::FourCC("aumu");
    CUnit unit = CUnit::Open<&WideEntry>(instrument);
    CAUPlug& plug = unit.Plug();
    uint32_t size = 0;
    EXPECT_EQ(
        plug.DispatchGetPropertyInfo(AU::kAudioUnitProperty_SupportedNumChannels, AU::kAudioUnitScope_Global, 0, &size, nullptr),
        AU::kAudioUnitErr_InvalidProperty)
        << "an empty channel table";
    AU::AudioStreamBasicDescription format{};
    ASSERT_EQ(unit.Get(AU::kAudioUnitProperty_StreamFormat, format, AU::kAudioUnitScope_Input, 0), AU::noErr);
    EXPECT_EQ(format.mChannelsPerFrame, 2u);
    EXPECT_EQ(unit.Set(AU::kAudioUnitProperty_StreamFormat, AU::WithChannels(format, 1), AU::kAudioUnitScope_Input, 0),
              AU::kAudioUnitErr_FormatNotSupported);
    uint32_t count = 3;
    EXPECT_EQ(unit.Set(AU::kAudioUnitProperty_ElementCount, count, AU::kAudioUnitScope_Output),
              AU::kAudioUnitErr_PropertyNotWritable);
    EXPECT_EQ(plug.DispatchInitialize(), AU::noErr);
    // Four channels would not fit anyway, but an initialised unit refuses the write as such, with
    // a different code than for the wrong format above.
    EXPECT_EQ(unit.Set(AU::kAudioUnitProperty_StreamFormat, AU::WithChannels(format, 4), AU::kAudioUnitScope_Input, 0),
              AU::kAudioUnitErr_PropertyNotWritable)
        << "formats are frozen while initialised";
}

// A MIDI processor's core still has to run so that MIDI gets through, although its audio goes
// nowhere.
TEST(CAUPlugFormatsTest, AMIDIProcessorRunsTheCoreOnSilenceAndDiscardsItsAudio)
{
    AU::AudioComponentDescription processor = kEffect;
    processor.componentType = AU::FourCC("aumi");
    CUnit unit = CUnit::Open<&WideEntry>(processor);
    ASSERT_EQ(unit.Set(AU::kAudioUnitProperty_MaximumFramesPerSlice, uint32_t{64}), AU::noErr);
    float input = 0.5f;
    const AU::AURenderCallbackStruct callback{&ConstantInput, &input};
    ASSERT_EQ(unit.Set(AU::kAudioUnitProperty_SetRenderCallback, callback, AU::kAudioUnitScope_Input, 0), AU::noErr);
    ASSERT_EQ(unit.Plug().DispatchInitialize(), AU::noErr);
    // With the audio discarded, this event is what shows that the core ran: it can be received
    // only in a block.
    ASSERT_EQ(unit.Plug().DispatchMIDIEvent(0x90, 64, 90, 3), AU::noErr);
    CHostBuffers out(2, 64);
    AU::AudioUnitRenderActionFlags flags = 0;
    AU::AudioTimeStamp stamp{};
    ASSERT_EQ(unit.Plug().DispatchRender(&flags, &stamp, 0, 64, out.list), AU::noErr);
    EXPECT_EQ(unit.Core().receivedCount, 1) << "the core ran";
    // At the default gain of 1, the input and the core's output would both be 0.5, so this one
    // value catches either of them leaking through.
    for (const auto& channel : out.samples)
        for (float sample : channel)
            ASSERT_NE(sample, 0.5f) << "neither the input nor the core's audio reaches the host";
}

TEST(CAUPlugFormatsTest, ASideWithoutChannelsTakesTheOthersCountAndACoreWithoutOutputsPassesItsInputThrough)
{
    // This core has no inputs and two outputs, so its input element shows the 2 channels of the
    // other side instead of 0.
    CUnit generator = CUnit::Open<&ShapedEntry<0, 2>>();
    AU::AudioStreamBasicDescription format{};
    ASSERT_EQ(generator.Get(AU::kAudioUnitProperty_StreamFormat, format, AU::kAudioUnitScope_Input, 0), AU::noErr);
    EXPECT_EQ(format.mChannelsPerFrame, 2u);

    CUnit sink = CUnit::Open<&ShapedEntry<2, 0>>();
    ASSERT_EQ(sink.Get(AU::kAudioUnitProperty_StreamFormat, format, AU::kAudioUnitScope_Output, 0), AU::noErr);
    EXPECT_EQ(format.mChannelsPerFrame, 2u);
    ASSERT_EQ(sink.Set(AU::kAudioUnitProperty_MaximumFramesPerSlice, uint32_t{64}), AU::noErr);
    float input = 0.25f;
    const AU::AURenderCallbackStruct callback{&ConstantInput, &input};
    ASSERT_EQ(sink.Set(AU::kAudioUnitProperty_SetRenderCallback, callback, AU::kAudioUnitScope_Input, 0), AU::noErr);
    ASSERT_EQ(sink.Plug().DispatchInitialize(), AU::noErr);
    CHostBuffers out(2, 64);
    AU::AudioUnitRenderActionFlags flags = 0;
    AU::AudioTimeStamp stamp{};
    ASSERT_EQ(sink.Plug().DispatchRender(&flags, &stamp, 0, 64, out.list), AU::noErr);
    // The core has no output of its own, so the 0.25 can only be the input copied through, over
    // the 7 that the buffers started with.
    for (const auto& channel : out.samples)
        for (float sample : channel)
            ASSERT_EQ(sample, 0.25f);
}

TEST(CAUPlugLayoutTest, OnlyTheHostThatNeedsThemGetsChannelLayouts)
{
    // The name has to begin with "Live" in either case, and anything may follow it.
    for (const char* name : {"Live", "live 11", "Live Suite"})
        EXPECT_TRUE(CAUPlug::IsHostLive(name)) << name;
    // "alive" has the word in the wrong place and "Liv" is too short.
    for (const char* name : {"", "Logic", "alive", "Liv"})
        EXPECT_FALSE(CAUPlug::IsHostLive(name)) << name;
    EXPECT_FALSE(CAUPlug::IsHostLive(nullptr));
    // The test program is no such host: the base's elements keep no layouts.
    CUnit unit = CUnit::Open<&WideEntry>();
    uint32_t size = 0;
    // Without layouts the property doesn't exist at all, so a host gets an error and not an empty
    // list.
    EXPECT_EQ(unit.Plug().DispatchGetPropertyInfo(AU::kAudioUnitProperty_SupportedChannelLayoutTags, AU::kAudioUnitScope_Input, 0,
                                                  &size, nullptr),
              AU::kAudioUnitErr_InvalidProperty);
}

// Drives one element without a unit. The low 16 bits of a layout tag are its channel count, which
// must match that of the element's stream format.
TEST(CAUPlugLayoutTest, ALayoutElementOffersItsTagsAndKeepsALayoutOfItsChannelCount)
{
    const std::vector<AU::AudioChannelLayoutTag> tags{0};
    CAUPlugLayoutElement element(AU::MakeFloatFormat(48000.0, 2), tags);
    // Filled with 7, so that the 0 checked below must have been written by the element.
    AU::AudioChannelLayoutTag offered[2] = {7, 7};
    EXPECT_EQ(element.GetChannelLayoutTags(offered), 1u);
    EXPECT_EQ(offered[0], 0u);
    AU::AudioChannelLayout layout{};
    bool writable = false;
    EXPECT_EQ(element.GetAudioChannelLayout(&layout, writable), sizeof(AU::AudioChannelLayout));
    EXPECT_TRUE(writable);
    EXPECT_EQ(AU::ChannelLayoutTagChannels(layout.mChannelLayoutTag), 2u);
    AU::AudioChannelLayout mono{};
    // The low bits say 1 channel, which doesn't fit the element's 2, so the layout is refused. The
    // stereo tag below ends in 2 and is kept.
    mono.mChannelLayoutTag = (100u << 16) | 1;
    EXPECT_EQ(element.SetAudioChannelLayout(mono), AU::kAudioUnitErr_InvalidPropertyValue);
    AU::AudioChannelLayout stereo{};
    stereo.mChannelLayoutTag = (101u << 16) | 2;
    EXPECT_EQ(element.SetAudioChannelLayout(stereo), AU::noErr);
    EXPECT_EQ(element.GetAudioChannelLayout(&layout, writable), sizeof(AU::AudioChannelLayout));
    EXPECT_EQ(layout.mChannelLayoutTag, stereo.mChannelLayoutTag);
    // A new channel count makes a new layout.
    element.SetStreamFormat(AU::WithChannels(element.GetStreamFormat(), 6));
    (void)element.GetAudioChannelLayout(&layout, writable);
    // The stored stereo layout would describe the wrong number of channels after the change to 6,
    // so it has to be replaced.
    EXPECT_EQ(AU::ChannelLayoutTagChannels(layout.mChannelLayoutTag), 6u);
}

TEST(CAUPlugStateTest, TheExtensionsStateChangesHoldTheStateLock)
{
    CUnit unit = CUnit::Open<&WideEntry>();
    const uint32_t base = Vesk::Audio::Plugin::Identifiers::kAUExtensionBase;
    // Tries to begin a state change from a second thread and ends it at once if that worked, so
    // the probe leaves the lock as it found it. The join makes it safe to read the result.
    auto othersMayChange = [&] {
        bool began = false;
        std::thread other([&] {
            began = unit.Plug().GetInternals().TryBeginStateChange();
            if (began)
                unit.Plug().GetInternals().EndStateChange();
        });
        other.join();
        return began;
    };
    int32_t version = 0;
    ASSERT_EQ(unit.Get(base + 0, version), AU::noErr);
    EXPECT_EQ(version, 2);
    EXPECT_EQ(unit.Set(base + 1, int32_t{1}), AU::noErr);
    // A host counts its requests: begin 1, end 2, begin 3, end 4.
    EXPECT_EQ(unit.Set(base + 2, uint8_t{1}), AU::noErr);
    EXPECT_FALSE(othersMayChange());
    // The byte is a running count, not a switch: ending works with 2 and beginning again with 3.
    EXPECT_EQ(unit.Set(base + 3, uint8_t{2}), AU::noErr);
    EXPECT_TRUE(othersMayChange());
    EXPECT_EQ(unit.Set(base + 2, uint8_t{3}), AU::noErr);
    EXPECT_FALSE(othersMayChange());
    EXPECT_EQ(unit.Set(base + 3, uint8_t{4}), AU::noErr);
    EXPECT_TRUE(othersMayChange());
    uint32_t size = 0;
    AU::Boolean writable = 0;
    EXPECT_EQ(unit.Plug().DispatchGetPropertyInfo(base + 2, AU::kAudioUnitScope_Global, 0, &size, &writable), AU::noErr);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(writable, 1);
    EXPECT_EQ(unit.Set(base + 0, int32_t{2}), AU::kAudioUnitErr_PropertyNotWritable) << "the version is read only";
}

// The event's offset is added to the block's sample time in the stamp, so the host learns the
// exact frame of the message.
TEST_F(CRenderedUnit, TheCoresMIDIOutputReachesTheHostStampedWithTheBlocksSampleTime)
{
    struct CSent {
        double sampleTime = -1;
        uint32_t flags = 0;
        std::vector<uint8_t> bytes;
        int calls = 0;
    } sent;
    // The lambda captures nothing, so it converts to a plain callback, and the user pointer
    // carries the record. The stamp and the packets are copied because they belong to the caller.
    auto record = [](void* user, const AU::AudioTimeStamp* stamp, uint32_t output, const AU::MIDIPacketList* packets) {
        auto& into = *static_cast<CSent*>(user);
        ++into.calls;
        into.sampleTime = stamp->mSampleTime;
        into.flags = stamp->mFlags;
        // With another output or several packets the bytes stay empty, and the comparison at the
        // end fails.
        if (output == 0 && packets->numPackets == 1)
            into.bytes.assign(packets->packet[0].data, packets->packet[0].data + packets->packet[0].length);
        return AU::noErr;
    };
    const AU::AUMIDIOutputCallbackStruct callback{record, &sent};
    ASSERT_EQ(unit.Set(AU::kAudioUnitProperty_MIDIOutputCallback, callback), AU::noErr);
    ASSERT_EQ(unit.Plug().DispatchMIDIEvent(0x92, 61, 99, 17), AU::noErr);
    CHostBuffers main(2, kFrames);
    AU::AudioUnitRenderActionFlags flags = 0;
    ASSERT_EQ(Render(0, 128.0, main, flags), AU::noErr);
    ASSERT_EQ(sent.calls, 1) << "the test core sends its MIDI input back";
    // The block starts at 128 and the event lies 17 frames into it, so 128 + 17 = 145.
    EXPECT_EQ(sent.sampleTime, 145.0);
    EXPECT_EQ(sent.flags, AU::kAudioTimeStampSampleTimeValid);
    EXPECT_EQ(sent.bytes, (std::vector<uint8_t>{0x92, 61, 99}));
}

// The saved dictionary holds the value twice, in the base's "data" and in the core's state text.
// The first is left out when restoring, so only the second can bring the value over.
TEST(CAUPlugStateTest, AStateSavedByOneInstanceRestoresInAnother)
{
    CUnit first = CUnit::Open<&WideEntry>();
    CUnit second = CUnit::Open<&WideEntry>();
    ASSERT_EQ(first.Plug().DispatchSetParameter(1, AU::kAudioUnitScope_Global, 0, 0.75f, 0), AU::noErr);
    CF::CFTypeRef saved = nullptr;
    ASSERT_EQ(first.Get(AU::kAudioUnitProperty_ClassInfo, saved), AU::noErr);
    auto* dictionary = CF::CFCast<CF::CFDictionary>(saved);
    ASSERT_NE(dictionary, nullptr);
    for (const char* key : {"version", "type", "subtype", "manufacturer", "data", "name"})
        EXPECT_NE(dictionary->GetValue(key), nullptr) << key;
    auto* state = CF::CFCast<CF::CFData>(dictionary->GetValue(CAUPlug::kStateKey));
    ASSERT_NE(state, nullptr);
    const std::vector<uint8_t>& bytes = state->GetBytes();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), 0);
    // The first zero is also the last byte, so the text has no zero inside and can be read as a
    // plain string.
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(bytes.data())) + 1, bytes.size());
    // Without the base's parameter data, the value comes from the core's own state.
    auto* withoutData = new CF::CFDictionary;
    for (long i = 0; i < dictionary->GetCount(); ++i)
        if (CF::StringGetUTF8(dictionary->GetKeyAt(i)) != "data")
            withoutData->SetValue(dictionary->GetKeyAt(i), dictionary->GetValueAt(i));
    // Set passes the address of its argument, so the property needs a variable that holds a
    // CFTypeRef, not a dictionary pointer.
    CF::CFTypeRef list = withoutData;
    EXPECT_EQ(second.Set(AU::kAudioUnitProperty_ClassInfo, list), AU::noErr);
    // 0.75 of Gain's range up to 4 is 3.0.
    EXPECT_DOUBLE_EQ(second.Plug().GetCoreProcessor().GetAdapter(1).GetValue(), 3.0);
    CF::Release(withoutData);
    // The dictionary and the state text are parts of this object, so it is released last.
    CF::Release(saved);
}

TEST(CAUPlugStateTest, TheStateTextIsReadOnlyWithinItsLength)
{
    CUnit source = CUnit::Open<&WideEntry>();
    // The normalised 1.0 is 4.0 in the core. That differs from the default gain of 1, so a state
    // wrongly restored below would show.
    ASSERT_EQ(source.Plug().DispatchSetParameter(1, AU::kAudioUnitScope_Global, 0, 1.0f, 0), AU::noErr);
    CF::CFTypeRef saved = nullptr;
    ASSERT_EQ(source.Get(AU::kAudioUnitProperty_ClassInfo, saved), AU::noErr);
    auto* dictionary = CF::CFCast<CF::CFDictionary>(saved);
    const std::vector<uint8_t> text = CF::CFCast<CF::CFData>(dictionary->GetValue(CAUPlug::kStateKey))->GetBytes();
    // Without its zero, with a zero inside, and without the key at all: the base's part only.
    std::vector<uint8_t> unterminated(text.begin(), text.end() - 1);
    std::vector<uint8_t> cut = text;
    // The size stays the same, but the string now ends halfway, before its last byte.
    cut[cut.size() / 2] = 0;
    // The empty vector stands for a dictionary without the state key.
    for (const auto& bytes : {unterminated, cut, std::vector<uint8_t>{}}) {
        CUnit target = CUnit::Open<&WideEntry>();
        auto* copy = new CF::CFDictionary;
        // The "data" key is left out, so the base's parameter data can't change the gain either.
        for (const char* key : {"version", "type", "subtype", "manufacturer", "name"})
            copy->SetValue(key, dictionary->GetValue(key));
        if (!bytes.empty()) {
            auto* data = new CF::CFData(bytes);
            copy->SetValue(CAUPlug::kStateKey, data);
            // The dictionary keeps its own reference, so the one from `new` is given up here.
            CF::Release(data);
        }
        CF::CFTypeRef list = copy;
        // A state text that can't be used doesn't make the restore fail; the core simply keeps its
        // default gain of 1.0.
        EXPECT_EQ(target.Set(AU::kAudioUnitProperty_ClassInfo, list), AU::noErr);
        EXPECT_DOUBLE_EQ(target.Plug().GetCoreProcessor().GetAdapter(1).GetValue(), 1.0) << "the core keeps its state";
        CF::Release(copy);
    }
    CF::Release(saved);
}

} // namespace
} // namespace VeskExt::AUPlugin
