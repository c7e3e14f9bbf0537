// POPUP_MENU, MENU_ITEM, MENU_SEPARATOR and FILE_SELECT_MENU through string skins: the items the
// connect pass makes, sub-menus, check marks that follow a parameter, the messages of misplaced
// elements, a popup shown by "<id>.Popup" with a scripted choice, and file menus scanned at the
// connect pass or on "<id>.Refresh", selected through "<id>.selected_file_index".
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/appengine/ui/CGUISkinData.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/core/events/TArgReturnCommand.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/gui/menus/CMenuBase.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/SSkinUIFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using namespace Vesk;
using TestSupport::SSkinUIFixture;

namespace {

// Declared ahead so that the pointer below can stand before the class, whose constructor sets it.
struct SMenuFixture;
// The fixture whose load runs now.
SMenuFixture* g_probed = nullptr;

// A fixture whose PROBE element records the popup menu open where it stands.
struct SMenuFixture : SSkinUIFixture {
    SMenuFixture()
    {
        // Probe is a static handler that receives only the model factory and the attributes, so it
        // reaches the fixture through this pointer. Only one SMenuFixture may be alive at a time:
        // a second would take the pointer over, and its destructor would leave it null for the
        // first.
        g_probed = this;
        Model().GetElementTable().SetParseHandlers("PROBE", &SMenuFixture::Probe);
        // The file menus list the test's folders (the rule of a skin without trust has a test of its own).
        Graphics::CSkinFileAccess trusted;
        trusted.SetTrusted(true);
        SetFileAccess(trusted);
    }
    ~SMenuFixture() { g_probed = nullptr; }
    static bool Probe(AppEngine::CSkinModelFactory& /*factory*/, const Containers::IConstNamedAttributes& /*attributes*/)
    {
        // An entry is added for every PROBE, null where no menu is open, so the length of the list
        // also tells how many probes ran.
        g_probed->menus.push_back(dynamic_cast<GUI::CMenuBase*>(g_probed->factory.GetElementsHandler().GetCurrentPopupMenu()));
        return true;
    }
    // The items of a menu: "-" for a separator, "*" before a checked title, sub-menus in brackets.
    static std::string Items(Vesk::GUI::Native::CNativeMenu& menu)
    {
        // Reads the native menu afresh at each call, so calling it again shows later changes of
        // marks or files. Every item ends with "|", and sub-menus are written by recursion: a menu
        // More holding Inner and a separator gives "More[Inner|-|]|".
        std::string text;
        for (int i = 0; i < menu.GetItemCount(); ++i) {
            const GUI::Native::NativeMenuItem& item = *menu.GetItem(i);
            if (item.separator) {
                text += "-|";
                continue;
            }
            text += std::string(item.checked ? "*" : "") + item.title;
            if (item.submenu != nullptr)
                text += "[" + Items(*item.submenu) + "]";
            text += "|";
        }
        return text;
    }
    DataModel::ICaptureParam* Param(const char* id)
    {
        return AppEngine::GetTypedObject<DataModel::ICaptureParam>(Model().GetObjectsDictionary(), id, true);
    }

    // In the order in which the PROBE elements were met. The menus belong to the loaded skin and
    // not to this list, so they are used only while the fixture lives.
    std::vector<GUI::CMenuBase*> menus;
};

// Counts its runs.
struct SCounter : Core::ICommand {
    void Execute() override { ++runs; }
    int runs = 0;
};

// The parameter starts at -1, its minimum, so a check mark tied to it has a negative value to
// judge right after the load.
constexpr const char* kActions = R"(<ACTION type="DisplayMessageBox" id="a1" name="First"/>
    <PARAM id="p" min="-1" max="1" default="-1"/>)";

} // namespace

TEST(MenuElements, ItemsComeInDocumentOrderAndAnItemWithChildrenIsASubMenu)
{
    SMenuFixture fixture;
    // An item with an action takes the action's name, so "ignored" never shows and the title is
    // "First". An item with children becomes a sub-menu under its own name, "More", although it
    // also names an action.
    ASSERT_TRUE(fixture.Load(std::string("<SKIN>") + kActions + R"(
        <POPUP_MENU id="m">
            <MENU_ITEM action_id="a1" name="ignored"/>
            <MENU_SEPARATOR/>
            <MENU_ITEM name="Plain"/>
            <MENU_ITEM name="More" action_id="a1"><MENU_ITEM name="Inner"/><MENU_SEPARATOR/></MENU_ITEM>
            <PROBE/>
        </POPUP_MENU><PROBE/></SKIN>)"));
    ASSERT_EQ(fixture.menus.size(), 2U);
    ASSERT_NE(fixture.menus[0], nullptr);
    EXPECT_EQ(fixture.menus[1], nullptr) << "the menu's end closes it";
    EXPECT_EQ(SMenuFixture::Items(fixture.menus[0]->GetNativeMenu()), "First|-|Plain|More[Inner|-|]|");
    EXPECT_TRUE(fixture.Messages(0).empty());
}

TEST(MenuElements, TheCheckMarkFollowsTheParameterAndNegativeValuesSetIt)
{
    SMenuFixture fixture;
    ASSERT_TRUE(fixture.Load(std::string("<SKIN>") + kActions + R"(
        <POPUP_MENU><MENU_ITEM name="Checked" checked_param_id="p"/><PROBE/></POPUP_MENU></SKIN>)"));
    ASSERT_EQ(fixture.menus.size(), 1U);
    // The same menu is read three times without another load, so the mark has to follow the
    // parameter by itself. Any value other than 0 sets it: -1 and 0.5 do, 0 clears it.
    GUI::Native::CNativeMenu& menu = fixture.menus[0]->GetNativeMenu();
    EXPECT_EQ(SMenuFixture::Items(menu), "*Checked|") << "-1 sets the mark";
    DataModel::ICaptureParam* p = fixture.Param("p");
    ASSERT_NE(p, nullptr);
    p->SetValue(0.0);
    EXPECT_EQ(SMenuFixture::Items(menu), "Checked|");
    p->SetValue(0.5);
    EXPECT_EQ(SMenuFixture::Items(menu), "*Checked|");
}

TEST(MenuElements, MisplacedElementsAndUnknownObjectsAreReported)
{
    SMenuFixture fixture;
    // The load reports failure but still goes through the whole document, so the menu is complete
    // enough to examine. The refused inner menu does not stop its own children from being read:
    // its PROBE runs and sees the outer menu.
    EXPECT_FALSE(fixture.Load(R"(<SKIN><MENU_ITEM name="x"/>
        <POPUP_MENU><MENU_ITEM action_id="nothing"/><MENU_ITEM name="c" checked_param_id="none"/>
            <POPUP_MENU><PROBE/></POPUP_MENU><PROBE/><MENU_ITEM name="after"/></POPUP_MENU></SKIN>)"));
    const auto errors = fixture.Messages(0);
    // The messages are searched for and not compared by position, since the unknown objects may
    // add others to the list.
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Cannot instantiate a menu item outside of a menu"), errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Cannot instantiate a popup menu within another"), errors.end());
    ASSERT_EQ(fixture.menus.size(), 2U);
    ASSERT_NE(fixture.menus[1], nullptr) << "a refused inner menu leaves the outer one current";
    EXPECT_EQ(fixture.menus[0], fixture.menus[1]);
    // An unknown action leaves a visible item titled "Action Not Found", and an unknown check
    // parameter leaves "c" as a plain item without a mark.
    EXPECT_EQ(SMenuFixture::Items(fixture.menus[1]->GetNativeMenu()), "Action Not Found|c|after|");
}

TEST(MenuElements, PopupShowsTheMenuAndAChoiceFiresItemSelected)
{
    SMenuFixture fixture;
    // The popup action and the selection event are named in REQUIRED_OBJECTS so that they are
    // there to be found in the dictionary below.
    ASSERT_TRUE(fixture.Load(R"(<SKIN><REQUIRED_OBJECTS object_ids="m.Popup;m.item_selected"/>
        <POPUP_MENU id="m" name="Show"><MENU_ITEM name="One"/><MENU_ITEM name="Two"/><PROBE/></POPUP_MENU></SKIN>)"));
    ASSERT_EQ(fixture.menus.size(), 1U);
    AppEngine::ISkinUI& skinData = fixture.widget.GetSkinUI();
    skinData.GetOpenList().SetEnabled(true);
    (void)skinData.GetOpenList().Execute();
    auto* popup =
        AppEngine::GetTypedObject<DataModel::Objects::IConstAction>(fixture.Model().GetObjectsDictionary(), "m.Popup", true);
    auto* selected =
        AppEngine::GetTypedObject<Core::IEventProvider>(fixture.Model().GetObjectsDictionary(), "m.item_selected", true);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(selected, nullptr);
    // The action's name is taken from the menu's name attribute.
    EXPECT_STREQ(popup->GetActionInfo().GetName(), "Show");
    SCounter counter;
    // The event keeps a reference to a local, so the listener is removed before the test ends and
    // the counter goes out of scope.
    selected->AddListenerRef(counter);
    bool open = false;
    GUI::Native::CNativeMenu& native = fixture.menus[0]->GetNativeMenu();
    // The choice is posted before the popup is executed, because Execute runs the loop while the
    // menu is up and control is back here only after the choice. The posted function refers to
    // locals, which is fine as it runs within that call.
    GUI::Native::CNativeLoop::Main().Post([&] {
        open = native.IsPoppedUp();
        (void)native.ChooseItem(1);
    });
    // The dictionary lookup asks for the const action interface, and Execute cannot be called
    // through it without the cast.
    const_cast<DataModel::Objects::IConstAction*>(popup)->Execute();
    EXPECT_TRUE(open);
    EXPECT_EQ(counter.runs, 1);
    selected->RemoveListenerRef(counter);
}

TEST(MenuElements, AFileSelectMenuWithoutScanOnLoadWaitsForRefreshAndIgnoresAnIndexOutsideItsFiles)
{
    TestSupport::CTempFolder temp;
    temp.WriteFile("a.wav");
    temp.WriteFile("b.wav");
    // A file of another type, which the "*.wav" filter has to keep out of the menu.
    temp.WriteFile("c.txt");
    SMenuFixture fixture;
    // The file menu is given a fixed item of its own, so the checks below can tell whether the
    // files go before or after it.
    ASSERT_TRUE(fixture.Load(R"(<SKIN><REQUIRED_OBJECTS object_ids="f.Refresh;f.selected_file_index;f.item_selected;path"/>
        <STRING id="path" default=""/>
        <POPUP_MENU><FILE_SELECT_MENU id="f" name="Files" directories=")" +
                             temp.GetPath() + R"(" file_types="*.wav" scan_on_load="false" file_path_string_id="path">
            <MENU_ITEM name="Fixed"/></FILE_SELECT_MENU><PROBE/></POPUP_MENU></SKIN>)"));
    ASSERT_EQ(fixture.menus.size(), 1U);
    GUI::Native::CNativeMenu& menu = fixture.menus[0]->GetNativeMenu();
    EXPECT_EQ(SMenuFixture::Items(menu), "Files[Fixed|]|") << "no scan before Refresh";

    const auto& objects = fixture.Model().GetObjectsDictionary();
    auto* refresh = AppEngine::GetTypedObject<DataModel::Objects::IConstAction>(objects, "f.Refresh", true);
    auto* selected = AppEngine::GetTypedObject<Core::IEventProvider>(objects, "f.item_selected", true);
    DataModel::ICaptureParam* index = fixture.Param("f.selected_file_index");
    auto* path = AppEngine::GetTypedObject<DataModel::ICaptureString>(objects, "path", true);
    ASSERT_TRUE(refresh && selected && index && path);
    EXPECT_STREQ(refresh->GetActionInfo().GetName(), "Refresh");
    EXPECT_STREQ(index->GetInfo().GetName(), "Selection");
    // The maximum is the last valid index, the number of files minus one: -1 before the scan, then
    // 1 for the two files. The value of -1 stands for no selection.
    EXPECT_EQ(index->GetInfo().GetMax(), -1.0);
    EXPECT_EQ(index->GetValue(), -1.0);

    const_cast<DataModel::Objects::IConstAction*>(refresh)->Execute();
    // The files come before the fixed item, and their titles drop the extension.
    EXPECT_EQ(SMenuFixture::Items(menu), "Files[a|b|Fixed|]|");
    EXPECT_EQ(index->GetInfo().GetMax(), 1.0);

    SCounter counter;
    selected->AddListenerRef(counter);
    // Index 1 is the second file. One write has to move the check mark, store the file's path in
    // the string "path" and fire the event once.
    index->SetValue(1.0);
    EXPECT_EQ(SMenuFixture::Items(menu), "Files[a|*b|Fixed|]|");
    // The null check is needed because a std::string must not be built from a null pointer.
    const std::string chosen = path->GetValue() != nullptr ? path->GetValue() : "";
    EXPECT_NE(chosen.find("b.wav"), std::string::npos) << chosen;
    EXPECT_EQ(counter.runs, 1);
    // With two files the valid indices are 0 and 1, so 2 is the first one past the end. Writing -1
    // does not undo the choice either: the mark and the path stay on "b.wav".
    for (double outside : {2.0, 7.0, -1.0}) {
        index->SetValue(outside);
        EXPECT_EQ(SMenuFixture::Items(menu), "Files[a|*b|Fixed|]|") << outside;
        EXPECT_STREQ(path->GetValue(), chosen.c_str()) << outside;
    }
    EXPECT_EQ(counter.runs, 1) << "an index outside the files selects nothing";
    selected->RemoveListenerRef(counter);
}

TEST(MenuElements, AFileSelectMenuScansAtTheConnectPassWithItsNestedItemsFirstWhenAsked)
{
    TestSupport::CTempFolder temp;
    temp.WriteFile("S/x.wav");
    temp.WriteFile("y.wav");
    SMenuFixture fixture;
    // Neither scan_on_load nor file_types is given, so the scan runs during the load and takes
    // both files. A folder becomes a sub-menu, "S[x|]", and comes before the files beside it;
    // show_subitems_before="true" moves the separator in front of both.
    ASSERT_TRUE(fixture.Load(R"(<SKIN><POPUP_MENU><MENU_ITEM name="Top"/>
        <FILE_SELECT_MENU name="Files" show_subitems_before="true" directories=")" +
                             temp.GetPath() + R"("><MENU_SEPARATOR/></FILE_SELECT_MENU><PROBE/></POPUP_MENU></SKIN>)"));
    ASSERT_EQ(fixture.menus.size(), 1U);
    EXPECT_EQ(SMenuFixture::Items(fixture.menus[0]->GetNativeMenu()), "Top|Files[-|S[x|]|y|]|");
    EXPECT_TRUE(fixture.Messages(0).empty());
}

// A file menu of a skin without trust lists only the folders its file rule lets it list: a folder
// of the user's, not one elsewhere in the home folder, nor one a link leads out to.
TEST(MenuElements, AFileSelectMenuOfASkinWithoutTrustListsOnlyTheFoldersItsRuleAllows)
{
    TestSupport::CTempFolder temp;
    temp.WriteFile("documents/a.wav");
    temp.WriteFile("home/secret.wav");
    // The link stands inside the permitted folder but leads to the other one, so a check of the
    // path's text alone would let it through.
    ASSERT_EQ(::symlink(temp.Sub("home").c_str(), temp.Sub("documents/out").c_str()), 0);
    SMenuFixture fixture;
    Graphics::CSkinFileAccess access;
    access.SetUserFolders({temp.Sub("documents")});
    // Replaces the access that the fixture's constructor set up, and must come before the load,
    // which is when the menu scans its folders.
    fixture.SetFileAccess(access);
    // Three folders are asked for: the permitted one, the one outside, and the link. Only "a" may
    // show, so the link must not appear as a sub-menu of the documents folder either. The load
    // still succeeds, as a refused folder is passed over and does not count as an error.
    ASSERT_TRUE(fixture.Load(R"(<SKIN><POPUP_MENU><FILE_SELECT_MENU name="Files" directories=")" + temp.Sub("documents") + ";" +
                             temp.Sub("home") + ";" + temp.Sub("documents/out") + R"("/><PROBE/></POPUP_MENU></SKIN>)"));
    ASSERT_EQ(fixture.menus.size(), 1U);
    EXPECT_EQ(SMenuFixture::Items(fixture.menus[0]->GetNativeMenu()), "Files[a|]|");
}
