// Files written over a user's file: killed at random moments, failing midway on a full disk,
// over links, folders and files of their own permissions; and the sweep of what a killed write
// leaves beside the file.
#include "framework/core/system/CReplacingFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/serialization/CXmlDataObject.h"
#include "tests/support/CFullDisk.h"
#include "tests/support/CTempFolder.h"

namespace {

using Vesk::Serialization::CXmlDataObject;
using Vesk::System::CReplacingFile;
using Vesk::TestSupport::CTempFolder;

// A document of about 100 KB, the size of a mixer's preset; version tells two apart.
void FillDocument(CXmlDataObject& document, int version)
{
    // Both versions have one digit, so their files are equally long: only comparing the text, not
    // the size, can reveal a mix of the two.
    for (int i = 0; i < 3500; ++i)
        (void)document.WriteString(("value" + std::to_string(i)).c_str(),
                                   ("version " + std::to_string(version) + " text").c_str());
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting lets callers compare against a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the saves in a child process that is killed at a random moment of its saves.
void KillWhileSaving(const CXmlDataObject& first, const CXmlDataObject& second, const std::string& path,
                     std::chrono::microseconds delay)
{
    // The pipe tells the parent that the child is up, so the delay counts from the start of the
    // saves and not from the fork.
    int started[2] = {-1, -1};
    ASSERT_EQ(::pipe(started), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(started[0]);
        const char byte = 1;
        (void)!::write(started[1], &byte, 1);
        // The loop has no exit: the child ends only by the signal and never returns into the test
        // runner. Alternating the documents makes successive saves change the content, starting
        // with second because the file initially holds first.
        for (int i = 0;; ++i)
            (void)(i % 2 == 0 ? second : first).SaveToFile(path.c_str());
    }
    ::close(started[1]);
    // The parent has closed its own write end, so if the child dies before writing, this read
    // returns 0 instead of blocking forever.
    char byte = 0;
    ASSERT_EQ(::read(started[0], &byte, 1), 1);
    ::close(started[0]);
    std::this_thread::sleep_for(delay); // the random moment of the kill, not a wait for anything
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // Once the child is reaped, no save is running any more, so the caller can read the file
    // without racing a writer.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
}

TEST(ReplacingFile, ADocumentSaveKilledAtRandomMomentsLeavesTheOldOrTheNewFileWhole)
{
    CTempFolder folder;
    CXmlDataObject first("Preset");
    CXmlDataObject second("Preset");
    FillDocument(first, 1);
    FillDocument(second, 2);
    const std::string path = folder.Sub("Song.preset");
    ASSERT_TRUE(first.SaveToFile(folder.Sub("first").c_str()));
    ASSERT_TRUE(second.SaveToFile(folder.Sub("second").c_str()));
    const std::string texts[2] = {CTempFolder::ReadFile(folder.Sub("first")), CTempFolder::ReadFile(folder.Sub("second"))};
    ASSERT_GT(texts[0].size(), 90000u);

    // The kills fall anywhere within about two saves.
    const auto start = std::chrono::steady_clock::now();
    // This save does two jobs: it puts a whole file in place before the first kill, and its
    // duration sets the range of the delays.
    ASSERT_TRUE(first.SaveToFile(path.c_str()));
    const auto oneSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // If the save took 3000 us, delays run from 0 to 6100 us. The extra 100 keeps some spread even
    // when the save is very quick.
    std::uniform_int_distribution<long long> moment(0, 2 * oneSave.count() + 100);
    for (int kill = 0; kill < 40; ++kill) {
        const std::chrono::microseconds delay(moment(random));
        KillWhileSaving(first, second, path, delay);
        const std::string text = CTempFolder::ReadFile(path);
        ASSERT_TRUE(text == texts[0] || text == texts[1])
            << "kill " << kill << " after " << delay.count() << " us (seed " << seed << ") left " << text.size() << " bytes";
    }
    // Killed saves may leave temporaries during the loop; after one sweep only the three real
    // files may remain.
    CReplacingFile::RemoveLeftovers(path.c_str());
    EXPECT_EQ(FolderNames(folder.GetPath()), (std::vector<std::string>{"Song.preset", "first", "second"}));
}

TEST(ReplacingFile, AWriteThatFailsMidwayKeepsTheOldFileAndReportsTheFailure)
{
    CTempFolder folder;
    const std::string path = folder.Sub("Bank.fxb");
    folder.WriteFile("Bank.fxb", "the old bank");
    CXmlDataObject document("Preset");
    FillDocument(document, 1);
    // The starting values are the opposite of what is expected below, so the checks pass only if
    // the failing calls really set them.
    bool written = true;
    int error = 0;
    bool saved = true;
    {
        // The disk fills after 4 KB: the writes of 64 KB and of 100 KB fail midway.
        Vesk::TestSupport::CFullDisk full;
        ASSERT_TRUE(full.IsFull());
        written = Vesk::System::WriteFileReplacing(path.c_str(), std::string(65536, 'x'));
        // errno is taken before the next save, which could change it.
        error = errno;
        saved = document.SaveToFile(path.c_str());
    }

    EXPECT_FALSE(written);
    EXPECT_NE(error, 0);
    EXPECT_FALSE(saved);
    EXPECT_EQ(CTempFolder::ReadFile(path), "the old bank");
    EXPECT_EQ(FolderNames(folder.GetPath()), std::vector<std::string>{"Bank.fxb"}) << "no temporary is left";
}

TEST(ReplacingFile, KeepsLinksAndPermissionsAndReplacesOnlyRegularFiles)
{
    CTempFolder folder;
    folder.WriteFile("real/Song.preset", "old");
    // 0600 differs from the 0644 that a new file gets below, so the later check can tell a kept
    // mode from a default one.
    ASSERT_EQ(::chmod(folder.Sub("real/Song.preset").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder.Sub("real/Song.preset"), folder.Sub("link.preset"));

    // The write must follow the link and replace its target. Renaming a temporary onto the link's
    // own path would turn the link into a regular file and leave the target old.
    ASSERT_TRUE(Vesk::System::WriteFileReplacing(folder.Sub("link.preset").c_str(), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Sub("link.preset")));
    EXPECT_EQ(CTempFolder::ReadFile(folder.Sub("real/Song.preset")), "new");
    struct stat status {};
    ASSERT_EQ(::stat(folder.Sub("real/Song.preset").c_str(), &status), 0);
    // The mask drops the file type bits of st_mode and keeps the permission and special bits.
    EXPECT_EQ(status.st_mode & 07777, 0600u);

    // Empty text is a valid write: it creates a file of size 0 instead of being refused.
    ASSERT_TRUE(Vesk::System::WriteFileReplacing(folder.Sub("new.preset").c_str(), ""));
    ASSERT_EQ(::stat(folder.Sub("new.preset").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    EXPECT_EQ(status.st_size, 0);

    // Refused are a folder, the same folder with a trailing slash, and a file whose parent folder
    // does not exist.
    for (const std::string& refused : {folder.Sub("real"), folder.Sub("real/"), folder.Sub("missing/x.preset")}) {
        EXPECT_FALSE(Vesk::System::WriteFileReplacing(refused.c_str(), "text")) << refused;
        EXPECT_TRUE(std::filesystem::is_directory(folder.Sub("real"))) << refused;
    }
    // The refused writes must not leave a temporary inside the folder either.
    EXPECT_EQ(FolderNames(folder.Sub("real")), std::vector<std::string>{"Song.preset"});
}

TEST(ReplacingFile, TheSweepRemovesOnlyTheTemporariesOfThatFile)
{
    // The temporary's suffix has 18 characters, so 250 + 18 = 268 would pass the usual limit of
    // 255 for a file name. The target's name is therefore cut to 237 characters, and 237 + 18 =
    // 255 just fits.
    const std::string longName(250, 'n');
    struct Case {
        std::string name;
        std::string target;
        bool temporary;
    };
    // A temporary's name is the target's name, the marker, and exactly six letters or digits.
    // Five, seven or a hyphen among them disqualify it, as does another file's name in front. For
    // the long target, only the shortened form counts.
    const Case cases[] = {
        {"audio-midi-setup.xml.lumbra-tmp-Ab3dE9", "audio-midi-setup.xml", true},
        {"audio-midi-setup.xml.lumbra-tmp-000000", "audio-midi-setup.xml", true},
        {"audio-midi-setup.xml.backup", "audio-midi-setup.xml", false},
        {"audio-midi-setup.xml.Ab3dE9", "audio-midi-setup.xml", false},
        {"audio-midi-setup.xml.lumbra-tmp-Ab3dE", "audio-midi-setup.xml", false},
        {"audio-midi-setup.xml.lumbra-tmp-Ab-dE9", "audio-midi-setup.xml", false},
        {"audio-midi-setup.xml.lumbra-tmp-Ab3dE9x", "audio-midi-setup.xml", false},
        {"other.xml.lumbra-tmp-Ab3dE9", "audio-midi-setup.xml", false},
        {longName.substr(0, 237) + ".lumbra-tmp-Ab3dE9", longName, true},
        {longName + ".lumbra-tmp-Ab3dE9", longName, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CReplacingFile::IsTemporaryName(c.name, c.target), c.temporary) << c.name;

    CTempFolder folder;
    folder.WriteFile("a.xml.lumbra-tmp-Ab3dE9", "leftover");
    folder.WriteFile("a.xml.backup", "kept");
    folder.WriteFile("elsewhere", "kept");
    // This link's name matches the pattern, yet it must survive: the sweep goes by the kind of
    // entry as well as by its name.
    std::filesystem::create_symlink(folder.Sub("elsewhere"), folder.Sub("a.xml.lumbra-tmp-Zz9Zz9"));
    CReplacingFile::RemoveLeftovers(folder.Sub("a.xml").c_str());
    EXPECT_EQ(FolderNames(folder.GetPath()), (std::vector<std::string>{"a.xml.backup", "a.xml.lumbra-tmp-Zz9Zz9", "elsewhere"}));

    // A file whose name fills the limit still gets a temporary of a valid name.
    ASSERT_TRUE(Vesk::System::WriteFileReplacing(folder.Sub(longName).c_str(), "text"));
    EXPECT_EQ(CTempFolder::ReadFile(folder.Sub(longName)), "text");
}

} // namespace
