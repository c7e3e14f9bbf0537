// The assign action: touched hosted parameters go into one mapping slot of the table, once each,
// as one edit of the mapping property; learn once; and the factory's refusal of a bad slot index.
#include "audio/pluginhost/common/CAssignPluginParametersAction.h"

#include <gtest/gtest.h>

#include "audio/pluginhost/common/CAssignPluginParametersActionFactory.h"
#include "audio/pluginhost/common/CParamsMappingTable.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "tests/audio/pluginhost/common/HostedParamsTestKit.h"
#include "tests/support/appengine/SActionModelFixture.h"

namespace Vesk::Audio::PluginHost {
namespace {

using TestSupport::CPluginWithNamedParams;
using Entry = CParamsMappingTable::PluginParamIndex;

// The three references point at objects published in the model, so a test can change or read them
// while the action works on the same ones. They are initialised in the order of their declaration,
// and the publishing calls rely on the base class being ready by then.
class AssignPluginParametersAction : public ::testing::Test, public TestSupport::SHostedParamsFixture {
protected:
    AssignPluginParametersAction()
        : mapping(PublishMapping()), status(PublishParam("learning", 0.0, 0.0, 1.0)), once(PublishParam("once", 0.0, 0.0, 1.0))
    {
    }

    DataModel::Objects::CCaptureCustomProperty& PublishMapping()
    {
        // The model is given the raw pointer and the test never deletes it; the returned reference
        // is used for the rest of the test.
        auto* property = new DataModel::Objects::CCaptureCustomProperty;
        (void)model->AddCustomProperty("mapping", property, nullptr, 1);
        return *property;
    }
    // Two indexes are involved. The fixed "4" identifies the plug-in and becomes the first number
    // of each learned entry, while mappedIndex picks the slot of the table that the entry goes
    // into.
    CAssignPluginParametersAction& Make(const char* mappedIndex)
    {
        CAssignPluginParametersActionFactory factory;
        action.reset(factory.CreateAction(Attributes({{"plugin_property_id", "dsp.input_property4"},
                                                      {"plugin_param_mapping_index", "4"},
                                                      {"param_mapping_property_id", "mapping"},
                                                      {"learning_status_param_id", "learning"},
                                                      {"learn_once_param_id", "once"},
                                                      {"mapped_parameter_index", mappedIndex}})));
        return dynamic_cast<CAssignPluginParametersAction&>(*action);
    }
    // Connected, learning, over a plug-in of eight parameters.
    CPluginWithNamedParams& StartLearning(const char* mappedIndex)
    {
        // The plug-in property is published and filled before the action is made and connected,
        // and Execute then turns learning on.
        auto* property = new DataModel::Objects::CCaptureCustomProperty;
        (void)model->AddCustomProperty("dsp.input_property4", property, nullptr, 1);
        auto* plugin = new CPluginWithNamedParams({"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7"});
        property->SetValue(TestSupport::CTestSlotValue(plugin));
        Make(mappedIndex);
        EXPECT_TRUE(Connect(*action));
        action->Execute();
        return *plugin;
    }
    // The step is added to the current value, so touching the same parameter twice is a change
    // both times. The assignment arrives through the invoker, and nothing would be seen in the
    // table without running it.
    void Touch(CPluginWithNamedParams& plugin, int index)
    {
        plugin.Param(index).SetValue(plugin.Param(index).GetValue() + 0.125);
        (void)invoker.RunPending();
    }
    // Null until the property holds a mapping table. An assignment sets a new table value, so the
    // pointer is fetched again after each touch and not kept.
    const CParamsMappingTable* Table() const
    {
        return static_cast<const CParamsMappingTable*>(mapping.GetValue().QueryInterfaceConst(CParamsMappingTable::ClassId));
    }
    CAssignPluginParametersAction& Assigner() { return dynamic_cast<CAssignPluginParametersAction&>(*action); }

    DataModel::Objects::CCaptureCustomProperty& mapping;
    DataModel::Objects::CCaptureParam& status;
    DataModel::Objects::CCaptureParam& once;
};

// Slot 2 does not exist yet, so the table grows to 2 + 1 = 3 slots and the first two stay empty.
// The entry (4, 7, 0.0, 1.0) is plug-in index 4, parameter 7 and the full range. Touching 7 again
// opens and closes an edit but sets no value in between.
TEST_F(AssignPluginParametersAction, ATouchGrowsTheTableToTheSlotAndAddsTheParameterOnce)
{
    CPluginWithNamedParams& plugin = StartLearning("2");
    // Watching starts after the set-up, so the journal holds the effects of the touches alone.
    Watch(mapping, "mapping");
    Touch(plugin, 7);
    EXPECT_EQ(journal, (std::vector<std::string>{"gui{", "mapping{", "mapping=table", "}mapping", "}gui"}));
    ASSERT_NE(Table(), nullptr);
    ASSERT_EQ(Table()->GetSlotCount(), 3);
    EXPECT_TRUE(Table()->GetSlot(0).IsEmpty());
    EXPECT_TRUE(Table()->GetSlot(1).IsEmpty());
    ASSERT_EQ(Table()->GetSlot(2).GetCount(), 1);
    EXPECT_EQ(Table()->GetSlot(2)[0], Entry(4, 7, 0.0, 1.0));

    journal.clear();
    Touch(plugin, 7); // already there: no new value
    EXPECT_EQ(journal, (std::vector<std::string>{"gui{", "mapping{", "}mapping", "}gui"}));

    Touch(plugin, 3); // learn once is off: the mode goes on, into the same slot
    ASSERT_EQ(Table()->GetSlotCount(), 3);
    ASSERT_EQ(Table()->GetSlot(2).GetCount(), 2);
    EXPECT_EQ(Table()->GetSlot(2)[1], Entry(4, 3, 0.0, 1.0));
    EXPECT_TRUE(Assigner().IsLearning());
}

// Slot 1 already exists in a table of four, so the size stays the same and the new entry is
// appended behind (4, 2).
TEST_F(AssignPluginParametersAction, AnExistingTableKeepsItsOtherSlots)
{
    CParamsMappingTable table(4);
    table.GetSlot(0).Add(1, 9);
    table.GetSlot(1).Add(4, 2);
    mapping.SetValue(table);
    CPluginWithNamedParams& plugin = StartLearning("1");
    Touch(plugin, 5);
    ASSERT_EQ(Table()->GetSlotCount(), 4);
    EXPECT_EQ(Table()->GetSlot(0)[0], Entry(1, 9));
    ASSERT_EQ(Table()->GetSlot(1).GetCount(), 2);
    EXPECT_EQ(Table()->GetSlot(1)[1], Entry(4, 5));
    EXPECT_EQ(table.GetSlot(1).GetCount(), 1); // the value set before is not changed in place
}

// The first assignment puts both the once and the learning parameter back to 0 and removes the
// learners. The later touch of parameter 1 therefore leaves the slot with its single entry.
TEST_F(AssignPluginParametersAction, LearnOnceEndsTheModeAfterTheFirstAssignment)
{
    once.SetValue(1.0);
    CPluginWithNamedParams& plugin = StartLearning("0");
    EXPECT_EQ(status.GetValue(), 1.0);
    Touch(plugin, 6);
    EXPECT_EQ(once.GetValue(), 0.0);
    EXPECT_EQ(status.GetValue(), 0.0);
    EXPECT_FALSE(Assigner().IsLearning());
    EXPECT_EQ(Assigner().CountLearners(), 0u);
    Touch(plugin, 1); // the learners are gone
    ASSERT_EQ(Table()->GetSlot(0).GetCount(), 1);
    EXPECT_EQ(Table()->GetSlot(0)[0], Entry(4, 6));
}

// No parameter is touched: the change of the once parameter from 1 to 0 is enough to stop learning
// and reset the status.
TEST_F(AssignPluginParametersAction, PuttingLearnOnceToItsMinimumByHandEndsTheMode)
{
    once.SetValue(1.0);
    StartLearning("0");
    once.SetValue(0.0);
    EXPECT_FALSE(Assigner().IsLearning());
    EXPECT_EQ(status.GetValue(), 0.0);
}

// Accepted numbers run from 0 to 4095, so 4096 is the first one refused. Trailing characters, an
// empty text, a missing attribute and a number too large for 32 bits are refused as well. No other
// attribute is set, so the index alone decides whether an action is made.
TEST(AssignPluginParametersActionFactory, RefusesAMappingSlotWhoseTableCouldNotBeStoredAgain)
{
    const struct {
        const char* index; // null: absent
        bool made;
    } cases[] = {
        {"0", true},   {"2", true},   {"4095", true}, {"true", true},   {"4096", false},
        {"-1", false}, {"2x", false}, {"", false},    {nullptr, false}, {"99999999999", false},
    };
    for (const auto& c : cases) {
        // A new log for each case, so the count of one message belongs to this case alone.
        CoreUtilities::CMemMessageLog log;
        CAssignPluginParametersActionFactory factory;
        factory.SetMessageLog(&log);
        Containers::CNamedAttributes attributes;
        if (c.index != nullptr)
            attributes.SetValue("mapped_parameter_index", c.index);
        std::unique_ptr<AppEngine::ICustomAction> made(factory.CreateAction(attributes));
        EXPECT_EQ(made != nullptr, c.made) << (c.index != nullptr ? c.index : "(absent)");
        if (c.made) {
            EXPECT_EQ(log.CountMessages(), 0);
            continue;
        }
        ASSERT_EQ(log.CountMessages(), 1);
        EXPECT_STREQ(log.GetMessageText(0),
                     "cannot create action: mapped_parameter_index attribute should be a valid positive integer value");
        EXPECT_EQ(log.GetMessageType(0), 0);
    }
    CAssignPluginParametersActionFactory quiet; // without a log it refuses all the same
    Containers::CNamedAttributes attributes;
    attributes.SetValue("mapped_parameter_index", "-3");
    EXPECT_EQ(std::unique_ptr<AppEngine::ICustomAction>(quiet.CreateAction(attributes)), nullptr);
}

// In a skin the refusal reaches the skin's log, and the element makes no action.
TEST(AssignPluginParametersActionInASkin, ABadIndexIsReportedAndMakesNoAction)
{
    // The factory is registered before parsing, since the element's type is looked up then. 5000
    // lies above the limit of 4095.
    AppEngine::Testing::SActionModelFixture f;
    ASSERT_TRUE(f.factory->RegisterCustomActionFactory(CAssignPluginParametersAction::kActionName,
                                                       new CAssignPluginParametersActionFactory, true));
    (void)f.Parse(R"X(<ACTION type="PluginHost::TogglePluginParamsAssign" id="assign" mapped_parameter_index="5000"/>)X");
    EXPECT_TRUE(f.HasError("cannot create action: mapped_parameter_index attribute should be a valid positive integer value"))
        << ::testing::PrintToString(f.Errors());
    EXPECT_EQ(f.Action("assign"), nullptr);
}

} // namespace
} // namespace Vesk::Audio::PluginHost
