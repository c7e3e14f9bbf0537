/*
 * Runs the AngelScript engine of the application against a fake dictionary of model objects, from
 * the registration of types to the execution of commands. A typical test adds objects by dotted
 * id, loads and builds, then evaluates script expressions and looks at the values, the type names
 * or the log. Order matters: classes are declared before the objects are loaded, commands are
 * created before the build that compiles them, and after Disconnect a kept handle no longer
 * reaches its object. Objects get their script class by shape, that is by their kind and their
 * members. Separate tests cover the replacement of the word this and the access options of the
 * factory.
 */
#include "framework/datamodel/CObjectsGroup.h"
#include "framework/scripting/CASAppScriptEngineFactory.h"
#include "framework/scripting/CASProxyBase.h"
#include "framework/scripting/CASProxyPool.h"
#include "framework/scripting/ScriptAccess.h"
#include "framework/scripting/ScriptThisRewrite.h"
#include "tests/support/scripting/CAppScriptEngineFixture.h"

#include <memory>

namespace Vesk::AppEngineAngelScript::Test {
namespace {

using TestSupport::CAppScriptEngineFixture;

class AppScriptEngineTest : public CAppScriptEngineFixture {};

// A parameter with the sub-objects the skin model publishes beside it.
void AddParamWithRange(TestSupport::CFakeModelDictionary& objects, const std::string& id)
{
    // The dots make the second and third parameter members of the first, so every id passed here
    // gives the same shape: a parameter with min and max.
    objects.AddParam(id.c_str());
    objects.AddParam((id + ".min").c_str());
    objects.AddParam((id + ".max").c_str());
}

TEST_F(AppScriptEngineTest, TheSetUpRegistersTheFifteenProxyTypes)
{
    asIScriptEngine* engine = m_engine.GetEngine().GetScriptEngine();
    for (const char* name : {"Object", "Event", "ConstParam", "Param", "ConstCurve", "Curve", "ConstSurface", "Surface",
                             "ConstProperty", "Property", "ConstGroup", "Group", "ConstString", "String", "Action"})
        EXPECT_NE(engine->GetTypeInfoByDecl((std::string("Vs::") + name).c_str()), nullptr) << name;
    // Collections have no general type of this name after the set-up, unlike the kinds listed
    // above.
    EXPECT_EQ(engine->GetTypeInfoByDecl("Vs::Collection"), nullptr);
    EXPECT_FALSE(m_log.Contains("Error")) << m_log.AllText();
}

TEST_F(AppScriptEngineTest, ObjectsOfOneShapeShareAClassAndAnotherShapeGetsTheNextNumber)
{
    for (const char* id : {"first", "second", "third"}) {
        auto& group = m_objects.Keep(std::make_unique<DataModel::CObjectsGroup>());
        m_objects.Add(id, TestSupport::MakeGroupObject(group, nullptr));
        m_objects.AddParam((std::string(id) + ".gain").c_str());
        m_objects.AddParam((std::string(id) + ".pan").c_str());
    }
    // This one extra member gives "third" a shape of its own; without it the three groups would
    // share _GroupClass1.
    m_objects.AddParam("third.default", 0.0, 1.0, 0.5);
    ASSERT_TRUE(LoadAndBuild()) << m_log.AllText();
    EXPECT_EQ(GlobalType("first"), "Vs::_GroupClass1");
    EXPECT_EQ(GlobalType("second"), "Vs::_GroupClass1");
    EXPECT_EQ(GlobalType("third"), "Vs::_GroupClass2");
    // A class has everything its kind has, its members as handles, and casts to its kind's handle.
    EXPECT_TRUE(Run("first.gain = 0.25; second.pan = third.defaultValue + first.gain; Vs::Group@ g = third;"
                    "Vs::ConstGroup@ c = first;"))
        << m_log.AllText();
    // The script wrote 0.25 to first.gain and then stored 0.5 + 0.25 in second.pan. Scripts spell
    // the id part "default" as defaultValue.
    EXPECT_DOUBLE_EQ(EvaluateDouble("second.pan"), 0.75);
}

TEST_F(AppScriptEngineTest, MalformedIdsAreLeftOutAndDefaultIsSeenAsDefaultValue)
{
    // An unclosed index and an empty part make the whole id invalid: not even the leading "x" or
    // "y" becomes a global.
    m_objects.AddParam("x[12", 0.0, 1.0, 0.5);
    m_objects.AddParam("y..z");
    m_objects.AddParam("gain");
    m_objects.AddParam("gain.default", 0.0, 1.0, 0.5);
    std::string deep = "deep";
    // The id ends up with 71 parts, and it is dropped from its root on, so "deep" does not exist
    // either.
    for (int i = 0; i < 70; ++i)
        deep += ".a";
    m_objects.AddParam(deep.c_str());
    // Names scripts cannot spell are left out, and the others still work.
    for (const char* id : {"my-gain", "class", "gain.while", "3d", "gain.out"})
        m_objects.AddParam(id);
    ASSERT_TRUE(LoadAndBuild()) << m_log.AllText();
    // An empty type name means that there is no such global. A script would read "my-gain" as a
    // subtraction, and "class" is a reserved word.
    EXPECT_EQ(GlobalType("my-gain"), "");
    EXPECT_EQ(GlobalType("class"), "");
    // The members "while" and "out" are dropped by themselves; the parameter that holds them stays
    // usable, together with its default.
    EXPECT_EQ(GlobalType("gain"), "Vs::_ParamClass1");
    EXPECT_EQ(GlobalType("deep"), "");
    EXPECT_EQ(GlobalType("x"), "");
    EXPECT_EQ(GlobalType("y"), "");
    EXPECT_FALSE(Compiles("double v = x;"));
    EXPECT_DOUBLE_EQ(EvaluateDouble("gain.defaultValue"), 0.5);
}

TEST_F(AppScriptEngineTest, AClassDeclaredForTwoShapesWarnsAndKeepsTheGeneratedClass)
{
    ASSERT_TRUE(m_engine.DeclareClass("a", "Ranged"));
    ASSERT_TRUE(m_engine.DeclareClass("b", "Ranged"));
    ASSERT_TRUE(m_engine.DeclareClass("c", "Ranged"));
    // Several ids may share a class name, but one id cannot be declared twice with different
    // names.
    EXPECT_FALSE(m_engine.DeclareClass("a", "Other"));
    AddParamWithRange(m_objects, "a");
    AddParamWithRange(m_objects, "b");
    // "c" has no max, so its shape differs from that of "a" and "b" although all three are
    // declared as Ranged.
    m_objects.AddParam("c");
    m_objects.AddParam("c.min");
    ASSERT_TRUE(LoadAndBuild()) << m_log.AllText();
    EXPECT_EQ(GlobalType("a"), "Ranged");
    EXPECT_EQ(GlobalType("b"), "Ranged");
    // The name stays with the shape that took it first, and "c" falls back to a generated class.
    // Its number is 2 because the shape of "a" and "b" has used up number 1, even though these
    // objects show their declared name.
    EXPECT_EQ(GlobalType("c"), "Vs::_ParamClass2");
    EXPECT_TRUE(m_log.Contains("c is incompatible with previous definition of Ranged:\nParam{Vs::Param min;}\nvs\n"
                               "Param{Vs::Param max;Vs::Param min;}"))
        << m_log.AllText();
    // A handle of the declared class reaches the members and converts to the handle of its kind,
    // as with a generated class.
    EXPECT_TRUE(Run("Ranged@ r = a; r.min = 1; Vs::Param@ p = r;")) << m_log.AllText();
}

TEST_F(AppScriptEngineTest, AClassNameThatIsNotANewIdentifierIsRefused)
{
    const char* names[] = {"string", "array", "int",      "void",   "uint64",   "double",
                           "any",    "class", "my class", "9lives", "Vs::Param"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const std::string id = "p" + std::to_string(i);
        // DeclareClass accepts even these names; they are judged when the objects are loaded, so
        // the refusal shows up in the log and not in this result.
        ASSERT_TRUE(m_engine.DeclareClass(id.c_str(), names[i]));
        m_objects.AddParam(id.c_str());
        m_objects.AddParam((id + ".min").c_str());
    }
    ASSERT_TRUE(LoadAndBuild()) << m_log.AllText();
    for (std::size_t i = 0; i < std::size(names); ++i) {
        // The eleven parameters have the same shape, one member min, so they fall back to one
        // generated class and no further numbers are used.
        EXPECT_EQ(GlobalType("p" + std::to_string(i)), "Vs::_ParamClass1") << names[i];
        EXPECT_TRUE(m_log.Contains(std::string(": cannot declare the class ") + names[i] + ".")) << names[i];
    }
    // "p0" was declared with the name "string", and the refusal must leave the built-in string
    // type working.
    EXPECT_EQ(EvaluateString(R"("a" + "b")"), "ab");
    EXPECT_TRUE(Run("p0 = 0.5; p0.min = 0.25;")) << m_log.AllText();
}

TEST_F(AppScriptEngineTest, BuildBuildsTheModuleOnceAndCompilesLaterCommands)
{
    m_objects.AddParam("gain");
    LoadObjects();
    ASSERT_TRUE(m_engine.AddScriptSection("first", "double Twice(double x) { return 2 * x; }", &m_log, 0));
    // The command calls a function that is not compiled yet; its code is compiled by the Build
    // below, when Twice is known.
    std::unique_ptr<Core::ICommand> early(m_engine.CreateScriptCommand("gain = Twice(0.25);", "", "early", 1));
    ASSERT_TRUE(m_engine.Build(&m_log)) << m_log.AllText();
    // The module is not built again: a section added now never joins it.
    ASSERT_TRUE(m_engine.AddScriptSection("second", "double Late() { return 1; }", &m_log, 0));
    std::unique_ptr<Core::ICommand> late(m_engine.CreateScriptCommand("gain = Twice(0.375);", nullptr, "late", 1));
    ASSERT_TRUE(m_engine.Build(&m_log)) << m_log.AllText();
    // Adding the section reported success, yet its function stays unknown. Only commands created
    // later are compiled, and they see the functions of the first build.
    EXPECT_FALSE(Compiles("Late();"));
    early->Execute();
    EXPECT_DOUBLE_EQ(EvaluateDouble("gain"), 0.5);
    // Twice(0.375) gives 0.75, so the late command did reach a function of the module built
    // earlier.
    late->Execute();
    EXPECT_DOUBLE_EQ(EvaluateDouble("gain"), 0.75);
    // Both commands are still alive at this point and are destroyed at the end of the body, so
    // they must outlast the disconnection.
    m_engine.Disconnect();
}

TEST(ScriptThisRewriteTest, OnlyWholeWordsAreReplaced)
{
    struct SCase {
        const char* code;
        const char* expected;
    };
    // A letter, digit or underscore on either side makes "this" part of a longer name, which must
    // stay as it is. Operators, dots, parentheses and the ends of the text count as word borders,
    // and each occurrence is replaced, as in "this+this".
    for (const SCase& test : {SCase{"thisValue = 1;", "thisValue = 1;"}, SCase{"self.this_ = 1;", "self.this_ = 1;"},
                              SCase{"this.value = 1;", "act.value = 1;"}, SCase{"f(this);", "f(act);"}, SCase{"this", "act"},
                              SCase{"_this + this2 + athis", "_this + this2 + athis"}, SCase{"this+this", "act+act"}})
        EXPECT_EQ(ReplaceThisWord(test.code, "act"), test.expected) << test.code;
}

TEST(ScriptThisRewriteTest, OnlyPlainIdsMayStandForThis)
{
    // The id is pasted into script code as text, so it may hold only what a path to an object
    // needs: names, digits, dots and indexes. A space, a semicolon or a quote could turn one
    // statement into something else.
    for (const char* id : {"act", "bank[2].gain", "a_b.c9"})
        EXPECT_TRUE(IsSafeThisName(id)) << id;
    for (const char* id : {"", "a b", "a;print(1)", "a)", "a\"", "a/b", "a-b", "a\n"})
        EXPECT_FALSE(IsSafeThisName(id)) << id;
}

TEST_F(AppScriptEngineTest, ACommandWhoseThisIsNotAPlainIdIsRefused)
{
    m_objects.AddParam("gain");
    LoadObjects();
    // Pasted in, this id would give "gain = 0.5; x = 1;", two statements in place of one
    // assignment. The engine returns null and logs the id, so callers have to expect a null
    // command.
    EXPECT_EQ(m_engine.CreateScriptCommand("this = 1;", "gain = 0.5; x", "action", 1), nullptr);
    EXPECT_TRUE(m_log.Contains("gain = 0.5; x: cannot stand for this")) << m_log.AllText();
    std::unique_ptr<Core::ICommand> command(m_engine.CreateScriptCommand("this = 0.25;", "gain", "action", 1));
    ASSERT_TRUE(command);
    ASSERT_TRUE(m_engine.Build(&m_log)) << m_log.AllText();
    // With the plain id the code becomes "gain = 0.25;".
    command->Execute();
    EXPECT_DOUBLE_EQ(EvaluateDouble("gain"), 0.25);
}

TEST_F(AppScriptEngineTest, GetObjectByIdFollowsMembersAndTheWordDefault)
{
    AddParamWithRange(m_objects, "dsp.gain");
    m_objects.AddParam("dsp.gain.default", 0.0, 1.0, 0.5);
    ASSERT_TRUE(LoadAndBuild(R"(
        double Read(const string &in id) { Vs::ConstParam@ p = cast<Vs::ConstParam>(getObjectById(id)); if (p is null) return -1; return p; }
        bool Found(const string &in id) { return getObjectById(id) !is null; }
    )")) << m_log.AllText();
    EXPECT_DOUBLE_EQ(EvaluateDouble(R"(Read("dsp.gain.default"))"), 0.5);
    // The lookup takes the word of the model's id and the word scripts use, and both lead to the
    // same value, 0.5.
    EXPECT_DOUBLE_EQ(EvaluateDouble(R"(Read("dsp.gain.defaultValue"))"), 0.5);
    // "dsp" was never added by itself; it exists because "dsp.gain" needs a parent.
    EXPECT_TRUE(EvaluateBool(R"(Found("dsp.gain") && Found("dsp") && Found("dsp.gain.max"))"));
    // Missing members, unknown names, an index on something that is no collection and malformed
    // ids give a null handle, so scripts can test the result without catching an exception.
    for (const char* id : {"dsp.gain.step", "nothing", "dsp[0]", "", "x[", "dsp..gain", "[0]"})
        EXPECT_FALSE(EvaluateBool("Found(\"" + std::string(id) + "\")")) << id;
    // The operator "is" compares identity, so repeated lookups have to return the same proxy and
    // not a new one each time.
    EXPECT_TRUE(EvaluateBool(R"(getObjectById("dsp.gain") is getObjectById("dsp.gain"))"));
}

TEST_F(AppScriptEngineTest, FindObjectHandleGivesTheHandleOfTheObjectsId)
{
    m_objects.AddParam("dsp.gain");
    Runtime::CDynamicObject& plain = m_objects.AddPlain("other");
    ASSERT_TRUE(LoadAndBuild()) << m_log.AllText();
    AngelScript::CScriptHandle handle = m_engine.FindObjectHandle(m_objects.Get().Find("dsp.gain"));
    // A null handle ends the test here, because the next line uses its type.
    ASSERT_NE(handle.GetRef(), nullptr);
    // GetName leaves out the namespace. A parameter with no members uses the type of its kind and
    // gets no generated class.
    EXPECT_STREQ(handle.GetType()->GetName(), "Param");
    EXPECT_NE(m_engine.FindObjectHandle(&plain).GetRef(), nullptr);
    // This object is in no dictionary and so has no id to look up; the result is an empty handle,
    // not an error.
    Runtime::CDynamicObject stranger;
    EXPECT_EQ(m_engine.FindObjectHandle(&stranger).GetRef(), nullptr);
}

TEST_F(AppScriptEngineTest, AHandleKeptAfterDisconnectIsDeadAndThePoolGoesWithTheLastHandle)
{
    TestSupport::CRangedParam& param = m_objects.AddParam("gain", 0.0, 1.0, 0.5);
    ASSERT_TRUE(LoadAndBuild(R"(
        Vs::Param@ kept;
        void Keep() { @kept = gain; }
        void Drop() { @kept = null; }
        string Use() { try { kept = 0.25; } catch { return getExceptionInfo(); } return "alive"; }
    )")) << m_log.AllText();
    ASSERT_TRUE(Run("Keep();"));
    CASProxyPool* pool = m_engine.GetProxyPool();
    EXPECT_EQ(pool->GetRefCount(), 2);
    m_engine.Disconnect();
    // After the disconnection the kept handle is not null, but any use raises a script exception.
    // The assignment of 0.25 must not reach the parameter, which keeps 0.5.
    EXPECT_EQ(EvaluateString("Use()"), "Dead object access");
    EXPECT_DOUBLE_EQ(param.GetValue(), 0.5);
    ASSERT_TRUE(Run("Drop();"));
    // Dropping the handle must leave a single reference; that one keeps the pool alive, so the
    // pointer taken above can still be read.
    EXPECT_EQ(pool->GetRefCount(), 1);
}

TEST_F(AppScriptEngineTest, ObjectsOfAnotherShapeThanTheirRegisteredClassAreLeftOut)
{
    // The types are registered from this dictionary and the objects are created from another one,
    // which lets the same id "a" have two different shapes.
    TestSupport::CFakeModelDictionary published;
    published.AddParam("a");
    published.AddParam("a.min");
    ASSERT_TRUE(m_engine.RegisterObjectTypes(published, &m_log));
    // The model's dictionary holds a plain object where a parameter was registered.
    m_objects.AddPlain("a");
    m_objects.AddParam("a.min");
    // A mismatch counts as no failure: the object is left out with a log entry, while this call
    // and the build still succeed.
    ASSERT_TRUE(m_engine.CreateScriptObjects(m_objects, &m_log));
    ASSERT_TRUE(m_engine.Build(&m_log));
    EXPECT_TRUE(m_log.Contains("Vs::_ParamClass1 a: cannot create script object;")) << m_log.AllText();
}

TEST_F(AppScriptEngineTest, AScriptThreadCannotLookObjectsUp)
{
    m_objects.AddParam("gain");
    // The script waits for a message from a second thread, so its duration depends on scheduling;
    // the large budget keeps a slow machine from ending it early.
    m_engine.GetEngine().SetTimeBudget(std::chrono::seconds(60));
    ASSERT_TRUE(LoadAndBuild(R"(
        void Finder() {
            string result = "found";
            try { if (getObjectById("gain") is null) result = "null"; } catch { result = getExceptionInfo(); }
            Thread::Send(any(result));
        }
        string FromThread() {
            Thread@ t = Thread::CreateThread(Finder);
            t.run();
            any@ message = t.receive();
            string text;
            if (message !is null) message.retrieve(text);
            t.wait();
            return text;
        }
    )")) << m_log.AllText();
    // The exception is caught inside the thread and its text sent back as the message; "found" or
    // "null" would mean that the lookup had been carried out there.
    EXPECT_EQ(EvaluateString("FromThread()"), kForeignThreadText);
}

// The model is built at every MODEL end and again at the SKIN end: each build registers the types
// and creates the script objects of what the dictionary holds by then.
TEST_F(AppScriptEngineTest, ALaterBuildKeepsTheEarlierGlobalsAliveAndAddsTheNewNames)
{
    TestSupport::CRangedParam& gain = m_objects.AddParam("gain", 0.0, 1.0, 0.5);
    AddParamWithRange(m_objects, "ranged");
    ASSERT_TRUE(m_engine.DeclareClass("ranged", "Ranged"));
    LoadObjects();
    std::unique_ptr<Core::ICommand> early(m_engine.CreateScriptCommand("gain = 0.25; ranged = 0.125;", "", "early", 1));
    ASSERT_TRUE(m_engine.Build(&m_log)) << m_log.AllText();

    TestSupport::CRangedParam& pan = m_objects.AddParam("pan", 0.0, 1.0, 0.5);
    AddParamWithRange(m_objects, "width");
    // The second load goes over the whole dictionary, including the names that already have
    // globals. It must keep their proxies, because the early command was compiled against them.
    LoadObjects();
    std::unique_ptr<Core::ICommand> late(m_engine.CreateScriptCommand("pan = gain + ranged.min; width = 1;", "", "late", 1));
    ASSERT_TRUE(m_engine.Build(&m_log)) << m_log.AllText();
    EXPECT_FALSE(m_log.Contains("cannot")) << m_log.AllText();

    early->Execute();
    EXPECT_DOUBLE_EQ(gain.GetValue(), 0.25) << "the first build's proxies are alive";
    late->Execute();
    // The value is gain, which the early command has just set to 0.25, plus ranged.min, which adds
    // nothing. Run before it, the late command would have seen gain at 0.5.
    EXPECT_DOUBLE_EQ(pan.GetValue(), 0.25);
    EXPECT_EQ(GlobalType("ranged"), "Ranged");
    EXPECT_EQ(GlobalType("width"), "Vs::_ParamClass1") << "a known shape keeps its class";
    // Global and lookup must agree on one proxy for an old name, and the lookup must also know
    // names added by the second load.
    EXPECT_TRUE(EvaluateBool(R"(getObjectById("gain") is gain && getObjectById("width.max") !is null)"));
}

TEST(AppScriptEngineFactoryTest, OnlyATrustedSkinReachesTheMachine)
{
    CASAppScriptEngineFactory factory;
    struct SCase {
        bool trusted;
        const char* expected;
    };
    // One script runs under both settings: without trust the call raises the refusal text, with
    // trust the system command "true" succeeds and its exit status 0 comes back as a string.
    for (const SCase& test : {SCase{false, AngelScriptEngine::kFileAccessRefusedText}, SCase{true, "0"}}) {
        AppEngine::SAppScriptEngineOptions options;
        options.trustedSkin = test.trusted;
        std::unique_ptr<AppEngine::IAppScriptEngine> engine(factory.CreateScriptEngine(&options));
        ASSERT_TRUE(engine);
        auto& appEngine = static_cast<CASAppScriptEngine&>(*engine);
        ASSERT_TRUE(engine->AddScriptSection("skin", R"(
            string Call() { try { return "" + system("true"); } catch { return getExceptionInfo(); } return ""; }
        )",
                                             nullptr, 0));
        ASSERT_TRUE(engine->Build(nullptr));
        std::string result;
        // The same type id goes to the compilation and to the run, since it tells the engine what
        // kind of variable the result pointer leads to.
        const int typeId = appEngine.GetEngine().GetScriptEngine()->GetTypeIdByDecl("string");
        std::unique_ptr<AngelScriptEngine::IASScript> script(
            appEngine.GetEngine().CompileExpression("return Call();", typeId, nullptr));
        ASSERT_TRUE(script && script->RunWithResult(&result, typeId, nullptr));
        EXPECT_EQ(result, test.expected) << test.trusted;
    }
    std::unique_ptr<AppEngine::IAppScriptEngine> byDefault(factory.CreateScriptEngine(nullptr));
    ASSERT_TRUE(byDefault);
    // With no options the engine falls back to the restricted setting, so access has to be asked
    // for explicitly.
    EXPECT_FALSE(static_cast<CASAppScriptEngine&>(*byDefault).GetEngine().HasMachineAccess());
}

} // namespace
} // namespace Vesk::AppEngineAngelScript::Test
