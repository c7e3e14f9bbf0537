// A picture for a person to look at: a skin panel with one element of each drawing kind
// (IMAGE, svg, action buttons, native controls, knob, slider, meter, buttons, toggle switch, menu
// button and texts; popup menus and windows draw nothing in it), loaded into a skin widget on the offscreen back end and written
// as "skin-panel.png" into the test's working folder (under the build tree). The test checks that the load succeeds and that the
// picture and the inline SVG land where the layout puts them.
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

constexpr int kWidth = 480;
constexpr int kHeight = 240;

// A vertical strip of frames, darker to lighter, with a bar that grows with the frame.
std::string WriteStrip(const TestSupport::CTempFolder& folder, const char* name, int width, int height, int frames, double r,
                       double g, double b)
{
    cairo_surface_t* strip = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height * frames);
    cairo_t* cr = cairo_create(strip);
    for (int f = 0; f < frames; ++f) {
        const double t = frames == 1 ? 1.0 : 0.4 + 0.6 * f / double(frames);
        cairo_set_source_rgb(cr, r * t, g * t, b * t);
        cairo_rectangle(cr, 0, f * height, width, height);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, 0, f * height + height - 4, width * (f + 1) / double(frames), 4);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    const std::string path = folder.Sub(name);
    (void)cairo_surface_write_to_png(strip, path.c_str());
    cairo_surface_destroy(strip);
    return path;
}

// The first pixel of a colour, scanning rows from the top; (-1, -1) when absent.
std::pair<int, int> Find(const Graphics::CBitmapContext& backing, uint32_t colour)
{
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (TestSupport::GetBackingPixel(backing, x, y) == colour)
                return {x, y};
        }
    }
    return {-1, -1};
}

} // namespace

TEST(SkinPanelPicture, OneElementOfEachKindIsDrawnAndWrittenForAPersonToLookAt)
{
    TestSupport::CTempFolder folder;
    const std::string picture = WriteStrip(folder, "picture.png", 40, 30, 1, 0.0, 0.5, 1.0);
    const std::string knob = WriteStrip(folder, "knob.png", 40, 40, 11, 0.9, 0.5, 0.1);
    const std::string meter = WriteStrip(folder, "meter.png", 14, 60, 8, 0.2, 0.8, 0.3);
    const std::string button = WriteStrip(folder, "button.png", 50, 20, 1, 0.6, 0.2, 0.7);
    const std::string toggle = WriteStrip(folder, "toggle.png", 30, 20, 2, 0.1, 0.6, 0.6);
    const std::string track = WriteStrip(folder, "track.png", 8, 80, 1, 0.3, 0.3, 0.3);
    const std::string thumb = WriteStrip(folder, "thumb.png", 16, 10, 1, 0.3, 0.3, 0.9);
    const std::string skin = R"(<SKIN background_color="#F0F0F0" width="480" height="240">
  <PARAM id="gain" min="0" max="1" default="0.7"/><PARAM id="on" min="0" max="1" default="1" type="boolean"/>
  <PARAM id="mode" min="0" max="2" default="1" type="integer"/>
  <ACTION type="DisplayMessageBox" id="hello" name="Hello"/>
  <COLUMN margin="10" spacing="10">
    <ROW spacing="10" v_align="top">
      <IMAGE image=")" + picture +
                             R"("/>
      <svg width="40" height="40" currentcolor="#C81E1E"><circle cx="20" cy="20" r="18" fill="currentColor"/></svg>
      <IMAGE_PARAM_KNOB param_id="gain" image=")" +
                             knob + R"(" images_count="11"/>
      <IMAGE_PARAM_SLIDER param_id="gain" image=")" +
                             track + R"(" thumb_image=")" + thumb + R"("/>
      <IMAGE_PARAM_METER param_id="gain" image=")" +
                             meter + R"(" images_count="8"/>
      <IMAGE_ACTION_BUTTON action="hello" image=")" +
                             button + R"("/>
      <IMAGE_PARAM_BUTTON param_id="on" image=")" +
                             button + R"("/>
      <IMAGE_PARAM_TOGGLE_SWITCH param_id="on" image=")" +
                             toggle + R"(" images_count="2"/>
      <IMAGE_PARAM_MENU_BUTTON param_id="mode" image=")" +
                             button + R"("/>
      <INVISIBLE_ACTION_BUTTON action="hello" width="10" height="10"/>
    </ROW>
    <ROW spacing="10" v_align="center">
      <TEXT value="Text" width="60" height="20" background_color="#FFFFC8"/>
      <PARAM_TEXT param_id="gain" width="60" height="20"/>
      <SYSTEM_ACTION_BUTTON action="hello" width="80" height="24"/>
      <SYSTEM_PARAM_CHECKBOX param_id="on" width="24" height="24"/>
      <SYSTEM_PARAM_DROPDOWN_LIST param_id="mode" width="80" height="24"/>
    </ROW>
  </COLUMN>
  <POPUP_MENU id="menu"><MENU_ITEM action_id="hello"/></POPUP_MENU>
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
    const bool loaded = widget.LoadSkinFile(folder.Sub("skin.vsml").c_str(), nullptr, 1.0);
    EXPECT_TRUE(loaded) << (boxes.GetBoxes().empty() ? std::string() : boxes.GetBoxes()[0].informativeText);
    ASSERT_TRUE(widget.IsStarted());

    (void)window.DisplayIfNeeded();
    Graphics::CBitmapContext* backing = window.GetBacking();
    ASSERT_NE(backing, nullptr);
    const std::string path = (std::filesystem::current_path() / "skin-panel.png").string();
    EXPECT_TRUE(TestSupport::WriteBackingPNG(*backing, path.c_str())) << path;
    // The picture (a flat blue) starts inside the margins; the inline SVG's disc is drawn in its colour.
    const auto blue = Find(*backing, 0x0080FFu);
    EXPECT_GE(blue.first, 10);
    EXPECT_GE(blue.second, 10);
    const auto red = Find(*backing, 0xC81E1Eu);
    EXPECT_GT(red.first, blue.first + 40) << "the svg comes after the picture";
    widget.UnloadSkin();
}
