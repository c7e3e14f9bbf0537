#include "framework/appengine/ui/FontAttributes.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/graphics/CFontDescription.h"

#include "tests/support/appengine/AttributeSets.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

using namespace Vesk;
using AppEngine::ApplyFontAttributeValues;

namespace {

struct SSizeCase {
    const char* text;
    int inherited;
    double scale;
    int expected;
};

} // namespace

TEST(FontAttributes, SizeIsAbsoluteAPercentageOrAStepFromTheInheritedSize)
{
    const SSizeCase cases[] = {
        {"12", 30, 1.5, 18},
        {"13", 30, 1.5, 20},
        {"150%", 13, 1.0, 19},
        {"-3", 12, 1.0, 9},
        {"-20", 12, 1.0, 0},
        {"+2", 12, 1.5, 15},
        {"-1", 1, 1.0, 0},
        {" 14", 5, 2.0, 28},
        {"50%", 13, 3.0, 6},
        {"12px", 30, 1.0, 12},
        {"99999999999", 1, 2.0, 2147483647},
        {"-99999999999", 5, 1.0, 0},
    };
    for (const SSizeCase& c : cases)
        EXPECT_EQ(AppEngine::ComputeFontSize(c.text, c.inherited, c.scale).size, c.expected)
            << c.text << " on " << c.inherited << " at " << c.scale;
}

TEST(FontAttributes, SizeTextComesFromFontSizeElseFontHeightWhenItBeginsWithANumber)
{
    EXPECT_STREQ(AppEngine::FindFontSizeText(TestSupport::MakeAttributes({{"font_size", "big"}, {"font_height", "10"}})), "10");
    EXPECT_STREQ(AppEngine::FindFontSizeText(TestSupport::MakeAttributes({{"font_size", "-2"}, {"font_height", "10"}})), "-2");
    EXPECT_EQ(AppEngine::FindFontSizeText(TestSupport::MakeAttributes({{"font_size", ""}, {"font_height", ""}})), nullptr);
    EXPECT_EQ(AppEngine::FindFontSizeText(TestSupport::MakeAttributes({{"font_size", "%5"}})), nullptr);
}

TEST(FontAttributes, MixingModesWarnsOnlyForRelativeSizesAndStillApplies)
{
    Graphics::CFontDescription font;
    font.SetSize(12, Graphics::kFontSizeInPoints);
    int mode = Graphics::kFontSizeInPoints;
    std::string warning = ApplyFontAttributeValues(
        font, mode, TestSupport::MakeAttributes({{"font_size", "+2"}, {"font_size_mode", "cell"}}), 1.5, "TEXT");
    EXPECT_EQ(warning, "TEXT font_size=+2: mixing font size modes may result in unexpected font size");
    EXPECT_EQ(font.GetSize(), 15);
    EXPECT_EQ(font.GetSizeUnit(), Graphics::kFontSizeInPixels);
    EXPECT_EQ(mode, Graphics::kFontSizeInPixels);

    mode = Graphics::kFontSizeInPoints;
    warning = ApplyFontAttributeValues(font, mode, TestSupport::MakeAttributes({{"font_size", "14"}, {"font_size_mode", "cell"}}),
                                       1.0, "TEXT");
    EXPECT_EQ(warning, "");
    EXPECT_EQ(font.GetSize(), 14);

    mode = Graphics::kFontSizeInPixels;
    warning = ApplyFontAttributeValues(
        font, mode, TestSupport::MakeAttributes({{"font_size", "150%"}, {"font_size_mode", "cell"}}), 1.0, "ROW");
    EXPECT_EQ(warning, "");
    EXPECT_EQ(font.GetSize(), 21);
}

TEST(FontAttributes, AModeWithoutASizeChangesOnlyTheMode)
{
    Graphics::CFontDescription font;
    font.SetSize(12, Graphics::kFontSizeInPoints);
    int mode = Graphics::kFontSizeInPoints;
    EXPECT_EQ(ApplyFontAttributeValues(font, mode, TestSupport::MakeAttributes({{"font_size_mode", "cell"}}), 2.0, "TEXT"), "");
    EXPECT_EQ(mode, Graphics::kFontSizeInPixels);
    EXPECT_EQ(font.GetSize(), 12);
}

TEST(FontAttributes, StyleValuesAreExactAndTheOthersAreIgnored)
{
    Graphics::CFontDescription font;
    font.SetFaceName("Inherited");
    int mode = 1;
    (void)ApplyFontAttributeValues(font, mode,
                                   TestSupport::MakeAttributes({{"font_face", ""},
                                                                {"font_weight", "Bold"},
                                                                {"text_decoration", "underline"},
                                                                {"font_style", "italic"},
                                                                {"font_quality", "no_anti_alias"}}),
                                   1.0, "TEXT");
    EXPECT_STREQ(font.GetFaceName(), "Inherited");
    EXPECT_EQ(font.GetWeight(), 400);
    EXPECT_TRUE(font.IsUnderline());
    EXPECT_TRUE(font.IsItalic());
    EXPECT_EQ(font.GetQuality(), Graphics::kFontQualityNoAntiAlias);

    (void)ApplyFontAttributeValues(font, mode,
                                   TestSupport::MakeAttributes({{"font_face", "DejaVu Sans"},
                                                                {"font_weight", "bold"},
                                                                {"text_decoration", "none"},
                                                                {"font_style", "normal"},
                                                                {"font_quality", "cleartype"}}),
                                   1.0, "TEXT");
    EXPECT_STREQ(font.GetFaceName(), "DejaVu Sans");
    EXPECT_EQ(font.GetWeight(), 700);
    EXPECT_FALSE(font.IsUnderline());
    EXPECT_FALSE(font.IsItalic());
    EXPECT_EQ(font.GetQuality(), Graphics::kFontQualityClearType);
}
