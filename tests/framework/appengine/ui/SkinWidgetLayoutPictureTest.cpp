// A picture for a person to look at: a skin laid out with COLUMN, ROW, TABLE, WIDGET and
// IMAGE_GROUP_BOX, loaded into a skin widget on the offscreen back end and written as
// "skin-widget-layout.png" into the test's working folder (under the build tree). The test checks
// that the load reports its passes in order and that the coloured widgets land where the layout
// puts them.
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/appengine/ui/CGUISkinWidget.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/gui/WindowPixels.h"

using namespace Vesk;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 220;

// One part of a group box frame: a dark border colour, the centre light.
void WritePart(const std::string& path, int width, int height, double grey)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, grey, grey, grey * 0.6 + 0.4);
    cairo_paint(cr);
    cairo_destroy(cr);
    (void)cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

std::string GroupBoxImages(const TestSupport::CTempFolder& folder)
{
    const char* parts[] = {"top_left", "top", "top_right", "left", "center", "right", "bottom_left", "bottom", "bottom_right"};
    std::string attributes;
    for (const char* part : parts) {
        const bool centre = std::string(part) == "center";
        const std::string path = folder.Sub(std::string("box_") + part + ".png");
        WritePart(path, 8, 8, centre ? 0.9 : 0.2);
        attributes += std::string(" image_") + part + "=\"" + path + "\"";
    }
    return attributes;
}

} // namespace

TEST(SkinWidgetLayoutPicture, ASkinWithLayoutCellsWidgetsAndAGroupBoxIsWrittenForAPersonToLookAt)
{
    TestSupport::CTempFolder folder;
    const std::string skin = R"(<SKIN show_info="true" background_color="#FFFFFF">
  <COLUMN margin="10" spacing="10">
    <ROW spacing="10">
      <WIDGET width="60" height="40" background_color="#C83232"/>
      <WIDGET width="60" height="40" background_color="#32A032"/>
      <WIDGET width="60" height="40" background_color="#3246C8"/>
    </ROW>
    <TABLE spacing="6">
      <TABLE_ROW><WIDGET width="30" height="30" background_color="#E6B400"/><WIDGET width="50" height="30" background_color="#8C28A0"/></TABLE_ROW>
      <TABLE_ROW><WIDGET width="30" height="20" background_color="#00968C"/><WIDGET width="50" height="20" background_color="#F06E00"/></TABLE_ROW>
    </TABLE>
    <IMAGE_GROUP_BOX width="200" height="50" stretch="true")" +
                             GroupBoxImages(folder) + R"(/>
  </COLUMN>
</SKIN>)";

    TestSupport::CRecordingMessageBoxes boxes;
    GUI::Native::CNativeView content;
    GUI::Native::CNativeWindow window(&content);
    content.SetFrame({0, 0, kWidth, kHeight});
    window.MakeKeyWindow();
    AppEngine::CGUISkinWidget widget;
    widget.SetSize({kWidth, kHeight});
    ASSERT_TRUE(widget.OpenInNativeView(&content));
    folder.WriteFile("skin.vsml", skin);
    ASSERT_TRUE(widget.LoadSkinFile(folder.Sub("skin.vsml").c_str(), nullptr, 1.0));
    ASSERT_TRUE(widget.IsStarted());

    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    const std::string& report = boxes.GetBoxes()[0].informativeText;
    const size_t preParse = report.find("Pre-Parsing the model...");
    const size_t parse = report.find("Parsing the skin...");
    const size_t build = report.find("Building widgets...");
    ASSERT_NE(preParse, std::string::npos) << report;
    ASSERT_NE(parse, std::string::npos) << report;
    ASSERT_NE(build, std::string::npos) << report;
    EXPECT_LT(preParse, parse);
    EXPECT_LT(parse, build);

    (void)window.DisplayIfNeeded();
    Graphics::CBitmapContext* backing = window.GetBacking();
    ASSERT_NE(backing, nullptr);
    const std::string path = (std::filesystem::current_path() / "skin-widget-layout.png").string();
    EXPECT_TRUE(TestSupport::WriteBackingPNG(*backing, path.c_str())) << path;
    // Where the layout puts the first widget, wherever the cells align their content.
    int left = -1;
    int top = -1;
    for (int y = 0; y < kHeight && top < 0; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (TestSupport::GetBackingPixel(*backing, x, y) == 0xC83232u) {
                left = x;
                top = y;
                break;
            }
        }
    }
    ASSERT_GE(left, 10) << "inside the column's margin";
    ASSERT_GE(top, 10);
    // The row: three widgets of 60 by 40 with 10 pixels between them.
    EXPECT_EQ(TestSupport::GetBackingPixel(*backing, left + 59, top + 39), 0xC83232u);
    EXPECT_EQ(TestSupport::GetBackingPixel(*backing, left + 65, top + 20), 0xFFFFFFu) << "the spacing shows the background";
    EXPECT_EQ(TestSupport::GetBackingPixel(*backing, left + 70, top + 20), 0x32A032u);
    EXPECT_EQ(TestSupport::GetBackingPixel(*backing, left + 140, top + 20), 0x3246C8u);
    EXPECT_EQ(TestSupport::GetBackingPixel(*backing, left + 30, top + 40), 0xFFFFFFu) << "the row ends after 40 pixels";
    // The table, 10 pixels below the row: its first column 30 wide, its rows 30 and 20 high, 6 apart.
    int tableLeft = -1;
    for (int x = 0; x < kWidth && tableLeft < 0; ++x) {
        if (TestSupport::GetBackingPixel(*backing, x, top + 50) == 0xE6B400u)
            tableLeft = x;
    }
    ASSERT_GE(tableLeft, 0) << "the table starts 10 pixels below the row";
    EXPECT_EQ(TestSupport::GetBackingPixel(*backing, tableLeft + 36, top + 50), 0x8C28A0u);
    EXPECT_EQ(TestSupport::GetBackingPixel(*backing, tableLeft, top + 86), 0x00968Cu);
    EXPECT_EQ(TestSupport::GetBackingPixel(*backing, tableLeft + 36, top + 86), 0xF06E00u);
    widget.UnloadSkin();
}
