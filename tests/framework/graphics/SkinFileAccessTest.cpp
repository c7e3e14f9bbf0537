// The file rule of skins: for each use, where a skin without trust may use a file or list a folder
// (its own folder, the user's folders, never a folder that holds skins; writes only in its write
// folder), through links and ".." alike; a trusted skin is not confined; the default user folders
// and the write folders follow the environment.
#include "framework/graphics/SkinFileAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"

using namespace Vesk;
using Graphics::CSkinFileAccess;
using Graphics::ESkinFileUse;

namespace {

// home/ with its documents and data folders; the user's skins folder inside the documents, with
// the skin's own folder "evil" in it; the skin's write folder "own" in the data folder; the
// product's skins folder; "out" in the documents folder leads back to home/, "back" in the write
// folder to the documents.
class SkinFileAccessTest : public ::testing::Test {
protected:
    SkinFileAccessTest()
    {
        m_root.WriteFile("home/.bashrc", "x");
        m_root.WriteFile("home/Documents/Skins/evil/evil.vsml", "x");
        m_root.MakeFolder("home/data");
        m_root.MakeFolder("factory/Skins");
        std::filesystem::create_symlink(m_root.Sub("home"), m_root.Sub("home/Documents/out"));
        m_root.MakeFolder("home/data/own");
        std::filesystem::create_symlink(m_root.Sub("home/Documents"), m_root.Sub("home/data/own/back"));
        m_access.SetSkinFolder(m_root.Sub("home/Documents/Skins/evil"));
        m_access.SetWriteFolder(m_root.Sub("home/data/own"));
        m_access.SetUserFolders({m_root.Sub("home/Documents"), m_root.Sub("home/data")});
        m_access.SetSkinsFolders({m_root.Sub("home/Documents/Skins"), m_root.Sub("factory/Skins")});
    }
    bool Allows(ESkinFileUse use, const std::string& relative) const
    {
        std::string out;
        return m_access.Confine(use, m_root.Sub(relative), out);
    }

    TestSupport::CTempFolder m_root;
    CSkinFileAccess m_access;
};

TEST_F(SkinFileAccessTest, ASkinWithoutTrustUsesEachFileOnlyWhereTheRuleSays)
{
    const struct {
        const char* path;
        bool readSkinFile, load, write, open, list;
    } cases[] = {
        {"home/Documents/Skins/evil/evil.vsml", true, true, false, false, true},
        {"home/Documents/Skins/evil/new.xml", true, true, false, false, true},
        {"home/Documents/Skins/other/file.xml", false, true, false, false, true},
        {"home/Documents/preset.xml", false, true, false, true, true},
        {"home/Documents/new/folder/preset.xml", false, true, false, true, true},
        {"home/data/preset.xml", false, true, false, true, true},
        {"home/data/own/preset.xml", false, true, true, true, true},
        {"home/data/own/new/folder/preset.xml", false, true, true, true, true},
        {"home/data/own/back/preset.xml", false, true, false, true, true},
        {"home/data/own/../preset.xml", false, true, false, true, true},
        {"home/data/own", false, true, false, true, true},
        {"factory/Skins/default.xml", false, false, false, false, false},
        {"factory/Skins", false, false, false, false, false},
        {"home/.bashrc", false, false, false, false, false},
        {"home", false, false, false, false, false},
        {"home/Documents/out/.bashrc", false, false, false, false, false},
        {"home/Documents/out", false, false, false, false, false},
        {"home/Documents/../.bashrc", false, false, false, false, false},
        {"home/Documents/Skins/evil/../../preset.xml", false, true, false, true, true},
        // The folders themselves are listed, never used as files.
        {"home/Documents", false, false, false, false, true},
        {"home/data/", false, false, false, false, true},
        {"home/Documents/Skins/evil", false, true, false, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Allows(ESkinFileUse::kReadSkinFile, c.path), c.readSkinFile) << c.path;
        EXPECT_EQ(Allows(ESkinFileUse::kLoad, c.path), c.load) << c.path;
        EXPECT_EQ(Allows(ESkinFileUse::kWrite, c.path), c.write) << c.path;
        EXPECT_EQ(Allows(ESkinFileUse::kOpen, c.path), c.open) << c.path;
        EXPECT_EQ(Allows(ESkinFileUse::kList, c.path), c.list) << c.path;
    }
    std::string out;
    EXPECT_FALSE(m_access.Confine(ESkinFileUse::kOpen, "preset.xml", out)) << "a relative path";
    EXPECT_TRUE(m_access.Confine(ESkinFileUse::kOpen, m_root.Sub("home/Documents//a/./b.xml"), out));
    EXPECT_EQ(out, m_root.Sub("home/Documents/a/b.xml")) << "the path to use is the normalised one";
    // A name to write or load leads into the write folder, and no further out.
    for (const ESkinFileUse use : {ESkinFileUse::kWrite, ESkinFileUse::kLoad}) {
        EXPECT_TRUE(m_access.Confine(use, "a//b.xml", out));
        EXPECT_EQ(out, m_root.Sub("home/data/own/a/b.xml"));
    }
    EXPECT_FALSE(m_access.Confine(ESkinFileUse::kWrite, "../preset.xml", out));
    EXPECT_FALSE(m_access.Confine(ESkinFileUse::kWrite, "back/preset.xml", out)) << "through a link";
    // Markup has no write folder: it writes nothing, by no name.
    CSkinFileAccess markup;
    EXPECT_FALSE(markup.Confine(ESkinFileUse::kWrite, "preset.xml", out));
    EXPECT_FALSE(markup.Confine(ESkinFileUse::kWrite, m_root.Sub("home/Documents/preset.xml"), out));
}

TEST_F(SkinFileAccessTest, AScriptNamesItsSkinsFilesRelativeToTheSkinFolder)
{
    std::string out;
    EXPECT_TRUE(m_access.ResolveSkinFile("evil.vsml", out));
    EXPECT_EQ(out, m_root.Sub("home/Documents/Skins/evil/evil.vsml"));
    EXPECT_TRUE(m_access.ResolveSkinFile(m_root.Sub("home/Documents/Skins/evil/evil.vsml"), out));
    for (const std::string& name : {std::string("../../preset.xml"), m_root.Sub("home/.bashrc"), std::string("")})
        EXPECT_FALSE(m_access.ResolveSkinFile(name, out)) << name;
    // Markup has no folder: its scripts read nothing.
    CSkinFileAccess markup;
    EXPECT_FALSE(markup.ResolveSkinFile("evil.vsml", out));
}

// A copy keeps the rule it was made from, whichever of the two is changed afterwards.
TEST_F(SkinFileAccessTest, ACopyKeepsItsRuleWhenTheOriginalChangesAndTheOtherWayRound)
{
    CSkinFileAccess copy = m_access;
    m_access.SetSkinFolder(m_root.Sub("factory/Skins"));
    m_access.SetWriteFolder("");
    std::string out;
    EXPECT_TRUE(copy.Confine(ESkinFileUse::kReadSkinFile, m_root.Sub("home/Documents/Skins/evil/evil.vsml"), out));
    EXPECT_TRUE(copy.Confine(ESkinFileUse::kWrite, m_root.Sub("home/data/own/state.xml"), out));
    EXPECT_FALSE(Allows(ESkinFileUse::kReadSkinFile, "home/Documents/Skins/evil/evil.vsml"));
    EXPECT_FALSE(Allows(ESkinFileUse::kWrite, "home/data/own/state.xml"));

    CSkinFileAccess second = copy;
    second.SetUserFolders({});
    EXPECT_TRUE(copy.Confine(ESkinFileUse::kOpen, m_root.Sub("home/Documents/preset.xml"), out));
    EXPECT_FALSE(second.Confine(ESkinFileUse::kOpen, m_root.Sub("home/Documents/preset.xml"), out));
    EXPECT_EQ(second.GetSkinFolder(), m_root.Sub("home/Documents/Skins/evil"));
}

TEST_F(SkinFileAccessTest, ATrustedSkinIsNotConfinedAndTheDefaultFoldersFollowTheEnvironment)
{
    CSkinFileAccess trusted = m_access;
    trusted.SetTrusted(true);
    std::string out;
    EXPECT_TRUE(trusted.Confine(ESkinFileUse::kWrite, m_root.Sub("home/.bashrc"), out));
    EXPECT_TRUE(trusted.ResolveSkinFile("/etc/hostname", out));
    EXPECT_EQ(out, "/etc/hostname");

    // The data folder is the product's own, never the whole of the user's data folder, where a
    // launcher written into "applications" would run at the next login.
    TestSupport::CScopedEnvironment documents("XDG_DOCUMENTS_DIR", m_root.Sub("home/Documents").c_str());
    TestSupport::CScopedEnvironment data("XDG_DATA_HOME", m_root.Sub("home/data").c_str());
    CSkinFileAccess byDefault;
    const std::string product = m_root.Sub("home/data/Tarnwick Audio/Tarnwick's Lumbra");
    EXPECT_EQ(byDefault.GetUserFolders(), (std::vector<std::string>{m_root.Sub("home/Documents"), product}));
    EXPECT_TRUE(byDefault.Confine(ESkinFileUse::kOpen, product + "/preset.xml", out));
    for (const char* refused :
         {"home/data/preset.xml", "home/data/applications/x.desktop", "home/data/Tarnwick Audio/x.xml", "home/.bashrc"})
        EXPECT_FALSE(byDefault.Confine(ESkinFileUse::kOpen, m_root.Sub(refused), out)) << refused;

    // One write folder per skin file, below the product's data folder, made at the first write.
    const std::string evil = Graphics::GetSkinWriteFolder(m_root.Sub("home/Documents/Skins/evil/evil.vsml"));
    EXPECT_EQ(evil.rfind(product + "/Skin Files/evil ", 0), 0u) << evil;
    EXPECT_EQ(Graphics::GetSkinWriteFolder(m_root.Sub("home/Documents/Skins/evil/./evil.vsml")), evil);
    EXPECT_NE(Graphics::GetSkinWriteFolder(m_root.Sub("home/Documents/Skins/copy/evil.vsml")), evil);
    EXPECT_EQ(Graphics::GetSkinWriteFolder("evil.vsml"), "");
    byDefault.SetWriteFolder(evil);
    EXPECT_FALSE(std::filesystem::exists(evil));
    EXPECT_TRUE(byDefault.Confine(ESkinFileUse::kWrite, evil + "/preset.xml", out));
    EXPECT_TRUE(std::filesystem::is_directory(evil));
    EXPECT_FALSE(byDefault.Confine(ESkinFileUse::kWrite, product + "/preset.xml", out));
}

} // namespace
