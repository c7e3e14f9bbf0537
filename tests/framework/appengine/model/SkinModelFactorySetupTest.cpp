// The skin model factory around its passes: the action-factory registries, the objects the MODEL
// start provides (alive, the user capture), refresh times of published objects, a saved state
// restored by the build, and builds into an outer model.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/appengine/model/CActionFactoryRegistry.h"
#include "framework/appengine/model/CModelState.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ICustomAction.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/core/CCapture.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureParamTimerProxy.h"
#include "framework/datamodel/objects/IAction.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/SkinModelTestKit.h"

namespace Vesk::AppEngine::Testing {
namespace {

using Containers::CNamedAttributes;
using DataModel::Objects::CCaptureParam;

// An action factory double: counts destructions, keeps its log, clones itself.
class CRecordingActionFactory : public ICustomActionFactory {
public:
    explicit CRecordingActionFactory(const CSharedCount& destroyed) : m_destroyed(destroyed) {}
    ~CRecordingActionFactory() override { m_destroyed.Add(); }
    ICustomActionFactory* Clone() const override { return new CRecordingActionFactory(m_destroyed); }
    void SetMessageLog(Core::IMessageLog* log) override { m_log = log; }
    ICustomAction* CreateAction(const Containers::IConstNamedAttributes&) override { return nullptr; }
    Core::IMessageLog* m_log = nullptr;

private:
    CSharedCount m_destroyed;
};

struct SSetupFixture : SModelFixture {
    ~SSetupFixture() { factory.reset(); }
    bool Parse(const std::string& text, bool preParse = false)
    {
        folder.WriteFile("model.xml", text);
        return factory->ParseModel(folder.Sub("model.xml").c_str(), preParse);
    }
    TestSupport::CTempFolder folder;
    CSkinParser parser{&log};
    std::unique_ptr<CSkinModelFactory> factory = std::make_unique<CSkinModelFactory>(&log, &parser, model.get());
};

TEST(SkinModelFactorySetupTest, ActionFactoryRegistries)
{
    SSetupFixture fixture;
    CSkinModelFactory& factory = *fixture.factory;
    CSharedCount destroyed;
    auto* custom = new CRecordingActionFactory(destroyed);
    auto* builtIn = new CRecordingActionFactory(destroyed);
    CRecordingActionFactory kept(destroyed);
    EXPECT_TRUE(factory.RegisterCustomActionFactory("Load", custom, true));
    EXPECT_EQ(custom->m_log, &fixture.log);
    EXPECT_TRUE(factory.RegisterBuiltInActionFactory("Load", builtIn, true));
    EXPECT_TRUE(factory.RegisterBuiltInActionFactory("Scan", &kept, false));
    // The custom registry first, names exact.
    EXPECT_EQ(factory.FindActionFactory("Load")->factory.Get(), custom);
    EXPECT_EQ(factory.FindActionFactory("Load")->creatingFactory, &factory);
    EXPECT_EQ(factory.FindActionFactory("Scan")->factory.Get(), &kept);
    EXPECT_EQ(factory.FindActionFactory("load"), nullptr);
    // A taken, empty or null name refuses, destroying what was handed over; the first stays.
    EXPECT_FALSE(factory.RegisterCustomActionFactory("Load", new CRecordingActionFactory(destroyed), true));
    EXPECT_FALSE(factory.RegisterCustomActionFactory("", new CRecordingActionFactory(destroyed), true));
    EXPECT_FALSE(factory.RegisterCustomActionFactory(nullptr, new CRecordingActionFactory(destroyed), true));
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(factory.FindActionFactory("Load")->factory.Get(), custom);
    // Copies clone every factory, owned and without creating factory; exports lend them.
    CActionFactoryRegistry copy(factory.GetBuiltInActionFactories());
    // The model actions that every model factory registers are copied too.
    EXPECT_EQ(copy.GetCount(), factory.GetBuiltInActionFactories().GetCount());
    EXPECT_NE(copy.Find("Scan")->factory.Get(), &kept);
    EXPECT_TRUE(copy.Find("Scan")->factory.IsOwned());
    EXPECT_EQ(copy.Find("Scan")->creatingFactory, nullptr);
    SModelFixture other;
    CSkinParser otherParser(&other.log);
    CSkinModelFactory target(&other.log, &otherParser, other.model.get());
    copy.ExportCustomActionFactories(target);
    EXPECT_EQ(target.FindActionFactory("Scan")->factory.Get(), copy.Find("Scan")->factory.Get());
    EXPECT_FALSE(target.FindActionFactory("Scan")->factory.IsOwned());
    // Removal destroys an owned factory only.
    EXPECT_TRUE(factory.UnregisterCustomActionFactory("Load"));
    EXPECT_FALSE(factory.UnregisterCustomActionFactory("Load"));
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(factory.FindActionFactory("Load")->factory.Get(), builtIn);
    EXPECT_TRUE(factory.GetBuiltInActionFactories().RemoveActionFactory("Scan"));
    EXPECT_EQ(destroyed, 4);
}

TEST(SkinModelFactorySetupTest, TheTypesDescriptionHasALineAnEntrySortedWhateverTheRegistrationOrder)
{
    // A shared pre-parse is found by this text: a lost or misplaced line would share a pass made
    // with other action types.
    CSharedCount destroyed;
    CActionFactoryRegistry registry;
    for (const char* name : {"Scan", "Loader", "Zoom", "Load", "Alpha", "Lo", "Mid", "Beta"})
        ASSERT_TRUE(registry.AddActionFactory(name, new CRecordingActionFactory(destroyed), true, nullptr));
    std::string expected;
    for (const char* name : {"Alpha", "Beta", "Lo", "Load", "Loader", "Mid", "Scan", "Zoom"})
        expected += std::string(name) + ' ' + typeid(CRecordingActionFactory).name() + '\n';
    EXPECT_EQ(registry.DescribeTypes(), expected);
    EXPECT_EQ(CActionFactoryRegistry().DescribeTypes(), "");
}

TEST(SkinModelFactorySetupTest, AliveReflectsAndSetsTheEnabledState)
{
    for (const bool required : {false, true}) {
        SSetupFixture fixture;
        if (required)
            fixture.model->GetRequiredSet().Add("alive");
        EXPECT_TRUE(fixture.Parse("<MODEL/>", true));
        auto* alive = fixture.Face<DataModel::ICaptureParam>("alive");
        if (!required) {
            EXPECT_EQ(alive, nullptr);
            continue;
        }
        ASSERT_NE(alive, nullptr);
        EXPECT_EQ(alive->GetValue(), 1.0);
        EXPECT_EQ(alive->GetInfo().GetMax(), 1.0);
        EXPECT_EQ(alive->GetInfo().GetDefault(), 1.0);
        std::unique_ptr<char[]> text(alive->GetValueText());
        EXPECT_STREQ(text.get(), "alive");
        alive->SetValue(0.0);
        EXPECT_FALSE(fixture.model->IsEnabled());
        text.reset(alive->GetValueText());
        EXPECT_STREQ(text.get(), "asleep");
        fixture.model->SetEnabled(true);
        EXPECT_EQ(alive->GetValue(), 1.0);
        // A second MODEL start on the same model keeps it, without a duplicate error.
        EXPECT_TRUE(fixture.factory->BeginModel(CNamedAttributes(), false));
        EXPECT_EQ(fixture.log.CountMessages(0), 0);
    }
}

TEST(SkinModelFactorySetupTest, UserCaptureObjectsOnlyWhenRequiredAndOnce)
{
    SSetupFixture fixture;
    Core::CCapture capture;
    fixture.factory->SetUserCapture(&capture);
    fixture.model->GetRequiredSet().Add("gui.BeginCapture");
    fixture.model->GetRequiredSet().Add("gui.capturing");
    CNamedAttributes none;
    EXPECT_TRUE(fixture.factory->BeginModel(none, false));
    EXPECT_TRUE(fixture.factory->BeginModel(none, false));
    EXPECT_EQ(fixture.model->GetObjects().Find("gui.EndCapture"), nullptr);
    auto* capturing = fixture.Face<DataModel::IConstCaptureParam>("gui.capturing");
    ASSERT_NE(capturing, nullptr);
    EXPECT_STREQ(capturing->GetInfo().GetName(), "User Capture");
    EXPECT_STREQ(capturing->GetInfo().GetDescription(), "Reflects the state of GUI user capture");
    auto* begin = static_cast<DataModel::Objects::IConstAction*>(
        fixture.model->GetObjects().Find("gui.BeginCapture")->GetMember(DataModel::Objects::IConstAction::InterfaceId));
    ASSERT_NE(begin, nullptr);
    begin->Execute();
    EXPECT_TRUE(capture.IsCapturing());
    EXPECT_EQ(capturing->GetValue(), 1.0);
    // Neither a second publication nor an error.
    EXPECT_EQ(fixture.log.CountMessages(0), 0);
    // Into an outer model nothing of the kind is made.
    SModelFixture outer;
    outer.model->GetRequiredSet().Add("gui.EndCapture");
    fixture.factory->SetOuterModel(outer.model.get());
    EXPECT_TRUE(fixture.factory->BeginModel(none, false));
    EXPECT_EQ(fixture.model->GetObjects().Find("gui.EndCapture"), nullptr);
    fixture.model.reset();
}

TEST(SkinModelFactorySetupTest, ScriptSettingsAndRefreshTimesOfPublishedObjects)
{
    SSetupFixture fixture;
    CCaptureParam meterSource;
    CCaptureParam otherSource;
    auto* meter = new DataModel::Objects::CCaptureParamTimerProxy(meterSource, fixture.timers);
    auto* other = new DataModel::Objects::CCaptureParamTimerProxy(otherSource, fixture.timers);
    ASSERT_TRUE(fixture.model->AddParamTimerProxy("meter", meter, nullptr, 1));
    ASSERT_TRUE(fixture.model->AddParamTimerProxy("other", other, nullptr, 1));
    const int before = other->GetRefreshTime();
    CNamedAttributes attributes;
    attributes.SetValue("meter_refresh_time", "15");
    EXPECT_TRUE(fixture.factory->BeginModel(attributes, false));
    EXPECT_EQ(meter->GetRefreshTime(), 15);
    EXPECT_EQ(other->GetRefreshTime(), before);
    attributes.SetValue("refresh_time_ms", "40");
    EXPECT_TRUE(fixture.factory->BeginModel(attributes, false));
    EXPECT_EQ(meter->GetRefreshTime(), 15);
    EXPECT_EQ(other->GetRefreshTime(), 40);
    EXPECT_FALSE(fixture.model->IsEnabled());
    fixture.factory.reset();
    fixture.model.reset();
}

// A saved state is applied after the post-build commands and before enabling, also when the
// model stays disabled; objects of the persistent set become persistent objects.
TEST(SkinModelFactorySetupTest, BuildRestoresAStateAndRecordsPersistentObjects)
{
    SSetupFixture fixture;
    auto* gain = new CCaptureParam;
    gain->GetInfoRecord().SetMax(10.0);
    ASSERT_TRUE(fixture.model->AddParam("gain", gain, nullptr, 1));
    fixture.factory->AddPersistentId("gain");
    EXPECT_TRUE(fixture.Parse("<MODEL/>"));
    ASSERT_NE(fixture.model->GetPersistentObjects().Find("gain"), nullptr);
    EXPECT_TRUE(fixture.model->IsEnabled());
    gain->SetValue(3.0);
    CModelState state;
    fixture.model->SaveState(state, nullptr);
    gain->SetValue(7.0);

    fixture.factory = std::make_unique<CSkinModelFactory>(&fixture.log, &fixture.parser, fixture.model.get());
    fixture.factory->SetModelStateToLoad(&state);
    fixture.factory->SetEnableAfterBuild(false);
    EXPECT_TRUE(fixture.Parse("<MODEL/>"));
    EXPECT_EQ(gain->GetValue(), 3.0);
    EXPECT_FALSE(fixture.model->IsEnabled());
    // The persistent set lasts one build.
    EXPECT_FALSE(fixture.factory->GetPersistentSet().Contains("gain"));
}

// Built into an outer model: identifiers resolve in the outer dictionary, the outer sets are the
// required and exposed sets, and the inner objects join the outer dictionary.
TEST(SkinModelFactorySetupTest, BuildIntoAnOuterModel)
{
    SModelFixture outer;
    SSetupFixture inner;
    ASSERT_TRUE(outer.model->AddParam("host", new CCaptureParam, nullptr, 1));
    ASSERT_TRUE(inner.model->AddParam("item", new CCaptureParam, nullptr, 1));
    inner.factory->SetOuterModel(outer.model.get());
    EXPECT_EQ(&inner.factory->GetObjectsDictionary(), &outer.model->GetObjects());
    EXPECT_EQ(&inner.factory->GetRequiredSet(), &outer.model->GetRequiredSet());
    inner.factory->AddPersistentId("item");
    outer.model->GetExposedSet().Add("item");
    CNamedAttributes none;
    EXPECT_TRUE(inner.factory->BeginModel(none, false));
    EXPECT_TRUE(inner.factory->BuildModel());
    EXPECT_EQ(outer.model->GetObjects().Find("item"), inner.model->GetObjects().Find("item"));
    EXPECT_NE(outer.model->GetPersistentObjects().Find("item"), nullptr);
    EXPECT_NE(outer.model->GetExposedObjects().Find("item"), nullptr);
    EXPECT_EQ(inner.model->GetPersistentObjects().Find("item"), nullptr);
    EXPECT_TRUE(inner.model->IsEnabled());
    // Back to its own model.
    inner.factory->SetOuterModel(nullptr);
    EXPECT_EQ(&inner.factory->GetObjectsDictionary(), &inner.model->GetObjects());
    inner.factory.reset();
    outer.model.reset();
}

} // namespace
} // namespace Vesk::AppEngine::Testing

namespace Vesk::AppEngine::Testing {
namespace {

std::vector<std::string> Infos(const CoreUtilities::CMemMessageLog& log)
{
    std::vector<std::string> texts;
    for (int32_t index = 0; index < log.CountMessages(); ++index) {
        if (log.GetMessageType(index) == 2)
            texts.emplace_back(log.GetMessageText(index));
    }
    return texts;
}

// A model gets the application script engine factory; once an engine exists the build
// pre-compiles, builds and compiles the script model.
TEST(SkinModelFactorySetupTest, ScriptEngineSteps)
{
    SSetupFixture fixture;
    EXPECT_EQ(fixture.factory->GetExistingScriptEngine(), nullptr);
    ASSERT_NE(fixture.factory->GetScriptEngine(), nullptr);
    EXPECT_EQ(fixture.factory->GetExistingScriptEngine(), fixture.model->GetScriptEngine());
    CNamedAttributes none;
    EXPECT_TRUE(fixture.factory->BeginModel(none, false));
    EXPECT_TRUE(fixture.factory->BuildModel());
    EXPECT_EQ(Infos(fixture.log),
              (std::vector<std::string>{"Pre-Linking objects (managing dynamic collections)...", "Pre-Compiling Collections...",
                                        "Pre-Compiling Script Model...", "Storing objects information...",
                                        "Building Script Model...", "Compiling Scripts...", "Setting up collections count...",
                                        "Linking objects...", "Executing Post Build Commands", "Cleaning..."}));
    // The factory is handed on to the model; the previous one comes back.
    EXPECT_NE(fixture.factory->SetScriptEngineFactory(nullptr), nullptr);
    EXPECT_EQ(fixture.factory->SetScriptEngineFactory(nullptr), nullptr);
}

} // namespace
} // namespace Vesk::AppEngine::Testing
