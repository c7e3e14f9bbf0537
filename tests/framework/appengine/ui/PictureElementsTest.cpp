// IMAGE and svg through string skins: the draw modes and sizes of IMAGE, the size, view box,
// current colour and inner markup of inline SVG and their exposures.
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/graphics/CImageGraphics.h"
#include "framework/graphics/CSVGSourceGraphics.h"
#include "framework/gui/resources/CResourcesManager.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/SSkinUIFixture.h"
#include "tests/support/graphics/CPixelSurface.h"
#include "tests/support/graphics/PNGFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using TestSupport::SSkinUIFixture;

namespace {

// Writes a flat RGB picture whose bytes are all 90 (0x5A), so any opaque pixel of it reads
// 0xFF5A5A5A. The file name is fixed: a second call on the same folder would replace the first
// picture.
std::string WriteImage(const TestSupport::CTempFolder& folder, int width, int height)
{
    const std::string path = folder.Sub("picture.png");
    const std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3, 90);
    EXPECT_TRUE(TestSupport::WritePNGFixture(path, width, height, PNG_COLOR_TYPE_RGB, 8,
                                             std::vector<std::vector<unsigned char>>(height, row)));
    return path;
}

// The cast to a reference throws std::bad_cast when the widget draws something else, so callers
// need no null check.
Graphics::CImageGraphics& ImageOf(GUI::ILightWidget* widget)
{
    return dynamic_cast<Graphics::CImageGraphics&>(widget->GetGraphics());
}

// The cast to a pointer gives null for any other kind of graphics, so a test asserts the result
// before it goes on with it.
Graphics::CSVGSourceGraphics* SvgOf(GUI::ILightWidget* widget)
{
    return dynamic_cast<Graphics::CSVGSourceGraphics*>(&widget->GetGraphics());
}

} // namespace

TEST(ImageElement, StretchWinsOverRepeatAndTheImageGivesTheSize)
{
    TestSupport::CTempFolder folder;
    const std::string image = WriteImage(folder, 12, 7);
    struct SCase {
        const char* attributes;
        int mode;
        int width;
        int height;
    };
    // Without width and height the 12 x 7 picture gives the size, times the scaling: 24 x 14 in
    // the last case. Given sizes replace it. The third case sets both repeat and stretch and must
    // come out stretched; "1" counts as true for stretch just as "true" does.
    const SCase cases[] = {
        {"", Graphics::kRenderDirect, 12, 7},
        {R"(repeat="true" width="40" height="10")", Graphics::kRenderTiled, 40, 10},
        {R"(repeat="true" stretch="1" width="30" height="20")", Graphics::kRenderStretched, 30, 20},
        {R"(stretch="true" scaling="2")", Graphics::kRenderStretched, 24, 14},
    };
    // One manager serves all the cases, each with a fixture of its own, and outlives them all.
    GUI::CResourcesManager resources;
    for (const SCase& c : cases) {
        SSkinUIFixture fixture({300, 200}, true, &resources);
        ASSERT_TRUE(fixture.LoadInFolder(folder, "<SKIN><IMAGE image=\"" + image + "\" " + c.attributes + "/></SKIN>"))
            << c.attributes;
        const auto widgets = fixture.RootChildren();
        ASSERT_EQ(widgets.size(), 1U);
        EXPECT_EQ(ImageOf(widgets[0]).GetRenderMode(), c.mode) << c.attributes;
        EXPECT_EQ(widgets[0]->GetSize().width, c.width) << c.attributes;
        EXPECT_EQ(widgets[0]->GetSize().height, c.height) << c.attributes;
        EXPECT_FALSE(widgets[0]->IsMouseSensitive());
    }
}

// Elements of one picture share what the picture's first element made, each with a drawing state
// of its own: the opacity one is given shows on no other. Another scale is another picture.
TEST(ImageElement, ElementsOfOnePictureDrawWithAStateOfTheirOwn)
{
    TestSupport::CTempFolder folder;
    const std::string image = WriteImage(folder, 6, 4);
    GUI::CResourcesManager resources;
    SSkinUIFixture fixture({300, 200}, true, &resources);
    const std::string element = "<IMAGE image=\"" + image + "\"";
    // Three identical elements share one picture. The fourth differs by its image_scaling alone,
    // which is enough to make it another picture.
    ASSERT_TRUE(fixture.LoadInFolder(folder, "<SKIN>" + element + "/>" + element + "/>" + element + "/>" + element +
                                                 " image_scaling=\"2\"/></SKIN>"));
    const auto widgets = fixture.RootChildren();
    ASSERT_EQ(widgets.size(), 4U);
    // Each call draws on a new surface and samples a pixel inside the 6 x 4 picture, so no earlier
    // drawing can mix into the result.
    const auto drawn = [&](std::size_t index) {
        TestSupport::CPixelSurface pixels(6, 4, 1.0);
        ImageOf(widgets[index]).Draw(pixels.Surface());
        return pixels.Pixel(2, 2);
    };
    constexpr std::uint32_t kOpaque = 0xFF5A5A5A;
    // The opacity goes to the middle one of the three, so that the element made before it and the
    // one made after it can both be checked for leaks.
    EXPECT_TRUE(ImageOf(widgets[1]).SetOpacity(0.25));
    EXPECT_NE(drawn(1), kOpaque);
    EXPECT_EQ(drawn(0), kOpaque);
    EXPECT_EQ(drawn(2), kOpaque);
    EXPECT_EQ(widgets[2]->GetSize().width, 6);
    // 6 * 2 = 12: the picture's own scaling counts in the size the widget takes from it.
    EXPECT_EQ(widgets[3]->GetSize().width, 12);
    EXPECT_TRUE(fixture.Messages(0).empty());
}

// A picture whose mask is refused is made again for each of its elements, so that each reports it:
// two elements report twice what one reports.
TEST(ImageElement, EachElementReportsTheRefusedMaskOfItsPicture)
{
    TestSupport::CTempFolder folder;
    const std::string image = WriteImage(folder, 6, 4);
    const std::string element = "<IMAGE image=\"" + image + "\" image_mask=\"/etc/hostname\" ignore_mask_file=\"false\"/>";
    std::vector<std::ptrdiff_t> refusals;
    // Each round has its own manager and fixture, so the run with two elements cannot profit from
    // anything the run with one left behind.
    for (const std::string& elements : {element, element + element}) {
        GUI::CResourcesManager resources;
        SSkinUIFixture fixture({300, 200}, true, &resources);
        (void)fixture.LoadInFolder(folder, "<SKIN>" + elements + "</SKIN>");
        const std::vector<std::string> errors = fixture.Messages(0);
        // Only messages that begin with the refusal of the mask are counted; other errors of the
        // load do not disturb the comparison.
        refusals.push_back(std::count_if(errors.begin(), errors.end(), [](const std::string& text) {
            return text.find("/etc/hostname: picture refused") == 0;
        }));
    }
    // Without this check the next one would also pass when nothing is reported at all, since 0
    // equals 2 * 0.
    EXPECT_GT(refusals[0], 0);
    EXPECT_EQ(refusals[1], 2 * refusals[0]);
}

TEST(ImageElement, WithoutAnImageTheWidgetIsEmptyUnlessSized)
{
    SSkinUIFixture fixture;
    // A missing image is not an error: the widget is built, 0 x 0 by itself or with the size from
    // the markup, and level 0 stays empty.
    ASSERT_TRUE(fixture.Load(R"(<SKIN><IMAGE/><IMAGE width="8" height="9"/></SKIN>)"));
    const auto widgets = fixture.RootChildren();
    ASSERT_EQ(widgets.size(), 2U);
    EXPECT_EQ(widgets[0]->GetSize().width, 0);
    EXPECT_EQ(widgets[0]->GetSize().height, 0);
    EXPECT_EQ(widgets[1]->GetSize().width, 8);
    EXPECT_EQ(widgets[1]->GetSize().height, 9);
    EXPECT_TRUE(fixture.Messages(0).empty());
}

TEST(SvgElement, WithoutAViewBoxTheDocumentTakesTheWidgetSizeLessTheMargins)
{
    SSkinUIFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN><svg width="40" height="30" margin="5" scaling="2" fill="red">
        <rect x="0" y="0" width="10" height="10"/></svg><WIDGET width="3" height="3"/></SKIN>)"));
    const auto widgets = fixture.RootChildren();
    ASSERT_EQ(widgets.size(), 2U) << "the svg closes itself; the next element is its sibling";
    Graphics::CSVGSourceGraphics* svg = SvgOf(widgets[0]);
    ASSERT_NE(svg, nullptr);
    // The scaling enlarges the widget, 40 * 2 = 80 by 30 * 2 = 60, but not the document's own
    // units below.
    EXPECT_EQ(widgets[0]->GetSize().width, 80);
    EXPECT_EQ(widgets[0]->GetSize().height, 60);
    const std::string document = svg->WriteDocument(true);
    // The document is the unscaled size less the margin on both sides: 40 - 2 * 5 = 30 and 30 - 2
    // * 5 = 20. The text is compared literally, so the six decimals count too.
    EXPECT_NE(document.find(R"(width="30.000000" height="20.000000" viewBox="0 0 30.000000 20.000000")"), std::string::npos)
        << document;
    EXPECT_NE(document.find(R"(fill="red")"), std::string::npos) << "other attributes go onto the root";
    // The element's own width must not be copied to the root beside the computed one, or the root
    // would carry the attribute twice.
    EXPECT_EQ(document.find(R"(width="40")"), std::string::npos);
    // The inner markup is written anew from the parsed elements, so a self-closed tag comes out as
    // a start and an end tag with a line break between them.
    EXPECT_NE(document.find("<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\">\n</rect>"), std::string::npos) << document;
}

TEST(SvgElement, TheCurrentColourAndInnerMarkupAreExposedAndRedraw)
{
    SSkinUIFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN>
        <REQUIRED_OBJECTS object_ids="pic.innerSVG;pic.currentcolor;pic.currentcolor.r"/>
        <svg id="pic" width="20" height="20" text_color="#102030"><circle r="4" fill="currentColor"/></svg>
        <svg id="other" currentcolor="#FF8000" width="5" height="5"><g/></svg></SKIN>)"));
    const auto widgets = fixture.RootChildren();
    ASSERT_EQ(widgets.size(), 2U);
    Graphics::CSVGSourceGraphics* svg = SvgOf(widgets[0]);
    ASSERT_NE(svg, nullptr);
    // Red sits in the lowest byte: #102030 becomes 0x302010, and #FF8000 of the second picture
    // becomes 0x0080FF.
    EXPECT_EQ(svg->GetCurrentColor(), 0x302010U) << "the element's text colour";
    EXPECT_EQ(SvgOf(widgets[1])->GetCurrentColor(), 0x0080FFU);

    Runtime::IDynamicObject* inner = fixture.Find("pic.innerSVG");
    ASSERT_NE(inner, nullptr);
    auto* string = inner->GetMemberAs<DataModel::ICaptureString>();
    ASSERT_NE(string, nullptr);
    EXPECT_STREQ(string->GetValue(), "<circle r=\"4\" fill=\"currentColor\">\n</circle>\n") << "in the markup's order";
    // Markup set through the exposure is kept word for word, self-closed tag included, unlike the
    // markup read from the skin, which is written anew.
    string->SetValue("<rect width=\"3\" height=\"3\"/>");
    EXPECT_STREQ(string->GetValue(), "<rect width=\"3\" height=\"3\"/>");
    EXPECT_STREQ(svg->GetInnerSVG(), "<rect width=\"3\" height=\"3\"/>");
    // One character beyond 1 MiB. The refused text must leave the earlier markup in place, not an
    // empty or shortened one.
    const std::string huge(1024 * 1024 + 1, ' ');
    string->SetValue(huge.c_str());
    EXPECT_STREQ(svg->GetInnerSVG(), "<rect width=\"3\" height=\"3\"/>") << "markup over 1 MiB is refused";

    Runtime::IDynamicObject* red = fixture.Find("pic.currentcolor.r");
    ASSERT_NE(red, nullptr);
    // Counts the redraw requests; the area does not matter here.
    struct SInvalidations : Core::TIArgCommand<const Core::C2DRectangle&> {
        void Execute(const Core::C2DRectangle& /*area*/) override { ++count; }
        int count = 0;
    } invalidations;
    svg->GetInvalidateEvent().AddListenerRef(invalidations);
    // The component runs from 0 to 1, so 1.0 becomes 0xFF in the lowest byte. Green and blue keep
    // their values: 0x302010 turns into 0x3020FF.
    red->GetMemberAs<DataModel::ICaptureParam>()->SetValue(1.0);
    EXPECT_EQ(svg->GetCurrentColor(), 0x3020FFU);
    EXPECT_GT(invalidations.count, 0) << "a new colour redraws";
    // The listener is a local added by reference and is destroyed before the fixture that holds
    // the picture, so it has to be taken off first.
    svg->GetInvalidateEvent().RemoveListenerRef(invalidations);
    EXPECT_NE(svg->WriteDocument(true).find("<rect"), std::string::npos);
    // The markup refused above leaves no message at level 0 either.
    EXPECT_TRUE(fixture.Messages(0).empty());
}
