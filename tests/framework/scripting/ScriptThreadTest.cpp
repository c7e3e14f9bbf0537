#include "ScriptTestSupport.h"

#include "framework/scripting/ScriptThread.h"

namespace Vesk::AngelScriptEngine::Test {
namespace {

class ScriptThreadTest : public ScriptEngineTest {
protected:
    void SetUp() override
    {
        ScriptEngineTest::SetUp();
        m_engine.SetTimeBudget(std::chrono::seconds(60)); // the main script waits for threads
        ASSERT_TRUE(m_engine.AddScriptSection("threads", R"(
            void Echo() { for (int i = 0; i < 3; ++i) Thread::Send(Thread::Receive()); }
            void Slow() { Thread::Receive(1000); }
            void Quick() {}
            void Blocked() { Thread::Receive(); }
            void Forever() { while (true) {} }
            any@ Message(int64 v) { return any(v); }
            string Text(any@ message) { int64 v = -1; if (message !is null) message.retrieve(v); return "" + v; }

            string Fifo() {
                Thread@ t = Thread::CreateThread(Echo);
                string trace = (t.receive(0) is null ? "empty;" : "?;") + t.wait() + ";";
                t.run();
                for (int i = 1; i <= 3; ++i) t.send(Message(i));
                for (int i = 1; i <= 3; ++i) trace += Text(t.receive()) + ";";
                return trace + t.wait() + ";" + t.wait();
            }
            string WaitWithTimeout() {
                Thread@ t = Thread::CreateThread(Slow);
                t.run();
                return t.wait(100) + ";" + t.wait() + ";" + t.wait();
            }
            bool RunAgain() {
                Thread@ t = Thread::CreateThread(Quick);
                bool first = t.run();
                while (t.isRunning()) {}
                bool second = t.run();
                return first && second && t.wait() == 1;
            }
            bool RunWhileRunning() {
                Thread@ t = Thread::CreateThread(Blocked);
                t.run();
                bool again = t.run();
                t.send(Message(0));
                return !again && t.wait() == 1 && !t.isRunning();
            }
            bool Cap() {
                array<Thread@> threads;
                for (int i = 0; i < 16; ++i) {
                    threads.insertLast(Thread::CreateThread(Blocked));
                    if (!threads[i].run()) return false;
                }
                Thread@ extra = Thread::CreateThread(Blocked);
                bool refused = !extra.run();
                for (uint i = 0; i < threads.length(); ++i) threads[i].send(Message(0));
                for (uint i = 0; i < threads.length(); ++i) threads[i].wait();
                bool later = extra.run();
                extra.send(Message(0));
                return refused && later && extra.wait() == 1;
            }
            bool SendFromMain() {
                try { Thread::Send(Message(1)); } catch { return getExceptionInfo() == "Cannot call global thread messaging in the main thread"; }
                return false;
            }
            void LeaveStuck() {
                Thread::CreateThread(Blocked).run();
                Thread::CreateThread(Forever).run();
                Thread@ kept = Thread::CreateThread(Slow);
                kept.run();
            }
        )",
                                              nullptr, 0));
        ASSERT_TRUE(m_engine.BuildModule(nullptr)) << m_log.AllText();
    }
};

} // namespace

TEST_F(ScriptThreadTest, MessagesArriveInOrderAndReceiveZeroDoesNotWait)
{
    EXPECT_EQ(EvaluateString("Fifo()"), "empty;-1;1;2;3;1;-1");
}

TEST_F(ScriptThreadTest, WaitWithATimeoutGivesZeroThenOneThenMinusOne)
{
    EXPECT_EQ(EvaluateString("WaitWithTimeout()"), "0;1;-1");
}

TEST_F(ScriptThreadTest, RunStartsOnlyWhenNotRunning)
{
    EXPECT_TRUE(EvaluateBool("RunAgain()")) << m_log.AllText();
    EXPECT_TRUE(EvaluateBool("RunWhileRunning()")) << m_log.AllText();
}

TEST_F(ScriptThreadTest, AtMostSixteenThreadsRunAtOnce)
{
    EXPECT_TRUE(EvaluateBool("Cap()")) << m_log.AllText();
}

TEST_F(ScriptThreadTest, ThreadMessagingFromTheMainScriptRaises)
{
    EXPECT_TRUE(EvaluateBool("SendFromMain()"));
    m_log.m_entries.clear();
    EXPECT_FALSE(Run("Thread::Send(Message(1));"));
    EXPECT_TRUE(m_log.HasTextStartingWith("Exception: Cannot call global thread messaging in the main thread"))
        << m_log.AllText();
    EXPECT_FALSE(Run("Thread::Receive(0);"));
}

TEST_F(ScriptThreadTest, ResetStopsBlockedAndBusyThreads)
{
    ASSERT_TRUE(Run("LeaveStuck();")) << m_log.AllText();
    m_engine.Reset();
    InitEngine(false);
    EXPECT_TRUE(EvaluateBool("true"));
}

} // namespace Vesk::AngelScriptEngine::Test
