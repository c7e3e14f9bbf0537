#include "audio/pluginhost/common/CScannedList.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/pluginhost/common/DescriptionNames.h"
#include "tests/support/CTempFolder.h"

namespace {

using namespace Vesk::Audio::PluginHost;
using Vesk::TestSupport::CTempFolder;

TEST(CScannedListTest, ReadingSplitsAtTabsSkipsEmptyKeysAndKeepsTheFirstOfDuplicates)
{
    CTempFolder folder;
    folder.WriteFile("list.txt", "/b\t1-2-3\n/a\n\tno-key\n/c\t7-8-9\textra\n/b\tlater\n\n/d\t4-5-6");
    CScannedList list;
    ASSERT_TRUE(list.Load(folder.Sub("list.txt").c_str()));
    const CScannedList::Entries expected = {{"/a", ""}, {"/b", "1-2-3"}, {"/c", "7-8-9"}, {"/d", "4-5-6"}};
    EXPECT_EQ(list.GetEntries(), expected);

    EXPECT_FALSE(list.Load(folder.Sub("missing.txt").c_str()));
    EXPECT_TRUE(list.IsEmpty());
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
