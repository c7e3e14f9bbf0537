/*
 * Runs a plug-in chain filter against fake hosted plug-ins and checks what comes out: samples,
 * latency, tail, bypass state and slot metadata. Most tests go through the Chain helper, which
 * pairs a filter with the property set its owner would keep. A change is written into that set,
 * marked dirty, pushed to the filter and the marks are cleared, so each push carries one change.
 * Sound then runs block by block through ImpulseResponse or a single test block. The tests keep
 * shared pointers to the fakes, which lets them read counters or change a latency while the chain
 * is using the plug-in.
 */
#include "audio/pluginhost/common/CPluginsChainFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "audio/dsp/core/CAutoAudioIOMapper.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/core/FilterKinds.h"
#include "audio/dsp/core/IAudioInitConfig.h"
#include "audio/pluginhost/au/CAUPluginPropertyLoader.h"
#include "audio/pluginhost/common/IPluginLoadErrorDisplay.h"
#include "audio/pluginhost/common/IShellPluginChooser.h"
#include "audio/pluginhost/common/PluginFileLoaders.h"
#include "audio/pluginhost/vst2/CVSTPluginPropertyLoader.h"
#include "audio/pluginhost/vst3/CVST3PluginPropertyLoader.h"
#include "framework/core/events/ICommand.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/IConstCustomPropertyInfo.h"
#include "framework/datamodel/objects/IParamValueToText.h"
#include "tests/audio/dsp/filters/FilterTestBlock.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/plugin/CFakeHostedPlugin.h"

namespace {

using namespace Vesk;
using Audio::DSP::CFilterProperties;
using Audio::DSP::CProcessInfo;
using Audio::DSP::CProcessSetup;
using Audio::DSP::Filters::CPluginsChainFilter;
using LumbraTest::CFilterTestBlock;
using TestSupport::CFakeAudioPlugin;
using TestSupport::CFakeSlotValue;

constexpr double kRate = 48000.0;
// The length matters to the latency tests: an impulse delayed by 64 samples lands on the first
// sample of the second block, so it has to survive from one Process call to the next.
constexpr int kBlock = 64;

// The caller keeps the shared pointer after the plug-in has gone into a slot, and so can read the
// processor's counters or change its latency later. With the default gain of 1 and latency of 0
// the fake leaves the signal as it is.
std::shared_ptr<CFakeAudioPlugin> Plugin(int inputs, int outputs, float gain = 1.0f, int latency = 0)
{
    auto plugin = std::make_shared<CFakeAudioPlugin>(inputs, outputs);
    plugin->processor.gain = gain;
    plugin->processor.latency = latency;
    return plugin;
}

// Config fields not set here keep their defaults. Tests that need more, such as slot records or an
// I/O mapper, add it to the returned copy before they build a chain.
CPluginsChainFilter::Config Slots(int count, bool bypass = true)
{
    CPluginsChainFilter::Config config;
    config.slotsCount = count;
    config.bypassParams = bypass;
    return config;
}

// The room agent of an offline owner: the rings are made at once.
struct CRoomAtOnce : Core::ICommand {
    explicit CRoomAtOnce(CPluginsChainFilter* chain_) : chain(chain_) {}
    // The rings are made on the thread that calls Execute and are ready when it returns. A test
    // that wants to see the chain waiting for them has to take this agent away first.
    void Execute() override { chain->PrepareLatencyRoom(); }
    CPluginsChainFilter* chain;
};

// A chain of the given shape and the property set its owner would keep for it.
struct Chain {
    // With setUp false the filter is built but not set up, so a test can push properties first and
    // call Setup itself.
    Chain(int inputs, int outputs, const CPluginsChainFilter::Config& config = Slots(4), bool setUp = true)
        : filter(CProcessInfo(inputs, outputs), config)
    {
        // The agent is in place before Setup and before the first Load, so a request for longer
        // rings from either of them finds it.
        filter.SetLatencyRoomAgent(&roomAtOnce);
        properties.InitFromFilterDefaults(filter);
        // Marks left over from the initialisation would go out with the first Apply. Once they are
        // cleared, that push names just the slot the test has changed.
        properties.ClearDirtyFlags();
        if (setUp)
            Setup();
    }
    // May be called again on a chain that is already set up and loaded; the start and stop test
    // relies on that.
    void Setup()
    {
        CProcessSetup setup;
        setup.maxBlockSize = kBlock;
        filter.Setup(setup, kRate);
    }
    // Puts the value into a slot as an owner would. A value without a plug-in empties the slot.
    // The same value can be loaded again after one of its fields was changed, which is how a
    // latency override reaches the chain.
    void Load(int slot, const CFakeSlotValue& value)
    {
        // NewItem hands over a reference that is given back two lines further down. The property
        // set must hold its own by then, because Apply still reads the item after the release.
        Audio::DSP::PropertyValueItem* item = value.NewItem();
        properties.GetCustomPropertiesValues().SetAt(slot, item);
        item->Release();
        properties.GetDirtyFlags(Audio::DSP::kCustomPropertiesKind).GetAt(slot).SetDirty();
        Apply();
    }
    // The value goes in unrounded, so a test can try numbers on both sides of the point where the
    // switch turns over.
    void SetBypass(int slot, double value)
    {
        properties.GetParamsValues().SetAt(slot, value);
        properties.GetDirtyFlags(Audio::DSP::kParamsKind).GetAt(slot).SetDirty();
        Apply();
    }
    void Apply()
    {
        filter.SetInputProperties(properties);
        // Clearing comes after the push: the filter reads the marks during SetInputProperties, and
        // marks left standing would send the same slot again with the next change.
        properties.ClearDirtyFlags();
    }

    CPluginsChainFilter filter;
    // Points at the filter of this same object. A copied or moved Chain would carry a pointer to
    // the filter of the old one, so tests that need a chain on the heap build it in place with
    // make_unique.
    CRoomAtOnce roomAtOnce{&filter};
    CFilterProperties properties;
};

// Runs blocks of kBlock samples with a unit impulse at sample 0 on every input channel and
// returns each output channel's whole signal.
std::vector<std::vector<float>> ImpulseResponse(Audio::DSP::IFilter& filter, int inputs, int outputs, int blocks)
{
    // Each channel ends up with blocks * kBlock samples, so an index in the result is the delay in
    // samples from the start of the first block. Two blocks give 128 samples, and a delay of 64
    // shows at index 64.
    std::vector<std::vector<float>> result(static_cast<size_t>(outputs));
    for (int b = 0; b < blocks; ++b) {
        // The buffers are new for each block while the filter keeps its state. A second call on
        // the same filter therefore continues from whatever its delay lines still hold, which some
        // tests use on purpose.
        CFilterTestBlock block(inputs, outputs, kBlock);
        for (auto& channel : block.in)
            channel[0] = b == 0 ? 1.0f : 0.0f;
        filter.Process(block.data);
        for (int c = 0; c < outputs; ++c)
            result[static_cast<size_t>(c)].insert(result[static_cast<size_t>(c)].end(), block.out[c].begin(), block.out[c].end());
    }
    return result;
}

TEST(CPluginsChainFilterTest, DescribesItselfAndItsSlots)
{
    Chain four(2, 2);
    const auto& product = four.filter.GetProductInfo();
    EXPECT_STREQ(product.GetName(), "Plugins Chainer");
    EXPECT_STREQ(product.GetVersion(), "2");
    EXPECT_STREQ(product.GetVendor(), "Tarnwick Audio");
    EXPECT_EQ(product.GetCode(), 13);

    const auto& params = four.filter.GetInputParamsInfo();
    ASSERT_EQ(params.GetCount(), 4);
    EXPECT_EQ(four.filter.GetInputCustomPropertiesInfo().GetCount(), 4);
    // Slots count from 0 but their names from 1: slot 0 is "Bypass 1" and slot 3 is "Bypass 4".
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::string(params.GetAt(i).GetName()), "Bypass " + std::to_string(i + 1));
        EXPECT_EQ(params.GetAt(i).GetValueType(), DataModel::Objects::kParamBoolean);
        EXPECT_EQ(params.GetAt(i).GetMin(), 0.0);
        EXPECT_EQ(params.GetAt(i).GetMax(), 1.0);
        EXPECT_EQ(params.GetAt(i).GetDefault(), 0.0);
    }
    // ValueToText returns a char array that belongs to the caller, hence the array form of
    // unique_ptr.
    std::unique_ptr<char[]> active(params.GetAt(0).GetValueToText()->ValueToText(0.0));
    std::unique_ptr<char[]> bypassed(params.GetAt(0).GetValueToText()->ValueToText(1.0));
    EXPECT_STREQ(active.get(), "Active");
    EXPECT_STREQ(bypassed.get(), "Bypassed");

    // A lone switch gets no number. The temporary chain lives until the comparison has ended, so
    // the name read from it is still valid there.
    EXPECT_STREQ(Chain(2, 2, Slots(1)).filter.GetInputParamsInfo().GetAt(0).GetName(), "Bypass");
    // Turning the bypass switches off takes away the parameters but leaves the three plug-in
    // slots.
    Chain noSwitches(2, 2, Slots(3, false));
    EXPECT_EQ(noSwitches.filter.GetInputParamsInfo().GetCount(), 0);
    EXPECT_EQ(noSwitches.filter.GetInputCustomPropertiesInfo().GetCount(), 3);
}

TEST(CPluginsChainFilterTest, SlotMetadataFollowsTheConfiguration)
{
    // The config holds a bare pointer to the mapper. Declared before the chain, it is destroyed
    // after it.
    const Audio::DSP::CAutoAudioIOMapper mapper(1, 1);
    CPluginsChainFilter::Config config = Slots(2);
    config.locked = true;
    config.isReference = true;
    config.ioMapper = &mapper;
    Chain chain(2, 2, config);
    const char* paramId = Runtime::TTypeInfo<DataModel::IConstCaptureParam>::Id();
    // The item's value, or -1 when the metadata has no such item.
    auto item = [&](const Runtime::IClonableNamedObjectsFactory* metadata, const char* name) {
        if (metadata == nullptr)
            return -1.0;
        std::unique_ptr<DataModel::IConstCaptureParam> param(
            static_cast<DataModel::IConstCaptureParam*>(metadata->CreateNamedObject(name, paramId, nullptr)));
        return param != nullptr ? param->GetValue() : -1.0;
    };
    const auto* slotMetadata = chain.filter.GetInputCustomPropertiesInfo().GetAt(1).GetFactory();
    // 0.0 says that the item exists and is off, where -1.0 would say that it is absent. So
    // config.locked gives the slot a lock that can be turned on, not one that is already on.
    EXPECT_EQ(item(slotMetadata, "locked"), 0.0); // off by default
    EXPECT_EQ(item(slotMetadata, "is_reference"), 1.0);
    EXPECT_EQ(item(slotMetadata, "read_only"), -1.0);
    EXPECT_EQ(item(chain.filter.GetInputParamsInfo().GetAt(1).GetFactory(), "locked"), 0.0);

    void* created = slotMetadata->CreateNamedObject("AudioInitConfig", Audio::DSP::IAudioInitConfig::InterfaceId, nullptr);
    // The first cast restores the interface that was asked for, the second checks the concrete
    // class. A null result of CreateNamedObject stays null through both, so the assertion below
    // covers that case too.
    auto* slotMapper = dynamic_cast<Audio::DSP::CAutoAudioIOMapper*>(static_cast<Audio::DSP::IAudioInitConfig*>(created));
    ASSERT_NE(slotMapper, nullptr);
    EXPECT_EQ(slotMapper->GetMinInputsCount(), 1);
    // Unlike the capture parameters above, this object goes back to the factory that made it,
    // under the same interface id.
    slotMetadata->DestroyNamedObject(created, Audio::DSP::IAudioInitConfig::InterfaceId);

    // Without the flags the bypass switches carry no metadata.
    EXPECT_EQ(item(Chain(2, 2).filter.GetInputParamsInfo().GetAt(0).GetFactory(), "locked"), -1.0);
}

TEST(CPluginsChainFilterTest, ChainsOfOneSetOfSlotRecordsKeepTheirOwnSlotsAndTheLastOneTakesTheRecords)
{
    CPluginsChainFilter::Config config = Slots(2);
    // The records are made once and put into the config, so both chains built from it receive the
    // same set.
    config.records = CPluginsChainFilter::MakeSlotRecords(config);
    // A weak pointer watches the records without keeping them alive.
    const std::weak_ptr<const CPluginsChainFilter::CSlotRecords> records = config.records;
    auto first = std::make_unique<Chain>(2, 2, config);
    auto second = std::make_unique<Chain>(2, 2, config);
    // The config's own reference has to go, otherwise the records would outlive the chains and the
    // last check could not hold.
    config.records.reset();
    // Addresses are compared, not contents: the two chains must hand out the very same description
    // objects.
    EXPECT_EQ(&first->filter.GetInputCustomPropertiesInfo(), &second->filter.GetInputCustomPropertiesInfo());
    EXPECT_EQ(&first->filter.GetInputParamsInfo().GetAt(1), &second->filter.GetInputParamsInfo().GetAt(1));
    EXPECT_STREQ(second->filter.GetInputCustomPropertiesInfo().GetAt(1).GetName(), "Plugin 2");
    EXPECT_STREQ(second->filter.GetInputParamsInfo().GetAt(1).GetName(), "Bypass 2");

    // A plug-in and a switch of one chain reach neither the other chain nor its clone.
    auto plugin = Plugin(2, 2, 2.0f);
    first->Load(1, CFakeSlotValue(plugin));
    first->SetBypass(1, 1.0);
    EXPECT_TRUE(plugin->processor.bypassed);
    EXPECT_FALSE(second->filter.GetSlot(1)->IsLoaded());
    // The clone is taken while the slot is loaded, so an empty slot in it shows that the plug-in
    // was not carried over.
    std::unique_ptr<Audio::DSP::IFilter> clone(first->filter.Clone());
    EXPECT_FALSE(dynamic_cast<CPluginsChainFilter&>(*clone).GetSlot(1)->IsLoaded());
    EXPECT_EQ(second->properties.GetParamsValues().GetAt(1), 0.0);
    // The plug-in in the first chain has a gain of 2. An impulse that leaves the second chain at 1
    // has not passed through it.
    EXPECT_EQ(ImpulseResponse(second->filter, 2, 2, 1)[0][0], 1.0f);

    // The records stay while a chain or a clone holds them, and go with the last.
    first.reset();
    second.reset();
    // Both chains are gone by now, so the name can come just from records that the clone keeps
    // alive.
    EXPECT_STREQ(clone->GetInputCustomPropertiesInfo().GetAt(0).GetName(), "Plugin 1");
    EXPECT_FALSE(records.expired());
    clone.reset();
    EXPECT_TRUE(records.expired());
}

// The shell chooser and load-error display the registered loaders keep for the process.
class CNoChoice : public Audio::PluginHost::IShellPluginChooser {
public:
    int32_t Choose(void*, const char*, const char*, const char* const*, int32_t) override { return -1; }
};
class CNoErrors : public Audio::PluginHost::IPluginLoadErrorDisplay {
public:
    void ShowError(void*, const char*, const char*) override {}
};

TEST(CPluginsChainFilterTest, SlotsLoadPluginFilesByTheirLoaderNames)
{
    // Static because the registered loaders go on referring to both objects after this test has
    // returned; locals would leave them with dangling references.
    static CNoChoice chooser;
    static CNoErrors errors;
    Audio::PluginHost::RegisterPluginFileLoaderClasses(chooser, errors);
    // Every slot of every chain, the loaders being made once for all of them.
    Chain first(2, 2, Slots(2));
    Chain second(2, 2, Slots(2));
    for (const Chain* chain : {&first, &second}) {
        const auto& slots = chain->filter.GetInputCustomPropertiesInfo();
        // Looks at the last slot of each chain, index 1 of 2, so that loaders reaching just the
        // first slot or the first chain would fail.
        const auto* slotMetadata = slots.GetAt(slots.GetCount() - 1).GetFactory();
        ASSERT_NE(slotMetadata, nullptr);
        const char* loaderId = DataModel::Objects::IDynamicPropertyValueLoader::InterfaceId;
        using Loader = DataModel::Objects::IDynamicPropertyValueLoader;
        // Wraps the new loader in a unique_ptr. Where an expectation calls get() on it, the
        // temporary lives until the comparison is done, so the pointer under the dynamic_cast is
        // still good.
        auto made = [&](const char* name) {
            std::unique_ptr<Loader> loader(static_cast<Loader*>(slotMetadata->CreateNamedObject(name, loaderId, nullptr)));
            return loader;
        };
        EXPECT_NE(dynamic_cast<Audio::VST3Host::CVST3PluginPropertyLoader*>(made("vst3_file_loader").get()), nullptr);
        // The name a file's extension gives, whatever its case.
        EXPECT_NE(dynamic_cast<Audio::VST3Host::CVST3PluginPropertyLoader*>(made("VST3_file_loader").get()), nullptr);
        EXPECT_NE(dynamic_cast<Audio::VSTHost::CVSTPluginPropertyLoader*>(made("vst_file_loader").get()), nullptr);
        EXPECT_NE(dynamic_cast<Audio::AUHost::CAUPluginPropertyLoader*>(made("component_file_loader").get()), nullptr);
        EXPECT_EQ(made("dll_file_loader"), nullptr);
    }
}

TEST(CPluginsChainFilterTest, AnEmptyChainPassesItsInputs)
{
    // Equal counts, one output more than inputs, and one input more than outputs. The surplus
    // output must be silent and not a copy of the first channel.
    const struct {
        int inputs;
        int outputs;
    } shapes[] = {{2, 2}, {1, 2}, {3, 2}};
    for (const auto& shape : shapes) {
        Chain chain(shape.inputs, shape.outputs);
        CFilterTestBlock block(shape.inputs, shape.outputs, kBlock);
        // Each channel gets its own ramp: channel 0 runs from 1.00 to 1.63, channel 1 from 2.00 to
        // 2.63. Swapped channels or a shift by a few samples would give a different value at the
        // places compared.
        for (int c = 0; c < shape.inputs; ++c)
            for (int i = 0; i < kBlock; ++i)
                block.in[c][i] = static_cast<float>(c + 1) + 0.01f * static_cast<float>(i);
        chain.filter.Process(block.data);
        for (int c = 0; c < shape.outputs; ++c)
            for (int i = 0; i < kBlock; i += 9)
                EXPECT_EQ(block.out[c][i], c < shape.inputs ? block.in[c][i] : 0.0f)
                    << shape.inputs << "x" << shape.outputs << " channel " << c;
        EXPECT_EQ(chain.filter.GetLatency(), 0);
        EXPECT_EQ(chain.filter.GetTailSize(), 0);
        EXPECT_FALSE(chain.filter.AcceptsMIDI());
        EXPECT_FALSE(chain.filter.IsGenerating());
    }
}

// Latencies 64 and 128 in slots 0 and 2: every output channel leaves with 192 samples of latency,
// including channels that only one plug-in, or neither, processed.
TEST(CPluginsChainFilterTest, EveryChannelLeavesWithTheWholeChainLatency)
{
    // The widths are chosen so that channels take different paths. In {3, 2, 3} channels 0 and 1
    // leave at 2 * 3 = 6 and channel 2 at 3. In {3, 2, 2} channel 2 passes neither plug-in and
    // leaves at 1, yet just as late.
    const struct {
        int channels;
        int firstWidth;
        int secondWidth;
    } cases[] = {{2, 2, 2}, {3, 2, 3}, {3, 2, 2}, {3, 1, 3}};
    for (const auto& c : cases) {
        Chain chain(c.channels, c.channels);
        chain.Load(0, CFakeSlotValue(Plugin(c.firstWidth, c.firstWidth, 2.0f, 64)));
        chain.Load(2, CFakeSlotValue(Plugin(c.secondWidth, c.secondWidth, 3.0f, 128)));
        ASSERT_EQ(chain.filter.GetLatency(), 192);
        // Five blocks are 320 samples. The impulse is due at 192, the first sample of the fourth
        // block, which leaves 128 samples in which a late second copy would show.
        const auto out = ImpulseResponse(chain.filter, c.channels, c.channels, 5);
        for (int ch = 0; ch < c.channels; ++ch) {
            // A mono first plug-in is spread over all channels (the chain's channels count).
            const float first = ch < c.firstWidth || c.firstWidth == 1 ? 2.0f : 1.0f;
            const float second = ch < c.secondWidth ? 3.0f : 1.0f;
            for (size_t i = 0; i < out[ch].size(); ++i)
                ASSERT_EQ(out[ch][i], i == 192 ? first * second : 0.0f) << "case " << c.channels << "/" << c.firstWidth << "/"
                                                                        << c.secondWidth << " channel " << ch << " sample " << i;
        }
    }
}

// A plug-in of 2000 samples on two of three channels, loaded while the chain runs: the third
// channel needs a longer ring than it has. Until the rings are made off the audio thread it stays
// undelayed (as before the load) and the blocks allocate nothing; the block after the rings are
// made takes them over and every channel leaves with the whole latency.
TEST(CPluginsChainFilterTest, ALongerDelayWaitsForItsRingsWithoutAllocating)
{
    Chain chain(3, 3);
    // Without the agent no one makes the rings during the load, so the chain stays in its waiting
    // state until the test calls PrepareLatencyRoom itself.
    chain.filter.SetLatencyRoomAgent(nullptr);
    chain.Load(0, CFakeSlotValue(Plugin(2, 2, 1.0f, 2000)));
    // The whole latency is reported at once, although the third channel is not yet delayed by it.
    ASSERT_EQ(chain.filter.GetLatency(), 2000);
    std::vector<std::vector<float>> waiting;
    std::size_t allocations = 0;
    {
        CFilterTestBlock block(3, 3, kBlock);
        // A first block runs before counting starts, so the block that is measured is not the
        // first one after the load.
        chain.filter.Process(block.data);
        // The third channel, which the plug-in does not process, takes the impulse.
        block.in[2][0] = 1.0f;
        // The counter starts after the test block has allocated its buffers. Its numbers are read
        // before the outputs are copied, because that copy allocates as well.
        TestSupport::CAllocationCounter counter;
        chain.filter.Process(block.data);
        // Frees count too: giving memory back is as unwelcome on an audio thread as taking it.
        allocations = counter.GetCount() + counter.GetFreeCount();
        waiting = block.out;
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(waiting[2][0], 1.0f);

    // The work runs on another thread, as it would beside a live audio thread. The join makes sure
    // it is finished, and visible here, before the next block.
    std::thread([&chain] { chain.filter.PrepareLatencyRoom(); }).join();
    // 2000 / 64 is 31, and two more make 33 blocks or 2112 samples, enough to reach index 2000.
    const auto out = ImpulseResponse(chain.filter, 3, 3, 2000 / kBlock + 2);
    for (int ch = 0; ch < 3; ++ch) {
        EXPECT_EQ(out[ch][2000], 1.0f) << "channel " << ch;
        // One sample fewer than the length must be zero, so the impulse at 2000 is the sole sound.
        // The third channel's earlier impulse has already left undelayed and must not turn up a
        // second time.
        EXPECT_EQ(std::count(out[ch].begin(), out[ch].end(), 0.0f), static_cast<long>(out[ch].size()) - 1) << "channel " << ch;
    }
}

TEST(CPluginsChainFilterTest, LatencyFollowsChangesOfTheChain)
{
    Chain chain(2, 2);
    CFakeSlotValue value(Plugin(2, 2, 1.0f, 64));
    chain.Load(1, value);
    EXPECT_EQ(chain.filter.GetLatency(), 64);
    value.latencyOverride = 10; // the slot's override wins over the plug-in's own latency
    chain.Load(1, value);
    EXPECT_EQ(chain.filter.GetLatency(), 10);
    // The plug-in's own latency is brought in line with the override before sound goes through.
    // The block that follows then leaves something in the delays for the unloading to get rid of.
    value.plugin->processor.latency = 10;
    ImpulseResponse(chain.filter, 2, 2, 1);
    chain.Load(1, CFakeSlotValue());
    EXPECT_EQ(chain.filter.GetLatency(), 0);
    const auto out = ImpulseResponse(chain.filter, 2, 2, 1);
    EXPECT_EQ(out[0][0], 1.0f); // back to no delay at all
}

// A plug-in of 64 samples on two of three channels: the chain's own line delays the third. Taken
// out, the next block passes every channel at once; a plug-in put in again later finds the
// line empty, so nothing held from before it was taken out comes out.
TEST(CPluginsChainFilterTest, ATakenOutPlugInLeavesNothingInTheAlignment)
{
    Chain chain(3, 3);
    chain.Load(0, CFakeSlotValue(Plugin(2, 2, 1.0f, 64)));
    // One block is exactly as long as the latency, so the impulse is still inside the delays when
    // the plug-in is taken out. It would have come out on the first sample of the next block.
    ImpulseResponse(chain.filter, 3, 3, 1);
    chain.Load(0, CFakeSlotValue());
    const auto passed = ImpulseResponse(chain.filter, 3, 3, 2);
    // A new fake has no past of its own, so a stray sample after this load would have to come from
    // the chain.
    chain.Load(0, CFakeSlotValue(Plugin(2, 2, 1.0f, 64)));
    const auto again = ImpulseResponse(chain.filter, 3, 3, 2);
    for (int ch = 0; ch < 3; ++ch) {
        for (size_t i = 0; i < passed[ch].size(); ++i) {
            ASSERT_EQ(passed[ch][i], i == 0 ? 1.0f : 0.0f) << "taken out, channel " << ch << " sample " << i;
            ASSERT_EQ(again[ch][i], i == 64 ? 1.0f : 0.0f) << "put in again, channel " << ch << " sample " << i;
        }
    }
}

// A hosted plug-in that changes its latency between blocks: the chain reports the new latency
// after its next block, whether it was given sound or silence. A silent one runs the slots (the
// chain needs the block to read the latency, and its sleeping owners wake for it).
TEST(CPluginsChainFilterTest, APluginsNewLatencyIsReportedAfterTheNextBlock)
{
    const struct {
        const char* name;
        bool silent;
    } cases[] = {{"sound", false}, {"silence", true}};
    for (const auto& c : cases) {
        Chain chain(2, 2);
        CFakeSlotValue value(Plugin(2, 2, 1.0f, 64));
        chain.Load(0, value);
        chain.Load(2, CFakeSlotValue(Plugin(2, 2, 1.0f, 16)));
        // 64 from slot 0 and 16 from slot 2. After the change below, 32 and 16 make 48.
        ASSERT_EQ(chain.filter.GetLatency(), 80) << c.name;
        value.plugin->processor.latency = 32;
        CFilterTestBlock block(2, 2, kBlock);
        if (c.silent) {
            // Null inputs mark the block as silent. The chain would normally sleep through it, but
            // asks to run because a latency has changed. Once it has run there is nothing left to
            // read and it may sleep again, so the order of these three checks matters.
            block.data.inputs = nullptr;
            EXPECT_TRUE(chain.filter.NeedsProcessing(block.data)) << c.name;
            EXPECT_TRUE(chain.filter.ProcessIfNeeded(block.data)) << c.name;
            EXPECT_FALSE(chain.filter.NeedsProcessing(block.data)) << c.name << ": the latency was read";
        } else {
            chain.filter.Process(block.data);
        }
        EXPECT_EQ(chain.filter.GetLatency(), 48) << c.name;
    }
}

TEST(CPluginsChainFilterTest, TailsAddUpAndOneEndlessTailMakesTheChainEndless)
{
    Chain chain(2, 2);
    auto a = Plugin(2, 2);
    a->processor.tail = 100;
    auto b = Plugin(2, 2);
    b->processor.tail = 50;
    chain.Load(0, CFakeSlotValue(a));
    chain.Load(3, CFakeSlotValue(b));
    // An endless tail on a value without a plug-in. If the empty slot counted, the result would
    // already be -1 here instead of 100 + 50.
    CFakeSlotValue endlessButEmpty;
    endlessButEmpty.infiniteTail = true;
    chain.Load(1, endlessButEmpty); // empty slots count 0
    EXPECT_EQ(chain.filter.GetTailSize(), 150);
    CFakeSlotValue endless(Plugin(2, 2));
    endless.infiniteTail = true;
    chain.Load(2, endless);
    // -1 stands for endless and replaces the sum, even though the two finite tails are still
    // loaded.
    EXPECT_EQ(chain.filter.GetTailSize(), -1);
}

TEST(CPluginsChainFilterTest, BypassSwitchesDriveTheHostedProcessors)
{
    Chain chain(2, 2);
    chain.SetBypass(1, 1.0); // nothing loaded yet: nothing to switch
    auto plugin = Plugin(2, 2);
    chain.Load(1, CFakeSlotValue(plugin));
    EXPECT_TRUE(plugin->processor.bypassed); // a new plug-in takes the switch's state
    // The switch is on above 0.5 and still off at exactly 0.5. The plug-in starts out bypassed and
    // the values are ordered so that each one flips the state, so a change that was ignored would
    // show.
    for (const auto& [value, bypassed] : {std::pair{0.5, false}, {0.51, true}, {0.0, false}, {1.0, true}}) {
        chain.SetBypass(1, value);
        EXPECT_EQ(plugin->processor.bypassed, bypassed) << value;
    }
    // Slot 0's own switch was never touched, so its plug-in starts active although slot 1 is
    // bypassed at this moment.
    auto other = Plugin(2, 2);
    chain.Load(0, CFakeSlotValue(other));
    EXPECT_FALSE(other->processor.bypassed);
}

TEST(CPluginsChainFilterTest, PropertiesBeforeTheFirstSetupAreIgnored)
{
    Chain chain(2, 2, Slots(2), false);
    auto plugin = Plugin(2, 2, 2.0f, 64);
    // Apply clears the dirty mark although the filter ignored the push, so the later Setup does
    // not bring this plug-in in.
    chain.Load(0, CFakeSlotValue(plugin));
    chain.Setup();
    EXPECT_FALSE(chain.filter.AcceptsMIDI());
    EXPECT_EQ(chain.filter.GetLatency(), 0);
    EXPECT_EQ(plugin->processor.starts, 0);
}

TEST(CPluginsChainFilterTest, SetupAndSuspensionStartAndStopLoadedProcessors)
{
    Chain chain(2, 2);
    auto plugin = Plugin(2, 2);
    chain.Load(2, CFakeSlotValue(plugin));
    EXPECT_TRUE(chain.filter.AcceptsMIDI());
    chain.Setup();
    // The counters run over the whole test: loading and the second Setup together account for one
    // start, and resuming after the suspension makes the second.
    EXPECT_EQ(plugin->processor.starts, 1);
    chain.filter.SetSuspended(true);
    EXPECT_EQ(plugin->processor.stops, 1);
    chain.filter.SetSuspended(false);
    EXPECT_EQ(plugin->processor.starts, 2);
}

TEST(CPluginsChainFilterTest, AGeneratingPluginKeepsTheChainRunning)
{
    Chain chain(2, 2);
    // Process data without any buffers counts as silence.
    Audio::DSP::CProcessData silence;
    EXPECT_FALSE(chain.filter.NeedsProcessing(silence));
    // An instrument without inputs makes its own sound, so silent input is no reason for the chain
    // to sleep.
    chain.Load(3, CFakeSlotValue(std::make_shared<CFakeAudioPlugin>(0, 2, Audio::Plugin::kPluginCategoryInstrument)));
    EXPECT_TRUE(chain.filter.IsGenerating());
    EXPECT_TRUE(chain.filter.NeedsProcessing(silence));
}

TEST(CPluginsChainFilterTest, SurplusInputsAreProcessedAndDropped)
{
    Chain chain(3, 2);
    auto plugin = Plugin(3, 3, 2.0f);
    chain.Load(0, CFakeSlotValue(plugin));
    CFilterTestBlock block(3, 2, kBlock);
    for (int c = 0; c < 3; ++c)
        for (float& x : block.in[c])
            x = static_cast<float>(c + 1);
    chain.filter.Process(block.data);
    EXPECT_EQ(plugin->processor.blocks, 1);
    // The inputs are 1, 2 and 3 and the gain is 2. The plug-in sees all three channels, but the 6
    // it makes of the third has no output to go to.
    EXPECT_EQ(block.out[0][10], 2.0f);
    EXPECT_EQ(block.out[1][10], 4.0f);
}

TEST(CPluginsChainFilterTest, AClonedChainStartsEmptyAndStandsOnItsOwn)
{
    auto original = std::make_unique<Chain>(3, 2);
    auto plugin = Plugin(3, 3, 2.0f, 64);
    original->Load(0, CFakeSlotValue(plugin));
    std::unique_ptr<Audio::DSP::IFilter> clone(original->filter.Clone());
    EXPECT_EQ(clone->GetInputParamsInfo().GetCount(), 4);
    EXPECT_EQ(clone->GetLatency(), 0);
    EXPECT_FALSE(dynamic_cast<CPluginsChainFilter&>(*clone).AcceptsMIDI());
    EXPECT_EQ(original->filter.GetLatency(), 64);
    original.reset(); // the clone's buffers must not be the original's

    // The impulse arrives at index 0, not 64, so neither the original's plug-in nor its latency
    // came along with the clone.
    auto out = ImpulseResponse(*clone, 3, 2, 1);
    EXPECT_EQ(out[0][0], 1.0f);
    EXPECT_EQ(out[1][0], 1.0f);
    EXPECT_EQ(plugin->processor.blocks, 0);

    // Loaded again (without a new set-up), the clone runs on its own streams.
    CFilterProperties properties;
    // The clone has no Chain around it, so the steps of the Chain constructor and of Load are done
    // by hand here.
    properties.InitFromFilterDefaults(*clone);
    properties.ClearDirtyFlags();
    Audio::DSP::PropertyValueItem* item = CFakeSlotValue(plugin).NewItem();
    properties.GetCustomPropertiesValues().SetAt(0, item);
    properties.GetDirtyFlags(Audio::DSP::kCustomPropertiesKind).GetAt(0).SetDirty();
    item->Release();
    clone->SetInputProperties(properties);
    out = ImpulseResponse(*clone, 3, 2, 2);
    // The counter was still 0 after the clone's empty run, so both blocks belong to the clone. The
    // impulse comes out 64 samples late with the gain of 2.
    EXPECT_EQ(plugin->processor.blocks, 2);
    EXPECT_EQ(out[0][64], 2.0f);
}

TEST(CPluginsChainFilterTest, BlockChangesApplyAtTheStartAndTheEndOfTheBlock)
{
    Chain chain(2, 2);
    Audio::DSP::CFilterPropertiesVariations variations;
    variations.InitForFilter(chain.filter, 0);
    // With the marks cleared, the start of the block carries just the slot that is marked below.
    variations.GetStart().ClearDirtyFlags();
    auto plugin = Plugin(2, 2, 2.0f);
    Audio::DSP::PropertyValueItem* item = CFakeSlotValue(plugin).NewItem();
    variations.GetStart().GetCustomPropertiesValues().SetAt(0, item);
    variations.GetStart().GetDirtyFlags(Audio::DSP::kCustomPropertiesKind).GetAt(0).SetDirty();
    item->Release();
    // The same block also carries a bypass for slot 0 in its end set. Were it applied early, the
    // impulse at sample 5 would not leave with the gain of 2.
    variations.GetEnd().GetParamsValues().SetAt(0, 1.0);
    variations.GetEnd().GetDirtyFlags(Audio::DSP::kParamsKind).GetAt(0).SetDirty();

    CFilterTestBlock block(2, 2, kBlock);
    block.in[0][5] = 1.0f;
    block.data.variations = &variations;
    chain.filter.Process(block.data);
    EXPECT_EQ(block.out[0][5], 2.0f);        // the plug-in loaded at the start ran this block
    EXPECT_TRUE(plugin->processor.bypassed); // the switch changed at its end
}

} // namespace
