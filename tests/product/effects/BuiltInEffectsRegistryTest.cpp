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
    CEarlierRegistrant earlier;
    const CBuiltInEffectRow& takenRow = GetBuiltInEffectRows().back();
    bool first = false;
    bool second = false;

    CRegistration()
    {
        EXPECT_TRUE(Runtime::RegisterClass(takenRow.classId, IAudioPlugin::InterfaceId, &earlier));
        first = RegisterBuiltInEffects(kBuiltInPackageName, kBuiltInMaxChannels);
        second = RegisterBuiltInEffects("Other Package", 1);
    }
    ~CRegistration() { Runtime::UnregisterClass(takenRow.classId, IAudioPlugin::InterfaceId); }
};

CRegistration& Registered()
{
    static CRegistration registration;
    return registration;
}

std::unique_ptr<IAudioPlugin> Create(const char* classId, const char* interfaceId = IAudioPlugin::InterfaceId)
{
    return std::unique_ptr<IAudioPlugin>(static_cast<IAudioPlugin*>(Runtime::CreateObject(classId, interfaceId)));
}

std::string SharedKeyOf(IAudioPlugin& plugin)
{
    auto& internals = dynamic_cast<CAudioPluginFromCore&>(plugin).GetInternals();
    return dynamic_cast<CSharedAudioPluginInternals&>(internals).GetKey();
}

std::string LowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(BuiltInEffectsRegistry, ClassIdsAreUniqueUpperCaseGuids)
{
    const auto rows = GetBuiltInEffectRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string id = rows[i].classId;
        SCOPED_TRACE(rows[i].effectName);
        ASSERT_EQ(id.size(), 38u);
        EXPECT_EQ(id.front(), '{');
        EXPECT_EQ(id.back(), '}');
        for (std::size_t k = 1; k + 1 < id.size(); ++k) {
            if (k == 9 || k == 14 || k == 19 || k == 24)
                EXPECT_EQ(id[k], '-');
            else
                EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(id[k])) || (id[k] >= 'A' && id[k] <= 'F')) << id;
        }
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(id, rows[j].classId);
    }
}

TEST(BuiltInEffectsRegistry, AnEarlierRegistrantKeepsItsClassIdAndTheOverallResultIsFalse)
{
    CRegistration& registration = Registered();
    EXPECT_FALSE(registration.first);
    // The second call registers nothing and returns the first call's result.
    EXPECT_FALSE(registration.second);
    const auto rows = GetBuiltInEffectRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(RegisterBuiltInEffect(i, "Yet Another", 2), &rows[i] != &registration.takenRow) << rows[i].effectName;

    const int before = registration.earlier.created;
    EXPECT_EQ(Create(registration.takenRow.classId), nullptr);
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
        EXPECT_NE(other.get(), plugin.get());
        EXPECT_NE(other->GetProcessor(), plugin->GetProcessor());

        EXPECT_EQ(Create(LowerCase(row.classId).c_str()), nullptr);
        EXPECT_EQ(Create(row.classId, "{E900AD5C-B0A3-480F-A963-328411029EE6}"), nullptr);
        EXPECT_EQ(Create(row.classId, "{00000000-0000-0000-0000-000000000000}"), nullptr);
    }
}

TEST(BuiltInEffectsRegistry, UnknownClassIdsCreateNothing)
{
    (void)Registered();
    EXPECT_EQ(Create("{00000000-0000-0000-0000-000000000000}"), nullptr);
    EXPECT_EQ(Create(""), nullptr);
}

// The effect a slot value holds, unwrapped.
IAudioPlugin* HeldPlugin(const Audio::PluginHost::CBuiltInPluginPropertyValue& value)
{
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
    const CBuiltInEffectRow& row = GetBuiltInEffectRows().front();
    CBuiltInPluginPropertyValue value;
    ASSERT_TRUE(value.LoadPluginByID(row.classId));
    auto direct = Create(row.classId);
    ASSERT_NE(direct, nullptr);
    EXPECT_STREQ(value.GetDisplayName(), direct->GetProductInfo().GetName());
    auto& params = *HeldPlugin(value)->GetProcessor()->GetParams();
    ASSERT_GT(params.GetCount(), 0);
    const auto& info = params.GetAt(0).GetInfo();
    const double moved = params.GetAt(0).GetValue() == info.GetMax() ? info.GetMin() : info.GetMax();
    HeldPlugin(value)->GetProcessor()->SetParamValue(0, moved);

    Serialization::CXmlDataObject document("Root", Serialization::CXmlDataObject::eAttributeMode);
    ASSERT_TRUE(value.Serialize(document));
    CBuiltInPluginPropertyValue restored;
    ASSERT_TRUE(restored.DeSerialize(document));
    EXPECT_EQ(restored.GetPluginID(), row.classId);
    ASSERT_NE(HeldPlugin(restored), nullptr);
    EXPECT_NE(HeldPlugin(restored), HeldPlugin(value));
    EXPECT_DOUBLE_EQ(HeldPlugin(restored)->GetProcessor()->GetParams()->GetAt(0).GetValue(), moved);
}

// The index of the row with the effect name, or the row count when there is none.
std::size_t RowIndex(const char* effectName)
{
    const auto rows = GetBuiltInEffectRows();
    std::size_t i = 0;
    while (i < rows.size() && std::string(rows[i].effectName) != effectName)
        ++i;
    return i;
}

TEST(BuiltInEffectsRegistry, PitchRowsHaveTheirIdsAndPlaces)
{
    (void)Registered();
    const auto rows = GetBuiltInEffectRows();
    const struct {
        const char* name;
        const char* classId;
        const char* productName;
    } pitchRows[] = {{"Pitch Shifter", "{8EFEEA2C-223F-4EA2-9839-27AA4C2771D8}", "Pitch Shifter"},
                     {"Pitch Bender", "{83D3D1F2-0378-408D-A9E9-2438554BA070}", "Pitch Bender"}};
    for (const auto& expected : pitchRows) {
        const std::size_t i = RowIndex(expected.name);
        ASSERT_LT(i, rows.size()) << expected.name;
        EXPECT_STREQ(rows[i].classId, expected.classId);
        auto plugin = Create(expected.classId);
        ASSERT_NE(plugin, nullptr) << expected.name;
        EXPECT_STREQ(plugin->GetProductInfo().GetName(), expected.productName);
    }
    // The shifter follows the frequency shifter; the bender comes right before the swoop wah.
    EXPECT_EQ(RowIndex("Pitch Shifter"), RowIndex("Freq Shifter") + 1);
    EXPECT_EQ(RowIndex("Pitch Bender") + 1, RowIndex("Swoop Wah"));
}

} // namespace
