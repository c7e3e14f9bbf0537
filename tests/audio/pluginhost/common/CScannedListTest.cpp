#include "audio/pluginhost/common/CScannedList.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "audio/pluginhost/common/DescriptionNames.h"
#include "tests/support/CFullDisk.h"
#include "tests/support/CTempFolder.h"

namespace {

using namespace Vesk::Audio::PluginHost;
using Vesk::TestSupport::CTempFolder;

// The same list with LF line ends and as a tool writing CRLF leaves it: both read as written
// (every stamp still matches) and write back as lines of the list's own form.
TEST(CScannedListTest, ReadingSplitsAtTabsSkipsEmptyKeysAndKeepsTheFirstOfDuplicates)
{
    for (const std::string lineEnd : {"\n", "\r\n"}) {
        SCOPED_TRACE(lineEnd == "\n" ? "LF" : "CRLF");
        std::string text;
        for (const char* line : {"/b\t1-2-3", "/a", "\tno-key", "/c\t7-8-9\textra", "/b\tlater", ""})
            text += line + lineEnd;
        CTempFolder folder;
        folder.WriteFile("list.txt", text + "/d\t4-5-6" + (lineEnd == "\n" ? "" : "\r"));
        CScannedList list;
        ASSERT_TRUE(list.Load(folder.Sub("list.txt").c_str()));
        const CScannedList::Entries expected = {{"/a", ""}, {"/b", "1-2-3"}, {"/c", "7-8-9"}, {"/d", "4-5-6"}};
        EXPECT_EQ(list.GetEntries(), expected);
        EXPECT_TRUE(list.Contains("/b", "1-2-3"));
        ListFileWriter writer;
        ASSERT_TRUE(writer.Open(folder.Sub("list.txt").c_str()));
        EXPECT_TRUE(writer.WriteAll(list));
        writer.Close();
        EXPECT_EQ(CTempFolder::ReadFile(folder.Sub("list.txt")), "/a\t\n/b\t1-2-3\n/c\t7-8-9\n/d\t4-5-6\n");

        EXPECT_FALSE(list.Load(folder.Sub("missing.txt").c_str()));
        EXPECT_TRUE(list.IsEmpty());
    }
}

// The list is replaced in one step: until a line must reach the disk the old list stays whole, and
// a disk that fills while the new one is written keeps it too.
TEST(CScannedListTest, ARewriteThatFailsMidwayKeepsTheOldList)
{
    CTempFolder folder;
    const std::string path = folder.Sub("list.txt");
    const std::string old = "/old\t1-1-1\n";
    folder.WriteFile("list.txt", old);
    ListFileWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(writer.WriteLine("/unchanged/bundle" + std::to_string(i), "1-2-3", false));
    EXPECT_EQ(CTempFolder::ReadFile(path), old);
    bool written = true;
    {
        Vesk::TestSupport::CFullDisk full;
        ASSERT_TRUE(full.IsFull());
        written = writer.WriteLine("/new", "4-5-6");
        writer.Close();
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(CTempFolder::ReadFile(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.GetPath()), std::filesystem::directory_iterator()), 1)
        << "no temporary is left";
}

TEST(CScannedListTest, AKeyMatchesOnlyWithTheSameStampAndAnEmptyStampNeverMatches)
{
    CScannedList list;
    list.Add("/stamped", "1-2-3");
    list.Add("/unstamped", "");
    EXPECT_FALSE(list.Add("/stamped", "9-9-9"));
    EXPECT_FALSE(list.Add("", "1-2-3"));
    const struct {
        const char* key;
        const char* stamp;
        bool contained;
    } cases[] = {
        {"/stamped", "1-2-3", true}, {"/stamped", "1-2-4", false}, {"/stamped", "", false},   {"/unstamped", "1-2-3", false},
        {"/unstamped", "", false},   {"/absent", "1-2-3", false},  {nullptr, "1-2-3", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.Contains(c.key, c.stamp), c.contained) << (c.key ? c.key : "null") << " / " << c.stamp;
    EXPECT_EQ(MakeBundleStamp("/no/such/bundle"), "");
}

TEST(CScannedListTest, TheWriterPutsOneFlushedLineAnEntryAndCanTakeEntriesOutAgain)
{
    CTempFolder folder;
    const std::string path = folder.Sub("list.txt");
    ListFileWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    ASSERT_TRUE(writer.WriteLine("/z", "1-1-1"));
    EXPECT_EQ(CTempFolder::ReadFile(path), "/z\t1-1-1\n"); // on disk before the next step
    ASSERT_TRUE(writer.WriteLine("/a", ""));
    ASSERT_TRUE(writer.WriteLine("/m", "2-2-2"));
    ASSERT_TRUE(writer.RewriteWithout({"/a"}));
    writer.Close();
    EXPECT_EQ(CTempFolder::ReadFile(path), "/z\t1-1-1\n/m\t2-2-2\n");
    EXPECT_FALSE(writer.WriteLine("/late", ""));
}

// A key or stamp with a line break or tab would come back as other entries: the writer refuses it
// and writes nothing. A list longer than the cap is not read at all.
TEST(CScannedListTest, LinesThatWouldSplitAreRefusedAndAnOversizedListIsNotRead)
{
    CTempFolder folder;
    const std::string path = folder.Sub("list.txt");
    {
        ListFileWriter writer;
        ASSERT_TRUE(writer.Open(path.c_str()));
        for (const auto& [key, stamp] : std::vector<std::pair<std::string, std::string>>{
                 {"/a\n/b", "1-1-1"}, {"/a\r", ""}, {"/a\tb", ""}, {"/c", "1\n2"}, {"/c", "1\t2"}})
            EXPECT_FALSE(writer.WriteLine(key, stamp)) << key << " " << stamp;
        EXPECT_TRUE(writer.WriteLine("/d", "1-1-1"));
    }
    EXPECT_EQ(CTempFolder::ReadFile(path), "/d\t1-1-1\n");

    std::string big = "/p\t1-1-1\n/";
    big.resize(kMaxScannedListBytes, 'x');
    folder.WriteFile("capped.txt", big);
    CScannedList list;
    EXPECT_TRUE(list.Load(folder.Sub("capped.txt").c_str()));
    EXPECT_TRUE(list.HasKey("/p"));
    folder.WriteFile("over.txt", big + "x");
    EXPECT_FALSE(list.Load(folder.Sub("over.txt").c_str()));
    EXPECT_TRUE(list.IsEmpty());
}

// Unflushed lines that equal the file leave it untouched (a rescan that changed nothing costs no
// write-back); any difference, in content or length, or a flush replaces it.
TEST(CScannedListTest, TheWriterLeavesAFileThatHoldsItsLinesAlreadyUntouched)
{
    CTempFolder folder;
    const std::string path = folder.Sub("list.txt");
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, bool>> lines; // key, flushed
        std::string content;
        bool untouched;
    };
    const std::vector<Case> cases = {
        {"the same lines", {{"/a", false}, {"/b", false}}, "/a\t1\n/b\t1\n", true},
        {"one line fewer", {{"/a", false}}, "/a\t1\n", false},
        {"one line more", {{"/a", false}, {"/b", false}, {"/c", false}}, "/a\t1\n/b\t1\n/c\t1\n", false},
        {"the same lines, one flushed", {{"/a", false}, {"/b", true}}, "/a\t1\n/b\t1\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.WriteFile("list.txt", "/a\t1\n/b\t1\n");
        const timespec past[2] = {{1000, 0}, {1000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), past, 0), 0);
        ListFileWriter writer;
        ASSERT_TRUE(writer.Open(path.c_str()));
        for (const auto& [key, flushed] : c.lines)
            ASSERT_TRUE(writer.WriteLine(key, "1", flushed));
        writer.Close();
        EXPECT_EQ(CTempFolder::ReadFile(path), c.content);
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mtim.tv_sec == 1000, c.untouched);
    }
}

TEST(DescriptionNamesTest, NamesFromOtherMakersBinariesBecomeSafeFileNames)
{
    std::string twoByte;
    for (int i = 0; i < 200; ++i)
        twoByte += "\xC3\xA9"; // é
    const struct {
        std::string text;
        size_t max;
        std::string name;
    } cases[] = {
        {"Foo/Bar", 255, "Foo Bar"},
        {"Gain: Pro\\X", 255, "Gain  Pro X"},
        {"Tab\tNew\nLine\x7F", 255, "Tab New Line "},
        {".", 255, ""},
        {"..", 255, ""},
        {"...", 255, "..."},
        {" / ", 255, ""},
        {"", 255, ""},
        {twoByte, 255, twoByte.substr(0, 254)},
        {"abcdef", 3, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeDescriptionName(c.text, c.max), c.name) << c.text;
}

} // namespace
