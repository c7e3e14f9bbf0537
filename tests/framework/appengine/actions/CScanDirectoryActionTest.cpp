/*
 * Runs directory scans over a small temporary tree and compares the records they put into
 * collections. The fixture's Run makes an action, connects it, listens to its done event if it has
 * one, and executes it. A plain scan has delivered its records when Run returns. A chunked scan
 * needs ticks of the fixture's timers for the rest, and a threaded one needs the pending calls of
 * the invoker to be run. The tests cover order, record fields, filters, text search, cancelling,
 * links and the file rule of a skin.
 */
#include "framework/appengine/actions/CScanDirectoryAction.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/CFunctionCommand.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/appengine/CRecordCollection.h"
#include "tests/support/appengine/SCustomActionFixture.h"

namespace Vesk::AppEngine::ModelActions {
namespace {

using Strings = std::vector<std::string>;
using Testing::CRecordCollection;
using Testing::SCustomActionFixture;

struct SScanFixture : SCustomActionFixture {
    SScanFixture()
    {
        // Capital and small first letters are mixed to show the sort order, and c.WAV shows where
        // letter case counts. README has no extension.
        for (const char* file : {"b.aif", "a.wav", "c.WAV", "README", "Kit/kick.wav", "Kit/drum1.wav", "Kit/notes.txt"})
            tree.WriteFile(file, "x\n");
        // An empty folder, which can appear in a listing only as a record of its own.
        tree.MakeFolder("z");
        (void)model->AddCollection("files", files, nullptr, 1);
        (void)model->AddCollection("dirs", dirs, nullptr, 1);
        (void)PublishString("dir", tree.GetPath().c_str());
    }

    // Makes, connects and runs a scan of the tree with the attributes given.
    std::unique_ptr<CScanDirectoryAction> Run(std::initializer_list<std::pair<const char*, std::string>> pairs)
    {
        // Connect's result is not checked here, so a test that depends on it has to connect the
        // action itself.
        auto action = std::make_unique<CScanDirectoryAction>(Attributes(pairs));
        (void)Connect(*action);
        // The listener is added before Execute, so that no done event of the run is missed. A scan
        // that is neither threaded nor chunked returns null here.
        if (Core::IEventProvider* done = action->GetDoneEvent()) {
            // The fixture keeps the listener because the event holds only a reference to it, and
            // the action goes back to the caller.
            listeners.push_back(std::make_unique<TestSupport::CFunctionCommand>([this] { ++doneCount; }));
            done->AddListenerRef(*listeners.back());
        }
        action->Execute();
        return action;
    }

    TestSupport::CTempFolder tree;
    CRecordCollection* files = new CRecordCollection;
    CRecordCollection* dirs = new CRecordCollection;
    // Adds up the done events of all runs made with this fixture, not just those of the last one.
    int doneCount = 0;
    Core::CEventProvider cancel;
    // The actions' done events go before their listeners.
    std::vector<std::unique_ptr<TestSupport::CFunctionCommand>> listeners;
};

TEST(CScanDirectoryActionTest, RecordsComeInNameOrderWithAFolderBeforeItsContents)
{
    SScanFixture f;
    // Both identifiers name one collection, so files and folders land in a single list and their
    // order to each other can be checked.
    auto scan = f.Run({{"root_path", f.tree.GetPath()},
                       {"recursive", "true"},
                       {"files_collection_id", "files"},
                       {"dirs_collection_id", "files"}});
    // Capital letters sort before small ones: Kit and README come before a.wav, and z comes last.
    EXPECT_EQ(f.files->Column("relative_path"),
              (Strings{"Kit", "Kit/drum1.wav", "Kit/kick.wav", "Kit/notes.txt", "README", "a.wav", "b.aif", "c.WAV", "z"}));
    EXPECT_EQ(f.doneCount, 0); // neither threaded nor chunked: no done event
    EXPECT_EQ(scan->GetDoneEvent(), nullptr);
}

TEST(CScanDirectoryActionTest, RecordFieldsNameTheEntryBelowItsRoot)
{
    SScanFixture f;
    auto scan =
        f.Run({{"root_path", f.tree.GetPath()}, {"recursive", "1"}, {"files_collection_id", "files"}, {"wildcards", "*drum*"}});
    ASSERT_EQ(f.files->GetCount(), 1);
    // The name drops the extension unless file_extensions is "true", as in the second run below.
    EXPECT_EQ(f.files->Column("name"), Strings{"drum1"});
    EXPECT_EQ(f.files->Column("relative_path"), Strings{"Kit/drum1.wav"});
    EXPECT_EQ(f.files->Column("path"), Strings{"Kit/drum1.wav"});
    EXPECT_EQ(f.files->Column("absolute_path"), Strings{f.tree.Sub("Kit/drum1.wav")});
    EXPECT_EQ(f.files->Column("folder_path"), Strings{"Kit"});
    // The second run leaves one record and not two, so a run replaces what the collection held.
    // The pattern in capitals also shows that wildcards ignore letter case.
    auto withExtensions = f.Run({{"root_path", f.tree.GetPath()},
                                 {"recursive", "1"},
                                 {"files_collection_id", "files"},
                                 {"wildcards", "*DRUM*"},
                                 {"file_extensions", "true"}});
    EXPECT_EQ(f.files->Column("name"), Strings{"drum1.wav"});
}

TEST(CScanDirectoryActionTest, FiltersByTypeWildcardAndMatchMode)
{
    const struct {
        // Attributes added to the two that each case shares. As a file type, "*.wav" leaves out
        // c.WAV, while as a wildcard it finds it. The type "*.*" takes README too, although that
        // name has no dot. With two wildcards one match is enough, unless match is "all": then
        // a.wav fails "*kick*" and only Kit/kick.wav is left.
        std::vector<std::pair<const char*, std::string>> extra;
        Strings expected;
    } cases[] = {
        {{{"file_types", "*.wav;*.aif"}}, {"a.wav", "b.aif"}},
        {{{"file_types", "*.*"}}, {"README", "a.wav", "b.aif", "c.WAV"}},
        {{{"recursive", "true"}, {"wildcards", "*drum*"}}, {"Kit/drum1.wav"}},
        {{{"recursive", "true"}, {"wildcards", "*kick*;*.wav"}}, {"Kit/drum1.wav", "Kit/kick.wav", "a.wav", "c.WAV"}},
        {{{"recursive", "true"}, {"wildcards", "*kick*;*.wav"}, {"match", "all"}}, {"Kit/kick.wav"}},
    };
    for (const auto& c : cases) {
        SScanFixture f;
        // Run takes a fixed list of pairs, so the attributes are put together here before the
        // action is made from them.
        auto action = std::make_unique<CScanDirectoryAction>([&] {
            Containers::CNamedAttributes attributes =
                SCustomActionFixture::Attributes({{"directory_string_id", "dir"}, {"files_collection_id", "files"}});
            for (const auto& [name, value] : c.extra)
                attributes.SetValue(name, value.c_str());
            return attributes;
        }());
        EXPECT_TRUE(f.Connect(*action));
        action->Execute();
        EXPECT_EQ(f.files->Column("relative_path"), c.expected) << c.extra.back().second;
    }
}

TEST(CScanDirectoryActionTest, ASearchInFilesIgnoresLetterCase)
{
    SScanFixture f;
    // Replaces the fixture's text. No path contains "tempo", so a hit can come only from the
    // content of the file.
    f.tree.WriteFile("Kit/notes.txt", "first line\nThe TEMPO is 120\n");
    f.tree.WriteFile("Kit/other.txt", "nothing here\n");
    for (const char* pattern : {"*tempo*", "*Tempo*"}) {
        auto scan = f.Run({{"directory_string_id", "dir"},
                           {"recursive", "true"},
                           {"files_collection_id", "files"},
                           {"wildcards", pattern},
                           {"search_in_files", "true"}});
        EXPECT_EQ(f.files->Column("relative_path"), Strings{"Kit/notes.txt"}) << pattern;
    }
    // All terms must match, on the path or in the text.
    auto all = f.Run({{"directory_string_id", "dir"},
                      {"recursive", "true"},
                      {"files_collection_id", "files"},
                      {"wildcards", "*notes*;*tempo*"},
                      {"match", "all"},
                      {"search_in_files", "true"}});
    // "*notes*" matches only the path and "*tempo*" only the text, so the terms are not required
    // to match in the same place.
    EXPECT_EQ(f.files->Column("relative_path"), Strings{"Kit/notes.txt"});
}

TEST(CScanDirectoryActionTest, OnlyAFoldersCollectionListsFilesToo)
{
    SScanFixture f;
    // Without a files collection the files go into the folders' collection. The scan is not
    // recursive, so Kit is listed without its contents.
    auto scan = f.Run({{"directory_string_id", "dir"}, {"dirs_collection_id", "dirs"}});
    EXPECT_EQ(f.dirs->Column("relative_path"), (Strings{"Kit", "README", "a.wav", "b.aif", "c.WAV", "z"}));
}

TEST(CScanDirectoryActionTest, AChunkedDeliveryAddsAtMostTheChunkPerTick)
{
    SScanFixture f;
    // Counting from 100 gives every name three digits, so name order equals number order from f100
    // to f124.
    for (int index = 0; index < 25; ++index)
        f.tree.WriteFile("Many/f" + std::to_string(100 + index) + ".wav");
    // The first 10 records arrive within Execute itself; a timer brings the other 15.
    auto scan = f.Run({{"root_path", f.tree.Sub("Many")}, {"files_collection_id", "files"}, {"chunk_size", "10"}});
    EXPECT_EQ(f.files->GetCount(), 10);
    EXPECT_EQ(f.timers.GetTimerCount(), 1);
    f.timers.Tick();
    EXPECT_EQ(f.files->GetCount(), 20);
    EXPECT_EQ(f.doneCount, 0);
    // The last 5 records, the done event and the removal of the timer all fall in this tick. No
    // further empty tick is needed to finish.
    f.timers.Tick();
    EXPECT_EQ(f.files->GetCount(), 25);
    EXPECT_EQ(f.doneCount, 1);
    EXPECT_EQ(f.timers.GetTimerCount(), 0);
    f.timers.Tick();
    EXPECT_EQ(f.doneCount, 1);
    EXPECT_EQ(f.files->Column("name").back(), "f124");
}

TEST(CScanDirectoryActionTest, AThreadedScanDeliversOnTheMainThreadAndEndsOnce)
{
    SScanFixture f;
    auto scan = f.Run({{"directory_string_id", "dir"}, {"files_collection_id", "files"}, {"threaded", "true"}});
    // The finished scan posts one call to the invoker. The test thread plays the main thread, so
    // nothing is delivered until it runs that call.
    ASSERT_TRUE(TestSupport::WaitFor([&] { return f.invoker.GetPendingCount() == 1; }));
    EXPECT_EQ(f.files->GetCount(), 0);
    EXPECT_EQ(f.invoker.RunPending(), 1);
    EXPECT_EQ(f.files->Column("relative_path"), (Strings{"README", "a.wav", "b.aif", "c.WAV"}));
    EXPECT_EQ(f.doneCount, 1);
}

TEST(CScanDirectoryActionTest, ACancelledThreadedScanEndsOnceAndDeliversNothingLate)
{
    SScanFixture f;
    (void)f.model->AddEventProvider("cancel", &f.cancel, nullptr, 0);
    auto scan = f.Run(
        {{"directory_string_id", "dir"}, {"files_collection_id", "files"}, {"threaded", "true"}, {"cancel_event_id", "cancel"}});
    // Waiting for the posted completion first makes sure that the cancel comes between the end of
    // the scan and its delivery.
    ASSERT_TRUE(TestSupport::WaitFor([&] { return f.invoker.GetPendingCount() == 1; }));
    // The cancel signals done at once, before any pending call is run.
    f.cancel.Notify();
    EXPECT_EQ(f.doneCount, 1);
    (void)f.invoker.RunPending(); // the completion posted before the cancel
    EXPECT_EQ(f.doneCount, 1);
    EXPECT_EQ(f.files->GetCount(), 0);
    f.cancel.Notify(); // not running: nothing
    EXPECT_EQ(f.doneCount, 1);
    scan->Disconnect();
}

TEST(CScanDirectoryActionTest, ANewRunEndsTheRunningOneFirst)
{
    SScanFixture f;
    auto scan = f.Run({{"directory_string_id", "dir"}, {"files_collection_id", "files"}, {"threaded", "true"}});
    ASSERT_TRUE(TestSupport::WaitFor([&] { return f.invoker.GetPendingCount() == 1; }));
    // The first run has been scanned but not delivered. Starting again ends it, and that already
    // counts as one done event.
    scan->Execute();
    EXPECT_EQ(f.doneCount, 1);
    // The first completion stays queued, cancelled; the second follows it.
    ASSERT_TRUE(TestSupport::WaitFor([&] { return f.invoker.GetPendingCount() == 2; }));
    (void)f.invoker.RunPending();
    // One done event for each run: the cancelled completion adds none, or the count would be 3.
    EXPECT_EQ(f.doneCount, 2);
    EXPECT_EQ(f.files->GetCount(), 4);
}

TEST(CScanDirectoryActionTest, ALinkLoopIsListedAndNotFollowed)
{
    SScanFixture f;
    // The link leads back to the root of the tree, so a scan that followed it would not come to an
    // end by itself.
    ASSERT_EQ(::symlink(f.tree.GetPath().c_str(), f.tree.Sub("Kit/loop").c_str()), 0);
    auto scan = f.Run({{"directory_string_id", "dir"},
                       {"recursive", "true"},
                       {"files_collection_id", "files"},
                       {"dirs_collection_id", "files"},
                       {"wildcards", "Kit*"}});
    // "Kit*" also matches across the slash, so a followed link would show up as entries like
    // Kit/loop/Kit. The link itself appears once.
    EXPECT_EQ(f.files->Column("relative_path"), (Strings{"Kit", "Kit/drum1.wav", "Kit/kick.wav", "Kit/loop", "Kit/notes.txt"}));
}

TEST(CScanDirectoryActionTest, ConnectReportsEachMissingObjectAndNeedsTheFilesCollection)
{
    SScanFixture f;
    // "dir" is a published string, so it exists but has the wrong type both as an event and as a
    // collection. Connect reports all three problems and does not stop at the first.
    CScanDirectoryAction scan(SCustomActionFixture::Attributes(
        {{"directory_string_id", "nothing"}, {"dirs_collection_id", "dir"}, {"cancel_event_id", "dir"}}));
    EXPECT_FALSE(f.Connect(scan));
    EXPECT_EQ(f.Errors(), (Strings{"nothing: Unknown identifier (object does not exist).",
                                   "dir: Unknown event identifier (wrong object type).",
                                   "dir: Unknown collection identifier (wrong object type)."}));
}

// A skin without trust lists only the folders its file rule lets it list (its own, the user's),
// and a search reads no file a link takes outside them; a trusted skin's search follows it.
TEST(CScanDirectoryActionTest, ASkinWithoutTrustListsAndSearchesOnlyWhereItsRuleAllows)
{
    SScanFixture f;
    f.tree.WriteFile("home/secret.txt", "password\n");
    f.tree.WriteFile("documents/notes.txt", "nothing here\n");
    f.tree.WriteFile("skin/own.txt", "password\n");
    // The link lies in an allowed folder, but its target is in home, which is neither the skin's
    // folder nor the user's.
    ASSERT_EQ(::symlink(f.tree.Sub("home/secret.txt").c_str(), f.tree.Sub("documents/link.txt").c_str()), 0);
    Graphics::CSkinFileAccess access;
    access.SetSkinFolder(f.tree.Sub("skin"));
    access.SetUserFolders({f.tree.Sub("documents")});
    f.model->SetFileAccess(access);
    // These scans are plain ones, so the column can be read as soon as Run returns.
    const auto search = [&f](const std::string& folder) {
        auto scan = f.Run({{"root_path", folder},
                           {"recursive", "true"},
                           {"files_collection_id", "files"},
                           {"wildcards", "*password*"},
                           {"search_in_files", "true"}});
        return f.files->Column("relative_path");
    };
    // notes.txt lacks the word, and link.txt has it only in the text behind the link, which is not
    // read.
    EXPECT_EQ(search(f.tree.Sub("documents")), Strings{});
    EXPECT_EQ(search(f.tree.Sub("skin")), Strings{"own.txt"});
    EXPECT_EQ(search(f.tree.Sub("home")), Strings{});
    // The rule also holds for a plain listing, without wildcards or a search in files.
    auto listing = f.Run({{"root_path", f.tree.Sub("home")}, {"files_collection_id", "files"}});
    EXPECT_EQ(f.files->GetCount(), 0);

    access.SetTrusted(true);
    // The changed rule is handed to the model again before the next search.
    f.model->SetFileAccess(access);
    // The hit carries the path of the link and not that of the file it leads to.
    EXPECT_EQ(search(f.tree.Sub("documents")), Strings{"link.txt"});
}

} // namespace
} // namespace Vesk::AppEngine::ModelActions
