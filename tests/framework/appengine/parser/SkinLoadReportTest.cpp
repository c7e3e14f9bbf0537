// The load report: the box's texts and cut-off, the file's lines, the success line, the names of a
// string source, and where the report file may be written.
#include "framework/appengine/parser/SkinLoadReport.h"

#include "framework/gui/native/MessageBox.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::AppEngine;
using ::testing::EndsWith;
using ::testing::StartsWith;

namespace {

// The texts run from m0 to m(count - 1), so the number in an expected line tells which entry it
// was: with 150 entries the last is m149.
void LogMany(CoreUtilities::CMemMessageLog& log, int32_t type, int count)
{
    for (int i = 0; i < count; ++i)
        log.Log(type, ("m" + std::to_string(i)).c_str(), 0);
}

// Counts line breaks, not lines: a text whose last line has no break counts one less than the
// lines it shows.
int CountLines(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST(SkinLoadReport, TheBoxListsAHundredLinesAndTheCutOffWhileTheFileListsEverything)
{
    TestSupport::CTempFolder folder;
    CoreUtilities::CMemMessageLog log;
    LogMany(log, 0, 150);
    const SSkinLoadReportBox box = ComposeSkinLoadReport(log, true, false, folder.Sub("my.xml").c_str());
    EXPECT_TRUE(box.shown);
    EXPECT_EQ(box.style, GUI::kMessageBoxError);
    EXPECT_EQ(box.messageText, "VSML Loading Error");
    EXPECT_THAT(box.informativeText, StartsWith("There were errors while loading my.xml:\n- error: m0\n- error: m1\n"));
    EXPECT_THAT(box.informativeText, EndsWith("\n- error: m99\nToo many messages emitted, stopping now."));
    // The box holds the heading, 100 entries and the cut-off line. That is 102 lines but 101
    // breaks, because the last line has none.
    EXPECT_EQ(CountLines(box.informativeText), 101);

    // The test makes no logs folder itself, so this also shows that the writer creates the missing
    // folder on the way to the file.
    WriteSkinLoadReport(log, folder.Sub("logs/report.txt").c_str(), true, false, folder.Sub("my.xml").c_str());
    const std::string file = TestSupport::CTempFolder::ReadFile(folder.Sub("logs/report.txt"));
    EXPECT_THAT(file, StartsWith("There were errors while loading my.xml:\nm0\nm1\n"));
    EXPECT_THAT(file, EndsWith("\nm149\n"));
    // In the file every line ends with a break: one heading and 150 entries give 151. Entries
    // carry no "- error: " prefix here, unlike in the box.
    EXPECT_EQ(CountLines(file), 151);
    struct stat status {};
    ASSERT_EQ(stat(folder.Sub("logs/report.txt").c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions: the owner may read and write,
    // everyone else may only read.
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

// A load that logged half a million warnings wrote them all: the file stops after 1,000 entries,
// with a line saying how many were left out, and still ends with the last entry: the load's
// outcome (the error that failed it, or the success line of a large skin).
TEST(SkinLoadReport, TheFileListsAThousandEntriesCountsTheRestAndKeepsTheLastOne)
{
    // A lastType of -1 means that no error is logged after the many entries; the load then counts
    // as successful and the writer supplies the closing line itself.
    struct Case {
        const char* name;
        int32_t manyType;
        int32_t lastType;
        const char* end;
    };
    // The limit of 1,000 includes the closing entry, so m0 to m998 (999 entries) come before the
    // count. Errors: 1500 + 2 logged, less 1000 written, leaves 502. Success: 1500 + the success
    // line, less 1000, leaves 501.
    const Case cases[] = {
        {"errors", 1, 0, "\nm998\n502 more messages were left out of this report.\nthe last error\n"},
        {"success", 2, -1, "\nm998\n501 more messages were left out of this report.\nSkin loading successful\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::CTempFolder folder;
        CoreUtilities::CMemMessageLog log;
        LogMany(log, c.manyType, 1500);
        if (c.lastType >= 0) {
            // Two errors are logged so that the first must fall among the entries left out, while
            // the last one is still written.
            log.Log(c.lastType, "an error", 0);
            log.Log(c.lastType, "the last error", 0);
        }
        WriteSkinLoadReport(log, folder.Sub("report.txt").c_str(), true, true, folder.Sub("my.xml").c_str());
        const std::string file = TestSupport::CTempFolder::ReadFile(folder.Sub("report.txt"));
        EXPECT_THAT(file, StartsWith(c.lastType >= 0 ? "There were errors while loading my.xml:\nm0\nm1\n" : "m0\nm1\n"));
        EXPECT_THAT(file, EndsWith(c.end));
        // With errors the file has a heading, 999 entries, the count and the last entry, 1002
        // lines. A successful load has no heading, hence 1001.
        EXPECT_EQ(CountLines(file), c.lastType >= 0 ? 1002 : 1001);
    }
}

TEST(SkinLoadReport, AnEntryAfterTheHundredthListedLineStillGivesTheCutOff)
{
    CoreUtilities::CMemMessageLog log;
    // Exactly 100 errors fill the box, so the cut-off line can only come from the warning logged
    // after them. It appears although both flags are false and the warning itself would not be
    // listed.
    LogMany(log, 0, 100);
    log.Log(1, "hidden warning", 0);
    const SSkinLoadReportBox box = ComposeSkinLoadReport(log, false, false, nullptr);
    EXPECT_THAT(box.informativeText, EndsWith("\n- error: m99\nToo many messages emitted, stopping now."));
    EXPECT_THAT(box.informativeText, ::testing::Not(::testing::HasSubstr("hidden")));
}

TEST(SkinLoadReport, WarningsAndInformation)
{
    CoreUtilities::CMemMessageLog log;
    log.Log(1, "w", 0);
    log.Log(2, "i", 0);
    // Warnings only, both flags off: nothing is shown and the success line is logged.
    TestSupport::CRecordingMessageBoxes boxes;
    // Warnings do not make the load a failure: the call appends the success line as the third
    // entry, at index 2.
    ShowSkinLoadReport(log, nullptr, false, false, nullptr);
    ASSERT_EQ(log.CountMessages(), 3);
    EXPECT_STREQ(log.GetMessageText(2), "Skin loading successful");
    EXPECT_TRUE(boxes.GetBoxes().empty());

    // The call above added its success line to this log, so the log has to be emptied before the
    // next texts are compared.
    log.Clear();
    log.Log(1, "w", 0);
    log.Log(2, "i", 0);
    // With a warning and an information entry together, the warning decides title and style, each
    // entry gets its own prefix, and no success line is added. The path is cut down to its file
    // name.
    SSkinLoadReportBox box = ComposeSkinLoadReport(log, true, true, "/skins/a.xml");
    EXPECT_EQ(box.messageText, "VSML Warning");
    EXPECT_EQ(box.style, GUI::kMessageBoxWarning);
    EXPECT_EQ(box.informativeText, "There were warnings while loading a.xml:\n- warning: w\n- info: i");

    log.Clear();
    log.Log(2, "i", 0);
    // With information alone the entries lose the "info: " prefix, and the success line closes the
    // list.
    box = ComposeSkinLoadReport(log, true, true, nullptr);
    EXPECT_EQ(box.messageText, "VSML Info");
    EXPECT_EQ(box.style, GUI::kMessageBoxInfo);
    EXPECT_EQ(box.informativeText, "Information logged while loading the skin:\n- i\n- Skin loading successful");
}

TEST(SkinLoadReport, AStringSourceIsTheSkinInTheBoxAndTheVsmlFileInTheFile)
{
    TestSupport::CTempFolder folder;
    CoreUtilities::CMemMessageLog log;
    log.Log(0, "e", 0);
    EXPECT_THAT(ComposeSkinLoadReport(log, true, true, nullptr).informativeText,
                StartsWith("There were errors while loading the skin:"));
    // Without a skin folder only the user's logs folder takes the report.
    const std::string state = folder.Sub("state");
    // Pointing the state folder into the temporary folder keeps the report out of the real user's
    // logs. The variable has to be set before GetUserLogsFolder and the writer are called, as both
    // depend on it.
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    ASSERT_EQ(GetUserLogsFolder(), state + "/lumbra/logs");
    WriteSkinLoadReport(log, (state + "/lumbra/logs/r.txt").c_str(), true, true, nullptr);
    // Removed again so that later tests in the same process do not write into a temporary folder
    // that is gone by then.
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(TestSupport::CTempFolder::ReadFile(state + "/lumbra/logs/r.txt"),
              "There were errors while loading the VSML file:\ne\n");
}

TEST(SkinLoadReport, TheReportFileStaysInsideTheSkinFolderOrTheLogsFolder)
{
    TestSupport::CTempFolder folder;
    TestSupport::CTempFolder outside;
    folder.MakeFolder("skin");
    // The link lies inside the skin folder but leads to the other temporary folder, so a path
    // through it looks allowed by its text and is refused only once the link is resolved.
    ASSERT_EQ(symlink(outside.GetPath().c_str(), folder.Sub("skin/out").c_str()), 0);
    const std::string skin = folder.Sub("skin/skin.xml");
    // A relative path is taken from the skin file's folder, not from the working directory.
    // Climbing out with "..", going through the link, naming a folder elsewhere and giving an
    // empty path are all refused.
    const struct {
        std::string path;
        bool written;
    } cases[] = {
        {folder.Sub("skin/report.txt"), true},      {"relative/report.txt", true},
        {outside.Sub("report.txt"), false},         {folder.Sub("skin/../report.txt"), false},
        {folder.Sub("skin/out/report.txt"), false}, {"", false},
    };
    for (const auto& c : cases) {
        CoreUtilities::CMemMessageLog log;
        log.Log(0, "e", 0);
        WriteSkinLoadReport(log, c.path.c_str(), true, true, skin.c_str());
        // A refusal is logged as one warning, type 1. The entry logged above has type 0, so it
        // does not disturb this count.
        EXPECT_EQ(log.CountMessages(1), c.written ? 0 : 1) << c.path;
    }
    EXPECT_TRUE(access(folder.Sub("skin/report.txt").c_str(), F_OK) == 0);
    EXPECT_TRUE(access(folder.Sub("skin/relative/report.txt").c_str(), F_OK) == 0);
    // The direct path and the one through the link name this same file, so one check covers both
    // refused cases. The next line covers "skin/..", which leads to the parent folder.
    EXPECT_FALSE(access(outside.Sub("report.txt").c_str(), F_OK) == 0);
    EXPECT_FALSE(access(folder.Sub("report.txt").c_str(), F_OK) == 0);
}

TEST(SkinLoadReport, ShowsTheComposedBoxWithItsTextsAndStyle)
{
    const struct {
        int32_t type;
        const char* skinPath;
        const char* informativeText;
        const char* messageText;
        int style;
    } cases[] = {
        {0, "/skins/a.xml", "There were errors while loading a.xml:\n- error: x", "VSML Loading Error", GUI::kMessageBoxError},
        {1, nullptr, "There were warnings while loading the skin:\n- warning: x", "VSML Warning", GUI::kMessageBoxWarning},
        {2, nullptr, "Information logged while loading the skin:\n- x\n- Skin loading successful", "VSML Info",
         GUI::kMessageBoxInfo},
    };
    // Recorder and log are new for each case, so the single box expected below can only come from
    // that case's own call.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.messageText);
        TestSupport::CRecordingMessageBoxes boxes;
        CoreUtilities::CMemMessageLog log;
        log.Log(c.type, "x", 0);
        ShowSkinLoadReport(log, nullptr, true, true, c.skinPath);
        ASSERT_EQ(boxes.GetBoxes().size(), 1u);
        EXPECT_EQ(boxes.GetBoxes()[0].informativeText, c.informativeText);
        EXPECT_EQ(boxes.GetBoxes()[0].messageText, c.messageText);
        EXPECT_EQ(boxes.GetBoxes()[0].style, c.style);
    }
}
