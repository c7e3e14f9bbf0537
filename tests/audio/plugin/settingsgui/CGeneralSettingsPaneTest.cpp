// The General page: "Use global skin" disables the path controls only, the page without skin
// selection holds the refresh rate alone, the rate shows whole hertz, and Browse writes the chosen
// skin path, starting at the current path only when it exists.
#include <fstream>
#include <gtest/gtest.h>

#include "audio/plugin/settingsgui/CGeneralSettingsPane.h"
#include "tests/audio/plugin/settingsgui/SettingsFixture.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/gui/CScriptedPanels.h"

namespace Vesk::Audio::Plugin {
namespace {

class GeneralSettingsPane : public ::testing::Test {
protected:
    // The parent is created before any page, because Create places pages inside it. The rate of
    // 20.4 is fractional on purpose: it tells a rate shown as whole hertz from one that was really
    // rounded.
    GeneralSettingsPane()
    {
        parent.SetSize({800, 300});
        EXPECT_TRUE(parent.CreateIn(window.Content()));
        refresh.SetValue(20.4);
    }
    // The size is given before creation. A failed ASSERT here leaves only this function; the test
    // that called it goes on.
    void Create(CGeneralSettingsPane& pane)
    {
        pane.SetSize({780, 280});
        ASSERT_TRUE(pane.CreateInWidget(&parent));
    }

    TestSupport::CControlTestWindow window{800, 300};
    TestSupport::CFilledWidget parent;
    DataModel::CCaptureText skinPath{"/nowhere/Skins/default.xml"};
    SettingsValues::CBoolValue useGlobal;
    SettingsValues::CDoubleValue refresh;
};

TEST_F(GeneralSettingsPane, UseGlobalSkinDisablesOnlyThePathControls)
{
    useGlobal.SetValue(true);
    CGeneralSettingsPane pane(skinPath, &useGlobal, &refresh);
    Create(pane);
    ASSERT_NE(pane.GetUseGlobalBox(), nullptr);
    EXPECT_TRUE(pane.GetUseGlobalBox()->IsChecked());
    // Checks one state of the switch: the path box, its button and its label follow the argument,
    // while the refresh rate and the switch itself must stay enabled in both states.
    auto pathEnabled = [&](bool enabled) {
        EXPECT_EQ(pane.GetPathBox().IsEnabled(), enabled);
        EXPECT_EQ(pane.GetBrowseButton().IsEnabled(), enabled);
        EXPECT_EQ(pane.GetPathLabel().IsEnabled(), enabled);
        EXPECT_FLOAT_EQ(pane.GetPathLabel().GetOpacity(), enabled ? 1.0F : 0.5F);
        EXPECT_TRUE(pane.GetRefreshBox()->IsEnabled());
        EXPECT_TRUE(pane.GetUseGlobalBox()->IsEnabled());
    };
    pathEnabled(false);
    // The first state was read when the page opened; this change reaches a page that is already
    // open.
    useGlobal.SetValue(false);
    pathEnabled(true);

    // Null values mean that the page has no such control, and the getters then return null.
    CGeneralSettingsPane plain(skinPath, nullptr, nullptr);
    Create(plain);
    EXPECT_EQ(plain.GetUseGlobalBox(), nullptr);
    EXPECT_TRUE(plain.GetPathBox().IsEnabled());
    EXPECT_EQ(plain.GetRefreshBox(), nullptr);
}

TEST_F(GeneralSettingsPane, WithoutSkinSelectionOnlyTheRefreshRateShowsInWholeHertz)
{
    CGeneralSettingsPane pane(skinPath, nullptr, &refresh);
    // Has to come before Create. The path controls still exist as objects and can be asked, but
    // they get no window.
    pane.SetShowSkinPath(false);
    Create(pane);
    EXPECT_FALSE(pane.GetPathBox().IsCreated());
    EXPECT_FALSE(pane.GetBrowseButton().IsCreated());
    ASSERT_NE(pane.GetRefreshBox(), nullptr);
    EXPECT_TRUE(pane.GetRefreshBox()->IsCreated());
    EXPECT_STREQ(pane.GetRefreshBox()->GetTextControl().GetValue(), "20");
    EXPECT_DOUBLE_EQ(refresh.GetValue(), 20.4) << "showing the rate does not round it";
}

TEST_F(GeneralSettingsPane, BrowseWritesTheChosenPathAndStartsOnlyAtAnExistingOne)
{
    TestSupport::CTempFolder folder;
    const std::string existing = folder.GetPath() + "/mine.xml";
    // The temporary stream closes at the end of this statement, so the file is on disk before
    // Browse looks for it.
    std::ofstream(existing) << "<SKIN/>";
    CGeneralSettingsPane pane(skinPath, nullptr, nullptr);
    Create(pane);
    TestSupport::CScriptedPanels panels;

    // Only one choice is queued, so the first panel takes it and the second ends as a cancel.
    panels.choices.push_back(existing);
    pane.GetBrowseButton().Click();
    EXPECT_EQ(panels.filePanels, 1);
    EXPECT_EQ(panels.seenFolder, "") << "a path that does not exist is no starting place";
    EXPECT_STREQ(skinPath.GetValue(), existing.c_str());

    // The skin path now names an existing file, so it is split into a folder with its trailing
    // slash and a file name.
    pane.OnBrowse();
    EXPECT_EQ(panels.filePanels, 2);
    EXPECT_EQ(panels.seenFolder, folder.GetPath() + "/");
    EXPECT_EQ(panels.seenFile, "mine.xml");
    EXPECT_STREQ(skinPath.GetValue(), existing.c_str()) << "cancel changes nothing";
}

} // namespace
} // namespace Vesk::Audio::Plugin
