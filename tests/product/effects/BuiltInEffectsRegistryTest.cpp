// The registry as the hosting layer meets it: class ids create built-in effects through the class
// registry, under the IAudioPlugin interface id only and with the exact letter case; a class id
// someone registered first stays theirs; a second registration call changes nothing.
// Registration happens once per process (the row guards are process-wide), so every test reads
// the one registration below.

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/CSharedAudioPluginInternals.h"
#include "audio/pluginhost/common/CAudioPluginWrapper.h"
#include "audio/pluginhost/common/CBuiltInPluginPropertyValue.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "product/effects/BuiltInEffectsRegistry.h"
#include "tests/audio/plugin/UserFoldersFixture.h"

namespace {

using namespace Vesk;
using namespace Vesk::Audio::Plugin;

// Stands for another module that registered one of our class ids before us.
class CEarlierRegistrant : public Runtime::IObjectFactory {
public:
    // Counting the calls and returning null lets a test tell that this factory was asked, and not
    // the built-in one for the same class id.
    void* Create(const char*, const char*) override
    {
        ++created;
        return nullptr;
    }
    int created = 0;
};

struct CRegistration {
    // The plug-ins' user folders go to a temporary folder for the whole process.
    PluginTest::CUserFoldersFixture folders;
    // The registry is given a pointer to this member, so it has to live as long as the
    // registration does.
    CEarlierRegistrant earlier;
    // The last row of the table, whichever that is: a row appended later takes over this role.
    // Tests recognise it by address, which works because each call of GetBuiltInEffectRows refers
    // to the same rows.
    const CBuiltInEffectRow& takenRow = GetBuiltInEffectRows().back();
    bool first = false;
    bool second = false;

    // The order is the point of the set-up: the earlier registrant claims its class id, then the
    // whole table is registered, then registration is tried again. The members above are
    // initialised before this body runs, so the folders are already redirected.
    CRegistration()
    {
        EXPECT_TRUE(Runtime::RegisterClass(takenRow.classId, IAudioPlugin::InterfaceId, &earlier));
        first = RegisterBuiltInEffects(kBuiltInPackageName, kBuiltInMaxChannels);
        // Another package name and channel count are passed on purpose; if this call had any
        // effect, the shared keys checked below would show it.
        second = RegisterBuiltInEffects("Other Package", 1);
    }
    // Withdraws the factory before the member it points to is destroyed.
    ~CRegistration() { Runtime::UnregisterClass(takenRow.classId, IAudioPlugin::InterfaceId); }
};

// The static is built on the first call and kept until the process ends. A test that creates
// effects must call this first; otherwise it would find an empty registry when run alone or before
// the others.
CRegistration& Registered()
{
    static CRegistration registration;
    return registration;
}

// The registry returns an untyped pointer, and the cast holds only for objects made under the
// IAudioPlugin id. Tests that pass another interface id expect null, which comes back as an empty
// unique_ptr.
std::unique_ptr<IAudioPlugin> Create(const char* classId, const char* interfaceId = IAudioPlugin::InterfaceId)
{
    return std::unique_ptr<IAudioPlugin>(static_cast<IAudioPlugin*>(Runtime::CreateObject(classId, interfaceId)));
}

// Both casts are to references, so a plugin built in some other way throws std::bad_cast and fails
// the test instead of yielding a wrong key. The key has the form "package/effect name".
std::string SharedKeyOf(IAudioPlugin& plugin)
{
    auto& internals = dynamic_cast<CAudioPluginFromCore&>(plugin).GetInternals();
    return dynamic_cast<CSharedAudioPluginInternals&>(internals).GetKey();
}

std::string LowerCase(std::string text)
{
    // The detour through unsigned char is needed because tolower is undefined for negative char
    // values.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(BuiltInEffectsRegistry, ClassIdsAreUniqueUpperCaseGuids)
{
    // Reads only the static table, so this test needs no registration.
    const auto rows = GetBuiltInEffectRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string id = rows[i].classId;
        SCOPED_TRACE(rows[i].effectName);
        // 32 hex digits, 4 hyphens and 2 braces make 38 characters.
        ASSERT_EQ(id.size(), 38u);
        EXPECT_EQ(id.front(), '{');
        EXPECT_EQ(id.back(), '}');
        for (std::size_t k = 1; k + 1 < id.size(); ++k) {
            // The groups have 8, 4, 4, 4 and 12 digits. With the opening brace at index 0, the
            // hyphens fall at 9, 14, 19 and 24.
            if (k == 9 || k == 14 || k == 19 || k == 24)
                EXPECT_EQ(id[k], '-');
            else
                EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(id[k])) || (id[k] >= 'A' && id[k] <= 'F')) << id;
        }
        // Comparing with the rows before it is enough to meet each pair once.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(id, rows[j].classId);
    }
}

// The whole table, written by hand: effect names and class ids are what saved slots hold, and
// each created effect reports its own product information.
struct CGoldenRow {
    // Not unique, and not always the product name: "Harmonizer" and "Audio Player" each appear
    // twice, and "MS Encode" reports itself as "M/S Encoder". Only the class id tells rows apart.
    const char* effectName;
    const char* classId;
    const char* productName;
    const char* version;
    int32_t code;
};

// Compared with the registry's table position by position, so a row added, removed or moved there
// needs the same change here. Changing an existing name or id would orphan slots that are already
// saved.
constexpr CGoldenRow kGoldenRows[] = {
    {"Chorus", "{CB42E04B-F771-4880-82AC-57A284CDB8D0}", "Chorus", "1.1", 13},
    {"Flanger", "{5ADB5561-B9AA-473B-BA5B-4D300F352D35}", "Flanger", "1.1", 13},
    {"Tremolo", "{0B946F98-05E6-4973-A308-4A55BD64BEAB}", "Tremolo", "1.1", 13},
    {"Sweep Filter", "{F2B5C669-0630-438B-A6EF-2CB3BDE255C7}", "Sweep Filter", "1.1", 13},
    {"Phaser", "{1E26DE21-7494-4F09-A628-201B44DA3FBA}", "Phaser", "1.1", 13},
    {"Rotator", "{2ADC821C-AC0E-4534-946D-05A87B6AAAF6}", "Rotator", "1.0", 13},
    {"LP Filter", "{EB4EC801-CB38-42DA-A28C-C38656960246}", "LP Filter", "1.0", 13},
    {"HP Filter", "{B33F47AE-1E7E-4CAF-A4C2-1ACED596164D}", "HP Filter", "1.0", 13},
    {"BP Filter", "{C1BAF8FC-F5CF-4217-BD04-32B802E7CE95}", "BP Filter", "1.0", 13},
    {"Filter", "{6810EFEE-7C1D-4EAF-80AF-FBA785990C51}", "Filter", "1.0", 13},
    {"Phase Shifter", "{6E3607C8-3026-4FC6-8762-80D5D294DA43}", "Phase Shifter", "1.0", 13},
    {"EQ", "{1AD8E4DB-AABD-4E69-972A-124558AB5ED3}", "EQ", "1.0", 13},
    {"Micro EQ", "{91F631A6-407F-4D4E-BC3A-4EA47024D455}", "Micro EQ", "1.0", 13},
    {"Level", "{73303067-352C-4BCE-9ED8-E23511221F4C}", "Level", "1.0", 13},
    {"Comb Filter", "{39B8E858-55B5-4E81-B60D-9102F8C45FB9}", "Comb Filter", "1.0", 13},
    {"Comb Filter IIR", "{89F4501D-8CE2-469F-8AF7-4D7BC9BFE44E}", "Comb Filter IIR", "1.0", 13},
    {"MS Encode", "{C2ECC26B-2F00-4B88-BD15-E248B563D80F}", "M/S Encoder", "1", 13},
    {"MS Decode", "{D0F7DC29-4179-475B-807A-846D2C2D4ED1}", "M/S Decoder", "1", 13},
    {"Pan", "{13C22791-7711-4226-860D-9A11C85B5B3E}", "Pan", "1.0", 13},
    {"Stereo Strip", "{2685CC17-92C9-412D-858F-DECDF21689AE}", "Stereo Strip", "1.0", 13},
    {"Gain", "{6975E4CA-410C-48A8-BE71-1815302743C8}", "Gain", "2.0", 13},
    {"Mute", "{C5C1125E-D79A-41C9-9830-31310661BD75}", "Mute", "1.0", 13},
    {"Compressor", "{8062F711-6BE7-4F6A-85CD-C0A71794F225}", "Compressor", "1.0", 13},
    {"Gate", "{73EFC0D3-20C1-41D8-B48D-19BEB23F8C69}", "Gate", "1.0", 13},
    {"Ducker", "{80D6A1AC-8230-4EF4-8B81-2A8C4B3A9D64}", "Ducker", "1.0", 13},
    {"Bit Crusher", "{CC4F3247-23D4-468E-B6E6-C8C0ACD45C72}", "Bit Crusher", "1.0", 13},
    {"Wave Shaper", "{DCFE8E7D-52C7-410A-A65A-5C8F367890FC}", "Wave Shaper", "1.0", 13},
    {"Freq Shifter", "{FE181886-3B1B-4878-9350-1EDDEAF540A6}", "Freq Shifter", "1.1", 13},
    {"Pitch Shifter", "{8EFEEA2C-223F-4EA2-9839-27AA4C2771D8}", "Pitch Shifter", "1.1", 13},
    {"Harmonizer", "{A78C62F9-51FF-471C-A7DA-59C04D590F4A}", "Harmonizer", "1.0", 13},
    {"Harmonizer", "{C4987E3B-2ECA-47A0-9BE5-1EF448EECFD6}", "Harmonizer MC", "1.0", 13},
    {"Pitch Bender", "{83D3D1F2-0378-408D-A9E9-2438554BA070}", "Pitch Bender", "1.0", 13},
    {"Swoop Wah", "{8C480540-F857-4EEE-80CA-F98DDFB7EA98}", "Swoop Wah", "1.0", 13},
    {"Echo", "{6D7CEC42-D610-4006-AAF3-71E446A82022}", "Echo", "1.3", 13},
    {"Reverb", "{74B23332-66DA-47B6-886D-74A832F21900}", "Reverb", "1.2", 13},
    {"MultiTap Delay", "{6EDD6A47-3D5E-41C9-A190-CC3BBD839AEF}", "MultiTap Delay", "1.3", 13},
    {"Audio Player", "{4F8068AB-8D29-40CB-BFB8-A3CA0CF35ADB}", "Audio Player", "1.0", 12},
    {"Convolver", "{86DDD905-0FF9-4F60-94FA-1D59513D9F56}", "Convolver", "1.0", 13},
    {"MIDIThru", "{78058F68-170C-46CC-9043-4D6AFC8D504B}", "MIDI Thru", "1.0", 2},
    {"Audio Player", "{99717D10-9FBD-4CCE-92EF-158A15B81CB9}", "Audio Player", "1.0", 12},
    {"Phase Flip", "{777A2B8E-023C-4FE4-91B4-5F1D649D2D97}", "Phase Flip", "1.0", 13},
};

TEST(BuiltInEffectsRegistry, TheTableHoldsEveryRowInOrderAndEachEffectReportsItsProductInformation)
{
    const CRegistration& registration = Registered();
    const auto rows = GetBuiltInEffectRows();
    // Fatal, because the loop below uses the row index to read the golden table.
    ASSERT_EQ(rows.size(), std::size(kGoldenRows));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CGoldenRow& golden = kGoldenRows[i];
        SCOPED_TRACE(golden.classId);
        EXPECT_STREQ(rows[i].effectName, golden.effectName);
        EXPECT_STREQ(rows[i].classId, golden.classId);
        // The taken row is checked for its names only: creating it reaches the earlier registrant,
        // which returns null.
        if (&rows[i] == &registration.takenRow)
            continue;
        auto plugin = Create(golden.classId);
        ASSERT_NE(plugin, nullptr);
        const auto& info = plugin->GetProductInfo();
        EXPECT_STREQ(info.GetName(), golden.productName);
        EXPECT_STREQ(info.GetVersion(), golden.version);
        EXPECT_STREQ(info.GetVendor(), "Tarnwick Audio");
        EXPECT_STREQ(info.GetCopyright(), "Copyright (c) Tarnwick Audio. All rights reserved.");
        EXPECT_EQ(info.GetCode(), golden.code);
    }
}

TEST(BuiltInEffectsRegistry, AnEarlierRegistrantKeepsItsClassIdAndTheOverallResultIsFalse)
{
    CRegistration& registration = Registered();
    // One refused row is enough to make the overall result false. The other rows are registered
    // all the same, as the next test shows by creating them.
    EXPECT_FALSE(registration.first);
    // The second call registers nothing and returns the first call's result.
    EXPECT_FALSE(registration.second);
    const auto rows = GetBuiltInEffectRows();
    // Registering a single row again repeats that row's first outcome: true for each row but the
    // taken one. The new package name and channel count play no part.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(RegisterBuiltInEffect(i, "Yet Another", 2), &rows[i] != &registration.takenRow) << rows[i].effectName;

    // Taken as a difference, so creations made by other tests in the same process do not matter.
    const int before = registration.earlier.created;
    EXPECT_EQ(Create(registration.takenRow.classId), nullptr);
    // A null result alone could also mean an unknown id; the raised count proves that the lookup
    // reached the earlier factory.
    EXPECT_EQ(registration.earlier.created, before + 1);
}

TEST(BuiltInEffectsRegistry, EveryRowCreatesIndependentPluginsOnlyUnderItsExactIds)
{
    const CRegistration& registration = Registered();
    for (const CBuiltInEffectRow& row : GetBuiltInEffectRows()) {
        if (&row == &registration.takenRow)
            continue;
        SCOPED_TRACE(row.effectName);
        auto plugin = Create(row.classId);
        ASSERT_NE(plugin, nullptr);
        // The first registration's package, whatever later calls passed.
        EXPECT_EQ(SharedKeyOf(*plugin), std::string(kBuiltInPackageName) + "/" + row.effectName);
        EXPECT_STREQ(plugin->GetFormatName(), "Built-In");
        auto other = Create(row.classId);
        ASSERT_NE(other, nullptr);
        // Both plugins are made from the same row, yet each must be its own object with its own
        // processor, or changing one slot would change another.
        EXPECT_NE(other.get(), plugin.get());
        EXPECT_NE(other->GetProcessor(), plugin->GetProcessor());

        // Ids are matched with their exact case, so the lower-case form of a registered id finds
        // nothing. The temporary string lives until the call has returned, which keeps c_str
        // valid.
        EXPECT_EQ(Create(LowerCase(row.classId).c_str()), nullptr);
        // The class id is right here and only the interface id differs, so null shows that both
        // parts of the key count.
        EXPECT_EQ(Create(row.classId, "{E900AD5C-B0A3-480F-A963-328411029EE6}"), nullptr);
        EXPECT_EQ(Create(row.classId, "{00000000-0000-0000-0000-000000000000}"), nullptr);
    }
}

TEST(BuiltInEffectsRegistry, UnknownClassIdsCreateNothing)
{
    (void)Registered();
    // A well-formed id that no row uses and a string that is no id at all both end in null,
    // without throwing.
    EXPECT_EQ(Create("{00000000-0000-0000-0000-000000000000}"), nullptr);
    EXPECT_EQ(Create(""), nullptr);
}

// The effect a slot value holds, unwrapped.
IAudioPlugin* HeldPlugin(const Audio::PluginHost::CBuiltInPluginPropertyValue& value)
{
    // The value may hold its effect inside a wrapper. One level is peeled off, so that parameter
    // changes and pointer comparisons reach the effect itself. With no plugin held, null passes
    // through the dynamic_cast and is returned. The value keeps ownership of the result.
    auto* plugin = static_cast<IAudioPlugin*>(const_cast<void*>(value.QueryInterfaceConst(IAudioPlugin::InterfaceId)));
    if (auto* wrapper = dynamic_cast<Audio::PluginHost::CAudioPluginWrapper*>(plugin))
        plugin = &wrapper->GetWrapped();
    return plugin;
}

// The hosting layer's slot value creates the effect from its saved "pluginID" and restores the
// effect's parameters from its saved state.
TEST(BuiltInEffectsRegistry, ASlotValueSavesAndRestoresABuiltInEffect)
{
    (void)Registered();
    using Audio::PluginHost::CBuiltInPluginPropertyValue;
    // The first row is free to use because the earlier registrant took the last one.
    const CBuiltInEffectRow& row = GetBuiltInEffectRows().front();
    CBuiltInPluginPropertyValue value;
    ASSERT_TRUE(value.LoadPluginByID(row.classId));
    auto direct = Create(row.classId);
    ASSERT_NE(direct, nullptr);
    EXPECT_STREQ(value.GetDisplayName(), direct->GetProductInfo().GetName());
    auto& params = *HeldPlugin(value)->GetProcessor()->GetParams();
    ASSERT_GT(params.GetCount(), 0);
    const auto& info = params.GetAt(0).GetInfo();
    // Picks the end of the range where the parameter is not standing: the minimum if it is at its
    // maximum, otherwise the maximum. A restored effect that merely kept its defaults would
    // therefore fail the last check.
    const double moved = params.GetAt(0).GetValue() == info.GetMax() ? info.GetMin() : info.GetMax();
    HeldPlugin(value)->GetProcessor()->SetParamValue(0, moved);

    Serialization::CXmlDataObject document("Root", Serialization::CXmlDataObject::eAttributeMode);
    ASSERT_TRUE(value.Serialize(document));
    CBuiltInPluginPropertyValue restored;
    ASSERT_TRUE(restored.DeSerialize(document));
    EXPECT_EQ(restored.GetPluginID(), row.classId);
    ASSERT_NE(HeldPlugin(restored), nullptr);
    // The restored value must have built its own effect; sharing the original's would make the
    // parameter check below pass without any state being loaded.
    EXPECT_NE(HeldPlugin(restored), HeldPlugin(value));
    // The number has been through the XML document, so a few units in the last place are
    // tolerated.
    EXPECT_DOUBLE_EQ(HeldPlugin(restored)->GetProcessor()->GetParams()->GetAt(0).GetValue(), moved);
}

} // namespace
