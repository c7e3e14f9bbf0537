// The share of its thread a script engine's runs take: more than half of any 5 s trips the meter,
// which the engine reports once.
#include "ScriptTestSupport.h"

#include "framework/core/events/ICommand.h"
#include "framework/scripting/CScriptShareMeter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace Vesk::AngelScriptEngine::Test {
namespace {

using namespace std::chrono_literals;
using Clock = CScriptShareMeter::Clock;

struct SRun {
    std::chrono::milliseconds start;
    std::chrono::milliseconds length;
};

// The index of the run that tripped the meter, or -1.
int TrippingRun(const std::vector<SRun>& runs)
{
    CScriptShareMeter meter;
    const Clock::time_point origin = Clock::now();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (meter.AddRun(origin + runs[i].start, origin + runs[i].start + runs[i].length))
            return static_cast<int>(i);
    }
    return -1;
}

std::vector<SRun> Periodic(std::chrono::milliseconds period, std::chrono::milliseconds length, int count)
{
    std::vector<SRun> runs;
    for (int i = 0; i < count; ++i)
        runs.push_back({period * i, length});
    return runs;
}

class CCounter : public Core::ICommand {
public:
    void Execute() override { ++count; }
    int count = 0;
};

} // namespace

TEST(CScriptShareMeter, MoreThanHalfOfAnyFiveSecondsTripsIt)
{
    struct Case {
        const char* name;
        std::vector<SRun> runs;
        int tripping;
    };
    const Case cases[] = {
        {"a 1.9 s script at every tick", Periodic(1910ms, 1900ms, 10), 1},
        {"an endless script ended at the 2 s budget each time", Periodic(2000ms, 2000ms, 10), 1},
        {"40 % of the thread for a minute", Periodic(1000ms, 400ms, 60), -1},
        {"short runs adding up", Periodic(10ms, 6ms, 1000), 416},
        {"two long runs far apart", {{0ms, 2000ms}, {10000ms, 2000ms}}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrippingRun(c.runs), c.tripping) << c.name;
}

// Runs that end at the time budget still count: the third endless run of 900 ms passes 2.5 s within
// 5 s; the listener hears of it once and the engine stays tripped until it is set up again.
TEST_F(ScriptEngineTest, EndlessRunsTripTheShareOnce)
{
    CCounter listener;
    m_engine.SetThreadShareListener(&listener);
    m_engine.SetTimeBudget(900ms);
    for (int run = 0; run < 4; ++run)
        EXPECT_FALSE(Run("while (true) {}"));
    EXPECT_TRUE(m_engine.HasExceededThreadShare());
    EXPECT_EQ(listener.count, 1);
    EXPECT_TRUE(m_log.HasTextStartingWith("Exception: scripts ran more than 2500 ms of the last 5000 ms")) << m_log.AllText();
    m_engine.SetThreadShareListener(nullptr);
    InitEngine(false);
    EXPECT_FALSE(m_engine.HasExceededThreadShare());
}

} // namespace Vesk::AngelScriptEngine::Test
