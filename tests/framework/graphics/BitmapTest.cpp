/*
 * Tests bitmaps, the PNG reader and writer and a few image functions by storing known pixels and
 * comparing the bytes or 32-bit words that come out. A 32-bit pixel is a word with alpha in the
 * top byte, then red, green and blue, the colours already multiplied by alpha; in memory the bytes
 * run blue, green, red, alpha. Factory functions return raw pointers that the tests own, which is
 * why results go into a unique_ptr.
 */
#include "framework/graphics/CBitmapAdapter.h"
#include "framework/graphics/CCairoBitmap.h"
#include "framework/graphics/CDIBBitmap.h"
#include "framework/graphics/CairoBridge.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/graphics/IRGBPixelAccess.h"
#include "framework/graphics/ISharedImage.h"
#include "framework/graphics/ImageFunctions.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/graphics/PNGFixture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

using namespace Vesk;
using namespace Vesk::Graphics;

namespace {

// Reads a pixel of a 32-bit bitmap. The row length is taken as width * 4, which holds because
// 32-bit rows need no padding. memcpy reads the word without assuming alignment or breaking
// aliasing rules.
std::uint32_t Word(const IBitmap& bitmap, int x, int y)
{
    std::uint32_t word = 0;
    std::memcpy(&word, static_cast<const std::uint8_t*>(bitmap.GetBits()) + (y * bitmap.GetSize().width + x) * 4, 4);
    return word;
}

std::uint32_t Word(const CBitmapContext& context, int x, int y)
{
    std::uint32_t word = 0;
    std::memcpy(&word, context.GetData() + y * context.GetBytesPerRow() + x * 4, 4);
    return word;
}

TEST(BitmapTest, PixelAccessPerDepth)
{
    struct Row {
        int depth;
        Core::CColor set;
        Core::CColor get;
    };
    // 16 bits keep the top five bits of a channel: 255 becomes 31 * 8 = 248. With 8 bits only a
    // grey level is left, and pure red reads back as 63, a quarter of 255 rounded down, in all
    // three channels.
    Row const rows[] = {{32, {10, 20, 30}, {10, 20, 30}},
                        {24, {10, 20, 30}, {10, 20, 30}},
                        {16, {255, 255, 255}, {248, 248, 248}},
                        {8, {255, 0, 0}, {63, 63, 63}}};
    for (const Row& row : rows) {
        CDIBBitmap bitmap(Core::C2DSize(5, 4), row.depth);
        std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
        ASSERT_TRUE(access) << row.depth;
        access->SetPixel(Core::C2DPoint(3, 2), row.set);
        Core::CColor const c = access->GetPixel(Core::C2DPoint(3, 2));
        EXPECT_EQ(c.r, row.get.r) << row.depth;
        EXPECT_EQ(c.g, row.get.g) << row.depth;
        EXPECT_EQ(c.b, row.get.b) << row.depth;
    }
    CDIBBitmap bitmap(Core::C2DSize(2, 1), 32);
    std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    access->SetPixel(Core::C2DPoint(1, 0), Core::CColor(10, 20, 30));
    unsigned char const expected[] = {30, 20, 10, 255};
    EXPECT_EQ(std::memcmp(static_cast<const std::uint8_t*>(bitmap.GetBits()) + 4, expected, 4), 0);
}

TEST(BitmapTest, DepthsAndRowSizes)
{
    CDIBBitmap wide(Core::C2DSize(3, 2), 24);
    EXPECT_EQ(wide.GetBitsPerPixel(), 32);
    CDIBBitmap odd(Core::C2DSize(5, 3), 16);
    // Five 2-byte pixels take 10 bytes, padded to 12 so that rows start on a multiple of 4. Three
    // rows make 36 bytes, and byte 35, the last of the padding, must be cleared as well.
    EXPECT_EQ(odd.GetNativeBitmap()->GetBytesPerRow(), 12);
    std::memset(odd.GetBits(), 0xAB, 36);
    odd.Clear();
    EXPECT_EQ(static_cast<const std::uint8_t*>(odd.GetBits())[35], 0);
    // A bitmap with no area has no memory but keeps its depth, and its calls return null or do
    // nothing instead of failing.
    CDIBBitmap empty(Core::C2DSize(0, 10), 32);
    EXPECT_EQ(empty.GetSize().width, 0);
    EXPECT_EQ(empty.GetBits(), nullptr);
    EXPECT_EQ(empty.CreateSurface(), nullptr);
    EXPECT_EQ(empty.CreatePixelAccess(), nullptr);
    EXPECT_EQ(empty.GetBitsPerPixel(), 32);
    empty.Clear();
    CDIBBitmap huge(Core::C2DSize(1 << 14, 1 << 14), 32);
    EXPECT_EQ(huge.GetBits(), nullptr) << "beyond the pixel cap";
}

TEST(BitmapTest, SetSizeKeepsOrDropsTheContext)
{
    CDIBBitmap bitmap(Core::C2DSize(4, 4), 32);
    std::memset(bitmap.GetBits(), 0x11, 64);
    // Setting the size it already has must keep the memory and its contents; an empty size drops
    // the context.
    bitmap.SetSize(Core::C2DSize(4, 4));
    EXPECT_EQ(static_cast<const std::uint8_t*>(bitmap.GetBits())[0], 0x11);
    bitmap.SetSize(Core::C2DSize(0, 0));
    EXPECT_EQ(bitmap.GetNativeBitmap(), nullptr);
}

TEST(BitmapTest, SharesCountAndKeepTheMemory)
{
    // Made with new so that it can be deleted before the others: the bitmap, the share and the
    // image hold one count each, and the pixels stay until the last is gone.
    auto* bitmap = new CDIBBitmap(Core::C2DSize(4, 4), 32);
    std::unique_ptr<ISharedBitmap> share(bitmap->Share());
    EXPECT_EQ(bitmap->GetRefCount(), 2);
    EXPECT_EQ(share->GetRefCount(), 2);
    std::unique_ptr<ISharedImage> image(bitmap->CreateImage());
    EXPECT_EQ(bitmap->GetRefCount(), 3);
    EXPECT_EQ(image->GetNativeImage()->GetData(), share->GetBits());
    delete bitmap;
    EXPECT_EQ(share->GetRefCount(), 2);
    image.reset();
    EXPECT_EQ(share->GetRefCount(), 1);
    EXPECT_NE(share->GetBits(), nullptr);
}

TEST(BitmapTest, DetachedContextOutlivesTheAdapter)
{
    CBitmapContext* context = nullptr;
    {
        CBitmapAdapter adapter(CBitmapContext::Create(3, 3, 32));
        // Detaching passes ownership to the caller: the adapter's destructor must leave the
        // context alone, and the test deletes it.
        context = adapter.DetachNativeBitmap();
    }
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetWidth(), 3);
    delete context;
}

TEST(BitmapTest, CairoBitmapOfOneBitHasNoPixelAccess)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A1, 8, 8);
    CCairoBitmap bitmap(surface);
    // The test gives up its own reference here, so the bitmap must hold one of its own for the
    // calls below.
    cairo_surface_destroy(surface);
    EXPECT_EQ(bitmap.GetBitsPerPixel(), 1);
    EXPECT_EQ(bitmap.CreatePixelAccess(), nullptr);
    EXPECT_EQ(bitmap.CreateImage(), nullptr);
}

TEST(BitmapTest, GreyContextsReceiveDrawingAsGreyLevels)
{
    CDIBBitmap color(Core::C2DSize(2, 1), 32);
    std::unique_ptr<IRGBPixelAccess> access(color.CreatePixelAccess());
    access->SetPixel(Core::C2DPoint(0, 0), Core::CColor(255, 255, 255));
    access->SetPixel(Core::C2DPoint(1, 0), Core::CColor(0, 255, 0));
    CDIBBitmap grey(Core::C2DSize(2, 1), 8);
    DrawBitmapInto(color, grey);
    EXPECT_EQ(static_cast<const std::uint8_t*>(grey.GetBits())[0], 255);
    // Pure green counts for half: 255 / 2 rounds down to 127.
    EXPECT_EQ(static_cast<const std::uint8_t*>(grey.GetBits())[1], 127);
}

TEST(PNGReaderTest, FixturesDecodeToPremultipliedWords)
{
    TestSupport::CTempFolder folder;
    std::string const rgba = folder.Sub("rgba.png");
    ASSERT_TRUE(TestSupport::WritePNGFixture(rgba, 2, 1, PNG_COLOR_TYPE_RGBA, 8, {{255, 0, 0, 128, 10, 20, 30, 255}}));
    bool transparent = false;
    std::unique_ptr<CBitmapContext> context(ReadPNGFile(rgba.c_str(), transparent));
    ASSERT_TRUE(context);
    // Red 255 at alpha 128 is stored as 255 * 128 / 255 = 128.
    EXPECT_EQ(Word(*context, 0, 0), 128u << 24 | 128u << 16);
    EXPECT_EQ(Word(*context, 1, 0), 0xFF0A141Eu);
    EXPECT_TRUE(transparent);

    std::string const grey16 = folder.Sub("grey16.PNG");
    // PNG stores 16-bit samples high byte first, so 0x80 0x00 becomes 0x80. The upper-case
    // extension must be recognised, and transparent, still true from before, must be set back to
    // false.
    ASSERT_TRUE(TestSupport::WritePNGFixture(grey16, 1, 1, PNG_COLOR_TYPE_GRAY, 16, {{0x80, 0x00}}));
    context.reset(LoadImageFile(grey16.c_str(), transparent));
    ASSERT_TRUE(context);
    EXPECT_EQ(Word(*context, 0, 0), 0xFF808080u);
    EXPECT_FALSE(transparent);

    std::string const palette = folder.Sub("palette.png");
    // The last list holds the alpha of palette entry 0 only; entries past its end are opaque. Blue
    // at alpha 0 therefore becomes the word 0.
    ASSERT_TRUE(TestSupport::WritePNGFixture(palette, 2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}}, {0, 0, 255, 0, 255, 0}, {0}));
    context.reset(ReadPNGFile(palette.c_str(), transparent));
    ASSERT_TRUE(context);
    EXPECT_EQ(Word(*context, 0, 0), 0u);
    EXPECT_EQ(Word(*context, 1, 0), 0xFF00FF00u);
    EXPECT_TRUE(transparent);
}

TEST(PNGReaderTest, HostileFilesAreRefused)
{
    TestSupport::CTempFolder folder;
    std::string const good = folder.Sub("good.png");
    ASSERT_TRUE(TestSupport::WritePNGFixture(good, 4, 4, PNG_COLOR_TYPE_RGB, 8,
                                             std::vector<std::vector<unsigned char>>(4, std::vector<unsigned char>(12, 7))));
    std::string bytes = TestSupport::CTempFolder::ReadFile(good);
    bool transparent = false;
    folder.WriteFile("truncated.png", bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(ReadPNGFile(folder.Sub("truncated.png").c_str(), transparent), nullptr);
    // The header claims 1,000,000 x 1,000,000 pixels (the CRC is not fixed: libpng refuses either way).
    std::string huge = bytes;
    // Width and height start at byte 16, after the 8-byte signature, the chunk length and the
    // chunk name. The explicit length 8 is needed because the literal contains zero bytes.
    huge.replace(16, 8, std::string("\x00\x0F\x42\x40\x00\x0F\x42\x40", 8));
    folder.WriteFile("huge.png", huge);
    EXPECT_EQ(ReadPNGFile(folder.Sub("huge.png").c_str(), transparent), nullptr);
    folder.WriteFile("text.png", "not a png at all");
    EXPECT_EQ(ReadPNGFile(folder.Sub("text.png").c_str(), transparent), nullptr);
    EXPECT_EQ(ReadPNGFile(folder.Sub("missing.png").c_str(), transparent), nullptr);
    EXPECT_EQ(LoadImageFile(folder.Sub("noextension").c_str(), transparent), nullptr);
}

TEST(PNGReaderTest, SaveBitmapAsPNGRoundTrips)
{
    TestSupport::CTempFolder folder;
    CDIBBitmap bitmap(Core::C2DSize(3, 2), 32);
    // No colour exceeds its alpha, as premultiplied words require. PNG holds unmultiplied colours,
    // so saving divides by alpha and reading multiplies again; these words must survive both.
    std::uint32_t const words[] = {0xFF102030u, 0x80400000u, 0u, 0xFFFFFFFFu, 0x40000040u, 0xFF000000u};
    std::memcpy(bitmap.GetBits(), words, sizeof words);
    std::string const path = folder.Sub("round.png");
    ASSERT_TRUE(SaveBitmapAsPNG(bitmap, path.c_str()));
    bool transparent = false;
    std::unique_ptr<CBitmapContext> context(ReadPNGFile(path.c_str(), transparent));
    ASSERT_TRUE(context);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Word(*context, i % 3, i / 3), words[i]) << i;
    EXPECT_TRUE(transparent);
    EXPECT_FALSE(SaveBitmapAsPNG(bitmap, folder.Sub("no/such/folder.png").c_str()));
}

TEST(ImageFunctionsTest, CombineColorAndMaskAndAlphaMask)
{
    CDIBBitmap color(Core::C2DSize(1, 1), 32);
    std::uint32_t const red = 0xFFFF0000u;
    std::memcpy(color.GetBits(), &red, 4);
    CDIBBitmap white(Core::C2DSize(1, 1), 32);
    std::uint32_t const whiteWord = 0xFFFFFFFFu;
    std::memcpy(white.GetBits(), &whiteWord, 4);
    std::unique_ptr<ISharedBitmap> combined(CombineColorAndMask(color, white));
    EXPECT_EQ(Word(*combined, 0, 0), red);
    // black is never written to, so the test relies on a new bitmap starting as zeros.
    CDIBBitmap black(Core::C2DSize(1, 1), 32);
    combined.reset(CombineColorAndMask(color, black));
    EXPECT_EQ(Word(*combined, 0, 0), 0u);
    std::uint32_t const half = 0x80800000u;
    std::memcpy(color.GetBits(), &half, 4);
    std::unique_ptr<ISharedBitmap> alpha(CreateAlphaMask(color));
    EXPECT_EQ(alpha->GetBitsPerPixel(), 8);
    EXPECT_EQ(static_cast<const std::uint8_t*>(alpha->GetBits())[0], 0x80);
}

} // namespace
