#include "audio/dsp/core/IOConfigurationSelection.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/IFilter.h"

using namespace Vesk::Audio::DSP;

namespace {

const CBusInfo kStereo[] = {CBusInfo("Main", 0, 2)};
const CBusInfo kStereoSC[] = {CBusInfo("Main", 0, 2), CBusInfo("Side Chain", 0, 2)};
const CBusInfo kStereoAux[] = {CBusInfo("Main", 0, 2), CBusInfo("Aux", 0, 2)};

// A plug-in declaring "Stereo", "Stereo SC", "Stereo Aux" and "Stereo Aux SC", main 4 x 4.
CProcessInfo BusLayouts()
{
    const CIOConfiguration list[] = {
        CIOConfiguration(2, 2, "Stereo", nullptr, nullptr, 1, 1, kStereo, kStereo),
        CIOConfiguration(4, 2, "Stereo SC", nullptr, nullptr, 2, 1, kStereoSC, kStereo),
        CIOConfiguration(2, 4, "Stereo Aux", nullptr, nullptr, 1, 2, kStereo, kStereoAux),
        CIOConfiguration(4, 4, "Stereo Aux SC", nullptr, nullptr, 2, 2, kStereoSC, kStereoAux),
    };
    return CProcessInfo(4, list, 0);
}

} // namespace

TEST(IOConfigurationSelectionTest, FindBestIndexTable)
{
    const CProcessInfo channels2 = CProcessInfo::CreateForChannels(2);
    const CProcessInfo steps = CProcessInfo::CreateInSteps(4, 4, 2); // 2x2, 4x2, 2x4, 4x4
    const CProcessInfo busLayouts = BusLayouts();
    const CIOConfiguration oneByOne[] = {CIOConfiguration(1, 1)};
    const CProcessInfo wideMain = [&] {
        // Main 2x2 over a list of [1x1]: built from the interface of a record with that shape.
        CProcessInfo p = CProcessInfo::CreateForChannels(2);
        CProcessInfo listOnly(1, oneByOne, -1);
        struct View : IProcessInfo {
            const CProcessInfo& main;
            const CProcessInfo& list;
            View(const CProcessInfo& m, const CProcessInfo& l) : main(m), list(l) {}
            const char* GetName() const override { return main.GetName(); }
            const char* GetDescription() const override { return main.GetDescription(); }
            const Vesk::Runtime::IClonableNamedObjectsFactory* GetFactory() const override { return nullptr; }
            Vesk::Core::IEventProvider& GetEventProvider() const override { return main.GetEventProvider(); }
            const Vesk::Containers::IVector<IInputInfo>& GetInputs() const override { return main.GetInputs(); }
            const Vesk::Containers::IVector<IOutputInfo>& GetOutputs() const override { return main.GetOutputs(); }
            const Vesk::Containers::IVector<IBusInfo>& GetInputBusses() const override { return main.GetInputBusses(); }
            const Vesk::Containers::IVector<IBusInfo>& GetOutputBusses() const override { return main.GetOutputBusses(); }
            const Vesk::Containers::IVector<IIOConfiguration>& GetIOConfigurations() const override
            {
                return list.GetIOConfigurations();
            }
            int32_t GetDefaultIOConfigurationIndex() const override { return -1; }
        };
        return CProcessInfo(View(p, listOnly));
    }();
    const CProcessInfo noList(2, 2);

    const struct {
        const char* what;
        const CProcessInfo& info;
        int inputs, outputs, inputBusses, outputBusses;
        int expected;
    } cases[] = {
        {"exact", channels2, 2, 2, 0, 0, 1},
        {"exact small", channels2, 1, 1, 0, 0, 0},
        {"clamped to main", channels2, 5, 5, 0, 0, 1},
        {"only one carries the outputs", channels2, 1, 2, 0, 0, 1},
        {"all channels", channels2, -1, -1, 0, 0, 1},
        {"smallest surplus", channels2, 0, 0, 0, 0, 0},
        {"clamped (3, 1) to (2, 1)", channels2, 3, 1, 0, 0, 1},
        {"empty list", noList, 2, 2, 0, 0, -1},
        {"empty list, all", noList, -1, -1, 1, 1, -1},
        {"nothing fits", wideMain, 2, 2, 0, 0, -1},
        {"steps: 2x4 exact", steps, 2, 4, 0, 0, 2},
        {"steps: 3x3 takes 4x4", steps, 3, 3, 0, 0, 3},
        {"steps: 1x3 takes 2x4", steps, 1, 3, 0, 0, 2},
        // Bus requests decide between layouts of equal channels.
        {"busses: stereo", busLayouts, 2, 2, 1, 1, 0},
        {"busses: side chain exact", busLayouts, 4, 2, 2, 1, 1},
        {"busses: aux exact", busLayouts, 2, 4, 1, 2, 2},
        {"busses: all channels, any bus", busLayouts, -1, -1, 0, 0, 3},
        {"busses: all channels, two each", busLayouts, -1, -1, 2, 2, 3},
        // 2x2 with 2 input busses: no exact entry; the smallest surplus wins whatever the busses.
        {"busses: surplus before busses", busLayouts, 2, 2, 2, 1, 0},
        // 3x2: Stereo SC has surplus 1 and is the only one of that surplus.
        {"busses: 3x2", busLayouts, 3, 2, 2, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindBestIOConfigurationIndex(c.info, c.inputs, c.outputs, c.inputBusses, c.outputBusses), c.expected);
    }
}

// Among entries of equal surplus, the one closer to the requested bus counts wins, and one with
// fewer busses than asked on a side loses to the starting best.
TEST(IOConfigurationSelectionTest, BusTieBreak)
{
    const CBusInfo mono[] = {CBusInfo("A", 0, 1), CBusInfo("B", 0, 1), CBusInfo("C", 0, 1), CBusInfo("D", 0, 1)};
    const CIOConfiguration list[] = {
        CIOConfiguration(4, 4, "one bus"),
        CIOConfiguration(4, 4, "four busses", nullptr, nullptr, 4, 4, mono, mono),
        CIOConfiguration(4, 4, "two busses", nullptr, nullptr, 2, 2, kStereoSC, kStereoAux),
    };
    const CProcessInfo info(3, list, -1);
    // (4, 4) asking for 2 + 2 busses: the exact third entry.
    EXPECT_EQ(FindBestIOConfigurationIndex(info, 4, 4, 2, 2), 2);
    // Asking for 3 + 3: all three carry 4x4 exactly; the first (fewer busses than asked) becomes
    // the best, the second (more busses, closer) replaces it, the third (fewer again) may not.
    EXPECT_EQ(FindBestIOConfigurationIndex(info, 4, 4, 3, 3), 1);
    // Asking for 1 + 1: exact first.
    EXPECT_EQ(FindBestIOConfigurationIndex(info, 4, 4, 1, 1), 0);
}

TEST(IOConfigurationSelectionTest, SelectIOConfigurationLowersCountsAndStoresIndex)
{
    const CProcessInfo info = CProcessInfo::CreateInSteps(4, 4, 2);
    const struct {
        int inputs, outputs;
        int index, selectedInputs, selectedOutputs;
    } cases[] = {
        {2, 4, 2, 2, 4},
        {3, 3, 3, 3, 3}, // 4x4 carries 3x3; the counts stay below its channels
        {8, 8, 3, 4, 4}, // clamped to main, then lowered to the entry's counts
        {1, 1, 0, 1, 1},
    };
    for (const auto& c : cases) {
        CProcessSetup setup;
        setup.connectedInputs = c.inputs;
        setup.connectedOutputs = c.outputs;
        SelectIOConfiguration(info, setup);
        EXPECT_EQ(setup.ioConfigurationIndex, c.index);
        EXPECT_EQ(setup.connectedInputs, c.selectedInputs);
        EXPECT_EQ(setup.connectedOutputs, c.selectedOutputs);
    }

    // No list: the main configuration (-1), counts lowered to it.
    CProcessSetup setup;
    setup.ioConfigurationIndex = 2;
    setup.connectedInputs = 6;
    setup.connectedOutputs = 1;
    SelectIOConfiguration(CProcessInfo(2, 2), setup);
    EXPECT_EQ(setup.ioConfigurationIndex, -1);
    EXPECT_EQ(setup.connectedInputs, 2);
    EXPECT_EQ(setup.connectedOutputs, 1);
}

TEST(IOConfigurationSelectionTest, GetIOConfigurationFallsBackToMain)
{
    const CProcessInfo info = CProcessInfo::CreateForChannels(2);
    EXPECT_EQ(&GetIOConfiguration(info, 1), &info.GetIOConfigurations().GetAt(1));
    for (int index : {-1, 2, -7, 100})
        EXPECT_EQ(&GetIOConfiguration(info, index), static_cast<const IIOConfiguration*>(&info)) << index;
}

TEST(IOConfigurationSelectionTest, BusCounts)
{
    const CProcessInfo layouts = BusLayouts();
    EXPECT_EQ(GetMaxInputBussesCount(layouts), 2);
    EXPECT_EQ(GetMaxOutputBussesCount(layouts), 2);
    // Main counts too; an empty configuration counts 0.
    EXPECT_EQ(GetMaxInputBussesCount(CProcessInfo(2, 2)), 1);
    EXPECT_EQ(GetMaxOutputBussesCount(CProcessInfo::CreateForInputs(3)), 0);

    const CBusInfo three[] = {CBusInfo("A", 0, 2), CBusInfo("B", 0, 2), CBusInfo("C", 0, 2)};
    const CIOConfiguration six(6, 6, nullptr, nullptr, nullptr, 3, 3, three, three);
    const CIOConfiguration none(0, 0);
    const struct {
        const IIOConfiguration& configuration;
        int channels, expected;
    } cases[] = {
        {six, 3, 2}, {six, 6, 3}, {six, 7, 1}, {six, 0, 1}, {none, 0, 0}, {none, 2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountInputBussesForChannels(c.configuration, c.channels), c.expected) << c.channels;
        EXPECT_EQ(CountOutputBussesForChannels(c.configuration, c.channels), c.expected) << c.channels;
    }
}
