/*
 * Checks how a menu is built from folders on disk and kept in step with the objects that hold the
 * chosen file. The menu tests write files into a temporary folder, configure the builder through
 * attributes and call Refresh(), which scans the folders and fills the menu. Describe() then turns
 * the native menu into one line of text, so that order, sub-menus and check marks are compared
 * together. With the path, name, root index and selection objects connected, a choice can start in
 * the menu, in an object or in the builder, and the tests look at the other sides. The last test
 * covers the cache key made from the same attributes.
 */
#include "framework/appengine/ui/CDirectoryMenuBuilder.h"

#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/gui/menus/CMenu.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/AttributeSets.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace Vesk::AppEngine {
namespace {

using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;
using GUI::CMenu;
using TestSupport::CTempFolder;
using TestSupport::MakeAttributes;

// The titles of a menu's items, sub-menus as "title/" followed by their own items in brackets.
std::string Describe(CMenu& menu)
{
    // A checked item gets a leading "*", so "*S/[*b] x" reads as a checked sub-menu S that holds
    // the checked item b, followed by an unchecked x.
    std::string text;
    auto& native = menu.GetNativeMenu();
    for (int i = 0; i < native.GetItemCount(); ++i) {
        const auto* item = native.GetItem(i);
        if (!text.empty())
            text += ' ';
        text += item->checked ? "*" : "";
        text += item->separator ? "-" : item->title;
        if (item->submenu) {
            // The native sub-menu belongs to a CMenu whose native menu it is.
            std::string inner;
            // Goes one level down only: a sub-menu inside a sub-menu would show up as its title.
            // An empty sub-menu gives "T/[]".
            for (int j = 0; j < item->submenu->GetItemCount(); ++j)
                inner += (j ? " " : "") + std::string(item->submenu->GetItem(j)->checked ? "*" : "") +
                         item->submenu->GetItem(j)->title;
            text += "/[" + inner + "]";
        }
    }
    return text;
}

// Two root folders with one case each for the filter: an upper-case extension, a foreign type, a
// name that is nothing but an extension, a nested folder and an empty one.
struct SFolders {
    CTempFolder temp;
    SFolders()
    {
        temp.WriteFile("A/x.wav");
        temp.WriteFile("A/y.aif");
        temp.WriteFile("A/Z.WAV");
        temp.WriteFile("A/notes.txt");
        temp.WriteFile("A/.wav");
        temp.WriteFile("A/S/b.wav");
        temp.WriteFile("B/c.aif");
        temp.MakeFolder("B/T");
    }
};

TEST(CDirectoryMenuBuilder, ListsEachRootsFoldersThenFilesAtOneLevelFilteredByExactExtension)
{
    SFolders folders;
    CMenu menu("files");
    CDirectoryMenuBuilder builder(menu);
    // Two roots in one list, the second with a trailing slash that must not disturb the scan.
    const std::string dirs = folders.temp.Sub("A") + ";" + folders.temp.Sub("B") + "/";
    builder.Configure(MakeAttributes({{"directories", dirs.c_str()}, {"file_types", "*.wav;*.aif"}}));
    builder.Refresh();
    // Root A comes first with its folder S and then its files, followed by root B in the same
    // order. Z.WAV is missing because the extension is compared with its case, and the empty
    // folder T still gets a sub-menu.
    EXPECT_EQ(Describe(menu), "S/[b] x y T/[] c");
    // Entries are files, not folders: b, x, y and c, numbered in menu order and including those in
    // sub-menus.
    ASSERT_EQ(builder.GetEntryCount(), 4);
    EXPECT_EQ(builder.GetEntry(0).path, folders.temp.Sub("A/S/b.wav"));
    // No root_path was configured, so the entry belongs to no root and carries -1.
    EXPECT_EQ(builder.GetEntry(0).rootIndex, -1);
}

TEST(CDirectoryMenuBuilder, AStarTypeListsEveryFileWithATitle)
{
    // The catch-all type works alone and also in the middle of a list, where it overrides the
    // narrower types around it.
    for (const char* types : {".*", "*.wav;*.*;*.aif"}) {
        SFolders folders;
        CMenu menu("files");
        CDirectoryMenuBuilder builder(menu);
        builder.Configure(MakeAttributes({{"directories", folders.temp.Sub("A").c_str()}, {"file_types", types}}));
        builder.Refresh();
        // Upper case sorts before lower case, so Z comes ahead of notes. The file named ".wav" has
        // no title and is left out even here.
        EXPECT_EQ(Describe(menu), "S/[b] Z notes x y") << types;
    }
}

// The objects and the menu are declared before the builder that refers to them, so the builder is
// destroyed first, while they still exist.
struct SConnectedBuilder {
    SFolders folders;
    CCaptureString path;
    CCaptureString name;
    CCaptureParam rootIndex;
    CCaptureParam selection;
    CMenu menu{"files"};
    CDirectoryMenuBuilder builder{menu};

    SConnectedBuilder()
    {
        const std::string a = folders.temp.Sub("A");
        // The root path equals the scanned folder, so chosen files are reported relative to it:
        // "S/b.wav" with root index 0.
        builder.Configure(MakeAttributes({{"directories", a.c_str()}, {"file_types", "*.wav"}, {"root_path", a.c_str()}}));
        // The range has to include -1, the root index of an entry that belongs to no root.
        rootIndex.GetInfoRecord().SetMin(-1);
        rootIndex.GetInfoRecord().SetMax(10);
        rootIndex.SetValue(-1);
        selection.GetInfoRecord().SetMax(100);
        builder.SetPathString(&path);
        builder.SetNameString(&name);
        builder.SetRootIndexParam(&rootIndex);
        builder.SetSelectionParam(&selection);
        builder.Refresh();
    }
};

TEST(CDirectoryMenuBuilder, ChoosingAFileSetsTheObjectsAndChecksItsItemAndItsFolders)
{
    SConnectedBuilder fixture;
    EXPECT_EQ(Describe(fixture.menu), "S/[b] x");
    // Refresh() cut the maximum from 100 to the last index: S/b.wav is 0 and x.wav is 1.
    EXPECT_EQ(fixture.selection.GetInfo().GetMax(), 1.0);
    // The file's item in the sub-menu S runs the choice.
    ASSERT_TRUE(fixture.menu.GetNativeMenu().GetItem(0)->submenu->ChooseItem(0));
    EXPECT_STREQ(fixture.path.GetValue(), "S/b.wav");
    EXPECT_STREQ(fixture.name.GetValue(), "b");
    EXPECT_EQ(fixture.rootIndex.GetValue(), 0.0);
    EXPECT_EQ(fixture.selection.GetValue(), 0.0);
    // The mark goes on the file's item and also on the folder that contains it, so the choice
    // shows at both levels.
    EXPECT_EQ(Describe(fixture.menu), "*S/[*b] x");

    // Now the selection object leads: the path follows, and the marks on both b and S are removed.
    fixture.selection.SetValue(1);
    EXPECT_STREQ(fixture.path.GetValue(), "x.wav");
    EXPECT_EQ(Describe(fixture.menu), "S/[b] *x");

    // The path object can lead as well; it is looked up among the entries and gives index 0 again.
    fixture.path.SetValue("S/b.wav");
    EXPECT_EQ(fixture.selection.GetValue(), 0.0);
    EXPECT_EQ(Describe(fixture.menu), "*S/[*b] x");

    // A path that names no file clears the marks and leaves the objects.
    fixture.path.SetValue("nothing.wav");
    EXPECT_EQ(fixture.selection.GetValue(), 0.0);
    EXPECT_EQ(Describe(fixture.menu), "S/[b] x");
}

TEST(CDirectoryMenuBuilder, RefreshKeepsTheSelectionAndRedrawsTheMarks)
{
    SConnectedBuilder fixture;
    fixture.builder.SelectRow(1);
    // The new file sorts between b and x, so x.wav moves from index 1 to 2. The selection has to
    // follow the file and not its old number.
    fixture.folders.temp.WriteFile("A/a.wav");
    fixture.builder.Refresh();
    EXPECT_EQ(Describe(fixture.menu), "S/[b] a *x");
    EXPECT_STREQ(fixture.path.GetValue(), "x.wav");
    EXPECT_EQ(fixture.selection.GetValue(), 2.0);
}

TEST(CDirectoryMenuBuilder, WithoutCheckMarksSelectingChangesTheObjectsOnly)
{
    SConnectedBuilder fixture;
    // Row 1 is still selected and written to the path, but no item gets a mark.
    fixture.builder.m_checkMarks = false;
    fixture.builder.SelectRow(1);
    EXPECT_STREQ(fixture.path.GetValue(), "x.wav");
    EXPECT_EQ(Describe(fixture.menu), "S/[b] x");
}

TEST(CDirectoryMenuBuilder, ALinkToAnEnclosingFolderIsNeitherScannedNorListed)
{
    CTempFolder temp;
    temp.WriteFile("A/S/b.wav");
    // The link S/up points back at A, so a scan that followed it would meet S again without end.
    ASSERT_EQ(::symlink(temp.Sub("A").c_str(), temp.Sub("A/S/up").c_str()), 0);
    CMenu menu("files");
    CDirectoryMenuBuilder builder(menu);
    builder.Configure(MakeAttributes({{"directories", temp.Sub("A").c_str()}}));
    builder.Refresh();
    EXPECT_EQ(Describe(menu), "S/[b]");
}

TEST(CDirectoryMenuBuilder, FixedItemsKeepTheirStateBeforeOrAfterTheFiles)
{
    for (bool first : {true, false}) {
        CTempFolder temp;
        temp.WriteFile("A/x.wav");
        CMenu menu("files");
        CDirectoryMenuBuilder builder(menu);
        builder.Configure(MakeAttributes({{"directories", temp.Sub("A").c_str()}}));
        builder.m_fixedItemsFirst = first;
        builder.m_fixedItems.AddTextItem("Fixed", "");
        builder.m_fixedItems.AddSeparator();
        builder.m_fixedItems.SetItemChecked(0, true);
        builder.m_fixedItems.SetItemEnabled(0, false);
        // Index 7 is past the two fixed items; the call must change nothing.
        builder.m_fixedItems.SetItemChecked(7, true);
        builder.Refresh();
        // The second refresh shows that the fixed items are not added twice.
        builder.Refresh();
        EXPECT_EQ(Describe(menu), first ? "*Fixed - x" : "x *Fixed -");
        // With a single file in the folder, the fixed items start at index 1 when they come last.
        const int fixedAt = first ? 0 : 1;
        EXPECT_FALSE(menu.GetNativeMenu().GetItem(fixedAt)->enabled);
        // A later change follows the copy into the real menu.
        builder.m_fixedItems.SetItemChecked(0, false);
        EXPECT_FALSE(menu.GetNativeMenu().GetItem(fixedAt)->checked);
    }
}

// The key is built from normalised lists, so different spellings of the same folders share a key:
// "/a/./b/../c" becomes "/a/c", and "d\e/" becomes "d/e".
TEST(CDirectoryMenuBuilder, CacheKeysSeparateTheItemsOfEachList)
{
    EXPECT_EQ(CDirectoryMenuBuilder::MakeCacheKey(MakeAttributes({{"directories", "/a/;/b"}})),
              "directories=[/a;/b]-filetypes=[]-root_path=[]");
    // If the items were joined without a separator, both lists would give "/a/b" and two different
    // menus would share one key.
    EXPECT_NE(CDirectoryMenuBuilder::MakeCacheKey(MakeAttributes({{"directories", "/a/;/b"}})),
              CDirectoryMenuBuilder::MakeCacheKey(MakeAttributes({{"directories", "/a/b"}})));
    // A catch-all among the types empties the type list, so the key equals that of a menu without
    // a filter.
    EXPECT_EQ(CDirectoryMenuBuilder::MakeCacheKey(
                  MakeAttributes({{"directories", "/a"}, {"file_types", "*.wav;*.*;.aif"}, {"root_path", "/r/;;/s"}})),
              "directories=[/a]-filetypes=[]-root_path=[/r;/s]");
    // The star is dropped from each type, so "*.wav" is kept as ".wav".
    EXPECT_EQ(CDirectoryMenuBuilder::MakeCacheKey(MakeAttributes({{"file_types", "*.wav;*.aif"}})),
              "directories=[]-filetypes=[.wav;.aif]-root_path=[]");
    // Directories keep their empty items, root folders drop every item that normalises to nothing.
    EXPECT_EQ(CDirectoryMenuBuilder::MakeCacheKey(
                  MakeAttributes({{"directories", ";/a/./b/../c;;d\\e/;"}, {"root_path", "/;;/r//s/;/"}})),
              "directories=[;/a/c;;d/e;]-filetypes=[]-root_path=[/r/s]");
}

} // namespace
} // namespace Vesk::AppEngine
