// The sub-mixer's strips: their names and layout, solo against the users' mutes as heard at the
// output, the published active-strip count, the slot chains' file loaders, and the ordering of
// strips that pass MIDI to each other through the router.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CFilterChain.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/filters/CFileRecorder.h"
#include "audio/dsp/filters/CMuteFilter.h"
#include "audio/files/CAudioPlayerLoader.h"
#include "audio/midi/CMIDIRouter.h"
#include "audio/pluginhost/common/CPluginsChainFilter.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "framework/datamodel/objects/IDynamicPropertyValueLoader.h"
#include "product/mixer/CLumbraSubMixer.h"
#include "product/mixer/MixerSlotChains.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/dsp/CTestTransport.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using Vesk::Audio::MIDI::CMIDIRouter;
using Vesk::Audio::MIDI::CMIDIRoutingTable;
using Vesk::TestSupport::CScopedEnvironment;
using Vesk::TestSupport::CTempFolder;
using Vesk::TestSupport::CTestTransport;
using Vesk::TestSupport::WaitFor;

namespace {

// Tests a whole sub-mixer by what can be observed from outside: the level at its output, its
// parameter descriptions, its files on disk and its clones. The fixture sets the mixer up, hands
// it default properties and feeds each strip a constant weighted by a power of two, so one output
// sample tells which strips are heard. Tests change a value with Set(), pass the whole property
// set on with SetInputProperties(), clear the dirty flags, then run blocks. The later tests need
// no mixer: they check how slot chains share records, where recordings go, and which child pairs
// the MIDI analysis orders.
constexpr int kChannels = 2;
// At 48 kHz one block lasts about 10.7 ms, so the settling blocks give the switches 3072 samples,
// or 64 ms.
constexpr int kBlock = 512;
// Enough blocks for the mute switches' crossfades to settle.
constexpr int kSettleBlocks = 6;

// Returns the first exact match, or -1 when no parameter has the name. Only numeric parameters are
// searched, which is why the tests look up "File" in the strings' descriptions themselves.
int FindParam(const IFilter& filter, const std::string& name)
{
    const auto& params = filter.GetInputParamsInfo();
    for (int i = 0; i < params.GetCount(); ++i)
        if (name == params.GetAt(i).GetName())
            return i;
    return -1;
}

// A sub-mixer over a private documents folder, set up, with its input properties at their
// defaults; strip k's input is a constant 2^k * kUnit on both channels, so that the output tells
// which strips are heard.
class SubMixerFixture : public testing::Test {
protected:
    // Small enough that all eight strips together stay below full scale: 255 * 0.001 = 0.255.
    static constexpr float kUnit = 0.001f;

    SubMixerFixture()
        : m_documents("XDG_DOCUMENTS_DIR", m_folder.GetPath().c_str()), router(18, false), mixer(&router, kChannels, 73, "B1"),
          block(CLumbraSubMixer::kStrips * kChannels, kChannels, kBlock)
    {
        mixer.Setup(StripFilterTest::MakeSetup(kBlock), 48000.0);
        values.InitFromFilterDefaults(mixer);
        mixer.SetInputProperties(values);
        // The defaults have been taken over by now. With their flags cleared, a later hand-over
        // marks only what Set() touched.
        ClearFlags();
        for (int k = 0; k < CLumbraSubMixer::kStrips; ++k)
            for (int c = 0; c < kChannels; ++c)
                block.in[static_cast<size_t>(k * kChannels + c)].assign(kBlock, kUnit * static_cast<float>(1 << k));
    }

    void ClearFlags() { values.ClearDirtyFlags(); }

    // Only edits the local values and marks the entry dirty; the mixer learns of it when the test
    // calls SetInputProperties(). The flag stays set until ClearFlags(), so tests clear it after
    // each hand-over.
    void Set(const std::string& name, double value)
    {
        const int index = FindParam(mixer, name);
        ASSERT_GE(index, 0) << name;
        values.GetParamsValues().SetAt(index, value);
        values.GetDirtyFlags(kParamsKind).GetAt(index).SetDirty();
    }

    // Left output level after the switches settled, in units of the level of strip 1 alone.
    float Heard()
    {
        for (int i = 0; i < kSettleBlocks; ++i) {
            block.ResetOutputs();
            mixer.Process(block.data);
        }
        // The last sample of the last block is the one furthest from any switch, so a crossfade
        // has had the most time to end.
        return block.out[0][kBlock - 1];
    }

    // Declaration order matters here: the folder must exist before the environment variable points
    // to it, and both must be in place before the mixer is built. The router precedes the mixer,
    // which is given its address, and so is also destroyed after it.
    CTempFolder m_folder;
    CScopedEnvironment m_documents;
    CMIDIRouter router;
    CLumbraSubMixer mixer;
    StripFilterTest::Block block;
    CFilterProperties values;
};

TEST_F(SubMixerFixture, StripsArePrefixedAndLaidOutAlike)
{
    // Eight strips of two channels in, one stereo pair out.
    EXPECT_EQ(mixer.GetInputsCount(), 16);
    EXPECT_EQ(mixer.GetOutputsCount(), 2);
    const int perStrip = mixer.GetParamsPerStrip();
    const int mute = mixer.GetMuteIndex();
    for (int k = 0; k < CLumbraSubMixer::kStrips; ++k) {
        const std::string prefix = "B1-" + std::to_string(k + 1) + " ";
        // Every strip repeats the same run of parameters, so strip k's index is strip 0's plus k *
        // perStrip. Mute, Solo and Reserved must stay adjacent in that order, and Trim must stay
        // the first parameter of its strip.
        EXPECT_EQ(FindParam(mixer, prefix + "Mute"), mute + k * perStrip);
        EXPECT_EQ(FindParam(mixer, prefix + "Solo"), mute + k * perStrip + 1);
        EXPECT_EQ(FindParam(mixer, prefix + "Reserved"), mute + k * perStrip + 2);
        EXPECT_EQ(FindParam(mixer, prefix + "Trim"), k * perStrip);
        EXPECT_GE(FindParam(mixer, prefix + "Arm"), 0);
        EXPECT_GE(FindParam(mixer, prefix + "Bypass 4"), 0);
    }
    const auto& arm = mixer.GetInputParamsInfo().GetAt(FindParam(mixer, "B1-1 Arm"));
    EXPECT_EQ(arm.GetMax(), 1.0) << "a strip arms its recorder but never forces it on";
    EXPECT_EQ(std::string(mixer.GetPrivateOutputParamsInfo().GetAt(mixer.GetBussesOutputIndex()).GetName()), "B1 Busses");
    bool file = false;
    const auto& strings = mixer.GetInputStringsInfo();
    for (int i = 0; i < strings.GetCount(); ++i)
        file = file || std::string(strings.GetAt(i).GetName()) == "B1-8 File";
    EXPECT_TRUE(file);
    ASSERT_EQ(mixer.GetSlots().GetCount(), CLumbraSubMixer::kStrips * CLumbraSubMixer::kSlotsPerStrip);
    for (int i = 0; i < mixer.GetSlots().GetCount(); ++i)
        EXPECT_NE(mixer.GetSlots()[i], nullptr);
}

TEST_F(SubMixerFixture, SoloMutesTheOtherActiveStripsAndKeepsTheUsersMutes)
{
    mixer.SetActiveCount(1);
    // Strip 1 alone serves as the measure, so any fixed gain between input and output cancels in
    // the divisions below.
    const float one = Heard();
    ASSERT_GT(one, 0.0f);
    mixer.SetActiveCount(4);
    // Rounding removes float error and leaves a bit mask in which bit k stands for strip k + 1.
    // With strips 1, 3 and 4 heard, the ratio is 1 + 4 + 8 = 13, or 0b1101.
    auto heard = [&] { return static_cast<int>(std::lround(Heard() / one)); };

    EXPECT_EQ(heard(), 0b1111);
    Set("B1-2 Mute", 1.0);
    mixer.SetInputProperties(values);
    ClearFlags();
    EXPECT_EQ(heard(), 0b1101);

    // Strip 2 is still muted by its user at this point, so the next step can tell whether the solo
    // overwrote that mute.
    Set("B1-3 Solo", 1.0);
    mixer.SetInputProperties(values);
    ClearFlags();
    EXPECT_EQ(heard(), 0b0100);

    Set("B1-3 Solo", 0.0);
    mixer.SetInputProperties(values);
    ClearFlags();
    EXPECT_EQ(heard(), 0b1101) << "un-soloing gives back the users' own mutes";

    // Strip 6 lies beyond the active count of 4.
    Set("B1-6 Solo", 1.0);
    mixer.SetInputProperties(values);
    ClearFlags();
    EXPECT_EQ(heard(), 0b1101) << "a solo beyond the active strips mutes nothing";
}

TEST_F(SubMixerFixture, SoloArrivingWithABlockTakesEffect)
{
    mixer.SetActiveCount(1);
    const float one = Heard();
    mixer.SetActiveCount(3);
    CFilterPropertiesVariations changes;
    changes.SetupForFilter(mixer, 2);
    const int solo = FindParam(mixer, "B1-1 Solo");
    // Both ends of the block carry the full set of current values with the solo on, so the change
    // holds for the whole block. Only the solo is flagged dirty.
    for (auto* set : {&changes.GetStart(), &changes.GetEnd()}) {
        for (int i = 0; i < values.GetParamsValues().GetCount(); ++i)
            set->GetParamsValues().SetAt(i, values.GetParamsValues().GetAt(i));
        set->GetParamsValues().SetAt(solo, 1.0);
        set->GetDirtyFlags(kParamsKind).GetAt(solo).SetDirty();
    }
    block.data.variations = &changes;
    block.ResetOutputs();
    mixer.Process(block.data);
    // The changes are attached for one block only. Heard() then runs without them, so the solo
    // must outlast the block that brought it.
    block.data.variations = nullptr;
    EXPECT_EQ(std::lround(Heard() / one), 0b001);
}

// "File" comes from presets and host state: whatever its folder part says, the takes of an armed
// strip stay inside the recordings folder.
TEST_F(SubMixerFixture, ArmedStripRecordsInsideTheRecordingsFolderWhateverItsFile)
{
    mixer.SetActiveCount(1);
    const int file = [&] {
        const auto& strings = mixer.GetInputStringsInfo();
        for (int i = 0; i < strings.GetCount(); ++i)
            if (std::string(strings.GetAt(i).GetName()) == "B1-1 File")
                return i;
        return -1;
    }();
    ASSERT_GE(file, 0);
    // The recordings folder lies three levels below the temporary folder, so four steps up would
    // lead to that folder's parent.
    TextItem* text = CFilterProperties::NewText("../../../../escape/take");
    values.GetStringsValues().SetAt(file, text);
    // Gives up the test's own reference once the text has been stored; the pointer is not used
    // afterwards.
    text->Release();
    values.GetDirtyFlags(kStringsKind).GetAt(file).SetDirty();
    Set("B1-1 Arm", 1.0);
    mixer.SetInputProperties(values);
    ClearFlags();

    CTestTransport transport(0);
    block.data.transport = &transport;
    auto run = [&] {
        mixer.Process(block.data);
        transport.position += kBlock;
    };
    // How many blocks pass before the file opens is not fixed, so the condition itself runs a
    // block at each poll and moves the transport on by the same length.
    ASSERT_TRUE(WaitFor([&] {
        run();
        return mixer.GetRecorder(0)->IsFileOpen();
    }));
    // Stopping the transport ends the take. The folder is searched only once the recorder has
    // closed its file.
    transport.playing = false;
    ASSERT_TRUE(WaitFor([&] {
        run();
        return !mixer.GetRecorder(0)->IsFileOpen();
    }));

    const std::filesystem::path recordings = GetRecordingsFolder().GetString();
    int takes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.GetPath())) {
        if (entry.path().extension() != ".wav")
            continue;
        ++takes;
        // A path relative to the recordings folder begins with ".." exactly when the file lies
        // outside it.
        const auto relative = std::filesystem::relative(entry.path(), recordings).lexically_normal();
        EXPECT_NE(relative.begin()->string(), "..") << entry.path();
    }
    // The search sees only the temporary folder, so a take written above it would show up here as
    // a count of 0.
    EXPECT_EQ(takes, 1);
}

TEST_F(SubMixerFixture, BussesOutputFollowsTheActiveStrips)
{
    // Covers none, some and all strips, then a fall from 8 to 1, so a value that could only grow
    // would fail.
    for (int active : {0, 3, 8, 1}) {
        mixer.SetActiveCount(active);
        mixer.UpdateOutputParams();
        EXPECT_EQ(mixer.GetPrivateOutputParamsValues().GetAt(mixer.GetBussesOutputIndex()), active);
    }
}

TEST_F(SubMixerFixture, SlotsTakeDroppedAudioFilesAsPlayers)
{
    const auto& properties = mixer.GetInputCustomPropertiesInfo();
    ASSERT_GT(properties.GetCount(), 0);
    const auto* metadata = properties.GetAt(0).GetFactory();
    ASSERT_NE(metadata, nullptr);
    using Vesk::DataModel::Objects::IDynamicPropertyValueLoader;
    for (const char* name : {"mp3_file_loader", "wav_file_loader", "flac_file_loader"}) {
        void* loader = metadata->CreateNamedObject(name, IDynamicPropertyValueLoader::InterfaceId, nullptr);
        ASSERT_NE(loader, nullptr) << name;
        // The void pointer holds the address of the interface that was asked for. It must be cast
        // back to that type first; only then can dynamic_cast find the concrete loader.
        EXPECT_NE(dynamic_cast<Vesk::Audio::DSP::CAudioPlayerLoader*>(static_cast<IDynamicPropertyValueLoader*>(loader)), nullptr)
            << name;
        // The loader goes back to the factory that made it, under the same interface id, rather
        // than being deleted.
        EXPECT_TRUE(metadata->DestroyNamedObject(loader, IDynamicPropertyValueLoader::InterfaceId));
    }
}

// The slot and bypass switch descriptions are alike in every chain of one size: the chains read
// one set of them.
TEST(SlotChains, ChainsOfOneSizeReadOneSetOfSlotRecords)
{
    // Declared before the chains, so it outlives them.
    SlotList slots;
    const CProcessInfo info(2, 2);
    const std::unique_ptr<CPluginsChainFilter> first(CreatePluginsChain(slots, info, nullptr, 4, true, 0));
    const std::unique_ptr<CPluginsChainFilter> second(CreatePluginsChain(slots, info, nullptr, 4, true, 0));
    const std::unique_ptr<CPluginsChainFilter> pair(CreatePluginsChain(slots, info, nullptr, 2, true, 0));
    // Compares addresses, not contents: equal but separate copies would fail.
    EXPECT_EQ(&first->GetInputCustomPropertiesInfo(), &second->GetInputCustomPropertiesInfo());
    EXPECT_EQ(&first->GetInputParamsInfo(), &second->GetInputParamsInfo());
    EXPECT_STREQ(second->GetInputCustomPropertiesInfo().GetAt(3).GetName(), "Plugin 4");
    EXPECT_STREQ(second->GetInputParamsInfo().GetAt(3).GetName(), "Bypass 4");
    ASSERT_EQ(pair->GetInputParamsInfo().GetCount(), 2);
    EXPECT_STREQ(pair->GetInputCustomPropertiesInfo().GetAt(1).GetName(), "Plugin 2");
    // All three chains append to the same list: 4 + 4 + 2.
    EXPECT_EQ(slots.GetCount(), 10);
}

// A copy must not share the original's strip MIDI nodes (they go with the original) and must keep
// the sub-mixer's own behaviour (solo) rather than becoming a plain parallel group.
TEST_F(SubMixerFixture, ACloneHasNodesSlotsAndRecordersOfItsOwn)
{
    std::unique_ptr<IFilter> copy(mixer.Clone());
    auto* clone = dynamic_cast<CLumbraSubMixer*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetName(), "B1");
    ASSERT_EQ(clone->GetSlots().GetCount(), mixer.GetSlots().GetCount());
    for (int i = 0; i < mixer.GetSlots().GetCount(); ++i)
        EXPECT_NE(clone->GetSlots()[i], mixer.GetSlots()[i]) << i;
    // A strip's plug-in chain is its fourth item. The result is null when either cast fails.
    auto slotChain = [](CLumbraSubMixer& owner, int k) {
        auto* strip = dynamic_cast<CFilterChain*>(owner.GetItem(k).GetFilter());
        return strip ? dynamic_cast<CPluginsChainFilter*>(strip->GetItem(3).GetFilter()) : nullptr;
    };
    for (int k = 0; k < CLumbraSubMixer::kStrips; ++k) {
        EXPECT_NE(clone->GetRecorder(k), nullptr) << k;
        EXPECT_NE(clone->GetRecorder(k), mixer.GetRecorder(k)) << k;
        auto* original = slotChain(mixer, k);
        auto* copied = slotChain(*clone, k);
        ASSERT_NE(copied, nullptr) << k;
        EXPECT_NE(copied->GetMIDIRouterClient(), nullptr) << k;
        EXPECT_NE(copied->GetMIDIRouterClient(), original->GetMIDIRouterClient()) << k;
        // The mixer was built with first slot 73 and each strip takes four, so strip 8 begins at
        // 73 + 28 = 101. A copy keeps these numbers although its slots are its own.
        EXPECT_EQ(copied->GetFirstSlotIndex(), 73 + 4 * k) << k;
    }
    clone->SetActiveCount(3);
    // The index comes from the original and the values go to the copy alone, which works because
    // both have the same parameter layout.
    Set("B1-2 Solo", 1);
    clone->SetInputProperties(values);
    const auto& muteOfStrip1 = clone->GetItem(0).paramMappers[static_cast<size_t>(clone->GetMuteIndex())];
    // With scale 0 and offset 1 the mapped mute is 1 whatever the user's value, so a solo silences
    // the strip without touching the stored mute.
    EXPECT_EQ(muteOfStrip1.scale, 0.0) << "a soloed strip mutes the others in the copy too";
    EXPECT_EQ(muteOfStrip1.offset, 1.0);
}

TEST(RecordingsFolder, LiesInTheProductDocumentsAndIsNotCreated)
{
    CTempFolder folder;
    CScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.GetPath().c_str());
    const std::string product = folder.Sub("Tarnwick Audio/Tarnwick's Lumbra");
    EXPECT_EQ(std::string(GetRecordingsFolder().GetString()), product + "/Recordings");
    EXPECT_TRUE(std::filesystem::is_directory(product));
    EXPECT_FALSE(std::filesystem::exists(product + "/Recordings"));
}

// A parallelizer of eight silent children, set up so that it takes ordering edges.
struct EightChildren {
    EightChildren() : group(8, Vesk::System::CWorkerThreadsPool::GetSharedPool())
    {
        for (int i = 0; i < 8; ++i)
            group.AddFilter(new CMuteFilter(1), true);
        group.Setup(StripFilterTest::MakeSetup(64), 48000.0);
    }
    CMultiCoreFilterParallelizer group;
};

struct DependencyCase {
    const char* label;
    // The first four numbers are the first slot, slots per child, number of children and unused
    // slots between children. With {100, 4, 8, 0}, slot 108 belongs to child (108 - 100) / 4 = 2.
    // With {10, 4, 3, 2}, child 0 has 10 to 13, 14 and 15 belong to nobody, and child 1 starts at
    // 16. The optional last four describe a second range: its first slot, slots per child, number
    // of children and the first child it belongs to.
    MIDIChildrenLayout layout;
    // Each entry runs from source to destination: a slot writing to a port, or a port read by a
    // slot.
    std::vector<CMIDIRoutingTable::MIDIConnection> connections;
    // Number of ordered pairs the analysis must report.
    int ordered;
    // Probe: whether child first is made to run before child second.
    int first;
    int second;
    bool before;
};

class MIDIDependencies : public testing::TestWithParam<DependencyCase> {};

TEST_P(MIDIDependencies, OrderStripsThatFeedEachOther)
{
    const DependencyCase& c = GetParam();
    EightChildren children;
    CMIDIRoutingTable::ConnectionList connections(c.connections.begin(), c.connections.end());
    EXPECT_EQ(AnalyseMIDIDependencies(children.group, c.layout, connections, 18), c.ordered);
    // The reverse edge is refused exactly when the analysis ordered the pair.
    EXPECT_EQ(!children.group.AddChildDependency(c.second, c.first), c.before);
}

constexpr int P = 0; // router port
constexpr int S = 1; // plug-in slot

// A pair is ordered when one child writes a port that another reads, and the edge always runs from
// the lower child to the higher, even if the higher one writes: slots 120 and 104 are children 5
// and 1, yet 1 goes first. Ports 0 and 18 give no order. In the busses' rows, slot 110 is (110 -
// 73) / 32 = 1 into the second range, hence child 2; slot 296 is the last of child 7, and 297
// belongs to nobody.
INSTANTIATE_TEST_SUITE_P(
    SubMixer, MIDIDependencies,
    testing::Values(
        DependencyCase{"writerBeforeReader", {100, 4, 8, 0}, {{S, 101, P, 3}, {P, 3, S, 108}}, 1, 0, 2, true},
        DependencyCase{"laterWriterStillOrdersLowerFirst", {100, 4, 8, 0}, {{S, 120, P, 5}, {P, 5, S, 104}}, 1, 1, 5, true},
        DependencyCase{"portZeroAlone", {100, 4, 8, 0}, {{S, 101, P, 0}, {P, 0, S, 108}}, 0, 0, 2, false},
        DependencyCase{"twoWriters", {100, 4, 8, 0}, {{S, 101, P, 3}, {S, 108, P, 3}}, 0, 0, 2, false},
        DependencyCase{"slotBelowFirst", {100, 4, 8, 0}, {{S, 99, P, 3}, {P, 3, S, 108}}, 0, 0, 2, false},
        DependencyCase{"slotBeyondLastChild", {100, 4, 2, 0}, {{S, 101, P, 3}, {P, 3, S, 108}}, 0, 0, 2, false},
        DependencyCase{"portAtCount", {100, 4, 8, 0}, {{S, 101, P, 18}, {P, 18, S, 108}}, 0, 0, 2, false},
        DependencyCase{"gapSlotsBelongToNone", {10, 4, 3, 2}, {{S, 11, P, 5}, {P, 5, S, 14}}, 0, 0, 1, false},
        DependencyCase{"afterTheGap", {10, 4, 3, 2}, {{S, 11, P, 5}, {P, 5, S, 16}}, 1, 0, 1, true},
        DependencyCase{
            "hugeNegativeSlot", {100, 4, 8, 0}, {{S, std::numeric_limits<int>::min(), P, 3}, {P, 3, S, 108}}, 0, 0, 2, false},
        // The busses: Self and B1 to B7 own four slots each from 32, and each bus
        // also the 32 slots of its sub-mixer from 73 on.
        DependencyCase{
            "subMixerSlotsBelongToTheirBus", {32, 4, 8, 0, 73, 32, 7, 1}, {{S, 73 + 32 + 5, P, 5}, {P, 5, S, 33}}, 1, 0, 2, true},
        DependencyCase{"lastSubMixerSlot", {32, 4, 8, 0, 73, 32, 7, 1}, {{S, 296, P, 4}, {P, 4, S, 40}}, 1, 2, 7, true},
        DependencyCase{"pastTheSubMixers", {32, 4, 8, 0, 73, 32, 7, 1}, {{S, 297, P, 4}, {P, 4, S, 40}}, 0, 2, 7, false}),
    [](const testing::TestParamInfo<DependencyCase>& info) { return std::string(info.param.label); });

} // namespace
