/*
 * Draws from scripts into bitmaps and compares the resulting pixels, in both calling modes. The
 * fixture registers the graphics interface together with a keep() function; a script draws and
 * passes its bitmap to keep(), and the test then reads the pixels from the kept wrapper after main
 * has ended. Most drawing tests check single pixels or compare two bitmaps byte for byte, and they
 * first make sure that something was painted where two blank bitmaps would also be equal. Text
 * measurements come back through script globals instead, and the file test looks at the bytes on
 * disk.
 */
#include "framework/scripting/ScriptGraphicsAPI.h"
#include "CBareScriptEngine.h"
#include "framework/graphics/CDIBBitmap.h"
#include "framework/graphics/CurrentDrawSurface.h"
#include "framework/scripting/BitmapWrapper.h"
#include "framework/scripting/ScriptAccess.h"
#include "framework/scripting/ScriptGeometry.h"
#include "tests/support/CTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vesk::AngelScriptEngine {
namespace {

using Graphics::IBitmap;
using TestSupport::CBareScriptEngine;

// 32-bit premultiplied ARGB words.
constexpr std::uint32_t kTransparent = 0x00000000;
// With full alpha the premultiplied colour equals the plain one, so opaque results can be compared
// exactly.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// Reads one pixel as a word, with row 0 at the top. The coordinates are not checked and must lie
// inside the bitmap.
std::uint32_t PixelAt(const IBitmap& bitmap, int x, int y)
{
    const Graphics::CBitmapContext& pixels = *bitmap.GetNativeBitmap();
    std::uint32_t word = 0;
    // Rows are stepped by the bitmap's own row length, which may exceed 4 * width. At 160 bytes a
    // row, pixel (10, 15) starts at 15 * 160 + 4 * 10 = 2440. Copying avoids reading the bytes
    // through a pointer of another type.
    std::memcpy(&word, pixels.GetData() + y * pixels.GetBytesPerRow() + 4 * x, sizeof word);
    return word;
}

std::vector<std::uint8_t> AllPixels(const IBitmap& bitmap)
{
    const Graphics::CBitmapContext& pixels = *bitmap.GetNativeBitmap();
    // Covers the whole buffer, including any padding at the row ends, so comparing two results
    // makes sense only for bitmaps of the same size and format.
    return {pixels.GetData(), pixels.GetData() + pixels.GetByteCount()};
}

// Scripts are written in the namespace "Vs::Graphics" and hand bitmaps back through keep().
class ScriptGraphicsAPITest : public ::testing::TestWithParam<EScriptCallingMode> {
protected:
    ScriptGraphicsAPITest()
    {
        // This comes before keep(), whose declaration names the Bitmap type and could not be
        // registered without it.
        RegisterScriptGraphicsAPI(m_script.Get(), GetParam());
        m_script.Get().RegisterGlobalFunction("void keep(Vs::Graphics::Bitmap@ bitmap)", asMETHOD(ScriptGraphicsAPITest, Keep),
                                              asCALL_THISCALL_ASGLOBAL, this);
        m_script.SetNamespace("Vs::Graphics");
    }

    ~ScriptGraphicsAPITest() override
    {
        // Each kept pointer stands for one reference. They are given back in the destructor's
        // body, while m_script and its engine still exist.
        for (BitmapWrapper* bitmap : m_kept)
            bitmap->Release();
    }

    // Takes over the reference the script hands over.
    void Keep(BitmapWrapper* bitmap) { m_kept.push_back(bitmap); }

    // An index past the end throws instead of reading a stray pointer, which matters when a script
    // failed before it reached keep(). The reference is good only as long as the wrapper stays
    // kept.
    const IBitmap& Kept(std::size_t index) const { return m_kept.at(index)->GetBitmap(); }

    // Runs main() with the body, expecting it to finish.
    void RunBody(const std::string& body)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_EQ(m_script.Run("void main() {\n" + body + "\n}"), "") << m_script.GetMessages();
    }

    CBareScriptEngine m_script;
    std::vector<BitmapWrapper*> m_kept;
};

TEST_P(ScriptGraphicsAPITest, BothModesRegisterEveryDeclarationCleanly)
{
    // AngelScript reports bad declarations as messages, so an empty text shows that the
    // constructor's registration went through.
    EXPECT_EQ(m_script.GetMessages(), "");
    EXPECT_EQ(m_script.Get().GetDefaultNamespace(), std::string());
    EXPECT_NE(m_script.Get().GetTypeInfoByDecl("Vs::Graphics::Context"), nullptr);
}

TEST_P(ScriptGraphicsAPITest, BitmapsReportTheirSizeAndNoPixelsGiveNoContext)
{
    // One zero side empties the whole size: 0 x 5 reports 0 x 0. The huge case asks for 2^60
    // pixels, 2^62 bytes at four each, and must also end as an empty bitmap, not as an exception.
    // Each throw makes main fail and with it RunBody.
    RunBody(R"(
        Bitmap@ b = CreateBitmap(30, 20);
        if (b.width != 30 || b.height != 20) throw("size");
        Bitmap@ empty = CreateBitmap(0, 5, k8Bits);
        if (empty.width != 0 || empty.height != 0 || empty.BuildContext() !is null) throw("empty");
        Bitmap@ huge = CreateBitmap(1 << 30, 1 << 30);
        if (huge.width != 0 || huge.BuildContext() !is null) throw("huge");
        if (LoadImageFile("") !is null) throw("load");)");
}

// A wedge in the top-left quarter of user space, rotated about the centre of a 40 x 40 bitmap.
TEST_P(ScriptGraphicsAPITest, RotationReducesAnglesToExactQuarterTurns)
{
    // Each pair differs by whole turns, such as 450 - 360 = 90 and -90 + 360 = 270. Sines and
    // cosines taken from the unreduced angle can differ in their last bits and change the edge
    // pixels, which the byte comparison would show.
    struct Case {
        double angle;
        double same;
    } const cases[] = {{450, 90}, {-90, 270}, {360, 0}, {-180, 180}, {720, 0}};
    for (const Case& c : cases) {
        m_kept.clear();
        const std::string draw = R"(
            Bitmap@ b = CreateBitmap(40, 40);
            Context@ c = b.BuildContext();
            c.transform.Translate(20, 20);
            c.transform.Rotate(ANGLE);
            c.source.SetRGB(1, 0, 0);
            c.path.MoveTo(0, 0); c.path.LineTo(-15, -3); c.path.LineTo(-4, -12); c.path.Close();
            c.FillPath();
            keep(b);)";
        for (const double angle : {c.angle, c.same}) {
            // A fresh copy for each angle, since the replacement uses up the placeholder.
            std::string body = draw;
            body.replace(body.find("ANGLE"), 5, std::to_string(angle));
            RunBody(body);
        }
        ASSERT_EQ(m_kept.size(), 2u);
        const std::vector<std::uint8_t> pixels = AllPixels(Kept(0));
        // Not every byte may be zero; otherwise two blank bitmaps would pass the comparison that
        // follows.
        EXPECT_NE(std::count(pixels.begin(), pixels.end(), 0), static_cast<std::ptrdiff_t>(pixels.size()));
        EXPECT_EQ(pixels, AllPixels(Kept(1))) << c.angle << " against " << c.same;
        // Releases this case's pair; the list is then cleared at the top of the next round or
        // after the loop. Without that clearing the destructor would release the same wrappers a
        // second time.
        for (BitmapWrapper* bitmap : m_kept)
            bitmap->Release();
    }
    m_kept.clear();
}

// A 4 x 4 red bitmap placed with its point (10, 5) on the origin, which is moved to (20, 20).
TEST_P(ScriptGraphicsAPITest, SetBitmapPutsTheBitmapCornerAtMinusXY)
{
    // The selection, then the painting after the script has let the red bitmap go.
    const std::pair<const char*, const char*> selections[] = {
        {"c.source.SetBitmap(red, 10, 5);", "c.Paint();"},
        {"c.mask.SetBitmap(red, 10, 5); c.source.SetRGB(1, 0, 0);", "c.PaintWithMask();"},
    };
    // The script drops its handles to the red bitmap between selecting and painting, so the
    // selected pattern has to keep the pixels alive by itself.
    for (const auto& [selection, paint] : selections) {
        RunBody(std::string(R"(
            Bitmap@ red = CreateBitmap(4, 4);
            Context@ r = red.BuildContext();
            r.source.SetRGB(1, 0, 0); r.Paint();
            Bitmap@ b = CreateBitmap(40, 40);
            Context@ c = b.BuildContext();
            c.transform.Translate(20, 20);
            )") +
                selection + "\n@red = null; @r = null;\n" + paint + "\nkeep(b);");
        // The list grows by one bitmap per round, so the newest is the last.
        const IBitmap& target = Kept(m_kept.size() - 1);
        SCOPED_TRACE(selection);
        // The corner lands at (20 - 10, 20 - 5) = (10, 15), and four pixels each way cover x 10 to
        // 13 and y 15 to 18. The first two points are opposite corners of that square; the other
        // three lie one pixel outside it.
        EXPECT_EQ(PixelAt(target, 10, 15), kRed);
        EXPECT_EQ(PixelAt(target, 13, 18), kRed);
        EXPECT_EQ(PixelAt(target, 9, 15), kTransparent);
        EXPECT_EQ(PixelAt(target, 14, 18), kTransparent);
        EXPECT_EQ(PixelAt(target, 10, 19), kTransparent);
    }
}

TEST_P(ScriptGraphicsAPITest, PaintWithMaskWithoutAMaskPaintsLikePaint)
{
    RunBody(R"(
        for (int i = 0; i < 2; ++i) {
            Bitmap@ b = CreateBitmap(8, 8);
            Context@ c = b.BuildContext();
            c.source.SetRGBA(0, 1, 0, 0.5);
            if (i == 0) c.Paint(); else c.PaintWithMask();
            keep(b);
        })");
    // Guards the comparison below, which two unpainted bitmaps would satisfy as well.
    EXPECT_NE(PixelAt(Kept(0), 3, 3), kTransparent);
    EXPECT_EQ(AllPixels(Kept(0)), AllPixels(Kept(1)));
}

TEST_P(ScriptGraphicsAPITest, GradientPatternsDrawFromTheirColourStops)
{
    RunBody(R"(
        Bitmap@ b = CreateBitmap(20, 4);
        Context@ c = b.BuildContext();
        GradientDrawPattern@ g = c.patterns.NewLinearGradient(0, 0, 20, 0);
        g.AddColorStopRGB(0, 1, 0, 0);
        g.AddColorStopRGBA(1, 0, 0, 1, 1);
        g.SetExtend(kExtendPad);
        g.SelectAsSource();
        c.path.Rectangle(0, 0, 20, 4);
        c.FillPath();
        DrawPattern@ blue = c.patterns.NewRGB(0, 0, 1);
        blue.SelectAsSource();
        c.path.Clear(); c.path.Rectangle(0, 3, 20, 1); c.FillPath();
        keep(b);)");
    const std::uint32_t left = PixelAt(Kept(0), 0, 0);
    const std::uint32_t right = PixelAt(Kept(0), 19, 0);
    // Pixel 0 has its centre at 0.5 of 20, about 2.5% along the gradient, so red is still near 249
    // and above the limit of 224. The last pixel mirrors this for blue; the margin leaves room for
    // rounding.
    EXPECT_GT((left >> 16) & 0xFF, 0xE0u);
    EXPECT_GT(right & 0xFF, 0xE0u);
    // At x = 5 the gradient is still mostly red, so pure blue here must come from the second
    // pattern.
    EXPECT_EQ(PixelAt(Kept(0), 5, 3), kBlue);
}

TEST_P(ScriptGraphicsAPITest, TextExtentModesDifferOnlyInTheVerticalPart)
{
    // The results are globals because main's locals are gone when it returns. The second
    // GetTextExtents call leaves out the mode and so measures with the default one.
    const std::string result =
        m_script.Run("Rectangle tight; Rectangle line; XYCoordinates size;\nvoid main() {\n"
                     "Context@ c = CreateBitmap(8, 8).BuildContext();\n"
                     "c.font.SelectFontFace(\"sans\", kFontSlantNormal, kFontWeightBold); c.font.SetFontSize(20);\n"
                     "tight = c.font.GetTextExtents(\"Ag\", kTextBoundaries);\n"
                     "line = c.font.GetTextExtents(\"Ag\");\n"
                     "size = c.font.GetTextSize(\"Ag\");\n}");
    ASSERT_EQ(result, "") << m_script.GetMessages();
    const auto& tight = *static_cast<const ScriptRectangle*>(m_script.GetGlobal("tight"));
    const auto& line = *static_cast<const ScriptRectangle*>(m_script.GetGlobal("line"));
    const auto& size = *static_cast<const XYCoordinates*>(m_script.GetGlobal("size"));
    // A real width is required first, as empty measurements would make the equalities below hold
    // trivially.
    EXPECT_GT(tight.size.x, 0);
    EXPECT_EQ(tight.origin.x, line.origin.x);
    EXPECT_EQ(tight.size.x, line.size.x);
    EXPECT_NE(tight.origin.y, line.origin.y);
    EXPECT_NE(tight.size.y, line.size.y);
    EXPECT_EQ(size.x, line.size.x);
    EXPECT_EQ(size.y, line.size.y);
}

TEST_P(ScriptGraphicsAPITest, SaveImageFileWritesPngWhateverTheExtensionOnlyWithFileAccess)
{
    TestSupport::CTempFolder folder;
    // Images are decoded by their extension: the PNG data of "x.jpg" is not read back.
    const auto saveAndLoad = [](const std::string& path, bool readable) {
        // The path is pasted into a script string without escaping, so it must hold no quotes or
        // backslashes. readable states whether loading the written file should give a bitmap.
        return "void main() {\n"
               "Bitmap@ b = CreateBitmap(6, 3);\n"
               "if (!SaveImageFile(b, \"" +
               path +
               "\")) throw(\"not written\");\n"
               "Bitmap@ back = LoadImageFile(\"" +
               path +
               "\");\n"
               "if ((back !is null) != " +
               std::string(readable ? "true" : "false") +
               ") throw(\"read\");\n"
               "if (back !is null && (back.width != 6 || back.height != 3)) throw(\"wrong size\");\n}";
    };
    const std::string jpg = folder.Sub("x.jpg");

    // The run stops at SaveImageFile, and the empty read shows that no data was left behind.
    EXPECT_EQ(m_script.Run(saveAndLoad(jpg, false)), kFileAccessRefusedText);
    EXPECT_EQ(TestSupport::CTempFolder::ReadFile(jpg), "");

    SetFileAccessAllowed(m_script.Get(), true);
    // The same script is run again once access is allowed, so the permission has to be looked up
    // when the function is called and not fixed when the script is built.
    EXPECT_EQ(m_script.RunAgain(), "");
    // The first eight bytes are the PNG signature, although the name ends in .jpg. The explicit
    // length sets how many bytes are compared.
    EXPECT_EQ(TestSupport::CTempFolder::ReadFile(jpg).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(m_script.Run(saveAndLoad(folder.Sub("x.png"), true)), "");
}

INSTANTIATE_TEST_SUITE_P(CallingModes, ScriptGraphicsAPITest,
                         ::testing::Values(EScriptCallingMode::kNative, EScriptCallingMode::kGeneric),
                         [](const ::testing::TestParamInfo<EScriptCallingMode>& info) {
                             return info.param == EScriptCallingMode::kNative ? "Native" : "Generic";
                         });

} // namespace
} // namespace Vesk::AngelScriptEngine
