// The gate a program or module installs: documents that name a plug-in of each kind (below a
// default folder, reached through a folder the system linked, in a scanned list, loaded by hand
// in this session, and outside all of them), what loads and what stays missing, and the one
// question, asked where there is a window: the program's, or an editor a module opened later.
#include "audio/pluginhost/common/CProgramPluginGate.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "audio/pluginhost/common/CScannedList.h"
#include "audio/pluginhost/common/DocumentPluginGate.h"
#include "audio/pluginhost/common/ErrorReporter.h"
#include "audio/pluginhost/vst2/CVSTPluginPropertyValue.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "tests/audio/pluginhost/common/SlotMenuTestKit.h"
#include "tests/audio/pluginhost/vst2/VSTTestFixtures.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/plugin/CRecordingMissingPluginsReport.h"

namespace Vesk::Audio::PluginHost {
namespace {

namespace fs = std::filesystem;
using TestSupport::CTempFolder;

constexpr int kLoad = 1;

// The plain VST 2 fixture, copied to a path of the tree.
std::string Place(const CTempFolder& tree, const std::string& relative)
{
    const std::string path = tree.Sub(relative);
    fs::create_directories(fs::path(path).parent_path());
    fs::copy_file(TestSupport::VST2::Fixture("Plain"), path, fs::copy_options::overwrite_existing);
    return path;
}

// A document naming the plug-in at path, as a slot saved it.
Serialization::CMemDataObject DocumentNaming(const std::string& path)
{
    Serialization::CMemDataObject document;
    VSTHost::CVSTPluginPropertyValue value;
    value.SetIdentity(path, Platform::Vst2::FourCharCode('F', 'x', 'P', 'l'), "Plain");
    EXPECT_TRUE(value.Serialize(document));
    EXPECT_TRUE(document.WriteString("path", path.substr(0, path.size() - 3).c_str()));
    return document;
}

std::unique_ptr<VSTHost::CVSTPluginPropertyValue> Read(const Serialization::CMemDataObject& document)
{
    auto value = std::make_unique<VSTHost::CVSTPluginPropertyValue>();
    (void)value->DeSerialize(document);
    return value;
}

// A home whose ".vst" is a default folder, the product's standard scan folder, and the program's
// gate over them.
struct SGateFixture {
    explicit SGateFixture(bool programWindow) : gate(invoker, programWindow)
    {
        ErrorReporter::GetInstance().SetReportWindow(&report, &mainThread);
        mainThread.RunPending();
        report.lines.clear();
        gate.Install();
    }
    ~SGateFixture()
    {
        ErrorReporter::GetInstance().SetReportWindow(nullptr, nullptr);
        mainThread.RunPending();
    }
    std::vector<std::string> ReportedLines()
    {
        mainThread.RunPending();
        std::vector<std::string> lines = report.lines;
        report.lines.clear();
        return lines;
    }
    // Lists the plug-in at path as a scan of the program lists it.
    void List(const std::string& path, const std::string& folder = "config/" + std::string(kStandardScanFolder))
    {
        tree.WriteFile(folder + "/scanned-vst.txt", path + "\t" + MakeBundleStamp(path.c_str()) + "\n");
    }

    TestSupport::CRecordingMissingPluginsReport report;
    TestSupport::CQueueInvoker mainThread;
    CTempFolder tree;
    TestSupport::CScopedEnvironment home{"HOME", tree.Sub("home").c_str()};
    TestSupport::CScopedEnvironment config{"XDG_CONFIG_HOME", tree.Sub("config").c_str()};
    TestSupport::CQueueInvoker invoker;
    CProgramPluginGate gate;
};

TEST(CProgramPluginGateTest, DocumentsLoadWhatTheFoldersTheListsAndTheUserAdmitAndAskOnceForTheRest)
{
    SGateFixture f(true);
    const std::string inDefault = Place(f.tree, "home/.vst/Plain.so");
    const std::string scanned = Place(f.tree, "mine/Scanned.so");
    const std::string byHand = Place(f.tree, "hand/ByHand.so");
    const std::string outside = Place(f.tree, "downloads/Outside.so");
    f.List(scanned);
    // A list in a folder that a skin names for its scans is for that skin's menus only.
    f.List(outside, "documents/Skin Scans");
    NoteUserLoadedPlugin(kVSTFormatName, byHand.c_str());
    TestSupport::CRecordingMessageBoxes boxes(0);
    for (const std::string& path : {inDefault, scanned, byHand, outside, outside}) {
        SCOPED_TRACE(path);
        const auto value = Read(DocumentNaming(path));
        const bool loads = path != outside;
        EXPECT_EQ(value->GetAdapter() != nullptr, loads);
        EXPECT_STREQ(value->GetMissingStatus(), loads ? "" : kPluginNotAdmittedStatus);
    }
    EXPECT_EQ(f.ReportedLines(), std::vector<std::string>{"Plain (Outside.so)"});
    // Never on the loading call: on the main thread, once for the binary however often it is named.
    EXPECT_TRUE(boxes.GetBoxes().empty());
    EXPECT_EQ(f.invoker.RunPending(), 1);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0].messageText, CToolkitPluginPathQuestion::kTitle);
    EXPECT_NE(boxes.GetBoxes()[0].informativeText.find("\"" + outside + "\""), std::string::npos);
    EXPECT_EQ(boxes.GetBoxes()[0].buttonTitles, (std::vector<std::string>{"Don't Load", "Load"}));
    EXPECT_EQ(Read(DocumentNaming(outside))->GetAdapter(), nullptr) << "the answer was not to load it";

    // A listed plug-in whose file changed since the scan is not what the user scanned.
    fs::remove(scanned);
    f.tree.WriteFile("mine/Scanned.so", "another binary");
    EXPECT_EQ(Read(DocumentNaming(scanned))->GetAdapter(), nullptr);
    (void)f.ReportedLines();
}

// An earlier session's scan left its list in the standard scan folder: a gate made now admits
// what it holds before any scan runs or any editor connects in this session.
TEST(CProgramPluginGateTest, TheListsOfTheStandardScanFolderCountFromTheStart)
{
    CTempFolder tree;
    TestSupport::CScopedEnvironment home("HOME", tree.Sub("home").c_str());
    TestSupport::CScopedEnvironment config("XDG_CONFIG_HOME", tree.Sub("config").c_str());
    const std::string scanned = Place(tree, "mine/Scanned.so");
    const std::string outside = Place(tree, "downloads/Outside.so");
    ASSERT_EQ(GetStandardScanOutputFolder(), tree.Sub("config/Tarnwick Audio/Tarnwick's Lumbra/Plug-In Scan"));
    tree.WriteFile("config/Tarnwick Audio/Tarnwick's Lumbra/Plug-In Scan/scanned-vst.txt",
                   scanned + "\t" + MakeBundleStamp(scanned.c_str()) + "\n");
    TestSupport::CQueueInvoker invoker;
    CProgramPluginGate gate(invoker, false);
    gate.Install();
    EXPECT_NE(Read(DocumentNaming(scanned))->GetAdapter(), nullptr);
    const auto held = Read(DocumentNaming(outside));
    EXPECT_EQ(held->GetAdapter(), nullptr);
    EXPECT_STREQ(held->GetMissingStatus(), kPluginNotAdmittedStatus);
    EXPECT_EQ(invoker.RunPending(), 0) << "a module without an editor asks nobody";
}

TEST(CProgramPluginGateTest, AnsweringLoadLetsTheBinaryLoadForTheSession)
{
    SGateFixture f(true);
    const std::string outside = Place(f.tree, "downloads/Outside.so");
    TestSupport::CRecordingMessageBoxes boxes(kLoad);
    EXPECT_EQ(Read(DocumentNaming(outside))->GetAdapter(), nullptr);
    EXPECT_EQ(f.invoker.RunPending(), 1);
    EXPECT_NE(Read(DocumentNaming(outside))->GetAdapter(), nullptr);
    EXPECT_EQ(boxes.GetBoxes().size(), 1u);
}

// Debian's /usr/lib/vst/iem.at is a link the system installed in a default folder: what lies below
// it loads from documents. The tree is built with the owners and modes the rule reads.
TEST(CProgramPluginGateTest, APluginInAFolderTheSystemLinkedIntoADefaultFolderLoads)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the fixture is given to root";
    SGateFixture f(true);
    const std::string suite = Place(f.tree, "suite/vst/Linked.so");
    fs::create_directories(f.tree.Sub("home/.vst"));
    fs::create_directory_symlink(f.tree.Sub("suite/vst"), f.tree.Sub("home/.vst/iem.at"));
    for (const char* folder : {"", "home", "home/.vst", "suite", "suite/vst"})
        ASSERT_EQ(::chmod(f.tree.Sub(folder).c_str(), 0755), 0) << folder;
    ASSERT_EQ(::chmod(suite.c_str(), 0644), 0);
    EXPECT_NE(Read(DocumentNaming(f.tree.Sub("home/.vst/iem.at/Linked.so")))->GetAdapter(), nullptr);
    EXPECT_EQ(f.invoker.RunPending(), 0);
}

// A module without an open editor has nobody to ask: the slot stays missing and says why. When an
// editor opens, its slot asks once; the answer "Load" loads the plug-in into the slot.
class CModuleGateEditorTest : public TestSupport::CSlotMenuFixture {
public:
    CModuleGateEditorTest() : gate(invoker, false) { gate.Install(); }
    // The editor closes before the module's gate goes.
    ~CModuleGateEditorTest() override
    {
        if (action != nullptr)
            action->Disconnect();
    }

    CTempFolder tree;
    TestSupport::CQueueInvoker invoker;
    CProgramPluginGate gate;
};

TEST_F(CModuleGateEditorTest, AnEditorThatOpensLaterAsksOnceAndLoadsTheAnswer)
{
    const std::string outside = Place(tree, "downloads/Outside.so");
    TestSupport::CRecordingMessageBoxes boxes(kLoad);
    const auto held = Read(DocumentNaming(outside));
    EXPECT_EQ(held->GetAdapter(), nullptr);
    EXPECT_STREQ(held->GetMissingStatus(), kPluginNotAdmittedStatus);
    EXPECT_EQ(invoker.RunPending(), 0) << "no editor: nobody is asked";
    slot->SetValue(*held);

    Make();
    EXPECT_STREQ(name->GetValue(), kPluginNotAdmittedStatus);
    EXPECT_EQ(invoker.RunPending(), 1);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_NE(boxes.GetBoxes()[0].informativeText.find(outside), std::string::npos);
    const auto* value =
        static_cast<const IAudioPluginPropertyValue*>(slot->GetValue().GetMember(IAudioPluginPropertyValue::InterfaceId));
    ASSERT_NE(value, nullptr);
    EXPECT_NE(value->GetPlugin(), nullptr);
    EXPECT_STREQ(name->GetValue(), "Plain Fixture");

    // Opened again, the editor asks nothing more.
    action->Disconnect();
    Make();
    EXPECT_EQ(invoker.RunPending(), 0);
    EXPECT_EQ(boxes.GetBoxes().size(), 1u);
}

} // namespace
} // namespace Vesk::Audio::PluginHost
