// Hosts and presets address an effect's parameters by index, so every built-in effect keeps its
// parameter descriptions exactly: names, order, units, ranges, defaults, texts, positions and
// metadata. Each row's picture (tests/support/dsp/ParamTableDump.h) is pinned by its hash; a
// changed row prints its picture.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "audio/plugin/CAudioPluginFromCore.h"
#include "product/effects/BuiltInEffectsRegistry.h"
#include "tests/audio/plugin/UserFoldersFixture.h"
#include "tests/support/dsp/ParamTableDump.h"

namespace {

using namespace Vesk;
using namespace Vesk::Audio::Plugin;

// Walks the registry of built-in effects side by side with a pinned table, creates each effect
// through its factory, and compares a hash of its parameter descriptions with the pinned one. The
// two lists are matched by index, so their order and length matter as much as their contents. An
// effect that is added, removed or moved needs the same change in the table.
struct CPinnedTable {
    // Must equal the registry's id at the same index, character for character.
    const char* classId;
    // Need not be unique: effects with the same picture share a value, as the two rows with
    // 0xf07f77a42e6c64f5 do.
    uint64_t hash;
};

// clang-format off
constexpr CPinnedTable kPinned[] = {
    {"{CB42E04B-F771-4880-82AC-57A284CDB8D0}", 0x0bbcf7cb2ed1551cull},
    {"{5ADB5561-B9AA-473B-BA5B-4D300F352D35}", 0x5d99119aa152812aull},
    {"{0B946F98-05E6-4973-A308-4A55BD64BEAB}", 0x8487a63f0b9e5b0dull},
    {"{F2B5C669-0630-438B-A6EF-2CB3BDE255C7}", 0x61017767dfb76fd8ull},
    {"{1E26DE21-7494-4F09-A628-201B44DA3FBA}", 0xdb9d72e9c544e016ull},
    {"{2ADC821C-AC0E-4534-946D-05A87B6AAAF6}", 0xf2d10fe6733d4c5full},
    {"{EB4EC801-CB38-42DA-A28C-C38656960246}", 0xcd8e4df24b9e4532ull},
    {"{B33F47AE-1E7E-4CAF-A4C2-1ACED596164D}", 0xca5f36fe5a9718a3ull},
    {"{C1BAF8FC-F5CF-4217-BD04-32B802E7CE95}", 0xf057becdd2baf530ull},
    {"{6810EFEE-7C1D-4EAF-80AF-FBA785990C51}", 0x649313be811a6bf3ull},
    {"{6E3607C8-3026-4FC6-8762-80D5D294DA43}", 0xc8d35e0d1aed4411ull},
    {"{1AD8E4DB-AABD-4E69-972A-124558AB5ED3}", 0x0ab823f7c5d3e018ull},
    {"{91F631A6-407F-4D4E-BC3A-4EA47024D455}", 0x8b01fccdcf6f915cull},
    {"{73303067-352C-4BCE-9ED8-E23511221F4C}", 0xc1b601a0576682bdull},
    {"{39B8E858-55B5-4E81-B60D-9102F8C45FB9}", 0xd464271ebe62c360ull},
    {"{89F4501D-8CE2-469F-8AF7-4D7BC9BFE44E}", 0x132527575c286887ull},
    {"{C2ECC26B-2F00-4B88-BD15-E248B563D80F}", 0xcbf29ce484222325ull},
    {"{D0F7DC29-4179-475B-807A-846D2C2D4ED1}", 0xcbf29ce484222325ull},
    {"{13C22791-7711-4226-860D-9A11C85B5B3E}", 0x31d0cc05aa7101d8ull},
    {"{2685CC17-92C9-412D-858F-DECDF21689AE}", 0x9974c64bd3b3fd01ull},
    {"{6975E4CA-410C-48A8-BE71-1815302743C8}", 0xc695d942a1896bb9ull},
    {"{C5C1125E-D79A-41C9-9830-31310661BD75}", 0xcbf29ce484222325ull},
    {"{8062F711-6BE7-4F6A-85CD-C0A71794F225}", 0xd987d769fea525a5ull},
    {"{73EFC0D3-20C1-41D8-B48D-19BEB23F8C69}", 0x6628fbe31cf45005ull},
    {"{80D6A1AC-8230-4EF4-8B81-2A8C4B3A9D64}", 0x762c435bde6cccdfull},
    {"{CC4F3247-23D4-468E-B6E6-C8C0ACD45C72}", 0x6ad1abcf63886e3cull},
    {"{DCFE8E7D-52C7-410A-A65A-5C8F367890FC}", 0x5f5d0cdd52217c76ull},
    {"{FE181886-3B1B-4878-9350-1EDDEAF540A6}", 0x8888db91ada8f0efull},
    {"{8EFEEA2C-223F-4EA2-9839-27AA4C2771D8}", 0x8d3a998bcaf27e6dull},
    {"{A78C62F9-51FF-471C-A7DA-59C04D590F4A}", 0xf07f77a42e6c64f5ull},
    {"{C4987E3B-2ECA-47A0-9BE5-1EF448EECFD6}", 0xf07f77a42e6c64f5ull},
    {"{83D3D1F2-0378-408D-A9E9-2438554BA070}", 0xe3a40840b6113bb1ull},
    {"{8C480540-F857-4EEE-80CA-F98DDFB7EA98}", 0x6567a0047e9157f7ull},
    {"{6D7CEC42-D610-4006-AAF3-71E446A82022}", 0xcfe8959fbb5bc00cull},
    {"{74B23332-66DA-47B6-886D-74A832F21900}", 0xee64ce41390d3eadull},
    {"{6EDD6A47-3D5E-41C9-A190-CC3BBD839AEF}", 0xde97d4706b456517ull},
    {"{4F8068AB-8D29-40CB-BFB8-A3CA0CF35ADB}", 0x17451081eae9d8b7ull},
    {"{86DDD905-0FF9-4F60-94FA-1D59513D9F56}", 0xbbe4c30b56e0b11full},
    {"{78058F68-170C-46CC-9043-4D6AFC8D504B}", 0xcbf29ce484222325ull},
    {"{99717D10-9FBD-4CCE-92EF-158A15B81CB9}", 0x17451081eae9d8b7ull},
    {"{777A2B8E-023C-4FE4-91B4-5F1D649D2D97}", 0xcbf29ce484222325ull},
};
// clang-format on

TEST(EffectParamTables, EveryBuiltInEffectKeepsItsParameterDescriptions)
{
    // Declared first, so it is destroyed last and outlives the factories and plugins created
    // below.
    PluginTest::CUserFoldersFixture folders;
    const auto rows = GetBuiltInEffectRows();
    // Fatal, because the loop indexes kPinned with the registry's row number and would otherwise
    // run past its end.
    ASSERT_EQ(rows.size(), std::size(kPinned));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].effectName);
        // Also fatal: once the order differs, the hashes that follow would be compared with the
        // wrong effects.
        ASSERT_STREQ(rows[i].classId, kPinned[i].classId);
        // Stays in scope longer than the plugin it creates, since locals are destroyed in reverse
        // order.
        auto factory = MakeBuiltInEffectFactory(rows[i], kBuiltInPackageName, kBuiltInMaxChannels);
        std::unique_ptr<IAudioPlugin> plugin(factory->CreatePlugin(rows[i].classId, IAudioPlugin::InterfaceId));
        ASSERT_NE(plugin, nullptr);
        // The cast is to a reference, so a plugin of another class throws std::bad_cast and fails
        // the test instead of giving a null pointer. The filter is only borrowed and must not be
        // used after the plugin is gone.
        const auto* filter = dynamic_cast<CAudioPluginFromCore&>(*plugin).GetInternals().GetDSPCore();
        ASSERT_NE(filter, nullptr);
        // Taken from a newly created effect, with no parameters set by the test.
        const std::string picture = TestSupport::DumpParamTables(*filter);
        // Not fatal, so a single run reports all rows whose picture changed. gtest prints the two
        // hashes in decimal, while the table holds them in hexadecimal.
        EXPECT_EQ(TestSupport::HashPicture(picture), kPinned[i].hash) << picture;
    }
}

} // namespace
