/*
 * Checks the path from SVG text to pixels: CSVGSourceGraphics wraps a source fragment in a
 * document sized from its margins and scale, CNanoSVGImage parses text, and the rasterizer turns
 * the parsed image into a bitmap. Unusable input is expected to end in a null result, or in
 * graphics that are transparent and hit nothing. The last part runs in a child process, because
 * whether librsvg is mapped is state of the whole process, and reports its result through the exit
 * code.
 */
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/graphics/CNanoSVGImage.h"
#include "framework/graphics/CSVGSourceGraphics.h"
#include "framework/graphics/SVGRasterizer.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/graphics/CInvalidationCounter.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Vesk;
using namespace Vesk::Graphics;

namespace {

// Sized in percent, so it fills whatever the margins leave and each point inside them is a hit.
constexpr const char* kInnerRect = "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>";

TEST(SVGSourceGraphicsTest, WritesTheExactDocument)
{
    CSVGSourceGraphics graphics;
    Containers::CNamedAttributes attributes;
    // The bare ampersand must be escaped, but the one that starts a character reference must stay
    // as it is, or it would be escaped twice.
    attributes.SetValue("fill", "<a&\"b\"&#x41;");
    graphics.SetSource("<g/>", attributes);
    graphics.SetScale(2);
    graphics.SetHorizontalMargin(2);
    graphics.SetVerticalMargin(1);
    graphics.SetSize(Core::C2DSize(40, 20));
    // Margins come off both sides before the scale divides: (40 - 2 * 2) / 2 = 18 and (20 - 2 * 1)
    // / 2 = 9.
    EXPECT_EQ(graphics.WriteDocument(true), "<svg fill=\"&lt;a&amp;&quot;b&quot;&#x41;\" width=\"18.000000\" height=\"9.000000\" "
                                            "viewBox=\"0 0 18.000000 9.000000\">\n<g/></svg>\n");
    EXPECT_EQ(graphics.WriteDocument(false), "<svg fill=\"&lt;a&amp;&quot;b&quot;&#x41;\">\n<g/></svg>\n");
    // The inner graphics lose the margins but are not divided by the scale: 36 x 18.
    EXPECT_EQ(graphics.GetInnerGraphics().GetSize().width, 36);
    EXPECT_EQ(graphics.GetInnerGraphics().GetSize().height, 18);
    Containers::CNamedAttributes withViewBox;
    withViewBox.SetValue("viewBox", "0 0 5 5");
    graphics.SetSource("", withViewBox);
    // A viewBox given by the caller is kept and no second one is written; the earlier fill is
    // gone, as SetSource replaces the attributes.
    EXPECT_EQ(graphics.WriteDocument(true), "<svg viewBox=\"0 0 5 5\" width=\"18.000000\" height=\"9.000000\">\n</svg>\n");
}

TEST(SVGSourceGraphicsTest, SettersInvalidateOnlyOnChange)
{
    CSVGSourceGraphics graphics;
    int invalidations = 0;
    TestSupport::CInvalidationCounter counter(invalidations);
    graphics.GetInvalidateEvent().AddListener(&counter);
    // Equal to the initial scale, so nothing changes and no event is sent.
    graphics.SetScale(1.0);
    EXPECT_EQ(invalidations, 0);
    graphics.SetCurrentColor(Core::CColor(1, 2, 3));
    EXPECT_EQ(invalidations, 1);
    // Packed with red in the lowest byte and blue in the highest of the three.
    EXPECT_EQ(graphics.GetCurrentColor(), 0x030201u);
    graphics.GetInvalidateEvent().RemoveListenerRef(counter);
}

TEST(SVGSourceGraphicsTest, HitTestsShiftByTheMarginsLikeDrawing)
{
    CSVGSourceGraphics graphics;
    graphics.SetSource(kInnerRect, Containers::CNamedAttributes());
    graphics.SetHorizontalMargin(5);
    graphics.SetVerticalMargin(5);
    graphics.SetSize(Core::C2DSize(30, 30));
    EXPECT_FALSE(graphics.HitTest(Core::C2DPoint(2, 2))) << "inside the margin";
    // With margins of 5 the drawn part runs from 5 to 25 on both axes, so 6 and 24 hit and 26
    // misses.
    EXPECT_TRUE(graphics.HitTest(Core::C2DPoint(6, 6)));
    EXPECT_TRUE(graphics.HitTest(Core::C2DPoint(24, 24)));
    EXPECT_FALSE(graphics.HitTest(Core::C2DPoint(26, 26))) << "inside the far margin";
    EXPECT_FALSE(graphics.IsTransparent());
}

TEST(SVGSourceGraphicsTest, TextThatDoesNotParseDrawsAndHitsNothing)
{
    CSVGSourceGraphics graphics;
    graphics.SetSource("<rect", Containers::CNamedAttributes());
    graphics.SetSize(Core::C2DSize(10, 10));
    EXPECT_TRUE(graphics.IsTransparent());
    EXPECT_FALSE(graphics.HitTest(Core::C2DPoint(5, 5)));
}

TEST(SVGRasterizerTest, SizesRoundAndHostileDocumentsAreRefused)
{
    std::unique_ptr<CNanoSVGImage> image(CNanoSVGImage::LoadFromText(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\"/></svg>",
        Core::CColor()));
    ASSERT_TRUE(image);
    bool transparent = true;
    // 10 * 0.04 = 0.4 rounds to no pixels and gives no bitmap, while 0.05 gives 0.5, which rounds
    // up to 1.
    EXPECT_EQ(RasterizeSVG(*image, &transparent, 0.04), nullptr);
    std::unique_ptr<CBitmapContext> one(RasterizeSVG(*image, &transparent, 0.05));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->GetWidth(), 1);
    // The flag started as true, so false shows that the rasterizer wrote it.
    EXPECT_FALSE(transparent);
    std::unique_ptr<CNanoSVGImage> huge(CNanoSVGImage::LoadFromText(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000000000\" height=\"1000000000\"/>", Core::CColor()));
    // This size is already refused while loading; the 20000 x 20000 image below loads, and only
    // its 400 million pixels are refused.
    EXPECT_EQ(huge, nullptr);
    std::unique_ptr<CNanoSVGImage> big(CNanoSVGImage::LoadFromText(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20000\" height=\"20000\"/>", Core::CColor()));
    ASSERT_TRUE(big);
    EXPECT_EQ(RasterizeSVG(*big, nullptr, 1.0), nullptr) << "above the pixel cap";
    EXPECT_EQ(CNanoSVGImage::LoadFromText("not svg", Core::CColor()), nullptr);
    TestSupport::CTempFolder folder;
    folder.WriteFile("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"5\"");
    EXPECT_EQ(RasterizeSVGFile(folder.Sub("broken.svg").c_str(), nullptr, 1.0), nullptr);
}

bool IsRsvgMapped()
{
    // RTLD_NOLOAD yields a handle only if the library is already mapped, so asking does not load
    // it. A handle still adds a reference, which dlclose gives back.
    void* library = dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (library != nullptr)
        dlclose(library);
    return library != nullptr;
}

// In a fresh process: librsvg is not mapped until an image needs it, then the first images,
// made on several threads at once, all load.
[[noreturn]] void LoadFirstImagesOnThreadsAndExit()
{
    // With the library already mapped, the first load could no longer be observed.
    if (IsRsvgMapped())
        _exit(2);
    constexpr int kThreads = 4;
    std::atomic<int> waiting{kThreads};
    std::atomic<int> loaded{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            waiting.fetch_sub(1);
            // Spins until all four threads have counted down, so that their first loads overlap.
            while (waiting.load() > 0) {
            }
            // Each thread asks for its own width, 1 to 4, so an image mixed up between threads is
            // not counted.
            const std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(t + 1) +
                                     "\" height=\"2\"><rect width=\"1\" height=\"1\"/></svg>";
            std::unique_ptr<CNanoSVGImage> image(CNanoSVGImage::LoadFromText(text.c_str(), Core::CColor()));
            if (image && image->GetWidth() == t + 1 && image->GetHeight() == 2)
                loaded.fetch_add(1);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // 3 means that some image failed, 4 that all loaded without librsvg being mapped. _exit skips
    // exit handlers and static destructors.
    _exit(loaded.load() != kThreads ? 3 : IsRsvgMapped() ? 0 : 4);
}

TEST(CNanoSVGImageTest, LibraryIsBoundAtTheFirstImageFromAnyThread)
{
    // This style runs the test binary afresh for the child; a plain fork would inherit a library
    // mapped by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoadFirstImagesOnThreadsAndExit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
