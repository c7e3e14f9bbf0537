// The skin's 3D objects through a recording immediate-mode sink: the vertices, colours and
// primitives of the grid, the colour surface and the XY curves, what draws nothing, redraws on
// real changes only, the script object after disconnection; and one surface rendered through
// Mesa's surfaceless EGL context into a viewer's window.
#include "framework/appengine/widgets/C3DColorSurface.h"
#include "framework/appengine/widgets/C3DGLScriptObject.h"
#include "framework/appengine/widgets/C3DGrid.h"
#include "framework/appengine/widgets/C3DXYZCurves.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureSurface.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/graphics/native/CBitmapContext.h"
#include "framework/graphics/opengl/C3DCompositeObject.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/opengl/CGUI3DObjectViewer.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/appengine/CRecordingImmediateGL.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Vesk;
using namespace Vesk::DataModel::GUIWidgets;
using DataModel::Objects::CParamInfo;
using TestSupport::CRecordingGL;

namespace {

using V3 = TestSupport::CRecordingGL::V3;

CParamInfo Axis(double min, double max, double defaultValue)
{
    return CParamInfo(DataModel::Objects::kParamContinuous, "axis", nullptr, nullptr, nullptr, min, max, defaultValue);
}

// a x + b.
class CLine : public virtual Math::IFunction {
public:
    CLine(double a, double b) : m_a(a), m_b(b) {}
    double Evaluate(double x) const override { return m_a * x + m_b; }
    IFunction* Clone() const override { return new CLine(*this); }
    const char* GetTypeId() const override { return nullptr; }
    bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }

private:
    double m_a;
    double m_b;
};

// (x + y) / 2.
class CMean : public virtual Math::IBinaryFunction {
public:
    double Evaluate(double x, double y) const override { return (x + y) / 2.0; }
    IBinaryFunction* Clone() const override { return new CMean(*this); }
    const char* GetTypeId() const override { return nullptr; }
    bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }
};

void ExpectVertex(const V3& actual, const V3& expected, size_t index)
{
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5F) << "vertex " << index << " coordinate " << i;
}

void ExpectVertices(const std::vector<V3>& actual, const std::vector<V3>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ExpectVertex(actual[i], expected[i], i);
}

// Counts the change events of one object.
struct SChanges {
    explicit SChanges(GUI::OpenGL::I3DObject& object) : object(object) { object.GetChangeEvent().AddListenerRef(command); }
    ~SChanges() { object.GetChangeEvent().RemoveListenerRef(command); }
    GUI::OpenGL::I3DObject& object;
    int count = 0;
    TestSupport::CFunctionCommand command{[this] { ++count; }};
};

} // namespace

TEST(C3DGrid, LinesRunFromTheOriginTowardsBothEndsOfEachAxis)
{
    // x: five positions, origin in the middle; y and z: three positions, origin at their start,
    // so they only have lines towards their end.
    const CParamInfo x = Axis(0, 1, 0.5);
    const CParamInfo yz = Axis(0, 1, 0);
    C3DGrid grid;
    CRecordingGL gl;
    grid.SetImmediateGL(&gl);
    grid.GetXConfig().SetParamInfo(x);
    grid.GetXConfig().SetPositionsCount(5);
    grid.GetYConfig().SetParamInfo(yz);
    grid.GetYConfig().SetPositionsCount(3);
    grid.GetZConfig().SetParamInfo(yz);
    grid.GetZConfig().SetPositionsCount(3);
    grid.DrawObject();

    ASSERT_EQ(gl.begins, std::vector<std::uint32_t>{GL_LINES});
    EXPECT_EQ(gl.ends, 1);
    const float grey = 225.0F / 255.0F;
    ASSERT_EQ(gl.colors.size(), 1U);
    EXPECT_EQ(gl.colors[0], (std::array<float, 4>{grey, grey, grey, 1.0F}));
    // Two lines per coordinate: x at 0.5, 0.75, 1, then 0.25, 0; y and z at 0, 0.5, 1.
    ASSERT_EQ(gl.vertices.size(), 4U * (5 + 3 + 3));
    std::vector<float> xs;
    for (size_t i = 0; i < 20; i += 4)
        xs.push_back(gl.vertices[i][0]);
    EXPECT_EQ(xs, (std::vector<float>{0.5F, 0.75F, 1.0F, 0.25F, 0.0F}));
    ExpectVertices({gl.vertices.begin(), gl.vertices.begin() + 4}, {{0.5F, 0, 0}, {0.5F, 1, 0}, {0.5F, 0, 0}, {0.5F, 0, 1}});
    // The first y lines: along x at the z origin, then along z at the x origin.
    ExpectVertices({gl.vertices.begin() + 20, gl.vertices.begin() + 24}, {{0, 0, 0}, {1, 0, 0}, {0.5F, 0, 0}, {0.5F, 0, 1}});
    // The last z line: along x at the y origin, at z = 1.
    ExpectVertices({gl.vertices.end() - 2, gl.vertices.end()}, {{0, 0, 1}, {1, 0, 1}});
}

TEST(C3DGrid, AnAxisOfOnePositionDrawsNothingAndNoCountMeansEleven)
{
    const CParamInfo info = Axis(0, 1, 0);
    C3DGrid grid;
    CRecordingGL gl;
    grid.SetImmediateGL(&gl);
    for (DataModel::Controls::CParamViewerConfig* config : {&grid.GetXConfig(), &grid.GetYConfig(), &grid.GetZConfig()})
        config->SetParamInfo(info);
    grid.DrawObject();
    EXPECT_EQ(gl.vertices.size(), 4U * 3 * 11) << "eleven lines pairs per axis without a count";

    gl = CRecordingGL();
    grid.GetYConfig().SetPositionsCount(1);
    grid.DrawObject();
    EXPECT_TRUE(gl.begins.empty());
    EXPECT_TRUE(gl.vertices.empty());
}

TEST(C3DColorSurface, AnAxisWithoutCountHas128ColumnsOfColouredQuads)
{
    DataModel::Objects::CCaptureSurface surface(new CMean);
    surface.GetInfoRecord().SetXInfo(Axis(0, 1, 0));
    surface.GetInfoRecord().SetYInfo(Axis(0, 1, 0));
    surface.GetInfoRecord().SetZInfo(Axis(0, 1, 0));
    C3DColorSurface object;
    CRecordingGL gl;
    object.SetImmediateGL(&gl);
    object.SetLowColor(0, 0, 255);
    object.GetSurfaceViewer().Connect(surface);
    object.GetSurfaceViewer().GetYViewerConfig().SetPositionsCount(3);
    object.SetOpacity(0.5F);
    object.DrawObject();

    ASSERT_EQ(gl.begins, std::vector<std::uint32_t>{GL_QUADS});
    EXPECT_EQ(gl.ends, 1);
    ASSERT_EQ(gl.polygonModes.size(), 1U);
    EXPECT_EQ(gl.polygonModes[0], (std::array<std::uint32_t, 2>{GL_FRONT_AND_BACK, GL_FILL}));
    // 127 column steps of 1/127 by 2 row steps of 1/2, four corners each.
    ASSERT_EQ(gl.vertices.size(), 4U * 127 * 2);
    const float dx = 1.0F / 127.0F;
    ExpectVertices({gl.vertices.begin(), gl.vertices.begin() + 4},
                   {{0, 0, 0}, {dx, 0, dx / 2}, {dx, 0.5F, (dx + 0.5F) / 2}, {0, 0.5F, 0.25F}});
    // The last column reaches the end of X; the last row the end of Y.
    ExpectVertex(gl.vertices[gl.vertices.size() - 2], {1, 1, 1}, gl.vertices.size() - 2);
    // Blue at 0; at 0.25 the hue is a quarter of the way to white's: (0.25, 1, 1).
    EXPECT_EQ(gl.vertexColors[0], (std::array<float, 4>{0, 0, 1, 0.5F}));
    const std::array<float, 4> quarter = gl.vertexColors[3];
    EXPECT_NEAR(quarter[0], 0.25F, 1e-6F);
    EXPECT_NEAR(quarter[1], 1.0F, 1e-6F);
    EXPECT_NEAR(quarter[2], 1.0F, 1e-6F);
}

TEST(C3DColorSurface, DrawStylesSetThePolygonModeAndASinglePositionDrawsNothing)
{
    const std::pair<std::int32_t, std::uint32_t> cases[] = {{0, GL_POINT}, {1, GL_LINE}, {2, GL_FILL}, {7, GL_FILL}};
    for (const auto& [style, mode] : cases) {
        C3DColorSurface object;
        CRecordingGL gl;
        object.SetImmediateGL(&gl);
        object.SetDrawStyle(style);
        object.DrawObject();
        ASSERT_EQ(gl.polygonModes.size(), 1U) << style;
        EXPECT_EQ(gl.polygonModes[0][1], mode) << style;
    }
    C3DColorSurface object;
    CRecordingGL gl;
    object.SetImmediateGL(&gl);
    object.GetSurfaceViewer().GetXViewerConfig().SetPositionsCount(1);
    object.DrawObject();
    EXPECT_TRUE(gl.begins.empty());
    EXPECT_TRUE(gl.polygonModes.empty());
}

TEST(C3DXYZCurves, SamplesJoinAsSegmentsOverARibbonDownToTheDefaultLine)
{
    // x(t) = t with its default value at 0.25, y(t) = 1 - t with its default at 0.75.
    DataModel::Objects::CCaptureCurve xCurve(new CLine(1, 0));
    xCurve.GetInfoRecord().SetXInfo(Axis(0, 1, 0));
    xCurve.GetInfoRecord().SetYInfo(Axis(0, 1, 0.25));
    DataModel::Objects::CCaptureCurve yCurve(new CLine(-1, 1));
    yCurve.GetInfoRecord().SetXInfo(Axis(0, 1, 0));
    yCurve.GetInfoRecord().SetYInfo(Axis(0, 1, 0.75));
    C3DXYZCurves curves;
    CRecordingGL gl;
    curves.SetImmediateGL(&gl);
    curves.GetXCurveViewer().Connect(xCurve);
    curves.GetYCurveViewer().Connect(yCurve);
    curves.SetColor(255, 0, 51);
    curves.SetOpacity(0.8F);
    curves.SetPositionsCount(3);
    curves.DrawObject();

    EXPECT_EQ(gl.begins, (std::vector<std::uint32_t>{GL_LINES, GL_QUADS}));
    EXPECT_EQ(gl.ends, 2);
    ASSERT_EQ(gl.colors.size(), 2U);
    EXPECT_EQ(gl.colors[0], (std::array<float, 4>{1.0F, 0.0F, 0.2F, 0.8F}));
    EXPECT_EQ(gl.colors[1], (std::array<float, 4>{1.0F, 0.0F, 0.2F, 0.4F}));
    const V3 a{0, 1, 0};
    const V3 b{0.5F, 0.5F, 0.5F};
    const V3 c{1, 0, 1};
    ExpectVertices(gl.vertices,
                   {a, b, b, c, {0.25F, 0.75F, 0}, a, b, {0.25F, 0.75F, 0.5F}, {0.25F, 0.75F, 0.5F}, b, c, {0.25F, 0.75F, 1}});

    gl = CRecordingGL();
    curves.SetPositionsCount(1);
    curves.DrawObject();
    EXPECT_TRUE(gl.begins.empty());
}

TEST(C3DObjects, SettersAndViewersRedrawOnlyOnRealChanges)
{
    C3DXYZCurves curves;
    SChanges curveChanges(curves);
    curves.SetColor(0, 0, 0);
    curves.SetPositionsCount(C3DXYZCurves::kDefaultPositionsCount);
    EXPECT_EQ(curveChanges.count, 0);
    curves.SetColor(1, 2, 3);
    curves.SetPositionsCount(12);
    EXPECT_EQ(curveChanges.count, 2);

    DataModel::Objects::CCaptureSurface surface(new CMean);
    C3DColorSurface object;
    SChanges surfaceChanges(object);
    object.SetDrawStyle(k3DDrawSolid);
    object.SetHighColor(255, 255, 255);
    EXPECT_EQ(surfaceChanges.count, 0);
    object.SetDrawStyle(k3DDrawWireframe);
    object.GetSurfaceViewer().Connect(surface);
    const int afterConnect = surfaceChanges.count;
    EXPECT_GE(afterConnect, 1);
    surface.SetValue(CMean());
    EXPECT_GT(surfaceChanges.count, afterConnect) << "a new surface value redraws";

    // A hidden object stays silent.
    object.SetVisible(false);
    const int hidden = surfaceChanges.count;
    object.SetDrawStyle(k3DDrawPoints);
    EXPECT_EQ(surfaceChanges.count, hidden);
}

TEST(C3DGLScriptObject, RunsItsCommandUntilDisconnectedAndRedrawsOnRequest)
{
    int runs = 0;
    TestSupport::CFunctionCommand render([&runs] { ++runs; });
    C3DGLScriptObject object(&render);
    SChanges changes(object);
    object.DrawObject();
    EXPECT_EQ(runs, 1);
    object.Redraw();
    EXPECT_EQ(changes.count, 1);
    object.Disconnect();
    object.DrawObject();
    EXPECT_EQ(runs, 1);

    C3DGLScriptObject empty(nullptr);
    empty.DrawObject();
}

namespace {

// Renders a red unit square at z = 0, seen from 2 units away, into a viewer's window, and exits
// with 0 when it covers the upper right of the centre and nothing lies below left of it (1 and 2
// name the failed check, with the pixels on stderr).
[[noreturn]] void RenderSurfaceAndExit()
{
    int code = 0;
    {
        GUI::Native::CNativeView content;
        GUI::Native::CNativeWindow window(&content);
        content.SetFrame({0, 0, 200, 150});
        auto* root = new GUI::OpenGL::C3DCompositeObject;
        auto* surface = new C3DColorSurface;
        surface->SetLowColor(255, 0, 0);
        surface->SetHighColor(255, 0, 0);
        root->AddChild(surface, nullptr);
        GUI::OpenGL::CGUI3DObjectViewer viewer(root);
        viewer.SetSize({200, 150});
        viewer.SetDefaultTranslationZ(-2.0F);
        viewer.ResetView();
        if (!viewer.CreateNativeView(&content))
            std::_Exit(3);
        window.DisplayIfNeeded();
        const Graphics::CBitmapContext* backing = window.GetBacking();
        if (backing == nullptr)
            std::_Exit(4);
        const auto pixel = [backing](int x, int y) {
            const auto* row = backing->GetData() + static_cast<size_t>(y) * backing->GetBytesPerRow();
            return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
        };
        std::fprintf(stderr, "object %06x, outside %06x\n", pixel(120, 55), pixel(80, 95));
        code = pixel(120, 55) != 0xFF0000u ? 1 : (pixel(80, 95) != 0u ? 2 : 0);
    }
    // No exit handlers: the leak checker's walk over the threads cannot read Mesa's dynamic thread
    // storage in this process.
    std::_Exit(code);
}

} // namespace

TEST(C3DObjectsRender, ASolidSurfaceRendersWhereItLiesInTheViewer)
{
    // In a child process of its own, so that Mesa's threads and storage stay out of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RenderSurfaceAndExit(), ::testing::ExitedWithCode(0), "");
}
