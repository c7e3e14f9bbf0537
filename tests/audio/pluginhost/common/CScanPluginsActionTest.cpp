// The out-of-process scan: children started as "<program> --Runlet PluginsScanExec <out> <folders>"
// (the test's scan program over the fake format), restarted past a plug-in that kills them, given
// up on when they make no progress, and stopped with SIGTERM then SIGKILL. And the scan entry in
// this process, whose progress window's modal loop must serve the scan's calls and timers.
#include "audio/pluginhost/common/CScanPluginsAction.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/pluginhost/common/CPluginsScanner.h"
#include "audio/pluginhost/common/CScanPluginsActionFactory.h"
#include "audio/pluginhost/common/PluginsScanExec.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/core/runtime/IDynamicObject.h"
#include "framework/core/system/CRootPathList.h"
#include "tests/audio/pluginhost/common/FakePluginFormat.h"
#include "tests/audio/pluginhost/vst3/VST3TestFixtures.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/appengine/ModelDocumentKit.h"

namespace {

using namespace Vesk;
using namespace Vesk::Audio::PluginHost;
using TestSupport::CTempFolder;
using TestSupport::WriteFakeBundle;

struct SScanProcessFixture {
    SScanProcessFixture()
    {
        tree.MakeFolder("plugins");
        tree.MakeFolder("out");
    }
    std::string Plugins() const { return tree.Sub("plugins"); }
    std::string Out() const { return tree.Sub("out"); }
    std::string Bundle(const std::string& name, const std::string& lines) const
    {
        return WriteFakeBundle(tree, "plugins/" + name + ".vst3", lines);
    }
    std::string ScanLog() const { return TestSupport::CTempFolder::ReadFile(Out() + "/last-scan.log"); }
    std::string List() const { return TestSupport::CTempFolder::ReadFile(Out() + "/scanned-vst3.txt"); }
    bool Described(const std::string& vendor, const std::string& name) const
    {
        return !TestSupport::CTempFolder::ReadFile(Out() + "/Plugins/VST3/" + vendor + "/" + name + " [VST3].plgnfo").empty();
    }
    // An action whose program's folders are the plug-in folder, starting the test's scan program.
    std::unique_ptr<CScanPluginsAction> MakeAction()
    {
        auto action = std::make_unique<CScanPluginsAction>(Out());
        action->SetChildProgram(LUMBRA_SCAN_CHILD, "--Runlet");
        action->SetFormats({TestSupport::FakeVST3Format(Plugins())});
        action->SetVSTPaths(Plugins());
        (void)action->SetMessageLog(&log);
        return action;
    }

    CTempFolder tree;
    CoreUtilities::CMemMessageLog log;
};

TEST(OutOfProcessScan, AChildKilledByAPluginIsRestartedPastIt)
{
    SScanProcessFixture f;
    const std::string alpha = f.Bundle("alpha", "Acme\tAlpha\n");
    const std::string bad = f.Bundle("bad", "abort\n");
    const std::string gamma = f.Bundle("gamma", "Acme\tGamma\n");
    auto action = f.MakeAction();
    action->Execute();
    ASSERT_TRUE(action->WaitUntilFinished(120000));
    EXPECT_EQ(action->GetChildStarts(), 2);
    const std::string list = f.List();
    for (const std::string& bundle : {alpha, bad, gamma})
        EXPECT_NE(list.find(bundle + "\t"), std::string::npos) << bundle;
    EXPECT_TRUE(f.Described("Acme", "Alpha"));
    EXPECT_TRUE(f.Described("Acme", "Gamma"));
    // Both children's lines: the first named the bad bundle before it opened it, and the crash
    // after; the second found it listed.
    const std::string scanLog = f.ScanLog();
    const std::string crashed = "Scan process crashed (status 6) while scanning " + bad + "; the plug-in is skipped.";
    const size_t opening = scanLog.find("Scanning " + bad + "\n");
    const size_t verdict = scanLog.find(crashed + "\n");
    const size_t skipping = scanLog.find("Skipping " + bad + " (unchanged)\n");
    ASSERT_NE(opening, std::string::npos) << scanLog;
    EXPECT_LT(opening, verdict) << scanLog;
    EXPECT_LT(verdict, skipping) << scanLog;
    EXPECT_NE(scanLog.find("Found New: " + gamma + "\n", skipping), std::string::npos) << scanLog;
    EXPECT_EQ(scanLog.substr(scanLog.size() - std::strlen("Scan Done\n")), "Scan Done\n");
    ASSERT_EQ(f.log.CountMessages(), 1);
    EXPECT_EQ(f.log.GetMessageText(0), crashed);
}

// Our fixture modules in a VST3 folder: two good ones around one that aborts in its entry function
// and one that hangs there for good. The scan ends the silent child at its time limit, goes on
// past both, lists every good one and names each that failed.
TEST(OutOfProcessScan, TheScanGoesOnPastPluginsThatCrashOrHangInTheirEntryWithinItsTimeLimit)
{
    SScanProcessFixture f;
    const auto place = [&](const std::string& name, const std::string& kind) {
        const std::string bundle = f.Plugins() + "/" + name + ".vst3";
        std::filesystem::create_directories(bundle + "/Contents/x86_64-linux");
        std::filesystem::copy_file(TestSupport::VST3::FixtureBundle(kind) + "/Contents/x86_64-linux/Vst3Fixture" + kind + ".so",
                                   bundle + "/Contents/x86_64-linux/" + name + ".so");
        return bundle;
    };
    const std::string alpha = place("Alpha", "Good");
    const std::string crash = place("Crash", "CrashEntry");
    const std::string hang = place("Hang", "HangEntry");
    const std::string zulu = place("Zulu", "Probe");
    f.tree.WriteFile("out/real-vst3", "");
    constexpr int kLimitMs = 2000;
    auto action = f.MakeAction();
    SPluginFormat vst3 = MakeVST3Format();
    vst3.searchPaths = f.Plugins();
    action->SetFormats({vst3});
    action->SetSilenceLimit(kLimitMs);
    const auto start = std::chrono::steady_clock::now();
    action->Execute();
    ASSERT_TRUE(action->WaitUntilFinished(120000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    EXPECT_EQ(action->GetChildStarts(), 3);
    const std::string list = f.List();
    for (const std::string& bundle : {alpha, crash, hang, zulu})
        EXPECT_NE(list.find(bundle + "\t"), std::string::npos) << bundle;
    const std::string scanLog = f.ScanLog();
    EXPECT_NE(scanLog.find("Adding "), std::string::npos) << scanLog;
    EXPECT_NE(scanLog.find("Scanning " + zulu + "\n"), std::string::npos) << scanLog;
    const std::vector<std::string> named = {
        "Scan process crashed (status 6) while scanning " + crash + "; the plug-in is skipped.",
        "Scan process silent for 2 s while scanning " + hang + ": ended; the plug-in is skipped."};
    ASSERT_EQ(f.log.CountMessages(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(f.log.GetMessageText(i), named[static_cast<size_t>(i)]);
        EXPECT_NE(scanLog.find(named[static_cast<size_t>(i)] + "\n"), std::string::npos) << scanLog;
    }
}

TEST(OutOfProcessScan, AChildThatCrashesAtStartIsGivenUpWithTheFailureLogged)
{
    // Without candidates the cap is three restarts; with some, three runs without progress end it
    // just the same.
    for (int candidates : {0, 2}) {
        SCOPED_TRACE(candidates);
        SScanProcessFixture f;
        for (int i = 0; i < candidates; ++i)
            (void)f.Bundle("p" + std::to_string(i), "Acme\tP\n");
        f.tree.WriteFile("out/crash-at-start", "");
        auto action = f.MakeAction();
        action->Execute();
        ASSERT_TRUE(action->WaitUntilFinished(120000));
        EXPECT_EQ(action->GetChildStarts(), 4);
        const std::string expected = "Scan process ended with status 6 without progress; scan stopped.";
        EXPECT_EQ(f.ScanLog(), expected + "\n");
        ASSERT_EQ(f.log.CountMessages(), 1);
        EXPECT_STREQ(f.log.GetMessageText(0), expected.c_str());
    }
}

TEST(OutOfProcessScan, StoppingTerminatesThenKillsAChildThatWillNotEnd)
{
    SScanProcessFixture f;
    const std::string hang = f.Bundle("hang", "hang\n");
    auto action = f.MakeAction();
    action->Execute();
    const std::string deaf = GetBundleBinaryPath(hang) + ".hanging";
    ASSERT_TRUE(TestSupport::WaitFor([&] { return ::access(deaf.c_str(), F_OK) == 0; }));
    const auto start = std::chrono::steady_clock::now();
    action->StopScan();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(action->WaitUntilFinished(0));
    EXPECT_GE(waited, std::chrono::milliseconds(CScanPluginsAction::kTerminateGraceMs));
    EXPECT_EQ(action->GetChildStarts(), 1);
    // Executing again starts afresh: the hanging bundle is listed now and skipped.
    action->Execute();
    ASSERT_TRUE(action->WaitUntilFinished(120000));
    EXPECT_EQ(action->GetChildStarts(), 1);
    EXPECT_NE(f.ScanLog().find("Skipping " + hang + " (unchanged)\n"), std::string::npos);
}

// A skin that declares a worker model "global" whose "vst_plugins_paths_x64" is its own folder,
// with a plug-in beside it: its scan action searches the program's folders, and nothing of the
// skin's folder is listed or opened.
TEST(OutOfProcessScan, TheFoldersComeFromTheProgramNeverFromASkinsGlobalModel)
{
    // Hands the action it makes to the test (the registry keeps a clone of it).
    class CTestFactory : public CScanPluginsActionFactory {
    public:
        CTestFactory(IPluginScanSupport* support, CScanPluginsAction** made)
            : CScanPluginsActionFactory(support), m_support(support), m_made(made)
        {
        }
        AppEngine::ICustomActionFactory* Clone() const override { return new CTestFactory(m_support, m_made); }
        AppEngine::ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override
        {
            AppEngine::ICustomAction* action = CScanPluginsActionFactory::CreateAction(attributes);
            *m_made = dynamic_cast<CScanPluginsAction*>(action);
            (*m_made)->SetChildProgram(LUMBRA_SCAN_CHILD, "--Runlet");
            return action;
        }

    private:
        IPluginScanSupport* m_support;
        CScanPluginsAction** m_made;
    };
    class CSupport : public IPluginScanSupport {
    public:
        CSupport(std::string root, std::string folders) : m_root(std::move(root)), m_folders(std::move(folders)) {}
        void GetScanOutputRoots(System::CRootPathList& roots) const override { roots.AddFromText(m_root.c_str(), ';'); }
        AppEngine::ICustomAction* CreateScanAction(const char*) override { return nullptr; }
        std::string GetVSTSearchPaths() const override { return m_folders; }

    private:
        std::string m_root;
        std::string m_folders;
    };
    AppEngine::Testing::SModelDocument skin;
    CTempFolder program;
    const std::string ours = WriteFakeBundle(program, "plugins/Ours.vst3", "Acme\tOurs\n");
    const std::string shipped = WriteFakeBundle(skin.folder, "Shipped.vst3", "Acme\tShipped\n");
    CSupport support(program.GetPath(), program.Sub("plugins"));
    CScanPluginsAction* scan = nullptr;
    ASSERT_TRUE(
        skin.factory.RegisterCustomActionFactory(CScanPluginsAction::kActionName, new CTestFactory(&support, &scan), true));
    skin.folder.WriteFile("worker.xml", "<MODEL><STRING id=\"vst_plugins_paths_x64\" default=\"" + skin.folder.GetPath() +
                                            "\" exposed=\"true\"/>"
                                            "<STRING id=\"vst_plugins_path\" default=\"" +
                                            skin.folder.GetPath() + "\" exposed=\"true\"/></MODEL>");
    ASSERT_TRUE(skin.LoadPreParsed("<WORKER_MODEL src=\"worker.xml\" id=\"global\"/><ACTION type=\"PluginHost::ScanPlugins\" "
                                   "id=\"scan\" scanner_output_path=\"" +
                                   program.Sub("out") + "\"/><REQUIRED_OBJECTS object_ids=\"scan;global;global.vst_plugins_paths_x64\"/>"));
    ASSERT_NE(scan, nullptr);
    scan->Execute();
    ASSERT_TRUE(scan->WaitUntilFinished(120000));
    const std::string list = CTempFolder::ReadFile(program.Sub("out/scanned-vst3.txt"));
    EXPECT_NE(list.find(ours + "\t"), std::string::npos) << list;
    EXPECT_EQ(list.find(shipped), std::string::npos) << list;
    EXPECT_EQ(CTempFolder::ReadFile(program.Sub("out/last-scan.log")).find(skin.folder.GetPath()), std::string::npos);
}

// A skin names the output folder: made with scan support, the action writes only below its roots.
TEST(OutOfProcessScan, AnOutputFolderOutsideTheDataFoldersIsRefused)
{
    class CSupport : public IPluginScanSupport {
    public:
        explicit CSupport(std::string root) : m_root(std::move(root)) {}
        void GetScanOutputRoots(System::CRootPathList& roots) const override { roots.AddFromText(m_root.c_str(), ';'); }
        AppEngine::ICustomAction* CreateScanAction(const char*) override { return nullptr; }

    private:
        std::string m_root;
    };
    SScanProcessFixture f;
    f.tree.MakeFolder("data/scan");
    CSupport support(f.tree.Sub("data"));
    CScanPluginsActionFactory factory(&support);
    for (const std::string& path : {f.Out(), f.tree.Sub("data/../out"), f.tree.Sub("data/scan")}) {
        SCOPED_TRACE(path);
        CoreUtilities::CMemMessageLog log;
        Containers::CNamedAttributes attributes;
        attributes.SetValue("scanner_output_path", path.c_str());
        std::unique_ptr<CScanPluginsAction> action(dynamic_cast<CScanPluginsAction*>(factory.CreateAction(attributes)));
        ASSERT_NE(action, nullptr);
        action->SetChildProgram(LUMBRA_SCAN_CHILD, "--Runlet");
        (void)action->SetMessageLog(&log);
        action->Execute();
        ASSERT_TRUE(action->WaitUntilFinished(120000));
        const bool inside = path == f.tree.Sub("data/scan");
        EXPECT_EQ(action->GetChildStarts(), inside ? 1 : 0);
        if (!inside) {
            ASSERT_EQ(log.CountMessages(), 1);
            EXPECT_EQ(std::string(log.GetMessageText(0)), path + ": Scan output folder refused (outside the data folders).");
        }
    }
}

// The scan entry in this process: the file opens are called onto this thread and the message
// line refreshed by a timer while the progress window runs modally, so a loop that served
// neither would never return. The file keeps the detail lines the window leaves out.
TEST(ScanEntry, RunsTheScanUnderItsProgressWindowAndLogsEveryMessage)
{
    SScanProcessFixture f;
    const std::string alpha = f.Bundle("alpha", "Acme\tAlpha\n");
    const std::string out = f.Out();
    const std::string plugins = f.Plugins();
    std::vector<std::string> arguments = {"Lumbra", kScanEntryName, out, plugins};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    std::string shown;
    const auto prepare = [&](CPluginsScanner& scanner) { scanner.SetFormats({TestSupport::FakeVST3Format(plugins)}); };
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(RunPluginsScan(4, argv.data(), prepare), 0);
    EXPECT_TRUE(f.Described("Acme", "Alpha"));
    EXPECT_NE(f.ScanLog().find("Skipping " + alpha + " (unchanged)\n"), std::string::npos) << f.ScanLog();
    EXPECT_EQ(f.ScanLog().find("Found New"), std::string::npos) << "the second run truncated the file";

    // Calls that are not the scan's do nothing.
    const std::string other = f.tree.Sub("other");
    std::vector<std::string> wrongName = {"Lumbra", "Other", other, plugins};
    std::vector<char*> wrong;
    for (std::string& argument : wrongName)
        wrong.push_back(argument.data());
    EXPECT_EQ(PluginsScanExec(4, wrong.data()), 0);
    EXPECT_EQ(PluginsScanExec(2, argv.data()), 0);
    EXPECT_EQ(RunPluginsScan(2, argv.data()), 0);
    EXPECT_EQ(PluginsScanExec(4, nullptr), 0);
    EXPECT_TRUE(TestSupport::CTempFolder::ReadFile(other + "/last-scan.log").empty());
}

} // namespace
