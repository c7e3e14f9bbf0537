// Scripts are outside content: runs end after the time budget, script memory is capped, deep
// recursion ends in an exception, and without machine access nothing reaches the user's machine.
#include "ScriptTestSupport.h"

#include "framework/scripting/ScriptMemory.h"
#include "framework/scripting/ScriptThread.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/RepeatedText.h"
#include "tests/support/ResidentMemory.h"
#include "tests/support/WaitFor.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

namespace Vesk::AngelScriptEngine::Test {
namespace {

class ScriptLimitsTest : public ScriptEngineTest {
protected:
    void SetUp() override
    {
        ScriptEngineTest::SetUp();
        m_engine.SetTimeBudget(std::chrono::milliseconds(200));
    }

    struct SCappedRun {
        bool finished = false;
        std::size_t peakGrowth = 0; // of the process's resident memory
    };
    // Runs code with a fresh log and script memory capped at cap; settled (when given) waits for
    // what the run started to end before the peak is read.
    SCappedRun RunUnderCap(const std::string& code, std::size_t cap, const std::function<bool()>& settled = {})
    {
        m_log.m_entries.clear();
        ScriptMemory::SetCap(cap);
        SCappedRun run;
        EXPECT_TRUE(TestSupport::ResetPeakResident());
        std::size_t const before = TestSupport::ReadResidentBytes();
        run.finished = Run(code);
        EXPECT_TRUE(!settled || TestSupport::WaitFor(settled));
        run.peakGrowth = std::max(TestSupport::ReadPeakResidentBytes(), before) - before;
        ScriptMemory::SetCap(ScriptMemory::kDefaultCap);
        return run;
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
    ASSERT_TRUE(
        m_engine.AddScriptSection("globals", "int Forever() { while (true) {} return 0; } int g = Forever();", nullptr, 0));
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
    EXPECT_TRUE(m_log.HasTextStartingWith("Exception: Out of memory")) << m_log.AllText();
    EXPECT_FALSE(m_log.HasTextStartingWith("Exception: script timed out")) << m_log.AllText();
    EXPECT_LT(ScriptMemory::GetBytesInUse(), std::size_t(16) << 20);
    EXPECT_TRUE(EvaluateBool("true"));
}

// The run ends at the cap, not a watchdog tick later: the library's collector frees a chain of such
// objects one link per pass over all of them, so the quarter of a million more that a tick allowed
// took minutes to free.
TEST_F(ScriptLimitsTest, ManySmallObjectsBeyondTheCapEndTheRun)
{
    ASSERT_TRUE(m_engine.AddScriptSection("globals", "class Node { Node@ next; } Node@ head;", nullptr, 0));
    ASSERT_TRUE(m_engine.BuildModule(nullptr));
    m_engine.SetTimeBudget(std::chrono::seconds(60)); // the cap, not the budget, ends it
    std::size_t const cap = ScriptMemory::GetBytesInUse() + (std::size_t(1) << 20);
    ScriptMemory::SetCap(cap);
    bool const finished = Run("while (true) { Node n; @n.next = head; @head = n; }");
    ScriptMemory::SetCap(ScriptMemory::kDefaultCap);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(m_log.HasTextStartingWith("Exception: Out of memory")) << m_log.AllText();
    EXPECT_LT(ScriptMemory::GetBytesInUse(), cap + (std::size_t(1) << 20)); // the chain is still held
    EXPECT_TRUE(Run("@head = null;"));
    m_engine.CollectGarbage();
}

// The string and dictionary add-ons keep their text and entries on the heap, past the counting
// functions: a doubling string took 12.6 GB before the allocator gave up, and three million entries
// ran to the end. Runs and script threads end at the growth of the process's resident memory
// instead, within a few times the cap, and say so once.
TEST_F(ScriptLimitsTest, StringsAndDictionariesBeyondTheCapEndTheRun)
{
    ASSERT_TRUE(m_engine.AddScriptSection("globals", R"(
        void Double() { string s = "x"; for (uint i = 0; i < 40; ++i) s += s; }
        void Entries() { dictionary d; for (uint i = 0; i < 3000000; ++i) d.set("k" + i, i); })",
                                          nullptr, 0));
    ASSERT_TRUE(m_engine.BuildModule(nullptr)) << m_log.AllText();
    m_engine.SetTimeBudget(std::chrono::seconds(60)); // the cap, not the budget, ends them
    auto const& threads = *static_cast<CScriptThreadRegistry*>(m_engine.GetScriptEngine()->GetUserData(kThreadRegistryUserData));
    constexpr std::size_t kCap = std::size_t(16) << 20;
    // One statement may still allocate once more than the room it was checked against: a string's
    // doubling holds the old text and twice it for a moment. Statements without a loop or a call
    // between them are seen by the watchdog only, at its tick (100 ms here).
    constexpr std::size_t kPeakGrowth = 6 * kCap;
    constexpr std::size_t kPeakGrowthBetweenTicks = 48 * kCap;
    struct SCase {
        const char* name;
        std::string code;
        bool finishes; // a run that starts a thread ends before it
        std::size_t peakGrowth;
    } const cases[] = {
        {"doubling string", "Double();", false, kPeakGrowth},
        {"dictionary entries", "Entries();", false, kPeakGrowth},
        {"doubling string in a thread", "Thread::CreateThread(Double).run();", true, kPeakGrowth},
        {"doubling string without a loop", "string s = 'x';" + TestSupport::Repeat(" s += s;", 40), false,
         kPeakGrowthBetweenTicks},
    };
    for (const SCase& item : cases) {
        SCappedRun const run = RunUnderCap(item.code, kCap, [&threads] { return threads.GetRunningCount() == 0; });
        EXPECT_EQ(run.finished, item.finishes) << item.name;
        EXPECT_EQ(m_log.AllText(), "Exception: Out of memory\n") << item.name;
        EXPECT_LT(run.peakGrowth, item.peakGrowth) << item.name << ": " << (run.peakGrowth >> 20) << " MiB";
    }
    // A skin's ordinary text and tables fit, under the small cap too.
    for (std::size_t const cap : {kCap, ScriptMemory::kDefaultCap}) {
        m_log.m_entries.clear();
        ScriptMemory::SetCap(cap);
        bool const finished = Run(R"(string s = "x"; while (s.length() < 1048576) s += s;
                                     dictionary d; for (uint i = 0; i < 10000; ++i) d.set("k" + i, s.substr(0, 16));
                                     if (s.length() != 1048576 || d.getSize() != 10000) throw("wrong");)");
        ScriptMemory::SetCap(ScriptMemory::kDefaultCap);
        EXPECT_TRUE(finished) << cap << "\n" << m_log.AllText();
    }
    EXPECT_TRUE(EvaluateBool("true"));
}

// The string add-on's resize and its format functions' width and precision size a string by what
// the script says, in one call: formatFloat(1, "", 0, 2000000000) took 11.7 GB before it returned.
// A call that would grow a string by more than script memory's room is refused and leaves it as it
// was; smaller ones give the add-on's own results.
TEST_F(ScriptLimitsTest, OneCallSizingAStringBeyondTheRoomIsRefused)
{
    constexpr std::size_t kCap = std::size_t(16) << 20;
    struct SCase {
        const char* name;
        const char* code;
        const char* log;
    } const cases[] = {
        {"resize", R"(string s = "abc"; s.resize(2000000000);)", "Exception: Out of memory in _LocalScript_(1:19)\n"},
        {"formatInt's width", R"(string s = formatInt(1, "", 2000000000);)", "Exception: Out of memory in _LocalScript_(1:1)\n"},
        {"formatUInt's width", R"(string s = formatUInt(1, "", 2000000000);)",
         "Exception: Out of memory in _LocalScript_(1:1)\n"},
        {"formatFloat's width", R"(string s = formatFloat(1, "", 2000000000, 0);)",
         "Exception: Out of memory in _LocalScript_(1:1)\n"},
        {"formatFloat's precision", R"(string s = formatFloat(1, "", 0, 2000000000);)",
         "Exception: Out of memory in _LocalScript_(1:1)\n"},
        {"formatFloat's width and precision together", R"(string s = formatFloat(1, "", 9000000, 9000000);)",
         "Exception: Out of memory in _LocalScript_(1:1)\n"},
    };
    for (const SCase& item : cases) {
        SCappedRun const run = RunUnderCap(item.code, kCap);
        EXPECT_FALSE(run.finished) << item.name;
        EXPECT_EQ(m_log.AllText(), item.log) << item.name;
        EXPECT_LT(run.peakGrowth, kCap) << item.name << ": " << (run.peakGrowth >> 20) << " MiB";
    }
    ScriptMemory::SetCap(kCap);
    m_log.m_entries.clear();
    bool const kept = Run(R"(string s = "abc"; try { s.resize(2000000000); } catch {}
                             if (s != "abc") throw("changed");
                             array<int> a; try { a.resize(100000000); } catch {}
                             string t; t.resize(2000000000);)");
    EXPECT_FALSE(kept);
    // The array's refusal and the strings' each reported once, the string's after the array's too.
    EXPECT_EQ(m_log.AllText(),
              "Exception: Out of memory in _LocalScript_(1:25)\nException: Out of memory in _LocalScript_(3:50)\n"
              "Exception: Out of memory in _LocalScript_(4:40)\n");
    m_log.m_entries.clear();
    bool const fits = Run(R"(string s = "ab"; s.resize(4); s.resize(1); s.resize(1000000);
                             string r = formatInt(-5, "0", 8) + "|" + formatUInt(7, "", 3) + "|" +
                                        formatFloat(1.5, "", 0, 3) + "|" + s.length();
                             if (r != "-0000005|  7|1.500|1000000") throw(r);)");
    ScriptMemory::SetCap(ScriptMemory::kDefaultCap);
    EXPECT_TRUE(fits) << m_log.AllText();
}

// The library ended the process (an assertion on the reference count of the class's type) at a
// million instances of one script class, well within the memory cap; the instances of all classes
// together are limited, in a loop or in one array constructor, across runs, and at build time.
TEST_F(ScriptLimitsTest, TooManyScriptObjectsEndTheRun)
{
    ASSERT_TRUE(m_engine.AddScriptSection(
        "globals",
        "class P { int x; } class Q { double y; } class Node { Node@ next; } array<P@> kept; Node@ head; dictionary@ "
        "dhead; any@ ahead;",
        nullptr, 0));
    ASSERT_TRUE(m_engine.BuildModule(nullptr));
    m_engine.SetTimeBudget(std::chrono::seconds(120)); // the limit, not the budget, ends them
    struct SCase {
        const char* name;
        const char* before; // a run that finishes first
        const char* code;
    } const cases[] = {
        {"loop", "", "array<P@> a(1200000); for (uint i = 0; i < a.length(); ++i) @a[i] = P();"},
        {"array constructor", "", "array<P> a(1200000);"},
        {"chain", "", "while (true) { Node n; @n.next = head; @head = n; }"},
        {"dictionary chain", "", "while (true) { dictionary d; d.set(\"n\", @dhead); @dhead = d; }"},
        {"any chain", "", "while (true) { any a; a.store(@ahead); @ahead = a; }"},
        {"dictionary and array chain", "",
         "while (true) { array<dictionary@> a = {dhead}; dictionary d; d.set(\"n\", @a); @dhead = d; }"},
        {"two classes, across runs", "kept.resize(12000); for (uint i = 0; i < kept.length(); ++i) @kept[i] = P();",
         "array<Q> b(12000);"},
    };
    for (const SCase& item : cases) {
        ASSERT_TRUE(Run(item.before)) << item.name << "\n" << m_log.AllText();
        m_log.m_entries.clear();
        EXPECT_FALSE(Run(item.code)) << item.name;
        EXPECT_EQ(m_log.AllText(), "Exception: Too many script objects\n") << item.name;
        // Freeing them is bounded too, and the run after it may make objects again.
        EXPECT_TRUE(Run("@head = null; @dhead = null; @ahead = null; kept.resize(0);"));
        m_engine.CollectGarbage();
        EXPECT_TRUE(Run("array<P> a(15000); array<Q> b(4000);")) << item.name << "\n" << m_log.AllText();
    }
    // Objects that go as soon as they are made never add up, however many a run makes.
    EXPECT_TRUE(Run("for (uint i = 0; i < 200000; ++i) { dictionary d; d.set(\"n\", @d); d.deleteAll(); any a; "
                    "a.store(@a); a.store(0); Node n; @n.next = n; @n.next = null; }"))
        << m_log.AllText();
}

TEST_F(ScriptLimitsTest, TooManyScriptObjectsInAGlobalInitialiserEndTheBuild)
{
    ASSERT_TRUE(m_engine.AddScriptSection("globals", "class P { int x; } array<P> g(1200000);", nullptr, 0));
    m_engine.SetTimeBudget(std::chrono::seconds(120));
    EXPECT_FALSE(m_engine.BuildModule(nullptr));
    EXPECT_TRUE(m_log.HasTextStartingWith("Exception: Too many script objects")) << m_log.AllText();
    m_engine.DiscardModule();
    EXPECT_TRUE(EvaluateBool("true"));
}

// The library ended the process at a million live arrays of one type (each array holds a reference
// of its type), made by a script's loop or by the array constructor's own; each of the
// application's XML nodes holds an array of its children. Freeing what was made is quick.
TEST_F(ScriptLimitsTest, TooManyArraysAreAScriptException)
{
    m_engine.SetTimeBudget(std::chrono::seconds(120)); // the limit, not the budget, ends them
    struct SCase {
        const char* name;
        const char* code;
        const char* log;
    } const cases[] = {
        // The add-on raises it twice for the one refused array: it is reported once.
        {"array constructor", "array<array<int>> a(1200000);", "Exception: Out of memory\n"},
        {"loop", "array<array<int>@> a(1200000); for (uint i = 0; i < a.length(); ++i) @a[i] = array<int>();",
         "Exception: Out of memory\n"},
        {"XML nodes", "array<XmlNode> a(1200000);", "Exception: Out of memory\n"},
    };
    for (const SCase& item : cases) {
        m_log.m_entries.clear();
        EXPECT_FALSE(Run(item.code)) << item.name;
        EXPECT_EQ(m_log.AllText(), item.log) << item.name;
        EXPECT_TRUE(Run("array<array<int>> a(200000);")) << item.name << "\n" << m_log.AllText();
    }
}

// When script memory refused an array's buffer, the add-on's factory still handed back the array it
// had made without one: a script that caught the exception ended the process at the library's
// assertion, an array made with a value crashed in the add-on, and under a try the library moved
// its stack by an argument with every refusal caught, past its block at the thousandth. A refused
// array now ends the run, and the arrays that fit are made as before.
TEST_F(ScriptLimitsTest, ARefusedArrayEndsTheRunEvenUnderATry)
{
    struct SCase {
        const char* name;
        const char* code;
    } const cases[] = {
        {"length", "try { array<int> a(100000000); } catch {}"},
        {"length and value", "try { array<int> a(100000000, 7); } catch {}"},
        {"a loop of them", "for (int i = 0; i < 2000; ++i) { try { array<int> a(100000000); } catch {} }"},
        {"handles", "try { array<array<int>@> a(100000000); } catch {}"},
    };
    for (const SCase& item : cases) {
        EXPECT_FALSE(Run(item.code)) << item.name; // the first run makes the array types
        std::size_t const before = ScriptMemory::GetBytesInUse();
        m_log.m_entries.clear();
        EXPECT_FALSE(Run(item.code)) << item.name;
        EXPECT_EQ(m_log.AllText(), "Exception: Out of memory\n") << item.name;
        EXPECT_LT(ScriptMemory::GetBytesInUse(), before + (std::size_t(16) << 10)) << item.name;
        EXPECT_TRUE(Run(R"(array<int> a(10); array<int> b; array<int> c = {1, 2}; array<int> d(3, 7);
                           if (a.length() != 10 || b.length() != 0 || c[1] != 2 || d[2] != 7) throw("wrong");)"))
            << item.name << "\n"
            << m_log.AllText();
    }
}

TEST_F(ScriptLimitsTest, EndlessRecursionIsAScriptException)
{
    ASSERT_TRUE(m_engine.AddScriptSection("globals", "int Deeper(int n) { return Deeper(n + 1) + 1; }", nullptr, 0));
    ASSERT_TRUE(m_engine.BuildModule(nullptr));
    m_engine.SetTimeBudget(std::chrono::seconds(30)); // the stack limit, not the budget, ends it
    EXPECT_FALSE(Run("Deeper(0);"));
    EXPECT_TRUE(m_log.HasTextStartingWith("Exception: Stack overflow")) << m_log.AllText();
}

TEST_F(ScriptLimitsTest, DeeplyNestedCodeIsRefusedBeforeTheCompilerSeesIt)
{
    auto const repeat = [](const std::string& text, int count) {
        std::string all;
        for (int i = 0; i < count; ++i)
            all += text;
        return all;
    };
    // Each construct makes the library's parser or compiler recurse once per repetition.
    auto const constructs = {
        +[](int n, decltype(repeat)& r) { return "int x = " + r("(", n) + "1" + r(")", n) + ";"; },
        +[](int n, decltype(repeat)& r) { return r("{", n) + r("}", n); },
        +[](int n, decltype(repeat)& r) { return r("if (true) ", n) + "{}"; },
        +[](int n, decltype(repeat)& r) { return "int x = 1; x = " + r("x = ", n) + "1;"; },
        +[](int n, decltype(repeat)& r) { return "int x = " + r("true ? 1 : ", n) + "1;"; },
        +[](int n, decltype(repeat)& r) { return "int x = 0; if (x == 0) {}" + r(" else if (x == 1) { x = 2; }", n); },
    };
    for (auto const& construct : constructs) {
        std::string const deep = construct(20000, repeat);
        m_log.m_entries.clear();
        EXPECT_EQ(std::unique_ptr<IASScript>(m_engine.CompileLocalScript(deep.c_str(), nullptr, nullptr, 0)), nullptr);
        EXPECT_TRUE(m_log.HasTextStartingWith("Error: Code nested too deeply in _LocalScript_")) << deep.substr(0, 40);
        EXPECT_FALSE(m_engine.AddScriptSection("deep", deep.c_str(), nullptr, 0));
        std::string const ordinary = construct(100, repeat);
        EXPECT_NE(std::unique_ptr<IASScript>(m_engine.CompileLocalScript(ordinary.c_str(), nullptr, nullptr, 0)), nullptr)
            << ordinary.substr(0, 40) << "\n"
            << m_log.AllText();
    }
    // Statements one after another do not nest, however many there are.
    std::string const sequence = "int x = 0;" + repeat("if (x == 0) { x = (1 + (2)); } x = 0;", 1000);
    EXPECT_NE(std::unique_ptr<IASScript>(m_engine.CompileLocalScript(sequence.c_str(), nullptr, nullptr, 0)), nullptr)
        << m_log.AllText();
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
    m_engine.SetTimeBudget(std::chrono::seconds(60)); // starting a shell can be slow under a sanitizer
    for (bool const access : {false, true}) {
        for (const SCase& item : cases) {
            std::filesystem::remove_all(target);
            InitEngine(access);
            m_log.m_entries.clear();
            bool const finished = Run(item.code);
            EXPECT_EQ(finished, access) << item.name << "\n" << m_log.AllText();
            EXPECT_EQ(std::filesystem::exists(target), access) << item.name;
            EXPECT_EQ(m_log.HasTextStartingWith("Exception: not allowed for this skin"), !access) << item.name << "\n"
                                                                                                  << m_log.AllText();
        }
    }
}

// The library's script builder read past the end of a section that ends inside metadata or a block
// comment (one read into unmapped memory, one threw out of the library): such sections are refused
// before the builder sees them, handed over in memory or as a file; closed metadata still builds.
TEST_F(ScriptLimitsTest, SectionsEndingInsideMetadataAreRefusedBeforeTheBuilder)
{
    TestSupport::CTempFolder folder;
    const std::string heap(64, ' '); // past the short-text buffer, so the builder's copy lives on the heap
    for (const std::string& code : {std::string("[[/*"), heap + "int x; [", heap + "int x; [meta", heap + "[[/*",
                                    heap + "external[a]namespace/*", heap + "int y; ] [", heap + "/* open"}) {
        const std::string tail = code.substr(code.find_first_not_of(' '));
        m_log.m_entries.clear();
        EXPECT_FALSE(m_engine.AddScriptSection("open", code.c_str(), nullptr, 0)) << tail;
        EXPECT_TRUE(m_log.HasTextStartingWith("Error: Brackets or a comment left open at the end of open")) << tail;
        folder.WriteFile("open.as", code);
        EXPECT_FALSE(m_engine.AddScriptFile(folder.Sub("open.as").c_str(), nullptr)) << tail;
    }
    m_log.m_entries.clear();
    ASSERT_TRUE(m_engine.AddScriptSection("closed", "[meta] int z = 3; int[] a = {1}; /* done */", nullptr, 0))
        << m_log.AllText();
    ASSERT_TRUE(m_engine.BuildModule(nullptr)) << m_log.AllText();
    EXPECT_TRUE(EvaluateBool("z == 3 && a[0] == 1"));
}

} // namespace Vesk::AngelScriptEngine::Test
