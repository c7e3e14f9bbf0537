// Recognising a moved VST 2 plug-in: name prefix, extension, the plug-in path rule and the
// identifier, in that order, and nothing loaded that the rule refuses.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "audio/pluginhost/common/CPluginPathGate.h"
#include "audio/pluginhost/common/CPluginPathRule.h"
#include "audio/pluginhost/common/DocumentPluginGate.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "audio/pluginhost/vst2/CVSTPluginFileChecker.h"
#include "tests/audio/pluginhost/vst2/VSTTestFixtures.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/UsersLink.h"

namespace Vesk::Audio::VSTHost {
namespace {

using TestSupport::VST2::Fixture;

constexpr int32_t kPlainId = Platform::Vst2::FourCharCode('F', 'x', 'P', 'l');

TEST(CVSTPluginFileCheckerTest, AMovedPluginIsFoundOnlyWhereTheRuleAllowsWithItsIdentifier)
{
    TestSupport::CTempFolder tree;
    const std::string allowed = tree.Sub("vst");
    std::filesystem::create_directories(allowed);
    // The one copy that should pass: it shares all 13 characters of "Plain Fixture" with the
    // wanted name, and the threshold for that name is 13 / 2 = 6.
    std::filesystem::copy_file(Fixture("Plain"), allowed + "/Plain Fixture 2.so");
    std::filesystem::copy_file(Fixture("Plain"), allowed + "/Plain Fixture 2.vst");
    // Shares just two characters with the wanted name, below the threshold of 6.
    std::filesystem::copy_file(Fixture("Plain"), allowed + "/Pl.so");
    // A link out of the allowed folder leads to a binary the rule refuses.
    ASSERT_EQ(::symlink(Fixture("Plain").c_str(), (allowed + "/Plain Fixture 3.so").c_str()), 0);
    ASSERT_TRUE(TestSupport::GiveToAUser(allowed + "/Plain Fixture 3.so"));
    PluginHost::CPluginPathRule rule;
    rule.SetFolders(PluginHost::kVSTFormatName, allowed);
    // The documents' gate has its say too: first one that admits the folder.
    struct SInstalled {
        // Ties the process-wide gate to a scope, so that it is cleared even when an ASSERT leaves
        // the test early. The destructor sets null and does not restore an earlier gate, so two of
        // these must not overlap.
        explicit SInstalled(PluginHost::CPluginPathGate* gate) { PluginHost::SetDocumentPluginGate(gate); }
        ~SInstalled() { PluginHost::SetDocumentPluginGate(nullptr); }
    };
    PluginHost::CPluginPathGate gate(rule, nullptr, nullptr);
    // No folders are set on this rule, so its gate refuses the folder that the other rule admits.
    PluginHost::CPluginPathRule nowhere;
    PluginHost::CPluginPathGate refusing(nowhere, nullptr, nullptr);
    const std::string wanted = "/gone/Plain Fixture.so";
    {
        SInstalled installed(&refusing);
        // The same check succeeds below once the other gate is installed; the checker's own rule
        // alone is not enough.
        EXPECT_FALSE(CVSTPluginFileChecker(wanted, kPlainId, &rule).Check(allowed.c_str(), "Plain Fixture 2.so"));
    }
    SInstalled installed(&gate);

    CVSTPluginFileChecker checker(wanted, kPlainId, &rule);
    EXPECT_TRUE(checker.Check(allowed.c_str(), "Plain Fixture 2.so"));
    EXPECT_FALSE(checker.Check(allowed.c_str(), "Plain Fixture 2.vst"));
    EXPECT_FALSE(checker.Check(allowed.c_str(), "Pl.so"));
    EXPECT_FALSE(checker.Check(allowed.c_str(), "Plain Fixture 3.so"));
    // This call and the next each change one argument of the successful check: a foreign
    // identifier, then no rule at all. A null rule refuses and does not mean "anywhere".
    EXPECT_FALSE(CVSTPluginFileChecker(wanted, 1234, &rule).Check(allowed.c_str(), "Plain Fixture 2.so"));
    EXPECT_FALSE(CVSTPluginFileChecker(wanted, kPlainId, nullptr).Check(allowed.c_str(), "Plain Fixture 2.so"));
}

TEST(CVSTPluginFileCheckerTest, TheThresholdIsHalfTheNameWithoutItsExtension)
{
    // Half the length is rounded down but is at least 2: "noextension" has 11 characters and gives
    // 5, while "Foo" would give 1 and "X" 0, and both become 2.
    struct Case {
        const char* path;
        std::size_t threshold;
    } cases[] = {{"/a/Foo.vst", 2}, {"/a/ABCDEFGHIJKLMN.vst", 7}, {"X.so", 2}, {"/a/noextension", 5}};
    for (const Case& c : cases)
        EXPECT_EQ(CVSTPluginFileChecker(c.path, 0, nullptr).GetThreshold(), c.threshold) << c.path;
}

} // namespace
} // namespace Vesk::Audio::VSTHost
