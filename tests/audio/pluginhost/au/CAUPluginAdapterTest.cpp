/*
 * Exercises Audio Unit hosting against a fixture bundle: listing its components, creating adapters
 * by type and subtype, and moving settings through documents and preset files. A gain written
 * through the adapter's processor is read back from the raw unit, so a value that stops inside the
 * adapter shows as a failure. Create sets the fixture folder before it asks for an adapter,
 * because the unit has to be found there. Restore tests change the gain or take a fresh adapter
 * between saving and loading, otherwise the expected value would already be in place.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "audio/pluginhost/au/AUComponents.h"
#include "audio/pluginhost/au/CAUPluginAdapter.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "tests/audio/pluginhost/au/AUTestFixtures.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"

namespace Vesk::Audio::AUHost {

using namespace TestSupport;
namespace TS = ::Vesk::TestSupport;

namespace {

const std::string kBundle = std::string(LUMBRA_AU_COMPONENTS) + "/LumbraAUFixture.component";

// The array references take four characters plus the terminator, so a code of another length does
// not compile. The result is null when no unit can be made.
std::unique_ptr<CAUPluginAdapter> Create(const char (&type)[5], const char (&subType)[5])
{
    UseFixtureFolder();
    return CreateAUPluginAdapter(Description(type, subType));
}

// ReadData64 hands back a new[] buffer, which is copied and freed here. A document without the key
// gives an empty vector, so the size has to be checked before the first bytes are looked at.
std::vector<unsigned char> Bytes(const Serialization::CMemDataObject& document, const char* key)
{
    unsigned char* data = nullptr;
    std::size_t size = 0;
    if (!document.ReadData64(key, data, size))
        return {};
    std::vector<unsigned char> bytes(data, data + size);
    delete[] data;
    return bytes;
}

// Binary mode keeps line ends as stored, which matters because the preset test compares text
// across a newline.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(AUComponents, ABundleListsEveryEntryOfItsComponentArray)
{
    UseFixtureFolder();
    std::vector<AUComponentEntry> entries = GetBundleAudioComponents(kBundle.c_str());
    std::vector<std::string> listed;
    for (const AUComponentEntry& entry : entries)
        listed.push_back(OSTypeToString(entry.type) + "-" + OSTypeToString(entry.subType) + " " + entry.name);
    // The unlisted component has no factory, so no registered component answers it; "abcd" is no hosted type.
    EXPECT_EQ(listed, (std::vector<std::string>{"aufx-dely Gain Delay", "aumu-synt Tone", "aumx-mixr Mixer", "aufx-unls ",
                                                "abcd-none ", "aufx-extn Extended", "aufx-extw Pretender"}));
    EXPECT_TRUE(GetBundleAudioComponents("").empty());
    EXPECT_TRUE(GetBundleAudioComponents(nullptr).empty());
    EXPECT_TRUE(GetBundleAudioComponents("/no/such.component").empty());
}

// The name is cut at the first colon and the blanks around it are dropped, so "A: B: C" gives
// maker "A" and name "B: C". A colon in first position does not separate: ":Name" stays whole and
// the maker keeps the caller's text. In "   : x" the cut is made and the maker becomes empty.
TEST(AUComponents, DisplayNamesAndCodes)
{
    struct Case {
        const char* display;
        const char* name;
        const char* maker;
    };
    const Case cases[] = {
        {"Maker  :   Name", "Name", "Maker"},
        {":Name", ":Name", "kept"},
        {"No colon", "No colon", "kept"},
        {"   : x", "x", ""},
        {"A: B: C", "B: C", "A"},
    };
    for (const Case& c : cases) {
        std::string name;
        std::string maker = "kept";
        SplitComponentName(c.display, name, maker);
        EXPECT_EQ(name, c.name) << c.display;
        EXPECT_EQ(maker, c.maker) << c.display;
    }
    // A null text leaves the code alone, so 7 survives. Short texts fill from the high byte with
    // zeros behind: 'a' is 0x61 and 'b' is 0x62, giving 0x61620000. Longer texts are cut to four
    // characters, so "aufxyz" gives "aufx", 0x61756678 or 1635083896.
    AU::OSType code = 7;
    StringToOSType(nullptr, code);
    EXPECT_EQ(code, 7u);
    StringToOSType("ab", code);
    EXPECT_EQ(code, 0x61620000u);
    StringToOSType("aufxyz", code);
    EXPECT_EQ(code, 1635083896u);
}

TEST(CAUPluginAdapter, CreationGivesNamesCategoriesAndNullForUnknownUnits)
{
    auto effect = Create("aufx", "dely");
    ASSERT_NE(effect, nullptr);
    EXPECT_STREQ(effect->GetProductInfo().GetName(), "Gain Delay");
    EXPECT_STREQ(effect->GetProductInfo().GetVendor(), "Lumbra Tests");
    EXPECT_EQ(effect->GetProductInfo().GetCode(), Plugin::kPluginCategoryEffect);
    EXPECT_STREQ(effect->GetFormatName(), "AU");
    EXPECT_EQ(effect->GetStateLock(), nullptr);
    auto instrument = Create("aumu", "synt");
    ASSERT_NE(instrument, nullptr);
    EXPECT_EQ(instrument->GetProductInfo().GetCode(), Plugin::kPluginCategoryInstrument);
    // The static function is asked directly, since the mixer cannot be created from this bundle,
    // as the null result below shows.
    EXPECT_EQ(CAUPluginAdapter::CategoryCode(AU::FourCC("aumx")), Plugin::kPluginCategoryOther);
    EXPECT_EQ(CAUPluginAdapter::CategoryCode(AU::FourCC("augn")), Plugin::kPluginCategoryGenerator);
    EXPECT_EQ(Create("aufx", "nope"), nullptr);
    EXPECT_EQ(Create("aumx", "mixr"), nullptr) << "the bundle exports no such factory";
    UseFixtureFolder();
    EXPECT_EQ(CreateAUPluginAdapter(AU::AudioComponentDescription{}), nullptr);
}

// The unit keeps its own log of what the host told it. Begin, taking the state lock and End are
// expected to leave three records, the last of a different kind. The second unit counts as having
// no extension: its version is 0 and its lock is null, yet Begin and End can still be called and
// add no record.
TEST(CAUPluginAdapter, StateChangesReachAUnitWithTheExtensionOnly)
{
    auto extended = Create("aufx", "extn");
    ASSERT_NE(extended, nullptr);
    EXPECT_EQ(extended->GetExtensionVersion(), 2);
    EXPECT_NE(extended->GetStateLock(), nullptr);
    extended->BeginStateChange();
    extended->GetStateLock()->Lock();
    extended->EndStateChange();
    AU::AudioUnit unit = extended->GetAUProcessor().GetUnit();
    auto log = Read<AUFixture::ExtensionRecord>(unit, AUFixture::kExtensionLog);
    EXPECT_EQ(log.hostVersion, 1);
    ASSERT_EQ(log.changeCount, 3u);
    EXPECT_EQ(std::vector<int>(log.changes, log.changes + 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(std::vector<int>(log.changeKinds, log.changeKinds + 3), (std::vector<int>{2, 2, 3}));

    auto pretender = Create("aufx", "extw");
    ASSERT_NE(pretender, nullptr);
    EXPECT_EQ(pretender->GetExtensionVersion(), 0);
    EXPECT_EQ(pretender->GetStateLock(), nullptr);
    pretender->BeginStateChange();
    pretender->EndStateChange();
    auto none = Read<AUFixture::ExtensionRecord>(pretender->GetAUProcessor().GetUnit(), AUFixture::kExtensionLog);
    EXPECT_EQ(none.hostVersion, -1);
    EXPECT_EQ(none.changeCount, 0u);
}

TEST(CAUPluginAdapter, FactoryPresetsKeepTheUnitsOwnNumbers)
{
    auto adapter = Create("aufx", "dely");
    ASSERT_NE(adapter, nullptr);
    auto& presets = adapter->GetPresets();
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_STREQ(presets[0]->GetName(), "Ten");
    EXPECT_STREQ(presets[2]->GetName(), "Thirty");
    // Judged by the unit's own gain, so Apply has to reach the unit and not just the list entry.
    presets[1]->Apply();
    EXPECT_EQ(Parameter(adapter->GetAUProcessor().GetUnit(), AUFixture::kParamGain), -20.0f);
}

// The second adapter is new, so the gain of -7.5 and the bypass can reach it through the document
// alone. The size is asserted first because the signature check steps eight bytes into the chunk.
// The stored type is the four letters "aufx" as one number.
TEST(CAUPluginAdapter, StateChunkIsABinaryListThatRoundTrips)
{
    auto source = Create("aufx", "dely");
    ASSERT_NE(source, nullptr);
    source->GetProcessor()->SetParamValue(AUFixture::kParamGain, -7.5);
    source->GetProcessor()->SetBypass(true);
    Serialization::CMemDataObject document;
    ASSERT_TRUE(source->Serialize(document));
    std::vector<unsigned char> chunk = Bytes(document, "chunk");
    ASSERT_GE(chunk.size(), 8u);
    EXPECT_EQ(std::string(chunk.begin(), chunk.begin() + 8), "bplist00");
    int32_t type = 0;
    ASSERT_TRUE(document.ReadInt("auId.type", type));
    EXPECT_EQ(type, 1635083896);

    auto target = Create("aufx", "dely");
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->DeSerialize(document));
    EXPECT_TRUE(target->GetProcessor()->IsBypassed());
    EXPECT_EQ(Parameter(target->GetAUProcessor().GetUnit(), AUFixture::kParamGain), -7.5f);
}

// The subtypes differ, so DeSerialize returns false and the gain stays at 0 instead of the saved
// -3. Bypass is taken over all the same: a refused load still has an effect.
TEST(CAUPluginAdapter, AnotherUnitsDocumentIsRefusedButItsBypassIsApplied)
{
    auto source = Create("aufx", "extn");
    ASSERT_NE(source, nullptr);
    source->GetProcessor()->SetParamValue(AUFixture::kParamGain, -3.0);
    source->GetProcessor()->SetBypass(true);
    Serialization::CMemDataObject document;
    ASSERT_TRUE(source->Serialize(document));
    auto target = Create("aufx", "dely");
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->DeSerialize(document));
    EXPECT_TRUE(target->GetProcessor()->IsBypassed());
    EXPECT_EQ(Parameter(target->GetAUProcessor().GetUnit(), AUFixture::kParamGain), 0.0f);
}

TEST(CAUPluginAdapter, DamagedOrMissingChunksChangeNoSetting)
{
    auto adapter = Create("aufx", "dely");
    ASSERT_NE(adapter, nullptr);
    AU::AudioUnit unit = adapter->GetAUProcessor().GetUnit();
    // One chunk is empty, the other is a binary list signature with a single byte after it. Both
    // are ignored without making DeSerialize fail.
    for (std::vector<unsigned char> chunk :
         {std::vector<unsigned char>{}, std::vector<unsigned char>{'b', 'p', 'l', 'i', 's', 't', '0', '0', 1}}) {
        Serialization::CMemDataObject document;
        ASSERT_TRUE(adapter->Serialize(document));
        ASSERT_TRUE(document.WriteData("chunk", chunk.data(), chunk.size()));
        adapter->GetProcessor()->SetParamValue(AUFixture::kParamGain, -9.0);
        EXPECT_TRUE(adapter->DeSerialize(document));
        EXPECT_EQ(Parameter(unit, AUFixture::kParamGain), -9.0f);
    }
    // Without the identity values the chunk applies to whatever unit is loaded.
    Serialization::CMemDataObject anonymous;
    adapter->GetProcessor()->SetParamValue(AUFixture::kParamGain, -2.0);
    ASSERT_TRUE(adapter->Serialize(anonymous));
    for (const char* key : {"auId.type", "auId.subType", "auId.manufacturer"})
        anonymous.RemoveValue(key);
    // The gain is moved away from the saved -2, so finding -2 afterwards proves the chunk was
    // applied although DeSerialize reports false.
    adapter->GetProcessor()->SetParamValue(AUFixture::kParamGain, 0.0);
    EXPECT_FALSE(adapter->DeSerialize(anonymous)) << "not every value was there";
    EXPECT_EQ(Parameter(unit, AUFixture::kParamGain), -2.0f);
    // With class info switched off the unit gives no state: Serialize succeeds and writes the
    // identity but leaves the chunk out.
    Control(unit, AUFixture::kHasClassInfo, 0u);
    Serialization::CMemDataObject bare;
    EXPECT_TRUE(adapter->Serialize(bare));
    EXPECT_FALSE(bare.HasValue("chunk"));
    EXPECT_TRUE(bare.HasValue("auId.manufacturer"));
}

TEST(CAUPluginAdapter, PresetFilesAreXMLListsThatLoadBack)
{
    TS::CTempFolder folder;
    const std::string path = folder.Sub("one.aupreset");
    auto adapter = Create("aufx", "dely");
    ASSERT_NE(adapter, nullptr);
    AU::AudioUnit unit = adapter->GetAUProcessor().GetUnit();
    adapter->GetProcessor()->SetParamValue(AUFixture::kParamGain, -4.0);
    ASSERT_TRUE(adapter->GetPresetFile().Save(path.c_str()));
    // Searching backwards from position 0 can match at the start only, which makes this a prefix
    // test.
    EXPECT_EQ(ReadText(path).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist", 0), 0u);
    adapter->GetProcessor()->SetParamValue(AUFixture::kParamGain, 0.0);
    ASSERT_TRUE(adapter->GetPresetFile().Load(path.c_str()));
    EXPECT_EQ(Parameter(unit, AUFixture::kParamGain), -4.0f);

    const std::string handMade = folder.Sub("hand.aupreset");
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before Load opens it.
    std::ofstream(handMade) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>gain</key><real>-11</real>"
                               "<key>mode</key><integer>2</integer></dict></plist>";
    ASSERT_TRUE(adapter->GetPresetFile().Load(handMade.c_str()));
    EXPECT_EQ(Parameter(unit, AUFixture::kParamGain), -11.0f);
    EXPECT_EQ(Parameter(unit, AUFixture::kParamMode), 2.0f);
    const std::string broken = folder.Sub("broken.aupreset");
    std::ofstream(broken) << "<plist><dict><key>gain</key>";
    EXPECT_FALSE(adapter->GetPresetFile().Load(broken.c_str()));
    EXPECT_FALSE(adapter->GetPresetFile().Load(folder.Sub("missing.aupreset").c_str()));
    EXPECT_STREQ(adapter->GetPresetFile().GetFilter(), "*.aupreset");
}

} // namespace Vesk::Audio::AUHost

namespace Vesk::Audio::AUHost {

// The variable points the lookup at a temporary folder, so the user's own files have no influence.
// The audio folder is returned even while it does not exist, and the presets folder is preferred
// once it does. mkdir makes one level, so the parent comes first.
TEST(CAUPresetFile, TheDefaultFolderIsAudioPresetsOrElseAudio)
{
    ::Vesk::TestSupport::CTempFolder folder;
    ::Vesk::TestSupport::CScopedEnvironment data("XDG_DATA_HOME", folder.Sub("").c_str());
    std::string library = folder.Sub("");
    // Trailing slashes go so that the expected paths have one separator; the size test keeps a
    // lone "/".
    while (library.size() > 1 && library.back() == '/')
        library.pop_back();
    EXPECT_EQ(CAUPresetFile(nullptr).GetDefaultFolder(), library + "/Audio");
    ASSERT_EQ(mkdir((library + "/Audio").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((library + "/Audio/Presets").c_str(), 0755), 0);
    EXPECT_EQ(CAUPresetFile(nullptr).GetDefaultFolder(), library + "/Audio/Presets");
}

} // namespace Vesk::Audio::AUHost
