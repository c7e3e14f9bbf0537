// SCRIPT, SCRIPT_OBJECT_CLASS and WORKER_MODEL in a MODEL, loaded through the model factory: the
// script sections handed to the engine, the refusal inside collections, the first class
// declaration winning, and the worker model's objects shared into the skin model. Also the
// pre-compiled collection item as the script model's pre-compilation sees it.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/scripting/IAppScriptEngine.h"
#include "framework/scripting/IAppScriptEngineFactory.h"
#include "tests/support/appengine/ModelDocumentKit.h"

namespace Vesk::AppEngine {
namespace {

using Testing::SModelDocument;

// What the engine was given.
struct SEngineRecord {
    std::vector<std::string> sections;
    // Paths passed to AddScriptFile. It stays empty when scripts arrive as sections, which is how
    // the tests tell the two routes apart.
    std::vector<std::string> files;
    std::map<std::string, std::string> classes;
    // Object names merged from every RegisterObjectTypes call. A name seen in any one call stays
    // here, even if the finished model has no such object.
    std::set<std::string> offered;
};

class CRecordingEngine : public IAppScriptEngine {
public:
    explicit CRecordingEngine(SEngineRecord& record) : m_record(record) {}
    void Disconnect() override {}
    bool AddScriptFile(const char* path, Core::IMessageLog*) override
    {
        m_record.files.emplace_back(path);
        return true;
    }
    // Keeps the section name only; the code text is ignored, so the tests check naming and order
    // and not script content.
    bool AddScriptSection(const char* name, const char*, Core::IMessageLog*, int) override
    {
        m_record.sections.emplace_back(name);
        return true;
    }
    bool UseNamespace(const char*) override { return true; }
    Core::ICommand* CreateScriptCommand(const char*, const char*, const char*, int) override { return nullptr; }
    bool Build(Core::IMessageLog*) override { return true; }
    // emplace leaves an existing entry alone and returns false, so a second class for the same
    // path is refused and the first name stays in the record.
    bool DeclareClass(const char* path, const char* className) override
    {
        return m_record.classes.emplace(path, className).second;
    }
    bool RegisterObjectTypes(const Runtime::IConstDynamicObjectsDictionary& objects, Core::IMessageLog*) override
    {
        // The iterator comes from a New... call and is held in a unique_ptr, so it is released
        // here. The names are copied into strings and do not depend on the dictionary afterwards.
        std::unique_ptr<Containers::IConstValueIterator<const char*>> it(objects.NewNamesIterator());
        for (it->First(); !it->IsEnd(); it->Next())
            m_record.offered.insert(it->GetValue());
        return true;
    }
    bool CreateScriptObjects(const Runtime::IConstDynamicObjectsDictionary&, Core::IMessageLog*) override { return true; }

private:
    SEngineRecord& m_record;
};

class CRecordingEngineFactory : public IAppScriptEngineFactory {
public:
    // Engines made by one factory share its record, so a test can read the results without holding
    // an engine.
    IAppScriptEngine* CreateScriptEngine(const SAppScriptEngineOptions*) override { return new CRecordingEngine(record); }
    SEngineRecord record;
};

class ScriptElements : public ::testing::Test {
protected:
    // Installed before the test body runs, so that the load in the body already creates the
    // recording engine.
    void SetUp() override { (void)m_load.factory.SetScriptEngineFactory(&m_engines); }

    // Declared before m_load so that it is destroyed after it: an engine keeps a reference to the
    // record inside this factory.
    CRecordingEngineFactory m_engines;
    SModelDocument m_load;
};

TEST_F(ScriptElements, InlineScriptsOfOneFileAreNumberedSectionsAndWinOverSrc)
{
    // The second element has both script and src. It still becomes section #2, and the empty files
    // list proves that other.as was not used.
    ASSERT_TRUE(m_load.LoadPreParsed(R"(<SCRIPT script="int a;"/><SCRIPT script="int b;" src="other.as"/>)"));
    const std::string path = m_load.folder.Sub("model.xml");
    EXPECT_EQ(m_engines.record.sections, (std::vector<std::string>{path + "#1", path + "#2"}));
    EXPECT_TRUE(m_engines.record.files.empty());
}

TEST_F(ScriptElements, ScriptFilesResolveInsideTheSkinFolderOnly)
{
    m_load.folder.WriteFile("code.as", "int c;");
    // The refused path makes the whole load fail, but code.as is still handed over, exactly once
    // and as its full path in the folder.
    EXPECT_FALSE(m_load.LoadPreParsed(R"(<SCRIPT src="code.as"/><SCRIPT src="../../etc/passwd"/>)"));
    ASSERT_EQ(m_engines.record.files.size(), 1u);
    EXPECT_EQ(m_engines.record.files[0], m_load.folder.Sub("code.as"));
    EXPECT_TRUE(m_load.Logged("../../etc/passwd: script refused, the file is outside the skin folder"));
}

TEST_F(ScriptElements, APreprocessedFileIsASectionOfItsOwnPath)
{
    m_load.folder.WriteFile("code.as", "int $NAME$;");
    // Both "true" and "1" switch preprocessing on. The same file is used twice, and the running
    // number keeps the two section names distinct.
    ASSERT_TRUE(m_load.LoadPreParsed(R"(<SCRIPT src="code.as" preprocess="true"/><SCRIPT src="code.as" preprocess="1"/>)"));
    const std::string path = m_load.folder.Sub("code.as");
    EXPECT_EQ(m_engines.record.sections, (std::vector<std::string>{path + "#1", path + "#2"}));
    EXPECT_TRUE(m_engines.record.files.empty());
}

TEST_F(ScriptElements, MissingSourceIsReported)
{
    EXPECT_FALSE(m_load.Load(R"(<SCRIPT preprocess="true"/>)"));
    EXPECT_TRUE(m_load.Logged("SCRIPT: missing mandatory src attribute."));
}

TEST_F(ScriptElements, AScriptInsideACollectionIsRefusedAndFailsThePrecompiledItem)
{
    // The load fails and no section reaches the engine, so the refusal comes before the script is
    // handed over.
    EXPECT_FALSE(m_load.Load(R"(<COLLECTION id="slots" count="2"><SCRIPT script="int a;"/></COLLECTION>)"));
    EXPECT_TRUE(m_engines.record.sections.empty());
}

TEST_F(ScriptElements, TheFirstClassDeclarationOfAnObjectWins)
{
    // The second declaration for p fails the load, but Knob stays recorded.
    EXPECT_FALSE(m_load.Load(R"(<PARAM id="p"/><SCRIPT_OBJECT_CLASS object_id="p" class_name="Knob"/>
        <SCRIPT_OBJECT_CLASS object_id="p" class_name="Fader"/>)"));
    EXPECT_EQ(m_engines.record.classes, (std::map<std::string, std::string>{{"p", "Knob"}}));
}

TEST_F(ScriptElements, ThePrecompiledItemIsSeenOnlyByThePreCompilation)
{
    // The empty index in slots[].gain names the collection item before real items exist. The
    // engine is offered that name, while the finished model holds only indexed objects such as
    // slots[1].gain.
    ASSERT_TRUE(m_load.Load(R"(<SCRIPT script="int a;"/><EXPOSED_OBJECTS object_ids="slots[].gain"/>
        <COLLECTION id="slots" count="2"><PARAM id="$item_id$.gain"/></COLLECTION>)"));
    EXPECT_EQ(m_engines.record.offered.count("slots[].gain"), 1u);
    EXPECT_EQ(m_load.fixture.model->GetObjects().Find("slots[].gain"), nullptr);
    EXPECT_NE(m_load.fixture.model->GetObjects().Find("slots[1].gain"), nullptr);
}

TEST(WorkerModelElement, ExportsItsObjectsUnderItsName)
{
    // No script engine factory is installed here, since these documents contain no scripts.
    SModelDocument load;
    load.folder.WriteFile("worker.xml", R"(<MODEL><PARAM id="gain" max="1" exposed="true"/></MODEL>)");
    // The worker's gain appears in the outer model as w.gain, prefixed with the element id, and w
    // itself is an object too.
    ASSERT_TRUE(load.LoadPreParsed(R"(<WORKER_MODEL src="worker.xml" id="w"/><REQUIRED_OBJECTS object_ids="w.gain"/>)"));
    EXPECT_NE(load.fixture.Face<ICaptureParam>("w.gain"), nullptr);
    EXPECT_NE(load.fixture.model->GetObjects().Find("w"), nullptr);
}

TEST(WorkerModelElement, AFileThatDoesNotParseLeavesNothingBehind)
{
    SModelDocument load;
    load.folder.WriteFile("worker.xml", R"(<MODEL><PARAM id="gain")");
    // A broken worker file does not fail this load, even though w.gain is required. Only the
    // absence of both objects shows that nothing was created.
    EXPECT_TRUE(load.LoadPreParsed(R"(<WORKER_MODEL src="worker.xml" id="w"/><REQUIRED_OBJECTS object_ids="w.gain"/>)"));
    EXPECT_EQ(load.fixture.model->GetObjects().Find("w"), nullptr);
    EXPECT_EQ(load.fixture.model->GetObjects().Find("w.gain"), nullptr);
    // A second document gives the missing src case its own log and model. Unlike the unparsable
    // file, it does fail the load.
    SModelDocument empty;
    EXPECT_FALSE(empty.Load(R"(<WORKER_MODEL id="w"/>)"));
    EXPECT_TRUE(empty.Logged("cannot create worker model, src field is empty"));
}

} // namespace
} // namespace Vesk::AppEngine
