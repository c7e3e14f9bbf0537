/*
 * Checks the channel layouts a filter offers: a single configuration of inputs, outputs and
 * busses, and the process info that combines a main configuration with a list of alternatives and
 * a default index. Layouts and lists are reduced to plain values and compared whole, so names,
 * order and counts are covered at once. Two themes run through the tests: equal default layouts
 * share their records, which is checked by comparing addresses, and changing or replacing one
 * holder must leave the others as they were. The last tests cover how the main configuration takes
 * its width and busses from the list.
 */
#include "audio/dsp/core/CProcessInfo.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "audio/dsp/core/CIOConfiguration.h"

using namespace Vesk::Audio::DSP;

namespace {

// A value copy of one bus, with the defaulted comparison that lets whole vectors of busses be
// checked in one expectation.
struct BusShape {
    std::string name;
    int first;
    int count;
    bool operator==(const BusShape&) const = default;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of BusShape. A bus of 2 channels starting at 0 is printed as "Main" 0+2.
void PrintTo(const BusShape& bus, std::ostream* os)
{
    *os << '"' << bus.name << "\" " << bus.first << "+" << bus.count;
}

// Names are copied into strings, so the result stays valid after the layout it was taken from has
// changed or gone.
std::vector<BusShape> Shape(const Vesk::Containers::IVector<IBusInfo>& busses)
{
    std::vector<BusShape> shape;
    for (int k = 0; k < busses.GetCount(); ++k)
        shape.push_back({busses.GetAt(k).GetName(), busses.GetAt(k).GetFirstChannel(), busses.GetAt(k).GetChannelsCount()});
    return shape;
}

// The channel counts of every list entry, in order.
std::vector<std::pair<int, int>> ListShape(const IProcessInfo& info)
{
    std::vector<std::pair<int, int>> shape;
    const auto& list = info.GetIOConfigurations();
    for (int k = 0; k < list.GetCount(); ++k)
        shape.emplace_back(list.GetAt(k).GetInputs().GetCount(), list.GetAt(k).GetOutputs().GetCount());
    return shape;
}

using Shapes = std::vector<std::pair<int, int>>;

} // namespace

TEST(IOConfigurationTest, ChannelsAndDefaultBusses)
{
    const CIOConfiguration none(0, 2, "Gen");
    EXPECT_STREQ(none.GetName(), "Gen");
    // A side without channels gets no bus at all, while a side with channels and no bus request
    // gets one default bus spanning all of them.
    EXPECT_EQ(none.GetInputs().GetCount(), 0);
    EXPECT_TRUE(Shape(none.GetInputBusses()).empty());
    EXPECT_EQ(Shape(none.GetOutputBusses()), (std::vector<BusShape>{{"Output", 0, 2}}));
    EXPECT_STREQ(none.GetOutputs().GetAt(1).GetName(), "Out");

    const CInputInfo named[] = {CInputInfo("Left", "front"), CInputInfo("Right")};
    // The channel array is passed as a bare pointer, so it must hold at least as many records as
    // there are inputs, here 2. A null name is stored as an empty one.
    const CIOConfiguration three(2, 0, nullptr, named);
    EXPECT_STREQ(three.GetName(), "");
    EXPECT_STREQ(three.GetInputs().GetAt(0).GetName(), "Left");
    EXPECT_STREQ(three.GetInputs().GetAt(0).GetDescription(), "front");
    EXPECT_STREQ(three.GetInputs().GetAt(1).GetName(), "Right");
    EXPECT_EQ(Shape(three.GetInputBusses()), (std::vector<BusShape>{{"Input", 0, 2}}));
    EXPECT_TRUE(Shape(three.GetOutputBusses()).empty());
}

// A mixer's filters make thousands of layouts of default channels: those of one channel count
// share one set of records, made on any thread, and a layout that changes its own (here a main
// layout widened from the empty default one, as its only holder) leaves that set as it was.
TEST(IOConfigurationTest, DefaultLayoutsShareRecordsThatNoneOfThemChanges)
{
    const CIOConfiguration stereo(2, 2, "A");
    CIOConfiguration fromThread;
    // The thread has ended before its layout is read, so no lock is needed, and the shared records
    // must outlive the thread that asked for them.
    std::thread([&fromThread] { fromThread = CIOConfiguration(2, 2, "B"); }).join();
    EXPECT_EQ(&stereo.GetInputs(), &fromThread.GetInputs());
    EXPECT_EQ(&stereo.GetOutputBusses(), &fromThread.GetOutputBusses());
    EXPECT_STREQ(fromThread.GetName(), "B");
    const CInputInfo named[] = {CInputInfo("Left"), CInputInfo("Right")};
    // Custom channel names need records of their own, even though the channel counts are the same.
    EXPECT_NE(&CIOConfiguration(2, 2, "C", named).GetInputs(), &stereo.GetInputs());

    const CIOConfiguration entries[] = {CIOConfiguration(4, 2, "Quad in"), CIOConfiguration(2, 6, "Aux out")};
    const CProcessInfo listed(2, entries, 1);
    EXPECT_EQ(listed.GetInputs().GetCount(), 4);
    // Made after the main layout above was widened to 4 inputs, this empty layout would show any
    // channels that had leaked into the shared empty records.
    const CIOConfiguration empty(0, 0);
    EXPECT_EQ(empty.GetInputs().GetCount(), 0);
    EXPECT_EQ(empty.GetOutputs().GetCount(), 0);
    EXPECT_TRUE(Shape(empty.GetInputBusses()).empty());
}

TEST(IOConfigurationTest, BusTemplatesGetRunningFirstChannels)
{
    // The first channels 5 and 9 do not survive: a template gives only its name and width, and the
    // starts are summed up from 0, so the second bus begins at 0 + 2 = 2.
    const CBusInfo inputs[] = {CBusInfo("Main", 5, 2), CBusInfo("Side Chain", 9, 2)};
    const CIOConfiguration sideChain(4, 2, "Stereo SC", nullptr, nullptr, 2, 0, inputs, nullptr);
    EXPECT_EQ(Shape(sideChain.GetInputBusses()), (std::vector<BusShape>{{"Main", 0, 2}, {"Side Chain", 2, 2}}));
    // No output bus asked for, but outputs exist: the single default bus.
    EXPECT_EQ(Shape(sideChain.GetOutputBusses()), (std::vector<BusShape>{{"Output", 0, 2}}));

    // Bus counts without templates leave empty busses of 0 channels.
    const CIOConfiguration blank(2, 2, nullptr, nullptr, nullptr, 2, 1);
    // Asking for a bus count switches the default bus off for that side, so the 2 inputs are not
    // covered by any bus here.
    EXPECT_EQ(Shape(blank.GetInputBusses()), (std::vector<BusShape>{{"", 0, 0}, {"", 0, 0}}));
    EXPECT_EQ(Shape(blank.GetOutputBusses()), (std::vector<BusShape>{{"", 0, 0}}));
}

TEST(IOConfigurationTest, CopiesAreDeep)
{
    const CBusInfo outputs[] = {CBusInfo("Main", 0, 2), CBusInfo("Aux", 0, 4)};
    CIOConfiguration source(2, 6, "Stereo Aux", nullptr, nullptr, 0, 2, nullptr, outputs);

    const CIOConfiguration copy(source);
    // The cast selects construction from the interface instead of the copy constructor, so both
    // ways are checked.
    const CIOConfiguration fromInterface(static_cast<const IIOConfiguration&>(source));
    // The target starts out with a different name and more channels, so anything left over from
    // before the assignment would show.
    CIOConfiguration assigned(8, 8, "Other");
    assigned = source;
    // The source is renamed only after the copies are made, so a name shared with them would show
    // up in the loop.
    source.SetName("Changed");
    for (const CIOConfiguration* c : std::vector<const CIOConfiguration*>{&copy, &fromInterface, &assigned}) {
        EXPECT_STREQ(c->GetName(), "Stereo Aux");
        EXPECT_EQ(c->GetInputs().GetCount(), 2);
        EXPECT_EQ(c->GetOutputs().GetCount(), 6);
        EXPECT_EQ(Shape(c->GetInputBusses()), (std::vector<BusShape>{{"Input", 0, 2}}));
        EXPECT_EQ(Shape(c->GetOutputBusses()), (std::vector<BusShape>{{"Main", 0, 2}, {"Aux", 2, 4}}));
    }
}

TEST(IOConfigurationTest, AnAdoptedLayoutIsWhatAnAssignedOneIsAndLeavesItsSourceEmpty)
{
    const CBusInfo outputs[] = {CBusInfo("Main", 0, 2), CBusInfo("Aux", 0, 4)};
    const CInputInfo named[] = {CInputInfo("Left", "front"), CInputInfo("Right")};
    const CIOConfiguration source(2, 6, "Stereo Aux", named, nullptr, 0, 2, nullptr, outputs);
    CIOConfiguration assigned(8, 8, "Other");
    assigned = source;
    // Adopt empties the object it is given, so a copy is handed over and the constant source stays
    // intact.
    CIOConfiguration given(source);
    CIOConfiguration adopted(8, 8, "Other");
    adopted.Adopt(std::move(given));
    EXPECT_STREQ(adopted.GetName(), assigned.GetName());
    // Assignment serves as the reference: both layouts must pass the same checks on channels,
    // descriptions and busses.
    for (const auto* layout : {&assigned, &adopted}) {
        EXPECT_STREQ(layout->GetInputs().GetAt(0).GetName(), "Left");
        EXPECT_STREQ(layout->GetInputs().GetAt(0).GetDescription(), "front");
        EXPECT_STREQ(layout->GetOutputs().GetAt(5).GetName(), "Out");
        EXPECT_EQ(layout->GetOutputs().GetCount(), 6);
        EXPECT_EQ(Shape(layout->GetInputBusses()), (std::vector<BusShape>{{"Input", 0, 2}}));
        EXPECT_EQ(Shape(layout->GetOutputBusses()), (std::vector<BusShape>{{"Main", 0, 2}, {"Aux", 2, 4}}));
    }
    // The source of Adopt stays readable and has a defined state, with no channels and no output
    // busses, which is more than a moved-from object usually promises.
    EXPECT_EQ(given.GetInputs().GetCount(), 0);
    EXPECT_EQ(given.GetOutputs().GetCount(), 0);
    EXPECT_EQ(given.GetOutputBusses().GetCount(), 0);
}

TEST(IOConfigurationTest, BusCopyFromTakesBothCounts)
{
    CBusInfo bus;
    EXPECT_STREQ(bus.GetName(), "");
    // A plain copy keeps the first channel as it is, here 3, unlike a template passed to a layout,
    // whose start is recomputed.
    bus.CopyFrom(static_cast<const IBusInfo&>(CBusInfo("Aux", 3, 4)));
    EXPECT_STREQ(bus.GetName(), "Aux");
    EXPECT_EQ(bus.GetFirstChannel(), 3);
    EXPECT_EQ(bus.GetChannelsCount(), 4);
}

TEST(ProcessInfoTest, StandardSets)
{
    // In steps, the inputs advance fastest: 4, 4, 2 gives 2/2, 4/2, 2/4, 4/4. A step that would
    // pass the limit is left out, so 3, 2, 2 lists only 2/2 while the main configuration keeps its
    // 3 inputs. A step of 0 gives an empty list.
    const struct {
        const char* what;
        CProcessInfo info;
        int mainIn, mainOut;
        Shapes list;
    } cases[] = {
        {"channels 2", CProcessInfo::CreateForChannels(2), 2, 2, {{1, 1}, {2, 2}}},
        {"channels 0", CProcessInfo::CreateForChannels(0), 0, 0, {}},
        {"steps 4 4 2", CProcessInfo::CreateInSteps(4, 4, 2), 4, 4, {{2, 2}, {4, 2}, {2, 4}, {4, 4}}},
        {"steps 3 2 2", CProcessInfo::CreateInSteps(3, 2, 2), 3, 2, {{2, 2}}},
        {"steps 4 4 0", CProcessInfo::CreateInSteps(4, 4, 0), 4, 4, {}},
        {"inputs 2", CProcessInfo::CreateForInputs(2), 2, 0, {{1, 0}, {2, 0}}},
        {"inputs 0", CProcessInfo::CreateForInputs(0), 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(c.info.GetName(), "Main");
        EXPECT_EQ(c.info.GetInputs().GetCount(), c.mainIn);
        EXPECT_EQ(c.info.GetOutputs().GetCount(), c.mainOut);
        EXPECT_EQ(c.info.GetInputBusses().GetCount(), c.mainIn > 0 ? 1 : 0);
        EXPECT_EQ(c.info.GetOutputBusses().GetCount(), c.mainOut > 0 ? 1 : 0);
        EXPECT_EQ(ListShape(c.info), c.list);
        // None of the standard sets chooses a default entry, which is reported as -1.
        EXPECT_EQ(c.info.GetDefaultIOConfigurationIndex(), -1);
        const auto& list = c.info.GetIOConfigurations();
        for (int k = 0; k < list.GetCount(); ++k)
            EXPECT_STREQ(list.GetAt(k).GetName(), "");
    }
}

// Every filter of a kind asks for the same standard set: they hold one list, and their main
// configurations one set of channel and bus records (each keeps its name). A record that is
// given another layout, or changes its own, leaves the others theirs.
TEST(ProcessInfoTest, HoldersOfOneStandardSetShareItsListAndRecords)
{
    CProcessInfo first = CProcessInfo::CreateForChannels(3);
    const CProcessInfo second = CProcessInfo::CreateForChannels(3);
    const CProcessInfo copy(first);
    const CProcessInfo wider = CProcessInfo::CreateForChannels(4);
    const CProcessInfo inputs = CProcessInfo::CreateForInputs(3);
    // Equal addresses mean one list object; comparing contents would not tell sharing from equal
    // copies.
    EXPECT_EQ(&first.GetIOConfigurations(), &second.GetIOConfigurations());
    EXPECT_EQ(&first.GetIOConfigurations(), &copy.GetIOConfigurations());
    EXPECT_NE(&first.GetIOConfigurations(), &wider.GetIOConfigurations());
    // The same number of channels is not enough for sharing: this list holds 1/0, 2/0, 3/0 instead
    // of 1/1, 2/2, 3/3.
    EXPECT_NE(&first.GetIOConfigurations(), &inputs.GetIOConfigurations());
    EXPECT_EQ(&first.GetInputs(), &second.GetInputs());
    EXPECT_EQ(&first.GetOutputBusses(), &copy.GetOutputBusses());
    EXPECT_STREQ(second.GetName(), "Main");
    EXPECT_EQ(Shape(second.GetOutputBusses()), (std::vector<BusShape>{{"Output", 0, 3}}));

    // Assigning a new value must only let go of the shared list and records. Writing into them
    // would change the second info and the copy, which still have to report three entries.
    first = CProcessInfo(1, 2);
    EXPECT_EQ(first.GetIOConfigurations().GetCount(), 0);
    EXPECT_EQ(first.GetInputs().GetCount(), 1);
    EXPECT_EQ(second.GetInputs().GetCount(), 3);
    EXPECT_EQ(ListShape(second), (Shapes{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(ListShape(copy), (Shapes{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(ListShape(wider), (Shapes{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));

    // A copy that takes the widest busses changes its own records only.
    const CIOConfiguration entries[] = {CIOConfiguration(4, 2, "Quad in"), CIOConfiguration(2, 6, "Aux out")};
    const CProcessInfo listed(2, entries, 1);
    CProcessInfo taken(listed);
    // Until this call the copy has the same bus-less main configuration as its source; the new
    // busses must go into records of its own.
    taken.TakeWidestBusses();
    EXPECT_EQ(Shape(taken.GetOutputBusses()), (std::vector<BusShape>{{"Output", 0, 6}}));
    EXPECT_EQ(listed.GetOutputBusses().GetCount(), 0);
    EXPECT_EQ(listed.GetInputBusses().GetCount(), 0);
    // Taking busses leaves the channels alone, so the 4 inputs set by the constructor remain.
    EXPECT_EQ(taken.GetInputs().GetCount(), 4);
}

TEST(ProcessInfoTest, Constructors)
{
    const CProcessInfo empty;
    EXPECT_STREQ(empty.GetName(), "");
    EXPECT_EQ(empty.GetInputs().GetCount(), 0);
    EXPECT_EQ(empty.GetIOConfigurations().GetCount(), 0);
    EXPECT_EQ(empty.GetDefaultIOConfigurationIndex(), -1);

    const CProcessInfo fixed(1, 2);
    EXPECT_STREQ(fixed.GetName(), "Main");
    EXPECT_EQ(Shape(fixed.GetOutputBusses()), (std::vector<BusShape>{{"Output", 0, 2}}));
    EXPECT_EQ(fixed.GetIOConfigurations().GetCount(), 0);

    // From an array: "Main" as wide as the widest entry on each side, without busses.
    const CIOConfiguration entries[] = {CIOConfiguration(4, 2, "Quad in"), CIOConfiguration(2, 6, "Aux out")};
    // The widths come from different entries, 4 inputs from the first and 6 outputs from the
    // second, so the main configuration need not match any entry in the list. The last argument is
    // the default index.
    const CProcessInfo listed(2, entries, 1);
    EXPECT_STREQ(listed.GetName(), "Main");
    EXPECT_EQ(listed.GetInputs().GetCount(), 4);
    EXPECT_EQ(listed.GetOutputs().GetCount(), 6);
    EXPECT_STREQ(listed.GetInputs().GetAt(3).GetName(), "In");
    EXPECT_EQ(listed.GetInputBusses().GetCount(), 0);
    EXPECT_EQ(listed.GetOutputBusses().GetCount(), 0);
    EXPECT_EQ(ListShape(listed), (Shapes{{4, 2}, {2, 6}}));
    EXPECT_STREQ(listed.GetIOConfigurations().GetAt(1).GetName(), "Aux out");
    EXPECT_EQ(listed.GetDefaultIOConfigurationIndex(), 1);

    const CProcessInfo copy(listed);
    const CProcessInfo fromInterface(static_cast<const IProcessInfo&>(listed));
    // Starting from a list of eight entries shows that assignment replaces the list instead of
    // adding to it.
    CProcessInfo assigned = CProcessInfo::CreateForChannels(8);
    assigned = listed;
    for (const CProcessInfo* c : std::vector<const CProcessInfo*>{&copy, &fromInterface, &assigned}) {
        EXPECT_STREQ(c->GetName(), "Main");
        EXPECT_EQ(c->GetInputs().GetCount(), 4);
        EXPECT_EQ(c->GetOutputs().GetCount(), 6);
        EXPECT_EQ(ListShape(*c), (Shapes{{4, 2}, {2, 6}}));
        EXPECT_STREQ(c->GetIOConfigurations().GetAt(0).GetName(), "Quad in");
        // The copies carry complete entries, including the busses inside them and not just their
        // channel counts.
        EXPECT_EQ(Shape(c->GetIOConfigurations().GetAt(1).GetOutputBusses()), (std::vector<BusShape>{{"Output", 0, 6}}));
        EXPECT_EQ(c->GetDefaultIOConfigurationIndex(), 1);
    }
}

TEST(ProcessInfoTest, TakeWidestChannelsOfAnEmptyListLeavesNoChannelsButTheBusses)
{
    CProcessInfo info(3, 2);
    // The widest of no entries is 0, so both sides lose their channels. Busses are handled by a
    // separate call and stay, which is why the input bus still spans 3.
    info.TakeWidestChannels();
    EXPECT_EQ(info.GetInputs().GetCount(), 0);
    EXPECT_EQ(info.GetOutputs().GetCount(), 0);
    EXPECT_EQ(Shape(info.GetInputBusses()), (std::vector<BusShape>{{"Input", 0, 3}}));
}

TEST(ProcessInfoTest, TakeWidestBusses)
{
    const CBusInfo two[] = {CBusInfo("Main", 0, 2), CBusInfo("Side Chain", 0, 2)};
    const CBusInfo wide[] = {CBusInfo("Main", 0, 2), CBusInfo("Side Chain", 0, 4)};
    const CBusInfo aux[] = {CBusInfo("Main", 0, 2), CBusInfo("Aux 1", 0, 2), CBusInfo("Aux 2", 0, 2)};
    using Bs = std::vector<BusShape>;
    // Each side is chosen on its own, by bus count first, then by channel count, then by position.
    // In the third case the 8/8 entry wins the inputs with 8 channels against 2 at one bus each,
    // but loses the outputs because 3 busses beat 1 despite 6 channels against 8. In the full tie,
    // the second entry's busses add up to 6, yet its 4 input channels are what is compared.
    const struct {
        const char* what;
        std::vector<CIOConfiguration> list;
        Bs inputs, outputs;
    } cases[] = {
        {"more inputs break a bus tie",
         {CIOConfiguration(4, 2, "a", nullptr, nullptr, 2, 0, two, nullptr),
          CIOConfiguration(6, 2, "b", nullptr, nullptr, 2, 0, wide, nullptr)},
         {{"Main", 0, 2}, {"Side Chain", 2, 4}},
         {{"Output", 0, 2}}},
        {"a full tie keeps the earlier",
         {CIOConfiguration(4, 2, "a", nullptr, nullptr, 2, 0, two, nullptr),
          CIOConfiguration(4, 2, "b", nullptr, nullptr, 2, 0, wide, nullptr)},
         {{"Main", 0, 2}, {"Side Chain", 2, 2}},
         {{"Output", 0, 2}}},
        {"more busses beat more channels, sides picked apart",
         {CIOConfiguration(8, 8), CIOConfiguration(2, 6, "aux", nullptr, nullptr, 1, 3, nullptr, aux)},
         {{"Input", 0, 8}},
         {{"Main", 0, 2}, {"Aux 1", 2, 2}, {"Aux 2", 4, 2}}},
        {"an entry without busses and channels is never picked", {CIOConfiguration(0, 0)}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An info built from an array starts without main busses, so whatever is found afterwards
        // was put there by TakeWidestBusses.
        CProcessInfo info(static_cast<int32_t>(c.list.size()), c.list.data(), -1);
        info.TakeWidestBusses();
        EXPECT_EQ(Shape(info.GetInputBusses()), c.inputs);
        EXPECT_EQ(Shape(info.GetOutputBusses()), c.outputs);
    }

    // An empty list leaves the main configuration's busses alone.
    CProcessInfo fixed(2, 2);
    fixed.TakeWidestBusses();
    EXPECT_EQ(Shape(fixed.GetInputBusses()), (Bs{{"Input", 0, 2}}));
}
