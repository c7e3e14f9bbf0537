#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <string>

#include "framework/core/coreutilities/CFileMessageLog.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/core/system/Paths.h"
#include "tests/support/CTempFolder.h"

using Vesk::CoreUtilities::CFileMessageLog;
using Vesk::CoreUtilities::CMemMessageLog;
using Vesk::TestSupport::CTempFolder;

TEST(MessageLogs, MemoryLogCountsRemovesAndClears)
{
    CMemMessageLog log;
    EXPECT_EQ(log.CountMessages(), 0);
    log.Log(0, "first failure", 0);
    log.Log(1, "warning", UINT_MAX); // every level passes
    log.Log(0, "second failure", 7);
    log.Log(2, nullptr, 1);
    EXPECT_EQ(log.CountMessages(), 4);
    EXPECT_EQ(log.CountMessages(0), 2);
    EXPECT_EQ(log.CountMessages(2), 1);
    EXPECT_EQ(log.CountMessages(5), 0);

    log.RemoveMessages(0);
    EXPECT_EQ(log.CountMessages(), 2);
    EXPECT_EQ(log.CountMessages(0), 0);
    EXPECT_EQ(log.CountMessages(1), 1);
    log.Log(0, "again", 0);
    EXPECT_EQ(log.CountMessages(0), 1);

    log.Clear();
    EXPECT_EQ(log.CountMessages(), 0);
}

// A log whose information nobody reads keeps every entry in its place, only the information texts go.
TEST(MessageLogs, MemoryLogWithoutInformationTextsKeepsEveryEntryInPlace)
{
    CMemMessageLog log;
    EXPECT_TRUE(log.KeepsText(2));
    log.SetKeepsInformationText(false);
    EXPECT_FALSE(log.KeepsText(2));
    EXPECT_TRUE(log.KeepsText(0));
    EXPECT_TRUE(log.KeepsText(1));
    log.Log(2, "step", 0);
    log.Log(0, "failure", 0);
    log.Log(1, "warning", 0);
    log.Log(2, "another step", 0);
    ASSERT_EQ(log.CountMessages(), 4);
    EXPECT_EQ(log.CountMessages(2), 2);
    EXPECT_EQ(log.GetMessageType(0), 2);
    EXPECT_STREQ(log.GetMessageText(0), "");
    EXPECT_STREQ(log.GetMessageText(1), "failure");
    EXPECT_STREQ(log.GetMessageText(2), "warning");
    EXPECT_STREQ(log.GetMessageText(3), "");

    log.Clear(); // the next load keeps every text until it says otherwise
    EXPECT_TRUE(log.KeepsText(2));
    log.Log(2, "step", 0);
    EXPECT_STREQ(log.GetMessageText(0), "step");
}

TEST(MessageLogs, FileLogCreatesItsFolderAndWritesLines)
{
    CTempFolder tmp;
    const std::string path = tmp.Sub("logs/deep/scan.log");
    {
        CFileMessageLog log(path.c_str());
        EXPECT_FALSE(Vesk::System::PathExists(tmp.Sub("logs").c_str())); // nothing before the first message
        log.Log(0, "cannot load \"x.vst3\"", 0);
        EXPECT_TRUE(Vesk::System::IsDirectory(tmp.Sub("logs/deep").c_str()));
        // Without auto-flush the line waits in the stream's buffer.
        EXPECT_EQ(CTempFolder::ReadFile(path), "");
        log.Log(1, "", 0);
        log.Log(2, nullptr, 0);
        log.Log(7, "odd type", 0);
    }
    EXPECT_EQ(CTempFolder::ReadFile(path), "cannot load \"x.vst3\"\n\n\nodd type\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0022, 0u);

    // Each run overwrites the file; with auto-flush every line is there at once.
    CFileMessageLog again(path.c_str());
    again.SetAutoFlush(true);
    again.Log(0, "run 2", 0);
    EXPECT_EQ(CTempFolder::ReadFile(path), "run 2\n");
    again.Log(0, "%s %n", 0); // texts are written, never used as formats
    EXPECT_EQ(CTempFolder::ReadFile(path), "run 2\n%s %n\n");
}

TEST(MessageLogs, FileLogWithoutUsableFileKeepsWorking)
{
    CFileMessageLog noPath("");
    noPath.Log(0, "lost", 0);
    noPath.Log(1, "lost too", 0);

    CTempFolder tmp;
    tmp.WriteFile("blocker", "file, not folder");
    CFileMessageLog blocked(tmp.Sub("blocker/x.log").c_str());
    blocked.SetAutoFlush(true);
    blocked.Log(0, "lost", 0);
    EXPECT_EQ(CTempFolder::ReadFile(tmp.Sub("blocker")), "file, not folder");

    // The next message tries again: once the folder can be made, lines are written.
    CFileMessageLog later(tmp.Sub("later/x.log").c_str());
    later.SetAutoFlush(true);
    tmp.WriteFile("later", "in the way");
    later.Log(0, "lost", 0);
    ASSERT_EQ(std::remove(tmp.Sub("later").c_str()), 0);
    later.Log(0, "kept", 0);
    EXPECT_EQ(CTempFolder::ReadFile(tmp.Sub("later/x.log")), "kept\n");
}
