/*
 * Checks the plug-in's edit controller through the interfaces a host calls for parameters, MIDI
 * mapping, units and program lists. Each test builds its own fixture, so no state passes from one
 * to the next. The expected numbers rest on one identifier layout: the core's inputs, its outputs,
 * the factory preset, 16 program changes, then 130 controllers for each of 16 channels. A change
 * in the core's parameter counts therefore shifts the identifiers behind them.
 */
#include <gtest/gtest.h>

#include "audio/pluginhost/vst3/VST3Text.h"
#include "tests/plugins/vst3/VST3PlugTestFixture.h"

namespace VeskExt::VST3Plugin {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Testing::CPlugFixture;
using Vesk::Audio::VST3Host::Utf16FieldToUtf8;

// 40 input parameters ("Bypass" and 39 of the core) and 10 output parameters.
Testing::CCoreShape FortyAndTen()
{
    // The 36 comes on top of the four inputs of the default shape, so the inputs take identifiers
    // 0 to 39 and the outputs 40 to 49.
    return {36, 10, false};
}

TEST(CVST3ControllerTest, TheIdentifiersFollowTheCoreParametersAndEndWithTheMIDIControllers)
{
    CPlugFixture fixture(FortyAndTen());
    ASSERT_NE(fixture.controller, nullptr);
    IEditController& controller = *fixture.controller;
    // 40 inputs + 10 outputs + 1 factory preset + 16 program changes + 16 * 130 controllers =
    // 2147.
    EXPECT_EQ(controller.getParameterCount(), 2147);
    struct Row {
        int32 index;
        const char* title;
        const char* shortTitle;
        int32 flags;
        int32 steps;
        UnitID unit;
    };
    // Most rows sit at the edges of the ranges, where an offset that is one off shows: 50 lies
    // between the outputs and the program changes, 51 and 66 are the first and last of those, 67
    // and 2146 the first and last controllers. The short title is cut at eight characters, so
    // "OUT:Level" loses its last letter.
    const Row rows[] = {
        {0, "Bypass", "Bypass", ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, 1, 0},
        {1, "Gain", "Gain", ParameterInfo::kCanAutomate, 0, 0},
        {2, "Latency", "Latency", ParameterInfo::kCanAutomate, 8192, 0},
        {40, "OUT:Level", "OUT:Leve", ParameterInfo::kCanAutomate, 0, 0},
        {50, "Factory Preset", "Preset", ParameterInfo::kIsProgramChange, 0, 0},
        {51, "MIDI Program Change", "MIDI PC", ParameterInfo::kIsProgramChange | ParameterInfo::kIsList, 127, 1},
        {66, "MIDI Program Change", "MIDI PC", ParameterInfo::kIsProgramChange | ParameterInfo::kIsList, 127, 16},
        {67, "MIDI Controller", "MIDI", 0, 0, 0},
        {2146, "MIDI Controller", "MIDI", 0, 0, 0},
    };
    for (const Row& row : rows) {
        ParameterInfo info{};
        ASSERT_EQ(controller.getParameterInfo(row.index, info), kResultOk) << row.index;
        // Index and identifier coincide, which lets the tests use one number for both.
        EXPECT_EQ(info.id, static_cast<ParamID>(row.index));
        EXPECT_EQ(Utf16FieldToUtf8(info.title), row.title) << row.index;
        EXPECT_EQ(Utf16FieldToUtf8(info.shortTitle), row.shortTitle) << row.index;
        EXPECT_EQ(info.flags, row.flags) << row.index;
        EXPECT_EQ(info.stepCount, row.steps) << row.index;
        EXPECT_EQ(info.unitId, row.unit) << row.index;
        // A core parameter's default is where a fresh instance starts: a host that restores its
        // own copy of the defaults (as Ardour does when it reloads a project) keeps the sound.
        const bool core = row.index < 50;
        EXPECT_EQ(info.defaultNormalizedValue, core ? controller.getParamNormalized(info.id) : 0.0) << row.index;
    }
    ParameterInfo gain{};
    ASSERT_EQ(controller.getParameterInfo(1, gain), kResultOk);
    // Without this, the comparison in the loop would also hold if Gain's default and its current
    // value were both 0.
    EXPECT_GT(gain.defaultNormalizedValue, 0.0);
    ParameterInfo beyond{};
    // The count itself is one past the last identifier. The read further down has no result code
    // to fail with, so it answers 0.0.
    EXPECT_EQ(controller.getParameterInfo(2147, beyond), kResultFalse);
    EXPECT_EQ(controller.setParamNormalized(2147, 0.5), kResultFalse);
    EXPECT_EQ(controller.getParamNormalized(2147), 0.0);
}

TEST(CVST3ControllerTest, MIDIMappingLandsOnTheControllerParametersAndRefusesOutOfRange)
{
    CPlugFixture fixture(FortyAndTen());
    IMidiMapping* mapping = fixture.controller;
    ParamID id = 0;
    ASSERT_EQ(mapping->getMidiControllerAssignment(0, 2, 7, id), kResultOk);
    // 67 + 130 * 2 + 7 = 334: the first controller, two channels skipped, then the controller
    // number.
    EXPECT_EQ(id, 334u);
    ASSERT_EQ(mapping->getMidiControllerAssignment(0, 15, 129, id), kResultOk);
    EXPECT_EQ(id, 2146u);
    // Out-of-range channels and numbers would land on other channels' parameters.
    for (auto [channel, number] : {std::pair<int16, int16>{16, 0}, {0, 130}, {-1, 0}, {0, -1}}) {
        // A marker that a refused call must leave alone. Unchecked, channel 0 with number 130
        // would give 67 + 130 = 197, the first controller of channel 1.
        id = 77;
        EXPECT_EQ(mapping->getMidiControllerAssignment(0, channel, number, id), kResultFalse) << channel << " " << number;
        EXPECT_EQ(id, 77u);
    }
    // A controller parameter only keeps what the host sets.
    EXPECT_EQ(fixture.controller->setParamNormalized(334, 0.25), kResultOk);
    EXPECT_EQ(fixture.controller->getParamNormalized(334), 0.25);
    EXPECT_TRUE(fixture.handler.calls.empty());
}

TEST(CVST3ControllerTest, UnitsAndTheFactoryListDescribeTheProgramChanges)
{
    CPlugFixture fixture;
    IUnitInfo* units = fixture.controller;
    // The root unit and one unit for each of the 16 MIDI channels.
    EXPECT_EQ(units->getUnitCount(), 17);
    UnitInfo unit{};
    ASSERT_EQ(units->getUnitInfo(0, unit), kResultOk);
    EXPECT_EQ(unit.parentUnitId, kNoParentUnitId);
    EXPECT_EQ(unit.programListId, 0x66616374);
    EXPECT_EQ(Utf16FieldToUtf8(unit.name), "Main Unit");
    ASSERT_EQ(units->getUnitInfo(5, unit), kResultOk);
    EXPECT_EQ(unit.id, 5);
    EXPECT_EQ(unit.parentUnitId, 0);
    EXPECT_EQ(Utf16FieldToUtf8(unit.name), "MIDI Program Change");
    UnitID byBus = -1;
    ASSERT_EQ(units->getUnitByBus(kEvent, kInput, 0, 3, byBus), kResultOk);
    // Unit 0 is the root, so channel 3 belongs to unit 3 + 1.
    EXPECT_EQ(byBus, 4);
    ProgramListInfo list{};
    ASSERT_EQ(units->getProgramListInfo(0, list), kResultOk);
    EXPECT_EQ(Utf16FieldToUtf8(list.name), "Factory Presets");
    EXPECT_EQ(list.programCount, fixture.plug->GetInternals().GetPresets().GetCount());
    EXPECT_EQ(units->getProgramListInfo(1, list), kResultFalse);
    String128 name = {};
    EXPECT_EQ(units->getProgramName(1, 0, name), kResultFalse);
}

TEST(CVST3ControllerTest, TextsAndNormalisedValuesGoThroughTheParameter)
{
    CPlugFixture fixture;
    IEditController& controller = *fixture.controller;
    // "Gain" runs from 0 to 4.
    EXPECT_DOUBLE_EQ(controller.normalizedParamToPlain(1, 0.5), 2.0);
    EXPECT_DOUBLE_EQ(controller.plainParamToNormalized(1, 1.0), 0.25);
    // The program-change parameters count programs in 127 steps.
    EXPECT_DOUBLE_EQ(controller.normalizedParamToPlain(4 + 1 + 1, 10.0 / 127.0), 10.0);
    String128 text = {};
    ASSERT_EQ(controller.getParamStringByValue(1, 0.5, text), kResultOk);
    ParamValue back = -1.0;
    ASSERT_EQ(controller.getParamValueByString(1, text, back), kResultOk);
    // The value went through text and back, so it is compared with a tolerance.
    EXPECT_NEAR(back, 0.5, 1e-6);
    String128 nonsense = {u'x', u'y', 0};
    EXPECT_EQ(controller.getParamValueByString(1, nonsense, back), kResultFalse);
    // Identifiers 0 to 3 are the inputs and 4 the output in the default shape, so 5 is the factory
    // preset, which gives no text.
    EXPECT_EQ(controller.getParamStringByValue(5, 0.5, text), kResultFalse);
}

} // namespace
} // namespace VeskExt::VST3Plugin
