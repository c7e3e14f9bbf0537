#include "ScriptTestSupport.h"

#include "framework/scripting/CASCaptureParamProxy.h"
#include "tests/support/datamodel/CRangedParam.h"
#include "tests/support/datamodel/CRecordingListener.h"

#include <cmath>
#include <limits>

namespace Vesk::AngelScriptEngine::Test {
namespace {

using namespace AppEngineAngelScript;

// A clamped 0..1 parameter published to scripts as the global Vs::Param p, and a read-only view of
// it as the global Vs::ConstParam c, both in one pool.
class ParamProxyTest : public ScriptEngineTest {
protected:
    void SetUp() override
    {
        ScriptEngineTest::SetUp();
        asIScriptEngine& engine = *m_engine.GetScriptEngine();
        ASSERT_TRUE(CASProxyBase::Register(&engine, nullptr, "Vs"));
        ASSERT_TRUE(CASConstCaptureParamProxy::Register(&engine, nullptr, "Vs"));
        ASSERT_TRUE(CASCaptureParamProxy::Register(&engine, nullptr, "Vs"));
        m_pool = new CASProxyPool(2);
        m_proxy = new (m_pool->NewBlock(sizeof(CASCaptureParamProxy))) CASCaptureParamProxy(*m_pool, &m_param);
        m_constProxy = new (m_pool->NewBlock(sizeof(CASConstCaptureParamProxy))) CASConstCaptureParamProxy(*m_pool, &m_param);
        ASSERT_GE(engine.RegisterGlobalProperty("Vs::Param p", m_proxy), 0);
        ASSERT_GE(engine.RegisterGlobalProperty("Vs::ConstParam c", m_constProxy), 0);
        ASSERT_TRUE(m_engine.AddScriptSection("helpers", R"(
            double Read(Vs::ConstParam@ param) { return param; }
            string Caught() { try { double x = p; } catch { return getExceptionInfo(); } return "none"; }
        )",
                                              nullptr, 0));
        ASSERT_TRUE(m_engine.BuildModule(nullptr)) << m_log.AllText();
    }
    void TearDown() override
    {
        m_engine.Reset();
        m_pool->Release();
    }

    TestSupport::CRangedParam m_param{0.0, 1.0, 0.25};
    TestSupport::CRecordingListener m_changes{m_param.GetValueChangedEventProvider()};
    CASProxyPool* m_pool = nullptr;
    CASCaptureParamProxy* m_proxy = nullptr;
    CASConstCaptureParamProxy* m_constProxy = nullptr;
};

TEST_F(ParamProxyTest, AssignmentsSetTheClampedValueAndNotifyOnce)
{
    struct SCase {
        const char* code;
        double expected;
    };
    for (const SCase& test : {SCase{"p = 0.5;", 0.5}, SCase{"p = true;", 1.0}, SCase{"p = false;", 0.0}, SCase{"p = 2;", 1.0},
                              SCase{"p = -3;", 0.0}}) {
        m_param.SetValue(0.25);
        m_changes.Reset();
        ASSERT_TRUE(Run(test.code)) << test.code << "\n" << m_log.AllText();
        EXPECT_DOUBLE_EQ(m_param.GetValue(), test.expected) << test.code;
        EXPECT_EQ(m_changes.GetCount(), 1) << test.code;
    }
}

TEST_F(ParamProxyTest, CompoundFormsReadComputeAndWriteOnce)
{
    m_param.GetInfoRecord().SetMax(100.0);
    struct SCase {
        const char* code;
        double expected;
    };
    for (const SCase& test : {SCase{"p++;", 3.0}, SCase{"p--;", 1.0}, SCase{"p += 1;", 3.0}, SCase{"p -= 0.5;", 1.5},
                              SCase{"p *= 4;", 8.0}, SCase{"p /= 4;", 0.5}}) {
        m_param.SetValue(2.0);
        m_changes.Reset();
        ASSERT_TRUE(Run(test.code)) << test.code << "\n" << m_log.AllText();
        EXPECT_DOUBLE_EQ(m_param.GetValue(), test.expected) << test.code;
        EXPECT_EQ(m_changes.GetCount(), 1) << test.code;
    }
    // The postfix increment yields the parameter itself, already at its new value.
    m_param.SetValue(2.0);
    double after = 0.0;
    ASSERT_TRUE(Evaluate("return p++ + 0;", "double", after)) << m_log.AllText();
    EXPECT_DOUBLE_EQ(after, 3.0);
}

TEST_F(ParamProxyTest, ArithmeticReadsTheValueAndDivisionByZeroRaisesNothing)
{
    double value = 0.0;
    ASSERT_TRUE(Evaluate("return p + 1;", "double", value));
    EXPECT_DOUBLE_EQ(value, 1.25);
    ASSERT_TRUE(Evaluate("return c * 4;", "double", value));
    EXPECT_DOUBLE_EQ(value, 1.0);
    ASSERT_TRUE(Evaluate("return p / 0;", "double", value)) << m_log.AllText();
    EXPECT_EQ(value, std::numeric_limits<double>::infinity());
    m_param.SetValue(0.0);
    ASSERT_TRUE(Evaluate("return p / 0;", "double", value));
    EXPECT_TRUE(std::isnan(value));
}

TEST_F(ParamProxyTest, AWritableHandlePassesAsReadOnlyButNotTheReverse)
{
    double value = 0.0;
    ASSERT_TRUE(Evaluate("Vs::Param@ h = p; return Read(h);", "double", value)) << m_log.AllText();
    EXPECT_DOUBLE_EQ(value, 0.25);
    EXPECT_TRUE(EvaluateBool("cast<Vs::Object>(p) !is null"));
    for (const char* code : {"Vs::ConstParam@ h = c; Vs::Param@ w = h;", "Vs::Object@ o = p; Vs::ConstParam@ h = o;",
                             "Vs::Param@ w = cast<Vs::Param>(c);"})
        EXPECT_EQ(std::unique_ptr<IASScript>(m_engine.CompileLocalScript(code, nullptr, nullptr, 0)), nullptr) << code;
    EXPECT_TRUE(Run("Vs::Object@ o = c; Vs::ConstParam@ h = p;")) << m_log.AllText();
}

TEST_F(ParamProxyTest, ADeadProxyRaisesACatchableExceptionAndLeavesTheModelAlone)
{
    m_pool->InvalidateAll();
    EXPECT_EQ(EvaluateString("Caught()"), kDeadObjectText);
    EXPECT_FALSE(Run("p = 0.75;"));
    EXPECT_TRUE(m_log.HasTextStartingWith(std::string("Exception: ") + kDeadObjectText)) << m_log.AllText();
    EXPECT_DOUBLE_EQ(m_param.GetValue(), 0.25);
}

TEST_F(ParamProxyTest, AScriptThreadGetsAnExceptionInsteadOfReachingTheParameter)
{
    m_engine.SetTimeBudget(std::chrono::seconds(60));
    ASSERT_TRUE(m_engine.AddScriptSection("thread", R"(
        void Writer() {
            string result = "none";
            try { p = 0.75; } catch { result = getExceptionInfo(); }
            Thread::Send(any(result));
        }
        string FromThread() {
            Thread@ t = Thread::CreateThread(Writer);
            t.run();
            any@ message = t.receive();
            string text;
            if (message !is null) message.retrieve(text);
            t.wait();
            return text;
        }
    )",
                                          nullptr, 0));
    ASSERT_TRUE(m_engine.BuildModule(nullptr)) << m_log.AllText();
    EXPECT_EQ(EvaluateString("FromThread()"), kForeignThreadText);
    EXPECT_DOUBLE_EQ(m_param.GetValue(), 0.25);
}

} // namespace
} // namespace Vesk::AngelScriptEngine::Test
