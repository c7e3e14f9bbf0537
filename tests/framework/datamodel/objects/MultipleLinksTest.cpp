/*
 * Checks the functions that reduce several values to one, and the links that use them to drive
 * targets from several sources. A test adds sources and targets to a link and then enables it,
 * which writes the targets at once; a later change of a source makes the link combine all its
 * sources again. Parameter links can also reverse or normalise the result and ignore changes
 * outside a trigger window. Curve links add their sources up, and string links join them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/core/containers/TStdConstIterator.h"
#include "framework/core/core/TValue.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CMultipleCaptureCurveLink.h"
#include "framework/datamodel/objects/CMultipleCaptureParamLink.h"
#include "framework/datamodel/objects/CMultipleCaptureStringLink.h"
#include "framework/math/CConstantFunction.h"
#include "tests/support/datamodel/CRangedParam.h"
#include "tests/support/datamodel/TFakeCaptureObject.h"

using namespace Vesk;
using namespace Vesk::DataModel;
using namespace Vesk::DataModel::Objects;
using TestSupport::CRangedParam;

namespace {

using CNumber = Core::TValue<double>;
// Lets the iterator walk a vector of pointers while the function under test sees references to
// constant values.
struct CAccess {
    const Core::TIConstValue<double>& operator()(const CNumber* number) const { return *number; }
};

// Runs the named function over the given values. The name must be a known one, because the
// function pointer is called without a null check. The numbers are deleted only after the result
// has been stored, as the iterator reads through their pointers.
double Mux(const char* name, std::vector<double> values)
{
    std::vector<CNumber*> numbers;
    for (double value : values) {
        numbers.push_back(new CNumber);
        numbers.back()->SetValueQuietly(value);
    }
    Containers::TStdConstIterator<Core::TIConstValue<double>, std::vector<CNumber*>, CAccess> iterator(numbers);
    const double result = FindMuxFunction(name)(iterator);
    for (CNumber* number : numbers)
        delete number;
    return result;
}

TEST(MuxFunctionsTest, Table)
{
    // Order matters for some rows. "<" asks for an ascending chain, so 0.1, 0.3, 0.2 fails at the
    // last pair. "max" stays NaN when NaN comes first, since no comparison with it holds, but
    // skips a later one: 1, NaN, 2 gives 2. A single value satisfies ">=", and the mean of nothing
    // is 0.
    struct {
        const char* name;
        std::vector<double> values;
        double expected;
    } cases[] = {{"max", {0.2, 0.7, 0.5}, 0.7},
                 {"-max", {0.2, 0.7, 0.5}, -0.7},
                 {"mean", {0.2, 0.7, 0.5}, 1.4 / 3},
                 {"min", {0.2, 0.7, 0.5}, 0.2},
                 {"<", {0.1, 0.2, 0.3}, 1.0},
                 {"<", {0.1, 0.3, 0.2}, 0.0},
                 {"=", {0.5, 0.5, 0.5}, 1.0},
                 {">=", {0.4}, 1.0},
                 {"max", {NAN, 1.0}, NAN},
                 {"max", {1.0, NAN, 2.0}, 2.0},
                 {"<", {0.1, NAN}, 0.0},
                 {"mean", {}, 0.0}};
    for (const auto& c : cases) {
        const double result = Mux(c.name, c.values);
        // NaN is not near anything, itself included, so it needs a check of its own.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(result)) << c.name;
        else
            EXPECT_NEAR(result, c.expected, 1e-12) << c.name;
    }
    EXPECT_EQ(FindMuxFunction("median"), nullptr);
}

// The link is declared last and so is destroyed first, while the parameters it refers to still
// exist. The target range reaches down to -1 so that a negated maximum fits.
struct ParamMultiLinkTest : ::testing::Test {
    CRangedParam a{0.0, 1.0, 0.2};
    CRangedParam b{0.0, 1.0, 0.7};
    CRangedParam c{0.0, 1.0, 0.5};
    CRangedParam target{-1.0, 1.0};
    CMultipleCaptureParamLink link;

    void Connect()
    {
        link.AddSource(&a);
        link.AddSource(&b);
        link.AddSource(&c);
        link.AddTarget(&target);
        link.SetEnabled(true);
    }
};

TEST_F(ParamMultiLinkTest, AggregatesWithTheChosenFunction)
{
    Connect();
    EXPECT_DOUBLE_EQ(target.GetValue(), 0.7);
    // Changing the function on an enabled link rewrites the target at once, with no source having
    // moved.
    link.SetMuxFunction(&MuxNegMax);
    EXPECT_DOUBLE_EQ(target.GetValue(), -0.7);
    link.SetMuxFunction(&MuxMin);
    a.SetValue(0.1);
    EXPECT_DOUBLE_EQ(target.GetValue(), 0.1);
}

TEST_F(ParamMultiLinkTest, ReverseWithoutNormalisationAndTheTriggerWindow)
{
    c.SetValue(0.3);
    link.SetReverse(true);
    Connect();
    // The largest source is 0.7, so the reversed result is 1 - 0.7 = 0.3.
    EXPECT_NEAR(target.GetValue(), 0.3, 1e-12) << "1 - max";
    link.SetReverse(false);
    link.SetHasTriggerMinimum(true);
    link.SetTriggerMinimum(0.5);
    target.SetValue(0.0);
    // The window looks at the source that changed, not at the combined value: the maximum is still
    // 0.7, but 0.4 lies below the trigger minimum of 0.5, so the target keeps its 0. At 0.6 the
    // change passes and the target receives 0.7.
    a.SetValue(0.4);
    EXPECT_EQ(target.GetValue(), 0.0);
    a.SetValue(0.6);
    EXPECT_DOUBLE_EQ(target.GetValue(), 0.7);
}

TEST(ParamMultiLinkNormalisedTest, AggregatesPositions)
{
    CRangedParam x(0.0, 10.0, 5.0);
    CRangedParam y(0.0, 100.0, 25.0);
    CRangedParam out(0.0, 1000.0);
    CMultipleCaptureParamLink link;
    link.SetMuxFunction(&MuxMean);
    link.SetNormalized(true);
    link.AddSource(&x);
    link.AddSource(&y);
    link.AddTarget(&out);
    link.SetEnabled(true);
    // Each source counts by its position in its range: 5 of 10 is 0.5 and 25 of 100 is 0.25. Their
    // mean, 0.375, is then scaled to the target's 0 to 1000.
    EXPECT_NEAR(out.GetValue(), 375.0, 1e-9);
}

TEST(ParamMultiLinkSharedTest, AnObjectInBothListsIsNotWrittenByItsOwnChange)
{
    CRangedParam shared(0.0, 1.0);
    CRangedParam other(0.0, 1.0);
    CMultipleCaptureParamLink link;
    link.AddSource(&shared);
    link.AddTarget(&shared);
    link.AddTarget(&other);
    link.SetEnabled(true);
    shared.SetValue(0.4);
    EXPECT_DOUBLE_EQ(other.GetValue(), 0.4);
    EXPECT_DOUBLE_EQ(shared.GetValue(), 0.4);
}

TEST(ParamMultiLinkCaptureTest, DisablingLeavesTargetsCapturedAndSetFunctionWritesWhileDisabled)
{
    TestSupport::CFakeParam source;
    TestSupport::CFakeParam target;
    CMultipleCaptureParamLink link;
    link.AddSource(&source);
    link.AddTarget(&target);
    link.SetEnabled(true);
    source.BeginCapture();
    EXPECT_TRUE(target.IsCapturing());
    link.SetEnabled(false);
    EXPECT_TRUE(target.IsCapturing());
    // Counting from here leaves out the writes made during set-up. On the disabled link
    // SetMuxFunction adds none, while SetFunction adds exactly one.
    const int writes = target.GetSetCount();
    link.SetMuxFunction(&MuxMin);
    EXPECT_EQ(target.GetSetCount(), writes);
    link.SetFunction(nullptr, false);
    EXPECT_EQ(target.GetSetCount(), writes + 1);
}

TEST(CurveMultiLinkTest, SumsTheSourcesAndFollowsThem)
{
    TestSupport::CFakeCurve a;
    TestSupport::CFakeCurve b;
    TestSupport::CFakeCurve target;
    a.SetValue(Math::CConstantFunction(1.0));
    b.SetValue(Math::CConstantFunction(2.0));
    CMultipleCaptureCurveLink link;
    link.AddSource(&a);
    link.AddSource(&b);
    link.AddTarget(&target);
    link.SetEnabled(true);
    // The sources are constant, so the sum is 1 + 2 = 3 at any point and 0.3 is an arbitrary
    // choice.
    EXPECT_EQ(target.GetValue().Evaluate(0.3), 3.0);
    b.SetValue(Math::CConstantFunction(5.0));
    EXPECT_EQ(target.GetValue().Evaluate(0.3), 6.0);
}

TEST(StringMultiLinkTest, JoinsWithTheSeparator)
{
    TestSupport::CFakeString x;
    TestSupport::CFakeString y;
    TestSupport::CFakeString target;
    x.SetValue("x");
    y.SetValue("y");
    CMultipleCaptureStringLink link;
    link.AddSource(&x);
    link.AddSource(&y);
    link.AddTarget(&target);
    link.SetEnabled(true);
    // With no separator set the texts are joined directly, in the order the sources were added.
    EXPECT_STREQ(target.GetValue(), "xy");
    link.SetSeparator(", ");
    EXPECT_STREQ(target.GetValue(), "x, y");
}

} // namespace
