#include "framework/graphics/CairoText.h"
#include "framework/graphics/CTextLayoutCache.h"
#include "framework/graphics/IDrawSurface.h"
#include "tests/support/graphics/CPixelSurface.h"
#include "tests/support/graphics/GlyphInk.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <string>

using namespace Vesk;
using namespace Vesk::Graphics;
using Vesk::TestSupport::CPixelSurface;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 60;
constexpr double kBaselineX = 10.0;
constexpr double kBaselineY = 40.0;

// White paper, black 24-unit DejaVu Sans: the font has Latin, Greek, Cyrillic and Hebrew, no CJK.
struct CPaper {
    CPixelSurface pixels{kWidth, kHeight, 1};
    CPaper()
    {
        pixels.Surface().GetSource().SetRGB(1, 1, 1);
        pixels.Surface().Paint();
        pixels.Surface().GetSource().SetRGB(0, 0, 0);
        pixels.Surface().GetFont().SelectFontFace("DejaVu Sans", kFontSlantNormal, kFontWeightNormal);
        pixels.Surface().GetFont().SetFontSize(24);
    }
    cairo_t* Context() { return static_cast<cairo_t*>(pixels.Surface().QueryInterface(kCairoContextId)); }
    void Write(const char* text)
    {
        pixels.Surface().GetPath().MoveTo(kBaselineX, kBaselineY);
        pixels.Surface().WriteText(text);
    }
    // The text's outlines as a path, filled.
    void Fill(const char* text)
    {
        pixels.Surface().GetPath().MoveTo(kBaselineX, kBaselineY);
        pixels.Surface().GetPath().Text(text);
        pixels.Surface().FillPath();
    }
    double FrameCoverage()
    {
        return TestSupport::FrameCoverage([this](int x, int y) { return pixels.Pixel(x, y) & 0xFFFFFFu; }, 0, 0, kWidth, kHeight,
                                          0xFFFFFFu);
    }
    TestSupport::InkBox Ink()
    {
        return TestSupport::FindInk([this](int x, int y) { return pixels.Pixel(x, y) & 0xFFFFFFu; }, 0, 0, kWidth, kHeight,
                                    0xFFFFFFu);
    }
    int UnknownGlyphs(const char* text)
    {
        PangoLayout* layout = CTextLayoutCache::ForThisThread().Get(Context(), text, std::strlen(text));
        return layout ? pango_layout_get_unknown_glyphs_count(layout) : -1;
    }
};

// Characters the selected font lacks come from a font that has them; only a character no font
// has is drawn as the missing-glyph box (the frame measure is checked on that box first).
TEST(CairoTextTest, EveryScriptIsDrawnWithGlyphsNotBoxes)
{
    for (auto draw : {&CPaper::Write, &CPaper::Fill}) {
        SCOPED_TRACE(draw == &CPaper::Write ? "written" : "filled as a path");
        {
            CPaper paper;
            (paper.*draw)("\xEE\x80\x80"); // a private-use character: no font has it
            EXPECT_GT(paper.FrameCoverage(), 0.9);
        }
        const char* const glyphs[] = {"\xE6\x9C\xAC", "\xE8\xAA\x9E", "\xE6\xB1\x89", "\xCE\xB1",
                                      "\xD0\x96",     "\xD7\xA9",     "\xC3\xBC"};
        for (const char* text : glyphs) {
            CPaper paper;
            (paper.*draw)(text);
            EXPECT_EQ(paper.UnknownGlyphs(text), 0) << text;
            EXPECT_LT(paper.FrameCoverage(), 0.6) << text;
        }
    }
}

// The ink a text leaves lies where its measured ink box says, for one script, mixed scripts and
// mixed directions, and the typographic line holds the ink.
TEST(CairoTextTest, WhatIsMeasuredIsWhatIsDrawn)
{
    const char* const texts[] = {"Gain", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                                 ("Gr\xC3\xBC\xC3\x9F"
                                  "e \xCE\x95\xCE\xBB\xCE\xBB"),
                                 "abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"};
    for (const char* text : texts) {
        CPaper paper;
        paper.Write(text);
        Geometry::Rectangle<double> const ink = paper.pixels.Surface().GetFont().GetTextExtents(text, kTextBoundaries);
        Geometry::Rectangle<double> const line = paper.pixels.Surface().GetFont().GetTextExtents(text, kTextAsTypographicLine);
        TestSupport::InkBox const drawn = paper.Ink();
        ASSERT_FALSE(drawn.Empty()) << text;
        EXPECT_NEAR(drawn.top, kBaselineY + ink.y, 1.5) << text;
        EXPECT_NEAR(drawn.bottom + 1, kBaselineY + ink.y + ink.height, 1.5) << text;
        EXPECT_GE(drawn.left, kBaselineX + ink.x - 1) << text;
        EXPECT_LE(drawn.right + 1, kBaselineX + ink.x + ink.width + 1.5) << text;
        EXPECT_LE(kBaselineY + line.y, drawn.top + 0.5) << text;
        EXPECT_GE(kBaselineY + line.y + line.height, drawn.bottom + 0.5) << text;
    }
}

// The typographic line is the selected font's, whatever fonts stand in for the characters: texts
// of every script share one baseline and height.
TEST(CairoTextTest, TheTypographicLineIsTheSelectedFontsForEveryScript)
{
    CPaper paper;
    for (double scale : {1.0, 2.0}) {
        paper.pixels.Surface().SaveState();
        paper.pixels.Surface().GetTransform().Scale(scale, scale);
        IDrawFont& font = paper.pixels.Surface().GetFont();
        Geometry::Rectangle<double> const latin = font.GetTextExtents("a", kTextAsTypographicLine);
        for (const char* text : {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                                 "Gr\xC3\xBC\xC3\x9F"
                                 "e \xE6\x97\xA5",
                                 ""}) {
            Geometry::Rectangle<double> const other = font.GetTextExtents(text, kTextAsTypographicLine);
            EXPECT_EQ(other.y, latin.y) << text << " at " << scale;
            EXPECT_EQ(other.height, latin.height) << text << " at " << scale;
        }
        EXPECT_NEAR(latin.height, 24 * 1.16, 2.0) << "DejaVu Sans: ascent and descent of about 1.16 em";
        paper.pixels.Surface().RestoreState();
    }
}

// Right-to-left text runs from the right: the caret before its first character stands at the
// line's right end, and inside a right-to-left run later characters stand further left, with x
// positions mapping back to the same character boundaries.
TEST(CairoTextTest, CaretFollowsTheDirectionOfTheText)
{
    CPaper paper;
    std::string const hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
    TextLineExtents const line = GetTextLineExtents(paper.Context(), hebrew.data(), hebrew.size());
    EXPECT_NEAR(GetTextCaretX(paper.Context(), hebrew.data(), hebrew.size(), 0), line.logical.width, 0.5);
    EXPECT_NEAR(GetTextCaretX(paper.Context(), hebrew.data(), hebrew.size(), hebrew.size()), 0.0, 0.5);
    std::string const mixed = "ab \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
    double previous = 1e9;
    for (std::size_t offset = 5; offset < mixed.size(); offset += 2) {
        double const x = GetTextCaretX(paper.Context(), mixed.data(), mixed.size(), offset);
        EXPECT_LT(x, previous) << offset;
        EXPECT_EQ(GetTextOffsetAtX(paper.Context(), mixed.data(), mixed.size(), x), offset) << offset;
        previous = x;
    }
}

// Layouts and their typographic line follow the font selected into the context, also when the
// same text comes again, and text that is not UTF-8 measures the current font's empty line.
TEST(CairoTextTest, LayoutsFollowTheSelectedFont)
{
    CPaper paper;
    cairo_t* cr = paper.Context();
    TextLineExtents const at24 = GetTextLineExtents(cr, "Level", 5);
    cairo_set_font_size(cr, 12);
    TextLineExtents const at12 = GetTextLineExtents(cr, "Level", 5);
    EXPECT_NEAR(at12.logical.height * 2, at24.logical.height, 1.0);
    EXPECT_EQ(GetTextLineExtents(cr, "\xFF", 1).logical.height, at12.logical.height);
    cairo_set_font_size(cr, 24);
    EXPECT_EQ(GetTextLineExtents(cr, "", 0).logical.height, at24.logical.height);
    cairo_set_font_size(cr, 12);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    double const bold12 = GetTextLineExtents(cr, "Level", 5).logical.width;
    EXPECT_NEAR(at12.logical.width * 2, at24.logical.width, at24.logical.width * 0.1);
    EXPECT_GT(bold12, at12.logical.width);
    cairo_scale(cr, 2, 2);
    EXPECT_NEAR(GetTextLineExtents(cr, "Level", 5).logical.width, bold12, 1.0);
}

} // namespace
