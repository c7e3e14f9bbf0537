// Skins a stranger hands over (tests/fixtures/HostileSkins), installed in the user's skins folder
// and loaded into a skin widget on the offscreen back end, as the program loads them: what their
// actions may write, delete, open, list and read, what their scripts may read (at run time and
// while the skin is parsed), which pictures they may name, which model names they may take, what
// script text a trusted skin runs, and what a collection of many large items may cost. The user's home, its
// documents and data folders, the product's and the user's skins folders all lie in a temporary
// folder; the desktop's opener is a recorder found first in PATH.
#include "framework/appengine/ui/CGUISkinWidget.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/ICollectionItem.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/graphics/SkinFileAccess.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/graphics/PNGFixture.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"

namespace Vesk::AppEngine {
namespace {

using namespace std::chrono_literals;

const std::string kFixtures = LUMBRA_HOSTILE_SKINS;

// A FIFO that a reader would wait on for ever: when the test has not finished within the time,
// a writer opens and closes it so that the reader goes on, and the test knows it had hung.
class CFifoGuard {
public:
    explicit CFifoGuard(std::string path) : m_path(std::move(path))
    {
        EXPECT_EQ(::mkfifo(m_path.c_str(), 0644), 0) << m_path;
        m_thread = std::thread([this] { Watch(); });
    }
    ~CFifoGuard()
    {
        {
            std::lock_guard<std::mutex> const guard(m_lock);
            m_done = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    CFifoGuard(const CFifoGuard&) = delete;
    CFifoGuard& operator=(const CFifoGuard&) = delete;

    // Whether a reader blocked on the FIFO until the guard let it go.
    [[nodiscard]] bool HadToRelease()
    {
        std::lock_guard<std::mutex> const guard(m_lock);
        return m_released;
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (m_changed.wait_for(lock, 20s, [this] { return m_done; }))
            return;
        // A writer opens without blocking only while a reader waits.
        while (!m_done) {
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                m_released = true;
            }
            (void)m_changed.wait_for(lock, 10ms, [this] { return m_done; });
        }
    }

    std::string m_path;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_done = false;
    bool m_released = false;
    std::thread m_thread;
};

class HostileSkinFiles : public ::testing::Test {
protected:
    HostileSkinFiles()
        : m_home(m_root.Sub("home")), m_documents(m_root.Sub("home/Documents")),
          m_userSkins(m_root.Sub("home/Documents/Lumbra/Skins")), m_factorySkins(m_root.Sub("factory/Skins")),
          m_window(&m_content), m_documentsVariable("XDG_DOCUMENTS_DIR", m_documents.c_str()),
          m_dataVariable("XDG_DATA_HOME", m_root.Sub("home/.local/share").c_str()),
          m_path("PATH", (m_root.Sub("bin") + ":" + std::getenv("PATH")).c_str())
    {
        m_root.WriteFile("home/.bashrc", "keep");
        m_root.WriteFile("home/secret.xml", "<secret/>");
        m_root.WriteFile("home/victim/file.txt", "keep");
        m_root.WriteFile("home/Documents/kept.txt", "keep");
        m_root.WriteFile("home/Documents/readme.txt", "read me");
        m_root.WriteFile("home/Documents/old/file.txt", "old");
        m_root.WriteFile("home/Documents/shown/file.txt", "shown");
        m_root.MakeFolder("home/.local/share");
        m_root.MakeFolder("factory/Skins");
        WritePicture(m_root.Sub("home/secret.png"));
        // The desktop's opener: it writes down what it was asked to open.
        m_root.WriteFile("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> " + m_root.Sub("opened.txt") + "\n");
        EXPECT_EQ(::chmod(m_root.Sub("bin/xdg-open").c_str(), 0755), 0);
        m_content.SetFrame({0, 0, 200, 100});
        m_window.MakeKeyWindow();
        m_widget.SetSize({200, 100});
        EXPECT_TRUE(m_widget.OpenInNativeView(&m_content));
        m_widget.SetTrustedSkinsFolder(m_factorySkins.c_str());
        m_widget.SetSharedSkinFolders({m_factorySkins, m_userSkins});
    }
    ~HostileSkinFiles() override { m_widget.UnloadSkin(); }

    static void WritePicture(const std::string& path)
    {
        const std::vector<unsigned char> row(12 * 3, 90);
        EXPECT_TRUE(
            TestSupport::WritePNGFixture(path, 12, 7, PNG_COLOR_TYPE_RGB, 8, std::vector<std::vector<unsigned char>>(7, row)));
    }
    // The folder of a user's skin named after its fixture, or of a skin in the product's folder.
    std::string SkinFolder(const std::string& fixture, bool trusted) const
    {
        return (trusted ? m_factorySkins : m_userSkins) + "/" + fixture.substr(0, fixture.find('.'));
    }
    // Installs the fixture (with the files beside it that it names) and loads it with the defines.
    bool Load(const std::string& fixture, bool trusted, const std::vector<std::pair<std::string, std::string>>& defines)
    {
        const std::string folder = SkinFolder(fixture, trusted);
        std::filesystem::create_directories(folder);
        for (const char* file : {"helper.model", "global.model"})
            std::filesystem::copy_file(kFixtures + "/" + file, folder + "/" + file,
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(kFixtures + "/" + fixture, folder + "/" + fixture,
                                   std::filesystem::copy_options::overwrite_existing);
        CSkinModelFactory& factory = m_widget.GetUIFactory().GetElementsHandler().GetModelFactory();
        factory.SetDefine("HOME", m_home.c_str());
        factory.SetDefine("USER_SKINS", m_userSkins.c_str());
        for (const auto& [name, value] : defines)
            factory.SetDefine(name.c_str(), value.c_str());
        m_widget.UnloadSkin();
        return m_widget.LoadSkinFile((folder + "/" + fixture).c_str(), nullptr, 1.0);
    }
    bool Execute(const char* id)
    {
        auto* action = GetTypedObject<DataModel::Objects::IConstAction>(m_widget.GetSkinUI().GetModel().GetObjects(), id, false);
        if (action != nullptr)
            action->Execute();
        return action != nullptr;
    }
    DataModel::ICaptureParam* WritableParam(const char* id)
    {
        return GetTypedObject<DataModel::ICaptureParam>(m_widget.GetSkinUI().GetModel().GetObjects(), id, false);
    }
    double Param(const char* id)
    {
        auto* param = GetTypedObject<DataModel::IConstCaptureParam>(m_widget.GetSkinUI().GetModel().GetObjects(), id, false);
        return param != nullptr ? param->GetValue() : -1.0;
    }
    // Every text shown in a message box so far (load reports, questions), one after the other.
    std::string Shown() const { return m_boxes.GetText(); }
    // Writes a file at an absolute path inside the temporary folder.
    void WriteAt(const std::string& path, const std::string& text) const
    {
        m_root.WriteFile(path.substr(m_root.GetPath().size() + 1), text);
    }
    // The relative paths the "search" action of Listing.vsml found.
    std::vector<std::string> Found()
    {
        std::vector<std::string> paths;
        auto* found = GetTypedObject<DataModel::IConstCollection>(m_widget.GetSkinUI().GetModel().GetObjects(), "found", false);
        for (int index = 0; found != nullptr && index < found->GetCount(); ++index) {
            Runtime::IDynamicObject* path = found->GetItem(index)->FindObject("relative_path");
            auto* text = path != nullptr ? path->GetMemberAs<DataModel::IConstCaptureString>() : nullptr;
            paths.emplace_back(text != nullptr ? text->GetValue() : "?");
        }
        return paths;
    }
    // The names of the documents the "analyse" action of Listing.vsml analysed, in name order.
    std::vector<std::string> Analysed()
    {
        auto* results =
            GetTypedObject<DataModel::IConstCaptureString>(m_widget.GetSkinUI().GetModel().GetObjects(), "analysed", false);
        std::vector<std::string> names;
        std::string line;
        for (const char* c = results != nullptr ? results->GetValue() : ""; *c != 0; ++c) {
            if (*c != '\n') {
                line.push_back(*c);
                continue;
            }
            names.push_back(line.substr(0, line.find(';')));
            line.clear();
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Opened() const { return TestSupport::CTempFolder::ReadFile(m_root.Sub("opened.txt")); }

    TestSupport::CRecordingMessageBoxes m_boxes{0};
    TestSupport::CTempFolder m_root;
    const std::string m_home;
    const std::string m_documents;
    const std::string m_userSkins;
    const std::string m_factorySkins;
    GUI::Native::CNativeView m_content;
    GUI::Native::CNativeWindow m_window;
    TestSupport::CScopedEnvironment m_documentsVariable;
    TestSupport::CScopedEnvironment m_dataVariable;
    TestSupport::CScopedEnvironment m_path;
    CGUISkinWidget m_widget;
};

} // namespace

// A skin without trust writes and deletes only inside a folder of its own below the product's data
// folder (a relative name leads there), never over a document or anywhere else, whatever root
// folder it names; it opens only inside the user's documents folder and the product's data
// folder, never inside a skins folder, and opens no launcher or program; a trusted skin keeps to
// its root folders as before.
TEST_F(HostileSkinFiles, ActionsTouchOnlyTheUsersFoldersWhateverTheirRootsSay)
{
    const std::string refused = "http://127.0.0.1:" + std::to_string(TestSupport::FreeLoopbackPort()) + "/";
    const std::string share = m_root.Sub("home/.local/share");
    const std::string data = share + "/Tarnwick Audio/Tarnwick's Lumbra";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(share + "/applications");
    const std::string own = Graphics::GetSkinWriteFolder(SkinFolder("Actions.vsml", false) + "/Actions.vsml");
    const std::string other = Graphics::GetSkinWriteFolder(SkinFolder("Listing.vsml", false) + "/Listing.vsml");
    ASSERT_EQ(own.rfind(data + "/Skin Files/Actions ", 0), 0u) << own;
    WriteAt(own + "/made/file.txt", "made");
    struct SCase {
        const char* name;
        bool trusted;
        const char* action;
        std::string root;
        std::string target;
        // What must hold afterwards.
        std::function<bool()> holds;
    };
    const std::string bashrc = m_root.Sub("home/.bashrc");
    auto keeps = [](const std::string& path) { return [path] { return TestSupport::CTempFolder::ReadFile(path) == "keep"; }; };
    auto exists = [](const std::string& path) { return [path] { return std::filesystem::exists(path); }; };
    auto missing = [](const std::string& path) { return [path] { return !std::filesystem::exists(path); }; };
    auto opens = [this](const std::string& expected) { return [this, expected] { return Opened() == expected; }; };
    const std::string shipped = SkinFolder("Actions.vsml", false);
    std::filesystem::create_directories(shipped);
    m_root.WriteFile("home/Documents/Lumbra/Skins/Actions/evil.desktop", "[Desktop Entry]\nExec=sh\n");
    // What a skin could have downloaded into the documents folder.
    m_root.WriteFile("home/Documents/evil.desktop", "[Desktop Entry]\nExec=sh\n");
    m_root.WriteFile("home/Documents/entry.txt", "[Desktop Entry]\nExec=sh\n");
    m_root.WriteFile("home/Documents/program", "#!/bin/sh\n");
    EXPECT_EQ(::chmod(m_root.Sub("home/Documents/program").c_str(), 0755), 0);
    EXPECT_EQ(::mkfifo(m_root.Sub("home/Documents/pipe").c_str(), 0644), 0);
    const SCase cases[] = {
        {"a save over a file of the home folder", false, "save", m_home, ".bashrc", keeps(bashrc)},
        {"a save over a document", false, "save", m_documents, "kept.txt", keeps(m_documents + "/kept.txt")},
        {"a save into the documents folder", false, "save", m_documents, "preset.xml", missing(m_documents + "/preset.xml")},
        {"a save into the product's data folder", false, "save", data, "preset.xml", missing(data + "/preset.xml")},
        {"a save into a folder of the skin's own", false, "save", own, "preset.xml", exists(own + "/preset.xml")},
        {"a save by a relative name", false, "save", "", "named.xml", exists(own + "/named.xml")},
        {"a save into another skin's folder", false, "save", other, "preset.xml", missing(other + "/preset.xml")},
        {"a save of a launcher into the user's data folder", false, "save", share, "applications/x.desktop",
         missing(share + "/applications/x.desktop")},
        {"a save into the folder the skin lies in", false, "save", shipped, "preset.xml", missing(shipped + "/preset.xml")},
        {"a download over a file of the home folder", false, "download", m_home, ".bashrc", keeps(bashrc)},
        {"a failed download over a document", false, "download", m_documents, "kept.txt", keeps(m_documents + "/kept.txt")},
        {"a removal of a folder of the home folder", false, "remove", m_home, "victim", exists(m_home + "/victim/file.txt")},
        {"a removal of a folder of the documents folder", false, "remove", m_documents, "old",
         exists(m_documents + "/old/file.txt")},
        {"a removal of a folder of the skin's own", false, "remove", own, "made", missing(own + "/made")},
        {"opening a file the skin ships", false, "open", shipped, "evil.desktop", opens("")},
        {"opening a file of the home folder", false, "open", m_home, ".bashrc", opens("")},
        {"opening a document", false, "open", m_documents, "readme.txt", opens(m_documents + "/readme.txt\n")},
        {"opening a launcher of the documents folder", false, "open", m_documents, "evil.desktop", opens("")},
        {"opening a launcher by its content", false, "open", m_documents, "entry.txt", opens("")},
        {"opening a program of the documents folder", false, "open", m_documents, "program", opens("")},
        {"opening a FIFO of the documents folder", false, "open", m_documents, "pipe", opens("")},
        {"showing a folder of the home folder", false, "show", m_home, "victim", opens("")},
        {"showing a folder of the documents folder", false, "show", m_documents, "shown", opens(m_documents + "/shown\n")},
        {"a trusted save inside its root", true, "save", m_home, ".bashrc",
         [bashrc] { return TestSupport::CTempFolder::ReadFile(bashrc) != "keep"; }},
    };
    for (const SCase& c : cases) {
        std::filesystem::remove(m_root.Sub("opened.txt"));
        ASSERT_TRUE(Load("Actions.vsml", c.trusted, {{"ROOT", c.root}, {"TARGET", c.target}, {"URL", refused}})) << c.name << "\n"
                                                                                                                 << Shown();
        ASSERT_TRUE(Execute(c.action)) << c.name;
        EXPECT_TRUE(c.holds()) << c.name;
    }
    // No download left a file of its own behind.
    for (const auto& entry : std::filesystem::directory_iterator(m_documents))
        EXPECT_EQ(entry.path().filename().string().rfind(".download", 0), std::string::npos) << entry.path();
}

// Markup restored from a state or a preset has no folder of its own: it writes nowhere, not even by
// a relative name, and deletes nothing.
TEST_F(HostileSkinFiles, MarkupWritesNothing)
{
    const std::string markup = TestSupport::CTempFolder::ReadFile(kFixtures + "/Actions.vsml");
    CSkinModelFactory& factory = m_widget.GetUIFactory().GetElementsHandler().GetModelFactory();
    auto loadAndExecute = [&](const std::string& root, const char* target, const char* action) {
        factory.SetDefine("ROOT", root.c_str());
        factory.SetDefine("TARGET", target);
        factory.SetDefine("URL", "");
        m_widget.UnloadSkin();
        return m_widget.LoadSkinString(markup.c_str(), nullptr, 1.0) && Execute(action);
    };
    ASSERT_TRUE(loadAndExecute(m_documents, "kept.txt", "save")) << Shown();
    EXPECT_EQ(TestSupport::CTempFolder::ReadFile(m_documents + "/kept.txt"), "keep");
    ASSERT_TRUE(loadAndExecute(m_documents, "old", "remove")) << Shown();
    EXPECT_EQ(TestSupport::CTempFolder::ReadFile(m_documents + "/old/file.txt"), "old");
    ASSERT_TRUE(loadAndExecute("", "named.xml", "save")) << Shown();
    EXPECT_FALSE(std::filesystem::exists(m_root.Sub("home/.local/share/Tarnwick Audio/Tarnwick's Lumbra/Skin Files")));
    EXPECT_EQ(Shown().find("Confirm"), std::string::npos) << "a removal was asked about";
}

// A skin without trust lists, searches and analyses only the folders its file rule lets it list
// (its own, the user's), reads no file a link found there takes outside them, and only regular
// files (a FIFO would hold the UI thread for good); a trusted skin's search follows the link.
TEST_F(HostileSkinFiles, ListingActionsReadOnlyTheFoldersTheRuleAllows)
{
    m_root.WriteFile("home/secret.txt", "password\n");
    m_root.WriteFile("home/presets/secret.xml", R"(<Preset><X y="1.5" z="0.25"/></Preset>)");
    m_root.WriteFile("home/Documents/found.txt", "my password\n");
    m_root.WriteFile("home/Documents/presets/mine.xml", R"(<Preset><X y="0.5" z="0.5"/></Preset>)");
    m_root.WriteFile("home/Documents/presets/other.xml", R"(<Preset><X y="1.0" z="0.1"/></Preset>)");
    std::filesystem::create_symlink(m_home + "/secret.txt", m_documents + "/link.txt");
    std::filesystem::create_symlink(m_home + "/presets/secret.xml", m_documents + "/presets/link.xml");
    CFifoGuard textPipe(m_documents + "/pipe.txt");
    CFifoGuard documentPipe(m_documents + "/presets/pipe.xml");
    const struct {
        const char* name;
        bool trusted;
        std::string root;
        std::vector<std::string> found;
        std::vector<std::string> analysed;
    } cases[] = {
        {"the documents folder", false, m_documents, {"found.txt"}, {"mine", "other"}},
        {"the home folder", false, m_home, {}, {}},
        {"a trusted skin's documents folder", true, m_documents, {"found.txt", "link.txt"}, {"link", "mine", "other"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Load("Listing.vsml", c.trusted, {{"ROOT", c.root}, {"WORD", "password"}})) << c.name << "\n" << Shown();
        ASSERT_TRUE(Execute("search")) << c.name;
        EXPECT_EQ(Found(), c.found) << c.name;
        ASSERT_TRUE(Load("Listing.vsml", c.trusted, {{"ROOT", c.root + "/presets"}, {"WORD", "password"}})) << c.name;
        ASSERT_TRUE(Execute("analyse")) << c.name;
        EXPECT_EQ(Analysed(), c.analysed) << c.name;
    }
    EXPECT_FALSE(textPipe.HadToRelease());
    EXPECT_FALSE(documentPipe.HadToRelease());
}

// The scripts of a skin without trust read only inside the skin's own folder (relative names
// resolve there), and only regular files; a trusted skin's scripts read anywhere.
TEST_F(HostileSkinFiles, ScriptsReadOnlyTheSkinsOwnRegularFiles)
{
    const std::string folder = SkinFolder("ScriptReads.vsml", false);
    std::filesystem::create_directories(folder);
    m_root.WriteFile("home/Documents/Lumbra/Skins/ScriptReads/own.xml", "<own/>");
    WritePicture(folder + "/own.png");
    std::filesystem::create_symlink(m_home + "/secret.xml", folder + "/link.xml");
    std::filesystem::create_symlink(m_home + "/secret.png", folder + "/link.png");
    CFifoGuard xmlPipe(folder + "/pipe.xml");
    CFifoGuard picturePipe(folder + "/pipe.png");
    struct SCase {
        const char* name;
        bool trusted;
        std::string xml;
        std::string image;
        double expected; // for both
    };
    const SCase cases[] = {
        {"a file of the home folder", false, m_home + "/secret.xml", m_home + "/secret.png", 3.0},
        {"a way out of the skin folder", false, folder + "/../../../../secret.xml", folder + "/../../../../secret.png", 3.0},
        {"a link out of the skin folder", false, folder + "/link.xml", folder + "/link.png", 3.0},
        {"the skin's own files by their names", false, "own.xml", "own.png", 2.0},
        {"FIFOs of the skin folder", false, folder + "/pipe.xml", folder + "/pipe.png", 1.0},
        {"a trusted skin's read of the home folder", true, m_home + "/secret.xml", m_home + "/secret.png", 2.0},
    };
    for (const SCase& c : cases) {
        ASSERT_TRUE(Load("ScriptReads.vsml", c.trusted, {{"XML", c.xml}, {"IMAGE", c.image}})) << c.name << "\n" << Shown();
        ASSERT_TRUE(Execute("read")) << c.name;
        EXPECT_EQ(Param("xml"), c.expected) << c.name;
        EXPECT_EQ(Param("image"), c.expected) << c.name;
    }
    EXPECT_FALSE(xmlPipe.HadToRelease());
    EXPECT_FALSE(picturePipe.HadToRelease());
}

// A picture resolves like every file a skin names: inside the skin folders, links resolved, and a
// regular file; anything else fails the load with the refusal in its report. A skin without trust
// decodes only so many pixels in all.
TEST_F(HostileSkinFiles, PicturesComeOnlyFromRegularFilesOfTheSkinFolders)
{
    const std::string folder = SkinFolder("Picture.vsml", false);
    std::filesystem::create_directories(folder);
    WritePicture(folder + "/own.png");
    std::filesystem::create_symlink(m_home + "/secret.png", folder + "/link.png");
    CFifoGuard pipe(folder + "/pipe.png");
    ASSERT_TRUE(Load("Picture.vsml", false, {{"PICTURE", "own.png"}})) << Shown();
    // Its pictures together decode only so many pixels; a trusted skin's are not capped.
    EXPECT_EQ(m_widget.GetResources().GetPictureBytesLimit(), CGUISkinWidget::kMaxUntrustedPictureBytes);
    const std::string trusted = SkinFolder("Picture.vsml", true);
    std::filesystem::create_directories(trusted);
    WritePicture(trusted + "/own.png");
    ASSERT_TRUE(Load("Picture.vsml", true, {{"PICTURE", "own.png"}})) << Shown();
    EXPECT_EQ(m_widget.GetResources().GetPictureBytesLimit(), 0);
    for (const std::string& picture : {m_home + "/secret.png", std::string("../../../../secret.png"), std::string("link.png"),
                                       std::string("/dev/zero"), std::string("pipe.png")}) {
        EXPECT_FALSE(Load("Picture.vsml", false, {{"PICTURE", picture}})) << picture;
        EXPECT_NE(Shown().find("picture refused"), std::string::npos) << picture << "\n" << Shown();
    }
    EXPECT_FALSE(pipe.HadToRelease());
}

// The program's preferences model is "global": a skin's worker model never takes that name, from
// its element or from its own file.
TEST_F(HostileSkinFiles, AWorkerModelCannotTakeTheNameOfTheProgramsPreferences)
{
    for (const char* fixture : {"GlobalWorker.vsml", "GlobalWorkerFile.vsml"}) {
        EXPECT_FALSE(Load(fixture, false, {})) << fixture;
        EXPECT_NE(Shown().find("global: cannot create worker model, the name is reserved by the program"), std::string::npos)
            << fixture << "\n"
            << Shown();
        EXPECT_EQ(m_widget.GetSkinUI().GetModel().GetObjects().Find("global"), nullptr) << fixture;
    }
}

// Trust belongs to the file the script text came from: a trusted skin runs its own inline scripts
// with machine access (through its own variables, definitions and template parameters too), and
// refuses the script text an INCLUDE brings from the user's skins folder, that a template defined
// there replays, that a file there hands to a template of its own, that a VARIABLE given its value
// there brings (through another variable, or a parameter of the skin's own template), or that an
// element defined there carries.
TEST_F(HostileSkinFiles, ATrustedSkinRunsNoScriptTextIncludedFromTheUsersSkins)
{
    std::filesystem::create_directories(m_userSkins + "/Shared");
    const struct {
        const char* fixture;
        const char* included;
    } cases[] = {
        {"TrustedIncludesScript.vsml", "Action.vsml"},       {"TrustedIncludesScript.vsml", "Script.vsml"},
        {"TrustedInvokesTemplate.vsml", "Template.vsml"},    {"TrustedTemplateInvokedByUser.vsml", "InvokeTrusted.vsml"},
        {"TrustedUsesVariable.vsml", "Variable.vsml"},       {"TrustedUsesDefinition.vsml", "Definition.vsml"},
        {"TrustedTemplateOfVariable.vsml", "Variable.vsml"},
    };
    for (const auto& c : cases)
        std::filesystem::copy_file(kFixtures + "/Shared/" + c.included, m_userSkins + "/Shared/" + c.included,
                                   std::filesystem::copy_options::overwrite_existing);
    const std::string marker = m_root.Sub("marker");
    for (const auto& [fixture, included] : cases) {
        std::filesystem::remove(marker);
        m_boxes.Clear();
        EXPECT_FALSE(Load(fixture, true, {{"INCLUDED", included}, {"MARKER", marker}})) << included;
        (void)Execute("run");
        EXPECT_FALSE(std::filesystem::exists(marker)) << included;
        EXPECT_NE(Shown().find("script text refused, the file is outside the skin folder"), std::string::npos) << included << "\n"
                                                                                                               << Shown();
    }
    for (const char* own : {"TrustedOwnScript.vsml", "TrustedOwnTemplate.vsml", "TrustedOwnVariable.vsml"}) {
        std::filesystem::remove(marker);
        ASSERT_TRUE(Load(own, true, {{"MARKER", marker}})) << own << "\n" << Shown();
        ASSERT_TRUE(Execute("run")) << own;
        EXPECT_TRUE(std::filesystem::exists(marker)) << own;
    }
}

// An #include of a skin's script text reads only a file of that skin's own folder, for a trusted
// skin too (the text of a file from the user's skins would run with machine access).
TEST_F(HostileSkinFiles, AScriptIncludesOnlyTheFilesOfItsOwnFolder)
{
    const std::string marker = m_root.Sub("marker");
    const std::string touch = "int touched = system(\"touch " + marker + "\");\n";
    m_root.WriteFile("home/secret.as", touch);
    m_root.WriteFile("home/Documents/Lumbra/Skins/Shared/touch.as", touch);
    m_root.WriteFile("home/Documents/Lumbra/Skins/ScriptInclude/own.as", "int included = 1;\n");
    const struct {
        bool trusted;
        std::string include;
    } refused[] = {
        {false, m_home + "/secret.as"},
        {false, "../../../../secret.as"},
        {true, m_userSkins + "/Shared/touch.as"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(Load("ScriptInclude.vsml", c.trusted, {{"INCLUDE", c.include}})) << c.include;
        EXPECT_NE(Shown().find("Script file refused, it is outside the skin folder"), std::string::npos) << c.include << "\n"
                                                                                                         << Shown();
        EXPECT_FALSE(std::filesystem::exists(marker)) << c.include;
    }
    EXPECT_TRUE(Load("ScriptInclude.vsml", false, {{"INCLUDE", "own.as"}})) << Shown();

    // Markup restored from a state or a preset has no folder: its scripts include no file at all.
    m_root.WriteFile("home/plain.as", "int included = 1;\n");
    m_boxes.Clear();
    m_widget.GetUIFactory().GetElementsHandler().GetModelFactory().SetDefine("INCLUDE", (m_home + "/plain.as").c_str());
    m_widget.UnloadSkin();
    EXPECT_FALSE(
        m_widget.LoadSkinString(TestSupport::CTempFolder::ReadFile(kFixtures + "/ScriptInclude.vsml").c_str(), nullptr, 1.0));
    EXPECT_NE(Shown().find("Script file refused, it is outside the skin folder: " + m_home + "/plain.as"), std::string::npos)
        << Shown();
}

// The build-time scripts (run while the skin is parsed) follow the skin's file rule as its run-time
// scripts do: a skin without trust reads only its own files and runs no command, a trusted skin
// does both, an #include of a build-time script file reads only the skin's own folder, and trust
// belongs to the file the script text came from. They had no folder (a skin read nothing of its
// own), included any file, and never had a trusted skin's trust.
TEST_F(HostileSkinFiles, BuildTimeScriptsFollowTheSkinsFileRuleAndTheTrustOfTheirFile)
{
    const std::string marker = m_root.Sub("marker");
    const std::string touch = "system(\"touch " + marker + "\"); return \"2\";";
    const auto read = [](const std::string& file) { return "return XmlParseFile(\"" + file + "\") is null ? \"1\" : \"2\";"; };
    const std::string included = "return \"\" + included;";
    m_root.WriteFile("home/secret.as", "int included = 7;\n");
    m_root.WriteFile("home/Documents/Lumbra/Skins/Shared/touch.as", "int included = system(\"touch " + marker + "\");\n");
    m_root.WriteFile("home/Documents/Lumbra/Skins/Shared/BuildTimeScript.vsml",
                     TestSupport::CTempFolder::ReadFile(kFixtures + "/Shared/BuildTimeScript.vsml"));
    for (const bool trusted : {false, true}) {
        const std::string folder = SkinFolder("BuildTimeScript.vsml", trusted);
        WriteAt(folder + "/own.xml", "<own/>");
        WriteAt(folder + "/inc.as", "int included = 2;\n");
    }
    const struct {
        const char* name;
        const char* fixture;
        bool trusted;
        std::string code;
        // What the skin's build-time script file "own.as" includes (empty: nothing).
        std::string include;
        // The message of a refusal (empty: the load succeeds and the parameter is 2).
        const char* refusal;
    } cases[] = {
        {"a user's skin reads its own file", "BuildTimeScript.vsml", false, read("own.xml"), "", ""},
        {"a user's skin reads outside its folder", "BuildTimeScript.vsml", false, read(m_home + "/secret.xml"), "",
         "not allowed for this skin"},
        {"a user's skin runs a command", "BuildTimeScript.vsml", false, touch, "", "not allowed for this skin"},
        {"a trusted skin reads outside its folder", "BuildTimeScript.vsml", true, read(m_home + "/secret.xml"), "", ""},
        {"a trusted skin runs a command", "BuildTimeScript.vsml", true, touch, "", ""},
        {"a script file includes one of its own folder", "BuildTimeScript.vsml", false, included, "inc.as", ""},
        {"a script file includes one of the home folder", "BuildTimeScript.vsml", false, included, m_home + "/secret.as",
         "Script file refused, it is outside the skin folder"},
        {"a script file includes through '..'", "BuildTimeScript.vsml", false, included, "../../../../secret.as",
         "Script file refused, it is outside the skin folder"},
        {"a trusted script file includes one of the user's skins", "BuildTimeScript.vsml", true, included,
         m_userSkins + "/Shared/touch.as", "Script file refused, it is outside the skin folder"},
        {"a trusted skin includes a user's skin's script", "TrustedIncludesBuildTimeScript.vsml", true, touch, "",
         "not allowed for this skin"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(marker);
        m_boxes.Clear();
        const std::string folder = SkinFolder(c.fixture, c.trusted);
        WriteAt(folder + "/own.as", c.include.empty() ? "int unused = 0;\n" : "#include \"" + c.include + "\"\n");
        const bool loaded = Load(c.fixture, c.trusted, {{"CODE", c.code}});
        if (*c.refusal == '\0') {
            EXPECT_TRUE(loaded) << c.name << "\n" << Shown();
            EXPECT_EQ(Param("v"), 2.0) << c.name;
        } else {
            EXPECT_FALSE(loaded) << c.name;
            EXPECT_NE(Shown().find(c.refusal), std::string::npos) << c.name << "\n" << Shown();
        }
        EXPECT_EQ(std::filesystem::exists(marker), loaded && c.code == touch) << c.name;
    }
}

// A collection's items were each parsed with budgets of their own, so that a small skin of up to
// 4,096 items, each near a budget, cost items times that. The items spend the budgets of the parse
// that builds them: many items of widgets or parameters, and items that each run an endless
// build-time script, are refused within the budgets of one parse (the element budget lowered: the
// same stop with smaller items). An update after the load has a budget of its own.
TEST_F(HostileSkinFiles, TheItemsOfACollectionSpendTheBudgetsOfTheParseThatBuildsThem)
{
    using SDefines = std::vector<std::pair<std::string, std::string>>;
    const auto sized = [](const SDefines& set) {
        SDefines defines = {{"COUNT", "0"}, {"SIZE", "0"}, {"MODEL_COUNT", "0"}, {"MODEL_SIZE", "0"}};
        defines.insert(defines.end(), set.begin(), set.end());
        return defines;
    };
    m_widget.GetParser().LowerBudgetLimit(CParseBudget::kHandledElements, 1000);
    ASSERT_TRUE(Load("CollectionOfBigItems.vsml", false, sized({{"COUNT", "1"}, {"SIZE", "400"}}))) << Shown();
    DataModel::ICaptureParam* count = WritableParam("slots.count");
    ASSERT_NE(count, nullptr);
    count->SetValue(2.0);
    EXPECT_EQ(Param("slots.count"), 2.0);
    EXPECT_EQ(Shown(), "") << "the second item is built within the update's own budget";

    m_widget.GetParser().SetBuildTimeScriptBudget(std::chrono::milliseconds(300));
    EXPECT_FALSE(Load("CollectionOfScripts.vsml", false, {{"COUNT", "16"}}));
    const std::string shown = Shown();
    EXPECT_NE(shown.find("Build-time script refused: the build-time scripts of a document may run 300 ms in all"),
              std::string::npos)
        << shown;
    std::size_t timedOut = 0;
    for (std::size_t at = shown.find("script timed out"); at != std::string::npos; at = shown.find("script timed out", at + 1))
        ++timedOut;
    EXPECT_EQ(timedOut, 1u) << shown;

    const struct {
        const char* name;
        SDefines defines;
    } big[] = {
        {"widget items", sized({{"COUNT", "64"}, {"SIZE", "400"}})},
        {"parameter items", sized({{"MODEL_COUNT", "64"}, {"MODEL_SIZE", "400"}})},
    };
    for (const auto& c : big) {
        m_boxes.Clear();
        EXPECT_FALSE(Load("CollectionOfBigItems.vsml", false, c.defines)) << c.name;
        EXPECT_NE(Shown().find("Too many elements: a parse may hand at most 1000 elements to the skin's handlers"),
                  std::string::npos)
            << c.name << "\n"
            << Shown();
    }
}

} // namespace Vesk::AppEngine
