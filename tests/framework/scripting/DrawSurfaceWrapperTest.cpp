/*
 * Runs drawing scripts through the registered graphics API while the C++ side sets and clears the
 * current draw surface, which plays the part of a render. The scripts keep contexts and patterns
 * in global handles, so a later RunFunction call uses objects obtained in an earlier run. Bytes
 * copied from the bitmap before and after show whether such a stale object still drew. An empty
 * string from Run or RunFunction is the expected outcome, and the scripts throw when a check of
 * their own fails.
 */
#include "CBareScriptEngine.h"
#include "framework/graphics/CDIBBitmap.h"
#include "framework/graphics/CurrentDrawSurface.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/scripting/ScriptGraphicsAPI.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vesk::AngelScriptEngine {
namespace {

using TestSupport::CBareScriptEngine;

// A canvas stand-in: a bitmap and a surface over it that can be made current, as a canvas does
// around its render script.
struct Canvas {
    Canvas() : bitmap(Core::C2DSize(8, 8), 32), surface(bitmap.CreateSurface()) {}

    // Returns a copy, so an earlier result stays a fixed snapshot to compare with while drawing
    // goes on.
    std::vector<std::uint8_t> Pixels() const
    {
        const Graphics::CBitmapContext& pixels = *bitmap.GetNativeBitmap();
        return {pixels.GetData(), pixels.GetData() + pixels.GetByteCount()};
    }

    // Declared before surface, which is created from it: members are built in this order and
    // destroyed in reverse, so the surface goes before its bitmap.
    Graphics::CDIBBitmap bitmap;
    std::unique_ptr<Graphics::IDrawSurface> surface;
};

// Everything a script can do with a context and a pattern; none of it may reach a surface that is
// gone or no longer current.
constexpr const char* kUseEverything = R"(
    void useEverything() {
        kept.Paint(); kept.PaintWithAlpha(0.5); kept.PaintWithMask();
        kept.source.SetRGB(0, 1, 0); kept.source.SetRGBA(0, 1, 0, 1); kept.source.SetBitmap(CreateBitmap(2, 2));
        kept.mask.SetRGB(0, 1, 0); kept.mask.SetBitmap(CreateBitmap(2, 2));
        kept.settings.lineWidth = 3; kept.settings.blendMode = kDrawOpXor;
        kept.path.MoveTo(1, 1); kept.path.LineTo(5, 5); kept.path.Arc(3, 3, 2, 0, 90); kept.path.Text("x");
        kept.path.Rectangle(0, 0, 8, 8); kept.path.Close();
        kept.transform.Rotate(45); kept.transform.Scale(2, 2); kept.transform.Translate(1, 1);
        kept.font.SelectFontFace("sans"); kept.font.SetFontSize(3);
        if (kept.font.GetTextExtents("x").size.x != 0) throw("measured");
        kept.StrokePath(); kept.FillPath(); kept.ClipWithPath();
        kept.SaveState(); kept.RestoreState(); kept.WriteText("x");
        if (kept.patterns.NewRGB(1, 1, 1) !is null || kept.patterns.NewLinearGradient(0, 0, 1, 1) !is null)
            throw("pattern made");
        if (pattern !is null) {
            pattern.SetExtend(kExtendRepeat); pattern.SetFilter(kFilterFast);
            pattern.SelectAsSource(); pattern.SelectAsMask();
            gradient.AddColorStopRGB(0, 1, 1, 1); gradient.SelectAsSource();
        }
        kept.Paint();
    })";

class DrawSurfaceWrapperTest : public ::testing::Test {
protected:
    DrawSurfaceWrapperTest()
    {
        RegisterScriptGraphicsAPI(m_script.Get(), EScriptCallingMode::kNative);
        m_script.SetNamespace("Vs::Graphics");
    }

    // The current surface is state outside the fixture. Clearing it here also covers a test that
    // an ASSERT ended early, so the next test does not start with a pointer to a destroyed canvas
    // surface.
    ~DrawSurfaceWrapperTest() override { Graphics::SetCurrentDrawSurface(nullptr); }

    CBareScriptEngine m_script;
};

// One set of script handles is used in turn with no current surface, with the old surface current
// again, with that surface deleted, and with another surface current.
TEST_F(DrawSurfaceWrapperTest, ACurrentContextDrawsOnlyDuringTheRenderItCameFrom)
{
    auto first = std::make_unique<Canvas>();
    Graphics::SetCurrentDrawSurface(first->surface.get());
    // The two script parts form one module, so useEverything sees the globals that main fills
    // here. An ASSERT, because the later steps mean little without a context, a pattern and a
    // gradient obtained during the render.
    ASSERT_EQ(m_script.Run(std::string(R"(
        Context@ kept; DrawPattern@ pattern; GradientDrawPattern@ gradient;
        void main() {
            @kept = GetCurrentContext();
            kept.source.SetRGB(1, 0, 0); kept.path.Rectangle(0, 0, 4, 4); kept.FillPath();
            @pattern = kept.patterns.NewRGB(0, 0, 1);
            @gradient = kept.patterns.NewRadialGradient(4, 4, 0, 4, 4, 4);
            if (pattern is null || gradient is null) throw("no pattern");
        })") + kUseEverything),
              "")
        << m_script.GetMessages();
    Graphics::SetCurrentDrawSurface(nullptr);
    const std::vector<std::uint8_t> drawn = first->Pixels();
    // Shows that main really drew; otherwise the equalities below would also hold for a context
    // that never worked.
    EXPECT_NE(drawn, std::vector<std::uint8_t>(drawn.size(), 0));

    // After the render: nothing reaches the surface, not in a later render on it either, and not
    // once it is deleted.
    EXPECT_EQ(m_script.RunFunction("void useEverything()"), "");
    EXPECT_EQ(first->Pixels(), drawn);
    // The same surface pointer is current again, yet the kept context must stay inert: matching
    // the surface alone is not enough to revive it.
    Graphics::SetCurrentDrawSurface(first->surface.get());
    EXPECT_EQ(m_script.RunFunction("void useEverything()"), "");
    Graphics::SetCurrentDrawSurface(nullptr);
    EXPECT_EQ(first->Pixels(), drawn);
    // Deletes the surface but leaves the bitmap. The outcome of the next call is what counts here,
    // since the stale objects must not touch the deleted surface.
    first->surface.reset();
    EXPECT_EQ(m_script.RunFunction("void useEverything()"), "");

    // A later render on another surface is not reached either.
    Canvas second;
    Graphics::SetCurrentDrawSurface(second.surface.get());
    EXPECT_EQ(m_script.RunFunction("void useEverything()"), "");
    EXPECT_EQ(second.Pixels(), std::vector<std::uint8_t>(second.Pixels().size(), 0));
}

TEST_F(DrawSurfaceWrapperTest, OutsideEveryRenderTheCurrentContextDoesNothing)
{
    // With no current surface GetCurrentContext still has to give a context, one whose calls have
    // no effect. pattern and gradient stay null, so useEverything skips its pattern block.
    EXPECT_EQ(m_script.Run(std::string(R"(
        Context@ kept; DrawPattern@ pattern; GradientDrawPattern@ gradient;
        void main() {
            @kept = GetCurrentContext();
            if (kept is null) throw("no context");
            useEverything();
        })") + kUseEverything),
              "")
        << m_script.GetMessages();
}

// The script lets go of bitmaps and contexts while what was made of them still draws.
TEST_F(DrawSurfaceWrapperTest, PixelsAndSurfacesLiveAsLongAsWhatDrawsWithThem)
{
    // stroke nulls the caller's handle through holder while path is still in use, so the path
    // itself has to keep its surface usable for LineTo. The next statement draws on a path whose
    // bitmap and context were temporaries. In the inner block b and own go out of scope before
    // pattern is selected, so the pattern cannot depend on those handles either.
    EXPECT_EQ(m_script.Run(R"(
        DrawPattern@ pattern;
        void stroke(DrawPath& path, Context@& holder) { @holder = null; path.LineTo(3, 3); }
        void main() {
            Context@ c = CreateBitmap(8, 8).BuildContext();
            c.source.SetRGB(1, 0, 0);
            c.Paint();
            c.path.MoveTo(0, 0);
            stroke(c.path, c);
            CreateBitmap(4, 4).BuildContext().path.MoveTo(1, 1);
            {
                Bitmap@ b = CreateBitmap(4, 4);
                Context@ own = b.BuildContext();
                @pattern = own.patterns.NewRGB(1, 0, 0);
            }
            pattern.SelectAsSource();
            pattern.SetExtend(kExtendPad);
        })"),
              "")
        << m_script.GetMessages();
}

} // namespace
} // namespace Vesk::AngelScriptEngine
