/*
 * Checks SortEventsByTime against std::stable_sort, using the port of each event as a label for
 * its input position. Labelled builds the events, Earlier defines the expected order and Ports
 * reads the labels back, so one comparison of label lists covers both sorting and stability.
 * Further tests cover trivial counts, times that are not numbers, and the rule that sorting uses
 * no heap.
 */
#include "audio/midi/SortEventsByTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "tests/support/allocation/CAllocationCounter.h"

namespace Vesk::Audio::MIDI {
namespace {

// The port carries the input position, so stability can be checked.
std::vector<CMIDIEvent> Labelled(const std::vector<double>& times)
{
    std::vector<CMIDIEvent> events(times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        events[i].SetTime(times[i]);
        events[i].SetPort(static_cast<int>(i));
        // Wraps above 255, so this byte identifies a record only in short inputs; the port
        // identifies it at any count.
        events[i].GetMutableData()[0] = static_cast<unsigned char>(i);
    }
    return events;
}

std::vector<int> Ports(const std::vector<CMIDIEvent>& events)
{
    std::vector<int> ports;
    for (const CMIDIEvent& event : events)
        ports.push_back(event.GetPort());
    return ports;
}

bool Earlier(const CMIDIEvent& a, const CMIDIEvent& b)
{
    const double x = a.GetTime();
    const double y = b.GetTime();
    // Places NaN after every number, infinity included, and treats two NaNs as equal. A plain x <
    // y would make NaN equal to every number, which is no valid ordering for std::stable_sort.
    return x < y || (std::isnan(y) && !std::isnan(x));
}

// A null pointer and counts of 0, -4 and 1 must all return without a change, even though the two
// times are out of order. With count 2 they are exchanged, while two equal times stay put.
TEST(SortEventsByTimeTest, TrivialInputsAreUntouched)
{
    std::vector<CMIDIEvent> events = Labelled({3, 1});
    SortEventsByTime(nullptr, 5);
    SortEventsByTime(events.data(), 0);
    SortEventsByTime(events.data(), -4);
    SortEventsByTime(events.data(), 1);
    EXPECT_EQ((std::vector<int>{0, 1}), Ports(events));
    SortEventsByTime(events.data(), 2);
    EXPECT_EQ((std::vector<int>{1, 0}), Ports(events));
    events = Labelled({4, 4});
    SortEventsByTime(events.data(), 2);
    EXPECT_EQ((std::vector<int>{0, 1}), Ports(events));
}

TEST(SortEventsByTimeTest, ReversePairsKeepTheirOrder)
{
    // Sorting by reversing the whole descending input would give 5, 4, 3, 2, 1, 0 and break the
    // order inside each pair.
    std::vector<CMIDIEvent> events = Labelled({3, 3, 2, 2, 1, 1});
    SortEventsByTime(events.data(), 6);
    EXPECT_EQ((std::vector<int>{4, 5, 2, 3, 0, 1}), Ports(events));
    // All fields travel with the record.
    EXPECT_EQ(4, events[0].GetData()[0]);
    EXPECT_EQ(1.0, events[0].GetTime());
}

TEST(SortEventsByTimeTest, AgreesWithStableSortOnRandomInputs)
{
    // A fixed seed makes the engine repeat its sequence, so a failure can be reproduced.
    std::mt19937 random(1234);
    // Mostly sizes at and next to powers of two, with a few in between.
    const int counts[] = {3,  4,   5,   6,   7,   8,   9,   15,  16,   17,   31,   63,   64,
                          65, 127, 255, 256, 257, 511, 512, 513, 1000, 1024, 1500, 2048, 4097};
    for (int count : counts) {
        // From all-equal to all-distinct times: few distinct values starve the internal
        // buffers and drive the strictly in-place merges.
        for (int distinct : {1, 2, 7, count / 3 + 1, count * 4}) {
            // Pattern 0 is random, 1 descends in steps, and 2 ascends in runs of three with a
            // random value at every 97th place. In pattern 1, count 8 with 2 distinct values
            // divides by 4 and gives 2, 1, 1, 1, 1, 0, 0, 0; max keeps the divisor at 1 when
            // distinct exceeds count.
            for (int pattern = 0; pattern < 3; ++pattern) {
                std::vector<double> times(static_cast<std::size_t>(count));
                std::uniform_int_distribution<int> value(0, distinct - 1);
                for (int i = 0; i < count; ++i) {
                    if (pattern == 0)
                        times[i] = value(random) * 0.5;
                    else if (pattern == 1)
                        times[i] = static_cast<double>((count - i) / std::max(1, count / distinct));
                    else
                        times[i] = (i % 97 == 0) ? value(random) : static_cast<double>(i / 3);
                }
                std::vector<CMIDIEvent> events = Labelled(times);
                std::vector<CMIDIEvent> expected = events;
                std::stable_sort(expected.begin(), expected.end(), Earlier);
                SortEventsByTime(events.data(), count);
                // Equal times have different ports, so the lists agree only if ties kept their
                // input order.
                ASSERT_EQ(Ports(expected), Ports(events)) << "count " << count << " distinct " << distinct;
            }
        }
    }
}

TEST(SortEventsByTimeTest, NotANumberGoesLastInInputOrder)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::mt19937 random(99);
    for (int count : {5, 40, 300, 3000}) {
        std::vector<double> times(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const int r = static_cast<int>(random() % 10);
            // NaN, infinity and minus infinity each take one residue in ten; the rest are whole
            // numbers from 0 to 49, with many ties.
            times[i] = r == 0 ? nan : (r == 1 ? inf : (r == 2 ? -inf : static_cast<double>(random() % 50)));
        }
        std::vector<CMIDIEvent> events = Labelled(times);
        std::vector<CMIDIEvent> expected = events;
        std::stable_sort(expected.begin(), expected.end(), Earlier);
        SortEventsByTime(events.data(), count);
        ASSERT_EQ(Ports(expected), Ports(events)) << count;
        // Holds only if at least one NaN was drawn. With 5 events that depends on the seed, so
        // changing the seed or the counts can break this check.
        EXPECT_TRUE(std::isnan(events.back().GetTime()));
    }
}

TEST(SortEventsByTimeTest, AllocatesNothing)
{
    {
        // The counter itself sees allocations.
        TestSupport::CAllocationCounter counter;
        // One known allocation must be counted, otherwise the zero expected below would prove
        // nothing.
        TestSupport::NewAndDeleteOne();
        EXPECT_EQ(1u, counter.GetCount());
    }
    std::mt19937 random(5);
    for (int count : {7, 60, 200, 5000}) {
        std::vector<CMIDIEvent> events(static_cast<std::size_t>(count));
        for (CMIDIEvent& event : events)
            event.SetTime(static_cast<double>(random() % 100));
        // Created after the vector, whose own allocation must not be counted.
        TestSupport::CAllocationCounter counter;
        SortEventsByTime(events.data(), count);
        EXPECT_EQ(0u, counter.GetCount()) << count;
        EXPECT_TRUE(std::is_sorted(events.begin(), events.end(), Earlier));
    }
}

} // namespace
} // namespace Vesk::Audio::MIDI
