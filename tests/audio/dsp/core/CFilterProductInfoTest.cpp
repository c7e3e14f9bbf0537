/*
 * Checks how a filter's descriptive record substitutes a missing short name and how often it
 * notifies listeners of changes. A counter behind a command plays the listener, and its count runs
 * on through the whole second test, so each expected number builds on the one before.
 */
#include "audio/dsp/core/CFilterProductInfo.h"
#include "framework/core/events/TCommand.h"

#include <gtest/gtest.h>

using Vesk::Audio::DSP::CFilterProductInfo;

namespace {

struct Counter {
    int count = 0;
    void OnChanged() { ++count; }
};

} // namespace

TEST(FilterProductInfoTest, ShortNameFallsBackToTheName)
{
    CFilterProductInfo info("Vendor", "Long Name", "1.0", "(c)", "desc");
    EXPECT_STREQ(info.GetShortName(), "Long Name");
    EXPECT_EQ(info.GetCode(), 13);
    CFilterProductInfo withShort("Vendor", "Long Name", "1.0", "(c)", "desc", 14, "LN");
    EXPECT_STREQ(withShort.GetShortName(), "LN");
}

TEST(FilterProductInfoTest, AssignFromNotifiesPerChangeAndOnceMore)
{
    CFilterProductInfo source("V", "N", "2.0", "C", "D", 13, "S");
    CFilterProductInfo target("V", "N", "1.0", "C", "D", 14, "S");
    Counter counter;
    Vesk::Core::TCommand<Counter> command(&counter, &Counter::OnChanged);
    // The command is registered by reference and declared after the target, so it is destroyed
    // first and has to be removed again below.
    target.GetChangedEventProvider().AddListenerRef(command);
    target.AssignFrom(source); // version and code differ
    EXPECT_EQ(counter.count, 3);
    EXPECT_STREQ(target.GetVersion(), "2.0");
    target.AssignFrom(source); // identical: the closing notification only
    EXPECT_EQ(counter.count, 4);
    // Setting the value already held stays silent, whereas AssignFrom notifies even without a
    // difference.
    target.SetVendor("V");
    EXPECT_EQ(counter.count, 4);
    target.SetVendor("W");
    EXPECT_EQ(counter.count, 5);
    target.GetChangedEventProvider().RemoveListenerRef(command);

    // An empty short name arrives as the other's name.
    CFilterProductInfo unnamed("V", "Name");
    CFilterProductInfo copy(unnamed);
    EXPECT_STREQ(copy.GetShortName(), "Name");
    EXPECT_STREQ(copy.GetName(), "Name");
}
