/*
 * Runs a script that starts, stops and restarts a StopWatch; script globals carry readings from
 * one evaluation to the next, so the order of the three calls matters.
 */
#include "ScriptTestSupport.h"

namespace Vesk::AngelScriptEngine::Test {

TEST_F(ScriptEngineTest, AStopWatchMeasuresFromStartToItsFirstStop)
{
    // The watch named since is never stopped. After spins of 2, 2 and 1 ms, since.elapsed - first
    // is about 3 ms; a restarted watch reads about 1, one still counting from its first start
    // about 5.
    ASSERT_TRUE(m_engine.AddScriptSection("watch", R"(
        StopWatch watch;
        bool Fresh() { return watch.elapsed == 0; }
        void Spin(double ms) { StopWatch w; w.Start(); while (w.elapsed < ms) {} }
        double first = 0;
        StopWatch since;
        bool StopTwice() {
            since.Start();
            watch.Start(); Spin(2); watch.Stop(); first = watch.elapsed;
            Spin(2); watch.Stop();
            return first > 0 && watch.elapsed == first;
        }
        bool Restart() {
            watch.Start(); Spin(1); watch.Stop();
            return watch.elapsed >= 1 && watch.elapsed < since.elapsed - first;
        }
    )",
                                          nullptr, 0));
    ASSERT_TRUE(m_engine.BuildModule(nullptr)) << m_log.AllText();
    EXPECT_TRUE(EvaluateBool("Fresh()"));
    EXPECT_TRUE(EvaluateBool("StopTwice()"));
    EXPECT_TRUE(EvaluateBool("Restart()"));
}

} // namespace Vesk::AngelScriptEngine::Test
