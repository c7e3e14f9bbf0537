// The system file, folder and colour dialogs, answered by a script instead of a person: the
// allowed types a filter list gives, the default extension, the folder and file a panel starts
// with, cancelled runs, and the colours a colour dialog reports.
#include "framework/gui/dialogs/CColorDialog.h"
#include "framework/gui/dialogs/CColorPanel.h"
#include "framework/gui/dialogs/CFileOpenDialog.h"
#include "framework/gui/dialogs/CFileSaveDialog.h"
#include "framework/gui/dialogs/CFolderSelectDialog.h"
#include "framework/gui/dialogs/ISystemPanelScript.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/GUIUtilities.h"
#include "framework/gui/native/KeyTranslation.h"
#include "tests/support/gui/WindowPixels.h"
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CX11Backend.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/CXvfbServer.h"
#include <filesystem>
#include <sys/stat.h>

using namespace Vesk;
using namespace Vesk::GUI::Dialogs;

namespace {

// Answers every panel with the given functions while the fixture lives.
class CPanelScript : public ISystemPanelScript {
public:
    // There is one registered script for the whole process, so only one of these may live at a
    // time: a second would replace the first, and the end of either clears the registration.
    CPanelScript() { SetSystemPanelScript(this); }
    ~CPanelScript() override { SetSystemPanelScript(nullptr); }
    // The registration holds this object's address, and the destructor of a copy would clear it.
    CPanelScript(const CPanelScript&) = delete;
    CPanelScript& operator=(const CPanelScript&) = delete;

    // The starting state is noted before the answer runs, since the answer may change or close the
    // panel. Without a function set, the panel stays unanswered.
    void RunFilePanel(CFilePanel& panel) override
    {
        seenFolder = panel.GetDirectory();
        seenFile = panel.GetFileName();
        seenTitle = panel.GetTitle();
        if (onFile)
            onFile(panel);
    }
    // Nothing is noted for colour panels; a test reads what it needs in its own function.
    void RunColorPanel(CColorPanel& panel) override
    {
        if (onColor)
            onColor(panel);
    }

    std::function<void(CFilePanel&)> onFile;
    std::function<void(CColorPanel&)> onColor;
    std::string seenFolder;
    std::string seenFile;
    std::string seenTitle;
};

std::vector<std::string> Types(const CFileDialog& dialog)
{
    std::vector<std::string> types;
    // A null list means that every type is allowed. It gives the same empty result as a list with
    // no entries, so callers must tell the two apart themselves.
    if (const auto* allowed = dialog.GetAllowedTypes())
        for (const Core::CCharString& type : *allowed)
            types.emplace_back(type.GetString());
    return types;
}

void DrainLoop()
{
    // The dialogs share the process's main loop. Emptying its queue at the end of a test keeps
    // leftover work out of the next one; the wait is limited to ten seconds.
    GUI::Native::CNativeLoop& loop = GUI::Native::CNativeLoop::Main();
    (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, std::chrono::seconds(10));
}

// Strokes of each character's keysym (Latin-1 keysyms equal the code), then Return, as a person
// types them into the focused box.
void TypeAndReturn(GUI::CWindowBase& window, const char* text)
{
    // The events go straight to the native window, so no display server is needed.
    auto* native = static_cast<GUI::Native::CNativeWindow*>(window.GetNativeHandle());
    const auto stroke = [native](uint32_t keysym) {
        for (bool press : {true, false}) {
            GUI::Native::NativeEvent event;
            GUI::Native::TranslateKey(event, keysym, 0, press);
            (void)native->SendEvent(event);
        }
    };
    // Without the cast, a byte above 0x7F could be negative as a char and widen to a huge keysym.
    // An empty text sends Return alone.
    for (const char* p = text; *p; ++p)
        stroke(static_cast<unsigned char>(*p));
    stroke(0xff0d);
}

// Keeps the colours in the order reported, repeats included, so a test can count the calls as well
// as compare them.
class CColorLog : public IColorDialogCallback {
public:
    void OnColorChanged(const Core::CColor& color) override { colors.push_back(color); }
    std::vector<Core::CColor> colors;
};

} // namespace

TEST(FileDialog, FilterListsGiveTheAllowedTypes)
{
    struct Case {
        std::vector<const char*> calls;
        bool allowsAll;
        std::vector<std::string> types;
    };
    // A "*", a "*.*" or an empty piece beside a semicolon allows everything, but a wholly empty or
    // null string adds nothing. Calls add up, so "*.a" then "*.b" gives both. A call that allows
    // everything drops the earlier types, and the next one starts a new list: "*.a", "*", "*.b"
    // leaves only b.
    const Case cases[] = {
        {{"*.preset"}, false, {"preset"}},
        {{"*.preset;*.xml"}, false, {"preset", "xml"}},
        {{"*"}, true, {}},
        {{"*.*"}, true, {}},
        {{"*.a;*;*.b"}, true, {}},
        {{"*.a;"}, true, {}},
        {{"*.a;;*.b"}, true, {}},
        {{";*.a"}, true, {}},
        {{""}, false, {}},
        {{nullptr}, false, {}},
        {{"*.a", "*.b"}, false, {"a", "b"}},
        {{"*.a", "*", "*.b"}, false, {"b"}},
        {{"*.a", ""}, false, {"a"}},
    };
    for (const Case& c : cases) {
        // The name of the trace must not be null, and one case passes a null filter.
        SCOPED_TRACE(c.calls.empty() || !c.calls[0] ? "(null)" : c.calls[0]);
        CFileOpenDialog dialog;
        // A dialog without any filter allows everything, which is shown as null and not as an
        // empty list.
        EXPECT_EQ(dialog.GetAllowedTypes(), nullptr);
        for (const char* filters : c.calls)
            dialog.SetFileTypes("Presets Files (*.preset)", filters);
        // Checked apart from the types, because for "" the list exists but is empty, while for "*"
        // there is none, and Types gives the same for both.
        EXPECT_EQ(dialog.GetAllowedTypes() == nullptr, c.allowsAll);
        EXPECT_EQ(Types(dialog), c.types);
    }
}

TEST(FileDialog, TheDefaultExtensionIsAddedWhenTheFileNameHasNoDot)
{
    struct Case {
        const char* extension;
        const char* chosen;
        const char* result;
    };
    // Only a dot after the last slash counts: the one in "my.presets/Bass" does not stop the
    // extension, the one in ".hidden" does. An empty extension adds nothing, not even a dot.
    const Case cases[] = {
        {"preset", "/home/u/Bass", "/home/u/Bass.preset"},
        {"preset", "/home/u/Bass.fxp", "/home/u/Bass.fxp"},
        {"preset", "/home/u/my.presets/Bass", "/home/u/my.presets/Bass.preset"},
        {"preset", "/home/u/.hidden", "/home/u/.hidden"},
        {"", "/home/u/Bass", "/home/u/Bass"},
    };
    CPanelScript script;
    const char* chosen = nullptr;
    // The variable is captured by reference, so this one function answers each case with the path
    // set in the loop.
    script.onFile = [&](CFilePanel& panel) { panel.Choose(chosen); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        chosen = c.chosen;
        CFileSaveDialog dialog;
        dialog.SetDefaultExtension(c.extension);
        char* path = nullptr;
        ASSERT_TRUE(dialog.Run(nullptr, &path));
        ASSERT_NE(path, nullptr);
        EXPECT_STREQ(path, c.result);
        // Run hands over an array that the caller frees with delete[].
        delete[] path;
    }
    DrainLoop();
}

TEST(FileDialog, PanelsStartInTheDefaultFolderWithTheDefaultFile)
{
    struct Case {
        const char* folder;
        const char* path;
        const char* seenFolder;
        const char* seenFile;
    };
    // A folder within the path wins over the default folder and keeps its slash; a bare name falls
    // back to the default folder. That folder is tidied first: "/data//x/../presets/" becomes
    // "/data/presets". Null settings give empty strings.
    const Case cases[] = {
        {"/data/presets", "/home/u/Bass.preset", "/home/u/", "Bass.preset"},
        {"/data/presets", "Bass.preset", "/data/presets", "Bass.preset"},
        {nullptr, "Bass.preset", "", "Bass.preset"},
        {"/data//x/../presets/", nullptr, "/data/presets", ""},
        {nullptr, nullptr, "", ""},
    };
    CPanelScript script;
    script.onFile = [](CFilePanel& panel) { panel.Cancel(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "(null)");
        CFileOpenDialog dialog;
        dialog.SetDefaultFolder(c.folder);
        dialog.SetDefaultPath(c.path);
        // Marks that no case expects, so a panel that never ran cannot pass with empty strings or
        // with the values of the case before.
        script.seenFolder = "?";
        script.seenFile = "?";
        char* path = nullptr;
        EXPECT_FALSE(dialog.Run(nullptr, &path));
        EXPECT_EQ(script.seenFolder, c.seenFolder);
        EXPECT_EQ(script.seenFile, c.seenFile);
    }
    DrainLoop();
}

TEST(FileDialog, EachPanelGetsItsSettings)
{
    CPanelScript script;
    std::vector<std::string> seenTypes;
    bool allTypes = false;
    // Starts as the opposite of what the first dialog should give, as does the save flag below, so
    // the checks fail if the script never ran.
    bool packagesAsFolders = true;
    bool savePanel = false;
    script.onFile = [&](CFilePanel& panel) {
        seenTypes.clear();
        for (const Core::CCharString& type : panel.GetAllowedFileTypes())
            seenTypes.emplace_back(type.GetString());
        allTypes = panel.AllowsAllFileTypes();
        packagesAsFolders = panel.GetTreatsFilePackagesAsDirectories();
        savePanel = panel.IsSavePanel();
        panel.Choose("/tmp/a.preset");
    };
    CFileSaveDialog save;
    save.SetTitle("Save Preset");
    save.SetFileTypes(nullptr, "*.preset;*.fxp");
    // Reaches the panel as the setting for file packages; the second dialog leaves it alone and
    // gets true.
    save.SetOpenBundles(false);
    char* path = nullptr;
    ASSERT_TRUE(save.Run(nullptr, &path));
    delete[] path;
    EXPECT_EQ(script.seenTitle, "Save Preset");
    EXPECT_EQ(seenTypes, (std::vector<std::string>{"preset", "fxp"}));
    EXPECT_FALSE(allTypes);
    EXPECT_FALSE(packagesAsFolders);
    EXPECT_TRUE(savePanel);

    CFileOpenDialog open;
    open.SetFileTypes(nullptr, "*.*");
    ASSERT_TRUE(open.Run(nullptr, &path));
    delete[] path;
    EXPECT_TRUE(allTypes);
    EXPECT_TRUE(packagesAsFolders);
    EXPECT_FALSE(savePanel);
    DrainLoop();
}

TEST(FileDialog, CancelledAndClosedPanelsLeaveNoPath)
{
    CPanelScript script;
    // Three ways for a panel to end without a choice, and the dialog must treat them alike.
    const std::function<void(CFilePanel&)> answers[] = {
        [](CFilePanel& panel) { panel.Cancel(); },
        [](CFilePanel& panel) { panel.Close(); },
        [](CFilePanel& panel) { panel.Destroy(); },
    };
    for (const auto& answer : answers) {
        script.onFile = answer;
        CFileOpenDialog dialog;
        // The path starts out non-null to show that Run clears it. The old array is not freed by
        // Run, so a second pointer keeps it for the delete below.
        char* path = new char[2]{'x', 0};
        char* callerPath = path;
        EXPECT_FALSE(dialog.Run(nullptr, &path));
        EXPECT_EQ(path, nullptr);
        delete[] callerPath;
    }
    DrainLoop();
}

TEST(FileDialog, APersonTypesANameOrAPathIntoThePanel)
{
    struct Case {
        const char* typed;
        const char* result;
    };
    // A plain name is put into the default folder, "../Pad" is resolved against it, and an
    // absolute path replaces it. The extension is added only where the name itself has no dot, so
    // the dots of "../" do not count.
    const Case cases[] = {
        {"Bass", "/home/u/presets/Bass.preset"},
        {"Lead.fxp", "/home/u/presets/Lead.fxp"},
        {"../Pad", "/home/u/Pad.preset"},
        {"/tmp/Keys", "/tmp/Keys.preset"},
    };
    CPanelScript script;
    const char* typed = nullptr;
    bool pictured = false;
    script.onFile = [&](CFilePanel& panel) {
        // The default name stands in the box without the extension, which is added only to the
        // chosen path.
        EXPECT_STREQ(panel.GetNameValue().GetValue(), "Untitled");
        // Emptied first, so the strokes do not mix with the name already there.
        panel.GetNameValue().SetValue("");
        TypeAndReturn(panel, typed);
        if (!pictured) {
            pictured = true;
            // Return has already given the answer, so the text put back here serves the picture
            // only. One picture is enough for all cases.
            panel.GetNameValue().SetValue(typed);
            panel.UpdateNow();
            EXPECT_TRUE(TestSupport::WriteWindowPNG(panel, "file-save-panel.png"));
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typed = c.typed;
        CFileSaveDialog dialog;
        dialog.SetTitle("Save Preset");
        dialog.SetDefaultFolder("/home/u/presets");
        dialog.SetDefaultPath("Untitled");
        dialog.SetDefaultExtension("preset");
        char* path = nullptr;
        ASSERT_TRUE(dialog.Run(nullptr, &path));
        EXPECT_STREQ(path, c.result);
        delete[] path;
    }

    // An empty name chooses nothing; Cancel answers.
    script.onFile = [](CFilePanel& panel) {
        panel.GetNameValue().SetValue("");
        panel.GetChooseButton().Click();
        // Choosing with an empty name must leave the panel open, which is why the Cancel after it
        // is needed to end the run.
        EXPECT_TRUE(panel.IsRunning());
        panel.GetCancelButton().Click();
    };
    CFileOpenDialog open;
    char* path = nullptr;
    EXPECT_FALSE(open.Run(nullptr, &path));
    EXPECT_EQ(path, nullptr);
    DrainLoop();
}

TEST(FolderDialog, AnswersTheChosenFolderOrLeavesThePath)
{
    CPanelScript script;
    bool folders = false;
    // Starts as the opposite of the expected value, like the flag above it, so the checks also
    // show that the script ran.
    bool files = true;
    script.onFile = [&](CFilePanel& panel) {
        folders = panel.GetCanChooseDirectories();
        files = panel.GetCanChooseFiles();
        panel.Choose("/home/u/Presets");
    };
    CFolderSelectDialog dialog;
    dialog.SetDefaultFolder("/home/u/./Music/");
    char* path = nullptr;
    ASSERT_TRUE(dialog.Run(nullptr, &path));
    EXPECT_STREQ(path, "/home/u/Presets");
    // The "./" and the closing slash are removed from the default folder before the panel sees it.
    EXPECT_EQ(script.seenFolder, "/home/u/Music");
    EXPECT_TRUE(folders);
    EXPECT_FALSE(files);
    delete[] path;

    script.onFile = [](CFilePanel& panel) { panel.Cancel(); };
    // Unlike the file dialogs, a cancelled folder dialog leaves the caller's pointer as it was.
    // The array is on the stack, so it must not be deleted, and the check compares addresses and
    // not texts.
    char kept[] = "kept";
    path = kept;
    EXPECT_FALSE(dialog.Run(nullptr, &path));
    EXPECT_EQ(path, kept);
    DrainLoop();
}

TEST(ColorDialog, ReportsEachChangeAndTheFinalColourOnceMore)
{
    const Core::CColor red{255, 0, 0};
    const Core::CColor green{0, 255, 0};
    const Core::CColor blue{0, 0, 255};
    CPanelScript script;
    Core::CColor startColor;
    bool continuous = false;
    // The starting colour is read before the two changes, or it would be lost.
    script.onColor = [&](CColorPanel& panel) {
        startColor = panel.GetColor();
        continuous = panel.IsContinuous();
        panel.SetColor(green);
        panel.SetColor(blue);
        panel.Close();
    };
    CColorDialog dialog;
    dialog.SetInitialColor(&red);
    CColorLog log;
    EXPECT_TRUE(dialog.Run(nullptr, &log));
    EXPECT_EQ(GUI::PackColor(startColor), GUI::PackColor(red));
    EXPECT_TRUE(continuous);
    // Two changes and the end of the run make three reports: green, blue and blue again.
    ASSERT_EQ(log.colors.size(), 3u);
    EXPECT_EQ(GUI::PackColor(log.colors[0]), GUI::PackColor(green));
    EXPECT_EQ(GUI::PackColor(log.colors[1]), GUI::PackColor(blue));
    EXPECT_EQ(GUI::PackColor(log.colors[2]), GUI::PackColor(blue));

    // Without an initial colour and with Escape: only the panel's colour, once.
    dialog.SetInitialColor(nullptr);
    script.onColor = [](CColorPanel& panel) { panel.Destroy(); };
    log.colors.clear();
    EXPECT_TRUE(dialog.Run(nullptr, &log));
    // The panel was destroyed without a change, yet the run still succeeds and reports its colour,
    // white when none was given.
    ASSERT_EQ(log.colors.size(), 1u);
    EXPECT_EQ(GUI::PackColor(log.colors[0]), GUI::PackColor(Core::CColor{255, 255, 255}));
    DrainLoop();
}

TEST(ColorDialog, APersonTypesAColourAndClosesThePanel)
{
    CPanelScript script;
    script.onColor = [](CColorPanel& panel) {
        EXPECT_STREQ(panel.GetHexValue().GetValue(), "#0000FF");
        // The first text is valid without its "#"; "zz" is not hexadecimal and "#12345" is one
        // digit short, so both are refused.
        for (const char* typed : {"00ff80", "zz", "#12345"}) {
            // Emptied so that the strokes do not add to the old text; the count of reports below
            // shows that this is not itself taken for a colour.
            panel.GetHexValue().SetValue("");
            TypeAndReturn(panel, typed);
        }
        // After the two refused texts the box shows the last valid colour again, in capitals and
        // with the "#".
        EXPECT_STREQ(panel.GetHexValue().GetValue(), "#00FF80");
        EXPECT_EQ(GUI::PackColor(panel.GetSwatch().GetColor()), GUI::PackColor(Core::CColor{0, 255, 128}));
        panel.UpdateNow();
        EXPECT_TRUE(TestSupport::WriteWindowPNG(panel, "color-panel.png"));
        panel.GetCloseButton().Click();
    };
    const Core::CColor blue{0, 0, 255};
    CColorDialog dialog;
    dialog.SetInitialColor(&blue);
    CColorLog log;
    EXPECT_TRUE(dialog.Run(nullptr, &log));
    // One report for the accepted text and one for the close; the refused texts report nothing.
    ASSERT_EQ(log.colors.size(), 2u);
    EXPECT_EQ(GUI::PackColor(log.colors[0]), GUI::PackColor(Core::CColor{0, 255, 128}));
    EXPECT_EQ(GUI::PackColor(log.colors[1]), GUI::PackColor(Core::CColor{0, 255, 128}));
    DrainLoop();
}

TEST(ColorDialog, TypedColoursAreReadStrictly)
{
    struct Case {
        const char* text;
        bool valid;
        uint32_t packed;
    };
    // Exactly six hexadecimal digits are accepted, in either case, with at most one "#" before
    // them. The packed form has red in the lowest byte, so FF, 80, 00 becomes 0x0080FF.
    const Case cases[] = {
        {"#FF8000", true, 0x0080FF}, {"ff8000", true, 0x0080FF}, {"#ff800", false, 0},
        {"#FF80001", false, 0},      {"#GG0000", false, 0},      {"", false, 0},
        {nullptr, false, 0},         {"##FF8000", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        Core::CColor color;
        EXPECT_EQ(ParseHexColor(c.text, color), c.valid);
        // The packed value of a refused text is only a filler, so it is not compared.
        if (c.valid) {
            EXPECT_EQ(GUI::PackColor(color), c.packed);
        }
    }
}

// The panel's list shows the folder's sub-folders and the files of the allowed types (hidden
// entries left out, every file under "All Files"); a second click on a folder enters it, and a
// second click on a file chooses it.
TEST(FileDialog, APersonBrowsesTheFoldersAndChoosesAFileWithTwoClicks)
{
    TestSupport::CTempFolder folder;
    folder.WriteFile("a.preset", "x");
    folder.WriteFile("b.txt", "x");
    // Its extension is an allowed one, so only the rule for hidden entries can keep it out of the
    // list.
    folder.WriteFile(".hidden.preset", "x");
    folder.WriteFile("Sub/x.preset", "x");
    CPanelScript script;
    std::vector<std::string> first;
    std::vector<std::string> filters;
    std::vector<std::string> inSub;
    std::vector<std::string> all;
    script.onFile = [&](CFilePanel& panel) {
        // Copies the names at each call, because the list's entries change with the filter and the
        // folder.
        auto names = [&] {
            std::vector<std::string> shown;
            for (const CFileBrowserList::SEntry& entry : panel.GetList().GetEntries())
                shown.push_back(entry.name);
            return shown;
        };
        first = names();
        GUI::Native::CNativeMenu* filterMenu = panel.GetFilterList().GetNativeMenu();
        // Without a menu the list of filters stays empty, and the comparison after the run fails
        // in place of a crash here.
        for (int i = 0; filterMenu != nullptr && i < filterMenu->GetItemCount(); ++i)
            filters.push_back(filterMenu->GetItem(i)->title);
        // "All Files", as a person chooses it in the filter's list, shows the text file too.
        if (filterMenu != nullptr)
            (void)filterMenu->ChooseItem(1);
        all = names();
        // Two clicks on "Sub", then two on its file, as a person makes them on the list's rows.
        auto* native = static_cast<GUI::Native::CNativeWindow*>(panel.GetNativeHandle());
        const double height = native->GetContentView()->GetFrame().height;
        auto clickRow = [&](int row) {
            // The list's place in the content, in the window's base coordinates (bottom-left).
            const Core::C2DPoint at = panel.GetList().GetPosition();
            const double x = at.x + 20;
            // The list counts rows from the top, the event from the bottom, so y is turned over.
            // Row 1 is hit 10 units below its upper edge, at kRowHeight + 10 from the list's top.
            const double y = height - 1.0 - (at.y + CFileBrowserList::kRowHeight * row + 10);
            for (const auto type : {GUI::Native::ENativeEventType::LeftMouseDown, GUI::Native::ENativeEventType::LeftMouseUp}) {
                GUI::Native::NativeEvent event;
                event.type = type;
                event.locationX = x;
                event.locationY = y;
                // Both clicks on a row carry a count of one, so the list itself has to notice the
                // second.
                event.clickCount = 1;
                (void)native->SendEvent(event);
            }
        };
        // Row 0 is "..", so row 1 is "Sub": the first click marks it and the second enters it.
        clickRow(1);
        clickRow(1);
        inSub = names();
        // Inside the sub-folder, row 0 is ".." again and row 1 is "x.preset".
        clickRow(1);
        clickRow(1);
        // If the clicks chose nothing, this ends the run, and the check on its result fails.
        if (panel.IsRunning())
            panel.Cancel();
    };
    CFileOpenDialog dialog;
    dialog.SetDefaultPath(folder.Sub("a.preset").c_str());
    dialog.SetFileTypes("Presets Files (*.preset)", "*.preset");
    char* path = nullptr;
    ASSERT_TRUE(dialog.Run(nullptr, &path));
    EXPECT_EQ(first, (std::vector<std::string>{"..", "Sub", "a.preset"}));
    EXPECT_EQ(filters, (std::vector<std::string>{"*.preset", "All Files"}));
    EXPECT_EQ(all, (std::vector<std::string>{"..", "Sub", "a.preset", "b.txt"}));
    EXPECT_EQ(inSub, (std::vector<std::string>{"..", "x.preset"}));
    EXPECT_STREQ(path, folder.Sub("Sub/x.preset").c_str());
    delete[] path;
    DrainLoop();
}

// On a desktop (the X11 back end) the desktop's own chooser runs where one is in PATH: zenity here,
// a stand-in that notes its arguments and answers as a person would; its path is the dialog's
// answer (with the default extension added), and its cancel cancels.
TEST(FileDialog, OnADesktopTheDesktopsOwnChooserAnswers)
{
    TestSupport::CXvfbServer server;
    if (!server.Start())
        GTEST_SKIP() << server.GetFailure();
    GUI::Native::CX11Backend backend;
    ASSERT_TRUE(backend.Open(server.GetDisplayName().c_str()));
    // Declared after the back end and the server, so it is destroyed before them.
    GUI::Native::CBackendWindows windows(backend, GUI::Native::CNativeLoop::Main());
    TestSupport::CTempFolder bin;
    const std::string log = bin.Sub("asked.txt");
    const struct {
        const char* answer;
        int status;
        bool chosen;
        const char* path;
    } cases[] = {
        {"/home/u/Presets/Mine", 0, true, "/home/u/Presets/Mine.preset"},
        {"", 1, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // "$@" in quotes keeps an argument with spaces whole, so "--title=Save Preset As" is a
        // single line of the log. The script is written anew for each case because the answer and
        // the status are part of its text.
        bin.WriteFile("zenity", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" + log + "'; done\necho '" + c.answer +
                                    "'\nexit " + std::to_string(c.status) + "\n");
        // A search through PATH runs only files with the execute permission.
        ASSERT_EQ(::chmod(bin.Sub("zenity").c_str(), 0755), 0);
        // The temporary folder comes first, so its zenity is found ahead of an installed one.
        const TestSupport::CScopedEnvironment path("PATH", (bin.GetPath() + ":/bin:/usr/bin").c_str());
        // The script appends to the log, so the lines of the case before must go. Removing a file
        // that does not exist, as in the first case, is no error.
        std::filesystem::remove(log);
        CFileSaveDialog dialog;
        dialog.SetTitle("Save Preset As");
        dialog.SetDefaultPath("/home/u/Presets/Default Settings");
        dialog.SetFileTypes("Presets Files (*.preset)", "*.preset");
        dialog.SetDefaultExtension("preset");
        char* chosen = nullptr;
        EXPECT_EQ(dialog.Run(nullptr, &chosen), c.chosen);
        if (c.path != nullptr) {
            EXPECT_STREQ(chosen, c.path);
        } else {
            EXPECT_EQ(chosen, nullptr);
        }
        // Null in the cancelled case, which delete[] accepts.
        delete[] chosen;
        // The same for both cases, since the arguments are noted before the answer is given. The
        // label and the pattern are joined with " | ", and "All Files" is added without being
        // asked for.
        EXPECT_EQ(TestSupport::CTempFolder::ReadFile(log),
                  "--file-selection\n--title=Save Preset As\n--save\n--confirm-overwrite\n"
                  "--filename=/home/u/Presets/Default Settings\n--file-filter=Presets Files (*.preset) | *.preset\n"
                  "--file-filter=All Files | *\n");
    }
}
