// Every built-in effect made through its factory works as a plug-in: stereo blocks at 48 kHz come
// out finite, with no heap use once running; the channel count reaches the filter; plug-ins of
// one factory share only their static settings and outlive the factory.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "audio/dsp/filters/CMuteFilter.h"
#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/CSharedAudioPluginInternals.h"
#include "audio/plugin/paths/CSharedAudioPluginFilePaths.h"
#include "framework/core/events/CEventProvider.h"
#include "product/effects/BuiltInEffectsRegistry.h"
#include "product/effects/SharedAudioPluginFactory.h"
#include "tests/audio/plugin/UserFoldersFixture.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/plugin/CPluginStereoBlock.h"

namespace {

using namespace Vesk;
using namespace Vesk::Audio::Plugin;
using TestSupport::CPluginStereoBlock;

// Effects with a fixed channel layout (no channel count in their config).
const std::set<std::string> kFixedLayoutEffects = {"Pan", "MS Encode", "MS Decode", "Stereo Strip", "MIDIThru"};
// What the plug-in core's processor itself takes per block: its processing lock and the short
// locks of its parameter and output event providers.
constexpr std::size_t kPluginBlockLocks = 3;
// Effects whose default settings output silence over the test's first blocks: the pitch
// shifter's taps (fully wet by default) read the input half a window (25 ms) late; the audio
// player without a file mixes in silence at full mix.
const std::set<std::string> kSilentEffects = {"Mute", "MIDIThru", "Pitch Shifter", "Audio Player"};

// Finds a row by its effect name, which lets the tests below use one effect without relying on its
// place in the registry.
const CBuiltInEffectRow& RowNamed(const char* effectName)
{
    const auto rows = GetBuiltInEffectRows();
    // The row's name is wrapped in a std::string so that characters are compared; two char
    // pointers would only match at the same address.
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const CBuiltInEffectRow& row) { return std::string(row.effectName) == effectName; });
    EXPECT_NE(found, rows.end()) << effectName;
    return *found;
}

// Scans the input count of every I/O configuration of the plug-in's processor and keeps the
// maximum. It starts at 0, so a plug-in with no configurations, or with no inputs in them, gives
// 0.
int LargestInputCount(IAudioPlugin& plugin)
{
    const auto& configurations = plugin.GetProcessor()->GetProcessInfo().GetIOConfigurations();
    int largest = 0;
    for (int i = 0; i < configurations.GetCount(); ++i)
        largest = std::max(largest, static_cast<int>(configurations.GetAt(i).GetInputs().GetCount()));
    return largest;
}

// Reaches behind the public interface in two casts: to the core-based plug-in, then from its
// internals to the shared kind. Both cast to references, so a plug-in of another type throws
// std::bad_cast instead of giving a null to read through.
CSharedAudioPluginInternals& InternalsOf(IAudioPlugin& plugin)
{
    return dynamic_cast<CSharedAudioPluginInternals&>(dynamic_cast<CAudioPluginFromCore&>(plugin).GetInternals());
}

struct SharedAudioPluginFactoryTest : ::testing::Test {
    // googletest builds a new fixture object for each test, so this member is set up before every
    // test body and torn down after it.
    PluginTest::CUserFoldersFixture folders;

    // Asks the factory for its own class id, so the same call fits any effect. The raw pointer
    // that comes back is owned by the result. A refused request gives an empty pointer, which
    // callers must check before use.
    static std::unique_ptr<IAudioPlugin> CreateFrom(CSharedAudioPluginFactoryBase& factory)
    {
        return std::unique_ptr<IAudioPlugin>(factory.CreatePlugin(factory.GetClassId(), IAudioPlugin::InterfaceId));
    }
};

TEST_F(SharedAudioPluginFactoryTest, EveryRowMakesAPluginThatProcessesStereoBlocksWithoutAllocating)
{
    // All rows share this one test, so an ASSERT that fails ends the run for the rows after it
    // too, while an EXPECT lets them continue. The trace below adds the effect's name to each
    // failure message.
    for (const CBuiltInEffectRow& row : GetBuiltInEffectRows()) {
        SCOPED_TRACE(row.effectName);
        auto factory = MakeBuiltInEffectFactory(row, kBuiltInPackageName, kBuiltInMaxChannels);
        auto plugin = CreateFrom(*factory);
        ASSERT_NE(plugin, nullptr);
        EXPECT_STRNE(plugin->GetProductInfo().GetName(), "");
        // Only effects that take a channel count can show that the factory's maximum reached the
        // filter; the others keep their own layout and are left out.
        if (kFixedLayoutEffects.count(row.effectName) == 0) {
            EXPECT_EQ(LargestInputCount(*plugin), kBuiltInMaxChannels);
        }
        EXPECT_EQ(InternalsOf(*plugin).GetFeatures().undoHistorySize, 128);
        EXPECT_FALSE(InternalsOf(*plugin).GetFeatures().cpuMeterEnabled);

        CPluginStereoBlock block;
        CPluginStereoBlock::Prepare(*plugin);
        double loudest = 0.0;
        // These eight blocks serve two checks. They give the effect time to produce sound, with
        // the loudest peak kept, and they let first-use work finish before the ninth block is
        // measured.
        for (int i = 0; i < 8; ++i) {
            block.Run(*plugin);
            double peak = 0.0;
            ASSERT_TRUE(block.OutputIsFinite(peak)) << "block " << i;
            loudest = std::max(loudest, peak);
        }
        // Compares two truths, so it fails both ways: when a sounding effect stays at 0 over all
        // eight blocks, and when one listed as silent puts anything out.
        EXPECT_EQ(loudest > 0.0, kSilentEffects.count(row.effectName) == 0) << loudest;

        // Made after creation, Prepare and the eight blocks, which may use the heap. Only the next
        // block has to run without allocations, frees or waits.
        TestSupport::CAllocationCounter counter;
        block.Run(*plugin);
        EXPECT_EQ(counter.GetCount(), 0u);
        EXPECT_EQ(counter.GetFreeCount(), 0u);
        EXPECT_EQ(counter.GetWaitCount(), 0u);
        // Taking a lock is allowed up to the limit, but the wait count above must be 0. The bound
        // is an upper one, so an effect that takes fewer locks passes as well.
        EXPECT_LE(counter.GetLockCount(), kPluginBlockLocks) << "the processing lock and short event locks only";
    }
}

TEST_F(SharedAudioPluginFactoryTest, AnswersOnlyItsOwnClassIdUnderThePluginInterface)
{
    const CBuiltInEffectRow& row = RowNamed("Echo");
    auto factory = MakeBuiltInEffectFactory(row, kBuiltInPackageName, kBuiltInMaxChannels);
    std::string lower = row.classId;
    lower[1] = static_cast<char>(lower[1] - 'A' + 'a'); // "{6D7C..." -> "{6d7C..."
    EXPECT_EQ(factory->Create(lower.c_str(), IAudioPlugin::InterfaceId), nullptr);
    EXPECT_EQ(factory->Create(nullptr, IAudioPlugin::InterfaceId), nullptr);
    EXPECT_EQ(factory->Create(row.classId, nullptr), nullptr);
    // A valid id of another built-in effect is refused too, so the factory really compares ids and
    // does not merely test for null.
    EXPECT_EQ(factory->Create(RowNamed("Gain").classId, IAudioPlugin::InterfaceId), nullptr);
    // The cast is right because the requested interface is the same IAudioPlugin. The caller owns
    // the new plug-in, hence the unique_ptr.
    std::unique_ptr<IAudioPlugin> plugin(static_cast<IAudioPlugin*>(factory->Create(row.classId, IAudioPlugin::InterfaceId)));
    EXPECT_NE(plugin, nullptr);
}

TEST_F(SharedAudioPluginFactoryTest, PluginsOfOneFactoryShareOnlyTheirStaticSettings)
{
    auto factory = MakeBuiltInEffectFactory(RowNamed("Echo"), kBuiltInPackageName, kBuiltInMaxChannels);
    auto first = CreateFrom(*factory);
    auto second = CreateFrom(*factory);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Compares addresses, not contents: one config object serves both plug-ins, while each has a
    // DSP core of its own.
    EXPECT_EQ(&InternalsOf(*first).GetConfig(), &InternalsOf(*second).GetConfig());
    EXPECT_NE(InternalsOf(*first).GetDSPCore(), InternalsOf(*second).GetDSPCore());

    auto& firstParams = *first->GetProcessor()->GetParams();
    auto& secondParams = *second->GetProcessor()->GetParams();
    // Guards the GetAt(0) calls below, which need at least one parameter.
    ASSERT_GT(firstParams.GetCount(), 0);
    const double before = secondParams.GetAt(0).GetValue();
    // Picks an end of the range that differs from the present value: the maximum, or the minimum
    // if the value already is the maximum. Writing the same value again would let the test pass
    // without showing anything.
    const double changed = before == firstParams.GetAt(0).GetInfo().GetMax() ? firstParams.GetAt(0).GetInfo().GetMin()
                                                                             : firstParams.GetAt(0).GetInfo().GetMax();
    first->GetProcessor()->SetParamValue(0, changed);
    // Exact equality fits here, since the second plug-in's value must not have been touched at
    // all.
    EXPECT_EQ(secondParams.GetAt(0).GetValue(), before);
}

TEST_F(SharedAudioPluginFactoryTest, PluginsOutliveTheirFactory)
{
    // The gain factory holds a value-to-text format of its own.
    auto factory = MakeBuiltInEffectFactory(RowNamed("Gain"), kBuiltInPackageName, kBuiltInMaxChannels);
    auto plugin = CreateFrom(*factory);
    ASSERT_NE(plugin, nullptr);
    // Destroyed before Prepare and the first block, so all that follows, the parameter info and
    // its text format included, has to work without the factory.
    factory.reset();
    CPluginStereoBlock block;
    CPluginStereoBlock::Prepare(*plugin);
    block.Run(*plugin);
    double peak = 0.0;
    EXPECT_TRUE(block.OutputIsFinite(peak));
    EXPECT_GT(peak, 0.0);
    const auto& gain = InternalsOf(*plugin).GetDSPCore()->GetInputParamsInfo().GetAt(0);
    EXPECT_DOUBLE_EQ(gain.GetMin(), -40.0);
    EXPECT_DOUBLE_EQ(gain.GetMax(), 40.0);
    ASSERT_NE(gain.GetValueToText(), nullptr);
    // The text arrives as a new[] array that the caller must free, so it is held as char[] to get
    // delete[].
    const std::unique_ptr<char[]> text(gain.GetValueToText()->ValueToText(12.0));
    EXPECT_STREQ(text.get(), "+12.0");
}

// Stands in as GUI creator where none may run. A null editor alone would not prove that, because
// this function returns null as well; the recorded failure does.
ICustomPluginGUI* UnexpectedGUI()
{
    ADD_FAILURE() << "no default skin: the GUI creator must not be called";
    return nullptr;
}

// The least that satisfies the GUI interface: calls succeed or do nothing. Its width of 100 is
// what the last test looks for to recognise it.
class CStubGUI : public ICustomPluginGUI {
public:
    bool Open(void*) override { return true; }
    void Show(bool) override {}
    void Close() override {}
    bool SetZoom(double) override { return true; }
    CSize GetSize() const override { return {100, 80}; }
    Core::IEventProvider& GetSizeEvents() override { return m_sizeEvents; }
    void SetConnections(const CGUIConnections*) override {}
    void BeginStateChange() override {}
    void EndStateChange() override {}
    bool Serialize(Serialization::IWriteDataStream&) override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }

private:
    // GetSizeEvents returns a reference, so the provider has to live as long as the GUI and is a
    // member.
    Core::CEventProvider m_sizeEvents;
};

ICustomPluginGUI* StubGUI()
{
    return new CStubGUI();
}

// A default skin file in the effect's shared components folder (beside the test program), removed
// again with every folder it had to create.
class CScopedDefaultSkin {
public:
    explicit CScopedDefaultSkin(const IPackageInfo& package)
    {
        const CSharedAudioPluginFilePaths paths(&package, false);
        const std::filesystem::path file(paths.GetDefaultSkinFile());
        // Climbs from the skin's folder to the topmost folder that is still missing. If only /a
        // exists and the skin belongs in /a/b/c, it starts at /a/b/c and stops at /a/b, whose
        // parent exists. This has to happen before create_directories, after which no folder is
        // missing.
        std::filesystem::path created = file.parent_path();
        while (!created.parent_path().empty() && !std::filesystem::exists(created.parent_path()))
            created = created.parent_path();
        m_created = created;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a plug-in looks for it.
        std::ofstream(file) << "<skin/>";
    }
    ~CScopedDefaultSkin()
    {
        // With an error_code remove_all reports trouble without a filesystem exception, which must
        // not leave a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_created, ignored);
    }

private:
    // The folder found by the climb; removing it takes the skin and everything below it along.
    std::filesystem::path m_created;
};

TEST_F(SharedAudioPluginFactoryTest, TheGUICreatorRunsOnlyWhenTheDefaultSkinExists)
{
    const CPackageInfo package(kBuiltInVendor, kBuiltInPackageName, "Default Skin Probe");
    SharedAudioPluginFactory<Audio::DSP::Filters::CMuteFilter, int> factory("{5D1A0B6E-0C53-4D45-9E86-0F3B5A7E2C11}", package, 2,
                                                                            0);
    factory.SetGUICreator(&UnexpectedGUI);
    auto without = CreateFrom(factory);
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->GetEditor(), nullptr);

    // Created only after the first plug-in, which had to see no skin. It is declared before the
    // second one and so is destroyed after it, leaving the file in place for that plug-in's whole
    // life.
    const CScopedDefaultSkin skin(package);
    factory.SetGUICreator(&StubGUI);
    auto with = CreateFrom(factory);
    ASSERT_NE(with, nullptr);
    ASSERT_NE(with->GetEditor(), nullptr);
    EXPECT_EQ(with->GetEditor()->GetSize().width, 100);
}

} // namespace
