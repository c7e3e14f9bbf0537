// Layout speed: a full layout of a 500-cell table (50 rows of 10) and of a nested group of 1,000
// cells (a column of 10 rows of 10 columns of 10 cells), each against its reference, a plain loop
// that assigns the same number of rectangles. Each iteration changes the root's margin, so every
// cell is sized and moved again. The ratio to compare: Layout*/n against ReferenceRectangles/n.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/core/core/C2DRectangle.h"
#include "framework/gui/layout/CTableLayoutCell.h"
#include "tests/support/gui/LayoutTestCells.h"

using namespace Vesk;
using namespace Vesk::Layout;

namespace {

std::unique_ptr<CTableLayoutCell> MakeTable(int rows, int columns)
{
    auto table = std::make_unique<CTableLayoutCell>(0, 0, 4, 4, 2, 2);
    for (int r = 0; r < rows; ++r) {
        table->AddRow(CTableLayoutCell::CRowOptions());
        for (int c = 0; c < columns; ++c)
            table->InsertChild(TestSupport::NewLayoutLeaf(10 + c, 8 + r % 3), CLayoutOptions(), 1);
    }
    return table;
}

std::unique_ptr<CGroupLayoutCell> MakeNestedGroup()
{
    auto root = std::make_unique<CGroupLayoutCell>(0, 0, 4, 4, 2, kVertical);
    for (int r = 0; r < 10; ++r) {
        auto* row = new CGroupLayoutCell(0, 0, 1, 1, 2, kHorizontal);
        for (int c = 0; c < 10; ++c) {
            auto* column = new CGroupLayoutCell(0, 0, 1, 1, 1, kVertical);
            for (int i = 0; i < 10; ++i)
                column->InsertChild(TestSupport::NewLayoutLeaf(10 + i, 6 + c % 4), CLayoutOptions(), 1);
            row->InsertChild(column, CLayoutOptions(), 1);
        }
        root->InsertChild(row, CLayoutOptions(), 1);
    }
    return root;
}

template <class TCell>
void LayOutAgain(benchmark::State& state, TCell& root)
{
    int margin = 0;
    for (auto _ : state) {
        margin ^= 1;
        root.SetHMargin(4 + margin);
        root.Place({0.0, 0.0});
        benchmark::DoNotOptimize(root.GetSize());
    }
}

void LayoutTable500(benchmark::State& state)
{
    const std::unique_ptr<CTableLayoutCell> table = MakeTable(50, 10);
    table->Place({0.0, 0.0});
    LayOutAgain(state, *table);
}

void LayoutNestedGroup1000(benchmark::State& state)
{
    const std::unique_ptr<CGroupLayoutCell> root = MakeNestedGroup();
    root->Place({0.0, 0.0});
    LayOutAgain(state, *root);
}

// The reference: the same number of rectangles assigned by a plain loop.
void ReferenceRectangles(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<Core::C2DRectangle> rectangles(static_cast<size_t>(count));
    int margin = 0;
    for (auto _ : state) {
        margin ^= 1;
        for (int i = 0; i < count; ++i)
            rectangles[static_cast<size_t>(i)].Set(4 + margin + (i % 10) * 12, 4 + (i / 10) * 10, 10 + i % 10, 8);
        benchmark::DoNotOptimize(rectangles.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(LayoutTable500)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReferenceRectangles)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(LayoutNestedGroup1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReferenceRectangles)->Arg(1000)->Unit(benchmark::kMicrosecond);
