/*
 * Scans fake plug-ins set up in a temporary folder and checks the three things a scan leaves
 * behind: the list of scanned items, the description files and the log. SScanFixture runs a scan
 * in process on the calling thread. Its output folder stays in place between runs, so a second
 * Scan meets the list and descriptions of the first. The count of opened fake files is shared by
 * the tests, which therefore compare it with a value read earlier. The last test runs the scanner
 * on its own thread and carries out its invoker jobs from the test thread.
 */
#include "audio/pluginhost/common/CPluginsScanner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/pluginhost/common/CCloningPluginPropertyValueFactory.h"
#include "audio/pluginhost/common/CScannedList.h"
#include "audio/pluginhost/common/PlugDataLoader.h"
#include "audio/pluginhost/common/PluginFormatScan.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/system/Paths.h"
#include "tests/audio/pluginhost/common/FakePluginFormat.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CPumpedInvoker.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"

namespace {

using namespace Vesk;
using namespace Vesk::Audio::PluginHost;
using TestSupport::CTempFolder;
using TestSupport::FakeFilesOpened;
using TestSupport::WriteFakeBundle;

struct SMessage {
    int32_t type;
    std::string text;
    uint32_t level;
};

// Keeps every message; a hook may act on one as it is logged (on the scan's thread).
class CRecordingLog : public Core::IMessageLog {
public:
    // The text is copied into the record, so it need not outlive the call.
    void Log(int32_t type, const char* text, uint32_t level) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_messages.push_back({type, text, level});
        // The hook runs with the lock held. It must not call Messages or Count on this log, as
        // they take the same non-recursive mutex and would block for good. The reference it gets
        // is good for the duration of the call; a later message may move the vector.
        if (hook)
            hook(m_messages.back());
    }
    // Returns a copy taken under the lock, so the caller can walk through it while the scan goes
    // on logging.
    std::vector<SMessage> Messages() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_messages;
    }
    // Counts messages whose whole text is equal; a part of a message does not match.
    int Count(const std::string& text) const
    {
        int count = 0;
        for (const SMessage& message : Messages())
            count += message.text == text ? 1 : 0;
        return count;
    }

    // To be set before the scan starts, because assigning it takes no lock.
    std::function<void(const SMessage&)> hook;

private:
    mutable std::mutex m_lock;
    std::vector<SMessage> m_messages;
};

// A temp tree with a plug-in folder and an output folder, scanned in process without an invoker.
struct SScanFixture {
    // Makes just the plug-in folder. The output folder is left to the scan or to a test that
    // writes into it.
    SScanFixture() { tree.MakeFolder("plugins"); }

    std::string Plugins() const { return tree.Sub("plugins"); }
    std::string Out() const { return tree.Sub("out"); }
    std::string List() const { return Out() + "/scanned-vst3.txt"; }
    std::string Descriptions() const { return Out() + "/Plugins/VST3"; }
    // Each line of the text is one plug-in of the bundle, as vendor, tab and name. Returns the
    // path of the bundle, which the list and the log use as well.
    std::string Bundle(const std::string& name, const std::string& lines) const
    {
        return WriteFakeBundle(tree, "plugins/" + name + ".vst3", lines);
    }
    // Each run gets a new log, so counts refer to the latest scan, and running is set again in
    // case an earlier hook cancelled. The hook itself stays with the fixture and is copied into
    // each new log.
    EScanResult Scan()
    {
        log = std::make_unique<CRecordingLog>();
        log->hook = hook;
        running.store(true);
        const SScanContext context{*log, nullptr, running};
        return RunPluginsScan(Out(), {TestSupport::FakeVST3Format(Plugins())}, context);
    }
    // The list line expected for a bundle. The stamp is taken from the disk at the time of the
    // call, so a test that changes a bundle has to call this after the change.
    static std::string Line(const std::string& path) { return path + "\t" + MakeBundleStamp(path.c_str()) + "\n"; }

    CTempFolder tree;
    std::atomic<bool> running{true};
    std::unique_ptr<CRecordingLog> log;
    std::function<void(const SMessage&)> hook;
};

void SetModificationTime(const std::string& path, time_t seconds)
{
    // Sets the access and the modification time together. A failed assertion leaves just this
    // helper and not the test that called it.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(CPluginsScannerTest, AScanListsEveryBundleWithItsStampAndDescribesEachPluginByVendor)
{
    SScanFixture f;
    const std::string shell = f.Bundle("Shell", "Acme\tAlpha\nAcme\tBeta\n");
    const std::string single = f.Bundle("Single", "Foo/Bar\tGain: Pro\n");
    const std::string bare = f.Bundle("Bare", "\tNoVendor\n");
    ASSERT_EQ(f.Scan(), EScanResult::kDone);

    // The new bundles in key order (byte order of their paths).
    EXPECT_EQ(CTempFolder::ReadFile(f.List()), SScanFixture::Line(bare) + SScanFixture::Line(shell) + SScanFixture::Line(single));
    // The stamp is size, change time and modification time in whole seconds, joined by hyphens.
    // Setting a new modification time is therefore enough to make a bundle count as changed.
    const std::string stamp = MakeBundleStamp(shell.c_str());
    struct stat status {};
    ASSERT_EQ(::stat(shell.c_str(), &status), 0);
    EXPECT_EQ(stamp,
              std::to_string(status.st_size) + "-" + std::to_string(status.st_ctime) + "-" + std::to_string(status.st_mtime));

    // Characters that do not suit a file name become spaces: "Foo/Bar" gives the folder "Foo Bar",
    // and "Gain: Pro" gives "Gain  Pro" with two spaces, one for the colon and one that was there.
    // A plug-in without a vendor goes straight into the format's folder.
    for (const char* file :
         {"Acme/Alpha [VST3].plgnfo", "Acme/Beta [VST3].plgnfo", "Foo Bar/Gain  Pro [VST3].plgnfo", "NoVendor [VST3].plgnfo"})
        EXPECT_TRUE(System::PathExists((f.Descriptions() + "/" + file).c_str())) << file;
    EXPECT_EQ(f.log->Count("Adding Alpha"), 1);
    // One message for the bundle, although it holds two plug-ins.
    EXPECT_EQ(f.log->Count("Scanning " + shell), 1);
    EXPECT_EQ(f.log->Count("Found New: " + single), 1);
    EXPECT_EQ(f.log->Messages().back().text, "Scan Done");

    // Read back: the texts of the value, and no value made from a description.
    PlugDataLoader loader(nullptr);
    const std::unique_ptr<CCloningPluginPropertyValueFactory> read(
        loader.LoadDescription((f.Descriptions() + "/Acme/Beta [VST3].plgnfo").c_str()));
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetName(), "Beta");
    EXPECT_STREQ(read->GetPathText(), shell.c_str());
    // The id is the bundle's path, a # and the plug-in's place in the bundle counted from 0, so
    // Beta, the second, is #1.
    EXPECT_EQ(read->GetIdText(), shell + "#1");
    EXPECT_EQ(read->CreateValue(false), nullptr);
    const std::unique_ptr<IAudioPluginPropertyValueFactory> clone(read->Clone());
    EXPECT_STREQ(clone->GetIdText(), read->GetIdText());
    const std::string document = CTempFolder::ReadFile(f.Descriptions() + "/Acme/Beta [VST3].plgnfo");
    EXPECT_NE(document.find("<Export "), std::string::npos) << document;
    EXPECT_NE(document.find("applicative_type=\"AudioPlugin\""), std::string::npos) << document;
}

TEST(CPluginsScannerTest, ARescanSkipsUnchangedBundlesAndOpensOneWhoseTimeChanged)
{
    SScanFixture f;
    const std::string a = f.Bundle("A", "Acme\tAlpha\n");
    const std::string b = f.Bundle("B", "Acme\tBravo\n");
    ASSERT_EQ(f.Scan(), EScanResult::kDone);

    // Other tests open files too, so just the difference from this number says something.
    const int opened = FakeFilesOpened().load();
    ASSERT_EQ(f.Scan(), EScanResult::kDone);
    EXPECT_EQ(FakeFilesOpened().load(), opened);
    for (const std::string& path : {a, b}) {
        int skipped = 0;
        for (const SMessage& m : f.log->Messages())
            skipped += m.text == "Skipping " + path + " (unchanged)" && m.level == 1 && m.type == 2 ? 1 : 0;
        EXPECT_EQ(skipped, 1) << path;
    }

    // A fixed time that a bundle written a moment ago does not have, so its stamp is bound to
    // differ from the listed one.
    SetModificationTime(a, 1000000000);
    ASSERT_EQ(f.Scan(), EScanResult::kDone);
    EXPECT_EQ(FakeFilesOpened().load(), opened + 1);
    EXPECT_EQ(f.log->Count("Found New: " + a), 1);
    // The unchanged line first (walk order), then the changed one.
    EXPECT_EQ(CTempFolder::ReadFile(f.List()), SScanFixture::Line(b) + SScanFixture::Line(a));
}

TEST(CPluginsScannerTest, ACancelDuringTheWalkGivesTheOldListBackInKeyOrder)
{
    SScanFixture f;
    f.Bundle("New", "Acme\tNew\n");
    // The old list is out of order and its third line has neither tab nor stamp. None of the three
    // bundles exists on disk, yet a cancelled scan must give them all back, sorted, the last one
    // with an empty stamp after its tab.
    f.tree.WriteFile("out/scanned-vst3.txt", "/z/Last.vst3\t1-2-3\n/a/First.vst3\t4-5-6\n/m/NoStamp.vst3\n");
    // Stops the scan as soon as the walk reports the new bundle, before it is described, so
    // neither a list entry nor a vendor folder may appear for it. The rfind at position 0 asks
    // whether the text starts with those words.
    f.hook = [&f](const SMessage& m) {
        if (m.text.rfind("Found New: ", 0) == 0)
            f.running.store(false);
    };
    EXPECT_EQ(f.Scan(), EScanResult::kCancelled);
    EXPECT_EQ(CTempFolder::ReadFile(f.List()), "/a/First.vst3\t4-5-6\n/m/NoStamp.vst3\t\n/z/Last.vst3\t1-2-3\n");
    EXPECT_EQ(f.log->Messages().back().text, "Scan Cancelled");
    EXPECT_FALSE(System::PathExists((f.Descriptions() + "/Acme").c_str()));
}

TEST(CPluginsScannerTest, AHeldLockMakesAScanDoNothingAndTheScansOwnLockIsNotWritableByOthers)
{
    SScanFixture f;
    f.Bundle("A", "Acme\tAlpha\n");
    // The test holds the lock itself, as another running scan would. The scan must then leave
    // without a message and without writing a list.
    System::CLockFileRecord* held = System::CreateLockFile((f.Out() + "/.lock").c_str(), true);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(f.Scan(), EScanResult::kLocked);
    EXPECT_TRUE(f.log->Messages().empty());
    EXPECT_FALSE(System::PathExists(f.List().c_str()));
    System::ReleaseLockFile(held);

    unsigned mode = 0;
    // The lock file is gone once the scan has returned, so its mode has to be read from inside, at
    // the last message. If the file were already missing there, mode would stay 0 and the check
    // below would fail.
    f.hook = [&f, &mode](const SMessage& m) {
        struct stat status {};
        if (m.text == "Scan Done" && ::stat((f.Out() + "/.lock").c_str(), &status) == 0)
            mode = status.st_mode & 07777;
    };
    ASSERT_EQ(f.Scan(), EScanResult::kDone);
    EXPECT_EQ(mode, 0644u);
    EXPECT_FALSE(System::PathExists((f.Out() + "/.lock").c_str()));
}

TEST(CPluginsScannerTest, StaleDescriptionsGoWithTheirEmptiedVendorFolderWhileDamagedFilesStay)
{
    SScanFixture f;
    // The bundle has one plug-in under a vendor of its own and one under a vendor it shares with
    // Kept, so one folder is emptied by the removal and the other is not.
    const std::string gone = f.Bundle("Gone", "Lonely\tSolo\nShared\tOne\n");
    f.Bundle("Kept", "Shared\tTwo\n");
    ASSERT_EQ(f.Scan(), EScanResult::kDone);
    // A description cut off in the middle cannot be tied to a bundle, so the clean-up has to leave
    // it alone, like the text file that is no description at all.
    f.tree.WriteFile("out/Plugins/VST3/Shared/Damaged [VST3].plgnfo", "<Export applicative_type=");
    f.tree.WriteFile("out/Plugins/VST3/Shared/notes.txt", "not a description");

    std::filesystem::remove_all(gone);
    ASSERT_EQ(f.Scan(), EScanResult::kDone);
    EXPECT_FALSE(System::PathExists((f.Descriptions() + "/Lonely").c_str()));
    EXPECT_FALSE(System::PathExists((f.Descriptions() + "/Shared/One [VST3].plgnfo").c_str()));
    EXPECT_TRUE(System::PathExists((f.Descriptions() + "/Shared/Two [VST3].plgnfo").c_str()));
    EXPECT_TRUE(System::PathExists((f.Descriptions() + "/Shared/Damaged [VST3].plgnfo").c_str()));
    EXPECT_TRUE(System::PathExists((f.Descriptions() + "/Shared/notes.txt").c_str()));
    EXPECT_EQ(f.log->Count("Deleting " + f.Descriptions() + "/Lonely/Solo [VST3].plgnfo"), 1);
}

TEST(CPluginsScannerTest, ADescriptionThatCannotBeWrittenIsReportedAndTriedAgainNextTime)
{
    SScanFixture f;
    const std::string blocked = f.Bundle("Blocked", "Acme\tAlpha\n");
    const std::string fine = f.Bundle("Fine", "Other\tBeta\n");
    // A file where the vendor folder should be: the description cannot be written.
    f.tree.WriteFile("out/Plugins/VST3/Acme", "in the way");
    ASSERT_EQ(f.Scan(), EScanResult::kDone);
    int errors = 0;
    for (const SMessage& m : f.log->Messages())
        errors +=
            m.type == 0 && m.text == "Error, failed to write description: " + f.Descriptions() + "/Acme/Alpha [VST3].plgnfo";
    EXPECT_EQ(errors, 1);
    // The bundle whose description failed is left out of the list. That is what makes the next
    // scan take it for new and try again.
    EXPECT_EQ(CTempFolder::ReadFile(f.List()), SScanFixture::Line(fine));

    std::filesystem::remove(f.Descriptions() + "/Acme");
    ASSERT_EQ(f.Scan(), EScanResult::kDone);
    EXPECT_EQ(f.log->Count("Found New: " + blocked), 1);
    EXPECT_TRUE(System::PathExists((f.Descriptions() + "/Acme/Alpha [VST3].plgnfo").c_str()));
}

// A bundle whose name holds a line break is neither listed (its line would read back as two
// entries, one a path it never named) nor opened; the log names it on one line.
TEST(CPluginsScannerTest, ABundleWithALineBreakInItsNameIsSkippedUnopened)
{
    SScanFixture f;
    (void)f.Bundle("Split\nFine", "Acme\tSplit\n");
    const std::string fine = f.Bundle("Fine", "Acme\tFine\n");
    const int opened = FakeFilesOpened().load();
    ASSERT_EQ(f.Scan(), EScanResult::kDone);
    // One more file opened, and that is Fine.
    EXPECT_EQ(FakeFilesOpened().load(), opened + 1);
    EXPECT_EQ(CTempFolder::ReadFile(f.List()), SScanFixture::Line(fine));
    // The line break appears in the message as a backslash and an n, which keeps it on one line.
    EXPECT_EQ(f.log->Count("Skipping " + f.Plugins() + "/Split\\nFine.vst3 (a line break or tab in its name)"), 1);
}

TEST(CPluginsScannerTest, FilesThatFailToOpenOrPluginsThatThrowStayListedAndTheScanGoesOn)
{
    SScanFixture f;
    // This content makes opening the bundle fail as a whole. In the next bundle the file opens and
    // one plug-in throws, so the plug-in after it must still be described.
    const std::string broken = f.Bundle("Broken", "throw\n");
    const std::string crashing = f.Bundle("Crashing", "Acme\tcrash\nAcme\tAfter\n");
    testing::internal::CaptureStdout();
    ASSERT_EQ(f.Scan(), EScanResult::kDone);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "plug-in crashed!\n");
    EXPECT_EQ(f.log->Count("Loading Failed: " + broken), 1);
    EXPECT_TRUE(System::PathExists((f.Descriptions() + "/Acme/After [VST3].plgnfo").c_str()));
    // Both bundles are listed in spite of their failures, so the scan below finds their stamps
    // unchanged and does not open them again.
    EXPECT_EQ(CTempFolder::ReadFile(f.List()), SScanFixture::Line(broken) + SScanFixture::Line(crashing));

    const int opened = FakeFilesOpened().load();
    ASSERT_EQ(f.Scan(), EScanResult::kDone);
    EXPECT_EQ(FakeFilesOpened().load(), opened);
}

TEST(CPluginsScannerTest, ComponentsAreListedByIdentifierSkippedOnceListedAndTheirDescriptionsGoWithThem)
{
    CTempFolder tree;
    std::vector<TestSupport::CFakePluginFactory> installed = {{"Apple", "Delay", "appl-aufx-dely", ""},
                                                              {"Apple", "Filter", "appl-aufx-filt", ""}};
    std::atomic<bool> running{true};
    auto scan = [&](CRecordingLog& log) {
        // The format gets a pointer to the vector, so components removed from it between scans are
        // missing from the next one.
        return RunPluginsScan(tree.Sub("out"), {TestSupport::FakeComponentFormat(&installed)},
                              SScanContext{log, nullptr, running});
    };
    CRecordingLog first;
    ASSERT_EQ(scan(first), EScanResult::kDone);
    // Components are listed by identifier. They have no stamp, so nothing follows the tab.
    EXPECT_EQ(CTempFolder::ReadFile(tree.Sub("out/scanned-au.txt")), "appl-aufx-dely\t\nappl-aufx-filt\t\n");
    EXPECT_EQ(first.Messages().front().text, "Scanning Audio Units");
    EXPECT_EQ(first.Count("Adding Delay"), 1);
    EXPECT_TRUE(System::PathExists(tree.Sub("out/Plugins/Audio Unit/Apple/Delay [AU].plgnfo").c_str()));

    installed.pop_back();
    CRecordingLog second;
    ASSERT_EQ(scan(second), EScanResult::kDone);
    int skipped = 0;
    for (const SMessage& m : second.Messages())
        skipped += m.text == "Skipping Delay (already listed)" && m.level == 1 ? 1 : 0;
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(second.Count("Adding Delay"), 0);
    EXPECT_EQ(CTempFolder::ReadFile(tree.Sub("out/scanned-au.txt")), "appl-aufx-dely\t\n");
    // Just the description of the removed component goes. The vendor folder stays because Delay is
    // still in it.
    EXPECT_EQ(second.Count("Deleting " + tree.Sub("out/Plugins/Audio Unit/Apple/Filter [AU].plgnfo")), 1);
    EXPECT_TRUE(System::PathExists(tree.Sub("out/Plugins/Audio Unit/Apple/Delay [AU].plgnfo").c_str()));

    // With none left the format has no folder: the slot menu shows no empty "Audio Unit" sub-menu.
    installed.clear();
    CRecordingLog third;
    ASSERT_EQ(scan(third), EScanResult::kDone);
    EXPECT_EQ(CTempFolder::ReadFile(tree.Sub("out/scanned-au.txt")), "");
    EXPECT_FALSE(System::PathExists(tree.Sub("out/Plugins/Audio Unit").c_str()));
}

TEST(CPluginsScannerTest, OnItsThreadTheScannerDescribesEachPluginOfAShellInItsOwnInvokerJob)
{
    SScanFixture f;
    f.Bundle("Shell", "Acme\tOne\nAcme\tTwo\nAcme\tThree\n");
    CPluginsScanner scanner;
    scanner.SetFormats({TestSupport::FakeVST3Format(f.Plugins())});
    scanner.SetOutputFolder(f.Out().c_str());
    CRecordingLog log;
    TestSupport::CPumpedInvoker invoker;
    std::atomic<bool> done{false};
    // Stores true just when the command runs on the invoker's thread. On another thread done would
    // stay false and the wait below would fail.
    TestSupport::CFunctionCommand onDone([&done, &invoker] { done.store(invoker.IsInvokerThread()); });
    ASSERT_TRUE(scanner.Start(&log, &invoker, &onDone));
    // A second start is refused while a scan is running. The first one cannot be over yet, because
    // its jobs wait for this thread to run them.
    EXPECT_FALSE(scanner.Start(&log, &invoker, &onDone));

    int jobs = 0;
    ASSERT_TRUE(TestSupport::WaitFor([&] {
        // The test thread has to keep running the jobs until the done command has come. Calling
        // Wait before that would leave the scanner waiting for jobs that no one runs.
        jobs += invoker.RunPending();
        return done.load();
    }));
    // Ends the scanner's thread before the log is read, and before the log, invoker and command go
    // out of scope; they are declared after the scanner and so are destroyed before it.
    scanner.Wait();
    // The file job, two further plug-in jobs and the done command.
    EXPECT_EQ(jobs, 4);
    for (const char* name : {"One", "Two", "Three"})
        EXPECT_TRUE(System::PathExists((f.Descriptions() + "/Acme/" + name + " [VST3].plgnfo").c_str())) << name;
    EXPECT_EQ(log.Messages().back().text, "Scan Done");
}

} // namespace
