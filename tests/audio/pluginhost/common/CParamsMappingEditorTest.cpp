#include "audio/pluginhost/common/CParamsMappingEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/pluginhost/common/CMappedParameter.h"
#include "audio/pluginhost/common/CParamLearner.h"
#include "audio/pluginhost/common/CParamsMappingTable.h"
#include "audio/pluginhost/common/PluginParamsMapList.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/appengine/CCountingCapture.h"

namespace {

using namespace Vesk;
using namespace Vesk::Audio::PluginHost;
using DataModel::Objects::CCaptureParam;

constexpr int32_t kSlot = 3;

std::unique_ptr<CCaptureParam> MakeParam(const std::string& name)
{
    auto param = std::make_unique<CCaptureParam>();
    param->GetInfoRecord().SetMax(1.0);
    param->GetInfoRecord().SetName(name.c_str());
    return param;
}

// A gesture in the plug-in's own editor.
void Touch(CCaptureParam& param, double value)
{
    param.BeginCapture();
    param.SetValue(value);
    param.EndCapture();
}

// A slot with its mapped controls, their names, a message string and the undo capture, and a
// plug-in with params hosted parameters; posted commands wait in the queue invoker.
struct SMappingFixture {
    SMappingFixture(int controls, int params)
    {
        for (int k = 0; k < controls; ++k) {
            controlObjects.push_back(MakeParam("Macro " + std::to_string(k)));
            nameObjects.push_back(std::make_unique<DataModel::Objects::CCaptureString>());
            nameObjects.back()->GetInfoRecord().SetDefault("Unassigned");
            nameObjects.back()->SetValue("Named");
            enabledObjects.push_back(MakeParam("Mapped " + std::to_string(k)));
        }
        for (int i = 0; i < params; ++i)
            paramObjects.push_back(MakeParam("P" + std::to_string(i)));
        SParamsMappingObjects objects;
        objects.mapping = &mapping;
        for (auto& control : controlObjects)
            objects.controls.push_back(control.get());
        for (auto& name : nameObjects)
            objects.names.push_back(name.get());
        for (auto& enabled : enabledObjects)
            objects.enabled.push_back(enabled.get());
        objects.message = &message;
        objects.undo = &undo;
        objects.mappingIndex = kSlot;
        objects.invoker = &invoker;
        editor = std::make_unique<CParamsMappingEditor>(objects);
        std::vector<DataModel::ICaptureParam*> hosted;
        for (auto& param : paramObjects)
            hosted.push_back(param.get());
        editor->SetPluginParams(hosted);
    }
    // The slots' parameter indexes of this slot, slot by slot.
    std::vector<std::vector<int>> Table() const
    {
        std::vector<std::vector<int>> slots;
        const auto* table =
            static_cast<const CParamsMappingTable*>(mapping.GetValue().QueryInterfaceConst(CParamsMappingTable::ClassId));
        for (int s = 0; table != nullptr && s < table->GetSlotCount(); ++s) {
            slots.emplace_back();
            for (int e = 0; e < table->GetSlot(s).GetCount(); ++e)
                if (table->GetSlot(s)[e].pluginPropIndex == kSlot)
                    slots.back().push_back(table->GetSlot(s)[e].paramIndex);
        }
        return slots;
    }
    // What the action does on the GUI thread: run what was posted, rebuild after a table change.
    void Deliver()
    {
        invoker.RunPending();
        editor->RebuildMappedParameters();
        invoker.RunPending();
    }

    std::vector<std::unique_ptr<CCaptureParam>> controlObjects;
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureString>> nameObjects;
    std::vector<std::unique_ptr<CCaptureParam>> enabledObjects;
    std::vector<std::unique_ptr<CCaptureParam>> paramObjects;
    DataModel::Objects::CCaptureCustomProperty mapping;
    DataModel::Objects::CCaptureString message;
    AppEngine::Testing::CCountingCapture undo;
    TestSupport::CQueueInvoker invoker;
    std::unique_ptr<CParamsMappingEditor> editor;
};

TEST(CParamsMappingEditorTest, LearnModeAssignsTouchedParametersToTheFreeControlsInOrder)
{
    SMappingFixture f(4, 12);
    f.editor->ToggleLearnMode();
    for (int touched : {7, 2, 9}) {
        Touch(*f.paramObjects[static_cast<size_t>(touched)], 0.5);
        f.Deliver();
    }
    EXPECT_EQ(f.Table(), (std::vector<std::vector<int>>{{7}, {2}, {9}}));
    EXPECT_EQ(f.message.GetValue(), std::string("P9 mapped to Macro 2"));
    EXPECT_EQ(f.undo.GetCaptures(), 3);
    EXPECT_EQ(f.undo.GetDepth(), 0);

    const int captures = f.undo.GetCaptures();
    Touch(*f.paramObjects[7], 0.75); // disarmed: nothing to learn
    f.Deliver();
    EXPECT_EQ(f.Table(), (std::vector<std::vector<int>>{{7}, {2}, {9}}));
    EXPECT_EQ(f.undo.GetCaptures(), captures);

    Touch(*f.paramObjects[0], 0.25);
    f.Deliver();
    Touch(*f.paramObjects[5], 0.25); // a fifth: every notification of the gesture tries and fails
    f.Deliver();
    EXPECT_EQ(f.Table(), (std::vector<std::vector<int>>{{7}, {2}, {9}, {0}}));
    EXPECT_EQ(f.message.GetValue(), std::string(CParamsMappingEditor::kLearnFailedText));
    EXPECT_EQ(f.undo.GetCaptures(), captures + 1 + 3);
    EXPECT_TRUE(f.editor->GetLearner(5)->IsArmed());

    // The mapped control follows its parameter's gestures back; learn mode off drops the learners.
    f.editor->ToggleLearnMode();
    EXPECT_EQ(f.editor->GetLearner(0), nullptr);
    Touch(*f.paramObjects[2], 0.8);
    f.Deliver();
    EXPECT_DOUBLE_EQ(f.controlObjects[1]->GetValue(), 0.8);
}

TEST(CParamsMappingEditorTest, AMappedControlFollowsItsParameterThroughTheInverseOfTheEntrysRange)
{
    const struct {
        double min, max, position, control;
    } cases[] = {
        {0.25, 0.75, 0.5, 0.5}, {0.25, 0.75, 0.1, 0.0}, {0.25, 0.75, 1.0, 1.0}, {0.3, 0.3, 0.9, 0.3}, {0.3, 0.3, 0.0, 0.3}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CMappedParameter::ControlPosition(c.position, c.min, c.max), c.control)
            << c.min << " " << c.max << " " << c.position;

    auto hosted = MakeParam("Cutoff");
    auto control = MakeParam("Macro");
    TestSupport::CQueueInvoker invoker;
    auto mapped = std::make_unique<CMappedParameter>(&invoker, hosted.get(), control.get(), 0.25, 0.75);
    Touch(*hosted, 0.5);
    invoker.RunPending();
    EXPECT_DOUBLE_EQ(control->GetValue(), 0.5);
    EXPECT_FALSE(control->IsCapturing());

    hosted->SetValue(0.75); // automation, outside a gesture: not fed back
    invoker.RunPending();
    EXPECT_DOUBLE_EQ(control->GetValue(), 0.5);

    // Detached in the middle of a gesture: the control's capture ends, later notifications are lost.
    hosted->BeginCapture();
    invoker.RunPending();
    EXPECT_TRUE(control->IsCapturing());
    mapped->Detach();
    EXPECT_FALSE(control->IsCapturing());
    hosted->SetValue(0.6);
    hosted->EndCapture();
    invoker.RunPending();
    EXPECT_DOUBLE_EQ(control->GetValue(), 0.5);
}

TEST(CParamsMappingEditorTest, MapAllWithTooFewControlsMapsWhatFitsReportsTheShortageAndStoresTheTable)
{
    SMappingFixture f(8, 10);
    EXPECT_FALSE(f.editor->MapAllParams());
    EXPECT_EQ(f.Table(), (std::vector<std::vector<int>>{{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}}));
    EXPECT_EQ(f.message.GetValue(), std::string(CParamsMappingEditor::kNotEnoughControlsText));
    EXPECT_FALSE(f.mapping.IsCapturing());
    f.editor->RebuildMappedParameters();
    EXPECT_EQ(f.editor->GetMappedParametersCount(), 8u);

    // A menu item of a mapped parameter unassigns it and gives its control's name back its default.
    EXPECT_TRUE(f.editor->ApplyParamMapping(4));
    EXPECT_EQ(f.Table()[4], std::vector<int>{});
    EXPECT_EQ(f.nameObjects[4]->GetValue(), std::string("Unassigned"));
    EXPECT_EQ(f.nameObjects[3]->GetValue(), std::string("Named"));
    // The freed control is the first free one again; a full table refuses.
    EXPECT_TRUE(f.editor->ApplyParamMapping(9));
    EXPECT_EQ(f.Table()[4], std::vector<int>{9});
    EXPECT_FALSE(f.editor->ApplyParamMapping(8));
    // Reset removes every entry of this slot.
    EXPECT_TRUE(f.editor->ApplyParamMapping(-1));
    EXPECT_EQ(f.Table(), std::vector<std::vector<int>>(8));
}

// A control that drives a parameter of this slot is lit, and named after it while it drives that
// one alone and holds its default name; unassigned, it goes dark and takes its default name back.
// A control that an entry of another insert holds stays lit.
TEST(CParamsMappingEditorTest, AMappedControlIsLitAndNamedAfterItsParameterWhileItDrivesIt)
{
    SMappingFixture f(3, 4);
    f.nameObjects[0]->SetValue("Unassigned");
    CParamsMappingTable table;
    table.SetSlotCount(3);
    table.GetSlot(2).Add(kSlot + 1, 0);
    f.mapping.SetValue(table);
    f.enabledObjects[2]->SetValue(1.0);

    EXPECT_TRUE(f.editor->ApplyParamMapping(1));
    f.Deliver();
    EXPECT_TRUE(f.editor->ApplyParamMapping(3));
    f.Deliver();
    EXPECT_EQ(f.Table(), (std::vector<std::vector<int>>{{1}, {3}, {}}));
    EXPECT_EQ(f.enabledObjects[0]->GetValue(), 1.0);
    EXPECT_EQ(f.enabledObjects[1]->GetValue(), 1.0);
    EXPECT_EQ(f.nameObjects[0]->GetValue(), std::string("P1"));
    EXPECT_EQ(f.nameObjects[1]->GetValue(), std::string("Named"));

    EXPECT_TRUE(f.editor->ApplyParamMapping(1));
    f.Deliver();
    EXPECT_EQ(f.enabledObjects[0]->GetValue(), 0.0);
    EXPECT_EQ(f.nameObjects[0]->GetValue(), std::string("Unassigned"));
    EXPECT_EQ(f.enabledObjects[1]->GetValue(), 1.0);
    EXPECT_EQ(f.enabledObjects[2]->GetValue(), 1.0);
}

TEST(CParamsMappingEditorTest, AMappedIndexListReadsTheStandardListFormAndRefusesOversizedCounts)
{
    Serialization::CMemDataObject stored;
    ASSERT_TRUE(stored.WriteInt("itemCount", 3));
    ASSERT_TRUE(stored.WriteInt("item0", 5));
    ASSERT_TRUE(stored.WriteInt("item1", 1));
    ASSERT_TRUE(stored.WriteInt("item2", 4));
    CPluginParamsMapList list;
    list.indexes = {9, 9, 9, 9, 9, 9};
    ASSERT_TRUE(list.DeSerialize(stored));
    EXPECT_EQ(list.indexes, (std::list<int32_t>{5, 1, 4}));

    Serialization::CMemDataObject written;
    ASSERT_TRUE(list.Serialize(written));
    CPluginParamsMapList back;
    ASSERT_TRUE(back.DeSerialize(written));
    EXPECT_EQ(back.indexes, list.indexes);

    Serialization::CMemDataObject oversized;
    ASSERT_TRUE(oversized.WriteInt("itemCount", CPluginParamsMapList::kMaxItems + 1));
    ASSERT_TRUE(oversized.WriteInt("item0", 1));
    EXPECT_FALSE(list.DeSerialize(oversized));
    EXPECT_EQ(list.indexes, (std::list<int32_t>{5, 1, 4}));
}

} // namespace
