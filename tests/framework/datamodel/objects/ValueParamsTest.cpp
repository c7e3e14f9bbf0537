/*
 * Checks parameters whose value is computed from other parameters: a curve read at a position, and
 * a surface read at an x and a y position. The tests connect, change, capture and disconnect the
 * inputs and compare the computed value, its range and the events it sends on. Each computed value
 * is declared after its inputs, so it is destroyed before them.
 */
#include "framework/datamodel/objects/CCaptureCurveValueParam.h"
#include "framework/datamodel/objects/CCaptureSurfaceValueParam.h"

#include <gtest/gtest.h>

#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureSurface.h"
#include "framework/math/TBinaryFunction.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace Vesk::DataModel::Objects {
namespace {

using TestSupport::CRecordingListener;

// The range is widened first, so that the test values lie inside it when they are set.
void Range(CCaptureParam& param, double value)
{
    param.GetInfoRecord().SetMin(-100.0);
    param.GetInfoRecord().SetMax(100.0);
    param.SetValue(value);
}

TEST(ValueParamsTest, CurveValueAndEvents)
{
    CCaptureParam position;
    Range(position, 3.0);
    CCaptureCurve curve; // the identity
    curve.GetInfoRecord().SetYInfo(CParamInfo(kParamContinuous, "y", nullptr, nullptr, nullptr, 0.0, 1.0, 0.5));
    CCaptureCurveValueParam value;
    EXPECT_EQ(value.GetValue(), 0.0);
    value.SetCurve(&curve);
    EXPECT_EQ(value.GetValue(), 0.5); // no position yet: the copied default
    value.SetPositionParam(&position);
    EXPECT_EQ(value.GetValue(), 3.0); // not clamped to 0..1

    CRecordingListener changes(value.GetValueChangedEventProvider());
    position.SetValue(4.0);
    curve.SetValue(curve.GetValue());
    EXPECT_EQ(changes.GetCount(), 1); // setting the stored function is no change
    curve.GetInfoRecord().SetYInfo(CParamInfo(kParamContinuous, "y", nullptr, nullptr, nullptr, 0.0, 8.0, 2.0));
    EXPECT_EQ(value.GetInfo().GetMax(), 8.0);
    position.GetInfoRecord().SetMax(50.0);
    EXPECT_EQ(value.GetInfo().GetMax(), 8.0);

    CRecordingListener begins(value.GetBeginCaptureEventProvider());
    CRecordingListener ends(value.GetEndCaptureEventProvider());
    // The two captures overlap and count as one: begin is sent when the first input starts, end
    // only when the last one stops.
    curve.BeginCapture();
    position.BeginCapture();
    curve.EndCapture();
    EXPECT_EQ(begins.GetCount(), 1);
    EXPECT_EQ(ends.GetCount(), 0);
    position.EndCapture();
    EXPECT_EQ(ends.GetCount(), 1);

    // A captured input that is replaced ends its part of the capture.
    position.BeginCapture();
    EXPECT_TRUE(value.IsCapturing());
    value.SetPositionParam(nullptr);
    EXPECT_FALSE(value.IsCapturing());
    EXPECT_EQ(ends.GetCount(), 2);
    // With no position the value is the curve's y default again, 2.0 since the second SetYInfo.
    EXPECT_EQ(value.GetValue(), 2.0);
    // position is no longer connected, so the end of its own capture must not be counted a second
    // time.
    position.EndCapture();
    EXPECT_EQ(ends.GetCount(), 2);
}

TEST(ValueParamsTest, SurfaceValue)
{
    CCaptureSurface surface(new Math::TBinaryFunction<&Math::FunctionsLibrary::Product>());
    CCaptureParam x, y;
    Range(x, 2.0);
    Range(y, 5.0);
    CCaptureSurfaceValueParam value(&surface, &x, &y);
    EXPECT_EQ(value.GetValue(), 10.0);
    value.SetYPositionParam(nullptr);
    EXPECT_EQ(value.GetValue(), value.GetInfo().GetDefault());
    y.BeginCapture();
    value.SetYPositionParam(&y);
    EXPECT_TRUE(value.IsCapturing() == false); // capture state changes only through the events
    value.Disconnect();
    y.EndCapture();
}

} // namespace
} // namespace Vesk::DataModel::Objects
