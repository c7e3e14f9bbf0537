/*
 * Runs CAudioPluginModel against real files in a temporary folder, with a fake loader that builds
 * fake models and counts the live ones. The fixture writes one file each for the own, shared and
 * global model and enters their paths in the data paths that Connect receives. Models load in
 * Connect, so a test that needs another file, path or loader setting changes it before that call.
 * Results are read from the fakes, from the user counts of the shared model registry, and from the
 * state files in the preferences folder.
 */
#include "audio/plugin/model/CAudioPluginModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "audio/plugin/IPreferencesConnect.h"
#include "audio/plugin/InitCustomPropertyValue.h"
#include "audio/plugin/model/CSharedPluginModelRegistry.h"
#include "framework/core/containers/IConstValueIterator.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/plugin/CFakeDataPaths.h"
#include "tests/support/plugin/CFakePluginSkinModel.h"

namespace Vesk::Audio::Plugin {
namespace {

using TestSupport::CFakePluginSkinModel;

// A file that can't be opened gives an empty string, so the searches in the tests then fail as
// plain expectations.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A test's models are locals of its body and go before these members, which matters because they
// are given the loader and the thread invoker by address or reference.
struct CAudioPluginModelTest : ::testing::Test {
    TestSupport::CTempFolder temp;
    TestSupport::CQueueInvoker modelThread;
    TestSupport::CFakePluginModelLoader loader;
    TestSupport::CFakeDataPaths paths;

    CAudioPluginModelTest()
    {
        temp.WriteFile("Model/model.model", "");
        temp.WriteFile("Model/shared.model", "shared\n");
        // The blank first line leaves the global model unnamed, so its state goes to
        // global.model.xml. A first line of "Settings" would make that Settings.xml.
        temp.WriteFile("Model/global.model", "\n");
        paths.model = temp.Sub("Model/model.model");
        paths.shared = temp.Sub("Model/shared.model");
        paths.global = temp.Sub("Model/global.model");
        paths.preferences = temp.Sub("prefs");
    }
    // The reference cast throws when the model is not a fake, but a null model must be ruled out
    // first; the tests do so with ASSERT_NE.
    static CFakePluginSkinModel& Fake(IPluginSkinModel* model) { return dynamic_cast<CFakePluginSkinModel&>(*model); }
};

TEST_F(CAudioPluginModelTest, TwoInstancesShareOneSharedAndGlobalModelUntilTheLastCloses)
{
    auto first = std::make_unique<CAudioPluginModel>(&loader, modelThread);
    auto second = std::make_unique<CAudioPluginModel>(&loader, modelThread);
    first->Connect(&paths);
    second->Connect(&paths);
    ASSERT_NE(first->GetSharedModel(), nullptr);
    EXPECT_EQ(first->GetSharedModel(), second->GetSharedModel());
    EXPECT_EQ(first->GetGlobalModel(), second->GetGlobalModel());
    EXPECT_NE(first->GetModel(), second->GetModel());
    // Two own models, one shared, one global.
    EXPECT_EQ(loader.alive, 4);
    // The registry counts users by model path: two instances on the same shared file make 2,
    // though only one model was built.
    EXPECT_EQ(CSharedPluginModelRegistry::Get().GetUserCount(paths.shared), 2);

    // The first instance is taken down step by step, the second only by its destructor, so both
    // ways must release the shared models.
    first->UnloadModels();
    first->Connect(nullptr);
    first.reset();
    // Only the first instance's own model is gone, 4 - 1 = 3; the second still holds the shared
    // and the global one.
    EXPECT_EQ(loader.alive, 3);
    EXPECT_EQ(CSharedPluginModelRegistry::Get().GetUserCount(paths.shared), 1);
    second.reset();
    EXPECT_EQ(loader.alive, 0);
    EXPECT_EQ(CSharedPluginModelRegistry::Get().GetUserCount(paths.shared), 0);
    EXPECT_EQ(CSharedPluginModelRegistry::Get().GetUserCount(paths.global), 0);
}

TEST_F(CAudioPluginModelTest, GlobalModelStateIsKeptInItsFileUnderTheRootGlobal)
{
    // The inner scope destroys the first instance before the next one connects. With no user left,
    // the global model is loaded anew and can get 0.25 only from the file.
    const std::string stateFile = temp.Sub("prefs/global.model.xml");
    {
        CAudioPluginModel model(&loader, modelThread);
        model.Connect(&paths);
        ASSERT_NE(model.GetGlobalModel(), nullptr);
        EXPECT_EQ(model.GetGlobalModelPath(), paths.global);
        // No file until the first change.
        EXPECT_FALSE(std::ifstream(stateFile).good());
        Fake(model.GetGlobalModel()).Change(0.25);
        // The file is read straight after Change with no call in between, so the state must have
        // been written before Change returned.
        const std::string text = ReadText(stateFile);
        EXPECT_NE(text.find("<Global>"), std::string::npos) << text;
        // The closing quote is left out of the search so that further digits, as in 0.250000,
        // still match.
        EXPECT_NE(text.find("<global.model value=\"0.25"), std::string::npos) << text;
    }
    CAudioPluginModel next(&loader, modelThread);
    next.Connect(&paths);
    ASSERT_NE(next.GetGlobalModel(), nullptr);
    EXPECT_DOUBLE_EQ(Fake(next.GetGlobalModel()).value, 0.25);
}

TEST_F(CAudioPluginModelTest, NamedGlobalModelUsesItsNameForTheFile)
{
    // The name in the model file decides both the state file's name and the element that holds the
    // value.
    temp.WriteFile("Model/named.model", "Settings\n");
    paths.global = temp.Sub("Model/named.model");
    CAudioPluginModel model(&loader, modelThread);
    model.Connect(&paths);
    ASSERT_NE(model.GetGlobalModel(), nullptr);
    Fake(model.GetGlobalModel()).Change(0.75);
    EXPECT_NE(ReadText(temp.Sub("prefs/Settings.xml")).find("<Settings value=\"0.75"), std::string::npos);
}

TEST_F(CAudioPluginModelTest, OwnModelStateTravelsUnderModelAndResetsWhenAbsent)
{
    CAudioPluginModel model(&loader, modelThread);
    model.Connect(&paths);
    ASSERT_NE(model.GetModel(), nullptr);
    // The field is set directly, without Change, so Serialize has to read the model's current
    // value.
    Fake(model.GetModel()).value = 0.9;
    Serialization::CMemDataObject state;
    ASSERT_TRUE(model.Serialize(state));
    EXPECT_TRUE(state.HasValue("model"));

    // Overwriting the value first proves that the 0.9 below comes from the state and was not just
    // left in place.
    Fake(model.GetModel()).value = 0.1;
    ASSERT_TRUE(model.DeSerialize(state));
    EXPECT_DOUBLE_EQ(Fake(model.GetModel()).value, 0.9);

    // A state without a "model" entry is no failure: it puts the model back to its default instead
    // of keeping 0.9.
    Serialization::CMemDataObject empty;
    ASSERT_TRUE(model.DeSerialize(empty));
    EXPECT_DOUBLE_EQ(Fake(model.GetModel()).value, CFakePluginSkinModel::kDefault);
}

// A custom property value that records the named objects it is connected to.
class CConnectingValue : public DataModel::Objects::CEmptyDynamicPropertyValue, public IPreferencesConnect {
public:
    void* GetMember(const char* id) override
    {
        // The cast comes before the conversion to void*, because the interface is a second base
        // and its address can differ from that of the object.
        if (std::string(id) == IPreferencesConnect::InterfaceId)
            return static_cast<IPreferencesConnect*>(this);
        return CEmptyDynamicPropertyValue::GetMember(id);
    }
    void ConnectPreferences(const Runtime::INamedObjectsFactory& objects) override { connected = &objects; }
    void DisconnectPreferences(const Runtime::INamedObjectsFactory&) override { connected = nullptr; }
    // Borrowed, not owned; null means not connected.
    const Runtime::INamedObjectsFactory* connected = nullptr;
};

TEST_F(CAudioPluginModelTest, CustomPropertyValuesReachTheOwnModelsObjectsWhileItIsLoaded)
{
    CAudioPluginModel model(&loader, modelThread);
    CConnectingValue unconnected;
    InitCustomPropertyValueWithModel(unconnected, nullptr, &model, nullptr);
    EXPECT_EQ(unconnected.connected, nullptr) << "no model loaded: no named objects";

    model.Connect(&paths);
    ASSERT_NE(model.GetModel(), nullptr);
    ASSERT_TRUE(Fake(model.GetModel()).objects.Add("loader", new Runtime::CDynamicObject, true));
    const Runtime::INamedObjectsFactory* objects = model.GetModelObjects();
    ASSERT_NE(objects, nullptr);
    // The caller owns the new iterator, and First must come before the first IsEnd or GetValue.
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(objects->NewNamesIterator());
    ASSERT_NE(names, nullptr);
    names->First();
    ASSERT_FALSE(names->IsEnd());
    EXPECT_STREQ(names->GetValue(), "loader");

    CConnectingValue value;
    InitCustomPropertyValueWithModel(value, nullptr, &model, nullptr);
    // The value is handed the very object that GetModelObjects returns, so names added to the
    // model are visible through it.
    EXPECT_EQ(value.connected, objects);
    InitCustomPropertyValueWithModel(unconnected, nullptr, nullptr, nullptr);
    EXPECT_EQ(unconnected.connected, nullptr) << "no plug-in model: none";

    model.UnloadModels();
    EXPECT_EQ(model.GetModelObjects(), nullptr);
}

TEST_F(CAudioPluginModelTest, AModelWithoutObjectsOffersNone)
{
    CAudioPluginModel model(&loader, modelThread);
    // Set before Connect, which loads the model. A loaded model may lack named objects, so a
    // non-null GetModel does not promise a non-null GetModelObjects.
    loader.offersObjects = false;
    model.Connect(&paths);
    ASSERT_NE(model.GetModel(), nullptr);
    EXPECT_EQ(model.GetModelObjects(), nullptr);
}

TEST_F(CAudioPluginModelTest, StateChangeSwitchesTheOwnModelOffAndOn)
{
    CAudioPluginModel model(&loader, modelThread);
    model.Connect(&paths);
    ASSERT_NE(model.GetModel(), nullptr);
    model.BeginStateChange();
    EXPECT_FALSE(model.IsEnabled());
    model.EndStateChange();
    EXPECT_TRUE(model.IsEnabled());
    // The whole sequence is compared: one switch off, then one on. A repeated or reversed call
    // would fail.
    EXPECT_EQ(Fake(model.GetModel()).stateChanges, (std::vector<bool>{false, true}));
}

// Each model fails in its own way: the own file has faulty content, the shared file does not exist
// and the global path is empty.
TEST_F(CAudioPluginModelTest, MissingOrFaultyFilesLoadNothing)
{
    temp.WriteFile("Model/model.model", "error\n");
    paths.shared = temp.Sub("Model/absent.model");
    paths.global.clear();
    CAudioPluginModel model(&loader, modelThread);
    model.Connect(&paths);
    EXPECT_EQ(model.GetModel(), nullptr);
    EXPECT_EQ(model.GetSharedModel(), nullptr);
    EXPECT_EQ(model.GetGlobalModel(), nullptr);
    // Without an own model the plug-in still counts as enabled, and SetEnabled must cope with
    // having nothing to switch.
    EXPECT_TRUE(model.IsEnabled());
    model.SetEnabled(false);
    Serialization::CMemDataObject state;
    // Serializing succeeds with no own model but writes no "model" entry, which on reading means
    // the default.
    EXPECT_TRUE(model.Serialize(state));
    EXPECT_FALSE(state.HasValue("model"));

    // Connecting to null paths is allowed and leaves the model path empty.
    CAudioPluginModel unconnected(&loader, modelThread);
    unconnected.Connect(nullptr);
    EXPECT_TRUE(unconnected.GetModelPath().empty());
}

} // namespace
} // namespace Vesk::Audio::Plugin
