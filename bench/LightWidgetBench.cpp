// Light widget hit testing: 10,000 points searched in a nested tree of 1,000 light widgets
// (10 columns of 9 groups of 10 tiles), against a plain loop over the same 1,000 rectangles
// (topmost first, first hit wins) in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/core/C2DRectangle.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/light/LightWidgetSearch.h"
#include "tests/support/gui/CTestLightWidget.h"

using namespace Vesk;
using TestSupport::CTestLightWidget;

namespace {

constexpr int kPoints = 10000;

// The tree, hosted by an adapter without a view, and every widget's rectangle in host coordinates.
class CForest {
public:
    CForest()
    {
        m_root = std::make_unique<CTestLightWidget>(Core::C2DSize{1000, 1000});
        for (int column = 0; column < 10; ++column) {
            auto* group = Add(*m_root, {column * 100, 0}, {100, 1000}, {column * 100, 0});
            for (int row = 0; row < 9; ++row) {
                const Core::C2DPoint at{0, row * 111};
                auto* tiles = Add(*group, at, {100, 110}, {column * 100, at.y});
                for (int k = 0; k < 10; ++k)
                    (void)Add(*tiles, {(k % 5) * 20, (k / 5) * 55}, {19, 54}, {column * 100 + (k % 5) * 20, at.y + (k / 5) * 55});
            }
        }
        m_adapter = std::make_unique<GUI::CLightWidgetAdapter>(m_root.get(), 0);
        uint32_t seed = 12345;
        for (int i = 0; i < kPoints; ++i) {
            seed = seed * 1664525U + 1013904223U;
            const auto x = static_cast<int32_t>((seed >> 8) % 1000);
            seed = seed * 1664525U + 1013904223U;
            const auto y = static_cast<int32_t>((seed >> 8) % 1000);
            m_points.push_back({x, y});
        }
    }
    ~CForest()
    {
        m_adapter.reset();
        for (auto it = m_widgets.rbegin(); it != m_widgets.rend(); ++it)
            (*it)->RemoveAllChildren();
        m_root->RemoveAllChildren();
    }

    // As the adapter holds it: the light widget base, known without a cast.
    GUI::CLightWidget& Root() { return *m_root; }
    const std::vector<Core::C2DPoint>& Points() const { return m_points; }
    // Topmost (last added) first.
    const std::vector<Core::C2DRectangle>& Rectangles() const { return m_rects; }

private:
    CTestLightWidget* Add(GUI::ILightWidget& parent, Core::C2DPoint position, Core::C2DSize size, Core::C2DPoint inHost)
    {
        auto widget = std::make_unique<CTestLightWidget>(size);
        (void)widget->SetPosition(position);
        parent.AddChild(widget.get(), 0, nullptr);
        m_rects.insert(m_rects.begin(), Core::C2DRectangle(inHost, size));
        m_widgets.push_back(std::move(widget));
        return m_widgets.back().get();
    }

    std::unique_ptr<CTestLightWidget> m_root;
    std::vector<std::unique_ptr<CTestLightWidget>> m_widgets;
    std::unique_ptr<GUI::CLightWidgetAdapter> m_adapter;
    std::vector<Core::C2DPoint> m_points;
    std::vector<Core::C2DRectangle> m_rects;
};

CForest& Forest()
{
    static CForest forest;
    return forest;
}

void BM_LightWidgetSearch(benchmark::State& state)
{
    CForest& forest = Forest();
    for (auto _ : state) {
        int found = 0;
        for (const Core::C2DPoint& point : forest.Points())
            found += GUI::FindMouseTarget(forest.Root(), point) != nullptr ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// The reference: every rectangle tried in turn, with the search's strict bounds.
void BM_PlainRectangleLoop(benchmark::State& state)
{
    CForest& forest = Forest();
    const std::vector<Core::C2DRectangle>& rects = forest.Rectangles();
    for (auto _ : state) {
        int found = 0;
        for (const Core::C2DPoint& p : forest.Points()) {
            for (const Core::C2DRectangle& r : rects) {
                if (r.x < p.x && p.x < r.x + r.width && r.y < p.y && p.y < r.y + r.height) {
                    ++found;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

} // namespace

BENCHMARK(BM_LightWidgetSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainRectangleLoop)->Unit(benchmark::kMicrosecond);
