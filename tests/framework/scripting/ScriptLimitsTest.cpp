// Scripts are outside content: runs end after the time budget, script memory is capped, deep
// recursion ends in an exception, and without machine access nothing reaches the user's machine.
#include "ScriptTestSupport.h"

#include "framework/scripting/ScriptMemory.h"
#include "tests/support/CTempFolder.h"

#include <chrono>
#include <filesystem>

namespace Vesk::AngelScriptEngine::Test {
namespace {

class ScriptLimitsTest : public ScriptEngineTest {
protected:
    void SetUp() override
    {
        ScriptEngineTest::SetUp();
        m_engine.SetTimeBudget(std::chrono::milliseconds(200));
    }
};

} // namespace

TEST_F(ScriptLimitsTest, EndlessRunsEndAfterTheBudget)
{
    EXPECT_EQ(CASEngine().GetTimeBudget(), std::chrono::milliseconds(2000));
    ASSERT_TRUE(m_engine.AddScriptSection("globals", "int g = 0;", nullptr, 0));
    ASSERT_TRUE(m_engine.BuildModule(nullptr));
    for (const char* code : {"while (true) {}", R"(exec("while (true) {}"); g = 1; while (true) {})",
                             "for (;;) { try { while (true) {} } catch {} }"}) {
        m_log.m_entries.clear();
        auto const start = std::chrono::steady_clock::now();
        EXPECT_FALSE(Run(code)) << code;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << code;
        EXPECT_TRUE(m_log.HasTextStartingWith("Exception: script timed out")) << code << "\n" << m_log.AllText();
        EXPECT_TRUE(EvaluateBool("g == 0")) << code; // the outer run ended with the inner one
    }
    char* text = nullptr;
    EXPECT_FALSE(m_engine.EvaluateToString("while (true) {} return '';", text, nullptr));
    EXPECT_TRUE(EvaluateBool("true"));
}

TEST_F(ScriptLimitsTest, GlobalInitialisersAreBoundedToo)
{
    ASSERT_TRUE(m_engine.AddScriptSection("globals", "int Forever() { while (true) {} return 0; } int g = Forever();", nullptr, 0));
    EXPECT_FALSE(m_engine.BuildModule(nullptr));
    EXPECT_TRUE(m_log.HasTextStartingWith("Exception: script timed out")) << m_log.AllText();
}

TEST_F(ScriptLimitsTest, MemoryBeyondTheCapIsAScriptException)
{
    EXPECT_EQ(ScriptMemory::GetCap(), std::size_t(256) << 20);
    ScriptMemory::SetCap(std::size_t(16) << 20);
    bool const finished = Run("array<uint8> a; while (true) a.resize(a.length() * 2 + 1);");
    ScriptMemory::SetCap(ScriptMemory::kDefaultCap);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(m_log.HasTextStartingWith("Exception: ")) << m_log.AllText();
    EXPECT_FALSE(m_log.HasTextStartingWith("Exception: script timed out")) << m_log.AllText();
    EXPECT_LT(ScriptMemory::GetBytesInUse(), std::size_t(16) << 20);
    EXPECT_TRUE(EvaluateBool("true"));
}

TEST_F(ScriptLimitsTest, EndlessRecursionIsAScriptException)
{
    ASSERT_TRUE(m_engine.AddScriptSection("globals", "int Deeper(int n) { return Deeper(n + 1) + 1; }", nullptr, 0));
    ASSERT_TRUE(m_engine.BuildModule(nullptr));
    m_engine.SetTimeBudget(std::chrono::seconds(30)); // the stack limit, not the budget, ends it
    EXPECT_FALSE(Run("Deeper(0);"));
    EXPECT_TRUE(m_log.HasTextStartingWith("Exception: Stack overflow")) << m_log.AllText();
}

TEST_F(ScriptLimitsTest, WithoutMachineAccessNothingReachesTheMachine)
{
    TestSupport::CTempFolder folder;
    std::string const target = folder.GetPath() + "/touched";
    struct SCase {
        const char* name;
        std::string code;
    } const cases[] = {
        {"system", "system(\"touch " + target + "\");"},
        {"system with output", "string text; system(\"touch " + target + "\", text);"},
        {"file", "file f; f.open(\"" + target + "\", \"w\"); f.writeString(\"x\"); f.close();"},
        {"filesystem", "filesystem fs; fs.makeDir(\"" + target + "\");"},
        {"XmlWriteFile", "XmlNode n; n.name = \"a\"; XmlWriteFile(n, \"" + target + "\");"},
    };
    for (bool const access : {false, true}) {
        for (const SCase& item : cases) {
            std::filesystem::remove_all(target);
            InitEngine(access);
            m_log.m_entries.clear();
            bool const finished = Run(item.code);
            EXPECT_EQ(finished, access) << item.name << "\n" << m_log.AllText();
            EXPECT_EQ(std::filesystem::exists(target), access) << item.name;
            EXPECT_EQ(m_log.HasTextStartingWith("Exception: not allowed for this skin"), !access) << item.name << "\n" << m_log.AllText();
        }
    }
}

} // namespace Vesk::AngelScriptEngine::Test
