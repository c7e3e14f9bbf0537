// The link and connection elements of a MODEL, loaded through the model factory and checked on
// the objects the build pass connected.

#include <gtest/gtest.h>

#include <string>

#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CCaptureSurface.h"
#include "framework/math/CConstantFunction.h"
#include "tests/support/appengine/ModelDocumentKit.h"

namespace Vesk::AppEngine {
namespace {

using Testing::SModelDocument;

// Load runs the build, so a test first reads what the load left in the targets and then changes a
// source to see the link at work. GoogleTest makes a new fixture object for each test, which is
// why ids such as src and dst can be reused without the documents meeting.
class LinkElements : public ::testing::Test {
protected:
    // The face is dereferenced unchecked, so the id must name a parameter that the loaded document
    // built. Where it may be absent, take the pointer from Face and compare it with nullptr, as
    // the sub-parameter tests do.
    ICaptureParam& Param(const char* id) { return *m_load.fixture.Face<ICaptureParam>(id); }

    SModelDocument m_load;
};

// Diff mode adds the change of the source to the target instead of copying the value, so dst still
// has its own default after the load.
TEST_F(LinkElements, DiffModeMovesTheTargetByTheChangeWithinItsRange)
{
    ASSERT_TRUE(m_load.Load(R"(<PARAM id="src" max="1"/><PARAM id="dst" max="1" default="0.3"/>
        <PARAM_LINK from="src" to="dst" mode="diff"/>)"));
    EXPECT_DOUBLE_EQ(Param("dst").GetValue(), 0.3);
    Param("src").SetValue(0.1);
    EXPECT_NEAR(Param("dst").GetValue(), 0.4, 1e-9);
    // The source rises by 0.7, and 0.4 + 0.7 = 1.1 is cut to the maximum of 1.
    Param("src").SetValue(0.8);
    EXPECT_DOUBLE_EQ(Param("dst").GetValue(), 1.0);
    // The next change starts from the cut value: 1.0 - 0.1 = 0.9. A link that remembered the uncut
    // 1.1 would give 1.0 here.
    Param("src").SetValue(0.7);
    EXPECT_NEAR(Param("dst").GetValue(), 0.9, 1e-9);
}

TEST_F(LinkElements, NormalizedLinkMapsPositions)
{
    ASSERT_TRUE(m_load.Load(R"(<PARAM id="src" max="10"/><PARAM id="dst" max="1"/>
        <PARAM_LINK from="src" to="dst" normalized="true"/>)"));
    // 5 lies halfway in the source's range, so the target goes halfway in its own, to 0.5. As the
    // two maxima differ, a plain copy could not pass.
    Param("src").SetValue(5.0);
    EXPECT_DOUBLE_EQ(Param("dst").GetValue(), 0.5);
}

TEST_F(LinkElements, ModifyTriggerLeavesTheTargetAtLoad)
{
    // The two pairs start with the same values and differ in trigger_condition, so the second
    // shows what a load does without it.
    ASSERT_TRUE(m_load.Load(R"(<PARAM id="src" max="1" default="0.7"/><PARAM id="dst" max="1" default="0.2"/>
        <PARAM_LINK from="src" to="dst" trigger_condition="modify"/>
        <PARAM id="src2" max="1" default="0.7"/><PARAM id="dst2" max="1" default="0.2"/>
        <PARAM_LINK from="src2" to="dst2"/>)"));
    EXPECT_DOUBLE_EQ(Param("dst").GetValue(), 0.2);
    EXPECT_DOUBLE_EQ(Param("dst2").GetValue(), 0.7);
    Param("src").SetValue(0.4);
    EXPECT_DOUBLE_EQ(Param("dst").GetValue(), 0.4);
}

TEST_F(LinkElements, FormulaWinsOverTheResponseCurve)
{
    ASSERT_TRUE(m_load.Load(R"(<PARAM id="src" max="1"/><PARAM id="dst" max="10"/>
        <PARAM_LINK from="src" to="dst" response_curve="exp2" formula="t*2" variable="t"/>
        <PARAM id="dst2" max="10"/><PARAM_LINK from="src" to="dst2" response_curve="square"/>)"));
    // One change drives both links. The formula gives 0.25 * 2 = 0.5, with t bound to the source
    // through the variable attribute. The link without a formula shows that a response curve does
    // count when alone: 0.25 * 0.25 = 0.0625.
    Param("src").SetValue(0.25);
    EXPECT_DOUBLE_EQ(Param("dst").GetValue(), 0.5);
    EXPECT_DOUBLE_EQ(Param("dst2").GetValue(), 0.0625);
}

TEST_F(LinkElements, InvalidFormulaFailsTheElementAndKeepsALinearLink)
{
    // The load reports failure, yet the parameters and the link are built, and the lines below
    // rely on that.
    EXPECT_FALSE(m_load.Load(R"(<PARAM id="src" max="1"/><PARAM id="dst" max="1"/>
        <PARAM_LINK from="src" to="dst" formula="x*("/>)"));
    EXPECT_TRUE(m_load.Logged("Cannot create curve for link, invalid formula."));
    Param("src").SetValue(0.25);
    EXPECT_DOUBLE_EQ(Param("dst").GetValue(), 0.25);
}

TEST_F(LinkElements, MissingEndsAreReportedAndNothingIsLinked)
{
    struct SCase {
        const char* element;
        const char* message;
    };
    // The PARAM_LINK without attributes lacks both ends and is expected to report to, so that end
    // is checked before from.
    const SCase cases[] = {
        {R"(<PARAM_LINK/>)", "PARAM_LINK: invalid link, missing to attribute."},
        {R"(<PARAM_LINK to="a"/>)", "PARAM_LINK: invalid link, missing from attribute."},
        {R"(<STRING_MULTI_LINK from="a"/>)", "STRING_MULTI_LINK: invalid link, missing to attribute."},
        {R"(<PARAM_CONNECTION id1="a"/>)", "PARAM_CONNECTION: invalid connection, missing id2 attribute."},
        {R"(<PARAM_CONNECTION id2="a"/>)", "PARAM_CONNECTION: invalid connection, missing id1 attribute."},
    };
    for (const SCase& c : cases) {
        // A document of its own for each case keeps the logs apart; in a shared one, a message
        // from an earlier case could satisfy a later check.
        SModelDocument load;
        EXPECT_FALSE(load.Load(c.element)) << c.element;
        EXPECT_TRUE(load.Logged(c.message)) << c.element;
        // Nothing was queued: no end was looked up.
        EXPECT_FALSE(load.Logged(": Unknown identifier (object does not exist).")) << c.element;
    }
}

TEST_F(LinkElements, UnknownMuxFunctionTakesTheMean)
{
    ASSERT_TRUE(m_load.Load(R"(<PARAM id="a" max="1" default="0.2"/><PARAM id="b" max="1" default="0.6"/>
        <PARAM id="mean" max="1"/><PARAM id="max" max="1"/>
        <PARAM_MULTI_LINK from="a;b" to="mean" mux_function="median"/>
        <PARAM_MULTI_LINK from="a;b" to="max" mux_function="max"/>)"));
    EXPECT_NEAR(Param("mean").GetValue(), 0.4, 1e-9);
    EXPECT_DOUBLE_EQ(Param("max").GetValue(), 0.6);
    // A change of one source recalculates from both: (1.0 + 0.6) / 2 = 0.8.
    Param("a").SetValue(1.0);
    EXPECT_NEAR(Param("mean").GetValue(), 0.8, 1e-9);
}

TEST_F(LinkElements, MultiLinkConnectsTheEndsThatExist)
{
    // The unknown id fails the load but drops just itself. As b comes after it in the list, the
    // result 0.6 shows that the rest of the list is still connected.
    EXPECT_FALSE(m_load.Load(R"(<PARAM id="a" max="1" default="0.2"/><PARAM id="b" max="1" default="0.6"/>
        <PARAM id="out" max="1"/><PARAM_MULTI_LINK from="a;missing;b" to="out" mux_function="max"/>)"));
    EXPECT_TRUE(m_load.Logged("missing: Unknown identifier (object does not exist)."));
    EXPECT_DOUBLE_EQ(Param("out").GetValue(), 0.6);
}

TEST_F(LinkElements, TriggerWindowHoldsBackChangesOutsideIt)
{
    ASSERT_TRUE(m_load.Load(R"(<PARAM id="a" max="1"/><PARAM id="out" max="1"/>
        <PARAM_MULTI_LINK from="a" to="out" trigger_min="0.2" trigger_max="0.5"/>)"));
    Param("a").SetValue(0.3);
    EXPECT_DOUBLE_EQ(Param("out").GetValue(), 0.3);
    // 0.8 is above the window and 0.1 below it. Both times the target keeps the last value that
    // got through, and is neither reset nor cut to the window's edge.
    Param("a").SetValue(0.8);
    EXPECT_DOUBLE_EQ(Param("out").GetValue(), 0.3);
    Param("a").SetValue(0.1);
    EXPECT_DOUBLE_EQ(Param("out").GetValue(), 0.3);
}

TEST_F(LinkElements, CurveMultiLinkSumsWithoutMuxFunction)
{
    ASSERT_TRUE(m_load.Load(R"(<CURVE id="a" y_max="1" y_default="0.25"/><CURVE id="b" y_max="1" y_default="0.5"/>
        <CURVE id="sum"/><CURVE id="product"/>
        <CURVE_MULTI_LINK from="a;b" to="sum"/><CURVE_MULTI_LINK from="a;b" to="product" mux_function="*"/>)"));
    // At 0.3 the sources give 0.25 and 0.5, so the sum is 0.75 and the product 0.125.
    EXPECT_DOUBLE_EQ(m_load.fixture.Face<ICaptureCurve>("sum")->GetValue().Evaluate(0.3), 0.75);
    EXPECT_DOUBLE_EQ(m_load.fixture.Face<ICaptureCurve>("product")->GetValue().Evaluate(0.3), 0.125);
}

TEST_F(LinkElements, StringMultiLinkPutsSeparatorsOnlyBetweenTexts)
{
    ASSERT_TRUE(m_load.Load(R"(<STRING id="a" default="left"/><STRING id="b" default="right"/>
        <STRING id="joined"/><STRING id="plain"/>
        <STRING_MULTI_LINK from="a;b" to="joined" separator=", "/><STRING_MULTI_LINK from="a;b" to="plain"/>)"));
    EXPECT_STREQ(m_load.fixture.Face<ICaptureString>("joined")->GetValue(), "left, right");
    EXPECT_STREQ(m_load.fixture.Face<ICaptureString>("plain")->GetValue(), "leftright");
}

TEST_F(LinkElements, AnimatedLinkWithZeroDurationWritesAtOnce)
{
    ASSERT_TRUE(m_load.Load(R"(<PARAM id="src" max="1"/><PARAM id="now" max="1"/><PARAM id="glide" max="1"/>
        <PARAM_ANIMATED_LINK from="src" to="now" duration_ms="0"/>
        <PARAM_ANIMATED_LINK from="src" to="glide" duration_ms="-1"/>)"));
    // The targets are read right after SetValue, so a duration of 0 must write within that call. A
    // duration of -1 is not treated like 0: glide has not arrived yet, and the check asks just for
    // a value below 0.8.
    Param("src").SetValue(0.8);
    EXPECT_DOUBLE_EQ(Param("now").GetValue(), 0.8);
    EXPECT_LT(Param("glide").GetValue(), 0.8);
}

TEST_F(LinkElements, CopyLinksAndConnectionKeepTheirEndsInStep)
{
    ASSERT_TRUE(m_load.Load(R"(<STRING id="s1" default="text"/><STRING id="s2"/><STRING_LINK from="s1" to="s2"/>
        <PARAM id="p" max="10" default="2.5" unit="dB"/><STRING id="shown"/>
        <PARAM_TO_STRING_LINK from="p" to="shown" content="{value}"/>
        <PARAM id="c1" max="1"/><PARAM id="c2" max="1"/><PARAM_CONNECTION id1="c1" id2="c2" reverse="true"/>
        <CURVE id="k1" y_max="1" y_default="0.5"/><CURVE id="k2"/><CURVE_LINK from="k1" to="k2" enabled="false"/>
        <SURFACE id="q1" z_max="1" z_default="0.5"/><SURFACE id="q2"/><SURFACE_LINK from="q1" to="q2"/>)"));
    EXPECT_STREQ(m_load.fixture.Face<ICaptureString>("s2")->GetValue(), "text");
    EXPECT_STREQ(m_load.fixture.Face<ICaptureString>("shown")->GetValue(), "2.5");
    // The connection works from either end, and reverse mirrors the value in the range: 1 - 0.25 =
    // 0.75.
    Param("c2").SetValue(0.25);
    EXPECT_DOUBLE_EQ(Param("c1").GetValue(), 0.75);
    // 0.5 is its own mirror image; c2 held 0.25 before, so reading 0.5 proves that it followed.
    Param("c1").SetValue(0.5);
    EXPECT_DOUBLE_EQ(Param("c2").GetValue(), 0.5);
    // k1 is at 0.5, so 0 here means that the disabled link copied nothing at load.
    EXPECT_DOUBLE_EQ(m_load.fixture.Face<ICaptureCurve>("k2")->GetValue().Evaluate(0.0), 0.0);
    EXPECT_DOUBLE_EQ(m_load.fixture.Face<ICaptureSurface>("q2")->GetValue().Evaluate(0.3, 0.6), 0.5);
}

TEST_F(LinkElements, ModeSubParamSwitchesTheLink)
{
    ASSERT_TRUE(m_load.Load(R"(<PARAM id="src" max="1"/><PARAM id="dst" max="1"/>
        <PARAM_LINK id="link" from="src" to="dst"/>)"));
    ICaptureParam* mode = m_load.fixture.Face<ICaptureParam>("link.mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetValue(), 0.0);
    // Mode 1 acts as diff: dst is set to 0.5 by hand, the source rises from 0 to 0.1, and the
    // target ends at 0.6. A copying link would give 0.1.
    mode->SetValue(1.0);
    Param("dst").SetValue(0.5);
    Param("src").SetValue(0.1);
    EXPECT_NEAR(Param("dst").GetValue(), 0.6, 1e-9);
    EXPECT_NE(m_load.fixture.Face<ICaptureParam>("link.enabled"), nullptr);
}

// After a pre-parse, the switches of a link exist only when the document names them.
TEST_F(LinkElements, SubParamsOnlyWhenRequired)
{
    ASSERT_TRUE(m_load.LoadPreParsed(R"(<PARAM id="src" max="1"/><PARAM id="dst" max="1"/><PARAM id="shown" max="1"/>
        <PARAM_LINK id="named" from="src" to="dst"/><PARAM_LINK id="unnamed" from="src" to="dst"/>
        <PARAM_LINK from="named.mode" to="shown"/>)"));
    EXPECT_NE(m_load.fixture.Face<ICaptureParam>("named.mode"), nullptr);
    EXPECT_EQ(m_load.fixture.Face<ICaptureParam>("unnamed.mode"), nullptr);
    // The need is counted for each sub-parameter on its own: naming mode does not bring enabled
    // along.
    EXPECT_EQ(m_load.fixture.Face<ICaptureParam>("named.enabled"), nullptr);
}

} // namespace
} // namespace Vesk::AppEngine
