/*
 * Runs the open-URL, open-directory and remove-directory actions on a temporary folder and checks
 * what reaches the desktop or the disk. Each action gets its attributes, is connected to the
 * fixture's model and is then executed. A recording opener stands in for the desktop, and recorded
 * message boxes give a preset answer to the removal question. The folder holds a root tree and an
 * outside tree, so paths that leave the root are tried on files that exist.
 */
#include <gtest/gtest.h>

#include "framework/appengine/actions/COpenDirectoryAction.h"
#include "framework/appengine/actions/COpenURLAction.h"
#include "framework/appengine/actions/CRemoveDirectoryAction.h"
#include "framework/core/system/Paths.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/SCustomActionFixture.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"

namespace Vesk::AppEngine::GUIActions {
namespace {

using Strings = std::vector<std::string>;
using Testing::SCustomActionFixture;

// Both methods append to one list, so a single comparison proves the targets, their order and that
// nothing else was opened.
class CRecordingOpener : public IDesktopOpener {
public:
    bool Open(const char* target, const char* application) override
    {
        // A null application is written as "(none)" to keep it apart from an empty one: with no
        // application set, the URL action passes an empty string and the directory action passes
        // null.
        calls.push_back(std::string("open ") + target + "|" + (application != nullptr ? application : "(none)"));
        return true;
    }
    bool Reveal(const char* path) override
    {
        calls.push_back(std::string("reveal ") + path);
        return true;
    }
    Strings calls;
};

struct SOpenFixture : SCustomActionFixture {
    SOpenFixture()
    {
        folder.WriteFile("root/doc.txt", "x");
        folder.WriteFile("root/Full/a.wav", "x");
        folder.MakeFolder("root/Empty");
        folder.WriteFile("outside/keep.txt", "x");
        url = &PublishString("url");
        (void)PublishString("app", "xterm");
    }
    void OpenUrl(std::initializer_list<std::pair<const char*, std::string>> pairs)
    {
        COpenURLAction action(Attributes(pairs), opener);
        EXPECT_TRUE(Connect(action));
        action.Execute();
    }
    // The answer is a button index in the order the box shows them: 0 is Yes, 1 is No.
    void RemoveWithAnswer(int answer, std::initializer_list<std::pair<const char*, std::string>> pairs)
    {
        TestSupport::CRecordingMessageBoxes answering(answer);
        CRemoveDirectoryAction action(Attributes(pairs));
        EXPECT_TRUE(Connect(action));
        action.Execute();
        // Replaces the boxes of the previous call, so a test has to read them before it removes
        // again.
        boxes = answering.GetBoxes();
    }
    bool Exists(const char* relative) const { return System::PathExists(folder.Sub(relative).c_str()); }

    TestSupport::CTempFolder folder;
    CRecordingOpener opener;
    // Kept so that a test can give the published string another value after the fixture is built.
    DataModel::Objects::CCaptureString* url;
    std::vector<TestSupport::CRecordingMessageBoxes::SBox> boxes;
};

TEST(COpenURLActionTest, OpensWebAndMailUrlsAndPathsInsideTheRootsOnly)
{
    SOpenFixture f;
    f.OpenUrl({{"url", "https://example.com/skins"}});
    f.OpenUrl({{"url", "mailto:someone@example.com"}});
    // A file URL and an absolute path are refused without a root, and the file URL also with one,
    // because /bin/sh lies outside it.
    f.OpenUrl({{"url", "file:///bin/sh"}});
    f.OpenUrl({{"url", "/bin/sh"}});
    f.OpenUrl({{"url", "file:///bin/sh"}, {"root_path", f.folder.Sub("root")}});
    f.OpenUrl({{"url", "doc.txt"}, {"root_path", f.folder.Sub("root")}});
    f.OpenUrl({{"url", "../outside/keep.txt"}, {"root_path", f.folder.Sub("root")}});
    f.url->SetValue("ftp://example.com/");
    // The string's ftp URL takes the place of the url attribute and is refused; there is no fall
    // back to the https address, so three calls remain.
    f.OpenUrl({{"url_string_id", "url"}, {"url", "https://example.com/"}});
    EXPECT_EQ(f.opener.calls, (Strings{"open https://example.com/skins|", "open mailto:someone@example.com|",
                                       "open " + f.folder.Sub("root/doc.txt") + "|"}));
}

TEST(COpenURLActionTest, TheApplicationComesFromTheElementOnlyNeverFromAString)
{
    SOpenFixture f;
    // The string "app" holds "xterm", yet the recorded application stays empty.
    f.OpenUrl({{"url", "https://example.com/"}, {"application_string_id", "app"}});
    // An application without a URL is still opened, with an empty target; with neither of them, as
    // in the next call, the opener is not reached.
    f.OpenUrl({{"application", "Finder"}});
    f.OpenUrl({{"application_string_id", "app"}});
    EXPECT_EQ(f.opener.calls, (Strings{"open https://example.com/|", "open |Finder"}));
}

TEST(COpenURLActionTest, ConnectReportsButAlwaysSucceeds)
{
    SOpenFixture f;
    COpenURLAction action(SCustomActionFixture::Attributes({{"url_string_id", "missing"}, {"root_path_index_param_id", "url"}}),
                          f.opener);
    // Both identifiers fail, one missing and one a string where a parameter is needed, but each
    // only adds an error.
    EXPECT_TRUE(f.Connect(action));
    EXPECT_EQ(f.Errors(), (Strings{"missing: Unknown identifier (object does not exist).",
                                   "url: Unknown parameter identifier (wrong object type)."}));
}

TEST(COpenDirectoryActionTest, AFolderIsOpenedAndAFileRevealed)
{
    SOpenFixture f;
    for (const char* target : {"Full", "doc.txt"}) {
        COpenDirectoryAction action(SCustomActionFixture::Attributes({{"url", target}, {"root_path", f.folder.Sub("root")}}),
                                    f.opener);
        EXPECT_TRUE(f.Connect(action));
        action.Execute();
    }
    EXPECT_EQ(f.opener.calls,
              (Strings{"open " + f.folder.Sub("root/Full") + "|(none)", "reveal " + f.folder.Sub("root/doc.txt")}));
}

TEST(CRemoveDirectoryActionTest, EveryRemovalIsConfirmedAndNoChangesNothing)
{
    SOpenFixture f;
    // The answer is No, so the file inside must survive although recursive is set.
    f.RemoveWithAnswer(1, {{"url", "Full"}, {"root_path", f.folder.Sub("root")}, {"recursive", "true"}});
    ASSERT_EQ(f.boxes.size(), 1u);
    EXPECT_EQ(f.boxes[0].messageText, "Confirm Directory Removal");
    EXPECT_EQ(f.boxes[0].informativeText,
              "Are you sure you want to permanently delete this directory?\n" + f.folder.Sub("root/Full"));
    EXPECT_EQ(f.boxes[0].buttonTitles, (Strings{"Yes", "No"}));
    EXPECT_EQ(f.boxes[0].style, GUI::kMessageBoxWarning);
    EXPECT_TRUE(f.Exists("root/Full/a.wav"));

    // The same action removes single files, and these are confirmed too.
    f.RemoveWithAnswer(1, {{"url", "doc.txt"}, {"root_path", f.folder.Sub("root")}});
    EXPECT_EQ(f.boxes.size(), 1u);
    EXPECT_TRUE(f.Exists("root/doc.txt"));
    f.RemoveWithAnswer(0, {{"url", "doc.txt"}, {"root_path", f.folder.Sub("root")}});
    EXPECT_FALSE(f.Exists("root/doc.txt"));
}

TEST(CRemoveDirectoryActionTest, AFullFolderNeedsRecursive)
{
    SOpenFixture f;
    f.RemoveWithAnswer(0, {{"url", "Full"}, {"root_path", f.folder.Sub("root")}});
    // The first box is the confirmation, the second the error that follows the failed removal.
    ASSERT_EQ(f.boxes.size(), 2u);
    EXPECT_EQ(f.boxes[1].messageText, "Directory Removal Error");
    EXPECT_EQ(f.boxes[1].informativeText, "Could not delete directory. Please check file system rights on this directory.");
    EXPECT_TRUE(f.Exists("root/Full/a.wav"));
    // "1" turns recursive on just as "true" does in the other tests.
    f.RemoveWithAnswer(0, {{"url", "Full"}, {"root_path", f.folder.Sub("root")}, {"recursive", "1"}});
    EXPECT_EQ(f.boxes.size(), 1u);
    EXPECT_FALSE(f.Exists("root/Full"));
    // An empty folder goes without recursive.
    f.RemoveWithAnswer(0, {{"url", "Empty"}, {"root_path", f.folder.Sub("root")}});
    EXPECT_FALSE(f.Exists("root/Empty"));
}

TEST(CRemoveDirectoryActionTest, NothingOutsideTheRootsIsTouchedOrAsked)
{
    // Every answer here is Yes, so a surviving file means that the path was refused, not that the
    // user declined. The paths tried are an absolute one from a string, one that climbs out with
    // "..", one without a root, and the root itself, which does not count as inside.
    SOpenFixture f;
    f.url->SetValue(f.folder.Sub("outside").c_str());
    f.RemoveWithAnswer(0, {{"url_string_id", "url"}, {"root_path", f.folder.Sub("root")}, {"recursive", "true"}});
    f.RemoveWithAnswer(0, {{"url", "../outside"}, {"root_path", f.folder.Sub("root")}, {"recursive", "true"}});
    f.RemoveWithAnswer(0, {{"url", f.folder.Sub("outside")}, {"recursive", "true"}});
    f.RemoveWithAnswer(0, {{"url", f.folder.Sub("root")}, {"root_path", f.folder.Sub("root")}, {"recursive", "true"}});
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_TRUE(f.Exists("outside/keep.txt"));
    EXPECT_TRUE(f.Exists("root/doc.txt"));
}

} // namespace
} // namespace Vesk::AppEngine::GUIActions
