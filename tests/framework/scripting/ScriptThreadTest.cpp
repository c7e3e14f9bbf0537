/*
 * Runs script threads in a real engine and checks their messages, waits, restarts, limits and
 * shutdown. The scenarios are script functions in one shared section that return a trace or a
 * bool, so the C++ side mostly evaluates a call and compares the result. SetUp builds that section
 * on the base fixture's engine; the limits test builds it again on a new engine with machine
 * access. A Blocked thread ends only once it gets a message or its engine is reset, so a script
 * sends one before it waits without a timeout.
 */
#include "ScriptTestSupport.h"

#include "framework/scripting/ScriptMemory.h"
#include "framework/scripting/ScriptThread.h"

#include <sched.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/WaitFor.h"

namespace Vesk::AngelScriptEngine::Test {
namespace {

using TestSupport::WaitFor;

class ScriptThreadTest : public ScriptEngineTest {
protected:
    void SetUp() override
    {
        ScriptEngineTest::SetUp();
        BuildThreads();
    }
    // The engine (set up again with or without machine access) with the threads' script.
    void BuildThreads(std::optional<bool> machineAccess = std::nullopt)
    {
        // Without a value the base fixture's engine is kept and only gets the script. With one,
        // the old engine and its threads go before the new one is made.
        if (machineAccess) {
            m_engine.Reset();
            InitEngine(*machineAccess);
        }
        m_engine.SetTimeBudget(std::chrono::seconds(60)); // the main script waits for threads
        ASSERT_TRUE(m_engine.AddScriptSection("threads", R"(
            void Echo() { for (int i = 0; i < 3; ++i) Thread::Send(Thread::Receive()); }
            void Slow() { Thread::Receive(1000); }
            void Quick() {}
            void Blocked() { Thread::Receive(); }
            void Forever() { while (true) {} }
            class P { int x; }
            void Many() { array<P> a(1200000); }
            class Link { double a, b, c, d, e, f, g, h; Link@ next; }
            void Hog() { Link@ head; while (true) { Link n; @n.next = head; @head = n; } }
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
            bool Cap(int cap) {
                array<Thread@> threads;
                for (int i = 0; i < cap; ++i) {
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
            void StartBlocked(int count) {
                for (int i = 0; i < count; ++i) Thread::CreateThread(Blocked).run();
            }
            void LeaveStuck() {
                Thread::CreateThread(Blocked).run();
                Thread::CreateThread(Forever).run();
                Thread@ kept = Thread::CreateThread(Slow);
                kept.run();
            }
        )",
                                              nullptr, 0));
        // A failed ASSERT returns from this helper alone. When SetUp called it, GoogleTest then
        // skips the test body.
        ASSERT_TRUE(m_engine.BuildModule(nullptr)) << m_log.AllText();
    }
};

} // namespace

TEST_F(ScriptThreadTest, MessagesArriveInOrderAndReceiveZeroDoesNotWait)
{
    // Before run(), receive(0) gives null ("empty") and wait() gives -1. The three echoes come
    // back as 1, 2, 3; the first wait() after the end gives 1 and the next gives -1 again.
    EXPECT_EQ(EvaluateString("Fifo()"), "empty;-1;1;2;3;1;-1");
}

TEST_F(ScriptThreadTest, WaitWithATimeoutGivesZeroThenOneThenMinusOne)
{
    // Slow sits in a receive of 1000, so wait(100) runs out first and gives 0. The second wait
    // sees the end, and the third finds nothing left to wait for.
    EXPECT_EQ(EvaluateString("WaitWithTimeout()"), "0;1;-1");
}

TEST_F(ScriptThreadTest, RunStartsOnlyWhenNotRunning)
{
    // RunAgain polls isRunning() instead of calling wait(), so the second run() follows a finished
    // thread whose end was not collected.
    EXPECT_TRUE(EvaluateBool("RunAgain()")) << m_log.AllText();
    EXPECT_TRUE(EvaluateBool("RunWhileRunning()")) << m_log.AllText();
}

// The threads of this process that run at the idle priority.
static int CountIdleThreads()
{
    int idle = 0;
    // Linux keeps one directory per thread here, named by its thread id. A thread that ends during
    // the walk makes the call return -1, which is not counted.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        idle += ::sched_getscheduler(static_cast<pid_t>(std::stol(task.path().filename().string()))) == SCHED_IDLE ? 1 : 0;
    return idle;
}

// A trusted skin runs up to sixteen threads at once at the usual priority; a skin without trust two,
// at the idle priority (sixteen of a stranger's kept as many cores busy until it unloaded).
TEST_F(ScriptThreadTest, ATrustedSkinRunsSixteenThreadsAtOnceAnyOtherTwoAtTheIdlePriority)
{
    // Cap(n) fills n places with blocked threads, expects one more to be refused, then releases
    // them all and expects the refused one to start.
    EXPECT_TRUE(EvaluateBool("Cap(2)")) << m_log.AllText();
    // These two get no message, so they stay blocked while their priority is read.
    ASSERT_TRUE(Run("StartBlocked(2);")) << m_log.AllText();
    EXPECT_TRUE(WaitFor([] { return CountIdleThreads() == 2; })) << CountIdleThreads();
    BuildThreads(true);
    EXPECT_TRUE(EvaluateBool("Cap(16)")) << m_log.AllText();
    ASSERT_TRUE(Run("StartBlocked(2);")) << m_log.AllText();
    // The count covers the whole process: zero means that the two old threads are gone and that
    // the two just started do not run at the idle priority.
    EXPECT_TRUE(WaitFor([] { return CountIdleThreads() == 0; })) << "the threads of the skin without trust outlived its engine";
}

TEST_F(ScriptThreadTest, ThreadMessagingFromTheMainScriptRaises)
{
    EXPECT_TRUE(EvaluateBool("SendFromMain()"));
    // Cleared so that the text found below can only come from the uncaught exception of the next
    // run.
    m_log.m_entries.clear();
    EXPECT_FALSE(Run("Thread::Send(Message(1));"));
    EXPECT_TRUE(m_log.HasTextStartingWith("Exception: Cannot call global thread messaging in the main thread"))
        << m_log.AllText();
    EXPECT_FALSE(Run("Thread::Receive(0);"));
}

// The library ended the process at a million instances of one script class, in a thread as in
// the main script.
TEST_F(ScriptThreadTest, TooManyScriptObjectsEndTheThread)
{
    // The exception ends the thread, not the script that waits for it, so this run succeeds and
    // the error shows only in the log.
    EXPECT_TRUE(Run("Thread@ t = Thread::CreateThread(Many); t.run(); t.wait();")) << m_log.AllText();
    EXPECT_TRUE(m_log.HasTextStartingWith("Exception: Too many script objects")) << m_log.AllText();
    EXPECT_TRUE(EvaluateBool("true"));
}

// The thread's guard and its line callback both saw the cap, and both said so.
TEST_F(ScriptThreadTest, AThreadBeyondTheMemoryCapSaysSoOnce)
{
    // Hog links each new object to the one before, so none is freed. With 64 bytes of doubles in
    // each, 512 KiB is used up after at most 8192 of them.
    ScriptMemory::SetCap(ScriptMemory::GetBytesInUse() + (std::size_t(512) << 10));
    bool const ran = Run("Thread@ t = Thread::CreateThread(Hog); t.run(); t.wait();");
    // The cap is put back before the checks, so that a failing one cannot leave it low for later
    // tests.
    ScriptMemory::SetCap(ScriptMemory::kDefaultCap);
    EXPECT_TRUE(ran) << m_log.AllText();
    EXPECT_EQ(m_log.AllText(), "Exception: Out of memory\n");
    EXPECT_TRUE(EvaluateBool("true"));
}

TEST_F(ScriptThreadTest, ResetStopsBlockedAndBusyThreads)
{
    // Leaves one thread waiting without a limit, one spinning and one in a timed receive. Reset
    // has to end all three without any message from the script.
    ASSERT_TRUE(Run("LeaveStuck();")) << m_log.AllText();
    m_engine.Reset();
    InitEngine(false);
    EXPECT_TRUE(EvaluateBool("true"));
}

} // namespace Vesk::AngelScriptEngine::Test
