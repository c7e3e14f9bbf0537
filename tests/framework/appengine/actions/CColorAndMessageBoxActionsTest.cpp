#include <gtest/gtest.h>

#include <cmath>

#include "framework/appengine/actions/CLaunchColorDialogAction.h"
#include "framework/appengine/actions/CShowMessageBoxAction.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/gui/native/CNativeLoop.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/appengine/SCustomActionFixture.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/gui/CScriptedPanels.h"

namespace Vesk::AppEngine::GUIActions {
namespace {

using Strings = std::vector<std::string>;
using Testing::SCustomActionFixture;

struct SBoxFixture : SCustomActionFixture {
    ~SBoxFixture()
    {
        GUI::Native::CNativeLoop& loop = GUI::Native::CNativeLoop::Main();
        (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, std::chrono::seconds(10));
    }
    void PublishRecordingAction(const std::string& id)
    {
        auto* action =
            new DataModel::Objects::CAction(new TestSupport::CFunctionCommand([this, id] { runs.push_back(id); }), true);
        (void)model->AddAction(id.c_str(), action, nullptr, 1);
    }
    Strings runs;
};

TEST(CLaunchColorDialogActionTest, ComponentsBecomeBytesAsTheDialogStarts)
{
    EXPECT_EQ(CLaunchColorDialogAction::ToByte(1.2), 255);
    EXPECT_EQ(CLaunchColorDialogAction::ToByte(-0.1), 0);
    EXPECT_EQ(CLaunchColorDialogAction::ToByte(0.5), 128);
    EXPECT_EQ(CLaunchColorDialogAction::ToByte(std::nan("")), 0);
}

TEST(CLaunchColorDialogActionTest, APickIsOneGestureOfTheThreeComponentsAndKeepsTheLastColour)
{
    SBoxFixture f;
    TestSupport::CScriptedPanels panels;
    DataModel::Objects::CCaptureParam& r = f.PublishParam("tint.r", 1.2);
    DataModel::Objects::CCaptureParam& g = f.PublishParam("tint.g", -0.1);
    DataModel::Objects::CCaptureParam& b = f.PublishParam("tint.b", 0.5);
    f.PublishRecordingAction("gui.BeginCapture");
    f.PublishRecordingAction("gui.EndCapture");
    CLaunchColorDialogAction action(SCustomActionFixture::Attributes({{"color_id", "tint"}}));
    EXPECT_TRUE(f.Connect(action));
    Core::CColor start;
    panels.onColor = [&](GUI::Dialogs::CColorPanel& panel) {
        start = panel.GetColor();
        EXPECT_TRUE(r.IsCapturing());
        action.Execute(); // a second trigger while the panel runs does nothing
        panel.SetColor(Core::CColor(0, 255, 51));
        panel.Close();
    };
    action.Execute();
    EXPECT_EQ(panels.colorPanels, 1);
    EXPECT_EQ(start.r, 255);
    EXPECT_EQ(start.g, 0);
    EXPECT_EQ(start.b, 128);
    EXPECT_EQ(r.GetValue(), 0.0);
    EXPECT_EQ(g.GetValue(), 1.0);
    EXPECT_EQ(b.GetValue(), 0.2);
    EXPECT_FALSE(r.IsCapturing());
    EXPECT_EQ(f.runs, (Strings{"gui.BeginCapture", "gui.EndCapture"}));
}

TEST(CLaunchColorDialogActionTest, AMissingComponentIsReportedAndNothingRuns)
{
    SBoxFixture f;
    TestSupport::CScriptedPanels panels;
    (void)f.PublishParam("tint.r", 0.0);
    (void)f.PublishString("tint.g");
    CLaunchColorDialogAction action(SCustomActionFixture::Attributes({{"color_id", "tint"}}));
    EXPECT_FALSE(f.Connect(action));
    EXPECT_EQ(f.Errors(), (Strings{"tint.g: Unknown writable param identifier (wrong object type).",
                                   "tint.b: Unknown identifier (object does not exist)."}));
    action.Execute();
    EXPECT_EQ(panels.colorPanels, 0);
}

TEST(CShowMessageBoxActionTest, TheButtonsAreTheRunFromTheFirstAndThePressedOneRuns)
{
    SBoxFixture f;
    TestSupport::CRecordingMessageBoxes boxes(0);
    f.PublishRecordingAction("yes");
    (void)f.PublishParam("answer", 9.0);
    CShowMessageBoxAction action(SCustomActionFixture::Attributes({{"title", "Reset"},
                                                                   {"message", "Reset every control?"},
                                                                   {"style", "warning"},
                                                                   {"button0", "Yes"},
                                                                   {"button2", "Cancel"},
                                                                   {"button0_action_id", "yes"},
                                                                   {"button2_action_id", "missing"},
                                                                   {"result_param_id", "answer"}}));
    EXPECT_TRUE(f.Connect(action)) << ::testing::PrintToString(f.Errors());
    EXPECT_TRUE(f.Errors().empty());
    action.Execute();
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0].messageText, "Reset");
    EXPECT_EQ(boxes.GetBoxes()[0].informativeText, "Reset every control?");
    EXPECT_EQ(boxes.GetBoxes()[0].buttonTitles, Strings{"Yes"});
    EXPECT_EQ(boxes.GetBoxes()[0].style, GUI::kMessageBoxWarning);
    EXPECT_EQ(f.Face<DataModel::ICaptureParam>("answer")->GetValue(), 0.0);
    EXPECT_EQ(f.runs, Strings{"yes"});
}

TEST(CShowMessageBoxActionTest, ABoxClosedByItsTimeoutReportsTheCloseButton)
{
    SBoxFixture f;
    TestSupport::CRecordingMessageBoxes boxes(-1);
    f.PublishRecordingAction("later");
    (void)f.PublishParam("answer", 9.0);
    CShowMessageBoxAction action(SCustomActionFixture::Attributes({{"button0", "Now"},
                                                                   {"button1", "Later"},
                                                                   {"button1_action_id", "later"},
                                                                   {"timeout", "5"},
                                                                   {"close_button", "button1"},
                                                                   {"style", "loud"},
                                                                   {"result_param_id", "answer"}}));
    EXPECT_TRUE(f.Connect(action));
    action.Execute();
    EXPECT_EQ(boxes.GetBoxes()[0].timeoutSeconds, 5);
    EXPECT_EQ(boxes.GetBoxes()[0].style, GUI::kMessageBoxInfo);
    EXPECT_EQ(f.Face<DataModel::ICaptureParam>("answer")->GetValue(), 1.0);
    EXPECT_EQ(f.runs, Strings{"later"});
}

TEST(CShowMessageBoxActionTest, ConnectReportsTheButtonActionsAndTheResult)
{
    SBoxFixture f;
    (void)f.PublishString("text");
    CShowMessageBoxAction action(SCustomActionFixture::Attributes(
        {{"button0", "A"}, {"button0_action_id", "nothing"}, {"result_param_id", "text"}, {"style", "none"}}));
    EXPECT_FALSE(f.Connect(action));
    EXPECT_EQ(f.Errors(), (Strings{"nothing: Unknown identifier (object does not exist).",
                                   "text: Unknown writable parameter identifier (wrong object type)."}));
    TestSupport::CRecordingMessageBoxes boxes(0);
    action.Execute();
    EXPECT_EQ(boxes.GetBoxes()[0].style, GUI::kMessageBoxNone);
}

} // namespace
} // namespace Vesk::AppEngine::GUIActions
