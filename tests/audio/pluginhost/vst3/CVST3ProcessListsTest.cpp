/*
 * Fills a parameter change list by parameter id and reads it back through the Steinberg queue
 * interface, as a plug-in would. The first point for an id opens a queue for it, and later points
 * join that queue. One pass runs into both limits, points per queue and queues per list, before
 * Clear starts the list afresh.
 */
#include "audio/pluginhost/vst3/CVST3ProcessLists.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Vesk::Audio::VST3Host {
namespace {

using Steinberg::int32;
using Steinberg::kInvalidArgument;
using Steinberg::kResultOk;
using Steinberg::Vst::IParamValueQueue;
using Steinberg::Vst::ParamID;
using Steinberg::Vst::ParamValue;

// The points a queue holds, as (offset, value) pairs.
std::vector<std::pair<int32, ParamValue>> Points(IParamValueQueue& queue)
{
    std::vector<std::pair<int32, ParamValue>> points;
    for (int32 i = 0; i < queue.getPointCount(); ++i) {
        // Starting values that no point in these tests has, so a getPoint that writes nothing
        // would show up in the comparison.
        int32 offset = -1;
        ParamValue value = -1.0;
        EXPECT_EQ(queue.getPoint(i, offset, value), kResultOk);
        points.emplace_back(offset, value);
    }
    return points;
}

// The queues of one list share one block of points: each keeps its own, a full one refuses the
// next point, and a cleared list starts its queues empty again.
TEST(CVST3ParameterChangesTest, TheQueuesOfAListKeepTheirOwnPointsUpToTheirRoom)
{
    // Room for three parameters: ids 7, 9 and 11 fill it, so 13 is refused.
    CVST3ParameterChanges changes(3);
    for (int32 i = 0; i < CVST3ParamValueQueue::kCapacity; ++i)
        ASSERT_TRUE(changes.AddPoint(7, i, i / 1000.0)) << i;
    EXPECT_FALSE(changes.AddPoint(7, 300, 0.5)) << "a full queue takes one point more";
    ASSERT_TRUE(changes.AddPoint(9, 4, 0.25));
    ASSERT_TRUE(changes.AddPoint(11, 8, 0.75));
    EXPECT_FALSE(changes.AddPoint(13, 0, 0.5)) << "a full list takes one queue more";
    ASSERT_EQ(changes.getParameterCount(), 3);

    IParamValueQueue& first = *changes.getParameterData(0);
    EXPECT_EQ(first.getParameterId(), ParamID(7));
    const auto points = Points(first);
    ASSERT_EQ(points.size(), static_cast<size_t>(CVST3ParamValueQueue::kCapacity));
    EXPECT_EQ(points.front(), std::make_pair(int32(0), 0.0));
    // A queue holds 256 points, offsets 0 to 255, and the last value is 255 / 1000. The refused
    // point at offset 300 left no trace.
    EXPECT_EQ(points.back(), std::make_pair(int32(255), 0.255));
    EXPECT_EQ(Points(*changes.getParameterData(1)), (std::vector<std::pair<int32, ParamValue>>{{4, 0.25}}));
    EXPECT_EQ(Points(*changes.getParameterData(2)), (std::vector<std::pair<int32, ParamValue>>{{8, 0.75}}));
    int32 offset = 0;
    ParamValue value = 0.0;
    EXPECT_EQ(first.getPoint(CVST3ParamValueQueue::kCapacity, offset, value), kInvalidArgument);
    EXPECT_EQ(changes.getParameterData(3), nullptr);

    changes.Clear();
    ASSERT_TRUE(changes.AddPoint(9, 1, 1.0));
    // Index 0 held id 7 with 256 points before; now it holds id 9 with just the new one.
    EXPECT_EQ(Points(*changes.getParameterData(0)), (std::vector<std::pair<int32, ParamValue>>{{1, 1.0}}));
}

} // namespace
} // namespace Vesk::Audio::VST3Host
