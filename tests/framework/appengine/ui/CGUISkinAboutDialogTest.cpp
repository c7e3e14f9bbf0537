// The about dialog on the offscreen back end: the product's defines, the close action that ends the
// modal run, Escape, the window following the skin's size and a skin that fails to load.
#include "framework/appengine/ui/CGUISkinAboutDialog.h"

#include "framework/appengine/model/GetTypedObject.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace Vesk::AppEngine {
namespace {

using GUI::Native::CNativeLoop;

// Each string takes one define as its default, so reading the five objects back shows which values
// the dialog handed to the skin. The size of 240 by 120 is the one the window is expected to take
// over.
constexpr const char* kAboutSkin = R"(<SKIN width="240" height="120"><MODEL>
    <STRING id="name" default="$SOFTWARE_NAME$"/><STRING id="version" default="$SOFTWARE_VERSION$"/>
    <STRING id="copyright" default="$SOFTWARE_COPYRIGHT$"/><STRING id="comment" default="$SOFTWARE_COMMENT$"/>
    <STRING id="skin" default="$SKIN_NAME$"/>
    <REQUIRED_OBJECTS object_ids="name;version;copyright;comment;skin"/>
</MODEL></SKIN>)";

// Runs the main loop until its queue is empty, for ten seconds at most, and then makes one more
// pass without waiting.
void DrainLoop()
{
    CNativeLoop& loop = CNativeLoop::Main();
    (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, std::chrono::seconds(10));
    (void)loop.RunOnce(std::chrono::milliseconds(0));
}

class SkinAboutDialog : public ::testing::Test {
protected:
    // Built as the plug-in editor builds it: hidden, described, with its defines, then created.
    std::unique_ptr<CGUISkinAboutDialog> Make(const char* skin)
    {
        m_temp.WriteFile("about.vsml", skin);
        auto dialog = std::make_unique<CGUISkinAboutDialog>(m_temp.Sub("about.vsml").c_str(), 1.0);
        // Set before the skin loads, so that a failing skin does not bring up a message.
        dialog->GetSkinWidget().SetShowMessages(false);
        dialog->Show(false);
        // The product info and the define have to be in place before the caller runs
        // CreateNative(), because the skin's texts are filled from them as it loads.
        dialog->SetProductInfo(DataModel::Objects::CProductInfo("Vendor", "Mixer", "1.2.3", "(c) Vendor", "A hub"));
        dialog->SetDefine("SKIN_NAME", "No Name");
        return dialog;
    }
    std::string Text(CGUISkinAboutDialog& dialog, const char* id)
    {
        auto* text =
            GetTypedObject<DataModel::IConstCaptureString>(dialog.GetSkinWidget().GetSkinUI().GetModel().GetObjects(), id, false);
        return text != nullptr && text->GetValue() != nullptr ? text->GetValue() : "<none>";
    }
    static GUI::Native::CNativeWindow& NativeOf(CGUISkinAboutDialog& dialog)
    {
        // The cast relies on the back end's native handle being a CNativeWindow; it holds only
        // after CreateNative() has succeeded.
        return *static_cast<GUI::Native::CNativeWindow*>(dialog.GetNativeHandle());
    }
    // The main loop is shared by all tests, so whatever a test leaves queued runs here and not in
    // the middle of the next one. The temporary folder still exists at this point, since members
    // are destroyed after the destructor's body.
    ~SkinAboutDialog() override { DrainLoop(); }

    TestSupport::CTempFolder m_temp;
};

TEST_F(SkinAboutDialog, TheSkinShowsTheProductAndTheHostsDefines)
{
    auto dialog = Make(kAboutSkin);
    ASSERT_TRUE(dialog->CreateNative(nullptr));
    // The title is "About " followed by the product's name.
    EXPECT_STREQ(dialog->GetTitle(), "About Mixer");
    EXPECT_EQ(Text(*dialog, "name"), "Mixer");
    EXPECT_EQ(Text(*dialog, "version"), "1.2.3");
    EXPECT_EQ(Text(*dialog, "copyright"), "(c) Vendor");
    EXPECT_EQ(Text(*dialog, "comment"), "A hub");
    EXPECT_EQ(Text(*dialog, "skin"), "No Name");
    // The window takes the skin's size.
    EXPECT_EQ(dialog->GetSize().width, 240);
    EXPECT_EQ(dialog->GetSize().height, 120);
}

TEST_F(SkinAboutDialog, WithoutAProductTheTitleAndTheDefinesAreEmpty)
{
    // Does the steps by hand because Make() would set the product info.
    m_temp.WriteFile("about.vsml", kAboutSkin);
    CGUISkinAboutDialog dialog(m_temp.Sub("about.vsml").c_str(), 1.0);
    dialog.GetSkinWidget().SetShowMessages(false);
    ASSERT_TRUE(dialog.CreateNative(nullptr));
    EXPECT_STREQ(dialog.GetTitle(), "About ");
    EXPECT_EQ(Text(dialog, "name"), "");
    EXPECT_EQ(Text(dialog, "comment"), "");
}

TEST_F(SkinAboutDialog, CloseWindowPostsTheDestructionAndEndsTheModalRun)
{
    auto dialog = Make(kAboutSkin);
    ASSERT_TRUE(dialog->CreateNative(nullptr));
    auto* close = GetTypedObject<DataModel::Objects::IConstAction>(dialog->GetSkinWidget().GetSkinUI().GetModel().GetObjects(),
                                                                   CGUISkinAboutDialog::kCloseActionId, false);
    ASSERT_NE(close, nullptr);
    bool createdAfterAction = false;
    // RunModal() blocks, so the action is posted beforehand and runs from inside the modal loop.
    CNativeLoop::Main().Post([&] {
        const_cast<DataModel::Objects::IConstAction*>(close)->Execute();
        // Read directly after the action. It must still be true, because the action only posts the
        // destruction; destroying the window inside the call would remove the action's own skin
        // while it runs.
        createdAfterAction = dialog->IsCreated();
    });
    dialog->RunModal();
    EXPECT_TRUE(createdAfterAction);
    EXPECT_FALSE(dialog->IsCreated());
}

TEST_F(SkinAboutDialog, EscapeClosesTheWindow)
{
    auto dialog = Make(kAboutSkin);
    ASSERT_TRUE(dialog->CreateNative(nullptr));
    // Takes the native window's cancel path from within the modal loop; the test gets past
    // RunModal() only if that ends the run.
    CNativeLoop::Main().Post([&] { (void)NativeOf(*dialog).CancelOperation(); });
    dialog->RunModal();
    EXPECT_FALSE(dialog->IsCreated());
}

TEST_F(SkinAboutDialog, ACloseStillPostedWhenTheDialogGoesIsHarmless)
{
    auto dialog = Make(kAboutSkin);
    ASSERT_TRUE(dialog->CreateNative(nullptr));
    auto* close = GetTypedObject<DataModel::Objects::IConstAction>(dialog->GetSkinWidget().GetSkinUI().GetModel().GetObjects(),
                                                                   CGUISkinAboutDialog::kCloseActionId, false);
    ASSERT_NE(close, nullptr);
    // Executed while no loop is running, so the close stays in the queue when the dialog is
    // destroyed on the next line.
    const_cast<DataModel::Objects::IConstAction*>(close)->Execute();
    dialog.reset();
    // Runs the posted close now that its dialog is gone; it must not reach for the destroyed
    // object.
    DrainLoop();
}

TEST_F(SkinAboutDialog, ASkinThatFailsToLoadLeavesNoWindow)
{
    TestSupport::CRecordingMessageBoxes boxes;
    // The text ends without closing the SKIN element, so the skin cannot load.
    auto dialog = Make("<SKIN><MODEL><PARAM_LINK from=\"a\" to=\"b\"/></MODEL>");
    EXPECT_FALSE(dialog->CreateNative(nullptr));
    EXPECT_FALSE(dialog->IsCreated());
    // Without a window there is nothing to wait for, so the call has to return at once; otherwise
    // the test would hang here.
    dialog->RunModal();
}

} // namespace
} // namespace Vesk::AppEngine
