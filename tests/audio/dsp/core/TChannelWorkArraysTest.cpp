/*
 * Checks that the per-channel arrays keep their contents across resizes and copies, and that the
 * copy carries over both the values and the output cursor count.
 */
#include "audio/dsp/core/TChannelWorkArrays.h"

#include <gtest/gtest.h>

using Vesk::Audio::DSP::TChannelWorkArrays;

TEST(ChannelWorkArraysTest, ResizeKeepsOldEntriesAndFillsNewOnes)
{
    TChannelWorkArrays<double> arrays(2, 3, 4);
    // The third argument is an exponent: 4 gives 2^4 - 1 = 15, and 0 gives 0 below.
    EXPECT_EQ(arrays.GetMask(), 15);
    EXPECT_EQ(arrays.GetValues().GetCount(), 3);
    EXPECT_EQ(arrays.GetValues()[2], 0.0);
    arrays.GetValues()[0] = 5.0;
    arrays.ResizeChannelValues(5, 1.5);
    EXPECT_EQ(arrays.GetValues()[0], 5.0);
    EXPECT_EQ(arrays.GetValues()[4], 1.5);
    EXPECT_EQ(arrays.GetValues().GetAllocated(), 5); // grows to exactly the count

    arrays.GetInputCursors()[1].state = 3.0f;
    arrays.ResizeInputCursors(1);
    arrays.ResizeInputCursors(2); // a slot that comes back is zeroed again
    EXPECT_EQ(arrays.GetInputCursors()[1].state, 0.0f);

    TChannelWorkArrays<double> copy(arrays);
    EXPECT_EQ(copy.GetValues()[0], 5.0);
    EXPECT_EQ(copy.GetOutputCursors().GetCount(), 3);
    EXPECT_EQ(TChannelWorkArrays<float>(0, 0, 0).GetMask(), 0);
}
