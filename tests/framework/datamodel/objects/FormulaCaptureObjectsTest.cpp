/*
 * Checks curve, parameter and surface objects whose value is a parsed formula with named inputs.
 * Each test parses a formula, binds names to source objects with ConnectInput, then changes the
 * sources and looks at the result and the events. Captures of the sources are combined into one
 * gesture on the formula object. Disconnect stops the following but keeps the last result.
 */
#include "framework/datamodel/objects/FormulaCaptureObjects.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/math/CFormulaParser.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace Vesk::DataModel::Objects {
namespace {

using TestSupport::CRecordingListener;

// The holder owns the new parameter and the returned pointer only borrows it. The range is widened
// before the value is written, so that the value already lies inside it.
CCaptureParam* MakeParam(std::unique_ptr<CCaptureParam>& holder, double value)
{
    holder = std::make_unique<CCaptureParam>();
    holder->GetInfoRecord().SetMin(-100.0);
    holder->GetInfoRecord().SetMax(100.0);
    holder->SetValue(value);
    return holder.get();
}

TEST(FormulaObjectsTest, CurveFollowsItsParameter)
{
    std::unique_ptr<CCaptureParam> a;
    MakeParam(a, 3.0);
    const Math::CFormulaParser parser;
    CFormulaCurve curve(parser.ParseParametrizedFunction("a*x", "x"));
    // The reference is kept through the whole test: the curve updates the same function object, so
    // a holder sees 0, then 3 * 2 = 6, then 5 * 2 = 10 without fetching it again.
    const Math::IFunction& value = curve.GetValue();
    EXPECT_EQ(value.Evaluate(2.0), 0.0); // unbound: a is 0
    CRecordingListener changes(curve.GetValueChangedEventProvider());
    curve.ConnectInput("a", a.get());
    EXPECT_EQ(changes.GetCount(), 1);
    EXPECT_EQ(value.Evaluate(2.0), 6.0);
    a->SetValue(5.0);
    EXPECT_EQ(changes.GetCount(), 2);
    EXPECT_EQ(&curve.GetValue(), &value);
    EXPECT_EQ(value.Evaluate(2.0), 10.0);
    // A name the formula does not use follows its source silently.
    std::unique_ptr<CCaptureParam> b;
    MakeParam(b, 1.0);
    curve.ConnectInput("b", b.get());
    b->SetValue(2.0);
    EXPECT_EQ(changes.GetCount(), 2);
    curve.ConnectInput("", a.get());
    curve.Disconnect();
    // The input is no longer followed. The formula keeps the 5.0 it last received, so the result
    // stays 10 instead of becoming 14.
    a->SetValue(7.0);
    EXPECT_EQ(changes.GetCount(), 2);
    EXPECT_EQ(value.Evaluate(2.0), 10.0);
}

// Gestures on several inputs overlap into one: the first begin opens it and only the last end
// closes it. Each step compares both counters, because an unmatched begin or end would leave
// listeners in the wrong state.
TEST(FormulaObjectsTest, OneCaptureAcrossInputsAndNoneLeftOpen)
{
    std::unique_ptr<CCaptureParam> a, b, c;
    MakeParam(a, 1.0);
    MakeParam(b, 2.0);
    MakeParam(c, 3.0);
    const Math::CFormulaParser parser;
    CFormulaParam param(parser.ParseParametrizedConstant("a+b"));
    CRecordingListener begins(param.GetBeginCaptureEventProvider());
    CRecordingListener ends(param.GetEndCaptureEventProvider());
    param.ConnectInput("a", a.get());
    param.ConnectInput("b", b.get());
    EXPECT_EQ(param.GetValue(), 3.0);
    a->BeginCapture();
    b->BeginCapture();
    a->EndCapture();
    EXPECT_EQ(begins.GetCount(), 1);
    EXPECT_EQ(ends.GetCount(), 0);
    b->EndCapture();
    EXPECT_EQ(ends.GetCount(), 1);

    // Replacing a captured input ends its part of the gesture.
    a->BeginCapture();
    EXPECT_EQ(begins.GetCount(), 2);
    // The replaced input was the only one capturing and its successor is not, so the end is
    // reported here. The value becomes 3 + 2 = 5, and the later end on the old source no longer
    // counts.
    param.ConnectInput("a", c.get());
    EXPECT_EQ(ends.GetCount(), 2);
    EXPECT_EQ(param.GetValue(), 5.0);
    a->EndCapture();
    EXPECT_EQ(ends.GetCount(), 2);

    // A source inside a gesture counts at once; Disconnect ends the open capture.
    c->BeginCapture();
    std::unique_ptr<CCaptureParam> d;
    MakeParam(d, 0.0);
    d->BeginCapture();
    // This source is already capturing when it is connected, but the gesture opened by c is still
    // running, so no further begin is reported.
    param.ConnectInput("d", d.get());
    EXPECT_EQ(begins.GetCount(), 3);
    param.Disconnect();
    EXPECT_EQ(ends.GetCount(), 3);
    c->EndCapture();
    d->EndCapture();
    EXPECT_EQ(ends.GetCount(), 3);
    char* text = param.GetValueText();
    // Disconnecting kept the sum of 5, which is shown with two decimals.
    EXPECT_STREQ(text, "5.00");
    delete[] text;
}

// An input may be a whole curve, called as a function inside the formula. With x*x the point (3,
// 1) gives 9 + 1 = 10; after the source is replaced by 2*x it gives 6 + 1 = 7.
TEST(FormulaObjectsTest, SurfaceWithCurveInput)
{
    const Math::CFormulaParser parser;
    CCaptureCurve source(parser.ParseFunction("x*x", "x"));
    CFormulaSurface surface(parser.ParseParametrizedBinaryFunction("f(x)+y", "x", "y"));
    CRecordingListener changes(surface.GetValueChangedEventProvider());
    surface.ConnectInput("f", &source);
    EXPECT_EQ(changes.GetCount(), 1);
    EXPECT_EQ(surface.GetValue().Evaluate(3.0, 1.0), 10.0);
    const std::unique_ptr<Math::IFunction> doubled(parser.ParseFunction("2*x", "x"));
    source.SetValue(*doubled);
    EXPECT_EQ(surface.GetValue().Evaluate(3.0, 1.0), 7.0);
}

} // namespace
} // namespace Vesk::DataModel::Objects
