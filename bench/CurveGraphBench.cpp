// A curve graph 1,000 pixels wide with four curves in high-density mode (2,500 samples each, so
// one vertical segment per pixel column), drawn through the curve graph widgets, against the
// reference in the same run: the same four polylines (precomputed) stroked with direct cairo
// calls in the same space, width and anti-alias mode.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cairo.h>
#include <memory>
#include <vector>

#include "framework/appengine/widgets/CGUICurveViewer.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TFunction.h"
#include "tests/support/graphics/CPixelSurface.h"

using namespace Vesk;
using DataModel::Objects::CParamInfo;

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 200;
constexpr int kCurves = 4;
constexpr float kSampleRate = 2.5f;

// Four sines of different lengths over their x axes, each in its own viewer.
struct SGraphs {
    SGraphs()
    {
        for (int i = 0; i < kCurves; ++i) {
            auto& curve = curves.emplace_back(
                std::make_unique<DataModel::Objects::CCaptureCurve>(new Math::TFunction<&Math::FunctionsLibrary::Sin>()));
            curve->GetInfoRecord().SetXInfo(
                CParamInfo(DataModel::Objects::kParamContinuous, "x", nullptr, nullptr, nullptr, 0.0, 40.0 * (i + 1)));
            curve->GetInfoRecord().SetYInfo(
                CParamInfo(DataModel::Objects::kParamContinuous, "y", nullptr, nullptr, nullptr, -1.0, 1.0));
            auto& graph = graphs.emplace_back(std::make_unique<DataModel::GUIWidgets::CGUICurveViewer>());
            graph->Connect(curve.get());
            DataModel::GUIWidgets::CCurveGraphics& drawer = graph->GetGraphics();
            drawer.SetSize({kWidth, kHeight});
            drawer.SetSampleRate(kSampleRate);
            drawer.SetHighDensityMode(true);
            drawer.SetAntiAlias(true);
            drawer.SetColor({static_cast<std::uint8_t>(60 * i), 0, 200});
        }
    }
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureCurve>> curves;
    std::vector<std::unique_ptr<DataModel::GUIWidgets::CGUICurveViewer>> graphs;
};

// Pixels with ink after a draw: both runs must draw the same picture to compare.
double InkedPixels(cairo_surface_t* image)
{
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    int inked = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            inked += data[y * stride + x * 4 + 3] != 0 ? 1 : 0;
    return inked;
}

void Clear(cairo_surface_t* image)
{
    cairo_t* cr = cairo_create(image);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
}

void CurveGraph(benchmark::State& state)
{
    SGraphs graphs;
    TestSupport::CPixelSurface pixels(kWidth, kHeight, 1.0);
    for (auto _ : state) {
        Clear(pixels.Image());
        for (auto& graph : graphs.graphs)
            graph->GetGraphics().Draw(pixels.Surface());
        cairo_surface_flush(pixels.Image());
    }
    state.SetItemsProcessed(state.iterations() * kCurves);
    state.counters["inked"] = InkedPixels(pixels.Image());
}

// The zig-zag of one curve as the graph reduces it: per pixel column its lowest and highest
// value, alternately low-high and high-low.
std::vector<std::pair<double, double>> Polyline(const DataModel::GUIWidgets::CGUICurveViewer& graph)
{
    const int count = static_cast<int>(kWidth * kSampleRate + 0.5f);
    const double step = 1.0 / kSampleRate;
    std::vector<double> low(kWidth, 1e9);
    std::vector<double> high(kWidth, -1e9);
    for (int i = 0; i < count; ++i) {
        const double x = i * step;
        const double y = graph.GetYPositionAt(false, x / (kWidth - 1)) * (kHeight - 1);
        const int column = std::min(static_cast<int>(x), kWidth - 1);
        low[column] = std::min(low[column], y);
        high[column] = std::max(high[column], y);
    }
    std::vector<std::pair<double, double>> points;
    for (int column = 0; column < kWidth; ++column) {
        const bool even = column % 2 == 0;
        points.emplace_back(column, even ? low[column] : high[column]);
        points.emplace_back(column, even ? high[column] : low[column]);
    }
    return points;
}

void CurveGraphCairoReference(benchmark::State& state)
{
    SGraphs graphs;
    std::vector<std::vector<std::pair<double, double>>> polylines;
    for (auto& graph : graphs.graphs)
        polylines.push_back(Polyline(*graph));
    TestSupport::CPixelSurface pixels(kWidth, kHeight, 1.0);
    for (auto _ : state) {
        Clear(pixels.Image());
        cairo_t* cr = cairo_create(pixels.Image());
        for (int i = 0; i < kCurves; ++i) {
            cairo_save(cr);
            cairo_set_source_rgb(cr, 60 * i / 255.0, 0, 200 / 255.0);
            cairo_set_line_width(cr, 1.0);
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
            cairo_translate(cr, 0, kHeight);
            cairo_scale(cr, 1, -1);
            cairo_translate(cr, 0.5, 0.5);
            cairo_new_path(cr);
            const auto& points = polylines[i];
            cairo_move_to(cr, points[0].first, points[0].second);
            for (std::size_t p = 1; p < points.size(); ++p)
                cairo_line_to(cr, points[p].first, points[p].second);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(pixels.Image());
    }
    state.SetItemsProcessed(state.iterations() * kCurves);
    state.counters["inked"] = InkedPixels(pixels.Image());
}

} // namespace

BENCHMARK(CurveGraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(CurveGraphCairoReference)->Unit(benchmark::kMicrosecond);
