// The curve and surface elements of a MODEL, loaded through the model factory.

#include <gtest/gtest.h>

#include <memory>

#include "framework/datamodel/objects/CCaptureSurfaceFromCurveOverTime.h"
#include "framework/datamodel/objects/CCurveFromParamOverTime.h"
#include "framework/datamodel/objects/OverTimeHistory.h"
#include "tests/support/appengine/ModelDocumentKit.h"

namespace Vesk::AppEngine {
namespace {

using Testing::SModelDocument;

// The tests build elements from markup and sample the resulting objects through the interfaces
// found under their ids. The history tests also cast to the concrete classes to reach the refresh
// time, paused state and ring size. Errors show up twice, as a false result from Load and as a
// logged message. A failed Load does not empty the model, so some tests go on to read objects
// after one.
class CurveElements : public ::testing::Test {
protected:
    SModelDocument m_load;
};

TEST_F(CurveElements, CurvesAndSurfacesStartAtTheirDefaults)
{
    // Only default values are given, so sampling at an arbitrary position, such as 0.2 on the
    // curve, returns the default.
    ASSERT_TRUE(m_load.Load(R"(<CURVE id="c" y_max="1" y_default="0.5" x_unit="Hz" name="Response"/>
        <SURFACE id="s" z_max="2" z_default="1.5"/>)"));
    auto* curve = m_load.fixture.Face<ICaptureCurve>("c");
    ASSERT_NE(curve, nullptr);
    EXPECT_DOUBLE_EQ(curve->GetValue().Evaluate(0.2), 0.5);
    EXPECT_STREQ(curve->GetInfo().GetXInfo().GetUnit(), "Hz");
    EXPECT_STREQ(curve->GetObjectInfo().GetName(), "Response");
    auto* surface = m_load.fixture.Face<ICaptureSurface>("s");
    ASSERT_NE(surface, nullptr);
    EXPECT_DOUBLE_EQ(surface->GetValue().Evaluate(0.1, 0.9), 1.5);
}

TEST_F(CurveElements, FormulasUseTheirVariablesAndBindNamedParams)
{
    // The formula scaled names gain before that param is declared, so binding must not depend on
    // element order. Without a variable attribute a curve formula uses x, and the surface formula
    // uses x and y.
    ASSERT_TRUE(m_load.Load(R"(<FORMULA_CURVE id="square" variable="t" formula="t*t"/>
        <FORMULA_CURVE id="scaled" formula="x*gain"/><PARAM id="gain" max="10" default="3"/>
        <FORMULA_SURFACE id="plane" formula="x+2*y"/>)"));
    EXPECT_DOUBLE_EQ(m_load.fixture.Face<IConstCaptureCurve>("square")->GetValue().Evaluate(3.0), 9.0);
    EXPECT_DOUBLE_EQ(m_load.fixture.Face<IConstCaptureCurve>("scaled")->GetValue().Evaluate(2.0), 6.0);
    // The formula follows the param after loading: 2 * 3 gave 6, and 2 * 4 now gives 8 with no
    // reload.
    m_load.fixture.Face<ICaptureParam>("gain")->SetValue(4.0);
    EXPECT_DOUBLE_EQ(m_load.fixture.Face<IConstCaptureCurve>("scaled")->GetValue().Evaluate(2.0), 8.0);
    EXPECT_DOUBLE_EQ(m_load.fixture.Face<IConstCaptureSurface>("plane")->GetValue().Evaluate(1.0, 2.0), 5.0);
}

TEST_F(CurveElements, ElementErrorsNameTheirKind)
{
    struct SCase {
        const char* element;
        const char* message;
    };
    // An absent id and an empty one give the same message, as do an absent formula and a malformed
    // one. The value param elements report as the curve or surface they sample. The last row has
    // its own id but lacks y_param_id, which selects a different message.
    const SCase cases[] = {
        {R"(<CURVE/>)", "Cannot create curve, id field is empty."},
        {R"(<FORMULA_CURVE id=""/>)", "Cannot create curve, id field is empty."},
        {R"(<CURVE_FROM_PARAM_OVER_TIME/>)", "Cannot create curve, id field is empty."},
        {R"(<CURVE_VALUE_PARAM/>)", "Cannot create curve, id field is empty."},
        {R"(<SURFACE/>)", "Cannot create surface, id field is empty."},
        {R"(<FORMULA_SURFACE/>)", "Cannot create surface, id field is empty."},
        {R"(<SURFACE_FROM_CURVE_OVER_TIME id=""/>)", "Cannot create surface, id field is empty."},
        {R"(<SURFACE_VALUE_PARAM/>)", "Cannot create surface, id field is empty."},
        {R"(<FORMULA_CURVE id="f"/>)", "Cannot create curve, invalid formula."},
        {R"(<FORMULA_CURVE id="f" formula="x+"/>)", "Cannot create curve, invalid formula."},
        {R"(<FORMULA_SURFACE id="f" formula="(x"/>)", "Cannot create surface, invalid formula."},
        {R"(<SURFACE_VALUE_PARAM id="v" surface_id="s" x_param_id="x"/>)", "Cannot create surface, an id field is missing."},
    };
    for (const SCase& c : cases) {
        // A fresh document per row is needed because several rows expect the same text, and an
        // earlier row's message would otherwise satisfy a later check.
        SModelDocument load;
        EXPECT_FALSE(load.Load(c.element)) << c.element;
        EXPECT_TRUE(load.Logged(c.message)) << c.element;
    }
}

TEST_F(CurveElements, ValueParamsSampleAtTheirPositionParams)
{
    // The element half has no x_param_id, which makes Load return false, yet the complete elements
    // around it are still built and can be sampled.
    EXPECT_FALSE(m_load.Load(R"(<FORMULA_CURVE id="c" formula="x*10" y_max="10" y_unit="dB"/>
        <PARAM id="x" max="1" default="0.25"/>
        <CURVE_VALUE_PARAM id="v" curve_id="c" x_param_id="x"/><CURVE_VALUE_PARAM id="half" curve_id="c"/>
        <FORMULA_SURFACE id="s" formula="x*y"/><PARAM id="y" max="10" default="4"/>
        <SURFACE_VALUE_PARAM id="sv" surface_id="s" x_param_id="x" y_param_id="y"/>)"));
    EXPECT_TRUE(m_load.Logged("Cannot create curve, an id field is missing."));
    // With x at 0.25 the curve gives 0.25 * 10 = 2.5, and with y at 4 the surface gives 0.25 * 4 =
    // 1.
    EXPECT_DOUBLE_EQ(m_load.fixture.Face<IConstCaptureParam>("v")->GetValue(), 2.5);
    EXPECT_DOUBLE_EQ(m_load.fixture.Face<IConstCaptureParam>("sv")->GetValue(), 1.0);
    // The half-configured param still took its curve: its record follows the curve's value axis.
    EXPECT_STREQ(m_load.fixture.Face<IConstCaptureParam>("half")->GetInfo().GetUnit(), "dB");
}

TEST_F(CurveElements, ParamHistoryDefaultsAndPausedSubParam)
{
    ASSERT_TRUE(m_load.Load(R"(<PARAM id="p" max="1"/><CURVE_FROM_PARAM_OVER_TIME id="h" param_id="p" paused="1"/>
        <SURFACE_FROM_CURVE_OVER_TIME id="sh" curve_id="h" duration_ms="1000"/>)"));
    // The cast yields null both when the id is missing and when the object has another type, so
    // the one assertion below covers both cases.
    auto* history = dynamic_cast<DataModel::Objects::CCurveFromParamOverTime*>(m_load.fixture.Face<IConstCaptureCurve>("h"));
    ASSERT_NE(history, nullptr);
    // The markup sets neither a refresh time nor a duration for h, so 50 and the axis minimum of
    // -5 are the defaults.
    EXPECT_EQ(history->GetRefreshTime(), 50);
    EXPECT_DOUBLE_EQ(history->GetInfo().GetXInfo().GetMin(), -5.0);
    EXPECT_STREQ(history->GetInfo().GetXInfo().GetName(), "time");
    EXPECT_TRUE(history->IsPaused());
    // The paused attribute is also published as a writable param under the curve's id, and it
    // starts at the attribute's value.
    ICaptureParam* paused = m_load.fixture.Face<ICaptureParam>("h.paused");
    ASSERT_NE(paused, nullptr);
    EXPECT_EQ(paused->GetValue(), 1.0);
    // The caller owns the returned text, an array that must be released with delete[], hence the
    // array form of unique_ptr.
    std::unique_ptr<char[]> text(paused->GetValueText());
    EXPECT_STREQ(text.get(), "paused");
    // Writing the param acts on the history itself, not just on the displayed value.
    paused->SetValue(0.0);
    EXPECT_FALSE(history->IsPaused());
    EXPECT_NE(m_load.fixture.Face<IConstCaptureSurface>("sh"), nullptr);
}

TEST_F(CurveElements, ParamHistoryWithoutSourceFailsTheBuild)
{
    EXPECT_FALSE(m_load.Load(R"(<CURVE_FROM_PARAM_OVER_TIME id="h"/>)"));
    // The message starts with a colon because the source id that would precede it is empty.
    EXPECT_TRUE(m_load.Logged(": Unknown identifier (object does not exist)."));
    // The curve stays published although its source could not be resolved and the load failed.
    EXPECT_NE(m_load.fixture.Face<IConstCaptureCurve>("h"), nullptr);
}

// Markup cannot make a history keep more than a million samples, whatever the window and period.
TEST_F(CurveElements, ParamHistoryKeepsAtMostAMillionSamples)
{
    // The inputs are extreme on purpose: h pairs the largest int duration with a zero refresh
    // time, and s has a negative one. Load must still succeed, so such values are accepted and the
    // history is bounded instead. At one sample per millisecond, k asks for about 600000 samples,
    // which is large but below the limit.
    ASSERT_TRUE(m_load.Load(R"(<PARAM id="p"/>
        <CURVE_FROM_PARAM_OVER_TIME id="h" param_id="p" duration_ms="2147483647" refresh_time_ms="0"/>
        <CURVE_FROM_PARAM_OVER_TIME id="k" param_id="p" duration_ms="600000" refresh_time_ms="1"/>
        <SURFACE_FROM_CURVE_OVER_TIME id="s" curve_id="k" duration_ms="99999999" refresh_time_ms="-4"/>)"));
    for (const char* id : {"h", "k"}) {
        auto* history = dynamic_cast<DataModel::Objects::CCurveFromParamOverTime*>(m_load.fixture.Face<IConstCaptureCurve>(id));
        ASSERT_NE(history, nullptr);
        // Only the upper bound is checked, so the exact ring size may change without breaking this
        // test.
        EXPECT_LE(history->GetHistory().GetRingSize(), DataModel::Objects::kMaxOverTimeSamples) << id;
    }
    auto* surface =
        dynamic_cast<DataModel::Objects::CCaptureSurfaceFromCurveOverTime*>(m_load.fixture.Face<IConstCaptureSurface>("s"));
    ASSERT_NE(surface, nullptr);
    EXPECT_LE(surface->GetHistory().GetRingSize(), DataModel::Objects::kMaxOverTimeSamples);
}

} // namespace
} // namespace Vesk::AppEngine
