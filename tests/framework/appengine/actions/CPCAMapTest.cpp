// The PCA map: empty for too little data, the whole square covered once three items spread on
// both axes, an item's own values at its position and its position for its own values.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/appengine/actions/CPCADataPropertyValue.h"

namespace Vesk::AppEngine::ModelActions {
namespace {

using Rows = std::vector<std::vector<double>>;

struct SMap {
    explicit SMap(const Rows& rows)
    {
        value.GetData().SetVariableCount(static_cast<std::int32_t>(rows.front().size()));
        for (const auto& row : rows)
            value.GetData().AppendRow(row.data());
        value.GetData().Compute();
        value.BuildMap();
    }
    const CPCAMap& map() const { return value.GetMap(); }
    CPCADataPropertyValue value;
};

TEST(CPCAMapTest, TooLittleDataGivesAnEmptyMapThatTouchesNothing)
{
    const Rows cases[] = {{{0.5, 0.5}}, {{0.3}, {0.7}}, {{0.1, 0.2}, {0.1, 0.2}, {0.1, 0.2}}};
    for (const Rows& rows : cases) {
        SMap m(rows);
        EXPECT_TRUE(m.map().GetTriangles().empty());
        std::vector<double> row(rows.front().size(), 7.0);
        EXPECT_EQ(m.map().Synthesize(0.5, 0.5, row.data()), -1);
        if (rows.front().size() < 2 || m.map().GetPoints().size() == 0) {
            EXPECT_EQ(row, std::vector<double>(row.size(), 7.0));
        }
    }
    // Items on a line: points but no triangles, so no position finds one.
    SMap line({{0.0, 0.0}, {1.0, 1.0}, {2.0, 2.0}});
    EXPECT_TRUE(line.map().GetTriangles().empty());
    std::vector<double> row(2, 0.0);
    EXPECT_EQ(line.map().Synthesize(0.2, 0.9, row.data()), -1);
}

TEST(CPCAMapTest, ThreeSpreadItemsCoverTheSquareAndGiveBackTheirOwnValues)
{
    const Rows items{{0.1, 0.2, 0.3}, {0.9, 0.4, 0.1}, {0.4, 0.95, 0.6}};
    SMap m(items);
    ASSERT_EQ(m.map().GetPoints().rows(), 3 + 4);
    ASSERT_FALSE(m.map().GetTriangles().empty());
    // Inside the square (on its edges the corners and the extreme items are collinear, and rounding
    // may put a position a hair outside every triangle).
    for (double a = 0.0625; a < 1.0; a += 0.125) {
        for (double b = 0.0625; b < 1.0; b += 0.125) {
            std::vector<double> row(3, 0.0);
            const std::int32_t closest = m.map().Synthesize(a, b, row.data());
            EXPECT_GE(closest, 0) << a << ", " << b;
            EXPECT_LT(closest, 3);
        }
    }
    for (std::size_t item = 0; item < items.size(); ++item) {
        std::vector<double> values = items[item];
        double x = -1.0, y = -1.0;
        m.map().Project(values.data(), x, y);
        EXPECT_GE(x, -1e-12);
        EXPECT_LE(x, 1.0 + 1e-12);
        std::vector<double> row(3, 0.0);
        EXPECT_EQ(m.map().Synthesize(x, y, row.data()), static_cast<std::int32_t>(item));
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(row[k], items[item][k], 1e-9) << "item " << item << " variable " << k;
    }
}

TEST(CPCAMapTest, TheExtremeItemsProjectOntoTheSquaresEdges)
{
    SMap m({{0.0, 0.0}, {1.0, 0.2}, {0.5, 1.0}, {0.4, 0.5}});
    std::vector<double> xs, ys;
    for (const std::vector<double>& item : Rows{{0.0, 0.0}, {1.0, 0.2}, {0.5, 1.0}, {0.4, 0.5}}) {
        std::vector<double> values = item;
        double x = 0.0, y = 0.0;
        m.map().Project(values.data(), x, y);
        xs.push_back(x);
        ys.push_back(y);
    }
    EXPECT_NEAR(*std::min_element(xs.begin(), xs.end()), 0.0, 1e-12);
    EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()), 1.0, 1e-12);
    EXPECT_NEAR(*std::min_element(ys.begin(), ys.end()), 0.0, 1e-12);
    EXPECT_NEAR(*std::max_element(ys.begin(), ys.end()), 1.0, 1e-12);

    // An empty map leaves the caller's outputs.
    SMap one({{0.3, 0.3}});
    std::vector<double> values{0.3, 0.3};
    double x = 5.0, y = 6.0;
    one.map().Project(values.data(), x, y);
    EXPECT_EQ(x, 0.0); // one item: points exist but do not spread, so both become 0
    EXPECT_EQ(y, 0.0);
    CPCADataPropertyValue empty;
    empty.BuildMap();
    x = 5.0;
    empty.GetMap().Project(values.data(), x, y);
    EXPECT_EQ(x, 5.0);
}

} // namespace
} // namespace Vesk::AppEngine::ModelActions
