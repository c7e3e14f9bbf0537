/*
 * Pins down how attribute text becomes layout settings, by calling the reading functions directly
 * on small attribute sets, with no skin, parser or widget. Some functions return a plain struct of
 * settings, others write into a CLayoutOptions or a cell that the test owns. The cases dwell on
 * the edges: absent against empty text, malformed numbers, wrong letter case and the fallback from
 * a directional attribute to the general one. In many results -1 stands for "not set", so a change
 * of a default shows up here first.
 */
#include "framework/appengine/ui/LayoutAttributes.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLayoutOptions.h"

#include "tests/support/appengine/AttributeSets.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

using namespace Vesk;

TEST(LayoutAttributes, GroupWidthIsAWholeNumberTruncatedAndAutomaticWhenAbsentOrEmpty)
{
    // A null width leaves the attribute out, while "" sets it to an empty text; both must give an
    // automatic width. Text that is present but malformed is not automatic: "12px" gives a fixed
    // width of 0, not 12, whereas "120.7" is a valid number and is cut to 120.
    struct {
        const char* width;
        int expected;
        bool automatic;
    } const cases[] = {{"", 0, true}, {nullptr, 0, true}, {"120", 120, false}, {"120.7", 120, false}, {"12px", 0, false}};
    for (const auto& c : cases) {
        Containers::CNamedAttributes attributes;
        if (c.width)
            attributes.SetValue("width", c.width);
        const AppEngine::SGroupCellSize size = AppEngine::ReadGroupCellSize(attributes);
        EXPECT_EQ(size.width, c.expected) << (c.width ? c.width : "(absent)");
        EXPECT_EQ(size.autoWidth, c.automatic) << (c.width ? c.width : "(absent)");
        // No case sets a height, so it stays automatic whatever the width says.
        EXPECT_TRUE(size.autoHeight);
    }
}

TEST(LayoutAttributes, OnlyAPercentageWidthSetsTheRelativeWidth)
{
    // The percent sign must end the text and follow a number: "%" has no number and "50%x" goes on
    // after the sign, so both leave -1, the mark for no relative width. Fractions are kept, 12.5 /
    // 100 = 0.125.
    struct {
        const char* width;
        double relative;
    } const cases[] = {{"50%", 0.5}, {"%", -1.0}, {"50", -1.0}, {"50%x", -1.0}, {"12.5%", 0.125}};
    for (const auto& c : cases) {
        // Fresh options for each case, so that a value set by one row cannot pass for the result
        // of the next.
        Layout::CLayoutOptions options;
        AppEngine::ApplyPlacementAttributes(options, TestSupport::MakeAttributes({{"width", c.width}}));
        EXPECT_DOUBLE_EQ(options.GetRelativeWidth(), c.relative) << c.width;
        EXPECT_DOUBLE_EQ(options.GetRelativeHeight(), -1.0);
    }
}

TEST(LayoutAttributes, PlacementTakesExactAlignmentsPositionsAndFlex)
{
    Layout::CLayoutOptions options;
    AppEngine::ApplyPlacementAttributes(
        options, TestSupport::MakeAttributes(
                     {{"h_align", "right"}, {"v_align", "Top"}, {"v_position", "-4"}, {"height", "25%"}, {"flex", "2.5"}}));
    EXPECT_EQ(options.GetHAlign(), Core::Align::kRight);
    // "Top" differs from the accepted spelling by its capital, so the vertical alignment stays
    // centred.
    EXPECT_EQ(options.GetVAlign(), Core::Align::kVCenter);
    // A position may be negative, as -4 shows, so whether it was given is told by a separate flag
    // and not by a special value.
    EXPECT_FALSE(options.IsHPositionSet());
    EXPECT_TRUE(options.IsVPositionSet());
    EXPECT_EQ(options.GetVPosition(), -4);
    EXPECT_DOUBLE_EQ(options.GetRelativeHeight(), 0.25);
    EXPECT_DOUBLE_EQ(options.GetFlex(), 2.5);
}

TEST(LayoutAttributes, TableSpacingDefaultsToSpacingPerDirection)
{
    const AppEngine::STableSettings table = AppEngine::ReadTableSettings(
        TestSupport::MakeAttributes({{"spacing", "4"}, {"v_spacing", "2"}, {"margin", "3"}, {"v_margin", "1"}}));
    // The horizontal values come from the general attributes, spacing 4 and margin 3, because only
    // the vertical ones, 2 and 1, are given on their own.
    EXPECT_EQ(table.hSpacing, 4);
    EXPECT_EQ(table.vSpacing, 2);
    EXPECT_EQ(table.hMargin, 3);
    EXPECT_EQ(table.vMargin, 1);
    EXPECT_EQ(table.width, -1);
    // An explicit h_spacing of -1 counts as not given, so the general spacing of 4 is used.
    EXPECT_EQ(AppEngine::ReadTableSettings(TestSupport::MakeAttributes({{"spacing", "4"}, {"h_spacing", "-1"}})).hSpacing, 4);
}

TEST(LayoutAttributes, TableRowHeightIsRelativeWithAPercentElseFixed)
{
    const auto relative = AppEngine::ReadTableRowOptions(TestSupport::MakeAttributes({{"height", "30%"}}));
    // The percentage is compared at float precision. Height and relative height exclude each
    // other: the one not used reads -1.
    EXPECT_FLOAT_EQ(static_cast<float>(relative.relativeHeight), 0.3f);
    EXPECT_EQ(relative.height, -1);
    const auto fixed = AppEngine::ReadTableRowOptions(TestSupport::MakeAttributes({{"height", "30"}, {"flex", "1.5"}}));
    EXPECT_EQ(fixed.height, 30);
    EXPECT_DOUBLE_EQ(fixed.relativeHeight, -1.0);
    EXPECT_DOUBLE_EQ(fixed.flex, 1.5);
    // Text that is no number leaves the height unset, unlike a group's width, where "12px" gives
    // 0.
    EXPECT_EQ(AppEngine::ReadTableRowOptions(TestSupport::MakeAttributes({{"height", "tall"}})).height, -1);
}

TEST(LayoutAttributes, LayoutTypeIsAColumnUnlessRowOrLayerStack)
{
    // A missing type, an unknown one and a wrongly capitalised "Row" all fall back to the column.
    EXPECT_EQ(AppEngine::ParseLayoutType(nullptr), Layout::kVertical);
    EXPECT_EQ(AppEngine::ParseLayoutType("grid"), Layout::kVertical);
    EXPECT_EQ(AppEngine::ParseLayoutType("row"), Layout::kHorizontal);
    EXPECT_EQ(AppEngine::ParseLayoutType("layer_stack"), Layout::kStack);
    EXPECT_EQ(AppEngine::ParseLayoutType("Row"), Layout::kVertical);
}

TEST(LayoutAttributes, CommonCellSettingsTakeNegativeOffsetsAndHideOnAFalseDisplay)
{
    Layout::CGroupLayoutCell cell(0, 0, 0, 0, 0, Layout::kVertical);
    AppEngine::ApplyCommonCellSettings(cell, TestSupport::MakeAttributes({{"internal_h_align", "left"},
                                                                          {"internal_v_align", "bottom"},
                                                                          {"display", "0"},
                                                                          {"h_offset", "-7"},
                                                                          {"v_offset", "3"},
                                                                          {"min_width", "10"},
                                                                          {"max_height", "90"}}));
    EXPECT_EQ(cell.GetInternalHAlign(), Core::Align::kLeft);
    EXPECT_EQ(cell.GetInternalVAlign(), Core::Align::kBottom);
    EXPECT_FALSE(cell.IsShown());
    EXPECT_EQ(cell.GetOffset().dx, -7);
    EXPECT_EQ(cell.GetOffset().dy, 3);
    EXPECT_EQ(cell.GetMinSize().width, 10);
    // Limits are set per direction: min_width="10" leaves the minimum height at -1.
    EXPECT_EQ(cell.GetMinSize().height, -1);
    EXPECT_EQ(cell.GetMaxSize().height, 90);

    // Only a text read as false hides the cell, and "no" is not one. The second call goes to the
    // same cell on purpose: with no internal_h_align given, the earlier left alignment returns to
    // centre, so each call writes the defaults too and does not merge with what was set before.
    AppEngine::ApplyCommonCellSettings(cell, TestSupport::MakeAttributes({{"display", "no"}}));
    EXPECT_TRUE(cell.IsShown());
    EXPECT_EQ(cell.GetInternalHAlign(), Core::Align::kHCenter);
}

TEST(LayoutAttributes, MarginsDefaultToMargin)
{
    const AppEngine::SCellSpacing spacing =
        AppEngine::ReadCellSpacing(TestSupport::MakeAttributes({{"margin", "5"}, {"h_margin", "2"}, {"spacing", "true"}}));
    EXPECT_EQ(spacing.hMargin, 2);
    EXPECT_EQ(spacing.vMargin, 5);
    EXPECT_EQ(spacing.spacing, 1);
}
