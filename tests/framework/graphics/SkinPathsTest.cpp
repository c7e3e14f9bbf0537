// Skin resource names stay inside the skin folder, also through symbolic links, whether or not
// the file they name exists, and never name a FIFO or a device.
#include "framework/graphics/SkinPaths.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "tests/support/CTempFolder.h"

#include <sys/stat.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using namespace Vesk::Graphics;

namespace {

// skin/ holds a picture, a folder and links: "in" to that folder, "out" to a folder beside the
// skin, "up" to the skin's parent, "dangling" to nothing, "loop" to itself, "zero" to a device;
// "pipe.png" is a FIFO; "linked" leads to skin/.
class SkinPathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder.WriteFile("skin/knob.png");
        m_folder.WriteFile("skin/sub/dial.png");
        m_folder.WriteFile("outside/secret.png");
        Link(m_folder.Sub("skin/sub"), "skin/in");
        Link(m_folder.Sub("outside"), "skin/out");
        Link("..", "skin/up");
        Link(m_folder.Sub("nowhere/at/all"), "skin/dangling");
        Link(m_folder.Sub("skin/loop"), "skin/loop");
        Link(m_folder.Sub("skin"), "linked");
        Link("/dev/zero", "skin/zero");
        ASSERT_EQ(::mkfifo(m_folder.Sub("skin/pipe.png").c_str(), 0644), 0);
    }
    void Link(const std::string& target, const std::string& name) { std::filesystem::create_symlink(target, m_folder.Sub(name)); }

    TestSupport::CTempFolder m_folder;
};

TEST_F(SkinPathsTest, NamesResolveOnlyToPlacesInsideTheSkin)
{
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"knob.png", true},
        {"missing.png", true},
        {"new/folder/missing.png", true},
        {"in/dial.png", true},
        {"in/missing.png", true},
        {"sub/../knob.png", true},
        {"out/secret.png", false},
        {"out/missing.png", false},
        {"out/deeper/missing.png", false},
        {"up/outside/secret.png", false},
        {"up/missing.png", false},
        {"dangling", false},
        {"dangling/missing.png", false},
        {"loop/missing.png", false},
        {"../outside/secret.png", false},
        {"../missing.png", false},
        {"sub", true},
        {"pipe.png", false},
        {"zero", false},
    };
    for (const std::string folder : {"skin", "linked", "skin/"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(folder + " " + c.name);
            CoreUtilities::CMemMessageLog log;
            std::string out = "left over";
            EXPECT_EQ(ResolveSkinPath(m_folder.Sub(folder), c.name, out, &log), c.accepted);
            EXPECT_EQ(log.CountMessages(), c.accepted ? 0 : 1);
            if (c.accepted)
                EXPECT_EQ(out.rfind(std::filesystem::canonical(m_folder.Sub("skin")).string() + "/", 0), 0u) << out;
            else
                EXPECT_EQ(out, "");
        }
    }
}

TEST_F(SkinPathsTest, APathLeadsBelowAFolderOnlyWhereItReallyLies)
{
    const std::string skin = m_folder.Sub("skin");
    const struct {
        std::string folder;
        std::string path;
        bool below;
    } cases[] = {
        {skin, skin + "/knob.png", true},
        {skin, skin + "/new/missing.png", true},
        {skin, skin + "/in/dial.png", true},
        {m_folder.Sub("linked"), skin + "/knob.png", true},
        {skin + "/", m_folder.Sub("linked/knob.png"), true},
        {skin, skin, false},
        {skin, skin + "/out/secret.png", false},
        {skin, skin + "/in/../../outside/secret.png", false},
        {skin, skin + "/../outside/secret.png", false},
        {skin, skin + "/dangling/missing.png", false},
        {skin, "knob.png", false},
        {"skin", skin + "/knob.png", false},
        {"/", skin, true},
        {"/", "/../etc/passwd", false},
    };
    const std::string nowhere = m_folder.Sub("none");
    for (const auto& c : cases) {
        EXPECT_EQ(LeadsBelow(c.folder, c.path), c.below) << c.folder << " " << c.path;
        // Among folders it lies below none of, the path still lies below the one it does.
        EXPECT_EQ(LeadsBelowOneOf({"relative", nowhere, c.folder, nowhere}, c.path), c.below) << c.folder << " " << c.path;
    }
    EXPECT_FALSE(LeadsBelowOneOf({}, skin + "/knob.png"));
    EXPECT_FALSE(LeadsBelowOneOf({"relative", nowhere}, skin + "/knob.png"));
}

} // namespace
