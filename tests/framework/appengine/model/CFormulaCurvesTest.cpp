// The links' formula curves: a formula parsed once answers later requests with clones that
// evaluate as a fresh parse does; the variable is part of what is looked for; rejected formulas
// and texts past the cap are parsed at each request.
#include "framework/appengine/model/CFormulaCurves.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/math/CFormulaParser.h"

namespace Vesk::AppEngine {
namespace {

using Curve = std::unique_ptr<Math::IFunction>;

TEST(CFormulaCurvesTest, LaterRequestsGetOwnCurvesThatEvaluateAsAFreshParse)
{
    struct SCase {
        const char* formula;
        const char* variable;
    };
    const SCase cases[] = {
        {"x<0.5", "x"},
        {"1-(x>1.5)*(x<7+0.5)", "x"},
        {"sin(v*pi)+v^2", "v"},
        {"36+43*(3-1)", "x"},
    };
    CFormulaCurves curves;
    for (const SCase& c : cases) {
        const Curve fresh(Math::CFormulaParser().ParseFunction(c.formula, c.variable));
        ASSERT_NE(fresh, nullptr) << c.formula;
        const Curve first(curves.NewCurve(c.formula, c.variable));
        const Curve second(curves.NewCurve(c.formula, c.variable));
        ASSERT_NE(first, nullptr) << c.formula;
        ASSERT_NE(second, nullptr) << c.formula;
        EXPECT_NE(first.get(), second.get()) << c.formula;
        for (const double x : {-2.0, 0.0, 0.25, 0.5, 1.0, 1.75, 7.5, 9.0}) {
            EXPECT_EQ(first->Evaluate(x), fresh->Evaluate(x)) << c.formula << " at " << x;
            EXPECT_EQ(second->Evaluate(x), fresh->Evaluate(x)) << c.formula << " at " << x;
        }
    }
    EXPECT_EQ(curves.GetKeptCount(), std::size(cases));
}

TEST(CFormulaCurvesTest, TheVariableRejectionsAndTheCapAreHonoured)
{
    CFormulaCurves curves;
    EXPECT_NE(Curve(curves.NewCurve("x*2", "x")), nullptr);
    // The same text over another variable is another formula: here one naming an unknown "x".
    EXPECT_EQ(Curve(curves.NewCurve("x*2", "y")), nullptr);
    EXPECT_EQ(Curve(curves.NewCurve("x*2", "y")), nullptr);
    EXPECT_EQ(Curve(curves.NewCurve("(x", "x")), nullptr);
    EXPECT_EQ(Curve(curves.NewCurve(nullptr, "x")), nullptr);
    EXPECT_EQ(curves.GetKeptCount(), 1u);

    for (std::size_t i = curves.GetKeptCount(); i < CFormulaCurves::kMaxKept + 5; ++i)
        EXPECT_NE(Curve(curves.NewCurve(("x+" + std::to_string(i)).c_str(), "x")), nullptr);
    EXPECT_EQ(curves.GetKeptCount(), CFormulaCurves::kMaxKept);
    const Curve pastTheCap(curves.NewCurve("x+100000", "x"));
    ASSERT_NE(pastTheCap, nullptr);
    EXPECT_EQ(pastTheCap->Evaluate(1.0), 100001.0);
}

} // namespace
} // namespace Vesk::AppEngine
