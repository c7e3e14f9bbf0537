// IMAGE_GROUP_BOX through the element handler, with its part images in a skin folder.
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CGUISkinData.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/widgets/CGUIImageGroupBox.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/resources/CResourcesManager.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/AttributeSets.h"
#include "tests/support/graphics/PNGFixture.h"
#include "tests/support/gui/CTestLightWidget.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace Vesk;
using Box = DataModel::GUIWidgets::CImageGroupBoxGraphics;

namespace {

// Fills the image with the value 200, three bytes a pixel for 8-bit RGB. A failed ASSERT_TRUE
// returns from this helper alone, so the test has to look at HasFatalFailure after its calls.
void WritePNG(const std::string& path, int width, int height)
{
    const std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3, 200);
    ASSERT_TRUE(TestSupport::WritePNGFixture(path, width, height, PNG_COLOR_TYPE_RGB, 8,
                                             std::vector<std::vector<unsigned char>>(height, row)));
}

} // namespace

TEST(ImageGroupBoxElement, OnlyTheTopLeftAndCentreFilesGiveTwoParts)
{
    // No "box.png" is written: the attribute below names only the stem, and the parts are looked
    // up as "box_top_left.png", "box_center.png" and so on beside it.
    TestSupport::CTempFolder folder;
    WritePNG(folder.Sub("box_top_left.png"), 10, 10);
    WritePNG(folder.Sub("box_center.png"), 10, 10);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    CoreUtilities::CMemMessageLog log;
    AppEngine::CSkinParser parser(&log);
    parser.SetSkinFolder(folder.GetPath().c_str());
    GUI::CResourcesManager resources;
    AppEngine::CGUISkinData skinData(nullptr, nullptr, nullptr, nullptr, &log);
    // The root cell and the parent are declared outside the handler's scope because the state
    // passes their addresses to it, so they must outlive it.
    Layout::CGroupLayoutCell root(0, 0, 0, 0, 0, Layout::kVertical);
    TestSupport::CTestLightWidget parent({100, 100});
    {
        AppEngine::CSkinUIElementsHandler handler(&log, &parser, &skinData, &resources);
        AppEngine::CSkinUIElementsHandler::CHandlerState state;
        state.m_parentLayoutCell = &root;
        state.m_containerFrame.lightWidget = &parent;
        handler.SetState(state);

        ASSERT_TRUE(
            handler.OnImageGroupBoxStart(TestSupport::MakeAttributes({{"image", "box.png"}, {"width", "40"}, {"height", "30"}})));
        auto* widget = dynamic_cast<DataModel::GUIWidgets::CGUIImageGroupBox*>(handler.GetContainerFrame().lightWidget);
        ASSERT_NE(widget, nullptr);
        // Counting over the whole range of parts, and not only asking for the two expected ones,
        // makes a part wrongly taken as present fail the test.
        Box& box = widget->GetGraphics();
        int present = 0;
        for (int part = 0; part < Box::kPartCount; ++part)
            present += box.IsPartPresent(part) ? 1 : 0;
        EXPECT_EQ(present, 2);
        EXPECT_TRUE(box.IsPartPresent(Box::kTopLeft));
        EXPECT_TRUE(box.IsPartPresent(Box::kCenter));
        // Both files are 10 by 10. The centre takes the element's 40 by 30, while the corner keeps
        // the width of its file.
        EXPECT_EQ(box.GetPartSize(Box::kCenter).width, 40);
        EXPECT_EQ(box.GetPartSize(Box::kCenter).height, 30);
        EXPECT_EQ(box.GetPartSize(Box::kTopLeft).width, 10);
        EXPECT_TRUE(handler.DefaultEndElement());
        // The state points to locals of this test, so it is reset while they still live; the skin
        // data and then the parent's children are cleared once the handler is gone.
        handler.ResetState();
    }
    skinData.Clear();
    parent.RemoveAllChildren();
}
