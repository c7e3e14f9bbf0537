// One line of control text: text that is not UTF-8 measures nothing and draws nothing, and the
// paint pass goes on (cairo would refuse the text and stop the whole context).
#include "framework/gui/controls/ControlPainting.h"
#include "tests/support/CGuardedText.h"
#include "tests/support/graphics/InvalidUtf8Texts.h"

#include <cairo.h>
#include <cstring>
#include <gtest/gtest.h>

namespace Vesk::GUI::Widgets {
namespace {

TEST(ControlPaintingTest, InvalidTextMeasuresAndDrawsNothing)
{
    for (const char* bad : TestSupport::kInvalidUtf8Texts) {
        SCOPED_TRACE(testing::PrintToString(bad));
        const TestSupport::CGuardedText guarded(bad);
        const char* text = guarded.Get();
        ASSERT_NE(text, nullptr);
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 20);
        cairo_t* cr = cairo_create(image);
        SelectControlFont(cr, nullptr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        EXPECT_EQ(MeasureText(cr, text, std::strlen(text)), 0.0);
        DrawTextLine(cr, text, ControlBox{0, 0, 60, 20}, 0);
        EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
        EXPECT_GT(MeasureText(cr, "ab", 2), 0.0);
        cairo_destroy(cr);
        cairo_surface_destroy(image);
    }
}

} // namespace
} // namespace Vesk::GUI::Widgets
