// The native OpenGL context: pixel-format fallback, the buffer size cap, and the copy into a
// window's backing image cut to both images.
#include "framework/gui/native/CNativeGLContext.h"
#include "framework/graphics/native/CBitmapContext.h"
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <memory>

using namespace Vesk;
using Vesk::GUI::Native::CNativeGLContext;

namespace {

uint32_t PixelOf(const Graphics::CBitmapContext& backing, int x, int y)
{
    const auto* row = backing.GetData() + static_cast<size_t>(y) * backing.GetBytesPerRow();
    return reinterpret_cast<const uint32_t*>(row)[x];
}

TEST(CNativeGLContextTest, OpensWithThePlainFormatWhenNoMultisampledOneExists)
{
    const int choices[] = {64, 48, 0};
    std::unique_ptr<CNativeGLContext> context = CNativeGLContext::Create(choices);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetSamples(), 0);
    EXPECT_TRUE(context->MakeCurrent());
    CNativeGLContext::ClearCurrent();
    const int impossible[] = {64};
    EXPECT_EQ(CNativeGLContext::Create(impossible), nullptr);
}

TEST(CNativeGLContextTest, RefusesBuffersAboveTheCap)
{
    std::unique_ptr<CNativeGLContext> context = CNativeGLContext::Create();
    ASSERT_NE(context, nullptr);
    EXPECT_FALSE(context->SetSize(CNativeGLContext::kMaxBufferSide + 1, 10));
    EXPECT_TRUE(context->SetSize(30, 20));
    EXPECT_EQ(context->GetWidth(), 30);
    EXPECT_EQ(context->GetHeight(), 20);
}

TEST(CNativeGLContextTest, CopyIsCutToTheBufferAndTheBackingImage)
{
    std::unique_ptr<CNativeGLContext> context = CNativeGLContext::Create();
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->SetSize(10, 10));
    ASSERT_TRUE(context->MakeCurrent());
    glClearColor(1.0F, 0.0F, 0.0F, 0.0F);
    glClear(GL_COLOR_BUFFER_BIT);
    struct Case {
        int x, y, width, height, destX, destY;
        int insideX, insideY;   // a backing pixel that gets red
        int outsideX, outsideY; // one that keeps its blue
    };
    const Case cases[] = {
        {0, 0, 10, 10, 4, 4, 7, 7, 3, 3},   // runs off the backing's right and bottom
        {0, 0, 10, 10, -5, -5, 0, 0, 5, 5}, // starts above and left of it
        {-3, -3, 20, 20, 0, 0, 3, 3, 2, 2}, // asks for more than the buffer holds
        {8, 8, 5, 5, 1, 1, 2, 2, 3, 3},     // only 2 x 2 of the buffer are there
    };
    for (const Case& c : cases) {
        std::unique_ptr<Graphics::CBitmapContext> backing{Graphics::CBitmapContext::Create(8, 8, 32)};
        ASSERT_NE(backing, nullptr);
        auto* words = reinterpret_cast<uint32_t*>(backing->GetData());
        std::fill(words, words + 8 * 8, 0xFF0000FFu);
        context->CopyTo(*backing, c.x, c.y, c.width, c.height, c.destX, c.destY);
        EXPECT_EQ(PixelOf(*backing, c.insideX, c.insideY), 0xFFFF0000u) << c.destX << "," << c.destY;
        EXPECT_EQ(PixelOf(*backing, c.outsideX, c.outsideY), 0xFF0000FFu) << c.destX << "," << c.destY;
    }
    CNativeGLContext::ClearCurrent();
}

} // namespace
