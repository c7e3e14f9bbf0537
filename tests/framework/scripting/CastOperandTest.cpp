// Operators applied directly to a cast<T>(...) result. The script library compiles a left-hand
// binary operator of such an operand wrongly (the native function gets the address of the
// temporary handle variable); the probe tests pin which forms are affected, the proxy tests that
// every proxy operator then gives the right value or raises a clean script exception.
#include "CBareScriptEngine.h"
#include "ModelProxyFixture.h"

#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CCaptureSurface.h"
#include "framework/scripting/ProxyRegistration.h"
#include "framework/scripting/ScriptCallAdapters.h"
#include "tests/support/datamodel/CRangedParam.h"

#include <string>
#include <thread>

namespace Vesk::AngelScriptEngine::Test {
namespace {

using namespace AppEngineAngelScript;

// The object the last probe call received; compared, never read through.
const void* s_received = nullptr;

double Record(const void* object, double x)
{
    s_received = object;
    return x;
}

void* SameHandle(void* object)
{
    return object;
}

// A plain registered type Probe (the global probe) with the view type ProbeView: each has opAdd,
// opAdd_r, opIndex, opCall and the method plus, all recording the object they get; Probe casts
// to ProbeView@ with castDeclaration. No proxies involved.
struct SProbeEngine {
    SProbeEngine(EScriptCallingMode mode, const char* castDeclaration)
    {
        asIScriptEngine& engine = bare.Get();
        CScriptRegistrar registrar(engine, mode);
        for (const char* type : {"Probe", "ProbeView"}) {
            engine.RegisterObjectType(type, 0, asOBJ_REF | asOBJ_NOCOUNT);
            for (const char* declaration :
                 {"double opAdd(double) const", "double opAdd_r(double) const", "double opIndex(double) const",
                  "double opCall(double) const", "double plus(double) const"})
                registrar.ObjectFunction<&Record>(type, declaration);
        }
        registrar.ObjectFunction<&SameHandle>("Probe", castDeclaration);
        engine.RegisterGlobalProperty("Probe probe", &object);
    }

    // The object the expression's operator received.
    const void* Received(const std::string& expression)
    {
        s_received = nullptr;
        const std::string outcome = bare.Run("void main() { double d = " + expression + "; }");
        EXPECT_EQ(outcome, "") << expression << "\n" << bare.GetMessages();
        return s_received;
    }

    TestSupport::CBareScriptEngine bare;
    double object = 0.0; // only its address matters
};

struct SProbeSetting {
    EScriptCallingMode mode;
    const char* castDeclaration;
};

constexpr SProbeSetting kProbeSettings[] = {{EScriptCallingMode::kNative, "ProbeView@ opImplCast()"},
                                            {EScriptCallingMode::kNative, "ProbeView@ opCast()"},
                                            {EScriptCallingMode::kGeneric, "ProbeView@ opImplCast()"},
                                            {EScriptCallingMode::kGeneric, "ProbeView@ opCast()"}};

// If this fails, the library compiles these forms correctly now, and the checked operator entries
// of the proxies (ProxyRegistration.h) could be reconsidered.
TEST(CastOperandProbeTest, ALeftHandOperatorOfACastGetsTheHandleVariableNotTheObject)
{
    for (const SProbeSetting& setting : kProbeSettings) {
        SProbeEngine probe(setting.mode, setting.castDeclaration);
        for (const char* expression : {"cast<ProbeView>(probe) + 1", "(cast<ProbeView>(probe)) + 1", "cast<Probe>(probe) + 1"}) {
            const void* received = probe.Received(expression);
            EXPECT_NE(received, nullptr) << expression;
            EXPECT_NE(received, &probe.object) << expression << " with " << setting.castDeclaration;
        }
    }
}

TEST(CastOperandProbeTest, EveryOtherFormOnACastGetsTheObject)
{
    for (const SProbeSetting& setting : kProbeSettings) {
        SProbeEngine probe(setting.mode, setting.castDeclaration);
        for (const char* expression :
             {"1 + cast<ProbeView>(probe)", "cast<ProbeView>(probe).plus(1)", "cast<ProbeView>(probe)[1]",
              "cast<ProbeView>(probe)(1)", "cast<ProbeView>(probe).opAdd(1)", "probe + 1"})
            EXPECT_EQ(probe.Received(expression), &probe.object) << expression << " with " << setting.castDeclaration;
    }
}

// Param p and its read-only view c over a clamped 0..1 parameter at 0.25, the writable string s
// ("x") and the read-only label ("gain"), a curve 2 x + 1, a surface x - 2 y, and a read-only
// parameter gone whose object has gone.
class ProxyCastOperandTest : public ModelProxyTest {
protected:
    void SetUp() override
    {
        ModelProxyTest::SetUp();
        m_paramProxy = Publish<CASCaptureParamProxy>("Vs::Param p", &m_param);
        Publish<CASConstCaptureParamProxy>("Vs::ConstParam c", &m_param);
        m_stringProxy = Publish<CASCaptureStringProxy>("Vs::String s", &m_text);
        Publish<CASConstCaptureStringProxy>("Vs::ConstString label", &m_label);
        Publish<CASCaptureCurveProxy>("Vs::Curve curve", &m_curve);
        Publish<CASConstCaptureSurfaceProxy>("Vs::ConstSurface surface", &m_surface);
        PublishGone<CASConstCaptureParamProxy>("Vs::ConstParam gone", &m_lostParam);
        Build();
        m_deadPool->InvalidateAll();
    }

    TestSupport::CRangedParam m_param{0.0, 1.0, 0.25};
    TestSupport::CRangedParam m_lostParam{0.0, 1.0, 0.5};
    DataModel::Objects::CCaptureString m_text{"x"};
    DataModel::Objects::CCaptureString m_label{"gain"};
    DataModel::Objects::CCaptureCurve m_curve{new CLineFunction(2.0, 1.0)};
    DataModel::Objects::CCaptureSurface m_surface{new CSlopeSurface};
    CASCaptureParamProxy* m_paramProxy = nullptr;
    CASCaptureStringProxy* m_stringProxy = nullptr;
};

TEST_F(ProxyCastOperandTest, NumberOperatorsOnACastGiveTheValueOrRaise)
{
    struct SCase {
        const char* expression;
        double value;       // when nothing is raised
        const char* raised; // the exception, or null
    };
    for (const SCase& test : {
             SCase{"cast<Vs::ConstParam>(p) + 1", 0.0, kUnknownObjectText},
             SCase{"cast<Vs::ConstParam>(c) - 1", 0.0, kUnknownObjectText},
             SCase{"cast<Vs::ConstParam>(p) * 2", 0.0, kUnknownObjectText},
             SCase{"cast<Vs::ConstParam>(p) / 0", 0.0, kUnknownObjectText},
             SCase{"cast<Vs::Param>(p) + 1", 0.0, kUnknownObjectText},
             SCase{"(cast<Vs::ConstParam>(p)) + 1", 0.0, kUnknownObjectText},
             SCase{"cast<Vs::ConstParam>(gone) + 1", 0.0, kUnknownObjectText},
             SCase{"gone + 1", 0.0, kDeadObjectText},
             SCase{"p + 1", 1.25, nullptr},
             SCase{"p * c", 0.0625, nullptr},
             SCase{"1 + cast<Vs::ConstParam>(p)", 1.25, nullptr},
             SCase{"cast<Vs::ConstParam>(p).opAdd(1)", 1.25, nullptr},
             SCase{"cast<Vs::ConstCurve>(curve)(3)", 7.0, nullptr},
             SCase{"cast<Vs::ConstSurface>(surface)(3, 1)", 1.0, nullptr},
         }) {
        const std::string statement = std::string("double v = ") + test.expression + ";";
        EXPECT_EQ(Caught(statement), test.raised ? test.raised : "none") << test.expression;
        if (test.raised == nullptr) {
            EXPECT_DOUBLE_EQ(EvaluateDouble(std::string("return ") + test.expression + ";"), test.value) << test.expression;
        }
    }
    EXPECT_DOUBLE_EQ(EvaluateDouble("Vs::ConstParam@ h = cast<Vs::ConstParam>(p); return h + 1;"), 1.25);
}

TEST_F(ProxyCastOperandTest, WritesAndConcatenationsOnACastReachTheObject)
{
    struct SCase {
        const char* statement;
        double param;     // afterwards
        const char* text; // of s afterwards
    };
    for (const SCase& test : {SCase{"cast<Vs::Param>(p) = 0.5;", 0.5, "x"}, SCase{"cast<Vs::Param>(p) += 0.5;", 0.75, "x"},
                              SCase{"cast<Vs::Param>(p)++;", 1.0, "x"}, SCase{"cast<Vs::String>(s) += \"y\";", 0.25, "xy"},
                              SCase{"cast<Vs::String>(s) = cast<Vs::ConstString>(label) + \"!\";", 0.25, "gain!"}}) {
        m_param.SetValue(0.25);
        m_text.SetValue("x");
        ASSERT_TRUE(Run(test.statement)) << test.statement << "\n" << m_log.AllText();
        EXPECT_DOUBLE_EQ(m_param.GetValue(), test.param) << test.statement;
        EXPECT_STREQ(m_text.GetValue(), test.text) << test.statement;
    }
    m_text.SetValue("x");
    EXPECT_EQ(EvaluateString("cast<Vs::ConstString>(label) + \"!\""), "gain!");
    EXPECT_EQ(EvaluateString("cast<Vs::ConstString>(label) + cast<Vs::ConstString>(s)"), "gainx");
    EXPECT_EQ(EvaluateString("\"<\" + cast<Vs::ConstString>(label)"), "<gain");
    EXPECT_EQ(EvaluateString("label + s"), "gainx");
}

TEST_F(ProxyCastOperandTest, TheCheckedEntryReadsOnlyLiveProxiesOfItsClassOnTheirThread)
{
    using CheckedAdd = TCheckedOperator<CASConstCaptureParamProxy, &CASConstCaptureParamProxy::Add>;
    const double notAProxy = 3.0;
    CASProxyBase* handleVariable = m_paramProxy; // what the library hands over in the faulty case
    EXPECT_DOUBLE_EQ(CheckedAdd::Call(m_paramProxy, 1.0), 1.25);
    EXPECT_DOUBLE_EQ(CheckedAdd::Call(&notAProxy, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(CheckedAdd::Call(&handleVariable, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(CheckedAdd::Call(m_stringProxy, 1.0), 0.0); // live, but of another class
    EXPECT_DOUBLE_EQ(CheckedAdd::Call(nullptr, 1.0), 0.0);
    bool liveElsewhere = true;
    std::thread([&] { liveElsewhere = CASProxyPool::IsLiveProxy(m_paramProxy); }).join();
    EXPECT_FALSE(liveElsewhere);

    auto* pool = new CASProxyPool(1);
    const void* proxy = new (pool->NewBlock(sizeof(CASConstCaptureParamProxy))) CASConstCaptureParamProxy(*pool, &m_param);
    EXPECT_TRUE(CASProxyPool::IsLiveProxy(proxy));
    pool->Release();
    EXPECT_FALSE(CASProxyPool::IsLiveProxy(proxy));
}

} // namespace
} // namespace Vesk::AngelScriptEngine::Test
