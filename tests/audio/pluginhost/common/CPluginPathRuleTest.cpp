/*
 * Decides on real files, links, owners and modes in a temp tree which plug-in binaries may load,
 * and follows what happens to the refused ones. The first fixture gives the rule a search folder
 * and a scanned list; the second builds a folder with a link as a system package would, which a
 * test then spoils in one respect at a time. The later tests put a gate in front of the rule:
 * Admit answers at once, and a refusal posts a question that waits in a queue until the test calls
 * RunPending. The last test reaches the gate through a format value that reads and writes a
 * preset.
 */
#include "audio/pluginhost/common/CPluginPathRule.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/pluginhost/common/CPluginPathGate.h"
#include "audio/pluginhost/common/CScannedList.h"
#include "audio/pluginhost/common/IPluginPathQuestion.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "tests/audio/pluginhost/common/FakePluginFormat.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/UsersLink.h"

namespace {

using namespace Vesk::Audio::PluginHost;
using Vesk::TestSupport::CTempFolder;

// A configured folder, a bundle listed elsewhere and an outside file, in one temp tree.
struct SPathRuleFixture {
    SPathRuleFixture()
    {
        tree.WriteFile("vst3/Inside.vst3/Contents/x86_64-linux/Inside.so");
        tree.WriteFile("elsewhere/Listed.vst3/Contents/x86_64-linux/Listed.so");
        tree.WriteFile("elsewhere/Unlisted.vst3/Contents/x86_64-linux/Unlisted.so");
        tree.WriteFile("outside/x.so");
        // A link inside the search folder that leads out of it. It is given to an ordinary user
        // because the rule accepts links that the system installed.
        EXPECT_EQ(::symlink(tree.Sub("outside").c_str(), tree.Sub("vst3/link").c_str()), 0);
        EXPECT_TRUE(Vesk::TestSupport::GiveToAUser(tree.Sub("vst3/link")));
        // Listed as the scan saw it; the one whose stamp changed since is not what was scanned.
        const std::string listed = tree.Sub("elsewhere/Listed.vst3");
        const std::string changed = tree.Sub("elsewhere/Unlisted.vst3");
        // Each line of the list is a path, a tab and a stamp. The first stamp is made from the
        // bundle as it is now, so the bundles must be written before this; "1-2-3" does not match
        // the second bundle, which therefore counts as not listed.
        tree.WriteFile("out/scanned-vst3.txt", listed + "\t" + MakeBundleStamp(listed.c_str()) + "\n" + changed + "\t1-2-3\n");
        SPluginFormat format = MakeVST3Format();
        // The empty entry between the semicolons and the folder that does not exist are there on
        // purpose: neither may allow anything beyond the real folder.
        format.searchPaths = tree.Sub("vst3") + ";;" + tree.Sub("missing");
        rule.Configure({format}, tree.Sub("out"));
    }

    CTempFolder tree;
    CPluginPathRule rule;
};

TEST(CPluginPathRuleTest, OnlyBinariesUnderTheFormatsFoldersOrInItsScannedListLoad)
{
    SPathRuleFixture f;
    // A bundle is allowed as a whole and for the binary inside it. The search folder itself, a
    // relative path and an empty path are refused. "vst3/nothing/../../outside/x.so" is refused
    // although "nothing" does not exist, and the last row shows that a folder configured for VST3
    // gives nothing to VST.
    const struct {
        std::string path;
        const char* format;
        bool allowed;
    } cases[] = {
        {f.tree.Sub("vst3/Inside.vst3/Contents/x86_64-linux/Inside.so"), "VST3", true},
        {f.tree.Sub("vst3/Inside.vst3"), "VST3", true},
        {f.tree.Sub("elsewhere/Listed.vst3/Contents/x86_64-linux/Listed.so"), "VST3", true},
        {f.tree.Sub("elsewhere/Listed.vst3"), "VST3", true},
        {f.tree.Sub("elsewhere/Unlisted.vst3/Contents/x86_64-linux/Unlisted.so"), "VST3", false},
        {f.tree.Sub("outside/x.so"), "VST3", false},
        {"/tmp/x.so", "VST3", false},
        // ".." and links are resolved before the check.
        {f.tree.Sub("vst3/../outside/x.so"), "VST3", false},
        {f.tree.Sub("vst3/Inside.vst3/../../outside/x.so"), "VST3", false},
        {f.tree.Sub("vst3/link/x.so"), "VST3", false},
        {f.tree.Sub("vst3/nothing/../../outside/x.so"), "VST3", false},
        {f.tree.Sub("vst3"), "VST3", false},
        {"vst3/Inside.vst3", "VST3", false},
        {"", "VST3", false},
        {f.tree.Sub("vst3/Inside.vst3"), "VST", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.rule.IsAllowed(c.format, c.path), c.allowed) << c.format << " " << c.path;
}

// Debian links /usr/lib/vst/iem.at to the suite's own folder: a default folder holding a link the
// system installed. The tree is built with the owners and modes the rule reads (the tests run as
// root, who may write everything, which is why the rule reads owners and modes, not access()).
struct SLinkedFolderFixture {
    SLinkedFolderFixture()
    {
        tree.WriteFile("suite/vst/Plain.so");
        tree.MakeFolder("lib/vst");
        EXPECT_EQ(::symlink(tree.Sub("suite/vst").c_str(), tree.Sub("lib/vst/iem.at").c_str()), 0);
        // The empty name is the root of the tree. Modes are set explicitly, because those of new
        // folders depend on the umask and a folder that others may write would spoil the starting
        // state.
        for (const char* folder : {"", "suite", "suite/vst", "lib", "lib/vst"})
            EXPECT_EQ(::chmod(tree.Sub(folder).c_str(), 0755), 0) << folder;
        EXPECT_EQ(::chmod(tree.Sub("suite/vst/Plain.so").c_str(), 0644), 0);
        // Set for "VST" alone, which the test uses to check that another format gains nothing from
        // it.
        rule.SetFolders("VST", tree.Sub("lib/vst"));
    }
    // Asks by way of the link, not by the target's own path, which lies outside the configured
    // folder.
    bool Allowed() const { return rule.IsAllowed("VST", tree.Sub("lib/vst/iem.at/Plain.so")); }

    CTempFolder tree;
    CPluginPathRule rule;
};

TEST(CPluginPathRuleTest, LinksTheSystemInstalledInAFolderAreItsOwnAndPlantedOnesAreNot)
{
    // Only root may give files to another user, and the accepted case needs root as the owner of
    // the tree.
    if (::geteuid() != 0)
        GTEST_SKIP() << "the fixture gives files to root and to another user";
    using Vesk::TestSupport::kSomeUser;
    {
        // The untouched tree must be allowed first; otherwise the refusals further down would
        // prove nothing about what was planted.
        SLinkedFolderFixture f;
        EXPECT_TRUE(f.Allowed());
        // The link leads to suite/vst, ".." from there is suite, and "vst/Plain.so" ends at the
        // very binary allowed above. The path is refused all the same, because it climbs with ".."
        // after a link.
        EXPECT_FALSE(f.rule.IsAllowed("VST", f.tree.Sub("lib/vst/iem.at/../vst/Plain.so")));
        EXPECT_FALSE(f.rule.IsAllowed("VST3", f.tree.Sub("lib/vst/iem.at/Plain.so")));
    }
    // Each entry spoils one owner or mode, and one is enough for a refusal. lchown changes the
    // link itself, where chown would follow it to the target. Write permission for the group, as
    // in 0775, counts as well, and so does the owner of "suite", the folder above the target.
    const struct {
        const char* label;
        std::function<void(const SLinkedFolderFixture&)> plant;
    } planted[] = {
        {"a link a user owns",
         [](const SLinkedFolderFixture& f) { ASSERT_EQ(::lchown(f.tree.Sub("lib/vst/iem.at").c_str(), kSomeUser, 0), 0); }},
        {"a link in a folder others may write",
         [](const SLinkedFolderFixture& f) { ASSERT_EQ(::chmod(f.tree.Sub("lib/vst").c_str(), 0777), 0); }},
        {"a target folder others may write",
         [](const SLinkedFolderFixture& f) { ASSERT_EQ(::chmod(f.tree.Sub("suite/vst").c_str(), 0775), 0); }},
        {"a target folder a user owns",
         [](const SLinkedFolderFixture& f) { ASSERT_EQ(::chown(f.tree.Sub("suite").c_str(), kSomeUser, 0), 0); }},
        {"a binary a user owns",
         [](const SLinkedFolderFixture& f) { ASSERT_EQ(::chown(f.tree.Sub("suite/vst/Plain.so").c_str(), kSomeUser, 0), 0); }},
        {"a binary others may write",
         [](const SLinkedFolderFixture& f) { ASSERT_EQ(::chmod(f.tree.Sub("suite/vst/Plain.so").c_str(), 0666), 0); }},
    };
    for (const auto& c : planted) {
        // A new tree for each entry, so that a refusal comes from this entry and not from an
        // earlier one.
        SLinkedFolderFixture f;
        c.plant(f);
        EXPECT_FALSE(f.Allowed()) << c.label;
    }
}

class CRecordingQuestion : public IPluginPathQuestion {
public:
    void AskAboutPlugin(const char* formatName, const char* path) override
    {
        // The texts are copied into a string, so the record does not depend on how long the
        // caller's pointers last.
        asked.push_back(std::string(formatName) + " " + path);
    }
    std::vector<std::string> asked;
};

TEST(CPluginPathRuleTest, ARefusedBinaryAsksTheUserOnceOnTheMainThread)
{
    SPathRuleFixture f;
    CRecordingQuestion question;
    Vesk::TestSupport::CQueueInvoker invoker;
    CPluginPathGate gate(f.rule, &question, &invoker);
    gate.SetAskWithoutEditor(true);
    const std::string inside = f.tree.Sub("vst3/Inside.vst3");
    EXPECT_TRUE(gate.Admit("VST3", inside.c_str()));
    // The same path is refused twice, and both calls return false, but only one question is
    // posted: RunPending below finds a single call.
    EXPECT_FALSE(gate.Admit("VST3", "/tmp/x.so"));
    EXPECT_FALSE(gate.Admit("VST3", "/tmp/x.so"));
    EXPECT_TRUE(question.asked.empty()); // never on the loading call itself
    EXPECT_EQ(invoker.RunPending(), 1);
    EXPECT_EQ(question.asked, std::vector<std::string>{"VST3 /tmp/x.so"});

    // A question posted after the window went is dropped.
    EXPECT_FALSE(gate.Admit("VST3", f.tree.Sub("outside/x.so").c_str()));
    // The question is taken away between posting and running, so the posted call must look for it
    // when it runs and not when it is posted.
    gate.SetQuestion(nullptr);
    invoker.RunPending();
    EXPECT_EQ(question.asked.size(), 1u);

    // So is one still posted when the gate itself goes.
    auto shortLived = std::make_unique<CPluginPathGate>(f.rule, &question, &invoker);
    shortLived->SetAskWithoutEditor(true);
    EXPECT_FALSE(shortLived->Admit("VST3", "/tmp/y.so"));
    // The queue outlives the gate and still holds its call. RunPending does run it, as the 1
    // shows, so the call must notice that the gate is gone before using it.
    shortLived.reset();
    EXPECT_EQ(invoker.RunPending(), 1);
    EXPECT_EQ(question.asked.size(), 1u);
}

// The fake format's loader behind the gate: a preset naming a binary under the folder loads it; one
// naming "/tmp/x.so" leaves the slot missing, saves back byte for byte what it read, and the
// user is asked once.
TEST(CPluginPathRuleTest, APresetNamingABinaryOutsideKeepsItsStateAndAsksOnce)
{
    SPathRuleFixture f;
    CRecordingQuestion question;
    Vesk::TestSupport::CQueueInvoker invoker;
    CPluginPathGate gate(f.rule, &question, &invoker);
    gate.SetAskWithoutEditor(true);
    struct Case {
        std::string path;
        bool loads;
    };
    // The refused path comes twice, each time with a new value, because remembering what was asked
    // is the gate's part and not the value's.
    for (const Case& c : {Case{f.tree.Sub("vst3/Inside.vst3"), true}, Case{"/tmp/x.so", false}, Case{"/tmp/x.so", false}}) {
        SCOPED_TRACE(c.path);
        Vesk::Serialization::CXmlDataObject preset;
        // The state holds zero bytes and one outside ASCII, so handling it as a C string would cut
        // or change it.
        const unsigned char state[] = {0, 1, 0xfe, 'x', 0};
        ASSERT_TRUE(preset.WriteString("path", c.path.c_str()));
        ASSERT_TRUE(preset.WriteString("name", "Reverb"));
        ASSERT_TRUE(preset.WriteString("id", "{0}"));
        ASSERT_TRUE(preset.WriteData("state", state, sizeof state));
        char* read = nullptr;
        ASSERT_TRUE(preset.SaveToText(read));
        // SaveToText allocates the text and the caller frees it with delete[], so it is copied
        // first.
        const std::string before(read);
        delete[] read;

        Vesk::Serialization::CXmlDataObject loaded;
        ASSERT_TRUE(loaded.LoadFromText(before.c_str()));
        Vesk::TestSupport::CFakeFormatValue value;
        // The gate must be set before DeSerialize, which is where the binary gets loaded.
        value.SetGate(&gate);
        // A refused binary is no read error: DeSerialize succeeds, and only IsLoaded tells the two
        // cases apart.
        ASSERT_TRUE(value.DeSerialize(loaded));
        EXPECT_EQ(value.IsLoaded(), c.loads);
        Vesk::Serialization::CXmlDataObject saved;
        ASSERT_TRUE(value.Serialize(saved));
        char* written = nullptr;
        ASSERT_TRUE(saved.SaveToText(written));
        // Compared as text, so the value must write the same entries in the same order, whether
        // the plug-in was loaded or not.
        EXPECT_EQ(std::string(written), before);
        delete[] written;
    }
    EXPECT_EQ(invoker.RunPending(), 1);
    EXPECT_EQ(question.asked, std::vector<std::string>{"VST3 /tmp/x.so"});
}

} // namespace
