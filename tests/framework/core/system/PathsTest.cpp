/*
 * Checks the path helpers in three groups: pure text operations, operations on real files and
 * folders, and finding the file a piece of code was loaded from. The text tests are mostly tables
 * of input and expected output, run through small wrappers because the helpers edit their string
 * in place. The file tests each work in a temporary folder of their own. The module tests compare
 * against what the system itself reports for the running executable and for a freshly loaded
 * library.
 */
#include "framework/core/system/Paths.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "framework/core/system/CModulePath.h"
#include "tests/support/CTempFolder.h"

using Vesk::Core::CCharString;
using Vesk::TestSupport::CTempFolder;
namespace Sys = Vesk::System;

namespace {

struct SInOut {
    const char* in;
    const char* out;
};

std::string Normalized(const char* in)
{
    CCharString s(in);
    Sys::NormalizePath(s);
    return s.GetString();
}

std::string Parent(const char* in)
{
    CCharString s(in);
    Sys::ToParentPath(s);
    return s.GetString();
}

// The mask keeps the permission and special bits and drops the file type. If stat fails, the
// zeroed struct gives mode 0, so a caller has to check separately that the path exists.
mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

} // namespace

TEST(PathsText, NormalizePathTable)
{
    // A ".." cancels the name before it, and one with nothing to cancel is kept. In "a/../../b"
    // the first ".." removes a and the second stays, giving "../b"; for the same reason "/.."
    // remains as it is. Trailing slashes go too, which turns "/" into an empty string.
    const SInOut cases[] = {
        {"a/b/../c", "a/c"},
        {"/a/./b//c/", "/a/b/c"},
        {"a/../../b", "../b"},
        {"./", ""},
        {"/", ""},
        {"C:\\dir\\sub\\", "C:/dir/sub"},
        {"file.txt", "file.txt"},
        {"/a/b/..", "/a"},
        {"../../x", "../../x"},
        {"a/./../b/./c/..", "b"},
        {"//a", "/a"},
        {"/..", "/.."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Normalized(c.in), c.out) << c.in;
}

TEST(PathsText, ToParentPathTable)
{
    // A single relative name has no parent in its text, so "/.." is added to it: "dir" becomes
    // "dir/..", and ".." becomes "../..". The path is normalized as well, so "a/b/../c" is first
    // "a/c" and then "a".
    const SInOut cases[] = {
        {"/usr/lib", "/usr"}, {"/usr", "/"},   {"a/b", "a"},    {"dir", "dir/.."}, {"/", ".."},
        {"", ".."},           {"..", "../.."}, {"a/./b/", "a"}, {"../x", ".."},    {"a/b/../c", "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parent(c.in), c.out) << c.in;
}

TEST(PathsText, NamePartsTable)
{
    // The extension starts at the last dot of the whole path, so "/a.b/c" yields ".b/c", while
    // name and stem look at the last component alone. A trailing slash is skipped for the name but
    // kept in the folder: "/usr/lib/" has the name "lib" and is its own folder part, so joining
    // the two does not rebuild the path.
    struct {
        const char* path;
        const char* folder;
        const char* extension;
        const char* name;
        const char* stem;
    } const cases[] = {
        {"/a/b.txt", "/a/", ".txt", "b.txt", "b"},
        {"/a.b/c", "/a.b/", ".b/c", "c", "c"},
        {"noext", "", "", "noext", "noext"},
        {"/usr/lib/", "/usr/lib/", "", "lib", "lib"},
        {"/a/b.tar.gz", "/a/", ".gz", "b.tar.gz", "b.tar"},
        {"/", "/", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(Sys::GetFolderPart(c.path).GetString(), c.folder) << c.path;
        EXPECT_STREQ(Sys::GetExtension(c.path).GetString(), c.extension) << c.path;
        EXPECT_STREQ(Sys::GetFileNamePart(c.path).GetString(), c.name) << c.path;
        EXPECT_STREQ(Sys::GetFileNameWithoutExtension(c.path).GetString(), c.stem) << c.path;
    }
}

TEST(PathsText, SeparatorsAndComponents)
{
    EXPECT_EQ(Sys::GetPathSeparator(), '/');
    EXPECT_STREQ(Sys::GetPathSeparatorString(), "/");

    CCharString s("a\\b\\c");
    Sys::ToForwardSlashes(s);
    EXPECT_STREQ(s.GetString(), "a/b/c");

    EXPECT_TRUE(Sys::IsAbsolutePath("/x"));
    EXPECT_FALSE(Sys::IsAbsolutePath("x/"));
    EXPECT_FALSE(Sys::IsAbsolutePath(""));
    EXPECT_FALSE(Sys::IsAbsolutePath(nullptr));

    CCharString p("/a");
    Sys::AppendPathComponent(p, "b");
    Sys::AppendPathComponent(p, "c");
    EXPECT_STREQ(p.GetString(), "/a/b/c");
    CCharString empty;
    // No slash is put in front of the first component, since that would turn a relative path into
    // an absolute one; after the root "/" no second slash is added.
    Sys::AppendPathComponent(empty, "x");
    EXPECT_STREQ(empty.GetString(), "x");
    CCharString root("/");
    Sys::AppendPathComponent(root, "x");
    EXPECT_STREQ(root.GetString(), "/x");

    CCharString t("dir");
    Sys::EnsureTrailingSlash(t);
    // The second call must change nothing, so callers need not test for a slash first.
    Sys::EnsureTrailingSlash(t);
    EXPECT_STREQ(t.GetString(), "dir/");
    // An empty path stays empty; adding a slash would make it the root folder.
    CCharString none;
    Sys::EnsureTrailingSlash(none);
    EXPECT_STREQ(none.GetString(), "");

    CCharString f("/a/take.wav");
    Sys::InsertBeforeExtension(f, "-2");
    EXPECT_STREQ(f.GetString(), "/a/take-2.wav");
    // Without an extension there is no place to insert, so the text stays unchanged and the suffix
    // is not appended.
    CCharString g("/a/take");
    Sys::InsertBeforeExtension(g, "-2");
    EXPECT_STREQ(g.GetString(), "/a/take");
}

TEST(PathsText, MakeAbsolutePath)
{
    CCharString rel("sub/f.txt");
    // True means that the base was put in front. The slash at the end of the base does not lead to
    // a double one.
    EXPECT_TRUE(Sys::MakeAbsolutePath(rel, "/base/"));
    EXPECT_STREQ(rel.GetString(), "/base/sub/f.txt");

    CCharString rel2("./sub//f.txt");
    // Both parts are normalized: "/base/./x/.." shrinks to "/base" and "./sub//f.txt" to
    // "sub/f.txt" in the joined result.
    EXPECT_TRUE(Sys::MakeAbsolutePath(rel2, "/base/./x/.."));
    EXPECT_STREQ(rel2.GetString(), "/base/sub/f.txt");

    CCharString abs("/x/./y/");
    // False says that the path was absolute already, not that it was left untouched: it is still
    // normalized.
    EXPECT_FALSE(Sys::MakeAbsolutePath(abs, "/base"));
    EXPECT_STREQ(abs.GetString(), "/x/y");
}

TEST(PathsText, MakeRelativePathBothCaseRules)
{
    // The base must match whole components: "/Users/x/Musical" begins with the letters of
    // "/users/X/music" but does not lie inside it, so the path is kept. A path equal to its base
    // leaves an empty string and returns false, so false alone does not mean that the text is
    // unchanged.
    struct {
        const char* path;
        const char* base;
        bool caseInsensitive;
        bool result;
        const char* out;
    } const cases[] = {
        {"/Users/x/Music/a.wav", "/users/X/music", true, true, "a.wav"},
        {"/Users/x/Music", "/users/X/music", true, false, ""},
        {"/Users/x/Musical/a.wav", "/users/X/music", true, false, "/Users/x/Musical/a.wav"},
        // Byte-exact comparison, as on this platform's file systems.
        {"/Users/x/Music/a.wav", "/users/X/music", false, false, "/Users/x/Music/a.wav"},
        {"/Users/x/Music/sub/a.wav", "/Users/x/Music/", false, true, "sub/a.wav"},
        {"/Users/x/Music/", "/Users/x/Music", false, false, ""},
        {"/a/./b/c", "/a", false, true, "b/c"},
        {"/a/b", "", false, false, "/a/b"},
    };
    for (const auto& c : cases) {
        CCharString p(c.path);
        EXPECT_EQ(Sys::Detail::MakeRelativePath(p, c.base, c.caseInsensitive), c.result) << c.path;
        EXPECT_STREQ(p.GetString(), c.out) << c.path;
    }
    // The public function takes no case flag and goes by the rule of the platform, which is
    // byte-exact here.
    EXPECT_FALSE(Sys::IsCaseInsensitiveFileSystem());
    CCharString p("/r/x");
    EXPECT_TRUE(Sys::MakeRelativePath(p, "/r"));
    EXPECT_STREQ(p.GetString(), "x");
}

TEST(PathsText, MakeValidFileName)
{
    // The result tells whether the name is usable, not whether it was changed. "//" turns into
    // "__", which consists of replacements alone and is refused, as are "." and ".."; "..." is an
    // ordinary name and passes.
    struct {
        const char* in;
        const char* out;
        bool result;
    } const cases[] = {
        {"a/b:c", "a_b_c", true}, {"//", "__", false}, {"", "", false},      {"a\\b", "a_b", true},
        {".", ".", false},        {"..", "..", false}, {"...", "...", true}, {"..a", "..a", true},
    };
    for (const auto& c : cases) {
        // The function edits the characters in place, one for one, so it needs a writable buffer
        // but no extra room.
        char buffer[32];
        std::strcpy(buffer, c.in);
        EXPECT_EQ(Sys::MakeValidFileName(buffer, '_'), c.result) << c.in;
        EXPECT_STREQ(buffer, c.out) << c.in;
    }
    EXPECT_FALSE(Sys::MakeValidFileName(nullptr, '_'));

    char folder[] = "a/b:c";
    // In a folder path slashes and colons are left alone, unlike in a file name, where the same
    // text becomes "a_b_c".
    EXPECT_TRUE(Sys::MakeValidFolderPath(folder, '_'));
    EXPECT_STREQ(folder, "a/b:c");
    char onlyReplacement[] = "__";
    EXPECT_FALSE(Sys::MakeValidFolderPath(onlyReplacement, '_'));
}

TEST(PathsFileSystem, CreateDirectoriesMakesEveryLevelPrivate)
{
    CTempFolder tmp;
    std::string deep = tmp.Sub("a/b/c");
    ASSERT_TRUE(Sys::CreateDirectories(deep.c_str()));
    for (const char* level : {"a", "a/b", "a/b/c"}) {
        EXPECT_TRUE(Sys::IsDirectory(tmp.Sub(level).c_str())) << level;
        // The umask can only take permission bits away, so no access for group and others holds
        // under whatever umask the tests run with.
        EXPECT_EQ(ModeOf(tmp.Sub(level)) & 0077, 0u) << level; // 0700 before the umask
    }
    // A folder that exists already counts as success, so repeated calls are fine.
    EXPECT_TRUE(Sys::CreateDirectories(deep.c_str()));
    std::string trailing = tmp.Sub("x/y/");
    EXPECT_TRUE(Sys::CreateDirectories(trailing.c_str()));
    EXPECT_TRUE(Sys::IsDirectory(tmp.Sub("x/y").c_str()));

    tmp.WriteFile("file", "x");
    // A regular file stands where a folder is needed, so the level below it cannot be made.
    std::string underFile = tmp.Sub("file/sub");
    EXPECT_FALSE(Sys::CreateDirectories(underFile.c_str()));
    EXPECT_TRUE(Sys::CreateDirectories("/")); // exists already
    EXPECT_FALSE(Sys::CreateDirectories(""));
}

TEST(PathsFileSystem, QueriesAndDeletion)
{
    CTempFolder tmp;
    tmp.WriteFile("f.txt", "x");
    // A package needs both an extension and a "Contents" folder inside. The first folder has both,
    // "NoExt" lacks the extension and "Empty.bundle" lacks the contents.
    tmp.MakeFolder("Plug.vst3/Contents/x86_64-linux");
    tmp.MakeFolder("NoExt/Contents");
    tmp.MakeFolder("Empty.bundle");

    EXPECT_TRUE(Sys::PathExists(tmp.Sub("f.txt").c_str()));
    EXPECT_FALSE(Sys::PathExists(tmp.Sub("nothing").c_str()));
    EXPECT_FALSE(Sys::PathExists(nullptr));
    EXPECT_FALSE(Sys::IsDirectory(tmp.Sub("f.txt").c_str()));
    EXPECT_TRUE(Sys::IsDirectory(tmp.GetPath().c_str()));

    EXPECT_TRUE(Sys::IsPackage(tmp.Sub("Plug.vst3").c_str()));
    EXPECT_FALSE(Sys::IsPackage(tmp.Sub("NoExt").c_str()));
    EXPECT_FALSE(Sys::IsPackage(tmp.Sub("Empty.bundle").c_str()));
    EXPECT_FALSE(Sys::IsPackage(tmp.Sub("f.txt").c_str()));
    EXPECT_FALSE(Sys::IsPackage(nullptr));

    EXPECT_TRUE(Sys::MakeDirectory(tmp.Sub("m").c_str()));
    EXPECT_TRUE(Sys::MakeDirectory(tmp.Sub("m").c_str()));
    // An existing folder is accepted, but an existing file of that name is not a folder and fails.
    EXPECT_FALSE(Sys::MakeDirectory(tmp.Sub("f.txt").c_str()));

    // This folder still holds "Contents", so it must be left in place.
    EXPECT_FALSE(Sys::DeleteEmptyFolder(tmp.Sub("Plug.vst3").c_str()));
    EXPECT_TRUE(Sys::DeleteEmptyFolder(tmp.Sub("m").c_str()));
    EXPECT_TRUE(Sys::DeleteFile(tmp.Sub("f.txt").c_str()));
    EXPECT_FALSE(Sys::DeleteFile(tmp.Sub("f.txt").c_str()));
}

TEST(PathsFileSystem, LockFileIsExclusiveAndNotWorldWritable)
{
    CTempFolder tmp;
    std::string path = tmp.Sub("locks/deep/scan.lock");
    EXPECT_EQ(Sys::CreateLockFile(path.c_str(), false), nullptr); // folder missing, not asked to create

    // With the umask at 0 the file shows exactly the mode the code asks for. Under a common umask
    // of 022 a request for 0666 would also end up as 0644 and go unnoticed. The umask belongs to
    // the whole process, so it is restored right after the call.
    mode_t old = umask(0);
    Sys::CLockFileRecord* lock = Sys::CreateLockFile(path.c_str(), true);
    umask(old);
    ASSERT_NE(lock, nullptr);
    EXPECT_STREQ(lock->path, path.c_str());
    EXPECT_EQ(ModeOf(path), 0644u);

    // Another descriptor, even in this process, cannot take it; the file stays.
    EXPECT_EQ(Sys::CreateLockFile(path.c_str(), false), nullptr);
    EXPECT_TRUE(Sys::PathExists(path.c_str()));

    // Releasing deletes the file but leaves its folders, which is why the next call succeeds
    // without asking for them to be created.
    Sys::ReleaseLockFile(lock);
    EXPECT_FALSE(Sys::PathExists(path.c_str()));
    Sys::CLockFileRecord* again = Sys::CreateLockFile(path.c_str(), false);
    ASSERT_NE(again, nullptr);
    Sys::ReleaseLockFile(again);
    Sys::ReleaseLockFile(nullptr);
}

TEST(PathsModule, ModulePathOfTheExecutable)
{
    char exe[4096] = {};
    // readlink does not terminate its result; the zeroed buffer and the byte held back do that.
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);

    Sys::CModulePath ofMain;
    // Without an argument the object describes the main executable; with a null address, as below,
    // it describes the image that holds the framework's own code.
    EXPECT_STREQ(ofMain.GetPath(), exe);
    EXPECT_STREQ(ofMain.GetFileName(), "lumbra_core_tests");

    // The framework is linked statically, so its own image is the executable too.
    Sys::CModulePath ofOwnCode(nullptr);
    EXPECT_STREQ(ofOwnCode.GetPath(), exe);
    EXPECT_NE(ofOwnCode.GetBaseAddress(), nullptr);

    // A function of a shared library names that library.
    Sys::CModulePath ofLibc(reinterpret_cast<const void*>(&getpid));
    EXPECT_NE(std::strstr(ofLibc.GetPath(), "libc"), nullptr) << ofLibc.GetPath();
    EXPECT_EQ(std::string(ofLibc.GetFileName()).find('/'), std::string::npos);
}

// A host that loads a module by a path relative to its current folder, and then changes folder:
// the module still knows its own file (its data lies beside it).
TEST(PathsModule, ModulePathOfAnImageLoadedByARelativePath)
{
    Sys::CModulePath exe;
    const std::filesystem::path bundle =
        std::filesystem::path(exe.GetPath()).parent_path() / "bundles/TestBundle.bundle/Contents/x86_64-linux/TestBundle.so";
    CTempFolder folder;
    // A copy of its own, so that no earlier load by a whole path answers for it.
    std::filesystem::copy_file(bundle, folder.Sub("RelativeBundle.so"));
    const std::filesystem::path before = std::filesystem::current_path();
    // The current folder is changed just for the load, since dlopen resolves "./" against it. It
    // is set back before the assertion, so a failed load does not leave later tests in the
    // temporary folder.
    std::filesystem::current_path(folder.GetPath());
    void* image = dlopen("./RelativeBundle.so", RTLD_NOW | RTLD_LOCAL);
    std::filesystem::current_path(before);
    ASSERT_NE(image, nullptr) << dlerror();
    const void* function = dlsym(image, "LumbraTestBundleAnswer");
    ASSERT_NE(function, nullptr);
    Sys::CModulePath ofImage(function);
    // canonical resolves symbolic links, so the comparison also holds where the temporary folder
    // is reached through one.
    EXPECT_EQ(std::string(ofImage.GetPath()), std::filesystem::canonical(folder.Sub("RelativeBundle.so")).string());
    EXPECT_STREQ(ofImage.GetFileName(), "RelativeBundle.so");
    dlclose(image);
}
