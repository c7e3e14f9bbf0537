/*
 * Checks a box drawn from up to nine part images in three rows and three columns, where a part's
 * index is row times three plus column. The tests fill some or all of the slots, set a size, and
 * read back the part geometry as text, the pixels of a drawn surface, the points handed to mouse
 * masks, or whether the box reports itself transparent. With all parts present, the outer ones
 * keep their image thickness and the middle ones take what is left. One test goes through the
 * owning widget and image files on disk; the others use the box alone.
 */
#include "framework/appengine/widgets/CImageGroupBoxGraphics.h"
#include "framework/appengine/widgets/CGUIImageGroupBox.h"
#include "framework/graphics/CGraphicResourcesManager.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/graphics/CInvalidationCounter.h"
#include "tests/support/graphics/CPixelSurface.h"
#include "tests/support/graphics/PNGFixture.h"
#include "tests/support/graphics/TestImages.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace Vesk;
using Vesk::DataModel::GUIWidgets::CGUIImageGroupBox;
using Vesk::DataModel::GUIWidgets::CImageGroupBoxGraphics;
using Box = CImageGroupBoxGraphics;

namespace {

const Core::CColor kRed(255, 0, 0);
const Core::CColor kBlue(0, 0, 255);
const Core::CColor kWhite(255, 255, 255);
const Core::CColor kBlack(0, 0, 0);
// Pixels read back as alpha, red, green, blue from the top byte down, so opaque red is FF, FF, 00,
// 00.
constexpr uint32_t kRedPixel = 0xFFFF0000u;
constexpr uint32_t kBluePixel = 0xFF0000FFu;

void SetAllParts(Box& box, int width, int height, Core::CColor color = kRed)
{
    for (int part = 0; part < Box::kPartCount; ++part)
        box.SetPartImage(part, TestSupport::MakeSolidImage(width, height, color), nullptr);
}

// Packs size and position into one string, such as 80x10@10,0 for 80 wide and 10 high at x 10, y
// 0, so that a failed comparison shows all four numbers.
std::string PartText(Box& box, int part)
{
    const Core::C2DPoint p = box.GetPartPosition(part);
    const Core::C2DSize s = box.GetPartSize(part);
    return std::to_string(s.width) + "x" + std::to_string(s.height) + "@" + std::to_string(p.x) + "," + std::to_string(p.y);
}

// An opaque RGB PNG of one colour.
void WriteSolidPNG(const std::string& path, int width, int height, Core::CColor color)
{
    std::vector<unsigned char> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), {color.r, color.g, color.b});
    // An ASSERT in a helper returns from the helper alone. The calling test runs on after a failed
    // write, so it has to ask HasFatalFailure itself.
    ASSERT_TRUE(TestSupport::WritePNGFixture(path, width, height, PNG_COLOR_TYPE_RGB, 8,
                                             std::vector<std::vector<unsigned char>>(height, row)));
}

// A mouse mask that writes each point it is asked about into a log and answers a fixed hit.
class CRecordingMask : public Graphics::I2DDrawer {
public:
    // The log is held by reference and several masks can share one, so its entries stand in the
    // order in which the box asked them. It has to outlive the last HitTest.
    CRecordingMask(std::string& log, std::string name, bool hit) : m_log(log), m_name(std::move(name)), m_hit(hit) {}
    void Draw(Graphics::IDrawSurface&) override {}
    bool HitTest(const Core::C2DPoint& point) override
    {
        m_log += m_name + "@" + std::to_string(point.x) + "," + std::to_string(point.y) + ";";
        return m_hit;
    }
    bool SetOpacity(double) override { return false; }

private:
    std::string& m_log;
    std::string m_name;
    bool m_hit;
};

} // namespace

TEST(ImageGroupBox, NineTenPixelPartsFrameAHundredBySixtyBox)
{
    Box box;
    SetAllParts(box, 10, 10);
    box.SetSize({100, 60});
    // Listed row by row. The middle column gets 100 - 10 - 10 = 80 and the middle row 60 - 10 - 10
    // = 40; the last column starts at 90 and the last row at 50.
    const char* const expected[Box::kPartCount] = {"10x10@0,0",   "80x10@10,0", "10x10@90,0",  "10x40@0,10", "80x40@10,10",
                                                   "10x40@90,10", "10x10@0,50", "80x10@10,50", "10x10@90,50"};
    for (int part = 0; part < Box::kPartCount; ++part) {
        EXPECT_EQ(PartText(box, part), expected[part]) << "part " << part;
        // The drawer's own size has to agree with the layout, or a part would be painted larger or
        // smaller than the area reported for it.
        EXPECT_EQ(box.GetPartDrawer(part).GetSize().width, box.GetPartSize(part).width);
        EXPECT_EQ(box.GetPartDrawer(part).GetSize().height, box.GetPartSize(part).height);
    }
}

TEST(ImageGroupBox, CornersOverlapWhenTheBoxIsSmallerThanTwoCorners)
{
    Box box;
    SetAllParts(box, 10, 10);
    // 15 - 10 - 10 would be -5, so the middle parts are clamped to 0 instead of going negative.
    // The right column still ends at the box edge and starts at 15 - 10 = 5, five pixels over the
    // left one.
    box.SetSize({15, 15});
    EXPECT_EQ(PartText(box, Box::kTop), "0x10@10,0");
    EXPECT_EQ(PartText(box, Box::kTopRight), "10x10@5,0");
    EXPECT_EQ(PartText(box, Box::kCenter), "0x0@10,10");
    EXPECT_EQ(PartText(box, Box::kBottomRight), "10x10@5,5");

    // A negative width is stored as 0 without touching the height given with it.
    box.SetSize({-5, 20});
    EXPECT_EQ(box.GetSize().width, 0);
    EXPECT_EQ(box.GetSize().height, 20);
}

TEST(ImageGroupBox, OnlyTheTopLeftAndCentreFilesFillTheBoxWithTwoParts)
{
    TestSupport::CTempFolder folder;
    WriteSolidPNG(folder.Sub("box_top_left.png"), 10, 10, kRed);
    WriteSolidPNG(folder.Sub("box_center.png"), 10, 10, kBlue);
    ASSERT_FALSE(HasFatalFailure());
    Graphics::CGraphicResourcesManager manager;
    // The images are named without a path below, so the folder has to be set before they are
    // created.
    manager.SetSkinFolder(folder.GetPath().c_str());

    CGUIImageGroupBox widget;
    Box& box = widget.GetGraphics();
    box.SetPartImage(Box::kTopLeft, manager.CreateImageResource("box_top_left.png", 1.0), nullptr);
    box.SetPartImage(Box::kCenter, manager.CreateImageResource("box_center.png", 1.0), nullptr);
    widget.SetSize({40, 30});

    int present = 0;
    for (int part = 0; part < Box::kPartCount; ++part)
        present += box.IsPartPresent(part) ? 1 : 0;
    EXPECT_EQ(present, 2);
    EXPECT_EQ(PartText(box, Box::kCenter), "40x30@0,0");
    EXPECT_FALSE(widget.IsMouseSensitive());

    TestSupport::CPixelSurface pixels(40, 30, 1);
    box.Draw(pixels.Surface());
    // The centre takes the whole box (no edges beside it) and is drawn after the corner.
    EXPECT_EQ(PartText(box, Box::kTopLeft), "10x10@0,0");
    // This point lies inside the red 10 x 10 corner, so blue here shows the drawing order; the
    // other two points lie outside the corner.
    EXPECT_EQ(pixels.Pixel(5, 5), kBluePixel);
    EXPECT_EQ(pixels.Pixel(15, 5), kBluePixel);
    EXPECT_EQ(pixels.Pixel(35, 25), kBluePixel);
}

TEST(ImageGroupBox, EdgesRepeatTheirImageUnlessStretched)
{
    // The top edge image is red on its left half and blue on its right half.
    auto halves = [](int x, int) { return x < 5 ? kRed : kBlue; };
    for (const bool stretched : {false, true}) {
        Box box;
        // Black everywhere else, so a red or blue pixel can only come from the top edge.
        SetAllParts(box, 10, 10, kBlack);
        box.SetPartImage(Box::kTop, TestSupport::MakeImage(10, 10, halves), nullptr);
        int invalidations = 0;
        TestSupport::CInvalidationCounter counter(invalidations);
        box.GetInvalidateEvent().AddListenerRef(counter);
        box.SetDrawMode(stretched ? Graphics::kRenderStretched : Graphics::kRenderTiled);
        // Setting the tiled mode on a new box changes nothing and invalidates nothing, which shows
        // that tiled is the default. The count is read before SetSize, so that only the mode
        // change is measured.
        EXPECT_EQ(invalidations, stretched ? 1 : 0);
        box.SetSize({100, 60});
        TestSupport::CPixelSurface pixels(100, 60, 1);
        box.Draw(pixels.Surface());
        // 25 pixels into the 80 wide top: the sixth column of a repeated image, a third of the
        // way along a stretched one.
        EXPECT_EQ(pixels.Pixel(10 + 25, 5), stretched ? kRedPixel : kBluePixel);
        // Tiled, 70 mod 10 is column 0, which is red. Stretched, 70 * 10 / 80 is column 8, which
        // is blue. The two modes give opposite colours at both points, so neither can pass for the
        // other.
        EXPECT_EQ(pixels.Pixel(10 + 70, 5), stretched ? kBluePixel : kRedPixel);
        // The counter was added by reference and is destroyed before the box, so it is taken off
        // first.
        box.GetInvalidateEvent().RemoveListenerRef(counter);
    }
}

TEST(ImageGroupBox, HitTestsEachPartAtThePointShiftedByItsPosition)
{
    Box box;
    std::string heard;
    // The corner is 7 pixels wide, unlike the other images, so that the top edge starts at x = 7
    // and a wrong offset cannot hide behind equal sizes.
    box.SetPartImage(Box::kTopLeft, TestSupport::MakeSolidImage(7, 10, kWhite), new CRecordingMask(heard, "tl", false));
    box.SetPartImage(Box::kTop, TestSupport::MakeSolidImage(10, 10, kWhite), new CRecordingMask(heard, "t", false));
    box.SetPartImage(Box::kBottomRight, TestSupport::MakeSolidImage(10, 10, kWhite), new CRecordingMask(heard, "br", true));
    box.SetSize({100, 60});

    // The bottom right part starts at 90,50, so its mask hears 95 - 90 and 55 - 50. Only the part
    // under the point is asked, and its answer becomes the box's.
    EXPECT_TRUE(box.HitTest({95, 55}));
    EXPECT_EQ(heard, "br@5,5;");
    heard.clear();
    // 19 - 7 = 12 is past the first copy of the 10 pixel image, so the mask hears 12 mod 10 = 2, a
    // point within the image.
    EXPECT_FALSE(box.HitTest({19, 2}));
    EXPECT_EQ(heard, "t@2,2;"); // the top edge repeats its 10 pixel image from x = 7
    heard.clear();
    EXPECT_FALSE(box.HitTest({50, 30})); // no part there
    EXPECT_EQ(heard, "");
}

TEST(ImageGroupBox, IsOpaqueExactlyWhenThePresentPartsFormOneBlockOfRowsAndColumns)
{
    // The blocks: contiguous rows times contiguous columns, 6 x 6 of them.
    std::set<unsigned> blocks;
    for (int r0 = 0; r0 < 3; ++r0)
        for (int r1 = r0; r1 < 3; ++r1)
            for (int c0 = 0; c0 < 3; ++c0)
                for (int c1 = c0; c1 < 3; ++c1) {
                    // The bit number is the part index. Row 1 with columns 0 to 1 sets bits 3 and
                    // 4, giving 24.
                    unsigned mask = 0;
                    for (int r = r0; r <= r1; ++r)
                        for (int c = c0; c <= c1; ++c)
                            mask |= 1u << (r * 3 + c);
                    blocks.insert(mask);
                }
    ASSERT_EQ(blocks.size(), 36u);

    int opaque = 0;
    // Every subset of the nine parts, each in a new box so that no part carries over. Parts 0 and
    // 1 (mask 3) form a block; parts 0 and 2 (mask 5) leave a gap between them and do not. The
    // empty mask 0 is no block either and has to be transparent.
    for (unsigned mask = 0; mask < 512; ++mask) {
        Box box;
        for (int part = 0; part < Box::kPartCount; ++part)
            if (mask & (1u << part))
                box.SetPartImage(part, TestSupport::MakeSolidImage(10, 10, kRed), nullptr);
        box.SetSize({30, 30});
        const bool isOpaque = !box.IsTransparent();
        EXPECT_EQ(isOpaque, blocks.count(mask) == 1) << "parts " << mask;
        opaque += isOpaque ? 1 : 0;
    }
    EXPECT_EQ(opaque, 36);
}

TEST(ImageGroupBox, ATranslucentPartMakesTheWholeBoxTransparent)
{
    Box box;
    SetAllParts(box, 10, 10);
    auto* translucent = new Graphics::CSharedBitmapResource(new Graphics::CDIBBitmap(Core::C2DSize(10, 10), 32), true, nullptr,
                                                            "translucent", 1.0);
    // With nine solid parts the box would be opaque, so replacing this one is the sole reason for
    // the result below.
    box.SetPartImage(Box::kRight, translucent, nullptr);
    box.SetSize({50, 50});
    EXPECT_TRUE(box.IsTransparent());
}
