// Saving and restoring a skin model's state: the object "state" in memory and XML data objects,
// complete documents without it, partial (undo) streams and the model disabled around a load.
#include "framework/appengine/model/SkinModelStateIO.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "framework/appengine/model/CModelState.h"
#include "framework/appengine/model/CSkinModel.h"
#include "framework/core/serialization/CDataBuffer.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/appengine/ModelStateTestModel.h"
#include "tests/support/appengine/SkinModelTestKit.h"
#include "tests/support/serialization/CIncrementalView.h"
#include "tests/support/serialization/CWriter.h"

namespace Vesk::AppEngine {
namespace {

using Serialization::CMemDataObject;
using Serialization::IWriteDataStream;
using TestSupport::CWriter;

// A skin model whose persistent objects are parameters a, b and c (defaults 1, 2, 3) and a string
// s (default "s"); the objects themselves live in the test model, which outlives the skin model.
class SkinModelStateIOTest : public ::testing::Test {
protected:
    SkinModelStateIOTest()
    {
        objects.AddParam("a", 1.0);
        objects.AddParam("b", 2.0);
        objects.AddParam("c", 3.0);
        objects.AddString("s", "s");
        for (const char* id : {"a", "b", "c", "s"})
            EXPECT_TRUE(model.AddPersistentObject(id, objects.objects.Find(id), false));
        model.GetEnabledEventProvider().AddListenerRef(m_onEnabled);
    }

    void Change()
    {
        objects.Param("a").SetValue(7.0);
        objects.Param("b").SetValue(8.0);
        objects.Param("c").SetValue(9.0);
        objects.String("s").SetValue("changed");
    }
    std::vector<double> Values()
    {
        return {objects.Param("a").GetValue(), objects.Param("b").GetValue(), objects.Param("c").GetValue()};
    }

    Testing::CTestModel objects;
    std::vector<bool> enabledNotifications;
    // Outlives the model, which notifies it once more when it is destroyed.
    TestSupport::CFunctionCommand m_onEnabled{[this] { enabledNotifications.push_back(model.IsEnabled()); }};
    CSkinModel model{nullptr, nullptr, nullptr, nullptr};
};

TEST_F(SkinModelStateIOTest, SavingThenLoadingRestoresEveryPersistentValue)
{
    const std::function<std::unique_ptr<Serialization::IReadWriteDataStream>()> streams[] = {
        [] { return std::make_unique<CMemDataObject>(); },
        [] { return std::make_unique<Serialization::CXmlDataObject>("Root", Serialization::CXmlDataObject::eTypedElementMode); }};
    for (const auto& makeStream : streams) {
        Change();
        auto stream = makeStream();
        ASSERT_TRUE(model.Serialize(*stream));
        EXPECT_TRUE(stream->HasValue("state"));
        objects.Param("a").SetValue(0.0);
        objects.Param("c").SetValue(0.0);
        objects.String("s").SetValue("other");
        EXPECT_TRUE(model.DeSerialize(*stream));
        EXPECT_EQ(Values(), (std::vector<double>{7.0, 8.0, 9.0}));
        EXPECT_STREQ(objects.String("s").GetValue(), "changed");
    }
}

TEST_F(SkinModelStateIOTest, ADocumentWithoutStateFailsAndBringsBackTheDefaults)
{
    Change();
    CMemDataObject document;
    ASSERT_TRUE(document.WriteInt("something", 1));
    EXPECT_FALSE(model.DeSerialize(document));
    EXPECT_EQ(Values(), (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_STREQ(objects.String("s").GetValue(), "s");

    // An unreadable state is no better than a missing one.
    Change();
    ASSERT_TRUE(document.WriteObject(
        "state", CWriter([](IWriteDataStream& state) {
            return state.WriteInt("version", 5) &&
                   state.WriteObject("params", CWriter([](IWriteDataStream& params) { return params.WriteInt("pCount", 3); }));
        })));
    EXPECT_FALSE(model.DeSerialize(document));
    EXPECT_EQ(Values(), (std::vector<double>{1.0, 2.0, 3.0}));
}

TEST_F(SkinModelStateIOTest, APartialStreamChangesOnlyTheParameterItMentions)
{
    Change();
    CMemDataObject difference;
    // The second parameter entry (b, in name order) only.
    ASSERT_TRUE(difference.WriteObject("state", CWriter([](IWriteDataStream& state) {
                                           return state.WriteObject("params", CWriter([](IWriteDataStream& params) {
                                                                        return params.WriteObject(
                                                                            "p1", CWriter([](IWriteDataStream& entry) {
                                                                                return entry.WriteDouble("value", 4.5);
                                                                            }));
                                                                    }));
                                       })));
    EXPECT_TRUE(model.DeSerialize(TestSupport::CIncrementalView(difference)));
    EXPECT_EQ(Values(), (std::vector<double>{7.0, 4.5, 9.0}));
    EXPECT_STREQ(objects.String("s").GetValue(), "changed");

    // Without "state" at all a partial stream changes nothing.
    CMemDataObject nothing;
    EXPECT_FALSE(model.DeSerialize(TestSupport::CIncrementalView(nothing)));
    EXPECT_EQ(Values(), (std::vector<double>{7.0, 4.5, 9.0}));
}

TEST_F(SkinModelStateIOTest, AnEnabledModelIsDisabledWhileTheStateIsApplied)
{
    CModelState state;
    model.SaveState(state, nullptr);
    model.LoadState(state);
    EXPECT_TRUE(enabledNotifications.empty()); // built disabled: stays so, nothing fires

    model.SetEnabled(true);
    enabledNotifications.clear();
    model.LoadState(state);
    EXPECT_EQ(enabledNotifications, (std::vector<bool>{false, true}));
    EXPECT_TRUE(model.IsEnabled());
}

// Objects registered the way skins register them carry the faces the state looks for.
TEST(SkinModelStateIORegisteredTest, RegisteredPersistentObjectsTravelThroughTheState)
{
    DataModel::Objects::CCaptureParam gain, volume;
    gain.GetInfoRecord().SetMax(10.0);
    gain.GetInfoRecord().SetDefault(1.0);
    volume.GetInfoRecord().SetMax(10.0);
    DataModel::Objects::CCaptureString label;
    label.GetInfoRecord().SetDefault("none");
    label.SetValue("none");
    Testing::SModelFixture fixture;
    CSkinModel& model = *fixture.model;
    ASSERT_TRUE(model.AddCaptureParam("gain", &gain, nullptr, 0));
    ASSERT_TRUE(model.AddCaptureParam("volume", &volume, nullptr, 0));
    ASSERT_TRUE(model.AddString("label", &label, nullptr, 0));
    for (const char* id : {"gain", "label"})
        ASSERT_TRUE(model.AddPersistentObject(id, nullptr, true));

    gain.SetValue(6.0);
    volume.SetValue(4.0);
    label.SetValue("lead");
    CMemDataObject stream;
    ASSERT_TRUE(model.Serialize(stream));
    gain.SetValue(2.0);
    volume.SetValue(5.0);
    label.SetValue("other");
    ASSERT_TRUE(model.DeSerialize(stream));
    EXPECT_EQ(gain.GetValue(), 6.0);
    EXPECT_EQ(volume.GetValue(), 5.0); // not persistent: neither stored nor reset
    EXPECT_STREQ(label.GetValue(), "lead");

    CMemDataObject empty;
    EXPECT_FALSE(model.DeSerialize(empty));
    EXPECT_EQ(gain.GetValue(), 1.0);
    EXPECT_STREQ(label.GetValue(), "none");
    EXPECT_EQ(volume.GetValue(), 5.0);
    model.Clear();
}

} // namespace
} // namespace Vesk::AppEngine
