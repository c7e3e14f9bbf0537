/*
 * Drives the script engine through its public calls and checks the outcome in return values, in
 * the recorded log m_log and in script globals. Tests that need state across several runs first
 * add a section and build the module, then let local scripts read and write its globals. Compiled
 * scripts, any handles and texts come back as raw pointers, so the tests take them into a
 * unique_ptr, release them or delete them.
 */
#include "ScriptTestSupport.h"

#include "framework/scripting/CASCommand.h"
#include "tests/support/CTempFolder.h"

#include <angelscript/scriptany.h>

#include <cmath>
#include <cstring>

namespace Vesk::AngelScriptEngine::Test {
namespace {

// The value of an any handle holding an integer; -1 for null.
std::int64_t AnyInteger(void* handle)
{
    // Takes over the caller's reference: the value is released after reading, so the handle must
    // not be used after this call.
    auto* value = static_cast<AngelScript::CScriptAny*>(handle);
    if (!value)
        return -1;
    AngelScript::asINT64 number = -1;
    value->Retrieve(number);
    value->Release();
    return number;
}

} // namespace

TEST_F(ScriptEngineTest, EvaluationRewriteGivesTheSameValueWithOrWithoutSemicolonOrReturn)
{
    // The first two forms are bare expressions that get rewritten; the third already contains
    // return and has to build its any itself.
    for (const char* code : {"1+2", "1+2;", "return any(1+2);"}) {
        std::unique_ptr<IASScript> script(m_engine.CompileEvaluation(code, nullptr));
        ASSERT_TRUE(script) << code << "\n" << m_log.AllText();
        // Receives a counted handle from RunWithResult, which AnyInteger releases below.
        void* handle = nullptr;
        ASSERT_TRUE(script->RunWithResult(&handle, m_engine.GetHandleTypeId(), nullptr)) << code;
        EXPECT_EQ(AnyInteger(handle), 3) << code;
        EXPECT_EQ(AnyInteger(m_engine.EvaluateCode(code)), 3) << code;
    }
    // The script function eval does the same from within a running script; only the presence of a
    // handle is checked here, not its value.
    EXPECT_TRUE(EvaluateBool(R"(eval("1+2") !is null)"));
}

TEST_F(ScriptEngineTest, CodeContainingTheWordReturnIsNotRewritten)
{
    // The name merely begins with the letters "return", and that is enough to leave the code as it
    // is. The global exists so that a rewritten version would compile and give itself away.
    ASSERT_TRUE(m_engine.AddScriptSection("globals", "int returned = 7;", nullptr, 0));
    ASSERT_TRUE(m_engine.BuildModule(nullptr));
    // Rewritten, "returned" would evaluate to 7; kept as it is, it does not return a value.
    EXPECT_EQ(m_engine.EvaluateCode("returned"), nullptr);
    EXPECT_TRUE(m_log.HasTextStartingWith("Error: ")) << m_log.AllText();
}

TEST_F(ScriptEngineTest, AThrowingExecLogsTheExceptionAndTheEngineStaysUsable)
{
    // exec answers false when its code throws. The exception must not reach the outer script, or
    // EvaluateBool would have no true to return.
    EXPECT_TRUE(EvaluateBool(R"(!exec("throw(\"boom\");"))"));
    EXPECT_TRUE(m_log.HasTextStartingWith("Exception: boom in _LocalScript_(")) << m_log.AllText();
    EXPECT_TRUE(EvaluateBool(R"(exec("int x = 1;"))"));
}

TEST_F(ScriptEngineTest, ExecInsideExecRunsThroughTheSameContext)
{
    ASSERT_TRUE(m_engine.AddScriptSection("globals", "int g = 0;", nullptr, 0));
    ASSERT_TRUE(m_engine.BuildModule(nullptr));
    // The innermost code sets g to 5, the middle one adds 1 to make 6 and the outer one multiplies
    // by 10, so 60 shows that each exec finished before its caller went on.
    EXPECT_TRUE(Run(R"(exec("exec(\"g = 5;\"); g += 1;"); g *= 10;)")) << m_log.AllText();
    int g = 0;
    ASSERT_TRUE(Evaluate("return g;", "int", g));
    EXPECT_EQ(g, 60);
    // exec also takes a compiled script; && evaluates left to right, so g is compared after the
    // script has set it.
    EXPECT_TRUE(EvaluateBool(R"(exec(compile("g = 2;")) && g == 2)"));
    EXPECT_TRUE(EvaluateBool(R"(compile("g = ;") is null)"));
}

TEST_F(ScriptEngineTest, RunWithResultOfAnotherTypeLeavesTheResultUntouched)
{
    std::unique_ptr<IASScript> script(
        m_engine.CompileExpression("return 42;", m_engine.GetScriptEngine()->GetTypeIdByDecl("int"), nullptr));
    ASSERT_TRUE(script);
    // A value the script cannot produce, so a stray write of 42 in either type would show.
    double result = -1.5;
    EXPECT_FALSE(script->RunWithResult(&result, m_engine.GetScriptEngine()->GetTypeIdByDecl("double"), nullptr));
    EXPECT_EQ(result, -1.5);
    int value = 0;
    // The refused call leaves the script usable: the same object still delivers its int.
    EXPECT_TRUE(script->RunWithResult(&value, m_engine.GetScriptEngine()->GetTypeIdByDecl("int"), nullptr));
    EXPECT_EQ(value, 42);
}

TEST_F(ScriptEngineTest, CompilerMessagesNameTheSectionAndTheCodeLine)
{
    // The mistake is on the second line of the code, so the message must say row 2. The empty
    // section name is reported as _LocalScript_.
    std::unique_ptr<IASScript> broken(m_engine.CompileLocalScript("int a = 1;\nint b = ;", nullptr, "", 0));
    EXPECT_FALSE(broken);
    EXPECT_TRUE(m_log.HasTextStartingWith("Error: ")) << m_log.AllText();
    EXPECT_NE(m_log.AllText().find(" in _LocalScript_(2:"), std::string::npos) << m_log.AllText();

    CRecordingLog other;
    // The line offset is added to the row within the code: row 1 with offset 10 is reported as 11.
    // The message goes to the log passed in.
    std::unique_ptr<IASScript> elsewhere(m_engine.CompileLocalScript("x;", &other, "button", 10));
    EXPECT_FALSE(elsewhere);
    EXPECT_NE(other.AllText().find(" in button(11:"), std::string::npos) << other.AllText();
}

TEST_F(ScriptEngineTest, RandomStaysWithinItsInclusiveBounds)
{
    double value = 0;
    // With equal bounds only one result is possible, so the check is exact although the function
    // is random.
    ASSERT_TRUE(Evaluate("return rand(5, 5);", "double", value));
    EXPECT_EQ(value, 5.0);
    // These are two separate draws, each compared with one bound.
    EXPECT_TRUE(EvaluateBool("rand() >= 0 && rand() <= 1"));
}

TEST_F(ScriptEngineTest, PrintWritesInformationToTheCurrentLog)
{
    EXPECT_TRUE(Run(R"(print("hello");)"));
    ASSERT_FALSE(m_log.m_entries.empty());
    EXPECT_EQ(m_log.m_entries.back().type, 2);
    EXPECT_EQ(m_log.m_entries.back().text, "hello");
}

TEST_F(ScriptEngineTest, EvaluateToStringHandsBackANewText)
{
    char* text = nullptr;
    ASSERT_TRUE(m_engine.EvaluateToString(R"(return "a" + 1;)", text, nullptr));
    EXPECT_STREQ(text, "a1");
    delete[] text;
    // text still holds the address deleted above, so the null expected next can only have been set
    // by the failing call.
    EXPECT_FALSE(m_engine.EvaluateToString("return ;", text, nullptr));
    EXPECT_EQ(text, nullptr);
}

TEST_F(ScriptEngineTest, InitAgainStartsFromAFreshEngine)
{
    ASSERT_TRUE(m_engine.AddScriptSection("globals", "int g = 3;", nullptr, 0));
    ASSERT_TRUE(m_engine.BuildModule(nullptr));
    ASSERT_NE(m_engine.GetModule(), nullptr);
    // Setting up the engine again drops the module with its globals, which is why the script
    // naming g no longer compiles.
    InitEngine(false);
    EXPECT_EQ(m_engine.GetModule(), nullptr);
    EXPECT_FALSE(Run("g = 1;"));
}

TEST_F(ScriptEngineTest, ACommandRunsItsScriptWithItsOwnLog)
{
    ASSERT_TRUE(m_engine.AddScriptSection("globals", "int g = 0;", nullptr, 0));
    ASSERT_TRUE(m_engine.BuildModule(nullptr));
    CRecordingLog commandLog;
    CASCommand command;
    EXPECT_FALSE(command.HasScript());
    // Without a script this does nothing; the final g of 1 comes from the second Execute alone.
    command.Execute();
    command.SetScript(m_engine.CompileLocalScript(R"(g += 1; print("ran");)", nullptr, nullptr, 0), true);
    command.Execute();
    // The command above has no log and prints to m_log; this one is given commandLog, and its text
    // must appear there and not in m_log.
    CASCommand logging(m_engine.CompileLocalScript(R"(print("logged");)", nullptr, nullptr, 0), true, &commandLog);
    logging.Execute();
    int g = 0;
    ASSERT_TRUE(Evaluate("return g;", "int", g));
    EXPECT_EQ(g, 1);
    EXPECT_TRUE(m_log.HasTextStartingWith("ran"));
    EXPECT_TRUE(commandLog.HasTextStartingWith("logged"));
    EXPECT_FALSE(m_log.HasTextStartingWith("logged"));
}

TEST_F(ScriptEngineTest, UseNamespaceRegistersAKnownNameOnce)
{
    // Static because the lambda in the constexpr table cannot capture a local variable. It is set
    // to 0 separately since a static keeps its count if the test is repeated in one process.
    static int registrations = 0;
    registrations = 0;
    static constexpr SScriptNamespace kTable[] = {{"Test::Extra", [](asIScriptEngine& engine) {
                                                       ++registrations;
                                                       // The enum is registered by its plain name, so the
                                                       // namespace is switched around the call and then put
                                                       // back to the global one for later registrations.
                                                       engine.SetDefaultNamespace("Test");
                                                       engine.RegisterEnum("Extra");
                                                       engine.SetDefaultNamespace("");
                                                   }}};
    m_engine.SetNamespaceTable(kTable);
    InitEngine(false);
    EXPECT_TRUE(m_engine.UseNamespace("Test::Extra"));
    // The second request succeeds without calling the function again, so the enum is not
    // registered twice in the same engine.
    EXPECT_TRUE(m_engine.UseNamespace("Test::Extra"));
    EXPECT_EQ(registrations, 1);
    EXPECT_FALSE(m_engine.UseNamespace("Test::Other"));
    EXPECT_FALSE(m_engine.UseNamespace(nullptr));
    EXPECT_TRUE(Run("Test::Extra e;"));
    // A new engine registers again.
    InitEngine(false);
    EXPECT_TRUE(m_engine.UseNamespace("Test::Extra"));
    EXPECT_EQ(registrations, 2);
}

TEST_F(ScriptEngineTest, TheProductsOptionalInterfacesRegisterOnRequest)
{
    EXPECT_FALSE(Run("Vs::Graphics::Rectangle r;"));
    EXPECT_TRUE(m_engine.UseNamespace("Vs::Graphics"));
    EXPECT_TRUE(Run("Vs::Graphics::Rectangle r;")) << m_log.AllText();
    EXPECT_TRUE(m_engine.UseNamespace("OpenGL"));
    EXPECT_TRUE(EvaluateBool("GL_TRUE == 1")) << m_log.AllText();
    EXPECT_TRUE(m_engine.UseNamespace("OpenGL"));
}

TEST_F(ScriptEngineTest, ScriptsFromFilesAndSectionsBuildOneModule)
{
    EXPECT_FALSE(m_engine.AddScriptFile("/nonexistent/script.as", nullptr));
    TestSupport::CTempFolder folder;
    folder.WriteFile("main.as", "#include \"lib/twice.as\"\n");
    folder.WriteFile("lib/twice.as", "int Twice(int x) { return 2 * x; }\n");
    // Without machine access an engine reads the files of its skin's folder only, none without one.
    EXPECT_FALSE(m_engine.AddScriptFile(folder.Sub("main.as").c_str(), nullptr));
    m_engine.SetSkinFolder(folder.GetPath());
    ASSERT_TRUE(m_engine.AddScriptFile(folder.Sub("main.as").c_str(), nullptr)) << m_log.AllText();
    // A second copy of the file would declare Twice twice and break the build, so adding it again
    // succeeds without adding anything.
    EXPECT_TRUE(m_engine.AddScriptFile(folder.Sub("main.as").c_str(), nullptr)); // already added
    // The initialiser calls a function from the included file, so 42 proves that files and
    // sections ended up in the same module.
    ASSERT_TRUE(m_engine.AddScriptSection("b", "int g = Twice(21);", nullptr, 0));
    ASSERT_TRUE(m_engine.BuildModule(nullptr));
    EXPECT_TRUE(EvaluateBool("g == 42"));
    m_engine.DiscardModule();
    EXPECT_EQ(m_engine.GetModule(), nullptr);
    // Code that uses no globals runs without a module.
    EXPECT_TRUE(EvaluateBool("true"));
}

} // namespace Vesk::AngelScriptEngine::Test
