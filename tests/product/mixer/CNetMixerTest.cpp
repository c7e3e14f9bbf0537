// The network mixer's published vocabulary: every top-level parameter at its fixed index (the
// table below is written out by hand, so a change of order anywhere in the graph shows), the
// busses' default ports and nickname, and the slot list's layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/filters/CircularBufferFilter.h"
#include "audio/midi/CMIDIRouter.h"
#include "audio/midi/CMIDIRoutingTable.h"
#include "audio/pluginhost/common/CParamsMappingTable.h"
#include "audio/pluginhost/common/HostedPluginSlot.h"
#include "framework/datamodel/objects/CLogPositionMapper.h"
#include "framework/datamodel/objects/CMTCaptureParam.h"
#include "product/mixer/CCustomLumbraFilterChain.h"
#include "product/mixer/CLumbraSubMixer.h"
#include "product/mixer/CNetMixer.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/plugin/CFakeHostedPlugin.h"

using PluginsFilters::CNetMixer;

namespace {

std::vector<std::string> ExpectedTopLevelNames()
{
    std::vector<std::string> names = {"Spillover", "Multicore", "Inputs"};
    for (int n = 1; n <= 8; ++n) {
        const std::string p = "IN" + std::to_string(n) + " ";
        for (const char* k : {"Channels", "Input 0", "Input 1", "Trim", "Bypass 1", "Bypass 2", "Bypass 3", "Bypass 4", "Arm",
                              "Pan", "Gain", "Mute", "Solo", "Reserved"})
            names.push_back(p + k);
    }
    for (const char* k : {"Self Trim", "Self Arm", "Self Bypass 1", "Self Bypass 2", "Self Bypass 3", "Self Bypass 4", "Self Pan",
                          "Self Gain", "Self Mute", "Self Solo", "Self Reserved", "Resampling", "Busses"})
        names.push_back(k);
    for (int n = 1; n <= 7; ++n) {
        const std::string p = "B" + std::to_string(n) + " ";
        for (const char* k : {"Scope",    "Send",       "Send Port",  "Send Packet",    "Compression",   "Receive",
                              "Rcv Port", "Rcv Buffer", "Drift Comp", "Dropouts Reset", "uPnP Redirect", "Send Clock",
                              "Trim",     "Arm",        "Bypass 1",   "Bypass 2",       "Bypass 3",      "Bypass 4",
                              "Pan",      "Gain",       "Mute",       "Solo",           "Send Multi Ch"})
            names.push_back(p + k);
    }
    for (const char* k :
         {"Master Bypass 1", "Master Bypass 2", "Master Bypass 3", "Master Bypass 4", "Spread", "Master Gain", "Mute", "Limiter"})
        names.push_back(k);
    for (int i = 1; i <= 40; ++i)
        names.push_back(std::string("Control ") + (i < 10 ? "0" : "") + std::to_string(i));
    for (const char* k : {"Aux", "Aux Bypass 1", "Aux Bypass 2", "Aux Bypass 3", "Aux Bypass 4", "Aux Spread", "Aux Gain",
                          "Aux Mute", "Aux Limiter", "Aux Arm"})
        names.push_back(k);
    for (int n = 1; n <= 8; ++n) {
        names.push_back("IN" + std::to_string(n) + "->Me");
        names.push_back("IN" + std::to_string(n) + "->Others");
    }
    for (int n = 1; n <= 8; ++n) {
        names.push_back("B" + std::to_string(n) + "->Master");
        names.push_back("B" + std::to_string(n) + "->Aux");
    }
    names.push_back("Master Clock");
    names.push_back("Latency Comp");
    for (int n = 1; n <= 8; ++n)
        names.push_back("IN" + std::to_string(n) + " Timing");
    return names;
}

class NetMixerFixture : public testing::Test {
protected:
    NetMixerFixture() : m_documents("XDG_DOCUMENTS_DIR", m_folder.GetPath().c_str()), mixer(false, 4, 2) {}

    int Find(const std::string& name) const
    {
        const auto& params = mixer.GetInputParamsInfo();
        for (int i = 0; i < params.GetCount(); ++i)
            if (name == params.GetAt(i).GetName())
                return i;
        return -1;
    }

    Vesk::TestSupport::CTempFolder m_folder;
    Vesk::TestSupport::CScopedEnvironment m_documents;
    CNetMixer mixer;
};

TEST_F(NetMixerFixture, TopLevelParametersKeepTheirIndices)
{
    const std::vector<std::string> expected = ExpectedTopLevelNames();
    ASSERT_EQ(expected.size(), 389u);
    const auto& params = mixer.GetInputParamsInfo();
    ASSERT_GT(params.GetCount(), 389);
    for (int i = 0; i < 389; ++i)
        EXPECT_EQ(params.GetAt(i).GetName(), expected[static_cast<size_t>(i)]) << "index " << i;
    EXPECT_STREQ(params.GetAt(389).GetName(), "B1-1 Trim");
    EXPECT_EQ(params.GetCount(), 389 + 7 * 8 * 11);
    EXPECT_STREQ(params.GetAt(params.GetCount() - 1).GetName(), "B7-8 Reserved");
    EXPECT_EQ(mixer.GetIndices().busStride, 23);
    EXPECT_EQ(mixer.GetIndices().firstSubMixerParam, 389);
}

// The controls' descriptions are the same in every mixer and never written: two mixers read
// one set of their metadata items, which stays for the other when one goes.
TEST(NetMixer, ControlsOfTwoMixersReadOneSetOfMetadataItems)
{
    using Vesk::DataModel::IConstCaptureParam;
    using Vesk::DataModel::IConstCaptureString;
    using Vesk::DataModel::Objects::IConstParamInfo;
    using Vesk::DataModel::Objects::ReadItem;
    struct SControl {
        std::string name;
        const void* displayName = nullptr;
        std::string displayText;
        double defaultMax = -1;
    };
    const auto read = [](const CNetMixer& mixer) {
        std::vector<SControl> controls;
        const auto& params = mixer.GetInputParamsInfo();
        for (int32_t i = 0; i < CNetMixer::kControls; ++i) {
            const IConstParamInfo& record = params.GetAt(mixer.GetIndices().firstControl + i);
            SControl control;
            control.name = record.GetName();
            const auto* metadata = record.GetFactory();
            if (metadata != nullptr) {
                (void)ReadItem<IConstCaptureString>(*metadata, "display_name", [&](const IConstCaptureString& item) {
                    control.displayName = &item;
                    control.displayText = item.GetValue();
                });
                (void)ReadItem<IConstCaptureParam>(*metadata, "default_value", [&](const IConstCaptureParam& item) {
                    control.defaultMax = item.GetInfo().GetMax();
                });
            }
            controls.push_back(control);
        }
        return controls;
    };
    auto first = std::make_unique<CNetMixer>(false, 4, 2);
    const CNetMixer second(false, 4, 2);
    const std::vector<SControl> firstControls = read(*first);
    const std::vector<SControl> secondControls = read(second);
    for (int32_t i = 0; i < CNetMixer::kControls; ++i) {
        const SControl& a = firstControls[static_cast<size_t>(i)];
        const SControl& b = secondControls[static_cast<size_t>(i)];
        SCOPED_TRACE(a.name);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.displayText, a.name);
        EXPECT_EQ(a.defaultMax, 100.0);
        ASSERT_NE(a.displayName, nullptr);
        EXPECT_EQ(a.displayName, b.displayName) << "each mixer made its own items";
    }
    first.reset();
    const std::vector<SControl> after = read(second);
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].displayText, secondControls[i].displayText);
        EXPECT_EQ(after[i].defaultMax, 100.0);
    }
}

TEST_F(NetMixerFixture, BussesListenAndSendOnTheirOwnPorts)
{
    const auto& params = mixer.GetInputParamsInfo();
    for (int n = 1; n <= 7; ++n) {
        const std::string p = "B" + std::to_string(n) + " ";
        for (const char* port : {"Send Port", "Rcv Port"}) {
            const int index = Find(p + port);
            ASSERT_GE(index, 0) << p << port;
            EXPECT_EQ(params.GetAt(index).GetDefault(), 8000.0 + 10.0 * n) << p << port;
        }
        EXPECT_EQ(params.GetAt(Find(p + "Scope")).GetDefault(), 2.0);
        EXPECT_EQ(params.GetAt(Find(p + "Drift Comp")).GetDefault(), 1.0);
    }
    EXPECT_EQ(params.GetAt(Find("Busses")).GetDefault(), 2.0);
    EXPECT_EQ(params.GetAt(Find("Limiter")).GetDefault(), 1.0);
    EXPECT_EQ(params.GetAt(Find("Master Clock")).GetMin(), -2.0);
}

TEST_F(NetMixerFixture, NicknameIsSharedByEveryBus)
{
    const auto& strings = mixer.GetInputStringsInfo();
    int nicknames = 0;
    for (int i = 0; i < strings.GetCount(); ++i) {
        if (std::string(strings.GetAt(i).GetName()) == "Nickname") {
            ++nicknames;
            EXPECT_STREQ(strings.GetAt(i).GetDefault(), "YOUR NAME");
        }
    }
    EXPECT_EQ(nicknames, 1);
}

TEST_F(NetMixerFixture, EveryBusPublishesItsReceivedChannelNamesNamedAfterTheSendingStrips)
{
    const auto& infos = mixer.GetOutputStringsInfo();
    (void)mixer.UpdateOutputData();
    for (int n = 1; n <= 7; ++n) {
        for (int strip = 1; strip <= 8; ++strip) {
            const std::string name = "B" + std::to_string(n) + " Ch" + std::to_string(2 * strip - 1) + " Name";
            int found = -1;
            for (int i = 0; i < infos.GetCount() && found < 0; ++i)
                found = name == infos.GetAt(i).GetName() ? i : -1;
            ASSERT_GE(found, 0) << name;
            const std::string expected = "IN " + std::to_string(strip);
            EXPECT_EQ(infos.GetAt(found).GetDefault(), expected) << name;
            const char* value = mixer.GetOutputStringsValues().GetAt(found);
            EXPECT_EQ(std::string(value ? value : ""), expected) << name;
        }
    }
}

// Stereo busses on every configuration: inputs pair by pair, outputs "Master" then "Aux"; the
// main configuration carries the widest lists and the default is one pair each way.
TEST(NetMixer, ConfigurationsCarryStereoBussesNamedMasterAndAux)
{
    Vesk::TestSupport::CTempFolder folder;
    Vesk::TestSupport::CScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.GetPath().c_str());
    CNetMixer mixer(true, 16, 2);
    const auto& info = mixer.GetProcessInfo();
    auto busses = [](const Vesk::Containers::IConstVector<Vesk::Audio::DSP::IBusInfo>& list) {
        std::vector<std::tuple<std::string, int, int>> result;
        for (int i = 0; i < list.GetCount(); ++i)
            result.emplace_back(list.GetAt(i).GetName(), list.GetAt(i).GetFirstChannel(), list.GetAt(i).GetChannelsCount());
        return result;
    };
    using Busses = std::vector<std::tuple<std::string, int, int>>;
    const Busses masterOnly = {{"Master", 0, 2}};
    const Busses masterAux = {{"Master", 0, 2}, {"Aux", 2, 2}};

    EXPECT_STREQ(info.GetName(), "Main");
    EXPECT_EQ(info.GetInputs().GetCount(), 16);
    EXPECT_EQ(info.GetOutputs().GetCount(), 4);
    EXPECT_EQ(busses(info.GetOutputBusses()), masterAux);
    const Busses mainInputs = busses(info.GetInputBusses());
    ASSERT_EQ(mainInputs.size(), 8u);
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(std::get<1>(mainInputs[size_t(j)]), 2 * j);
        EXPECT_EQ(std::get<2>(mainInputs[size_t(j)]), 2);
    }

    const auto& list = info.GetIOConfigurations();
    ASSERT_EQ(list.GetCount(), 16);
    EXPECT_EQ(info.GetDefaultIOConfigurationIndex(), 0);
    for (int k = 0; k < list.GetCount(); ++k) {
        const auto& entry = list.GetAt(k);
        const int inputs = 2 * (k % 8 + 1);
        const int outputs = 2 * (k / 8 + 1);
        SCOPED_TRACE(k);
        EXPECT_EQ(entry.GetInputs().GetCount(), inputs);
        EXPECT_EQ(entry.GetOutputs().GetCount(), outputs);
        EXPECT_EQ(entry.GetInputBusses().GetCount(), inputs / 2);
        EXPECT_EQ(busses(entry.GetOutputBusses()), outputs == 2 ? masterOnly : masterAux);
    }
}

TEST_F(NetMixerFixture, SlotListRunsStripsSelfBussesMasterHolderAuxSubMixers)
{
    ASSERT_EQ(mixer.GetSlotsCount(), 73 + 7 * 32);
    std::set<const void*> distinct;
    for (int i = 0; i < mixer.GetSlotsCount(); ++i) {
        ASSERT_NE(mixer.GetSlot(i), nullptr) << i;
        distinct.insert(mixer.GetSlot(i));
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(mixer.GetSlotsCount()));
    // Each strip, Self, bus, master and aux chain exposes its slots as custom properties in the
    // same order, with the "Self" holder between the master's and the aux's.
    const auto& properties = mixer.GetInputCustomPropertiesInfo();
    std::vector<std::string> names;
    for (int i = 0; i < properties.GetCount(); ++i)
        names.emplace_back(properties.GetAt(i).GetName());
    ASSERT_GE(names.size(), 3u);
    EXPECT_NE(std::find(names.begin(), names.end(), "Params Map"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "MIDI Map"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Self"), names.end());
    // Every slot is published, so that a skin can fill it: the strips', the maps and Self, master's
    // and aux's first (as presets have always stored them), then the busses' received channels,
    // then Self's and the busses' own.
    ASSERT_EQ(names.size(), static_cast<size_t>(32 + 3 + 8 + 7 * 32 + 4 + 7 * 4));
    const std::pair<size_t, const char*> published[] = {
        {0, "IN1 Plugin 1"},    {31, "IN8 Plugin 4"},  {32, "Params Map"},    {35, "Master Plugin 1"}, {42, "Aux Plugin 4"},
        {43, "B1-1 Plugin 1"},  {74, "B1-8 Plugin 4"}, {75, "B2-1 Plugin 1"}, {266, "B7-8 Plugin 4"},  {267, "Self Plugin 1"},
        {270, "Self Plugin 4"}, {271, "B1 Plugin 1"},  {298, "B7 Plugin 4"}};
    for (const auto& [index, name] : published)
        EXPECT_EQ(names[index], name) << index;
}

TEST(NetMixer, AFourChannelPluginMixerStillHasEightStripsPickingAnyInput)
{
    Vesk::TestSupport::CTempFolder folder;
    Vesk::TestSupport::CScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.GetPath().c_str());
    CNetMixer mixer(false, 4, 2);
    const auto& params = mixer.GetInputParamsInfo();
    for (int n = 1; n <= 8; ++n) {
        const auto& input = params.GetAt(3 + 14 * (n - 1) + 1);
        EXPECT_EQ(input.GetMax(), 3.0) << n;
        EXPECT_EQ(input.GetMin(), -1.0) << n;
    }
    EXPECT_EQ(mixer.GetRecorder(16), nullptr);
    CNetMixer standalone(true, 16, 2);
    EXPECT_NE(standalone.GetRecorder(16), nullptr);
}

// The first input strip reaches the master output through the local mix, Self and the master.
TEST_F(NetMixerFixture, FirstStripIsHeardOnTheMaster)
{
    constexpr int kBlock = 64;
    mixer.Setup(StripFilterTest::MakeSetup(kBlock), 48000.0);
    Vesk::Audio::DSP::CFilterProperties values;
    values.InitFromFilterDefaults(mixer);
    for (int kind : {Vesk::Audio::DSP::kStringsKind, Vesk::Audio::DSP::kCustomPropertiesKind})
        for (int i = 0; i < values.GetDirtyFlags(kind).GetCount(); ++i)
            values.GetDirtyFlags(kind).GetAt(i).ClearDirty();
    mixer.SetInputProperties(values);
    const int inputs = mixer.GetCurrentIOConfiguration().GetInputs().GetCount();
    const int outputs = mixer.GetCurrentIOConfiguration().GetOutputs().GetCount();
    StripFilterTest::Block block(inputs, outputs, kBlock);
    for (auto& channel : block.in)
        channel.assign(kBlock, 0.1f);
    float heard = 0.0f;
    for (int b = 0; b < 100 && heard == 0.0f; ++b) {
        block.ResetOutputs();
        mixer.Process(block.data);
        heard = block.out[0][kBlock - 1];
    }
    EXPECT_GT(heard, 0.0f);
    EXPECT_LT(heard, 1.0f);
}

// Drives the mixer's parameters by name, as the plug-in core hands them over.
class NetMixerControl : public NetMixerFixture {
protected:
    NetMixerControl()
    {
        mixer.Setup(StripFilterTest::MakeSetup(64), 48000.0);
        values.InitFromFilterDefaults(mixer);
        Settle();
        mixer.SetInputProperties(values);
        values.ClearDirtyFlags();
    }
    void Settle()
    {
        for (int kind : {Vesk::Audio::DSP::kStringsKind, Vesk::Audio::DSP::kCustomPropertiesKind})
            for (int i = 0; i < values.GetDirtyFlags(kind).GetCount(); ++i)
                values.GetDirtyFlags(kind).GetAt(i).ClearDirty();
    }
    void Set(const std::string& name, double value)
    {
        const int index = Find(name);
        ASSERT_GE(index, 0) << name;
        values.GetParamsValues().SetAt(index, value);
        values.GetDirtyFlags(Vesk::Audio::DSP::kParamsKind).GetAt(index).SetDirty();
    }
    void Apply()
    {
        mixer.SetInputProperties(values);
        values.ClearDirtyFlags();
    }
    // Whether a section forces child param of its child to 1 (muted) rather than following.
    static bool Forced(Vesk::Audio::DSP::CAggregateFilter& section, int child, int param, double value = 1.0)
    {
        const auto& mapper = section.GetItem(child).paramMappers[static_cast<size_t>(param)];
        return mapper.scale == 0.0 && mapper.offset == value;
    }

    Vesk::Audio::DSP::CFilterProperties values;
};

TEST_F(NetMixerControl, StripSoloMutesOnlyTheOtherActiveStrips)
{
    auto& strips = *mixer.GetStripsSection();
    const int mute = mixer.GetIndices().stripMute;
    Set("Inputs", 3);
    Set("IN2 Solo", 1);
    Apply();
    EXPECT_EQ(mixer.GetActiveStrips(), 3);
    EXPECT_TRUE(Forced(strips, 0, mute));
    EXPECT_FALSE(Forced(strips, 1, mute));
    EXPECT_TRUE(Forced(strips, 2, mute));
    Set("IN2 Solo", 0);
    Set("IN5 Solo", 1);
    Apply();
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(Forced(strips, k, mute)) << "a solo beyond Inputs mutes nothing: strip " << k;
}

TEST_F(NetMixerControl, BusSoloCoversSelfAndTheActiveBusses)
{
    auto& busses = *mixer.GetBussesSection();
    Set("Busses", 4);
    Set("B2 Solo", 1);
    Apply();
    EXPECT_TRUE(Forced(busses, 0, mixer.GetSelfMuteIndex()));
    EXPECT_TRUE(Forced(busses, 1, mixer.GetBusMuteIndex()));
    EXPECT_FALSE(Forced(busses, 2, mixer.GetBusMuteIndex()));
    EXPECT_TRUE(Forced(busses, 3, mixer.GetBusMuteIndex()));
    Set("B2 Solo", 0);
    Set("Self Solo", 1);
    Apply();
    EXPECT_FALSE(Forced(busses, 0, mixer.GetSelfMuteIndex()));
    EXPECT_TRUE(Forced(busses, 2, mixer.GetBusMuteIndex()));
}

TEST_F(NetMixerControl, LoweringBussesStopsTheOthersAndEmptiesTheirSubMixers)
{
    auto& busses = *mixer.GetBussesSection();
    Set("Busses", 8);
    Apply();
    ASSERT_EQ(mixer.GetActiveBusses(), 7);
    mixer.GetBus(4)->GetSubMixer()->SetActiveCount(3);
    for (int bus = 1; bus <= 7; ++bus)
        ASSERT_FALSE(Forced(busses, bus, 1, 0.0)) << bus;
    Set("Busses", 2);
    Apply();
    EXPECT_EQ(mixer.GetActiveBusses(), 1);
    EXPECT_FALSE(Forced(busses, 1, 1, 0.0));
    for (int bus = 2; bus <= 7; ++bus) {
        EXPECT_TRUE(Forced(busses, bus, 1, 0.0)) << "send of B" << bus;
        EXPECT_TRUE(Forced(busses, bus, 6, 0.0)) << "receive of B" << bus;
    }
    EXPECT_EQ(mixer.GetBus(4)->GetSubMixer()->GetActiveCount(), 0);
}

TEST_F(NetMixerControl, TimingSwitchesDecideSyncedAndLive)
{
    Set("Inputs", 2);
    Set("IN1 Timing", 1);
    Apply();
    EXPECT_TRUE(mixer.IsAnySynced());
    EXPECT_TRUE(mixer.IsAnyLive());
    Set("IN2 Timing", 1);
    Apply();
    EXPECT_FALSE(mixer.IsAnyLive());
    Set("Master Clock", 9);
    Apply();
    EXPECT_EQ(mixer.GetMasterClock(), 6) << "a choice from host state is held within the busses";
}

// A "MIDI Map" in which strip 1's first slot sends on port 3 and strip 3's first slot listens
// to it: with "Multicore" on, strip 3 waits for strip 1 from the block in which the sections
// have their room for workers (a worker makes it once "Multicore" is on); other strips do not.
TEST_F(NetMixerControl, MIDIMapOrdersStripsThatFeedEachOther)
{
    using Vesk::Audio::MIDI::CMIDIRoutingTable;
    CMIDIRoutingTable table;
    ASSERT_TRUE(table.AddConnection(CMIDIRoutingTable::MIDIConnection(1, 0, 0, 3)));
    ASSERT_TRUE(table.AddConnection(CMIDIRoutingTable::MIDIConnection(0, 3, 1, 8)));
    // And a strip of B2's sub-mixer sends on port 4, which Self's first slot listens to.
    ASSERT_TRUE(table.AddConnection(CMIDIRoutingTable::MIDIConnection(1, CNetMixer::kFirstSubMixerSlot + 32 + 6, 0, 4)));
    ASSERT_TRUE(table.AddConnection(CMIDIRoutingTable::MIDIConnection(0, 4, 1, 32)));
    const int map = mixer.GetIndices().midiMap;
    auto* item = Vesk::Audio::DSP::CFilterProperties::NewPropertyValue(table);
    values.GetCustomPropertiesValues().SetAt(map, item);
    item->Release();
    values.GetDirtyFlags(Vesk::Audio::DSP::kCustomPropertiesKind).GetAt(map).SetDirty();
    Set("Inputs", 8);
    Set("Multicore", 1);
    Apply();
    StripFilterTest::Block block(4, 4, 64);
    auto& strips = *mixer.GetStripsSection();
    EXPECT_FALSE(strips.HasMultiCoreRoom());
    std::size_t allocations = 0;
    EXPECT_TRUE(Vesk::TestSupport::WaitFor([&] {
        Vesk::TestSupport::CAllocationCounter counter;
        mixer.Process(block.data);
        allocations += counter.GetCount() + counter.GetFreeCount();
        return strips.HasMultiCoreRoom() && strips.multiCore;
    }));
    EXPECT_EQ(allocations, 0u);
    EXPECT_FALSE(strips.AddChildDependency(2, 0)) << "strip 1 already runs before strip 3";
    EXPECT_TRUE(strips.AddChildDependency(3, 1));
    auto& busses = *mixer.GetBussesSection();
    EXPECT_FALSE(busses.AddChildDependency(2, 0)) << "Self already runs before B2";
    EXPECT_TRUE(busses.AddChildDependency(3, 1));
}

// The strips' router clients hold no room to assemble a slot's input; a "MIDI Map" that needs it
// (two ports into one slot) takes effect once a worker has given them the room, and the blocks
// meanwhile allocate nothing.
TEST_F(NetMixerControl, AMIDIMapThatAssemblesSlotInputsTakesEffectOnceTheStripsHaveRoom)
{
    using Vesk::Audio::MIDI::CMIDIRoutingTable;
    EXPECT_FALSE(mixer.GetRouter().ClientsHaveRoom());
    CMIDIRoutingTable table;
    ASSERT_TRUE(table.AddConnection(CMIDIRoutingTable::MIDIConnection(0, 3, 1, 8)));
    ASSERT_TRUE(table.AddConnection(CMIDIRoutingTable::MIDIConnection(0, 4, 1, 8)));
    const int map = mixer.GetIndices().midiMap;
    auto* item = Vesk::Audio::DSP::CFilterProperties::NewPropertyValue(table);
    values.GetCustomPropertiesValues().SetAt(map, item);
    item->Release();
    values.GetDirtyFlags(Vesk::Audio::DSP::kCustomPropertiesKind).GetAt(map).SetDirty();
    std::size_t allocations = 0;
    {
        Vesk::TestSupport::CAllocationCounter counter;
        Apply();
        allocations += counter.GetCount() + counter.GetFreeCount();
    }
    StripFilterTest::Block block(4, 4, 64);
    EXPECT_TRUE(Vesk::TestSupport::WaitFor([&] {
        Vesk::TestSupport::CAllocationCounter counter;
        mixer.Process(block.data);
        allocations += counter.GetCount() + counter.GetFreeCount();
        const auto* used = mixer.GetRouter().GetRoutingTable();
        return used != nullptr && used->AssemblesSlotInput();
    }));
    EXPECT_TRUE(mixer.GetRouter().ClientsHaveRoom());
    EXPECT_EQ(allocations, 0u);
}

// Before every block the active strips' timing delays are sized for the network latency (at
// least 1024 samples) plus one block; the inactive ones keep their size. The rings have room,
// from the set-up on, for the shortest delay, so the sizing never allocates.
TEST_F(NetMixerControl, ActiveStripsTimingDelaysAreSizedBeforeEachBlock)
{
    Set("Inputs", 3);
    Apply();
    const int32_t before = mixer.GetStripDelay(5)->GetRings()[0].GetSize();
    StripFilterTest::Block block(4, 4, 64);
    {
        Vesk::TestSupport::CAllocationCounter counter;
        mixer.Process(block.data);
        EXPECT_EQ(counter.GetCount(), 0u);
    }
    const int32_t wanted = std::max(1024, mixer.GetStripsSection()->GetLatency()) + 64;
    for (int k = 0; k < CNetMixer::kStrips; ++k) {
        for (const auto& ring : mixer.GetStripDelay(k)->GetRings()) {
            EXPECT_EQ(ring.GetSize(), k < 3 ? Vesk::Core::TCircularBuffer<float>::RoundSize(wanted) : before) << k;
            EXPECT_LT(ring.GetCapacity(), 4096) << k;
        }
        EXPECT_FALSE(mixer.GetStripDelay(k)->WantsRoom()) << k;
    }
}

// A strip whose plug-in brings latency beyond the timing delays' room: the blocks go on within
// the room while a worker makes more, which the next blocks take over; the delays then fit the
// latency, and no block allocates. So do the strips section's alignment rings. An offline block
// grows them at once.
TEST_F(NetMixerControl, TimingDelaysGrowOffTheAudioThreadForALongerLatency)
{
    Set("Inputs", 2);
    Apply();
    StripFilterTest::Block block(4, 4, 64);
    mixer.Process(block.data);
    const int32_t first = mixer.GetStripDelay(0)->GetRings()[0].GetCapacity();
    // The strips section's latency (its longest strip, IN2 with the plug-in) is what the
    // delays follow.
    auto plugin = std::make_shared<Vesk::TestSupport::CFakeAudioPlugin>(2, 2);
    plugin->processor.latency = 6000;
    auto load = [&](Vesk::Audio::DSP::PropertyValueItem* item) {
        constexpr int kIn2FirstSlot = 4;
        values.GetCustomPropertiesValues().SetAt(kIn2FirstSlot, item);
        if (item)
            item->Release();
        values.GetDirtyFlags(Vesk::Audio::DSP::kCustomPropertiesKind).GetAt(kIn2FirstSlot).SetDirty();
        Apply();
    };
    mixer.Setup(StripFilterTest::MakeSetup(64), 48000.0);
    load(Vesk::TestSupport::CFakeSlotValue(plugin).NewItem());
    // The plug-in sizes its own delay in its first block.
    mixer.Process(block.data);
    ASSERT_EQ(mixer.GetStripsSection()->GetLatency(), 6000);
    EXPECT_LT(mixer.GetStripDelay(1)->GetRings()[0].GetCapacity(), 4096);
    const int32_t wanted = Vesk::Core::TCircularBuffer<float>::RoundSize(6000 + 64);
    auto grown = [&](int32_t size) {
        for (int k = 0; k < 2; ++k)
            if (mixer.GetStripDelay(k)->GetRings()[0].GetSize() != size)
                return false;
        return true;
    };
    // The strips section aligns the other strips to IN2 once a worker has made their rings.
    auto& strips = *mixer.GetStripsSection();
    std::size_t allocations = 0;
    EXPECT_TRUE(Vesk::TestSupport::WaitFor([&] {
        {
            Vesk::TestSupport::CAllocationCounter counter;
            mixer.Process(block.data);
            allocations += counter.GetCount() + counter.GetFreeCount();
        }
        return grown(wanted) && !strips.WantsLatencyRoom();
    }));
    EXPECT_GT(mixer.GetStripDelay(1)->GetRings()[0].GetCapacity(), first);
    EXPECT_EQ(allocations, 0u);

    // Offline: a longer latency grows the delays within the block.
    plugin->processor.latency = 20000;
    Vesk::Audio::DSP::CProcessData offline = block.data;
    offline.offline = true;
    mixer.Process(offline);
    mixer.Process(offline); // the first block reports the plug-in's new latency
    EXPECT_TRUE(grown(Vesk::Core::TCircularBuffer<float>::RoundSize(20000 + 64)));
    mixer.Process(offline); // the section's new target reaches its strips
    EXPECT_FALSE(strips.WantsLatencyRoom());
    load(nullptr);
}

// The mixer lets go of a "MIDI Map" or "Params Map" value when a new one arrives; when it held
// the last reference, the value is freed on a worker thread, not on the thread that applies
// the properties and runs the blocks.
struct FreedValues {
    std::thread::id blockThread = std::this_thread::get_id();
    std::atomic<int> onBlockThread{0};
    std::atomic<int> elsewhere{0};
};

class CCountedRoutingTable : public Vesk::Audio::MIDI::CMIDIRoutingTable {
public:
    explicit CCountedRoutingTable(FreedValues& freed) : m_freed(freed) {}
    CCountedRoutingTable(const CCountedRoutingTable& other) = default;
    ~CCountedRoutingTable() override
    {
        (std::this_thread::get_id() == m_freed.blockThread ? m_freed.onBlockThread : m_freed.elsewhere)++;
    }
    Vesk::DataModel::Objects::IDynamicPropertyValue* Clone() const override { return new CCountedRoutingTable(*this); }

private:
    FreedValues& m_freed;
};

TEST_F(NetMixerControl, MapsLetGoOfAreFreedOffTheBlockThread)
{
    constexpr int kSwaps = 4;
    FreedValues freed;
    using Vesk::Audio::DSP::CFilterProperties;
    std::vector<Vesk::Audio::DSP::PropertyValueItem*> routing, params;
    {
        const CCountedRoutingTable table(freed);
        const Vesk::Audio::PluginHost::CParamsMappingTable map(CNetMixer::kControls);
        for (int i = 0; i < kSwaps; ++i) {
            routing.push_back(CFilterProperties::NewPropertyValue(table));
            params.push_back(CFilterProperties::NewPropertyValue(map));
        }
    }
    freed.onBlockThread = 0;
    auto use = [&](int i) {
        const bool none = i >= kSwaps;
        for (auto [index, item] : {std::pair{mixer.GetIndices().midiMap, none ? nullptr : routing[static_cast<size_t>(i)]},
                                   std::pair{mixer.GetIndices().paramsMap, none ? nullptr : params[static_cast<size_t>(i)]}}) {
            values.GetCustomPropertiesValues().SetAt(index, item); // the set holds it now
            if (item)
                item->Release();
            values.GetDirtyFlags(Vesk::Audio::DSP::kCustomPropertiesKind).GetAt(index).SetDirty();
        }
        Apply();
    };
    use(0);
    std::size_t frees = 0;
    {
        Vesk::TestSupport::CAllocationCounter counter;
        for (int i = 1; i < kSwaps; ++i)
            use(i); // the set lets go of value i - 1, then the mixer drops its last reference
        frees = counter.GetFreeCount();
    }
    EXPECT_EQ(frees, 0u);
    use(kSwaps); // no maps: the last ones go as well, before `freed` does
    EXPECT_TRUE(Vesk::TestSupport::WaitFor([&] { return freed.elsewhere.load() == kSwaps; }));
    EXPECT_EQ(freed.onBlockThread.load(), 0);
}

// A hosted plug-in that publishes three parameters: "Lin" 0..10 (linear), "Freq" 20..20000
// (logarithmic positions) and "Amount" 0..1.
class CPublishedParamsPlugin : public Vesk::TestSupport::CFakeAudioPlugin {
public:
    using CParams = Vesk::Audio::Plugin::IAudioProcessor::CParamsVector;
    using CParam = Vesk::DataModel::TICaptureObject<double, Vesk::DataModel::Objects::IConstParamInfo>;

    CPublishedParamsPlugin() : CFakeAudioPlugin(2, 2)
    {
        using namespace Vesk::DataModel::Objects;
        published.Add(CParamInfo(kParamContinuous, "Lin", "", "", nullptr, 0.0, 10.0, 0.0));
        published.Add(CParamInfo(kParamContinuous, "Freq", "Hz", "", nullptr, 20.0, 20000.0, 20.0,
                                 new CLogPositionMapper(kParamContinuous, 20.0, 20000.0)));
        published.Add(CParamInfo(kParamContinuous, "Amount", "", "", nullptr, 0.0, 1.0, 0.0));
    }
    Vesk::Audio::Plugin::IAudioProcessor* GetProcessor() override { return &published; }

    class CProcessor : public Vesk::TestSupport::CFakeAudioProcessor {
    public:
        CProcessor() : CFakeAudioProcessor(2, 2, 0) {}
        CParams* GetParams() override { return &m_vector; }
        const CParams* GetParams() const override { return &m_vector; }
        void Add(const Vesk::DataModel::Objects::CParamInfo& info)
        {
            m_params.push_back(std::make_unique<Vesk::DataModel::Objects::CMTCaptureParam>());
            m_params.back()->GetInfoRecord() = info;
            untouched[m_params.size() - 1] = info.GetMin() + 0.125 * (info.GetMax() - info.GetMin());
            m_params.back()->SetValue(untouched[m_params.size() - 1]);
        }
        // Where each parameter starts.
        std::array<double, 3> untouched{};
        Vesk::DataModel::Objects::CMTCaptureParam& Param(int index) { return *m_params[static_cast<size_t>(index)]; }

    private:
        class CVector : public CParams {
        public:
            explicit CVector(CProcessor& owner) : m_owner(owner) {}
            int GetCount() const override { return static_cast<int>(m_owner.m_params.size()); }
            const CParam& GetAt(int index) const override { return *m_owner.m_params[static_cast<size_t>(index)]; }
            CParam& GetAt(int index) override { return *m_owner.m_params[static_cast<size_t>(index)]; }

        private:
            CProcessor& m_owner;
        };
        std::vector<std::unique_ptr<Vesk::DataModel::Objects::CMTCaptureParam>> m_params;
        CVector m_vector{*this};
    };

    CProcessor published;
};

// One target of a map entry: control entry, slot, parameter, position range.
struct MacroTarget {
    int control;
    int slot;
    int param;
    double min;
    double max;
};

// Macro controls drive the parameters of a plug-in loaded into slot kSlot (slot kEmptySlot has
// none) through the "Params Map" custom property.
class NetMixerMacros : public NetMixerControl {
protected:
    static constexpr int kSlot = 5;
    static constexpr int kEmptySlot = 6;

    NetMixerMacros()
    {
        Vesk::TestSupport::CFakeSlotValue value(plugin);
        auto* item = value.NewItem();
        mixer.GetSlot(kSlot)->Attach(item);
        item->Release();
    }
    ~NetMixerMacros() override { mixer.GetSlot(kSlot)->Unload(); }

    void SetMap(const Vesk::DataModel::Objects::IDynamicPropertyValue* value)
    {
        const int map = mixer.GetIndices().paramsMap;
        auto* item = value ? Vesk::Audio::DSP::CFilterProperties::NewPropertyValue(*value) : nullptr;
        values.GetCustomPropertiesValues().SetAt(map, item);
        if (item)
            item->Release();
        values.GetDirtyFlags(Vesk::Audio::DSP::kCustomPropertiesKind).GetAt(map).SetDirty();
    }
    void SetMap(const std::vector<MacroTarget>& targets, int entries = CNetMixer::kControls)
    {
        Vesk::Audio::PluginHost::CParamsMappingTable table(entries);
        for (const MacroTarget& t : targets) {
            auto& slot = table.GetSlot(t.control);
            slot.Add(t.slot, t.param);
            slot[slot.GetCount() - 1].min = t.min;
            slot[slot.GetCount() - 1].max = t.max;
        }
        SetMap(&table);
    }
    void SetControl(int control, double value)
    {
        const int index = mixer.GetIndices().firstControl + control;
        values.GetParamsValues().SetAt(index, value);
        values.GetDirtyFlags(Vesk::Audio::DSP::kParamsKind).GetAt(index).SetDirty();
    }
    double Param(int index) { return plugin->published.Param(index).GetValue(); }
    double Untouched(int index) const { return plugin->published.untouched[static_cast<size_t>(index)]; }
    void Restore()
    {
        for (int p = 0; p < 3; ++p)
            plugin->published.Param(p).SetValue(Untouched(p));
    }

    std::shared_ptr<CPublishedParamsPlugin> plugin = std::make_shared<CPublishedParamsPlugin>();
};

TEST_F(NetMixerMacros, ControlsReachTheirTargetsThroughEachParametersPositions)
{
    constexpr double kSame = -1.0; // the parameter keeps its starting value
    struct Case {
        const char* what;
        MacroTarget target;
        double control;
        std::array<double, 3> expected;
    };
    const Case cases[] = {
        {"linear, part of the range", {0, kSlot, 0, 0.2, 0.6}, 50.0, {4.0, kSame, kSame}},
        {"logarithmic positions", {1, kSlot, 1, 0.0, 1.0}, 50.0, {kSame, std::sqrt(20.0 * 20000.0), kSame}},
        {"reversed range", {2, kSlot, 0, 1.0, 0.0}, 25.0, {7.5, kSame, kSame}},
        {"the fortieth control", {39, kSlot, 2, 0.0, 0.5}, 100.0, {kSame, kSame, 0.5}},
        {"a control beyond its range is held in it", {3, kSlot, 2, 0.0, 1.0}, 250.0, {kSame, kSame, 1.0}},
    };
    for (const Case& c : cases) {
        Restore();
        SetMap({c.target});
        SetControl(c.target.control, c.control);
        Apply();
        for (int p = 0; p < 3; ++p) {
            const double expected = c.expected[static_cast<size_t>(p)];
            EXPECT_NEAR(Param(p), expected == kSame ? Untouched(p) : expected, 1e-6) << c.what << ", parameter " << p;
        }
    }
}

TEST_F(NetMixerMacros, OnlyAChangedControlMovesItsTargetsAndANewMapRetargets)
{
    SetMap({{0, kSlot, 0, 0.0, 1.0}, {0, kSlot, 2, 0.0, 1.0}, {1, kSlot, 1, 0.0, 1.0}});
    SetControl(0, 30.0);
    Apply();
    EXPECT_NEAR(Param(0), 3.0, 1e-9) << "one control drives every target of its entry";
    EXPECT_NEAR(Param(2), 0.3, 1e-9);
    EXPECT_EQ(Param(1), Untouched(1)) << "an unchanged control moves nothing";

    SetMap({{0, kSlot, 2, 0.0, 0.5}});
    Apply();
    EXPECT_NEAR(Param(2), 0.3, 1e-9) << "a new map alone moves nothing";
    SetControl(0, 80.0);
    Apply();
    EXPECT_NEAR(Param(2), 0.4, 1e-9);
    EXPECT_NEAR(Param(0), 3.0, 1e-9) << "a target left out of the new map stays";

    plugin->published.Param(2).BeginCapture();
    SetControl(0, 20.0);
    Apply();
    EXPECT_NEAR(Param(2), 0.4, 1e-9) << "a parameter the user is editing stays under the user's hand";
    plugin->published.Param(2).EndCapture();
    SetControl(0, 40.0);
    Apply();
    EXPECT_NEAR(Param(2), 0.2, 1e-9);

    SetMap(nullptr);
    SetControl(0, 100.0);
    Apply();
    EXPECT_NEAR(Param(2), 0.2, 1e-9) << "without a map the controls move nothing";
}

// Maps come from presets and host state: whatever they name, a control change moves nothing it
// should not and never reaches outside the slot list or a plug-in's parameters. A valid target
// after an invalid one in the same entry still moves.
TEST_F(NetMixerMacros, MapsNamingWhatDoesNotExistMoveNothing)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr int kBig = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        std::vector<MacroTarget> targets;
        int entries;
    };
    const Case cases[] = {
        {"an empty map", {}, 0},
        {"a negative slot", {{0, -1, 0, 0.0, 1.0}}, CNetMixer::kControls},
        {"a slot beyond the list", {{0, kBig, 0, 0.0, 1.0}}, CNetMixer::kControls},
        {"a slot without a plug-in", {{0, kEmptySlot, 0, 0.0, 1.0}}, CNetMixer::kControls},
        {"a negative parameter", {{0, kSlot, -1, 0.0, 1.0}}, CNetMixer::kControls},
        {"the parameter count", {{0, kSlot, 3, 0.0, 1.0}}, CNetMixer::kControls},
        {"a huge parameter", {{0, kSlot, kBig, 0.0, 1.0}}, CNetMixer::kControls},
        {"a bound that is no number", {{0, kSlot, 0, kNaN, 1.0}}, CNetMixer::kControls},
        {"an entry past the fortieth", {{40, kSlot, 0, 0.0, 1.0}, {4000, kSlot, 0, 0.0, 1.0}}, 4001},
    };
    for (const Case& c : cases) {
        SetMap(c.targets, c.entries);
        for (int control = 0; control < CNetMixer::kControls; ++control)
            SetControl(control, 50.0 + control);
        Set("Aux", 1.0); // the parameter right after the fortieth control changes as well
        Apply();
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(Param(p), Untouched(p)) << c.what << ", parameter " << p;
    }
    SetMap({{0, kEmptySlot, 0, 0.0, 1.0}, {0, kSlot, 9, 0.0, 1.0}, {0, kSlot, 1, 0.0, 1.0}});
    SetControl(0, 100.0);
    Apply();
    EXPECT_NEAR(Param(1), 20000.0, 1e-6);

    const Vesk::Audio::MIDI::CMIDIRoutingTable notAMap;
    SetMap(&notAMap);
    SetControl(0, 0.0);
    Apply();
    EXPECT_NEAR(Param(1), 20000.0, 1e-6) << "a value of another kind is no map";
}

// The mixer's own per-block work (its steering of the graph on every change, the latency
// distribution, multi-core planning and MIDI delivery) allocates nothing.
// The leaves take their short named locks: each recorder its hand-over lock, each receive
// filter at most four (server, state buffer, latency, buffered count), each send filter its
// hand-over lock.
TEST_F(NetMixerFixture, BlocksWithSteeringChangesAllocateNothing)
{
    constexpr int kBlock = 64;
    Vesk::Audio::DSP::CProcessSetup setup = StripFilterTest::MakeSetup(kBlock);
    setup.reserveCount = 2;
    mixer.Setup(setup, 48000.0);
    Vesk::Audio::DSP::CFilterProperties values;
    values.InitFromFilterDefaults(mixer);
    for (int kind : {Vesk::Audio::DSP::kStringsKind, Vesk::Audio::DSP::kCustomPropertiesKind})
        for (int i = 0; i < values.GetDirtyFlags(kind).GetCount(); ++i)
            values.GetDirtyFlags(kind).GetAt(i).ClearDirty();
    // Macro controls move a plug-in's parameter in a slot the blocks do not run (an inactive
    // sub-mixer strip's), past targets that do not exist.
    auto plugin = std::make_shared<CPublishedParamsPlugin>();
    auto* slotValue = Vesk::TestSupport::CFakeSlotValue(plugin).NewItem();
    mixer.GetSlot(CNetMixer::kFirstSubMixerSlot)->Attach(slotValue);
    slotValue->Release();
    Vesk::Audio::PluginHost::CParamsMappingTable table(CNetMixer::kControls);
    table.GetSlot(0).Add(-1, 0);
    table.GetSlot(0).Add(0, 0);
    table.GetSlot(0).Add(CNetMixer::kFirstSubMixerSlot, 7);
    table.GetSlot(0).Add(CNetMixer::kFirstSubMixerSlot, 1);
    table.GetSlot(39).Add(CNetMixer::kFirstSubMixerSlot, 0);
    auto* map = Vesk::Audio::DSP::CFilterProperties::NewPropertyValue(table);
    values.GetCustomPropertiesValues().SetAt(mixer.GetIndices().paramsMap, map);
    map->Release();
    values.GetDirtyFlags(Vesk::Audio::DSP::kCustomPropertiesKind).GetAt(mixer.GetIndices().paramsMap).SetDirty();
    mixer.SetInputProperties(values);
    Vesk::Audio::DSP::CFilterPropertiesVariations changes;
    changes.SetupForFilter(mixer, 2);
    for (int i = 0; i < values.GetParamsValues().GetCount(); ++i) {
        changes.GetStart().GetParamsValues().SetAt(i, values.GetParamsValues().GetAt(i));
        changes.GetEnd().GetParamsValues().SetAt(i, values.GetParamsValues().GetAt(i));
    }
    const int inputs = mixer.GetCurrentIOConfiguration().GetInputs().GetCount();
    const int outputs = mixer.GetCurrentIOConfiguration().GetOutputs().GetCount();
    StripFilterTest::Block block(inputs, outputs, kBlock);
    block.FillSines();
    const std::vector<std::pair<std::string, std::vector<double>>> steering = {
        {"Inputs", {8, 3}},           {"Busses", {8, 2}},       {"IN2 Solo", {1, 0}},      {"B1 Solo", {0, 1}},
        {"IN1 Timing", {1, 0}},       {"Latency Comp", {1, 0}}, {"Multicore", {1, 0}},     {"Master Clock", {0, -2}},
        {"B1 Send Multi Ch", {1, 0}}, {"Aux", {1, 0}},          {"B1 Send Clock", {1, 3}}, {"Control 01", {20, 70}},
        {"Control 40", {90, 10}}};
    auto block_ = [&](int b) {
        for (const auto& [name, choices] : steering) {
            const int index = Find(name);
            changes.GetEnd().GetParamsValues().SetAt(index, choices[static_cast<size_t>(b % 2)]);
            changes.GetEnd().GetDirtyFlags(Vesk::Audio::DSP::kParamsKind).GetAt(index).SetDirty();
        }
        changes.ComputeRamps(kBlock, nullptr, nullptr);
        Vesk::Audio::DSP::CProcessData data = block.data;
        data.variations = &changes;
        mixer.Process(data);
        changes.Commit(true);
    };
    // "Multicore" on has the sections' room for workers made by a worker meanwhile (the last
    // sub-mixer's room is made last); two blocks more grow what first use sizes (the synced
    // parts' delays).
    const auto& lastSubMixer = *mixer.GetBus(CNetMixer::kBusses - 1)->GetSubMixer();
    EXPECT_TRUE(Vesk::TestSupport::WaitFor([&] {
        block_(0);
        block_(1);
        return lastSubMixer.HasMultiCoreRoom();
    }));
    block_(0);
    block_(1);
    Vesk::TestSupport::CAllocationCounter counter;
    for (int b = 0; b < 6; ++b)
        block_(b);
    EXPECT_EQ(counter.GetCount(), 0u);
    EXPECT_EQ(counter.GetFreeCount(), 0u);
    EXPECT_NEAR(plugin->published.Param(1).GetValue(), std::pow(1000.0, 0.7) * 20.0, 1e-6) << "the last block moved it";
    // With "Multicore" on, each section's join may sleep once its spin runs out (a loaded
    // machine): at most once a block for each of the three sections and seven sub-mixers.
    EXPECT_LE(counter.GetWaitCount(), 6u * 10u);
    constexpr std::size_t kRecorders = 17;
    constexpr std::size_t kLocksPerBlock = kRecorders + 7 * 4 + 7;
    // A join that sleeps takes its event's lock first: one more lock for each wait. And when the
    // workers are busy (a loaded machine) the calling thread runs a section's task itself, taking
    // that task's lock: at most once per section in each of the three blocks with "Multicore" on.
    constexpr std::size_t kSections = 3 + 7;
    EXPECT_LE(counter.GetLockCount(), 6 * kLocksPerBlock + counter.GetWaitCount() + 3 * kSections);
    mixer.GetSlot(CNetMixer::kFirstSubMixerSlot)->Unload();
}

} // namespace
