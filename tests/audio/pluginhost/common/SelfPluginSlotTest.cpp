// A plug-in whose custom property is marked "self_plugin" finds itself in that slot, through the
// product's own slot value, and lets go of itself before its parameters go.
#include <gtest/gtest.h>

#include <memory>

#include "audio/pluginhost/common/CBuiltInPluginPropertyValue.h"
#include "tests/audio/plugin/CoreFaceFixture.h"

namespace Vesk::Audio::PluginHost {
namespace {

struct SelfPluginSlot : ::testing::Test, Plugin::PluginTest::CCoreFaceFixture {
    void SetUp() override
    {
        (void)CBuiltInPluginPropertyValue::RegisterFactories();
        CBuiltInPluginPropertyValue empty;
        BuildFace(2, 2, nullptr, true, &empty);
    }
    void TearDown() override { face.reset(); }
    // The plug-in the slot holds now, or null.
    Plugin::IAudioPlugin* Held()
    {
        auto& factory = face->GetInternals().GetInputCustomProperties().GetFactory(0);
        std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> value(factory.CreateValue());
        auto* slot = value != nullptr
                         ? static_cast<IAudioPluginPropertyValue*>(value->GetMember(IAudioPluginPropertyValue::InterfaceId))
                         : nullptr;
        return slot != nullptr && slot->GetPlugin() != nullptr ? slot->GetPlugin()->Get() : nullptr;
    }
};

TEST_F(SelfPluginSlot, TheSlotHoldsThePluginItselfThroughResets)
{
    Plugin::IAudioPlugin* held = Held();
    ASSERT_NE(held, nullptr);
    EXPECT_STREQ(held->GetFormatName(), "Wrapped");
    held->GetProcessor()->SetParamValue(1, 0.25);
    EXPECT_EQ(Processor().GetAdapter(1).GetValue(), 0.25);
    face->GetInternals().ResetToDefaults();
    EXPECT_EQ(Held(), held);
}

TEST_F(SelfPluginSlot, DestroyingThePluginReleasesItsOwnSlotFirst)
{
    ASSERT_NE(Held(), nullptr);
    face.reset();
    EXPECT_EQ(destroyed.load(), 1);
}

} // namespace
} // namespace Vesk::Audio::PluginHost
