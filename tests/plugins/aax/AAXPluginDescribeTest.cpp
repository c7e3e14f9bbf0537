/*
 * Registers the plug-in with fake host objects and reads back what was described to them. A test
 * builds a channel layout, the fixture installs a core with that layout, and RegisterPlugin turns
 * its configurations into components with numbered properties and context fields, which the fake
 * collection records. Helper functions for codes, stem formats and names are tested on their own,
 * and the last test calls the exported entry points directly. The core factory is shared state, so
 * it has to be set before registering and cleared afterwards.
 */
#include "plugins/aax/AAXPluginDescribe.h"

#include "plugins/aax/AAXEntries.h"

#include <gtest/gtest.h>

#include "audio/dsp/core/CBusInfo.h"
#include "audio/dsp/core/CIOConfiguration.h"
#include "audio/plugin/PluginIdentifiers.h"
#include "tests/plugins/aax/AAXTestProduct.h"
#include "tests/support/CTempFolder.h"

namespace VeskExt::AAXPlugin {
namespace {

using namespace Vesk::TestSupport::Aax;
using Vesk::Audio::DSP::CBusInfo;
using Vesk::Audio::DSP::CIOConfiguration;
using Vesk::Audio::DSP::CProcessInfo;
namespace Aax = Vesk::Platform::Aax;

// Unpacks a code with its highest byte first, so 0x30303132 reads "0012" and failures print as
// text.
std::string CodeText(uint32_t code)
{
    return {static_cast<char>(code >> 24), static_cast<char>((code >> 16) & 0xFF), static_cast<char>((code >> 8) & 0xFF),
            static_cast<char>(code & 0xFF)};
}

// A layout of the given configurations (the first one the default).
CProcessInfo Layout(const std::vector<CIOConfiguration>& configurations)
{
    return CProcessInfo(static_cast<int32_t>(configurations.size()), configurations.data(), 0);
}

// The second bus starts at the channel where the first ends: (2, 2, 2) gives four inputs, "Main"
// at channel 0 and "Side" at channel 2, with two outputs.
CIOConfiguration WithInputBuses(int first, int second, int outputs)
{
    const CBusInfo buses[2] = {CBusInfo("Main", 0, first), CBusInfo("Side", first, second)};
    return CIOConfiguration(first + second, outputs, nullptr, nullptr, nullptr, 2, 0, buses, nullptr);
}

class AAXPluginDescribe : public testing::Test {
protected:
    // The core factory outlives the fixture. Clearing it keeps one test's layout out of the next,
    // including tests that do not use this fixture.
    ~AAXPluginDescribe() override { Testing::SetNextCore(nullptr); }

    // Registers the plug-in over a core of the given layout.
    Aax::Result Register(const CProcessInfo& info, CFakeCollection& collection, CAAXProductEntry entry = GetModuleProductEntry())
    {
        // The layout is captured by value because the factory stays installed after Register
        // returns, when the caller's temporary is gone.
        Testing::SetNextCore([info] { return new Testing::CLayoutFilter(info); });
        return RegisterPlugin(collection, entry, &services);
    }
    static const std::vector<CFakeComponent*>& Components(CFakeCollection& collection)
    {
        // at() throws if no effect was registered, so the test fails there instead of reading past
        // the end.
        return collection.effects.at(0)->components;
    }

    CRecordingServices services;
};

TEST(AAXPluginCodes, FourCharacterCodesOfNumbers)
{
    // The number is padded with zeros to four digits, and higher digits fall away: 12345 gives
    // "2345" and 1000012 gives "0012", the same code as 12.
    const std::pair<int, const char*> rows[] = {{0, "0000"}, {12, "0012"}, {1001, "1001"}, {12345, "2345"}, {1000012, "0012"}};
    for (const auto& [number, text] : rows)
        EXPECT_EQ(CodeText(FourCharCodeOf(number)), text) << number;
}

TEST(AAXPluginCodes, StemFormatsByChannelsAndVariant)
{
    struct Row {
        int channels;
        int variant;
        uint32_t format;
    };
    // The low 16 bits of a format hold the channel count: 0x001F0019 ends in 0x19 = 25. The high
    // half tells apart layouts with equal counts, which the variant chooses between. A count
    // without a format, a negative one or a variant past the last gives kStemFormatNone.
    const Row rows[] = {{0, 0, 0xFF9C0000},
                        {1, 0, 0x00000001},
                        {2, 0, 0x00010002},
                        {2, 1, Aax::kStemFormatNone},
                        {4, 2, 0x000E0004},
                        {4, 3, Aax::kStemFormatNone},
                        {7, 3, 0x00150007},
                        {9, 0, 0x00140009},
                        {16, 1, 0x001E0010},
                        {17, 0, Aax::kStemFormatNone},
                        {25, 0, 0x001F0019},
                        {64, 0, 0x00220040},
                        {65, 0, Aax::kStemFormatNone},
                        {-1, 0, Aax::kStemFormatNone},
                        {2, 4, Aax::kStemFormatNone}};
    for (const Row& row : rows)
        EXPECT_EQ(StemFormatFor(row.channels, row.variant), row.format) << row.channels << " " << row.variant;
    // Both formats have seven channels, so the count cannot decide whether a format is advanced;
    // the high half has to.
    EXPECT_FALSE(IsAdvancedStemFormat(0x000B0007));
    EXPECT_TRUE(IsAdvancedStemFormat(0x00150007));
    // The bits do not follow from shifting by the index: 0 gives bit 13, 9 gives bit 3 and 12
    // gives bit 11. An index without a category gives 0.
    EXPECT_EQ(CategoryBits(0), 0x2000u);
    EXPECT_EQ(CategoryBits(9), 8u);
    EXPECT_EQ(CategoryBits(12), 0x800u);
    EXPECT_EQ(CategoryBits(14), 0u);
}

TEST(AAXPluginCodes, NamesDropTheStereoMarkAndFitEachLength)
{
    // The first name comes from the long text and the next three from the short one. "(Stereo)"
    // vanishes together with the space before it, while "(Mono)" shrinks to "M".
    const std::vector<std::string> names = BuildNameList("Tarnwick Channel Strip (Mono)", "Strip (Stereo)");
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0], "Tarnwick Channel Strip M");
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(names[static_cast<size_t>(i)], "Strip") << i;
    EXPECT_LE(names[4].size(), 4u);
    // "Big Mixer Dual" has 14 characters, so it fits the 16 of the second name but has to be
    // shortened for the 12 of the third.
    const std::vector<std::string> dual = BuildNameList("Lumbra Mixer(Stereo)", "Big Mixer (Dual)(Mono)");
    EXPECT_EQ(dual[0], "Lumbra Mixer");
    EXPECT_EQ(dual[1], "Big Mixer Dual");
    EXPECT_LE(dual[2].size(), 12u);
    // The list runs from the longest name to the shortest, and each entry has its own limit. These
    // inputs are too long for several of them, so the shortening is put to work.
    const int limits[] = {31, 16, 12, 8, 4};
    const std::vector<std::string> longNames =
        BuildNameList("A Very Long Product Name That Goes On (Dual)", "Long Short Name (Dual)");
    for (int i = 0; i < 5; ++i)
        EXPECT_LE(static_cast<int>(longNames[static_cast<size_t>(i)].size()), limits[i]) << longNames[static_cast<size_t>(i)];
    EXPECT_EQ(longNames[0].rfind('A', 0), 0u);
}

TEST_F(AAXPluginDescribe, ConfigurationsComeInKeyOrderWithTheirNumbers)
{
    CFakeCollection collection;
    // The 2 x 2 configuration is listed first on purpose: the components are sorted by channels,
    // yet property 13 still carries the index from this list.
    ASSERT_EQ(Register(Layout({CIOConfiguration(2, 2), CIOConfiguration(1, 1)}), collection), Aax::kSuccess);
    const auto& components = Components(collection);
    ASSERT_EQ(components.size(), 2u);
    // The 1 x 1 configuration (index 1) first, then 2 x 2 (index 0), each in variant 0 only.
    EXPECT_EQ(CodeText(static_cast<uint32_t>(components[0]->properties->At(13))), "0001");
    EXPECT_EQ(CodeText(static_cast<uint32_t>(components[0]->properties->At(14))), "1001");
    EXPECT_EQ(components[0]->properties->At(51), 0x00000001);
    EXPECT_EQ(CodeText(static_cast<uint32_t>(components[1]->properties->At(13))), "0000");
    EXPECT_EQ(components[1]->properties->At(51), 0x00010002);
    EXPECT_EQ(components[1]->properties->At(52), 0x00010002);
    EXPECT_EQ(components[1]->properties->At(11), static_cast<int64_t>(FourCC("trwk")));
    // Going through uint32_t keeps a code with its top bit set from becoming negative when it is
    // widened to 64 bits.
    EXPECT_EQ(components[1]->properties->At(12),
              static_cast<int64_t>(static_cast<uint32_t>(Vesk::Audio::Plugin::Identifiers::kProductCode)));
    EXPECT_EQ(components[1]->properties->At(60), 1);
    EXPECT_NE(components[1]->process, nullptr);
    // The whole list is compared in order, so a field that is added, dropped or moved fails here.
    // The numbers run from 0 to 6, which leaves 7 for a side chain.
    const std::vector<std::string> fields = {"data 0 4",
                                             "data 1 8",
                                             "in 2",
                                             "out 3",
                                             "length 4",
                                             "midi 5 Lumbra Test Product 65535",
                                             "midi 6 Lumbra Test Product Out 65535"};
    EXPECT_EQ(components[1]->fields, fields);
    EXPECT_TRUE(services.reports.empty());
}

TEST_F(AAXPluginDescribe, SameChannelsKeepTheSideChainOrTheMoreOutputBuses)
{
    // Without inputs the gate sees the stem format of no channels, an advanced one.
    CFakeDescriptionHost granting(true);
    CFakeCollection collection(&granting);
    // Three configurations go in and two components come out, because indices 0 and 1 share the
    // key 2 x 2. The numbers checked below, "0002" and "0001", show that index 0 was the one
    // dropped.
    ASSERT_EQ(Register(Layout({CIOConfiguration(2, 2), WithInputBuses(2, 2, 2), CIOConfiguration(0, 2)}), collection),
              Aax::kSuccess);
    const auto& components = Components(collection);
    ASSERT_EQ(components.size(), 2u);
    // 0 x 2 is a key of its own, described as 2 x 2; of the two 2 x 2 ones the side chain stays.
    EXPECT_EQ(CodeText(static_cast<uint32_t>(components[0]->properties->At(13))), "0002");
    EXPECT_EQ(components[0]->properties->At(51), 0x00010002);
    EXPECT_EQ(components[0]->properties->At(52), 0x00010002);
    EXPECT_EQ(CodeText(static_cast<uint32_t>(components[1]->properties->At(13))), "0001");
    // The side chain follows the seven fixed fields, so its number is 7.
    EXPECT_NE(std::find(components[1]->fields.begin(), components[1]->fields.end(), "sidechain 7"), components[1]->fields.end());
    // Property 116 is 1 here, and 0 for the plain 2 x 2 layout in the registration test.
    EXPECT_EQ(collection.effects[0]->properties->At(116), 1);
}

TEST_F(AAXPluginDescribe, SevenChannelsTakeTheAdvancedVariantsOnlyWithTheFeature)
{
    // Seven channels have four variants, one of them advanced. A host that grants the feature
    // therefore gets four components from this single configuration, and one that refuses gets
    // three.
    const CProcessInfo seven = Layout({CIOConfiguration(7, 7)});
    CFakeDescriptionHost granting(true);
    CFakeCollection with(&granting);
    ASSERT_EQ(Register(seven, with), Aax::kSuccess);
    EXPECT_EQ(Components(with).size(), 4u);
    // The identifier is compared byte by byte over its 16 bytes, so the host must have been asked
    // for exactly this feature.
    EXPECT_EQ(std::vector<uint8_t>(granting.asked, granting.asked + 16),
              std::vector<uint8_t>(kAdvancedStemFormatsFeature, kAdvancedStemFormatsFeature + 16));
    // The feature object obtained from the host has to be released exactly once: a missing release
    // leaks it, and a second one would give up a reference that is not held.
    EXPECT_EQ(granting.feature.releases, 1);
    CFakeDescriptionHost refusing(false);
    CFakeCollection without(&refusing);
    ASSERT_EQ(Register(seven, without), Aax::kSuccess);
    const auto& components = Components(without);
    ASSERT_EQ(components.size(), 3u);
    for (const CFakeComponent* component : components)
        EXPECT_LE(static_cast<uint32_t>(component->properties->At(52)), Aax::kLastBasicStemFormat);
    // The component numbers count variants over the configuration count: v x 1 + 0.
    EXPECT_EQ(CodeText(static_cast<uint32_t>(components[2]->properties->At(13))), "0002");
}

TEST_F(AAXPluginDescribe, RegistrationNamesTheEffectAndPackage)
{
    CFakeCollection collection;
    ASSERT_EQ(Register(Layout({CIOConfiguration(2, 2)}), collection), Aax::kSuccess);
    const CFakeEffect& effect = *collection.effects[0];
    // The effect and the package are expected to carry the same list, built from the product's
    // long and short names.
    const std::vector<std::string> names = BuildNameList("Lumbra Test Product", "QV Test");
    EXPECT_EQ(effect.names, names);
    EXPECT_EQ(collection.packageNames, names);
    EXPECT_EQ(collection.manufacturer, "Tarnwick Test");
    // Comparing with a list of one also checks that a single effect was registered. Its identifier
    // is the common prefix followed by the product's own part.
    EXPECT_EQ(collection.effectIds, std::vector<std::string>{std::string(kEffectIdPrefix) + ".LumbraTest.aaxplugin"});
    EXPECT_EQ(collection.version, 1u);
    EXPECT_EQ(effect.category, 0u);
    EXPECT_EQ(effect.procs.size(), 2u);
    EXPECT_EQ(effect.properties->At(116), 0);
    EXPECT_EQ(effect.properties->At(308), 1);
    EXPECT_EQ(effect.properties->At(309), 1);
    // No data folder, no page tables.
    EXPECT_TRUE(effect.resources.empty());
}

TEST_F(AAXPluginDescribe, PageTablesAreTheFolderAndItsXmlFiles)
{
    Vesk::TestSupport::CTempFolder data;
    // Of the three files one qualifies: notes.txt has the wrong extension and Other.xml lies in a
    // subfolder, which is not searched.
    data.WriteFile("PageTables/Mixer.xml", "<x/>");
    data.WriteFile("PageTables/notes.txt", "");
    data.WriteFile("PageTables/inner/Other.xml", "<x/>");
    CAAXProductEntry entry = GetModuleProductEntry();
    entry.dataFolder = data.GetPath();
    CFakeCollection collection;
    ASSERT_EQ(Register(Layout({CIOConfiguration(2, 2)}), collection, entry), Aax::kSuccess);
    // The folder is announced first, as kind 2 with its full path. The table follows as kind 1
    // with its bare name, which means something only relative to that folder.
    const std::vector<std::string> resources = {"2 " + data.Sub("PageTables"), "1 Mixer.xml"};
    EXPECT_EQ(collection.effects[0]->resources, resources);
    CAAXProductEntry missing = GetModuleProductEntry();
    // A data folder that does not exist is no error: registration succeeds and simply adds no
    // resources.
    missing.dataFolder = data.Sub("nothing");
    CFakeCollection none;
    ASSERT_EQ(Register(Layout({CIOConfiguration(2, 2)}), none, missing), Aax::kSuccess);
    EXPECT_TRUE(none.effects[0]->resources.empty());
}

TEST_F(AAXPluginDescribe, FailuresAnswerTheirCodes)
{
    // With false as its second argument the fake collection makes registration end in the null
    // object code.
    CFakeCollection noEffects(nullptr, false);
    EXPECT_EQ(Register(Layout({CIOConfiguration(2, 2)}), noEffects), Aax::kErrorNullObject);
    // Seventeen channels have no stem format: nothing to describe.
    CFakeCollection collection;
    EXPECT_EQ(Register(Layout({CIOConfiguration(17, 17)}), collection), Aax::kErrorUnsupported);
    // The failure must leave the collection untouched, so the check for usable configurations has
    // to come before an effect is added.
    EXPECT_TRUE(collection.effectIds.empty());
}

TEST(AAXEntries, AnswerWhatTheHostAsks)
{
    // The variable starts as its own address, a value that is not null, so the check below proves
    // that the call wrote nullptr. It is set again before the next call for the same reason.
    void* out = &out;
    EXPECT_EQ(ACFRegisterComponent(&out), Aax::kSuccess);
    EXPECT_EQ(out, nullptr);
    out = &out;
    EXPECT_EQ(ACFGetClassFactory(&out), -20009);
    EXPECT_EQ(out, nullptr);
    uint64_t version = 0;
    EXPECT_EQ(ACFGetSDKVersion(&version), Aax::kSuccess);
    // The version is two 32-bit halves in one value: 0x208 in the upper half and the decimal
    // number 20208001 in the lower.
    EXPECT_EQ(version >> 32, 0x208u);
    EXPECT_EQ(version & 0xFFFFFFFFu, 20208001u);
    EXPECT_EQ(ACFRegisterPlugin(nullptr, nullptr), Aax::kErrorNullObject);
    CFakeCollection collection;
    // A null second argument is accepted, while a null collection is refused above. No layout is
    // installed here, so the entry point registers the product with its ordinary core.
    EXPECT_EQ(ACFRegisterPlugin(&collection, nullptr), Aax::kSuccess);
    EXPECT_EQ(collection.effectIds.size(), 1u);
}

} // namespace
} // namespace VeskExt::AAXPlugin
