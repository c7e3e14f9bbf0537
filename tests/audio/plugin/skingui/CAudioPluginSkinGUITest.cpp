// The skinned plug-in editor on the offscreen back end: the choice of skin and its fallbacks with
// scripted dialogs, zoom and the posted reload, what a skin gets published, the preset commands,
// and the calls a host makes from its own threads.
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/plugin/CAudioPluginDefaultSettings.h"
#include "audio/plugin/IConnectNotify.h"
#include "audio/plugin/presets/CPresetsVector.h"
#include "audio/plugin/presets/IPresetsManager.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/appengine/ui/CSharedPreParses.h"
#include "framework/core/containers/Folder.h"
#include "framework/core/serialization/CIncrementalHistoryManager.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/system/CClipboard.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/gui/CScriptedPanels.h"
#include "tests/support/plugin/CFakeDataPaths.h"

using namespace Vesk;
using Audio::Plugin::CAudioPluginSkinGUI;
using Audio::Plugin::CGUIConnections;
using namespace std::chrono_literals;

namespace {

// The three skins without a broken link name their parameter differently, as gain, other or probe,
// so a test can tell from the objects which skin was built. This one is persistent, and the
// reopening test gives it a value.
constexpr const char* kGoodSkin = R"(<SKIN><MODEL><PARAM id="gain" max="1" persistent="true"/></MODEL></SKIN>)";
constexpr const char* kOtherSkin = R"(<SKIN><MODEL><PARAM id="other" max="1"/></MODEL></SKIN>)";
// Well-formed text whose link leads to a parameter that does not exist. It can be read, and fails
// when the skin is built.
constexpr const char* kBrokenSkin = R"(<SKIN><MODEL><PARAM id="gain"/><PARAM_LINK from="gain" to="missing"/></MODEL></SKIN>)";
// Refers to the editor's zoom and nothing else.
constexpr const char* kZoomSkin =
    R"(<SKIN><MODEL><PARAM id="probe" max="1000"/><PARAM_LINK from="gui.zoom" to="probe"/></MODEL></SKIN>)";
// Refers to the editor's zoom, its preset paths and two enabled states (a presets manager is needed).
constexpr const char* kEditorSkin = R"(<SKIN><MODEL>
    <PARAM id="probe" max="1000"/><PARAM_LINK from="gui.zoom" to="probe"/>
    <PARAM id="revert" max="1"/><PARAM_LINK from="RevertCurrentPreset.enabled" to="revert"/>
    <PARAM id="save" max="1"/><PARAM_LINK from="SaveCurrentPreset.enabled" to="save"/>
    <STRING id="text"/><STRING_LINK from="current_preset.path" to="text"/>
    <STRING id="full"/><STRING_LINK from="current_preset.absolute_path" to="full"/>
</MODEL></SKIN>)";

// A presets manager that records what the editor asks of it.
class CFakePresets : public Audio::Plugin::IPresetsManager {
public:
    // Both preset lists are empty and both trees are the same empty folder. The tests steer this
    // manager through currentPath and read back the lists of saved and loaded paths.
    const Containers::IVector<Audio::Plugin::IPreset>& GetPresets() const override { return m_factory; }
    Containers::IVector<Audio::Plugin::IPreset>& GetPresets() override { return m_factory; }
    const Containers::IFolder<int>& GetFactoryPresetsTree() const override { return m_tree; }
    const Containers::IVector<Audio::Plugin::IPreset>& GetUserPresets() const override { return m_user; }
    Containers::IVector<Audio::Plugin::IPreset>& GetUserPresets() override { return m_user; }
    const Containers::IFolder<int>& GetUserPresetsTree() const override { return m_tree; }
    void RescanPresets() override {}
    char* GetCurrentPresetName() const override { return Copy("Preset"); }
    char* GetCurrentPresetPath() const override { return Copy(currentPath); }
    int GetCurrentPresetIndex() const override { return -1; }
    void LoadPreviousPreset() override {}
    void LoadNextPreset() override {}
    Core::IEventProvider& GetPresetChangedEvents() override { return m_changed; }
    // Records the path as given, without checking it, so whatever resolving a test sees in
    // currentPath was done by the editor.
    void SetCurrentPresetPath(const char* path) override { currentPath = path; }
    // Reports success without writing a file, so a test learns of a save from savedPaths alone.
    bool SavePresetFile(const char* path, const char* /*context*/) override
    {
        savedPaths.emplace_back(path);
        return true;
    }
    bool LoadPresetFile(const char* path, const char* /*context*/) override
    {
        loadedPaths.emplace_back(path);
        return true;
    }
    bool SaveUserDefault() override { return true; }
    bool LoadInitPreset() override { return true; }
    void ClearUserDefault() override {}

    std::string currentPath;
    std::vector<std::string> savedPaths;
    std::vector<std::string> loadedPaths;

private:
    static char* Copy(const std::string& text)
    {
        // The caller owns the array and releases it with delete[]. std::string::copy writes no
        // terminator, hence the extra byte and the explicit zero: "Preset" takes seven bytes.
        char* copy = new char[text.size() + 1];
        text.copy(copy, text.size());
        copy[text.size()] = '\0';
        return copy;
    }

    Audio::Plugin::CPresetsVector m_factory;
    Audio::Plugin::CPresetsVector m_user;
    Containers::Folder<int, int> m_tree{"Presets"};
    Core::CEventProvider m_changed;
};

// An offscreen window, a data folder with factory and user skins and presets, global settings
// over it, and the editor connected to them.
class SkinGUIEditor : public ::testing::Test {
protected:
    // m_content is declared before m_window, so it exists when its address is passed here.
    SkinGUIEditor() : m_window(&m_content)
    {
        m_content.SetFrame({0, 0, 320, 240});
        m_folder.WriteFile("Skins/default.xml", kGoodSkin);
        m_folder.WriteFile("Skins/other.xml", kOtherSkin);
        m_folder.WriteFile("Skins/broken.xml", kBrokenSkin);
        m_folder.WriteFile("Skins/editor.xml", kEditorSkin);
        m_folder.WriteFile("Skins/zoom.xml", kZoomSkin);
        m_folder.WriteFile("User/Skins/mine.xml", kOtherSkin);
        // Lies in the same temporary folder as the rest but under neither skins folder, so it is a
        // file that exists and is still not an installed skin.
        m_folder.WriteFile("Elsewhere/stranger.xml", kOtherSkin);
        // The preset files only have to exist; the fake manager does not read them. Each name is
        // found in one folder alone, which shows where a relative name was resolved.
        m_folder.WriteFile("Presets/Factory.preset", "x");
        m_folder.WriteFile("User/Presets/Mine.preset", "x");
        m_paths.skins = m_folder.Sub("Skins");
        m_paths.userSkins = m_folder.Sub("User/Skins");
        m_paths.defaultSkin = m_folder.Sub("Skins/default.xml");
        m_paths.presets = m_folder.Sub("Presets");
        m_paths.userPresets = m_folder.Sub("User/Presets");
        m_paths.identifier = "Tarnwick_Test";
        // Takes m_paths, so the fields are filled before this line.
        m_settings = std::make_unique<Audio::Plugin::CAudioPluginDefaultSettings>(m_paths);
        m_connections.paths = &m_paths;
        m_connections.globalSettings = m_settings.get();
    }
    // Lets go of the connections while the members still exist. Objects local to a test are gone
    // by now, so a test that connects them disconnects before it returns.
    ~SkinGUIEditor() override { m_editor.SetConnections(nullptr); }

    // Kept apart from opening, so that a test can set the state's skin or the history between the
    // two steps.
    void Connect() { m_editor.SetConnections(&m_connections); }
    std::string Skin(const char* name) const { return m_folder.Sub(std::string("Skins/") + name); }
    std::string GlobalSkin() const
    {
        // GetSkinFile gives the caller an array to release. The text is copied before that, and a
        // pointer left null becomes an empty string; delete[] on null does nothing.
        char* path = nullptr;
        m_settings->GetSkinFile(path);
        std::string copy = path != nullptr ? path : "";
        delete[] path;
        return copy;
    }
    // Looks in the model of the skin loaded now and gives null when the object is missing or of
    // another type. A reload builds new objects, so look the parameter up again afterwards instead
    // of keeping the pointer.
    DataModel::ICaptureParam* Param(const char* id)
    {
        return AppEngine::GetTypedObject<DataModel::ICaptureParam>(m_editor.GetSkinWidget().GetSkinUI().GetModel().GetObjects(),
                                                                   id, false);
    }
    // For parameters a skin may read but not write, such as the enabled states of the preset
    // commands.
    DataModel::IConstCaptureParam* ConstParam(const char* id)
    {
        return AppEngine::GetTypedObject<DataModel::IConstCaptureParam>(
            m_editor.GetSkinWidget().GetSkinUI().GetModel().GetObjects(), id, false);
    }
    DataModel::ICaptureString* String(const char* id)
    {
        return AppEngine::GetTypedObject<DataModel::ICaptureString>(m_editor.GetSkinWidget().GetSkinUI().GetModel().GetObjects(),
                                                                    id, false);
    }
    // The editor's own error boxes (the skin widget reports a failed load in boxes of its own).
    std::vector<TestSupport::CRecordingMessageBoxes::SBox> EditorBoxes() const
    {
        std::vector<TestSupport::CRecordingMessageBoxes::SBox> boxes;
        // Both the title and the start of the text have to fit, so the counts in the tests hold
        // however many boxes the skin widget adds.
        for (const auto& box : m_boxes.GetBoxes())
            if (box.messageText == "Error" && box.informativeText.rfind("Could not load", 0) == 0)
                boxes.push_back(box);
        return boxes;
    }
    // Runs the main loop on the test's thread until the condition holds, and returns false after
    // five seconds. What the editor posts, such as a reload, runs while this or another run of the
    // loop is going.
    bool Pump(const std::function<bool()>& done) { return GUI::Native::CNativeLoop::Main().RunUntil(done, 5s); }

    TestSupport::CTempFolder m_folder;
    TestSupport::CFakeDataPaths m_paths;
    std::unique_ptr<Audio::Plugin::CAudioPluginDefaultSettings> m_settings;
    CGUIConnections m_connections;
    CFakePresets m_presets;
    GUI::Native::CNativeView m_content;
    GUI::Native::CNativeWindow m_window;
    TestSupport::CRecordingMessageBoxes m_boxes;
    TestSupport::CScriptedPanels m_panels;
    CAudioPluginSkinGUI m_editor;
};

// Choosing the skin ------------------------------------------------------------------------------

TEST_F(SkinGUIEditor, AMissingStateSkinSilentlyGivesWayToTheGlobalSkinAndKeepsItsName)
{
    // The global skin differs from the factory default, so the test can tell which of the two took
    // the place of the missing file.
    m_settings->SetSkinFile(Skin("other.xml").c_str());
    Connect();
    m_editor.SetUseDefault(false);
    m_editor.SetSkinFile(Skin("gone.xml").c_str());

    ASSERT_TRUE(m_editor.Open(&m_content));
    EXPECT_TRUE(m_boxes.GetBoxes().empty());
    EXPECT_EQ(m_panels.filePanels, 0);
    EXPECT_TRUE(m_editor.GetLoggedMessages().empty());
    EXPECT_EQ(m_editor.GetLoadedSkinFile(), Skin("other.xml"));
    // The loaded skin and the state's skin part here: the name of the missing file is kept
    // although the global skin is showing.
    EXPECT_EQ(m_editor.GetSkinFile(), Skin("gone.xml"));
    EXPECT_TRUE(m_editor.IsUsingDefault());
}

TEST_F(SkinGUIEditor, AStateSkinOutsideTheSkinsFoldersIsNotLoadedAndTheRefusalIsLogged)
{
    Connect();
    m_editor.SetUseDefault(false);
    m_editor.SetSkinFile(m_folder.Sub("Elsewhere/stranger.xml").c_str());
    ASSERT_TRUE(m_editor.Open(&m_content));
    EXPECT_EQ(m_editor.GetLoadedSkinFile(), Skin("default.xml"));
    // One message and no more, and it names the refused file.
    ASSERT_EQ(m_editor.GetLoggedMessages().size(), 1u);
    EXPECT_NE(m_editor.GetLoggedMessages()[0].find("stranger.xml"), std::string::npos);
    // The product's own skins are the trusted ones.
    EXPECT_TRUE(m_editor.GetSkinWidget().GetSkinUI().GetModel().AreScriptsTrusted());

    // A user skin is an installed skin, but not a trusted one.
    m_editor.Close();
    m_editor.SetUseDefault(false);
    // The skin is changed between Close and Open, so the second open has to load another file
    // instead of restoring the first.
    m_editor.SetSkinFile(m_folder.Sub("User/Skins/mine.xml").c_str());
    ASSERT_TRUE(m_editor.Open(&m_content));
    EXPECT_EQ(m_editor.GetLoadedSkinFile(), m_folder.Sub("User/Skins/mine.xml"));
    EXPECT_FALSE(m_editor.GetSkinWidget().GetSkinUI().GetModel().AreScriptsTrusted());
}

TEST_F(SkinGUIEditor, ABrokenGlobalSkinAsksForAnotherAndCancelStoresTheDefaultAsGlobal)
{
    m_settings->SetSkinFile(Skin("broken.xml").c_str());
    Connect();
    ASSERT_TRUE(m_editor.Open(&m_content));

    ASSERT_EQ(EditorBoxes().size(), 1u);
    EXPECT_EQ(EditorBoxes()[0].messageText, "Error");
    EXPECT_EQ(EditorBoxes()[0].informativeText,
              "Could not load skin. Please choose a valid skin file or cancel to load default.");
    // No choice is scripted, so the panel counts as cancelled. That leads to the factory default,
    // which is then also stored as the global skin and replaces the broken one.
    EXPECT_EQ(m_panels.filePanels, 1);
    EXPECT_EQ(m_panels.seenTitle, "Choose global skin");
    EXPECT_EQ(m_editor.GetLoadedSkinFile(), Skin("default.xml"));
    EXPECT_EQ(GlobalSkin(), Skin("default.xml"));
}

TEST_F(SkinGUIEditor, AChosenSkinThatFailsAsksAgainAndAGoodChoiceIsKept)
{
    m_settings->SetSkinFile(Skin("broken.xml").c_str());
    Connect();
    // The panel gives its answers in this order. The first fails like the global skin did, which
    // brings a second box and a second panel; the next loads and becomes the global skin.
    m_panels.choices = {Skin("broken.xml"), Skin("other.xml")};
    ASSERT_TRUE(m_editor.Open(&m_content));
    ASSERT_EQ(EditorBoxes().size(), 2u);
    // The second box ends with "or cancel." and does not mention the default, unlike the first.
    EXPECT_EQ(EditorBoxes()[1].informativeText, "Could not load skin. Please choose a valid skin file or cancel.");
    EXPECT_EQ(m_panels.filePanels, 2);
    EXPECT_EQ(GlobalSkin(), Skin("other.xml"));
}

TEST_F(SkinGUIEditor, ABrokenFactoryDefaultSkinEndsTheLoadWithTheReinstallMessage)
{
    // Breaks the last fallback too. The first box asks for another skin, the panel is cancelled,
    // and the default then fails as well, which gives the second box and no view.
    m_folder.WriteFile("Skins/default.xml", kBrokenSkin);
    m_settings->SetSkinFile(Skin("broken.xml").c_str());
    Connect();
    EXPECT_FALSE(m_editor.Open(&m_content));
    ASSERT_EQ(EditorBoxes().size(), 2u);
    EXPECT_EQ(EditorBoxes()[1].messageText, "Error");
    EXPECT_EQ(EditorBoxes()[1].informativeText, "Could not load factory default skin. Please reinstall the software.");
    EXPECT_FALSE(m_editor.HasView());
}

// The first open whose pre-parse ran ahead on a thread of its own (for one of the product's own
// skins) takes that pass's result when nothing it read changed, and parses again otherwise; either
// way it shows, asks and builds what an open without it does, and no box comes from the pass that
// ran ahead.
TEST_F(SkinGUIEditor, AFirstOpenWhosePreParseRanAheadShowsAndBuildsWhatAnOpenWithoutItDoes)
{
    // The closing SKIN tag is missing, so this text already fails when it is read, while
    // broken.xml fails only when it is built.
    m_folder.WriteFile("Skins/malformed.xml", R"(<SKIN><MODEL><PARAM id="gain" max="1"/></MODEL>)");
    // Says whether the open is expected to use the result of the pass that ran ahead. The last
    // value is for the row that races with the pass, where both outcomes are right.
    enum ETaken { kParsed, kTaken, kEither };
    struct SCase {
        const char* what;
        const char* global;
        // The global skin's text once the pass is under way; null: unchanged.
        const char* rewritten;
        ETaken taken;
    };
    const SCase cases[] = {
        {"an unchanged skin", "Skins/default.xml", nullptr, kTaken},
        // The last load is the default skin's, after the box and the file panel.
        {"a skin that fails to build", "Skins/broken.xml", nullptr, kParsed},
        {"a skin that fails to read", "Skins/malformed.xml", nullptr, kParsed},
        // Not one of the product's own skins: nothing runs ahead.
        {"a user's skin", "User/Skins/mine.xml", nullptr, kParsed},
        {"a skin rewritten while the pass runs", "Skins/changing.xml", kZoomSkin, kEither},
    };
    // What an open showed: its result and skin, the boxes, the file panels and the objects made.
    const auto open = [this](const SCase& c, bool ahead, bool& taken) {
        // For the rewritten row, the open with a pass starts from the old text and gets the new
        // one later, while the open without a pass finds the new text at once. Both should
        // therefore end with the same skin.
        m_folder.WriteFile("Skins/changing.xml", ahead || c.rewritten == nullptr ? kOtherSkin : c.rewritten);
        // Set again for each open, because an earlier one that fell back to the default has stored
        // that as the global skin.
        m_settings->SetSkinFile(m_folder.Sub(c.global).c_str());
        // The recorders belong to the fixture and keep counting, so each open reports only what
        // was added after this point.
        const std::size_t boxes = m_boxes.GetBoxes().size();
        const int panels = m_panels.filePanels;
        // An editor of its own for each open, since the pass that runs ahead serves the first open
        // of an editor.
        CAudioPluginSkinGUI editor;
        editor.SetConnections(&m_connections);
        if (ahead)
            editor.StartPreParseAhead();
        // The pause of 20,000 microseconds, or 20 ms, gives the pass time to start before the file
        // changes under it. How far it has come by then is left to chance.
        if (ahead && c.rewritten != nullptr) {
            ::usleep(20000);
            m_folder.WriteFile(c.global, c.rewritten);
        }
        // Everything an open shows goes into one string, so a single comparison covers the result,
        // the skin, the boxes, the panels and the objects.
        std::string seen = editor.Open(&m_content) ? "opened " : "failed ";
        seen += editor.GetLoadedSkinFile() + "\n";
        for (std::size_t box = boxes; box < m_boxes.GetBoxes().size(); ++box)
            seen += m_boxes.GetBoxes()[box].messageText + ": " + m_boxes.GetBoxes()[box].informativeText + "\n";
        seen += "panels " + std::to_string(m_panels.filePanels - panels);
        // One id for each kind of skin text; the one that is found tells which skin was really
        // built.
        for (const char* id : {"gain", "other", "probe"})
            if (AppEngine::GetTypedObject<DataModel::IConstCaptureParam>(
                    editor.GetSkinWidget().GetSkinUI().GetModel().GetObjects(), id, false) != nullptr)
                seen += std::string(" ") + id;
        // Has to be asked before the editor goes out of scope, as the answer belongs to its
        // widget.
        taken = editor.GetSkinWidget().GetUIFactory().TookSharedPreParse();
        editor.Close();
        editor.SetConnections(nullptr);
        return seen;
    };
    for (const SCase& c : cases) {
        bool taken = false;
        // The open without a pass runs first and sets the measure for the other. It must not
        // report a result as taken, since none was prepared.
        const std::string without = open(c, false, taken);
        EXPECT_FALSE(taken) << c.what;
        EXPECT_EQ(open(c, true, taken), without) << c.what;
        // For the racing row only the equal outcome is checked, not which way it was reached.
        if (c.taken != kEither) {
            EXPECT_EQ(taken, c.taken == kTaken) << c.what;
        }
        // The pass's result went with the editor.
        EXPECT_EQ(AppEngine::CSharedPreParses::GetLiveCount(), 0u) << c.what;
    }
}

// A pre-parse posted to a runner runs where the runner delivers it: the first open waits for it
// and takes its result; dropped by the runner without running, it neither holds the open up nor
// leaves it a result, and the open parses the skin itself.
TEST_F(SkinGUIEditor, APreParsePostedToARunnerIsTakenWhenDeliveredAndParsedAgainWhenDropped)
{
    m_settings->SetSkinFile(Skin("default.xml").c_str());
    for (const bool delivered : {true, false}) {
        // Declared outside the inner block, so the queue outlives the editor whose work it holds.
        TestSupport::CQueueInvoker runner;
        {
            CAudioPluginSkinGUI editor;
            editor.SetConnections(&m_connections);
            editor.StartPreParseAhead(&runner);
            // The pass is queued and has not run yet, so what follows depends on the runner alone.
            ASSERT_EQ(runner.GetPendingCount(), 1) << delivered;
            std::thread delivery;
            // The delivery comes from a second thread while this one is in Open, so Open has to
            // wait for the pass if it is to use it. In the other round the work is dropped before
            // the open begins.
            if (delivered)
                delivery = std::thread([&runner] { (void)runner.RunPending(); });
            else
                runner.Drop();
            // An EXPECT and not an ASSERT, because returning from the test here would destroy a
            // thread that has not been joined, and that ends the program.
            EXPECT_TRUE(editor.Open(&m_content)) << delivered;
            // In the dropped round no thread was started, and join on such an object would throw.
            if (delivery.joinable())
                delivery.join();
            EXPECT_EQ(editor.GetSkinWidget().GetUIFactory().TookSharedPreParse(), delivered);
            editor.Close();
            editor.SetConnections(nullptr);
        }
        // The pass's result went with the editor.
        EXPECT_EQ(AppEngine::CSharedPreParses::GetLiveCount(), 0u) << delivered;
    }
}

TEST_F(SkinGUIEditor, CloseAndOpenWithTheSameSkinAndZoomRestoreTheSkinWithoutReloading)
{
    Connect();
    ASSERT_TRUE(m_editor.Open(&m_content));
    ASSERT_NE(Param("gain"), nullptr);
    // The value tells a restored skin from a new one, together with the load count of 1 after the
    // second open.
    Param("gain")->SetValue(0.25);
    m_editor.Close();
    EXPECT_FALSE(m_editor.HasView());

    ASSERT_TRUE(m_editor.Open(&m_content));
    EXPECT_EQ(m_editor.GetLoadCount(), 1);
    EXPECT_DOUBLE_EQ(Param("gain")->GetValue(), 0.25);
    // Without a parent view the open fails, and the count shows that it does not load a skin
    // either.
    EXPECT_FALSE(m_editor.Open(nullptr));
    EXPECT_EQ(m_editor.GetLoadCount(), 1);
}

// The core's meters measure only while it hears that an editor view is connected.
class CRecordingConnectNotify : public Audio::Plugin::IConnectNotify {
public:
    // Keeps the order of the calls, so a missing, doubled or swapped notice shows in the
    // comparison.
    void SetConnected(bool connected) override { calls.push_back(connected); }
    std::vector<bool> calls;
};

TEST_F(SkinGUIEditor, TheCoreHearsThatAViewIsConnectedWhenItOpensAndThatItIsNotWhenItCloses)
{
    CRecordingConnectNotify notify;
    m_connections.connectNotify = &notify;
    Connect();
    ASSERT_TRUE(m_editor.Open(&m_content));
    EXPECT_EQ(notify.calls, std::vector<bool>{true});
    m_editor.Close();
    // The extra parentheses keep the preprocessor from taking the comma in the braces for one
    // between macro arguments.
    EXPECT_EQ(notify.calls, (std::vector<bool>{true, false}));
    ASSERT_TRUE(m_editor.Open(&m_content));
    // New connections close the view first: the notifier it was opened for hears of it.
    m_editor.SetConnections(nullptr);
    // The last false comes from SetConnections alone, as the test did not call Close. The local
    // notifier has to be alive until then.
    EXPECT_EQ(notify.calls, (std::vector<bool>{true, false, true, false}));
}

// Zoom -----------------------------------------------------------------------------------------

TEST_F(SkinGUIEditor, WritingTheZoomPostsOneReloadAndTheSameValueAgainPostsNothing)
{
    // The zoom parameter exists only for a skin that refers to it, and the default skin of the
    // fixture does not.
    m_settings->SetSkinFile(Skin("zoom.xml").c_str());
    Connect();
    ASSERT_TRUE(m_editor.Open(&m_content));
    // Belongs to the first load and is used only before the loop runs; after the reload the
    // parameter is looked up again.
    DataModel::ICaptureParam* zoom = Param("gui.zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_DOUBLE_EQ(zoom->GetValue(), 100.0);

    zoom->SetValue(150.0);
    // The skin sees the zoom in percent and the editor keeps a factor, so 150 becomes 1.5.
    EXPECT_DOUBLE_EQ(m_editor.GetSkinZoom(), 1.5);
    EXPECT_TRUE(m_editor.IsReloadPosted());
    zoom->SetValue(150.0);
    // A second reason to reload while one is already waiting. It joins the posted reload, so the
    // count goes from 1 to 2 and not to 3.
    m_editor.SetFollowHostZoom(false);
    ASSERT_TRUE(Pump([this] { return !m_editor.IsReloadPosted(); }));
    EXPECT_EQ(m_editor.GetLoadCount(), 2);
    // Nothing else was posted: a marker posted now runs with no second reload before it.
    bool marker = false;
    // Posted work runs in order, so by the time the marker is set, a reload posted before it would
    // have run and been counted.
    GUI::Native::CNativeLoop::Main().Post([&marker] { marker = true; });
    ASSERT_TRUE(Pump([&marker] { return marker; }));
    EXPECT_EQ(m_editor.GetLoadCount(), 2);
    EXPECT_DOUBLE_EQ(Param("gui.zoom")->GetValue(), 150.0);
}

TEST_F(SkinGUIEditor, TheHostZoomReloadsOnlyWhenItChangesAndTheEditorFollowsIt)
{
    Connect();
    ASSERT_TRUE(m_editor.Open(&m_content));
    // The host's zoom equals the one in use: it is noted as received but causes no reload.
    EXPECT_TRUE(m_editor.SetZoom(1.0));
    EXPECT_TRUE(m_editor.IsHostZoomReceived());
    EXPECT_FALSE(m_editor.IsReloadPosted());

    m_editor.SetFollowHostZoom(false);
    // A reload that the change may have posted is done before the baseline is taken, so it cannot
    // be mistaken for one caused by the host's zoom.
    ASSERT_TRUE(Pump([this] { return !m_editor.IsReloadPosted(); }));
    const int loads = m_editor.GetLoadCount();
    int hostZoomEvents = 0;
    TestSupport::CFunctionCommand counter([&hostZoomEvents] { ++hostZoomEvents; });
    m_editor.GetHostZoomEvents().AddListenerRef(counter);
    // The editor no longer follows the host, so the new zoom is reported to listeners while the
    // effective zoom stays at 1.0.
    EXPECT_TRUE(m_editor.SetZoom(2.0));
    EXPECT_EQ(hostZoomEvents, 1);
    EXPECT_FALSE(m_editor.IsReloadPosted());
    EXPECT_DOUBLE_EQ(m_editor.GetEffectiveZoom(), 1.0);
    EXPECT_EQ(m_editor.GetLoadCount(), loads);
    // The listener was added by reference and is local, so it has to be removed before the test
    // ends.
    m_editor.GetHostZoomEvents().RemoveListenerRef(counter);
}

// Publication ----------------------------------------------------------------------------------

TEST_F(SkinGUIEditor, ASkinThatRefersToNothingOfTheEditorGetsNothing)
{
    Connect();
    ASSERT_TRUE(m_editor.Open(&m_content));
    // The default skin names nothing but its own gain, so each of these lookups has to come back
    // null.
    for (const char* id : {"gui.zoom", "gui.follow_host_zoom", "gui.actual_zoom", "gui.skin_file", "current_preset.name",
                           "current_preset.path", "SavePreset", "SavePreset.enabled"})
        EXPECT_EQ(m_editor.GetSkinWidget().GetSkinUI().GetModel().GetObjects().Find(id), nullptr) << id;
}

// The constants are defines of both passes: the model pre-parse and the build that names the objects.
TEST_F(SkinGUIEditor, TheBuildOfASkinSeesThePluginConstants)
{
    // No plug-in parameters are connected, so the count is 0, n becomes 0 + 1 = 1, and the probe
    // starts at 1.0. A pass without the constant could not work out that default.
    m_folder.WriteFile("Skins/constants.xml", R"(<SKIN><VARIABLE id="n" formula="$PLUGIN_INPUT_PARAMS_COUNT$+1"/>
        <MODEL><PARAM id="probe" max="1000" default="$n$" persistent="true"/></MODEL></SKIN>)");
    m_settings->SetSkinFile(Skin("constants.xml").c_str());
    Connect();
    ASSERT_TRUE(m_editor.Open(&m_content));
    // The text after << is evaluated only when the check fails, so element 0 is not touched while
    // the list is empty.
    EXPECT_TRUE(m_boxes.GetBoxes().empty()) << m_boxes.GetBoxes()[0].informativeText;
    // Rules out a silent fallback, in which the default skin would be showing and the probe would
    // be missing.
    EXPECT_EQ(m_editor.GetLoadedSkinFile(), Skin("constants.xml"));
    ASSERT_NE(Param("probe"), nullptr);
    EXPECT_DOUBLE_EQ(Param("probe")->GetValue(), 1.0);
}

TEST_F(SkinGUIEditor, ARelativePresetPathBecomesTheFullPathInTheUserFolderAndEnablesRevert)
{
    CFakePresets& presets = m_presets;
    m_connections.presets = &presets;
    m_settings->SetSkinFile(Skin("editor.xml").c_str());
    Connect();
    ASSERT_TRUE(m_editor.Open(&m_content));
    ASSERT_NE(String("current_preset.path"), nullptr);
    ASSERT_NE(ConstParam("RevertCurrentPreset.enabled"), nullptr);
    // There is no current preset yet, so there is nothing to go back to.
    EXPECT_DOUBLE_EQ(ConstParam("RevertCurrentPreset.enabled")->GetValue(), 0.0);

    // The file exists in the user's presets folder and not in the factory one, so the bare name
    // has to resolve there. The fake manager shows that the full path was passed on, and revert
    // switches from 0 to 1.
    String("current_preset.path")->SetValue("Mine.preset");
    EXPECT_EQ(presets.currentPath, m_folder.Sub("User/Presets/Mine.preset"));
    EXPECT_EQ(m_editor.GetCurrentPresetPath(), m_folder.Sub("User/Presets/Mine.preset"));
    EXPECT_DOUBLE_EQ(ConstParam("RevertCurrentPreset.enabled")->GetValue(), 1.0);

    // A path that climbs out of the presets folders names nothing.
    String("current_preset.path")->SetValue("../../Elsewhere/stranger.xml");
    // The refused path leaves the earlier preset in place; it does not clear it.
    EXPECT_EQ(presets.currentPath, m_folder.Sub("User/Presets/Mine.preset"));
}

// Presets --------------------------------------------------------------------------------------

TEST_F(SkinGUIEditor, SaveIsDisabledForAFactoryPresetAndEnabledForAUserPreset)
{
    CFakePresets& presets = m_presets;
    presets.currentPath = m_folder.Sub("Presets/Factory.preset");
    m_connections.presets = &presets;
    m_settings->SetSkinFile(Skin("editor.xml").c_str());
    Connect();
    ASSERT_TRUE(m_editor.Open(&m_content));
    // A preset in the factory folder gets no path to save to, and the disabled command and the
    // skin's parameter follow from that.
    EXPECT_TRUE(m_editor.GetSavePath().empty());
    EXPECT_FALSE(m_editor.FindAction("Save")->IsEnabled());
    EXPECT_DOUBLE_EQ(ConstParam("SaveCurrentPreset.enabled")->GetValue(), 0.0);
    // Enabled by force, to show that SaveCurrentPreset checks the path itself and does not rely on
    // the action being disabled.
    m_editor.FindAction("Save")->SetEnabled(true);
    m_editor.SaveCurrentPreset();
    EXPECT_TRUE(presets.savedPaths.empty());

    presets.currentPath = m_folder.Sub("User/Presets/Mine.preset");
    // The test writes the field directly and the fake sends no event, so the editor has to be told
    // to look again.
    m_editor.RefreshPresetState();
    EXPECT_TRUE(m_editor.FindAction("Save")->IsEnabled());
    EXPECT_DOUBLE_EQ(ConstParam("SaveCurrentPreset.enabled")->GetValue(), 1.0);
    m_editor.FindAction("Save")->Execute();
    ASSERT_EQ(presets.savedPaths.size(), 1u);
    EXPECT_EQ(presets.savedPaths[0], m_folder.Sub("User/Presets/Mine.preset"));
}

// A history that counts the snapshots asked for.
class CCountingHistory : public Serialization::CIncrementalHistoryManager {
public:
    using CIncrementalHistoryManager::CIncrementalHistoryManager;
    // Counts the request and then lets the real history take the step, so undo goes on working as
    // usual.
    void AddStep() override
    {
        ++steps;
        CIncrementalHistoryManager::AddStep();
    }
    // Atomic, so the count can be read while steps are added from another thread.
    std::atomic<int> steps{0};
};

class CEmptyState : public Serialization::ISerializable {
public:
    bool Serialize(Serialization::IWriteDataStream& /*stream*/) const override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream& /*stream*/) override
    {
        // Lets a test see whether a paste reached the state: none for the empty clipboard, one for
        // a copied preset.
        ++reads;
        return true;
    }
    int reads = 0;
};

TEST_F(SkinGUIEditor, PastingFromAnEmptyClipboardShowsTheErrorAndStillRecordsAnUndoStep)
{
    CEmptyState state;
    // The history is given a pointer to the state, so the state is declared first and goes last.
    CCountingHistory history(&state);
    std::atomic<int>& steps = history.steps;
    m_connections.state = &state;
    m_connections.undoHistory = &history;
    (void)System::GetClipboard().Clear();
    Connect();
    ASSERT_TRUE(m_editor.Open(&m_content));
    // Opening may take steps of its own, so the paste is measured from here.
    const int stepsAfterOpen = steps.load();

    m_editor.FindAction("Paste")->Execute();
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.GetBoxes()[0].messageText, "Paste Preset Error");
    EXPECT_EQ(m_boxes.GetBoxes()[0].informativeText, "Could not paste preset from clipboard.");
    EXPECT_EQ(state.reads, 0);
    // The step does not have to be there when the action returns; it arrives while the loop runs,
    // so the test waits for a count exactly one higher.
    ASSERT_TRUE(Pump([&] { return steps.load() == stepsAfterOpen + 1; }));

    // What was copied pastes back under the plug-in's preset type.
    m_editor.FindAction("Copy")->Execute();
    std::string type;
    m_editor.GetPresetClipboardType(type);
    // The type is "Preset_" followed by the identifier set in the fixture's paths.
    EXPECT_EQ(type, "Preset_Tarnwick_Test");
    EXPECT_TRUE(m_editor.CanPastePreset());
    m_editor.FindAction("Paste")->Execute();
    EXPECT_EQ(state.reads, 1);
    // Still the one box from the first attempt, so the second paste raised no error.
    EXPECT_EQ(m_boxes.GetBoxes().size(), 1u);
    m_editor.SetConnections(nullptr);
}

TEST_F(SkinGUIEditor, LoadPresetFileResolvesAgainstItsRootsAndAStringNamesOnlyPresetsOfThePresetsFolders)
{
    m_connections.presets = &m_presets;
    // Two roots separated by a semicolon. Mine.preset exists in the second alone, so the action
    // has to go on when the first does not have it.
    const std::string roots = m_folder.Sub("Presets") + ";" + m_folder.Sub("User/Presets");
    m_folder.WriteFile("Skins/load.xml", R"(<SKIN><MODEL><STRING id="where"/>
        <ACTION type="LoadPresetFile" id="fixed" exposed="true" file_path="Mine.preset" root_path=")" +
                                             roots + R"("/>
        <ACTION type="LoadPresetFile" id="named" exposed="true" file_path_string_id="where"/>
    </MODEL></SKIN>)");
    m_settings->SetSkinFile(Skin("load.xml").c_str());
    Connect();
    ASSERT_TRUE(m_editor.Open(&m_content));
    // Makes sure that this skin loaded and no fallback did; the actions looked up below exist in
    // it alone.
    ASSERT_EQ(m_editor.GetLoadedSkinFile(), Skin("load.xml"));
    // The reference and the two actions belong to the loaded skin. They stay usable because
    // nothing in this test causes a reload.
    auto& objects = m_editor.GetSkinWidget().GetSkinUI().GetModel().GetObjects();
    auto* fixed = AppEngine::GetTypedObject<DataModel::Objects::IConstAction>(objects, "fixed", false);
    auto* named = AppEngine::GetTypedObject<DataModel::Objects::IConstAction>(objects, "named", false);
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(named, nullptr);

    fixed->Execute();
    // The action posts its load, so the path shows up only once the loop has run.
    ASSERT_TRUE(Pump([this] { return m_presets.loadedPaths.size() == 1; }));
    EXPECT_EQ(m_presets.loadedPaths[0], m_folder.Sub("User/Presets/Mine.preset"));

    String("where")->SetValue(m_folder.Sub("Elsewhere/stranger.xml").c_str());
    named->Execute();
    // A load that must not happen cannot be waited for. The marker is posted after the action, so
    // when it has run, a load posted by the action would have been recorded.
    bool marker = false;
    GUI::Native::CNativeLoop::Main().Post([&marker] { marker = true; });
    ASSERT_TRUE(Pump([&marker] { return marker; }));
    EXPECT_EQ(m_presets.loadedPaths.size(), 1u);
    String("where")->SetValue(m_folder.Sub("Presets/Factory.preset").c_str());
    named->Execute();
    ASSERT_TRUE(Pump([this] { return m_presets.loadedPaths.size() == 2; }));
    EXPECT_EQ(m_presets.loadedPaths[1], m_folder.Sub("Presets/Factory.preset"));
}

// A state of one number.
class CNumberState : public Serialization::ISerializable {
public:
    // The single number names the step, so a test can read from it which state an undo or redo
    // brought back.
    bool Serialize(Serialization::IWriteDataStream& stream) const override { return stream.WriteInt("number", number); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        (void)stream.ReadInt("number", number);
        return true;
    }
    std::int32_t number = 0;
};

// The first step is the state at the open, whether the open takes it or leaves it for the caller
// to take once the window is up: an edit right after undoes back to exactly that state.
TEST_F(SkinGUIEditor, AnEditRightAfterTheOpenUndoesBackToTheOpenedState)
{
    // In the first round the open takes the step itself. In the second LeaveNextOpenStep puts it
    // off, and TakeOpenStep below has to take it.
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "left for the caller" : "taken at the open");
        CNumberState state;
        Serialization::CIncrementalHistoryManager history(&state);
        m_connections.state = &state;
        m_connections.undoHistory = &history;
        Connect();
        // Set after connecting and before the open, so 1 is the state that the open finds.
        state.number = 1;
        if (left)
            m_editor.LeaveNextOpenStep();
        ASSERT_TRUE(m_editor.Open(&m_content));
        EXPECT_EQ(history.CanUndo() || history.CanRedo(), false);
        // Called in both rounds. Where the open has already taken its step, this must not add
        // another, or the last check would find a second undo.
        m_editor.TakeOpenStep();

        state.number = 2;
        history.AddStep();
        ASSERT_TRUE(history.CanUndo());
        // Goes from 2 back to 1. After that nothing is left to undo, since the opened state is the
        // first step.
        history.Undo();
        EXPECT_EQ(state.number, 1);
        EXPECT_FALSE(history.CanUndo()) << "the opened state is the first step";
        m_editor.Close();
        // The state and the history belong to this round of the loop, so the editor has to drop
        // them before they are destroyed.
        m_editor.SetConnections(nullptr);
    }
}

// The open makes the present state the current step: a change made while the editor was closed
// is what an undo of the next edit comes back to, and an open after no change leaves the history as
// it was.
TEST_F(SkinGUIEditor, AChangeWhileClosedIsTheStepTheNextEditUndoesTo)
{
    CNumberState state;
    Serialization::CIncrementalHistoryManager history(&state);
    history.SetApplyDifferences(true);
    m_connections.state = &state;
    m_connections.undoHistory = &history;
    Connect();
    state.number = 1;
    ASSERT_TRUE(m_editor.Open(&m_content));
    state.number = 2;
    history.AddStep();
    m_editor.Close();

    // The history holds 1 and 2 when the editor closes, with 2 as the current step. The next open
    // turns the current step into 3, so the edit to 4 leaves 1, 3 and 4, and the 2 is gone.
    state.number = 3;
    ASSERT_TRUE(m_editor.Open(&m_content));
    state.number = 4;
    history.AddStep();
    m_editor.Close();
    ASSERT_TRUE(m_editor.Open(&m_content));
    // The third open found the state unchanged and added nothing, so the count is still three.
    EXPECT_EQ(history.GetStateCount(), 3);
    EXPECT_FALSE(history.CanRedo());

    std::vector<std::int32_t> seen;
    // Starting at 4, two undos give 3 and 1, and two redos give 3 and 4.
    for (const bool back : {true, true, false, false}) {
        back ? history.Undo() : history.Redo();
        seen.push_back(state.number);
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{3, 1, 3, 4}));
    m_editor.Close();
    m_editor.SetConnections(nullptr);
}

TEST_F(SkinGUIEditor, UndoAndRedoExistWithAHistoryAndFollowWhatItCanDo)
{
    EXPECT_EQ(m_editor.GetUndoAction(), nullptr);
    CEmptyState state;
    CCountingHistory history(&state);
    m_connections.undoHistory = &history;
    Connect();
    ASSERT_NE(m_editor.GetUndoAction(), nullptr);
    ASSERT_NE(m_editor.GetRedoAction(), nullptr);
    // Compared with the history's own answer and not with a fixed value, so the test asks only
    // that the actions follow it.
    EXPECT_EQ(m_editor.GetUndoAction()->IsEnabled(), history.CanUndo());
    // The steps are added on the history directly, so the editor has to notice them without being
    // told.
    history.AddStep();
    history.AddStep();
    EXPECT_EQ(m_editor.GetUndoAction()->IsEnabled(), history.CanUndo());
    EXPECT_EQ(m_editor.GetRedoAction()->IsEnabled(), history.CanRedo());
    m_editor.SetConnections(nullptr);
    EXPECT_EQ(m_editor.GetUndoAction(), nullptr);
}

// Threads --------------------------------------------------------------------------------------

TEST_F(SkinGUIEditor, PostingWithoutAViewFailsAndDestroysAnOwnedCommand)
{
    bool ran = false;
    // The second argument hands the command over to the editor. That holds for a failed post too,
    // so the caller must not delete it.
    EXPECT_FALSE(m_editor.PostCommand(new TestSupport::CFunctionCommand([&ran] { ran = true; }), true));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(m_editor.IsGUIThread());
}

TEST_F(SkinGUIEditor, AHostThreadZoomAndInvokeReachTheViewThreadWithoutTouchingTheSkin)
{
    Connect();
    ASSERT_TRUE(m_editor.Open(&m_content));
    // Atomic, because these flags are written on the host's thread or the view's and read on the
    // test's.
    std::atomic<bool> invoked{false};
    std::atomic<bool> onGuiThread{false};
    std::atomic<bool> done{false};
    std::thread host([&] {
        (void)m_editor.SetZoom(1.25);
        // Lives on the host thread's stack and is passed with false for ownership, so
        // InvokeCommand must not return before it has run.
        TestSupport::CFunctionCommand probe([&] {
            invoked = true;
            onGuiThread = m_editor.IsGUIThread();
        });
        (void)m_editor.InvokeCommand(&probe, false);
        m_editor.BeginStateChange();
        m_editor.EndStateChange();
        done = true;
    });
    // The loop has to run while the host thread is at work, because that thread waits for its
    // command to be carried out here. Joining first would leave both waiting for each other.
    ASSERT_TRUE(Pump([&done] { return done.load(); }));
    host.join();
    EXPECT_TRUE(invoked);
    EXPECT_TRUE(onGuiThread);
    ASSERT_TRUE(Pump([this] { return !m_editor.IsReloadPosted(); }));
    EXPECT_DOUBLE_EQ(m_editor.GetEffectiveZoom(), 1.25);
    // The open and one reload for the new zoom.
    EXPECT_EQ(m_editor.GetLoadCount(), 2);
}

TEST_F(SkinGUIEditor, AHostThreadStateReadWithTheViewOpenIsAppliedOnTheViewThread)
{
    m_settings->SetSkinFile(Skin("zoom.xml").c_str());
    Connect();
    ASSERT_TRUE(m_editor.Open(&m_content));
    // Puts a zoom of 1.5 into the document. The zoom then goes back to 100 percent, so that
    // reading the document has something to change.
    m_editor.SetSkinZoomPercent(150.0);
    ASSERT_TRUE(Pump([this] { return !m_editor.IsReloadPosted(); }));
    Serialization::CMemDataObject document;
    ASSERT_TRUE(m_editor.Serialize(document));
    m_editor.SetSkinZoomPercent(100.0);
    ASSERT_TRUE(Pump([this] { return !m_editor.IsReloadPosted(); }));
    const int loads = m_editor.GetLoadCount();

    std::thread host([&] { (void)m_editor.DeSerialize(document); });
    // Joined before the loop runs, so DeSerialize must return without waiting for the view's
    // thread, unlike InvokeCommand in the test above.
    host.join();
    // Nothing has changed before the view's thread runs the posted read.
    EXPECT_DOUBLE_EQ(m_editor.GetSkinZoom(), 1.0);
    ASSERT_TRUE(Pump([this] { return m_editor.GetSkinZoom() == 1.5; }));
    // One reload covers the whole state that was read.
    EXPECT_EQ(m_editor.GetLoadCount(), loads + 1);
    EXPECT_DOUBLE_EQ(Param("gui.zoom")->GetValue(), 150.0);
}

TEST(SkinGUICreate, EveryCallGivesADistinctEditorThatNeedsNoConnections)
{
    // The caller owns what Create returns, so each editor goes into a smart pointer at once.
    std::unique_ptr<Audio::Plugin::ICustomPluginGUI> first(CAudioPluginSkinGUI::Create());
    std::unique_ptr<Audio::Plugin::ICustomPluginGUI> second(CAudioPluginSkinGUI::Create());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first.get(), second.get());
    // Opening without a parent view and without connections has to fail in the ordinary way, by
    // returning false.
    EXPECT_FALSE(first->Open(nullptr));
}

} // namespace
