/*
 * Checks how label text is shortened, how a text drawer sizes itself, and where its ink lands. The
 * abbreviation checks compare strings directly. The drawing checks render white text into a blank
 * pixel surface and look for non-zero pixels, so they depend on widths and rows rather than on
 * exact glyph shapes. A drawer stays tied to the text value it was built with, so that value has
 * to outlive it. The drawers that get a font share the one from Font12, and fit limits are derived
 * from a measured full width instead of fixed numbers.
 */
#include "framework/core/core/TValue.h"
#include "framework/graphics/CDIBBitmap.h"
#include "framework/graphics/CFont.h"
#include "framework/graphics/CTextDrawer.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/graphics/TextAbbreviation.h"
#include "framework/graphics/TextMeasurement.h"
#include "tests/support/graphics/CPixelSurface.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Vesk;
using namespace Vesk::Graphics;

namespace {

CFont& Font12()
{
    // Built on first use and kept until the program ends, so no drawer can outlive it. The tests
    // share it, so a test that changed it would affect the ones that run later.
    static CFont font([] {
        CFontDescription d;
        d.SetFaceName("DejaVu Sans");
        d.SetSize(12, kFontSizeInPoints);
        return d;
    }());
    return font;
}

TEST(TextAbbreviationTest, Table)
{
    struct Row {
        const char* text;
        int target;
        const char* expected;
    };
    // Spaces go first, from the end: "a b c d" has 7 characters and loses its last two spaces to
    // reach 5. Then letters go: "LowFrequency" has 12 and drops y, e and u, again from the end, to
    // reach 9. "ABCDEFG" offers nothing to drop and is simply cut.
    Row const rows[] = {
        {"Low Frequency", 9, "LowFreqnc"},
        {"Low Frequency", 13, "Low Frequency"},
        {"Low Frequency", 12, "LowFrequency"},
        {"a b c d", 5, "a bcd"},
        {"Hi-Fi (L)", 6, "HiF(L)"},
        {"ABCDEFG", 4, "ABCD"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Abbreviate(row.text, row.target, true), row.expected) << row.text << " -> " << row.target;
    // The target counts bytes: in the check below, three two-byte characters with a target of 3
    // leave one character of 2 bytes, since a third byte would split the next.
    EXPECT_EQ(RemoveSpaces("p q r s", 5), "p qrs");
    // Bytes outside ASCII stay, and the final cut keeps whole characters.
    EXPECT_EQ(Abbreviate("\xC3\x84\xC3\x96\xC3\x9C", 3, true), "\xC3\x84");
}

struct CTextSource {
    Core::TValue<const char*> value;
};

TEST(TextDrawerTest, AutoSizeFollowsTextAndRotation)
{
    Core::TValue<const char*> text;
    text.SetValue("Hello");
    CTextDrawer drawer(text, true);
    drawer.SetFont(Font12());
    Geometry::Rectangle<double> const e = MeasureText("Hello", &Font12(), nullptr, 1.0);
    Core::C2DSize const upright = drawer.GetSize();
    // The box is the measured extent plus 3, rounded to the nearest whole number by adding 0.5 and
    // cutting off the fraction.
    EXPECT_EQ(upright.width, static_cast<int>(e.width + 3 + 0.5));
    EXPECT_EQ(upright.height, static_cast<int>(e.height + 3 + 0.5));
    TextPlacement placement;
    placement.angle = 90;
    drawer.SetTextPlacement(placement);
    EXPECT_EQ(drawer.GetSize().width, upright.height);
    EXPECT_EQ(drawer.GetSize().height, upright.width);
    // The drawer is not touched here, yet its size must follow the new text. It is still turned by
    // 90 degrees, so the longer text shows up as height.
    text.SetValue("Hello, world");
    EXPECT_GT(drawer.GetSize().height, upright.width);
}

TEST(TextDrawerTest, OpacityIsAppliedOnlyWhenTransparent)
{
    Core::TValue<const char*> text;
    text.SetValue("x");
    CTextDrawer drawer(text, false);
    // The return value tells whether the opacity was taken: the same call is refused while the
    // drawer is opaque and accepted once it is transparent.
    EXPECT_FALSE(drawer.SetOpacity(0.5));
    drawer.SetTransparent(true);
    EXPECT_TRUE(drawer.SetOpacity(0.5));
}

// Which text the drawer writes: captured through the surface's path.
class CTextCapture {
public:
    explicit CTextCapture(const char* label, int width, int fitMode)
    {
        m_text.SetValue(label);
        m_drawer = std::make_unique<CTextDrawer>(m_text, false);
        m_drawer->SetFont(Font12());
        m_drawer->SetFitMode(fitMode);
        // InkColumns counts non-zero pixels of whatever kind, so a painted background would be
        // counted as text.
        m_drawer->SetTransparent(true);
        m_drawer->SetSize(Core::C2DSize(width, 20));
    }
    // The ink width of what was drawn (0 for nothing).
    int InkColumns()
    {
        // The surface is 400 wide whatever the box width, so ink that spills out of a narrower box
        // is still counted and breaks the upper limits in the tests.
        TestSupport::CPixelSurface pixels(400, 20, 1);
        m_drawer->SetTextColor(Core::CColor(255, 255, 255));
        m_drawer->Draw(pixels.Surface());
        int columns = 0;
        for (int x = 0; x < 400; ++x) {
            bool ink = false;
            for (int y = 0; y < 20; ++y)
                ink = ink || pixels.Pixel(x, y) != 0;
            // A column counts once however many of its pixels are set. Gaps between letters do not
            // count, so the result can be less than the distance from first to last ink.
            columns += ink ? 1 : 0;
        }
        return columns;
    }

private:
    // Declared before the drawer, and so destroyed after it, because the drawer refers to this
    // value.
    Core::TValue<const char*> m_text;
    std::unique_ptr<CTextDrawer> m_drawer;
};

TEST(TextDrawerTest, ShorteningTable)
{
    int const full = CTextCapture("Frequency", 400, kFitNone).InkColumns();
    // Keeps the widths derived below, full - 5 and full - 15, positive, and stops the test if
    // nothing was drawn.
    ASSERT_GT(full, 20);
    // A box wider than the text: drawn unchanged, no ellipsis.
    EXPECT_EQ(CTextCapture("Frequency", 200, kFitEllipsis).InkColumns(), full);
    // Narrower: something is cut and "..." drawn, within the box.
    int const ellipsis = CTextCapture("Frequency", full - 5, kFitEllipsis).InkColumns();
    EXPECT_GT(ellipsis, 0);
    EXPECT_LE(ellipsis, full - 5);
    int const truncated = CTextCapture("Frequency", full - 15, kFitTruncate).InkColumns();
    EXPECT_GT(truncated, 0);
    EXPECT_LE(truncated, full - 15);
    int const abbreviated = CTextCapture("Low Frequency", 50, kFitAbbreviate).InkColumns();
    EXPECT_GT(abbreviated, 0);
    EXPECT_LE(abbreviated, 50);
}

// Each character here takes two bytes. A cut between them would leave invalid UTF-8, which might
// not be drawn at all, so the test asks for some ink after shortening to half the width.
TEST(TextDrawerTest, ShortenedNonAsciiLabelIsStillDrawn)
{
    int const full = CTextCapture("\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C", 400, kFitNone).InkColumns();
    ASSERT_GT(full, 10);
    EXPECT_GT(CTextCapture("\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C", full / 2, kFitTruncate).InkColumns(), 0);
    EXPECT_GT(CTextCapture("\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C", full / 2, kFitEllipsis).InkColumns(), 0);
}

TEST(TextDrawerTest, VerticalAlignmentPlacesTheBox)
{
    Core::TValue<const char*> text;
    text.SetValue("Ag");
    CTextDrawer drawer(text, false);
    drawer.SetFont(Font12());
    drawer.SetTransparent(true);
    drawer.SetTextColor(Core::CColor(255, 255, 255));
    drawer.SetSize(Core::C2DSize(60, 60));
    // Returns the topmost row with ink, or -1 for a blank surface. Each call draws on a new
    // surface, so ink from the previous alignment cannot be found.
    auto firstInkRow = [&](int alignment) {
        TextPlacement placement;
        placement.verticalAlignment = alignment;
        drawer.SetTextPlacement(placement);
        TestSupport::CPixelSurface pixels(60, 60, 1);
        drawer.Draw(pixels.Surface());
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (pixels.Pixel(x, y) != 0)
                    return y;
        return -1;
    };
    int const top = firstInkRow(0);
    int const bottom = firstInkRow(2);
    // Needed beside the next check, because the -1 of a blank surface would also be below 10.
    EXPECT_GE(top, 0);
    EXPECT_LT(top, 10);
    EXPECT_GT(bottom, 35);
}

} // namespace
