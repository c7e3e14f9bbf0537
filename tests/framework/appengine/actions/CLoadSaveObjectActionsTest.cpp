/*
 * Runs the load, save and dialog actions on objects of a model and checks the files they read or
 * write below a temporary folder. The shared fixture publishes the parameters, prepares two root
 * folders and saves one document under the second. A test then builds an action from named
 * attributes, connects it, executes it and looks at the target value, the files and the recorded
 * message boxes. Connecting comes before executing in each test, and the dialog tests queue the
 * user's choice before they execute.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "framework/appengine/actions/CLaunchObjectLoadDialogAction.h"
#include "framework/appengine/actions/CLaunchObjectSaveDialogAction.h"
#include "framework/appengine/actions/CLoadObjectAction.h"
#include "framework/appengine/actions/CSaveObjectAction.h"
#include "framework/appengine/actions/ObjectExportDocument.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/system/Paths.h"
#include "framework/gui/native/CNativeLoop.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/SCustomActionFixture.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/gui/CScriptedPanels.h"

namespace Vesk::AppEngine::GUIActions {
namespace {

using Strings = std::vector<std::string>;
using Testing::SCustomActionFixture;

struct SObjectFileFixture : SCustomActionFixture {
    SObjectFileFixture()
    {
        // The two values differ, so a target that reads 0.75 must have received the document of
        // "gain".
        gain = &PublishParam("gain", 0.75);
        target = &PublishParam("target", 0.0);
        (void)PublishParam("alive", 1.0, 0.0, 1.0);
        (void)PublishString("file", "Presets/a.xml");
        (void)PublishParam("root", 0.0);
        // "r1" gets no "Presets" folder. A relative load therefore has to go on to "r2", and a
        // relative save fails unless the test makes "r1/Presets" itself.
        folder.MakeFolder("r1");
        folder.MakeFolder("r2/Presets");
        // The document "LoadObject" finds under the second root.
        EXPECT_TRUE(SaveObjectToFile(*model->GetObjects().Find("gain"), folder.Sub("r2/Presets/a.xml").c_str(), "", "", nullptr));
        // Setup may leave messages, and a test that expects an empty error list must see only
        // those of its own action.
        log.Clear();
    }
    // The body of a destructor runs before the members go, so queued work still finds the folder
    // and the box recorder alive. The wait ends once the queue is empty, or after ten seconds at
    // the latest.
    ~SObjectFileFixture()
    {
        GUI::Native::CNativeLoop& loop = GUI::Native::CNativeLoop::Main();
        (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, std::chrono::seconds(10));
    }
    // Roots are joined by a semicolon and counted from zero: "r1" is index 0 and "r2" is index 1,
    // which is what the parameter "root" selects.
    std::string Roots() const { return folder.Sub("r1") + ";" + folder.Sub("r2"); }

    TestSupport::CTempFolder folder;
    TestSupport::CRecordingMessageBoxes boxes;
    // Points at an object that PublishParam returned by reference; the fixture does not delete it.
    DataModel::Objects::CCaptureParam* gain;
    DataModel::Objects::CCaptureParam* target;
};

TEST(CLoadObjectActionTest, ARelativePathLoadsFromTheFirstRootWhereTheFileExists)
{
    // The fixed path, then the same path held by the string "file".
    for (const auto& [attribute, value] : {std::pair{"file_path", "Presets/a.xml"}, {"file_path_string_id", "file"}}) {
        // A new fixture for each pass puts the target back to 0.0. With a shared one the second
        // pass would succeed on the value the first had loaded.
        SObjectFileFixture f;
        CLoadObjectAction load(SCustomActionFixture::Attributes(
            {{"object_id", "target"}, {attribute, value}, {"root_path", f.Roots()}, {"root_path_index_param_id", "root"}}));
        EXPECT_TRUE(f.Connect(load));
        load.Execute();
        EXPECT_EQ(f.target->GetValue(), 0.75) << attribute;
        EXPECT_TRUE(f.boxes.GetBoxes().empty());
    }
}

// A skin's element is gone long before its load action connects or runs, and its texts' blocks
// are soon someone else's: the action keeps what it connects and loads with.
TEST(CLoadObjectActionTest, ConnectsAndLoadsWithItsOwnTextsOnceTheElementIsGone)
{
    // The parameter "root" is 0 and so prefers "r1", which lacks the file; the value 0.75 at the
    // end shows that the search went on to "r2".
    SObjectFileFixture f;
    const std::pair<const char*, std::string> texts[] = {
        {"object_id", "target"}, {"file_path_string_id", "file"}, {"root_path", f.Roots()}, {"root_path_index_param_id", "root"}};
    auto element = std::make_unique<Containers::CNamedAttributes>();
    for (const auto& [name, value] : texts)
        element->SetValue(name, value.c_str());
    CLoadObjectAction load(*element);
    element.reset();
    // The new texts have the same lengths as the freed ones, so they are likely to land in the
    // same blocks. An action that kept pointers into the element would then read '#' characters
    // and miss its object or file.
    Containers::CNamedAttributes other;
    for (const auto& [name, value] : texts)
        other.SetValue(name, std::string(value.size(), '#').c_str());
    EXPECT_TRUE(f.Connect(load));
    load.Execute();
    EXPECT_EQ(f.target->GetValue(), 0.75);
    EXPECT_TRUE(f.boxes.GetBoxes().empty());
}

TEST(CLoadObjectActionTest, AMissingFileShowsTheLoadError)
{
    // The target is left at its initial 0.0 when neither root holds the file, and the user sees
    // one box.
    SObjectFileFixture f;
    CLoadObjectAction load(
        SCustomActionFixture::Attributes({{"object_id", "target"}, {"file_path", "Presets/none.xml"}, {"root_path", f.Roots()}}));
    EXPECT_TRUE(f.Connect(load));
    load.Execute();
    // This has to be an ASSERT: the lines below index the first box, which an empty list does not
    // have.
    ASSERT_EQ(f.boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(f.boxes.GetBoxes()[0].messageText, "Load File Error");
    EXPECT_EQ(f.boxes.GetBoxes()[0].informativeText, "Could not load data from file.");
    EXPECT_EQ(f.boxes.GetBoxes()[0].style, GUI::kMessageBoxError);
    EXPECT_EQ(f.target->GetValue(), 0.0);
}

TEST(CLoadObjectActionTest, ASkinWithoutAliveSaysSoAndStillLoads)
{
    // The plain fixture is used because SObjectFileFixture publishes "alive", which would hide the
    // message under test.
    SCustomActionFixture f;
    TestSupport::CTempFolder folder;
    TestSupport::CRecordingMessageBoxes boxes;
    (void)f.PublishParam("gain", 0.5);
    DataModel::Objects::CCaptureParam& target = f.PublishParam("target", 0.0);
    ASSERT_TRUE(SaveObjectToFile(*f.model->GetObjects().Find("gain"), folder.Sub("g.xml").c_str(), "", "", nullptr));
    // The path is absolute and no root is given. Loading accepts that, while a save without roots
    // writes nothing.
    CLoadObjectAction load(SCustomActionFixture::Attributes({{"object_id", "target"}, {"file_path", folder.Sub("g.xml")}}));
    EXPECT_TRUE(f.Connect(load));
    EXPECT_EQ(f.Errors(), Strings{"alive: Unknown identifier (object does not exist)."});
    load.Execute();
    EXPECT_EQ(target.GetValue(), 0.5);
}

TEST(CSaveObjectActionTest, ARelativePathIsWrittenUnderThePreferredOrFirstRoot)
{
    SObjectFileFixture f;
    // The fixture leaves this folder out, and the save does not create it.
    f.folder.MakeFolder("r1/Presets");
    CSaveObjectAction save(SCustomActionFixture::Attributes({{"object_id", "gain"},
                                                             {"file_path", "Presets/b.xml"},
                                                             {"root_path", f.Roots()},
                                                             {"root_path_index_param_id", "root"},
                                                             {"applicative_type", "Gains"}}));
    EXPECT_TRUE(f.Connect(save));
    save.Execute();
    const std::string written = f.folder.Sub("r1/Presets/b.xml");
    ASSERT_TRUE(System::PathExists(written.c_str()));
    struct stat status {};
    ASSERT_EQ(::stat(written.c_str(), &status), 0);
    // The mask keeps the set-id and sticky bits too, so the comparison also fails if one of those
    // is set.
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    // The same connected action is executed again, so the preferred root has to follow a change
    // made after Connect: 0 wrote below "r1", 1 now writes below "r2".
    f.Face<DataModel::ICaptureParam>("root")->SetValue(1.0);
    save.Execute();
    EXPECT_TRUE(System::PathExists(f.folder.Sub("r2/Presets/b.xml").c_str()));
}

TEST(CSaveObjectActionTest, NothingIsWrittenOutsideTheRoots)
{
    SObjectFileFixture f;
    f.folder.MakeFolder("outside");
    // The text of "link/c.xml" stays below "r1" while the folder it reaches does not, so comparing
    // path texts alone would let this case through.
    ASSERT_EQ(::symlink(f.folder.Sub("outside").c_str(), f.folder.Sub("r1/link").c_str()), 0);
    const struct {
        std::string path;
        std::string roots;
    } cases[] = {
        {f.folder.Sub("outside/a.xml"), f.Roots()}, // absolute, elsewhere
        {"../outside/b.xml", f.Roots()},            // climbs out
        {"link/c.xml", f.Roots()},                  // through a link
        {f.folder.Sub("outside/d.xml"), ""},        // no roots at all
        {"Presets/e.xml", f.Roots()},               // under the first root, whose folder is missing
    };
    for (const auto& c : cases) {
        CSaveObjectAction save(
            SCustomActionFixture::Attributes({{"object_id", "gain"}, {"file_path", c.path}, {"root_path", c.roots}}));
        // Connecting succeeds even for a path that will be refused; the refusal shows only in what
        // Execute leaves undone.
        EXPECT_TRUE(f.Connect(save));
        save.Execute();
    }
    EXPECT_FALSE(System::PathExists(f.folder.Sub("outside/a.xml").c_str()));
    EXPECT_FALSE(System::PathExists(f.folder.Sub("outside/b.xml").c_str()));
    EXPECT_FALSE(System::PathExists(f.folder.Sub("outside/c.xml").c_str()));
    EXPECT_FALSE(System::PathExists(f.folder.Sub("outside/d.xml").c_str()));
    EXPECT_FALSE(System::PathExists(f.folder.Sub("r1/Presets/e.xml").c_str()));
    // "r2/Presets" exists, yet nothing appears there: a save does not fall through to the next
    // root as a load does.
    EXPECT_FALSE(System::PathExists(f.folder.Sub("r2/Presets/e.xml").c_str()));
    // A refused save is silent, unlike a failed load, which shows a box.
    EXPECT_TRUE(f.boxes.GetBoxes().empty());
}

TEST(CLaunchObjectLoadDialogActionTest, TheChosenFileLoadsAndTheResultSaysAFileWasChosen)
{
    SObjectFileFixture f;
    TestSupport::CScriptedPanels panels;
    (void)f.PublishParam("chosen", -1.0);
    // "chosen" starts at -1, so both results, 1 for a chosen file and 0 for a cancelled dialog,
    // are visible as writes.
    CLaunchObjectLoadDialogAction dialog(SCustomActionFixture::Attributes(
        {{"object_id", "target"}, {"result_param_id", "chosen"}, {"default_path", f.folder.Sub("start")}, {"title", "Open"}}));
    EXPECT_TRUE(f.Connect(dialog));
    // One choice is queued for two executions. The second finds none left, which counts as
    // cancelling.
    panels.choices.push_back(f.folder.Sub("r2/Presets/a.xml"));
    dialog.Execute();
    EXPECT_EQ(panels.seenFolder, f.folder.Sub("start"));
    EXPECT_EQ(panels.seenTitle, "Open");
    EXPECT_EQ(f.target->GetValue(), 0.75);
    EXPECT_EQ(f.Face<DataModel::ICaptureParam>("chosen")->GetValue(), 1.0);
    dialog.Execute(); // cancelled
    EXPECT_EQ(f.Face<DataModel::ICaptureParam>("chosen")->GetValue(), 0.0);
    EXPECT_TRUE(f.boxes.GetBoxes().empty());
}

TEST(CLaunchObjectLoadDialogActionTest, AMissingTargetIsQuietUntilAFileIsChosen)
{
    SObjectFileFixture f;
    TestSupport::CScriptedPanels panels;
    CLaunchObjectLoadDialogAction dialog(SCustomActionFixture::Attributes({{"object_id", "nothing"}}));
    // Connect reports the missing object through its result only, and the log stays empty. The
    // error box comes later, when a chosen file has nowhere to load.
    EXPECT_FALSE(f.Connect(dialog));
    EXPECT_TRUE(f.Errors().empty());
    panels.choices.push_back(f.folder.Sub("r2/Presets/a.xml"));
    dialog.Execute();
    ASSERT_EQ(f.boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(f.boxes.GetBoxes()[0].messageText, "Load File Error");
}

TEST(CLaunchObjectSaveDialogActionTest, TheChosenNameGetsTheFirstTypeAndIsWrittenThere)
{
    SObjectFileFixture f;
    TestSupport::CScriptedPanels panels;
    CLaunchObjectSaveDialogActionFactory factory;
    // The factory hands out a raw pointer, and the caller takes ownership of it.
    std::unique_ptr<CLaunchObjectSaveDialogAction> dialog(factory.CreateAction(SCustomActionFixture::Attributes(
        {{"object_id", "gain"}, {"file_types", "*.preset;*.xml"}, {"default_path", f.folder.Sub("x") + "/../start/"}})));
    EXPECT_TRUE(f.Connect(*dialog));
    // The name has no extension, so the first pattern, "*.preset", supplies one: "Mix" becomes
    // "Mix.preset", and "*.xml" is not used.
    panels.choices.push_back(f.folder.Sub("Mix"));
    dialog->Execute();
    EXPECT_TRUE(panels.seenSave);
    // The skin's folder, normalised, is where the dialog opens.
    EXPECT_EQ(panels.seenFolder, f.folder.Sub("start"));
    EXPECT_TRUE(System::PathExists(f.folder.Sub("Mix.preset").c_str()));
}

} // namespace
} // namespace Vesk::AppEngine::GUIActions
