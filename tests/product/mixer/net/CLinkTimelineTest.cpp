// Which lag each receive filter of one sender's streams is to play at: the one that needs the most
// leads, unless a stream could not come down to its lag.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "product/mixer/net/CLinkTimeline.h"

using Vesk::Audio::IO::TCPIO::CLinkTimeline;

namespace {

// Publishes the places of several streams in one CLinkTimeline and checks which lag each is told
// to play at. A place that sets the pace itself gets kNone, and the others of its sender get the
// leader's lag.
constexpr uint32_t kSender = 7;
constexpr int64_t kNone = CLinkTimeline::kNone;

// One stream's published state. The tests use a lag of -1 for a stream that does not play.
struct Place {
    uint32_t sender;
    int64_t lag;
    int64_t needed;
    bool held;
};

TEST(CLinkTimeline, TheStreamThatNeedsMostLeadsUnlessAnotherIsHeldAboveItsLag)
{
    struct Case {
        const char* name;
        std::vector<Place> places;
        std::vector<int64_t> aligned; // what each place is to play at
    };
    // In the first case the need of 1300 is the largest, so that place leads and the others get
    // its lag of 1000, not 1300. In the last, the idle place needs 3000 and is held, yet it does
    // not lead; it is still told the lag of 1000.
    const Case cases[] = {
        {"the most needed leads",
         {{kSender, 1000, 1300, false}, {kSender, 1000, 1100, false}, {kSender, 900, 1000, false}},
         {kNone, 1000, 1000}},
        {"a stream held above the leader's lag holds every other one, the leader too",
         {{kSender, 1000, 1300, false}, {kSender, 1256, 1256, true}, {kSender, 1000, 1100, false}},
         {1256, kNone, 1256}},
        {"the highest of two held ones",
         {{kSender, 1000, 1300, false}, {kSender, 1256, 1256, true}, {kSender, 1100, 1100, true}},
         {1256, kNone, 1256}},
        {"a stream held below the leader's lag follows it",
         {{kSender, 1000, 1300, false}, {kSender, 900, 1000, true}, {kSender, 1000, 1100, false}},
         {kNone, 1000, 1000}},
        {"another sender's streams and streams that do not play count for nothing",
         {{kSender, 1000, 1100, false}, {kSender + 1, 1500, 2000, true}, {kSender, -1, 3000, true}},
         {kNone, kNone, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLinkTimeline timeline;
        // All places are published before the first query, because an answer depends on the other
        // places of the same sender.
        for (size_t p = 0; p < c.places.size(); ++p)
            timeline.Publish(int(p), c.places[p].sender, c.places[p].lag, c.places[p].needed, c.places[p].held);
        for (size_t p = 0; p < c.places.size(); ++p)
            EXPECT_EQ(timeline.GetAlignedLag(int(p), c.places[p].sender), c.aligned[p]) << "place " << p;
    }
}

} // namespace
