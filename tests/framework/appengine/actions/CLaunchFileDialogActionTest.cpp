#include "framework/appengine/actions/CLaunchFileDialogAction.h"

#include <gtest/gtest.h>

#include "framework/appengine/actions/CLaunchFolderSelectDialogAction.h"
#include "framework/core/system/Paths.h"
#include "framework/gui/native/CNativeLoop.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/SCustomActionFixture.h"
#include "tests/support/gui/CScriptedPanels.h"

namespace Vesk::AppEngine::GUIActions {
namespace {

using Testing::SCustomActionFixture;

struct SDialogFixture : SCustomActionFixture {
    SDialogFixture()
    {
        folder.MakeFolder("x");
        folder.MakeFolder("y/Presets");
        path = &PublishString("path");
        name = &PublishString("name");
        result = &PublishParam("result", -5.0);
        root = &PublishParam("root", -1.0);
    }
    ~SDialogFixture()
    {
        GUI::Native::CNativeLoop& loop = GUI::Native::CNativeLoop::Main();
        (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, std::chrono::seconds(10));
    }
    template <class Factory>
    std::unique_ptr<CLaunchFileDialogAction> Make(std::initializer_list<std::pair<const char*, std::string>> pairs)
    {
        Factory factory;
        std::unique_ptr<CLaunchFileDialogAction> action(factory.CreateAction(Attributes(pairs)));
        EXPECT_TRUE(Connect(*action)) << ::testing::PrintToString(Errors());
        return action;
    }
    std::unique_ptr<CLaunchFileDialogAction> MakeOpen()
    {
        return Make<CLaunchFileOpenDialogActionFactory>({{"file_path_string_id", "path"},
                                                         {"file_name_string_id", "name"},
                                                         {"result_param_id", "result"},
                                                         {"root_path_index_param_id", "root"},
                                                         {"root_path", folder.Sub("x") + ";" + folder.Sub("y")},
                                                         {"title", "Load"},
                                                         {"file_types", "*.preset"}});
    }

    TestSupport::CTempFolder folder;
    TestSupport::CScriptedPanels panels;
    DataModel::Objects::CCaptureString* path;
    DataModel::Objects::CCaptureString* name;
    DataModel::Objects::CCaptureParam* result;
    DataModel::Objects::CCaptureParam* root;
};

TEST(CLaunchFileDialogActionTest, ARelativePathOpensUnderTheRootThatHoldsItsFolderAndTheChoiceIsStoredRelative)
{
    SDialogFixture f;
    f.path->SetValue("Presets/A.preset");
    f.panels.choices.push_back(f.folder.Sub("y/Presets/B.preset"));
    f.MakeOpen()->Execute();
    EXPECT_EQ(f.panels.seenFolder, f.folder.Sub("y/Presets/"));
    EXPECT_EQ(f.panels.seenFile, "A.preset");
    EXPECT_EQ(f.panels.seenTitle, "Load");
    EXPECT_FALSE(f.panels.seenSave);
    EXPECT_TRUE(f.panels.seenPackagesAsFolders);
    EXPECT_STREQ(f.path->GetValue(), "Presets/B.preset");
    EXPECT_EQ(f.root->GetValue(), 1.0);
    EXPECT_STREQ(f.name->GetValue(), "B");
    EXPECT_EQ(f.result->GetValue(), 1.0);
}

TEST(CLaunchFileDialogActionTest, AChoiceOutsideEveryRootIsStoredAbsolute)
{
    SDialogFixture f;
    f.root->SetValue(1.0);
    f.panels.choices.push_back(f.folder.Sub("elsewhere/C.preset"));
    f.MakeOpen()->Execute();
    EXPECT_STREQ(f.path->GetValue(), f.folder.Sub("elsewhere/C.preset").c_str());
    EXPECT_EQ(f.root->GetValue(), -1.0);
}

TEST(CLaunchFileDialogActionTest, TheRootIndexPicksTheRootTriedFirst)
{
    const struct {
        double index;
        const char* folder;
    } cases[] = {{2.7, "c/Presets/"}, {-1.0, "a/Presets/"}, {5.0, "a/Presets/"}, {1.0, "b/Presets/"}};
    for (const auto& c : cases) {
        SDialogFixture f;
        for (const char* sub : {"a/Presets", "b/Presets", "c/Presets"})
            f.folder.MakeFolder(sub);
        f.path->SetValue("Presets/A.preset");
        f.root->SetValue(c.index);
        auto action = f.Make<CLaunchFileOpenDialogActionFactory>(
            {{"file_path_string_id", "path"},
             {"root_path_index_param_id", "root"},
             {"root_path", f.folder.Sub("a") + ";" + f.folder.Sub("b") + ";" + f.folder.Sub("c")}});
        action->Execute();
        EXPECT_EQ(f.panels.seenFolder, f.folder.Sub(c.folder)) << c.index;
    }
}

TEST(CLaunchFileDialogActionTest, WithoutAPlaceTheDialogStartsInTheDefaultPathOrTheRootAndCreatesIt)
{
    SDialogFixture f;
    auto action = f.Make<CLaunchFileOpenDialogActionFactory>(
        {{"file_path_string_id", "path"}, {"default_path", f.folder.Sub("made/here")}, {"result_param_id", "result"}});
    action->Execute(); // cancelled
    EXPECT_EQ(f.panels.seenFolder, f.folder.Sub("made/here"));
    EXPECT_TRUE(System::IsDirectory(f.folder.Sub("made/here").c_str()));
    EXPECT_EQ(f.result->GetValue(), 0.0);
    EXPECT_STREQ(f.path->GetValue(), "");
}

TEST(CLaunchFileDialogActionTest, TheSaveDialogAddsTheFirstTypeUnlessItIsAny)
{
    const struct {
        const char* types;
        const char* stored;
    } cases[] = {{"*.preset;*.xml", "Mix.preset"}, {"*", "Mix"}, {"", "Mix"}};
    for (const auto& c : cases) {
        SDialogFixture f;
        f.name->SetValue("Mix");
        f.panels.choices.push_back(f.folder.Sub("y/Mix"));
        std::unique_ptr<CLaunchFileDialogAction> action =
            c.types[0] != '\0'
                ? f.Make<CLaunchFileSaveDialogActionFactory>({{"file_path_string_id", "path"},
                                                              {"file_name_string_id", "name"},
                                                              {"root_path", f.folder.Sub("y")},
                                                              {"file_types", c.types}})
                : f.Make<CLaunchFileSaveDialogActionFactory>(
                      {{"file_path_string_id", "path"}, {"file_name_string_id", "name"}, {"root_path", f.folder.Sub("y")}});
        action->Execute();
        EXPECT_TRUE(f.panels.seenSave);
        EXPECT_EQ(f.panels.seenFolder, f.folder.Sub("y/"));
        EXPECT_EQ(f.panels.seenFile, "Mix");
        EXPECT_STREQ(f.path->GetValue(), c.stored) << c.types;
    }
}

TEST(CLaunchFileDialogActionTest, OpenBundlesIsOffOnlyForFalseOrZero)
{
    for (const auto& [value, expected] : {std::pair{"false", false}, {"0", false}, {"no", true}}) {
        SDialogFixture f;
        f.Make<CLaunchFileOpenDialogActionFactory>({{"open_bundles", value}})->Execute();
        EXPECT_EQ(f.panels.seenPackagesAsFolders, expected) << value;
    }
}

TEST(CLaunchFileDialogActionTest, ConnectNamesTheWritableKinds)
{
    SDialogFixture f;
    (void)f.model->AddConstString("fixed", new DataModel::Objects::CCaptureString, nullptr, 1);
    CLaunchFileOpenDialogActionFactory factory;
    std::unique_ptr<CLaunchFileDialogAction> action(factory.CreateAction(SCustomActionFixture::Attributes(
        {{"file_path_string_id", "fixed"}, {"result_param_id", "path"}, {"file_name_string_id", "missing"}})));
    EXPECT_FALSE(f.Connect(*action));
    EXPECT_EQ(f.Errors(), (std::vector<std::string>{"fixed: Unknown writable string identifier (wrong object type).",
                                                    "missing: Unknown identifier (object does not exist).",
                                                    "path: Unknown writable parameter identifier (wrong object type)."}));
}

TEST(CLaunchFolderSelectDialogActionTest, StartsAtTheResolvedFolderAndStoresTheChoiceRelative)
{
    SDialogFixture f;
    f.path->SetValue("Presets");
    f.panels.choices.push_back(f.folder.Sub("y/Presets/Drums"));
    CLaunchFolderSelectDialogAction action(SCustomActionFixture::Attributes(
        {{"file_path_string_id", "path"}, {"root_path", f.folder.Sub("x") + ";" + f.folder.Sub("y")}}));
    EXPECT_TRUE(f.Connect(action));
    action.Execute();
    EXPECT_EQ(f.panels.seenFolder, f.folder.Sub("y/Presets"));
    EXPECT_STREQ(f.path->GetValue(), "Presets/Drums");
    action.Execute(); // cancelled: unchanged
    EXPECT_STREQ(f.path->GetValue(), "Presets/Drums");
}

} // namespace
} // namespace Vesk::AppEngine::GUIActions
