// Vs::Event subscriptions and their delivery, and Vs::Action calls, over a plain event provider
// and a counting action published as the globals e and act.
#include "ProxyScriptTest.h"

#include "framework/core/events/CEventProvider.h"
#include "framework/core/runtime/EventProviderTypeInfo.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/scripting/CASConstActionProxy.h"
#include "framework/scripting/CASEventProviderProxy.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/scripting/CAppScriptEngineFixture.h"

#include <chrono>
#include <thread>

namespace Vesk::AngelScriptEngine::Test {
namespace {

using namespace AppEngineAngelScript;

// Callbacks append a letter to the script global trace, so its text gives both which callbacks ran
// and in what order. Events are fired either by Fire, from C++ with no script running, or by the
// script function fire, from inside one.
class EventAndActionProxyTest : public ProxyScriptTest {
protected:
    void SetUp() override
    {
        ProxyScriptTest::SetUp();
        // The common proxy base is registered before the proxy types that follow.
        ASSERT_TRUE(CASProxyBase::Register(&ScriptEngine(), nullptr, "Vs"));
        ASSERT_TRUE(CASEventProviderProxy::Register(&ScriptEngine(), nullptr, "Vs"));
        ASSERT_TRUE(CASConstActionProxy::Register(&ScriptEngine(), nullptr, "Vs"));
        m_event = Publish<CASEventProviderProxy>("Vs::Event e", &ScriptEngine(), &m_provider);
        ASSERT_NE(Publish<CASConstActionProxy>("Vs::Action act", &m_action), nullptr);
        // With this calling convention the library passes &m_provider as the object, so a script's
        // plain fire() calls Notify on the same provider that e listens to.
        ASSERT_GE(ScriptEngine().RegisterGlobalFunction("void fire()", asMETHOD(Core::CEventProvider, Notify),
                                                        asCALL_THISCALL_ASGLOBAL, &m_provider),
                  0);
        // Comes after the publishing because these helpers name e and act, which must exist when
        // the module is compiled. Caught sends every text other than += and -= to act(), which is
        // how "()" tests the action.
        ASSERT_TRUE(BuildHelpers(R"(
            string trace;
            void A() { trace += "A"; }
            void B() { trace += "B"; }
            void Loop() { while (true) {} }
            void Once() { trace += "1"; e -= Once; e += B; }
            class Named { string name; Named(const string &in n) { name = n; } void On() { trace += name; } }
            Named x("x");
            Named y("y");
            string Caught(const string &in what) {
                try {
                    if (what == "+=") e += A; else if (what == "-=") e -= A; else act();
                } catch { return getExceptionInfo(); }
                return "none";
            }
        )")) << m_log.AllText();
    }

    // Fires the provider from outside any script and returns what the callbacks logged.
    std::string Fire()
    {
        // Emptied in a run of its own, so the result holds just what this one notification logged.
        EXPECT_TRUE(Run("trace = \"\";"));
        m_provider.Notify();
        return EvaluateString("trace");
    }

    Core::CEventProvider m_provider;
    int m_runs = 0;
    // Declared before m_action, which is given its address.
    TestSupport::CFunctionCommand m_command{[this] { ++m_runs; }};
    DataModel::Objects::CAction m_action{&m_command};
    CASEventProviderProxy* m_event = nullptr;
};

TEST_F(EventAndActionProxyTest, UnsubscribingRemovesTheLatestEqualSubscription)
{
    ASSERT_TRUE(Run("e += A; e += B; e += A;")) << m_log.AllText();
    EXPECT_EQ(Fire(), "ABA");
    ASSERT_TRUE(Run("e -= A;"));
    // Of A, B, A the last one went; removing the first would have left "BA".
    EXPECT_EQ(Fire(), "AB");
    ASSERT_TRUE(Run("e -= B; e -= B;")); // the second finds nothing and changes nothing
    EXPECT_EQ(Fire(), "A");
    EXPECT_EQ(m_event->GetCallbackCount(), 1u);
}

// Each Vs::CallbackFunc(x.On) makes a new delegate, so unsubscribing has to match by object and
// method rather than by delegate identity. Starting from x, y, x, the two removals take both x
// entries and leave y, although y.On is the same method.
TEST_F(EventAndActionProxyTest, DelegatesOfOneMethodOnTwoObjectsAreDistinct)
{
    ASSERT_TRUE(Run("e += Vs::CallbackFunc(x.On); e += Vs::CallbackFunc(y.On); e += Vs::CallbackFunc(x.On);")) << m_log.AllText();
    EXPECT_EQ(Fire(), "xyx");
    ASSERT_TRUE(Run("e -= Vs::CallbackFunc(x.On); e -= Vs::CallbackFunc(x.On);"));
    EXPECT_EQ(Fire(), "y");
    ASSERT_TRUE(Run("e -= A;")); // a plain function is not the delegate
    EXPECT_EQ(Fire(), "y");
}

// trace grows from "<" to "<A", then "<A>", then "<A>A". The first A standing before ">" shows
// that fire() returns after the callback has finished.
TEST_F(EventAndActionProxyTest, AnEventFiredInsideARunningScriptNests)
{
    ASSERT_TRUE(Run("e += A; trace = \"<\"; fire(); trace += \">\"; fire();")) << m_log.AllText();
    EXPECT_EQ(EvaluateString("trace"), "<A>A");
}

TEST_F(EventAndActionProxyTest, TheProxyListensOnlyWhileItHasSubscriptions)
{
    EXPECT_FALSE(m_provider.HasListeners());
    ASSERT_TRUE(Run("e += A; e += A;"));
    EXPECT_TRUE(m_provider.HasListeners());
    ASSERT_TRUE(Run("e -= A;"));
    // One of the two equal subscriptions is left, so the proxy has to stay attached until the
    // second removal.
    EXPECT_TRUE(m_provider.HasListeners());
    ASSERT_TRUE(Run("e -= A;"));
    EXPECT_FALSE(m_provider.HasListeners());
    ASSERT_TRUE(Run("e += B;"));
    // Having detached once does not stop the proxy from attaching again.
    EXPECT_TRUE(m_provider.HasListeners());
    EXPECT_EQ(Fire(), "B");
}

TEST_F(EventAndActionProxyTest, ACallbackThatChangesTheListDuringADelivery)
{
    // Removing itself and adding another: the one added is reached by the same delivery.
    ASSERT_TRUE(Run("e += Once; e += A;"));
    // Once logs "1", removes itself and appends B, which leaves A, B in the middle of the
    // delivery. A must not be skipped when the entries move up, and B is still reached, hence
    // "1AB"; the second delivery finds just A and B.
    EXPECT_EQ(Fire(), "1AB");
    EXPECT_EQ(Fire(), "AB");
}

TEST_F(EventAndActionProxyTest, AnEndlessCallbackEndsAtTheTimeBudget)
{
    // Kept short because Loop never returns and uses up the whole budget before the delivery can
    // go on.
    m_engine.SetTimeBudget(std::chrono::milliseconds(50));
    ASSERT_TRUE(Run("e += Loop; e += A;"));
    EXPECT_EQ(Fire(), "A"); // the next callback still runs
    // The timeout is reported in the log; Notify has no script caller that could catch it.
    EXPECT_TRUE(m_log.HasTextStartingWith(std::string("Exception: ") + kTimedOutText)) << m_log.AllText();
}

TEST_F(EventAndActionProxyTest, AProviderFiredOnAnotherThreadReachesNoScript)
{
    ASSERT_TRUE(Run("e += A; trace = \"\";"));
    // Joined before trace is read, so the notification is over by then and the empty text is not a
    // matter of timing.
    std::thread([&] { m_provider.Notify(); }).join();
    EXPECT_EQ(EvaluateString("trace"), "");
    // The subscription itself survived: the same provider fired on the test's own thread still
    // reaches A.
    EXPECT_EQ(Fire(), "A");
}

TEST_F(EventAndActionProxyTest, CallingAnActionRunsIt)
{
    ASSERT_TRUE(Run("act(); act();")) << m_log.AllText();
    EXPECT_EQ(m_runs, 2);
}

TEST_F(EventAndActionProxyTest, DeadProxiesRaiseACatchableExceptionAndDropTheirSubscriptions)
{
    ASSERT_TRUE(Run("e += A;"));
    // Done while A is still subscribed: invalidating has to detach from the provider at once,
    // because the provider lives on and is notified below.
    m_pool->InvalidateAll();
    EXPECT_FALSE(m_provider.HasListeners());
    m_provider.Notify();
    for (const char* what : {"+=", "-=", "()"})
        EXPECT_EQ(EvaluateString(std::string("Caught(\"") + what + "\")"), kDeadObjectText) << what;
    // act() raised before reaching the command.
    EXPECT_EQ(m_runs, 0);
    EXPECT_EQ(m_event->GetCallbackCount(), 0u);
}

// Through the application script engine: a parameter with its change event and a reset action
// published as sub-objects (gain.value_changed, gain.ResetValue), as the skin model does.
class EventAndActionScriptObjectsTest : public TestSupport::CAppScriptEngineFixture {
protected:
    void SetUp() override
    {
        CAppScriptEngineFixture::SetUp();
        TestSupport::CRangedParam& gain = m_objects.AddParam("gain", 0.0, 1.0, 0.25);
        // Kept for m_resetCommand, whose lambda reads m_gain when the action runs and not when the
        // member is built.
        m_gain = &gain;
        auto changed = std::make_unique<Runtime::CDynamicObject>();
        // The type id is the key under which the face is added; the action below uses its
        // interface id instead.
        TestSupport::AddFace<Core::IEventProvider>(*changed, &gain.GetValueChangedEventProvider(),
                                                   Runtime::TTypeInfo<Core::IEventProvider>::Id());
        m_objects.Add("gain.value_changed", std::move(changed));
        auto reset = std::make_unique<Runtime::CDynamicObject>();
        TestSupport::AddFace<DataModel::Objects::IConstAction>(*reset, &m_reset, DataModel::Objects::IConstAction::InterfaceId);
        m_objects.Add("gain.ResetValue", std::move(reset));
    }
    // m_reset and its command belong to this class and are destroyed before the inherited engine,
    // so the engine is disconnected while they still exist.
    void TearDown() override { m_engine.Disconnect(); }

    TestSupport::CRangedParam* m_gain = nullptr;
    TestSupport::CFunctionCommand m_resetCommand{[this] { m_gain->SetValue(0.0); }};
    DataModel::Objects::CAction m_reset{&m_resetCommand};
};

TEST_F(EventAndActionScriptObjectsTest, ASubObjectEventFiresNestedInTheScriptThatSetsTheParameter)
{
    ASSERT_TRUE(LoadAndBuild(R"(
        string trace;
        void OnChange() { trace += "C"; }
    )")) << m_log.AllText();
    // Setting 0.5 over 0.25 fires the first C between "<" and ">", and the reset to 0 fires the
    // second, giving "<C>C". Each step really changes the value.
    ASSERT_TRUE(Run("gain.value_changed += OnChange; trace = \"<\"; gain = 0.5; trace += \">\"; gain.ResetValue();"))
        << m_log.AllText();
    EXPECT_EQ(EvaluateString("trace"), "<C>C");
    EXPECT_DOUBLE_EQ(m_gain->GetValue(), 0.0);
    m_gain->SetValue(1.0); // fired outside any script: a run of its own
    EXPECT_EQ(EvaluateString("trace"), "<C>CC");
}

} // namespace
} // namespace Vesk::AngelScriptEngine::Test
