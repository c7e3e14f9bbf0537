/*
 * Checks ScanSkinFolder against real files in a temporary folder: the tests write a small tree,
 * scan it into a CSkinFolder and compare the returned count, the item names in order and the paths
 * behind them. The last argument decides whether subfolders are searched as well. The count takes
 * in skins inside subfolder groups, so it can exceed GetItemCount.
 */
#include "audio/plugin/skingui/SkinFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CTempFolder.h"

namespace Vesk::Audio::Plugin {
namespace {

std::vector<std::string> Names(const CSkinFolder& folder)
{
    std::vector<std::string> names;
    for (int i = 0; i < folder.GetItemCount(); ++i)
        names.push_back(folder.ItemAt(i).name);
    return names;
}

TEST(SkinFolders, FilesComeInStemOrderWithCapitalisedNames)
{
    TestSupport::CTempFolder temp;
    // Capitalising gives A.xml and a.xml the same name, so the paths below tell the two items
    // apart. They must be separate files, which needs a case-sensitive file system.
    for (const char* name : {"b.xml", "A.xml", "a.xml", "readme.txt"})
        temp.WriteFile(name, "<SKIN/>");
    CSkinFolder folder;
    EXPECT_EQ(ScanSkinFolder(temp.GetPath().c_str(), folder, false), 3);
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"A", "A", "B"}));
    EXPECT_EQ(folder.ItemAt(0).path, temp.Sub("A.xml"));
    EXPECT_EQ(folder.ItemAt(1).path, temp.Sub("a.xml"));
    EXPECT_EQ(folder.ItemAt(2).path, temp.Sub("b.xml"));
}

TEST(SkinFolders, OnlyRegularFilesEndingExactlyInXmlAreSkins)
{
    TestSupport::CTempFolder temp;
    // The extension is compared case-sensitively, so Dark.XML is left out, while .xml counts as a
    // skin with an empty name.
    temp.WriteFile("Dark.XML");
    temp.WriteFile(".xml");
    temp.WriteFile("Skin.txt");
    temp.WriteFile("Skin.xml");
    temp.MakeFolder("x.xml");
    temp.WriteFile("x.xml/inner.xml");
    for (bool withSubfolders : {false, true}) {
        CSkinFolder folder;
        const int count = ScanSkinFolder(temp.GetPath().c_str(), folder, withSubfolders);
        // With subfolders the directory x.xml is a one-skin subfolder, never a skin itself.
        const std::vector<std::string> expected =
            withSubfolders ? std::vector<std::string>{"", "Skin", "X"} : std::vector<std::string>{"", "Skin"};
        EXPECT_EQ(Names(folder), expected) << withSubfolders;
        EXPECT_EQ(count, static_cast<int>(expected.size()));
        if (withSubfolders) {
            // The name X comes from the folder, yet the path leads to the file inside it.
            EXPECT_EQ(folder.ItemAt(2).path, temp.Sub("x.xml/inner.xml"));
        }
    }
}

TEST(SkinFolders, UserSubfoldersCollapseOrGroupOneLevelDeep)
{
    TestSupport::CTempFolder temp;
    temp.WriteFile("green/main.xml");
    temp.WriteFile("blue/x.xml");
    temp.WriteFile("blue/y.xml");
    temp.WriteFile("blue/deep/z.xml");
    temp.WriteFile("empty/notes.txt");
    temp.WriteFile("top.xml");
    CSkinFolder folder;
    // The four are green/main.xml, blue/x.xml, blue/y.xml and top.xml. A subfolder with one skin
    // becomes an item named after the folder, and one with two becomes a group. blue/deep is a
    // level too far down and empty holds no skin, so neither adds anything.
    EXPECT_EQ(ScanSkinFolder(temp.GetPath().c_str(), folder, true), 4);
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"Green", "Top"}));
    EXPECT_EQ(folder.ItemAt(0).path, temp.Sub("green/main.xml"));
    ASSERT_EQ(folder.GetSubFolderCount(), 1);
    EXPECT_STREQ(folder.GetSubFolder(0).GetName(), "Blue");
    EXPECT_EQ(Names(folder.GetSubFolder(0)), (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(folder.GetSubFolder(0).GetSubFolderCount(), 0);

    CSkinFolder factory;
    EXPECT_EQ(ScanSkinFolder(temp.GetPath().c_str(), factory, false), 1);
    EXPECT_EQ(factory.GetSubFolderCount(), 0);
}

TEST(SkinFolders, MissingFolderGivesNothing)
{
    TestSupport::CTempFolder temp;
    CSkinFolder folder;
    EXPECT_EQ(ScanSkinFolder(temp.Sub("absent").c_str(), folder, true), 0);
    EXPECT_EQ(ScanSkinFolder("", folder, true), 0);
    EXPECT_EQ(folder.GetItemCount(), 0);
    EXPECT_EQ(folder.GetSubFolderCount(), 0);
}

} // namespace
} // namespace Vesk::Audio::Plugin
