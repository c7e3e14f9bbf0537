// The 3D object viewer drawing a 100,000-triangle object into an 800 x 600 window offscreen with
// Mesa's software renderer: one frame is the whole repaint (camera, scene, read-back into the
// window's image). The reference, in the same context and run: clearing the buffers and drawing
// the same triangles with one bare glDrawArrays, finished. Both report frames per second.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <cmath>
#include <memory>
#include <vector>

#include "framework/graphics/opengl/C3DCompositeObject.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/opengl/CGUI3DObjectViewer.h"
#include "tests/support/gui/CTestMeshObject.h"

using namespace Vesk;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// 250 x 200 quads of two triangles: 100,000 triangles over a gently waved surface.
constexpr int kColumns = 250;
constexpr int kRows = 200;

std::vector<float> WavedSurface()
{
    std::vector<float> corners;
    corners.reserve(static_cast<size_t>(kColumns) * kRows * 18);
    const auto point = [&corners](int column, int row) {
        const float x = -1.0F + 2.0F * static_cast<float>(column) / kColumns;
        const float y = -0.75F + 1.5F * static_cast<float>(row) / kRows;
        corners.insert(corners.end(), {x, y, 0.1F * std::sin(6.0F * x) * std::cos(6.0F * y)});
    };
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            point(column, row);
            point(column + 1, row);
            point(column + 1, row + 1);
            point(column, row);
            point(column + 1, row + 1);
            point(column, row + 1);
        }
    }
    return corners;
}

class CScene {
public:
    CScene() : m_window(&m_content)
    {
        m_content.SetFrame({0, 0, kWidth, kHeight});
        auto* root = new GUI::OpenGL::C3DCompositeObject;
        m_mesh = new TestSupport::CTestMeshObject(WavedSurface(), 0.2F, 0.6F, 1.0F);
        root->AddChild(m_mesh, nullptr);
        m_viewer = std::make_unique<GUI::OpenGL::CGUI3DObjectViewer>(root);
        m_viewer->SetSize({kWidth, kHeight});
        m_viewer->SetDefaultTranslationZ(-2.0F);
        m_viewer->SetDefaultRotationX(20.0F);
        m_viewer->ResetView();
        m_ready = m_viewer->CreateNativeView(&m_content);
    }
    [[nodiscard]] bool IsReady() const { return m_ready; }
    void Repaint()
    {
        m_viewer->InvalidateAll();
        benchmark::DoNotOptimize(m_window.DisplayIfNeeded());
    }
    void BareDraw()
    {
        (void)m_viewer->MakeCurrent();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The viewer's camera, so that both cover the same pixels.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.0F, 0.0F, -2.0F);
        glRotatef(-20.0F, 1.0F, 0.0F, 0.0F);
        glColor4f(0.2F, 0.6F, 1.0F, 1.0F);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m_mesh->GetCorners().data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_mesh->GetCorners().size() / 3));
        glDisableClientState(GL_VERTEX_ARRAY);
        glFinish();
        GUI::OpenGL::COpenGLWidgetBase::ClearCurrent();
    }

private:
    GUI::Native::CNativeView m_content;
    GUI::Native::CNativeWindow m_window;
    TestSupport::CTestMeshObject* m_mesh = nullptr;
    std::unique_ptr<GUI::OpenGL::CGUI3DObjectViewer> m_viewer;
    bool m_ready = false;
};

template <void (CScene::*Frame)()>
void RunFrames(benchmark::State& state)
{
    CScene scene;
    if (!scene.IsReady()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    (scene.*Frame)();
    for (auto _ : state)
        (scene.*Frame)();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ViewerFrame100kTriangles(benchmark::State& state)
{
    RunFrames<&CScene::Repaint>(state);
}
void BM_BareDrawArrays100kTriangles(benchmark::State& state)
{
    RunFrames<&CScene::BareDraw>(state);
}

} // namespace

BENCHMARK(BM_ViewerFrame100kTriangles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareDrawArrays100kTriangles)->Unit(benchmark::kMillisecond)->UseRealTime();
