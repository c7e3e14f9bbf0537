/*
 * Checks a record of GUI connections: what its getters give when nothing is connected, and what
 * Assign takes over from another record. Pointers are told apart by address alone, so no real
 * meter, engine or command is built.
 */
#include "audio/plugin/CGUIConnections.h"

#include <gtest/gtest.h>

#include <string>

namespace Vesk::Audio::Plugin {
namespace {

TEST(GUIConnections, EmptyRecordAndNullSourceGiveTheDefaults)
{
    CGUIConnections record;
    int marker = 0;
    // The address of a local int is enough for a non-null pointer, since it is compared but not
    // followed.
    record.latency = reinterpret_cast<const Core::TIConstValue<int>*>(&marker);
    record.SetFormatName("VST3");
    // A null source is allowed and resets the record: the latency pointer and the format name set
    // just before are gone afterwards.
    record.Assign(nullptr);
    EXPECT_EQ(record.GetLatency(), nullptr);
    EXPECT_EQ(record.GetCpuMeter(), nullptr);
    EXPECT_EQ(record.GetHistoryManager(), nullptr);
    EXPECT_STREQ(record.GetFormatName(), "");
    const CPluginGUIOptions options = record.GetOptions();
    EXPECT_EQ(options.saveEnabled, 1);
    EXPECT_EQ(options.undoHistorySize, 128);
    EXPECT_EQ(options.skinSelection, 1);
    EXPECT_EQ(options.factoryPresetsMode, 2);
    EXPECT_EQ(options.coreFlags[0], 0);
    EXPECT_EQ(options.coreFlags[1], 1);
    EXPECT_EQ(options.coreFlags[2], 0);
    EXPECT_EQ(options.coreFlags[3], 1);
    EXPECT_EQ(options.coreValue, 0);
    EXPECT_EQ(options.coreFlag, 0);
    EXPECT_EQ(options.handler, nullptr);
}

TEST(GUIConnections, AssignCopiesEveryGetterAndCutsTheFormatName)
{
    CGUIConnections source;
    int markers[4] = {};
    source.latency = reinterpret_cast<const Core::TIConstValue<int>*>(&markers[0]);
    source.cpuMeter = reinterpret_cast<ICpuMeter*>(&markers[1]);
    source.engineControl = reinterpret_cast<IAudioEngineControl*>(&markers[2]);
    source.guiTick = reinterpret_cast<Core::ICommand*>(&markers[3]);
    source.options.skinSelection = 0;
    source.instanceName = "kept out";
    const std::string longName(300, 'f');
    source.SetFormatName(longName.c_str());
    // A format name keeps at most 255 characters, so of the 300 given the last 45 are dropped.
    EXPECT_EQ(std::string(source.GetFormatName()), longName.substr(0, 255));

    CGUIConnections copy;
    copy.Assign(&source);
    EXPECT_EQ(copy.GetLatency(), source.latency);
    EXPECT_EQ(copy.GetCpuMeter(), source.cpuMeter);
    EXPECT_EQ(copy.GetEngineControl(), source.engineControl);
    // The idle command is the guiTick entry of the source under another name.
    EXPECT_EQ(copy.GetIdleCommand(), source.guiTick);
    EXPECT_EQ(copy.GetOptions().skinSelection, 0);
    EXPECT_EQ(std::string(copy.GetFormatName()).size(), 255u);
    // The core's own entries are not part of the interface.
    EXPECT_EQ(copy.instanceName, nullptr);
}

} // namespace
} // namespace Vesk::Audio::Plugin
