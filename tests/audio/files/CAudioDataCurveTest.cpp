/*
 * Evaluates stereo audio as a curve over positions from 0 to 1, then sends the curve through
 * serialisation and back. The data from MakeData makes a result show which sample was read, since
 * nearly every sample equals its index, and index 500 alone tells an average from a single
 * channel.
 */
#include <memory>

#include <gtest/gtest.h>

#include "audio/files/CAudioData.h"
#include "audio/files/CAudioDataCurve.h"
#include "framework/core/serialization/CMemDataObject.h"

namespace {

using Vesk::Audio::CAudioData;
using Vesk::Audio::CAudioDataCurve;
using Vesk::Serialization::CMemDataObject;

// Stereo, 1000 samples: left = 1 and right = 0 at index 500; elsewhere left = right = index.
CAudioData* MakeData()
{
    auto* data = new CAudioData();
    data->SetSampleRate(48000.0);
    data->SetSamplesCount(1000);
    data->SetChannelsCount(2);
    EXPECT_TRUE(data->AllocateSeparate());
    for (int32_t k = 0; k < 1000; ++k)
        for (int32_t c = 0; c < 2; ++c)
            data->GetStream(c).GetBuffer()[k] = static_cast<float>(k);
    data->GetStream(0).GetBuffer()[500] = 1.0f;
    data->GetStream(1).GetBuffer()[500] = 0.0f;
    return data;
}

// The position is scaled by the sample count and held within the data: 0.25 * 1000 reads index
// 250, 1.0 stops at 999 and -3.0 at 0. Index 500 gives (1 + 0) / 2 = 0.5.
TEST(CAudioDataCurveTest, EvaluatesTheChannelAverageAtThePosition)
{
    CAudioDataCurve curve;
    EXPECT_EQ(curve.Evaluate(0.5), 0.0);
    curve.SetAudioData(MakeData());
    EXPECT_DOUBLE_EQ(curve.Evaluate(0.5), 0.5);
    EXPECT_DOUBLE_EQ(curve.Evaluate(1.0), 999.0);
    EXPECT_DOUBLE_EQ(curve.Evaluate(-3.0), 0.0);
    EXPECT_DOUBLE_EQ(curve.Evaluate(0.25), 250.0);
    // The limit replaces the count in the scaling, so 0.5 now reads index 50 and 2.0 stops at 99.
    curve.SetLengthLimit(100);
    EXPECT_DOUBLE_EQ(curve.Evaluate(0.5), 50.0);
    EXPECT_DOUBLE_EQ(curve.Evaluate(2.0), 99.0);
    // A curve that owns its data is cloned empty.
    std::unique_ptr<Vesk::Math::IFunction> clone(curve.Clone());
    EXPECT_EQ(clone->Evaluate(0.5), 0.0);
}

TEST(CAudioDataCurveTest, SerialisesAndReadsBack)
{
    CAudioDataCurve curve;
    curve.SetAudioData(MakeData());
    CMemDataObject stream;
    ASSERT_TRUE(curve.Serialize(stream));
    CAudioDataCurve read;
    ASSERT_TRUE(read.DeSerialize(stream));
    EXPECT_DOUBLE_EQ(read.Evaluate(0.5), 0.5);
    EXPECT_DOUBLE_EQ(read.Evaluate(0.75), 750.0);

    CMemDataObject empty;
    // A null object is a valid state, so reading it succeeds and drops the data held before.
    ASSERT_TRUE(empty.WriteBool("isNull", true));
    EXPECT_TRUE(read.DeSerialize(empty));
    EXPECT_EQ(read.GetAudioData(), nullptr);
    EXPECT_EQ(read.Evaluate(0.5), 0.0);

    // A broken object leaves the curve empty and reports the failure.
    ASSERT_TRUE(stream.WriteInt("channelsCount", 65));
    EXPECT_FALSE(read.DeSerialize(stream));
    EXPECT_EQ(read.GetAudioData(), nullptr);
}

} // namespace
