// Custom-property file savers and loaders chosen by extension, the init of loaded values, and
// delayed values: only the latest one completes, on the invoker's thread, and never after its
// loader or property is gone.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/appengine/model/CCustomPropertyDeSerializer.h"
#include "framework/appengine/model/CCustomPropertyFileLoader.h"
#include "framework/appengine/model/ModelObjectBuilders.h"
#include "framework/appengine/model/ModelObjectFaceIds.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CReadDataStreamAttribute.h"
#include "framework/core/serialization/CTypeSerializer.h"
#include "framework/core/system/CMessageLoop.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/ICustomPropertyInitFactory.h"
#include "framework/datamodel/objects/IDynamicPropertyValueLoader.h"
#include "framework/datamodel/objects/IDynamicPropertyValueSaver.h"
#include "framework/datamodel/objects/TRuntimeObjectFactory.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/appengine/CPairPropertyValue.h"

namespace Vesk::AppEngine {
namespace {

namespace Ids = ModelFaceIds;
using DataModel::Objects::CCaptureCustomProperty;
using DataModel::Objects::IDynamicPropertyValue;
using DataModel::Objects::IDynamicPropertyValueLoader;
using DataModel::Objects::IDynamicPropertyValueSaver;
using TestSupport::CDelayedPairValue;
using TestSupport::CPairPropertyValue;

// A metadata factory that records every name it is asked for and answers one name with a loader
// (handing out the queued values) or a saver (answering saveResult). Paths given are recorded.
class CFileObjectsFactory : public virtual Runtime::IClonableNamedObjectsFactory {
public:
    explicit CFileObjectsFactory(std::string answers = "") : m_answers(std::move(answers)) {}

    // Both the name and the interface id must match. The name is recorded before the comparison,
    // so m_asked also shows the failed attempts and their order. The comparison is exact, which
    // lets the tests see the letter case the caller uses.
    void* CreateNamedObject(const char* name, const char* interfaceId, void*) const override
    {
        m_asked.emplace_back(name);
        if (m_answers != name)
            return nullptr;
        // The cast to the interface comes before the conversion to a void pointer, because the
        // caller turns that pointer back into this interface and not into CLoader.
        if (std::string(interfaceId) == IDynamicPropertyValueLoader::InterfaceId)
            return static_cast<IDynamicPropertyValueLoader*>(new CLoader(*this));
        if (std::string(interfaceId) == IDynamicPropertyValueSaver::InterfaceId)
            return static_cast<IDynamicPropertyValueSaver*>(new CSaver(*this));
        return nullptr;
    }
    bool DestroyNamedObject(void*, const char*) const override { return false; }
    Containers::IConstValueIterator<const char*>* NewNamesIterator() const override { return nullptr; }
    // A clone takes over the answered name but neither the queued values nor the recorded names
    // and paths.
    Runtime::IClonableNamedObjectsFactory* Clone() const override { return new CFileObjectsFactory(m_answers); }

    mutable std::vector<std::string> m_asked;
    mutable std::vector<std::string> m_paths;
    // A value still queued belongs to this factory; once Load has taken it out, it belongs to the
    // caller.
    mutable std::deque<IDynamicPropertyValue*> m_values; // handed out by the loader, in order
    bool m_saveResult = true;

    ~CFileObjectsFactory() override
    {
        // Cases in which no loader is reached leave their value in the queue, and it is freed
        // here.
        for (IDynamicPropertyValue* value : m_values)
            delete value;
    }

private:
    struct CLoader : IDynamicPropertyValueLoader {
        explicit CLoader(const CFileObjectsFactory& owner) : m_owner(owner) {}
        IDynamicPropertyValue* Load(const char* path) override
        {
            // The path is recorded even when no value is left, so m_paths tells whether the loader
            // was reached at all, independent of its result.
            m_owner.m_paths.emplace_back(path);
            if (m_owner.m_values.empty())
                return nullptr;
            IDynamicPropertyValue* value = m_owner.m_values.front();
            m_owner.m_values.pop_front();
            return value;
        }
        const CFileObjectsFactory& m_owner;
    };
    struct CSaver : IDynamicPropertyValueSaver {
        explicit CSaver(const CFileObjectsFactory& owner) : m_owner(owner) {}
        bool Save(const IDynamicPropertyValue& value, const char* path) override
        {
            m_owner.m_paths.emplace_back(path);
            // Success needs the pair (1, 2) that CPropertyFixture stores, so a true result also
            // shows that the property's own value was handed to the saver.
            return value.Equals(CPairPropertyValue(1, 2)) && m_owner.m_saveResult;
        }
        const CFileObjectsFactory& m_owner;
    };

    std::string m_answers;
};

// Inits that count their connections and mark every value they prepare (a becomes 42).
class CMarkingInitFactory : public DataModel::Objects::ICustomPropertyInitFactory {
public:
    // Each call gives a new init, while the counters live in the factory and add up over all of
    // its inits.
    DataModel::Objects::ICustomPropertyInit* CreateCustomPropertyInit() override
    {
        ++m_created;
        return new CInit(*this);
    }
    int m_created = 0;
    int m_connected = 0;
    int m_executed = 0;
    std::vector<std::shared_ptr<CDelayedPairValue::CLoading>> m_loadings; // of delayed values prepared

private:
    struct CInit : DataModel::Objects::ICustomPropertyInit {
        explicit CInit(CMarkingInitFactory& owner) : m_owner(owner) {}
        // Connections are counted apart from executions, because a load that yields no value still
        // connects but must not execute.
        void Connect(const DataModel::Objects::IConstCustomPropertyInfo*) override { ++m_owner.m_connected; }
        void Execute(IDynamicPropertyValue& value) override
        {
            ++m_owner.m_executed;
            // Changing one half of the pair lets a test tell a prepared value from a raw one: (5,
            // 6) becomes (42, 6).
            if (auto* pair = dynamic_cast<CPairPropertyValue*>(&value))
                pair->m_a = 42;
            if (auto* delayed = dynamic_cast<CDelayedPairValue*>(&value))
                m_owner.m_loadings.push_back(delayed->GetLoading());
        }
        CMarkingInitFactory& m_owner;
    };
};

// A property with the given metadata factory, its writable and read-only dynamic objects.
struct CPropertyFixture {
    // The property starts with (1, 2), the value by which the tests recognise that a load changed
    // nothing.
    explicit CPropertyFixture(const Runtime::IClonableNamedObjectsFactory* factory, CModelObjectBuildContext context = {})
    {
        // The tests read the records of the factory they pass in, so the property has to work with
        // that very object and not with a clone.
        property.GetInfoRecord().AttachFactory(factory, false);
        property.SetValue(CPairPropertyValue(1, 2));
        loaderObject.reset(CreateCustomPropertyLoaderObject(context, &property, false));
        saverObject.reset(CreateCustomPropertySaverObject(context, &property, false));
    }
    bool Load(const std::string& path)
    {
        // QueryInterface gives an untyped pointer that is valid for the requested face alone, so
        // the cast must name the type belonging to that id. A missing face counts as a failed
        // load.
        auto* loader = static_cast<DataModel::IFileLoader*>(loaderObject->QueryInterface(Ids::kFileLoader));
        return loader != nullptr && loader->Load(path.c_str());
    }
    bool Save(const std::string& path)
    {
        auto* saver = static_cast<DataModel::IFileSaver*>(saverObject->QueryInterface(Ids::kFileSaver));
        return saver != nullptr && saver->Save(path.c_str());
    }
    // A delayed value equals a plain pair with the same numbers, so this also recognises the
    // provisional value a property holds before its file has completed.
    bool Holds(double a, double b) const { return property.GetValue().Equals(CPairPropertyValue(a, b)); }

    // Declared first and therefore destroyed last: the loader and saver objects are built on a
    // pointer to this property.
    CCaptureCustomProperty property;
    std::unique_ptr<Runtime::IDynamicObject> loaderObject;
    std::unique_ptr<Runtime::IDynamicObject> saverObject;
};

struct CNameCase {
    const char* path;
    const char* answers; // the one name the factory knows
    // The names are listed in the order they must be requested; an empty list means that the
    // factory must not be asked at all.
    std::vector<std::string> asked;
    bool result;
};

TEST(CustomPropertyFilesTest, LoadersAndSaversAreChosenByExtension)
{
    // The extension is put in lower case to form the name, so take.WAV asks for wav_file_loader,
    // and ANY_file_loader is tried only when that finds nothing. A path without an extension, or
    // ending in a dot, asks for nothing, even though the factory could answer the general name.
    const CNameCase loads[] = {
        {"/data/take.WAV", "wav_file_loader", {"wav_file_loader"}, true},
        {"/data/take.WAV", "ANY_file_loader", {"wav_file_loader", "ANY_file_loader"}, true},
        {"/data/take.aiff", "", {"aiff_file_loader", "ANY_file_loader"}, false},
        {"/data/take", "ANY_file_loader", {}, false},
        {"/data/take.", "ANY_file_loader", {}, false},
    };
    for (const CNameCase& c : loads) {
        SCOPED_TRACE(std::string("load ") + c.path + " " + c.answers);
        CFileObjectsFactory factory(c.answers);
        factory.m_values.push_back(new CPairPropertyValue(5, 6));
        CPropertyFixture fixture(&factory);
        EXPECT_EQ(fixture.Load(c.path), c.result);
        EXPECT_EQ(factory.m_asked, c.asked);
        // A refused load must leave the starting value in place, not an empty one.
        EXPECT_TRUE(c.result ? fixture.Holds(5, 6) : fixture.Holds(1, 2));
    }
    // Savers follow the same naming rule as loaders: the name for the extension first, then the
    // general one, and no request without an extension.
    const CNameCase saves[] = {
        {"/data/take.WAV", "ANY_file_saver", {"wav_file_saver", "ANY_file_saver"}, true},
        {"/data/take.Wav", "wav_file_saver", {"wav_file_saver"}, true},
        {"/data/take.wav", "", {"wav_file_saver", "ANY_file_saver"}, false},
        {"take", "ANY_file_saver", {}, false},
    };
    for (const CNameCase& c : saves) {
        SCOPED_TRACE(std::string("save ") + c.path + " " + c.answers);
        CFileObjectsFactory factory(c.answers);
        CPropertyFixture fixture(&factory);
        EXPECT_EQ(fixture.Save(c.path), c.result);
        EXPECT_EQ(factory.m_asked, c.asked);
    }
    // The saver's own result is the result.
    CFileObjectsFactory refusing("wav_file_saver");
    // The saver is found and called with the unchanged path here; the false comes from the saver
    // itself and must not be replaced by the success of finding it.
    refusing.m_saveResult = false;
    CPropertyFixture fixture(&refusing);
    EXPECT_FALSE(fixture.Save("/data/take.wav"));
    EXPECT_EQ(refusing.m_paths, std::vector<std::string>{"/data/take.wav"});
}

TEST(CustomPropertyFilesTest, WithoutMetadataFactoryNothingHappens)
{
    CPropertyFixture fixture(nullptr);
    EXPECT_FALSE(fixture.Load("/data/take.wav"));
    EXPECT_FALSE(fixture.Save("/data/take.wav"));
    EXPECT_TRUE(fixture.Holds(1, 2));
}

struct CDeclaredLoader : IDynamicPropertyValueLoader {
    static constexpr const char* ClassId = "{1B7E3D95-2C4A-4F8E-A6B1-9D0C5E7F2A48}";
    // The path is ignored and the pair is always (8, 8), so finding that pair in the property
    // proves that this class did the loading.
    IDynamicPropertyValue* Load(const char*) override { return new CPairPropertyValue(8, 8); }
};

// A skin declares "WAV_file_loader" for "*.WAV"; the loader of a.wav asks for "wav_file_loader".
TEST(CustomPropertyFilesTest, DeclaredLoaderNamesMatchWhateverTheirCase)
{
    // The declared names lead to a class id, and the object is then made through the runtime's
    // class registry. The class must therefore be registered before the first load.
    Runtime::RegisterClass(CDeclaredLoader::ClassId, IDynamicPropertyValueLoader::InterfaceId,
                           &Runtime::TObjectFactory<CDeclaredLoader, IDynamicPropertyValueLoader>::GetInstance());
    // The file asks for wav_file_loader and then ANY_file_loader. The spellings WAV_file_loader
    // and any_file_loader are found only if the metadata ignores letter case, unlike the exact
    // comparison in CFileObjectsFactory.
    for (const char* declared : {"WAV_file_loader", "wav_file_loader", "any_file_loader", "ANY_file_loader"}) {
        SCOPED_TRACE(declared);
        DataModel::Objects::CMTSharedMetadata metadata;
        metadata.AddObjectsFactory(
            DataModel::Objects::TRuntimeObjectFactory<IDynamicPropertyValueLoader, IDynamicPropertyValueLoader>(
                declared, CDeclaredLoader::ClassId));
        CPropertyFixture fixture(&metadata);
        EXPECT_TRUE(fixture.Load("/data/take.wav"));
        EXPECT_TRUE(fixture.Holds(8, 8));
    }
}

TEST(CustomPropertyFilesTest, LoadedValuesArePreparedByTheLoadersOwnInit)
{
    CMarkingInitFactory inits;
    CModelObjectBuildContext context;
    // The context holds just a pointer. inits is declared before the fixture and so outlives the
    // loader objects that use it.
    context.m_initFactory = &inits;
    CFileObjectsFactory factory("wav_file_loader");
    factory.m_values.push_back(new CPairPropertyValue(5, 6));
    CPropertyFixture fixture(&factory, context);
    EXPECT_EQ(inits.m_created, 2); // one for the loader, one for the deserializer
    EXPECT_TRUE(fixture.Load("/data/take.wav"));
    // The init ran before the value reached the property: the loaded (5, 6) arrives as (42, 6).
    EXPECT_TRUE(fixture.Holds(42, 6));
    EXPECT_EQ(inits.m_executed, 1);

    // A loader that gives no value: false, the property unchanged, the init still connected.
    const int connected = inits.m_connected;
    // The first load took the only queued value, so the loader is found again but returns null.
    EXPECT_FALSE(fixture.Load("/data/other.wav"));
    EXPECT_TRUE(fixture.Holds(42, 6));
    EXPECT_EQ(inits.m_connected, connected + 1);
    EXPECT_EQ(inits.m_executed, 1);
}

// Paths handed to a loader may come from a state: with a folder, only files inside it load.
TEST(CustomPropertyFilesTest, PathsAreConfinedToTheLoadersFolder)
{
    TestSupport::CTempFolder temp;
    temp.MakeFolder("files/sub");
    // The name filesX starts with the same letters as files. A check that compared just the
    // leading text would accept files in it, so the folder must be matched up to a path separator.
    temp.MakeFolder("filesX");
    const std::string folder = temp.Sub("files");
    CModelObjectBuildContext context;
    // The context keeps a pointer into this string, so folder must stay alive and unchanged while
    // fixtures are built from the context.
    context.m_filesFolder = folder.c_str();
    struct CCase {
        std::string path;
        std::string opened; // empty: refused
    };
    // Relative paths are taken from the folder, and dot segments are resolved before the check.
    // Thus sub/../b.wav below the folder becomes b.wav in it and loads, while sub/../../a.wav
    // climbs out and is refused, as are absolute paths to other places.
    const CCase cases[] = {
        {"sub/a.wav", folder + "/sub/a.wav"},
        {folder + "/a.wav", folder + "/a.wav"},
        {folder + "/sub/../b.wav", folder + "/b.wav"},
        {"../a.wav", ""},
        {"sub/../../a.wav", ""},
        {folder + "/../a.wav", ""},
        {temp.Sub("filesX/a.wav"), ""},
        {"/etc/a.wav", ""},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.path);
        CFileObjectsFactory factory("wav_file_loader");
        factory.m_values.push_back(new CPairPropertyValue(5, 6));
        CPropertyFixture fixture(&factory, context);
        EXPECT_EQ(fixture.Load(c.path), !c.opened.empty());
        // The loader receives the resolved path, not the text that was passed in. For a refused
        // path the record stays empty, which shows that the refusal comes before the loader is
        // called.
        EXPECT_EQ(factory.m_paths, c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
        EXPECT_TRUE(c.opened.empty() ? fixture.Holds(1, 2) : fixture.Holds(5, 6));
    }
}

// Two delayed files loaded one after the other: the first one's completion no longer reaches the
// property, the second one's does (at once on the invoker's thread).
TEST(CustomPropertyFilesTest, ASecondLoadCancelsTheFirstCompletion)
{
    TestSupport::CQueueInvoker invoker;
    CModelObjectBuildContext context;
    context.m_invoker = &invoker;
    // The loading objects stay in the test's hands, so it can finish either file at a moment of
    // its choosing, whatever has become of the values.
    auto first = std::make_shared<CDelayedPairValue::CLoading>();
    auto second = std::make_shared<CDelayedPairValue::CLoading>();
    CFileObjectsFactory factory("wav_file_loader");
    // The queue is emptied from the front, so one.wav gets the first value and two.wav the second.
    factory.m_values.push_back(new CDelayedPairValue(3, 3, first));
    factory.m_values.push_back(new CDelayedPairValue(4, 4, second));
    CPropertyFixture fixture(&factory, context);
    ASSERT_TRUE(fixture.Load("/data/one.wav"));
    // Loading a delayed value must register for its completion exactly once.
    EXPECT_EQ(first->registrations, 1);
    ASSERT_TRUE(fixture.Load("/data/two.wav"));
    EXPECT_TRUE(fixture.Holds(4, 4));

    // The second load withdrew the first registration, so this completion finds no receiver and
    // answers false. Without that, a slow older file could overwrite a newer one.
    EXPECT_FALSE(first->Complete(new CPairPropertyValue(10, 10)));
    EXPECT_TRUE(fixture.Holds(4, 4));
    EXPECT_TRUE(second->Complete(new CPairPropertyValue(20, 20)));
    EXPECT_TRUE(fixture.Holds(20, 20));
    // The queue invoker takes the caller for its own thread unless told otherwise, so the
    // completion was applied directly and nothing was posted.
    EXPECT_EQ(invoker.GetPostCount(), 0);
}

// A completion posted to the invoker is applied when the invoker runs it, unless the skin was
// unloaded meanwhile: then it does nothing.
TEST(CustomPropertyFilesTest, ACompletionArrivingAfterTheLoaderIsGoneDoesNothing)
{
    for (const bool unload : {false, true}) {
        SCOPED_TRACE(unload ? "unloaded" : "loaded");
        TestSupport::CQueueInvoker invoker;
        // From here on the invoker treats the caller as a foreign thread, which forces the
        // completion to be posted instead of applied at once.
        invoker.SetIsInvokerThread(false);
        CModelObjectBuildContext context;
        context.m_invoker = &invoker;
        auto loading = std::make_shared<CDelayedPairValue::CLoading>();
        CFileObjectsFactory factory("wav_file_loader");
        factory.m_values.push_back(new CDelayedPairValue(3, 3, loading));
        CPropertyFixture fixture(&factory, context);
        ASSERT_TRUE(fixture.Load("/data/one.wav"));
        // True means that the completion was accepted, not that it was applied: the new value
        // waits in the invoker's queue.
        ASSERT_TRUE(loading->Complete(new CPairPropertyValue(9, 9)));
        EXPECT_EQ(invoker.GetPendingCount(), 1);
        EXPECT_TRUE(fixture.Holds(3, 3)); // not before the invoker runs it
        if (unload) {
            // The loader and saver objects go while the completion is still queued. The property
            // itself stays in the fixture, so the test can check that it was left alone.
            fixture.loaderObject.reset();
            fixture.saverObject.reset();
        }
        // The posted command runs in both cases; after unloading it must notice that its target is
        // gone and leave (3, 3) in place.
        EXPECT_EQ(invoker.RunPending(), 1);
        EXPECT_TRUE(unload ? fixture.Holds(3, 3) : fixture.Holds(9, 9));
    }
}

// The deserializer registers the delayed value it reads, so its completion reaches the property;
// a later read replaces the registration.
TEST(CustomPropertyFilesTest, ADelayedValueReadFromAStreamCompletes)
{
    (void)CDelayedPairValue::Register();
    // Reading the stored value creates a new object from its class, which works only for a
    // registered class.
    ASSERT_TRUE(Runtime::IsClassRegistered(CDelayedPairValue::ClassId, CDelayedPairValue::InterfaceId));
    CMarkingInitFactory inits;
    CModelObjectBuildContext context;
    context.m_initFactory = &inits;
    CPropertyFixture fixture(nullptr, context);
    auto* face = static_cast<Serialization::IValueDeSerialize*>(fixture.loaderObject->QueryInterface(Ids::kValueDeSerialize));
    ASSERT_NE(face, nullptr);
    Serialization::CMemDataObject stream;
    // This loading belongs to the stored value and is never completed. The values read back have
    // loadings of their own, which the test obtains through the init.
    CDelayedPairValue stored(5, 5, std::make_shared<CDelayedPairValue::CLoading>());
    ASSERT_TRUE(stream.WriteObject("v", Serialization::CTypeSerializer(&stored)));

    Serialization::CReadDataStreamAttribute holder(stream, "v");
    ASSERT_TRUE(face->DeSerialize(holder));
    ASSERT_EQ(inits.m_loadings.size(), 1u); // the new value was prepared by the init
    EXPECT_TRUE(fixture.Holds(5, 5));       // the content is read after the init ran
    fixture.property.SetValue(CPairPropertyValue(1, 1));
    ASSERT_TRUE(face->DeSerialize(holder));
    ASSERT_EQ(inits.m_loadings.size(), 2u);

    // The two loadings belong to the two reads in order. The second read replaced the first
    // registration, so just the later one may reach the property.
    EXPECT_FALSE(inits.m_loadings[0]->Complete(new CPairPropertyValue(10, 10)));
    EXPECT_TRUE(inits.m_loadings[1]->Complete(new CPairPropertyValue(20, 20)));
    EXPECT_TRUE(fixture.Holds(20, 20));
}

// A completion that arrives on a worker thread is applied on the invoker's thread, after the
// worker's call returned, and the loaded event fires there.
TEST(CustomPropertyFilesTest, AWorkerThreadCompletionLandsOnTheInvokersThread)
{
    System::CMessageLoop loop;
    ASSERT_TRUE(loop.Start(-1));
    CModelObjectBuildContext context;
    context.m_invoker = &loop;
    auto loading = std::make_shared<CDelayedPairValue::CLoading>();
    CFileObjectsFactory factory("wav_file_loader");
    factory.m_values.push_back(new CDelayedPairValue(3, 3, loading));
    // The fixture is created, used and destroyed on the loop's thread; the test thread merely
    // holds the pointer.
    std::unique_ptr<CPropertyFixture> fixture;
    std::thread::id loopThread;
    std::atomic<bool> appliedOnLoop{false};
    std::atomic<int> applied{0};
    std::unique_ptr<TestSupport::CFunctionCommand> listener;
    auto onLoop = [&](std::function<void()> function) {
        // The call must be finished when this returns, because the functions refer to the test's
        // local variables and the worker started later relies on the registration made by Load.
        ASSERT_TRUE(loop.Invoke(new TestSupport::CFunctionCommand(std::move(function)), true));
    };
    onLoop([&] {
        loopThread = std::this_thread::get_id();
        fixture = std::make_unique<CPropertyFixture>(&factory, context);
        ASSERT_TRUE(fixture->Load("/data/one.wav"));
        // The untyped pointer is first turned into the face it was requested as. Only from there
        // can the cast reach the concrete class, which offers the delay-load handler.
        auto* loader = dynamic_cast<CCustomPropertyFileLoader*>(
            static_cast<DataModel::IFileLoader*>(fixture->loaderObject->QueryInterface(Ids::kFileLoader)));
        ASSERT_NE(loader, nullptr);
        listener = std::make_unique<TestSupport::CFunctionCommand>([&] {
            // This result is stored before the counter is raised, so a thread that sees applied at
            // 1 also reads the final result.
            appliedOnLoop = std::this_thread::get_id() == loopThread && fixture->Holds(7, 7);
            ++applied;
        });
        loader->GetDelayLoadHandler().GetLoadedEventProvider().AddListenerRef(*listener);
    });
    std::thread worker([&] { EXPECT_TRUE(loading->Complete(new CPairPropertyValue(7, 7))); });
    worker.join();
    // The worker has ended, but the posted completion may still be waiting in the loop, so the
    // test has to wait for the event.
    EXPECT_TRUE(TestSupport::WaitFor([&] { return applied.load() == 1; }));
    EXPECT_TRUE(appliedOnLoop.load());
    // The loader's event refers to the listener, so the fixture is destroyed while the listener
    // still exists, and on the loop's thread while the loop is still running.
    onLoop([&] { fixture.reset(); });
    loop.Stop();
}

} // namespace
} // namespace Vesk::AppEngine
