/*
 * Runs short scripts against curve and surface proxies laid over real model objects, then checks
 * both what the script computed and what happened to the model. SetUp publishes the proxies,
 * builds the module and then invalidates the second pool, so the gone globals compile like the
 * live ones and fail when used. Listeners on the writable curve and surface count change events,
 * which tells a read from a write.
 */
#include "ModelProxyFixture.h"

#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureSurface.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace Vesk::AngelScriptEngine::Test {
namespace {

using namespace AppEngineAngelScript;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureSurface;

// Curves: the writable curve and target, the read-only source; surfaces likewise; goneCurve and
// goneSurface in a pool whose objects have gone.
class CurveAndSurfaceProxyTest : public ModelProxyTest {
protected:
    void SetUp() override
    {
        // Must run first: it registers the proxy types and creates m_deadPool, which PublishGone
        // allocates from.
        ModelProxyTest::SetUp();
        Publish<CASCaptureCurveProxy>("Vs::Curve curve", &m_curve);
        Publish<CASConstCaptureCurveProxy>("Vs::ConstCurve source", &m_source);
        Publish<CASCaptureSurfaceProxy>("Vs::Surface surface", &m_surface);
        Publish<CASConstCaptureSurfaceProxy>("Vs::ConstSurface sourceSurface", &m_sourceSurface);
        m_goneCurve = PublishGone<CASCaptureCurveProxy>("Vs::Curve goneCurve", &m_lostCurve);
        PublishGone<CASCaptureSurfaceProxy>("Vs::Surface goneSurface", &m_lostSurface);
        Build();
        // The model objects behind the gone proxies stay alive as members, so a test can still
        // check that nothing was written to them.
        m_deadPool->InvalidateAll();
    }

    CCaptureCurve m_curve{new CLineFunction(2.0, 1.0)};
    // Slope 0 gives 5 for every x, so a copy of it is easy to tell from m_curve, which gives 7 at
    // 3.
    CCaptureCurve m_source{new CLineFunction(0.0, 5.0)};
    CCaptureCurve m_lostCurve{new CLineFunction(1.0, 0.0)};
    CCaptureSurface m_surface{new CSlopeSurface};
    CCaptureSurface m_sourceSurface{new CSlopeSurface};
    CCaptureSurface m_lostSurface{new CSlopeSurface};
    // Declared after the curve it listens to, because members are initialised in declaration
    // order.
    TestSupport::CRecordingListener m_curveChanges{m_curve.GetValueChangedEventProvider()};
    TestSupport::CRecordingListener m_surfaceChanges{m_surface.GetValueChangedEventProvider()};
    CASCaptureCurveProxy* m_goneCurve = nullptr;
};

TEST_F(CurveAndSurfaceProxyTest, CallsEvaluateTheFunctionTheSkinSetLast)
{
    EXPECT_DOUBLE_EQ(EvaluateDouble("return curve(3);"), 7.0);
    m_curve.SetValue(CLineFunction(-1.0, 0.0));
    EXPECT_DOUBLE_EQ(EvaluateDouble("return curve(3);"), -3.0);
    EXPECT_DOUBLE_EQ(EvaluateDouble("Vs::ConstCurve@ c = curve; return c(2) + source(100);"), -2.0 + 5.0);
    // x comes first.
    EXPECT_DOUBLE_EQ(EvaluateDouble("return surface(3, 1);"), 1.0);
    // 1 - 2 * 3 = -5; swapped arguments would give 3 - 2 * 1 = 1.
    EXPECT_DOUBLE_EQ(EvaluateDouble("Vs::ConstSurface@ s = surface; return s(1, 3);"), -5.0);
    // The one change is the SetValue above; evaluating through the proxies added none.
    EXPECT_EQ(m_curveChanges.GetCount(), 1);
}

TEST_F(CurveAndSurfaceProxyTest, AssignmentCopiesTheSourcesCurrentFunctionOnce)
{
    ASSERT_TRUE(Run("curve = source; surface = sourceSurface;")) << m_log.AllText();
    EXPECT_DOUBLE_EQ(EvaluateDouble("return curve(3);"), 5.0);
    EXPECT_EQ(m_curveChanges.GetCount(), 1);
    EXPECT_EQ(m_surfaceChanges.GetCount(), 1);
    // The target holds its own copy: the source moving on leaves it.
    m_source.SetValue(CLineFunction(1.0, 1.0));
    EXPECT_DOUBLE_EQ(EvaluateDouble("return curve(3);"), 5.0);
    EXPECT_NE(&m_curve.GetValue(), &m_source.GetValue());
}

TEST_F(CurveAndSurfaceProxyTest, GoneCurvesAndSurfacesRaiseEvaluateToZeroAndChangeNothing)
{
    for (const char* code : {"double y = goneCurve(3);", "double z = goneSurface(1, 2);", "curve = goneCurve;",
                             "goneCurve = source;", "surface = goneSurface;", "goneSurface = sourceSurface;"})
        EXPECT_EQ(Caught(code), kDeadObjectText) << code;
    EXPECT_EQ(m_curveChanges.GetCount(), 0);
    EXPECT_EQ(m_surfaceChanges.GetCount(), 0);
    // Still the line x; had goneCurve = source gone through, this would be 5.
    EXPECT_DOUBLE_EQ(m_lostCurve.GetValue().Evaluate(3.0), 3.0);
    // Outside a script nothing is raised.
    EXPECT_EQ(m_goneCurve->Evaluate(3.0), 0.0);
}

} // namespace
} // namespace Vesk::AngelScriptEngine::Test
