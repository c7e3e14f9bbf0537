/*
 * Exercises directory walking, sorted listing, recursive deletion, package search, path case
 * correction and root lists against real files. Tests that touch the disk build their tree in a
 * CTempFolder of their own, and expected paths are composed from its location. Helpers in the
 * anonymous namespace drain a walker into a vector, count the process's descriptors and record
 * what a search offers to its check. Walkers are driven by First, IsEnd and Next, while the search
 * and root functions report through return values and in-out arguments, so the tests check both,
 * also after failure.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/system/CDirectoryWalker.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/core/system/CSortedDirectoryWalker.h"
#include "framework/core/system/DirectoryOperations.h"
#include "tests/support/CTempFolder.h"

namespace Sys = Vesk::System;
using Vesk::Core::CCharString;
using Vesk::TestSupport::CTempFolder;

namespace {

// The iterator's own descriptor may be counted too, so the number is only meaningful when compared
// with another call's result. It relies on /proc, hence on Linux.
int CountOpenDescriptors()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

// Works for any type with First, IsEnd, Next, GetValue and, because the body is compiled even when
// folders is null, IsDirectory. Names are copied into strings before Next moves the walker on.
template <typename Walker>
std::vector<std::string> Walk(Walker& walker, std::vector<std::string>* folders = nullptr)
{
    std::vector<std::string> names;
    for (walker.First(); !walker.IsEnd(); walker.Next()) {
        names.push_back(walker.GetValue());
        if (folders && walker.IsDirectory())
            folders->push_back(walker.GetValue());
    }
    return names;
}

// Accepts names by suffix and logs each call as "folder|name", which lets a test verify both the
// arguments and how many candidates were offered.
class CAcceptSuffix : public Sys::IFindFileCheck {
public:
    explicit CAcceptSuffix(std::string suffix) : m_suffix(std::move(suffix)) {}
    bool Check(const char* folder, const char* name) override
    {
        seen.push_back(std::string(folder) + "|" + name);
        std::string n = name;
        // The size test must come first: for "a" and ".vst3" the unsigned 1 - 5 would wrap to a
        // huge position and compare would throw std::out_of_range.
        return n.size() >= m_suffix.size() && n.compare(n.size() - m_suffix.size(), m_suffix.size(), m_suffix) == 0;
    }
    std::vector<std::string> seen;

private:
    std::string m_suffix;
};

} // namespace

TEST(DirectoryWalkers, WalkerListsEveryEntryAndFlagsFolders)
{
    CTempFolder tmp;
    tmp.WriteFile("b");
    tmp.WriteFile("a");
    tmp.MakeFolder("c");
    Sys::CDirectoryWalker walker(tmp.GetPath().c_str());
    // A new walker stands at its end with a null value until First is called.
    EXPECT_TRUE(walker.IsEnd());
    EXPECT_EQ(walker.GetValue(), nullptr);
    std::vector<std::string> folders;
    std::vector<std::string> names = Walk(walker, &folders);
    // The file system may list entries in any order, so both lists are sorted before comparing.
    std::sort(names.begin(), names.end());
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a", "b", "c"}));
    EXPECT_EQ(folders, (std::vector<std::string>{".", "..", "c"}));
    // Next on a finished walker must leave it at the end.
    walker.Next();
    EXPECT_TRUE(walker.IsEnd());
    // A second walk starts over.
    EXPECT_EQ(Walk(walker).size(), 5u);

    Sys::CDirectoryWalker missing(tmp.Sub("missing").c_str());
    missing.First();
    EXPECT_TRUE(missing.IsEnd());
}

TEST(DirectoryWalkers, BreakingOffEarlyLeavesNoStreamOpen)
{
    CTempFolder tmp;
    tmp.WriteFile("x");
    // Taken before any walker exists, so the later differences come from the walkers alone.
    const int before = CountOpenDescriptors();
    {
        // The inner scope ends the walk by destruction, in mid-listing; the second walker below
        // ends it with Reset while still alive.
        Sys::CDirectoryWalker walker(tmp.GetPath().c_str());
        walker.First();
        ASSERT_FALSE(walker.IsEnd());
        EXPECT_EQ(CountOpenDescriptors(), before + 1);
    }
    EXPECT_EQ(CountOpenDescriptors(), before);
    Sys::CDirectoryWalker walker(tmp.GetPath().c_str());
    walker.First();
    walker.Reset();
    EXPECT_TRUE(walker.IsEnd());
    EXPECT_EQ(CountOpenDescriptors(), before);
}

TEST(DirectoryWalkers, SortedWalkerInBothModes)
{
    CTempFolder tmp;
    for (const char* name : {"b.txt", "a b.txt", "a.txt", "a-1.txt", "noext"})
        tmp.WriteFile(name);
    tmp.MakeFolder("a");

    // Mode 0 compares whole names by character: space (0x20) sorts before '-' (0x2D) and '.'
    // (0x2E), giving "a b.txt", "a-1.txt", "a.txt".
    Sys::CSortedDirectoryWalker byName(tmp.GetPath().c_str(), 0);
    EXPECT_TRUE(byName.IsEnd());
    std::vector<std::string> folders;
    EXPECT_EQ(Walk(byName, &folders),
              (std::vector<std::string>{".", "..", "a", "a b.txt", "a-1.txt", "a.txt", "b.txt", "noext"}));
    EXPECT_EQ(folders, (std::vector<std::string>{".", "..", "a"}));

    // Mode 1 compares the part before the extension first, so "a.txt" moves ahead of "a b.txt"
    // because "a" is a prefix of "a b".
    Sys::CSortedDirectoryWalker byStem(tmp.GetPath().c_str(), 1);
    EXPECT_EQ(Walk(byStem), (std::vector<std::string>{".", "..", "a", "a.txt", "a b.txt", "a-1.txt", "b.txt", "noext"}));
    byStem.First();
    byStem.Next();
    byStem.Reset();
    EXPECT_TRUE(byStem.IsEnd());
    EXPECT_EQ(byStem.GetValue(), nullptr);
    EXPECT_FALSE(byStem.IsDirectory());
}

TEST(DirectoryWalkers, StemOrderIsStable)
{
    // Same stem, same dot position: equal in mode 1, so the listing order would decide;
    // whole names decide in mode 0.
    EXPECT_FALSE(Sys::CSortedDirectoryWalker::Precedes("a.wav", "a.aif", 1));
    // Neither order precedes the other, which is how a strict ordering expresses equality;
    // returning true both ways would break a sort.
    EXPECT_FALSE(Sys::CSortedDirectoryWalker::Precedes("a.aif", "a.wav", 1));
    EXPECT_TRUE(Sys::CSortedDirectoryWalker::Precedes("a.aif", "a.wav", 0));
    EXPECT_TRUE(Sys::CSortedDirectoryWalker::Precedes("a.txt", "a b.txt", 1));
    EXPECT_FALSE(Sys::CSortedDirectoryWalker::Precedes("a.txt", "a b.txt", 0));
}

TEST(DirectoryWalkers, DeleteFolderRecursivelyKeepsWhatLinksPointTo)
{
    CTempFolder tmp;
    tmp.WriteFile("tree/a/b/c.txt", "x");
    tmp.WriteFile("tree/top.txt", "x");
    tmp.WriteFile("outside/keep.txt", "keep");
    // The link sits inside the doomed tree but points to a folder outside it. Deletion has to
    // remove the link itself; descending through it would destroy keep.txt.
    ASSERT_EQ(symlink(tmp.Sub("outside").c_str(), tmp.Sub("tree/a/link").c_str()), 0);

    EXPECT_TRUE(Sys::DeleteFolderRecursively(tmp.Sub("tree").c_str()));
    EXPECT_FALSE(std::filesystem::exists(tmp.Sub("tree")));
    EXPECT_EQ(CTempFolder::ReadFile(tmp.Sub("outside/keep.txt")), "keep");

    // A plain file and a missing path both yield false.
    EXPECT_FALSE(Sys::DeleteFolderRecursively(tmp.Sub("outside/keep.txt").c_str()));
    EXPECT_FALSE(Sys::DeleteFolderRecursively(tmp.Sub("missing").c_str()));
}

TEST(DirectoryWalkers, FindPackageByNameOrCheck)
{
    CTempFolder tmp;
    tmp.MakeFolder("plugs/vendor/Echo.vst3/Contents/x86_64-linux");
    tmp.MakeFolder("plugs/Suite.bundle/Contents/PlugIns/Inner.vst3/Contents");
    tmp.MakeFolder("plugs/plain.folder");

    // Starts as a non-null dummy that must be overwritten before it is read; the failing search
    // further down must likewise replace the stale pointer with null.
    char* found = reinterpret_cast<char*>(1);
    ASSERT_TRUE(Sys::FindPackage(tmp.Sub("plugs").c_str(), "Echo.vst3", &found, false, nullptr));
    EXPECT_EQ(std::string(found), tmp.Sub("plugs/vendor/Echo.vst3"));
    // The caller owns the returned path and frees it with delete[].
    delete[] found;

    // With the flag false the search doesn't look inside Suite.bundle, so the nested Inner.vst3
    // stays hidden; passing true finds it.
    EXPECT_FALSE(Sys::FindPackage(tmp.Sub("plugs").c_str(), "Inner.vst3", &found, false, nullptr));
    EXPECT_EQ(found, nullptr);
    ASSERT_TRUE(Sys::FindPackage(tmp.Sub("plugs").c_str(), "Inner.vst3", &found, true, nullptr));
    EXPECT_EQ(std::string(found), tmp.Sub("plugs/Suite.bundle/Contents/PlugIns/Inner.vst3"));
    delete[] found;

    CAcceptSuffix check(".vst3");
    // When a check is supplied it decides instead of the name, so "ignored" has no effect. The
    // single log entry shows that the accepted package's Contents folder was never offered.
    ASSERT_TRUE(Sys::FindPackage(tmp.Sub("plugs/vendor").c_str(), "ignored", &found, false, &check));
    EXPECT_EQ(std::string(found), tmp.Sub("plugs/vendor/Echo.vst3"));
    EXPECT_EQ(check.seen, (std::vector<std::string>{tmp.Sub("plugs/vendor") + "|Echo.vst3"}));
    delete[] found;
}

TEST(DirectoryWalkers, CaseCorrectPath)
{
    CTempFolder tmp;
    tmp.MakeFolder("Users/me/Documents");
    tmp.MakeFolder("Caf\xC3\xA9");
    const std::string root = tmp.GetPath();
    // Components found on disk take their stored case; "new/x.txt" doesn't exist and is kept as
    // typed.
    EXPECT_EQ(std::string(Sys::GetCaseCorrectPath((root + "/users/ME/documents/new/x.txt").c_str()).GetString()),
              root + "/Users/me/Documents/new/x.txt");
    // The "." component, the doubled slash and the trailing slash are dropped as well.
    EXPECT_EQ(std::string(Sys::GetCaseCorrectPath((root + "/./USERS//me/").c_str()).GetString()), root + "/Users/me");
    // Letter case beyond ASCII follows the locale's rules.
    EXPECT_EQ(std::string(Sys::GetCaseCorrectPath((root + "/CAF\xC3\x89/x").c_str()).GetString()), root + "/Caf\xC3\xA9/x");

    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The working directory belongs to the whole process, so it is restored before the result is
    // checked. A relative input must stay relative.
    ASSERT_EQ(chdir(root.c_str()), 0);
    std::string relative = Sys::GetCaseCorrectPath("users/Me/x").GetString();
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(relative, "Users/me/x");
}

TEST(RootPathList, AddGetAndResolve)
{
    CTempFolder tmp;
    Sys::CRootPathList roots;
    EXPECT_TRUE(roots.IsEmpty());
    EXPECT_EQ(roots.GetRootPath(0), nullptr);
    // Five pieces become three roots: the empty one and "/" are skipped, "/b/" loses its slash and
    // "/c/./d/../e" folds to "/c/e".
    roots.AddFromText("/a;;/b/;/c/./d/../e;/", ';');
    ASSERT_EQ(roots.GetCount(), 3);
    EXPECT_STREQ(roots.GetRootPath(0), "/a");
    EXPECT_STREQ(roots.GetRootPath(1), "/b");
    EXPECT_STREQ(roots.GetRootPath(2), "/c/e");
    // With roots present, an index out of range falls back to the first one.
    EXPECT_STREQ(roots.GetRootPath(7), "/a");
    EXPECT_STREQ(roots.GetRootPath(-1), "/a");

    Sys::CRootPathList disk;
    disk.AddFromText((tmp.Sub("r0") + ";" + tmp.Sub("r1")).c_str(), ';');
    tmp.WriteFile("r0/presets/a.preset");
    CCharString path("presets/a.preset");
    // With true the file must exist, so r0 is found although index 1 was passed.
    EXPECT_EQ(disk.ResolvePath(path, true, 1), 0);
    EXPECT_EQ(std::string(path.GetString()), tmp.Sub("r0/presets/a.preset"));

    CCharString loose("presets/new.preset");
    // With false nothing has to exist and the index picks the root; the out-of-range 9 below falls
    // back to root 0.
    EXPECT_EQ(disk.ResolvePath(loose, false, 1), 1);
    EXPECT_EQ(std::string(loose.GetString()), tmp.Sub("r1/presets/new.preset"));
    CCharString firstWins("x");
    EXPECT_EQ(disk.ResolvePath(firstWins, false, 9), 0);

    CCharString missing("presets/none.preset");
    // On failure the result is -1 and the path keeps its text, as it does for an absolute path.
    EXPECT_EQ(disk.ResolvePath(missing, true, 0), -1);
    EXPECT_STREQ(missing.GetString(), "presets/none.preset");
    CCharString absolute("/abs/x");
    EXPECT_EQ(disk.ResolvePath(absolute, false, 0), -1);
    EXPECT_STREQ(absolute.GetString(), "/abs/x");
    CCharString any("x");
    EXPECT_EQ(roots.ResolvePath(any, true, 0), -1);
    Sys::CRootPathList empty;
    EXPECT_EQ(empty.ResolvePath(any, false, 0), -1);
}

TEST(RootPathList, MakePathRelativeAndFindPackage)
{
    CTempFolder tmp;
    Sys::CRootPathList roots;
    roots.AddFromText((tmp.Sub("r0") + ";" + tmp.Sub("r1")).c_str(), ';');

    CCharString inSecond((tmp.Sub("r1") + "/./skins/a.xml").c_str());
    // The path is normalised before matching, so "/./" doesn't hide the root; the result is the
    // root's index and the text becomes the remainder.
    EXPECT_EQ(roots.MakePathRelative(inSecond), 1);
    EXPECT_STREQ(inSecond.GetString(), "skins/a.xml");
    CCharString elsewhere("/else//where/");
    EXPECT_EQ(roots.MakePathRelative(elsewhere), -1);
    // Even without a match the path comes back normalised.
    EXPECT_STREQ(elsewhere.GetString(), "/else/where");
    // A root itself is not below any root; its text survives the tries.
    CCharString rootItself(tmp.Sub("r0").c_str());
    EXPECT_EQ(roots.MakePathRelative(rootItself), -1);
    EXPECT_EQ(std::string(rootItself.GetString()), tmp.Sub("r0"));

    tmp.MakeFolder("r0/x/Verb.vst3/Contents");
    tmp.MakeFolder("r1/Verb.vst3/Contents");
    CCharString plug("/old/place/Verb.vst3");
    // Only the last component, "Verb.vst3", is searched for. Both roots hold one, and index 1
    // makes r1 win; with -1 below, r0 wins.
    EXPECT_EQ(roots.FindPackageInRoots(plug, 1, false, nullptr), 1);
    EXPECT_EQ(std::string(plug.GetString()), tmp.Sub("r1/Verb.vst3"));
    CCharString plug2("Verb.vst3");
    EXPECT_EQ(roots.FindPackageInRoots(plug2, -1, false, nullptr), 0);
    EXPECT_EQ(std::string(plug2.GetString()), tmp.Sub("r0/x/Verb.vst3"));
    CCharString none("Nope.vst3");
    EXPECT_EQ(roots.FindPackageInRoots(none, 0, true, nullptr), -1);
    EXPECT_STREQ(none.GetString(), "Nope.vst3");
    CCharString empty("");
    EXPECT_EQ(roots.FindPackageInRoots(empty, 0, true, nullptr), -1);
}
