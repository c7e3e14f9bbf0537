// The skin UI factory over string skins on the offscreen back end: the two passes and their
// messages, the widget tree in document order, the SKIN attributes and the skin-level exposures.
#include "framework/appengine/ui/CSkinUIFactory.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/graphics/CColorDrawer.h"
#include "framework/gui/layout/ILayoutCell.h"
#include "tests/support/appengine/CProbeCustomAction.h"
#include "tests/support/appengine/SSkinUIFixture.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace Vesk;
using DataModel::ICaptureParam;
using DataModel::IConstCaptureParam;
using TestSupport::SSkinUIFixture;

namespace {

using Pair = std::pair<int, int>;
// Turns a size into a pair, so one expectation compares both dimensions and a failure prints both
// numbers.
Pair Size(const Core::C2DSize& size)
{
    return {size.width, size.height};
}

// The index of text in messages, or -1.
int IndexOf(const std::vector<std::string>& messages, const std::string& text)
{
    // Only the first match counts, so a message logged twice yields its earlier position.
    const auto it = std::find(messages.begin(), messages.end(), text);
    return it == messages.end() ? -1 : static_cast<int>(it - messages.begin());
}

// Null means either that no object has this id or that the object does not offer ICaptureParam, so
// callers must assert the result before using it.
ICaptureParam* Param(SSkinUIFixture& fixture, const char* id)
{
    Runtime::IDynamicObject* object = fixture.Find(id);
    return object != nullptr ? object->GetMemberAs<ICaptureParam>() : nullptr;
}

TEST(SkinUIFactory, BuildsWidgetsInDocumentOrderWithThePassMessagesInOrder)
{
    SSkinUIFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN>
        <WIDGET id="a" width="10" height="20"/>
        <WIDGET id="b" width="5" height="6"><WIDGET id="b1" width="1" height="2"/><WIDGET id="b2" width="3" height="4"/></WIDGET>
        <WIDGET id="c" width="7" height="8" background_color="#102030"/>
    </SKIN>)"));
    // The widgets b1 and b2 are not in this list because they belong to b; that is why three are
    // expected and not five. The size check is an ASSERT because the lines below index into the
    // list.
    const auto top = fixture.RootChildren();
    ASSERT_EQ(top.size(), 3U);
    EXPECT_EQ(Size(top[0]->GetSize()), Pair(10, 20));
    EXPECT_EQ(Size(top[1]->GetSize()), Pair(5, 6));
    EXPECT_EQ(Size(top[2]->GetSize()), Pair(7, 8));
    const auto nested = SSkinUIFixture::Children(*top[1]);
    ASSERT_EQ(nested.size(), 2U);
    EXPECT_EQ(Size(nested[0]->GetSize()), Pair(1, 2));
    EXPECT_EQ(Size(nested[1]->GetSize()), Pair(3, 4));
    // Only the third widget names a background_color. The cast gives null if its graphics are of
    // another type, and the color is then checked byte by byte: #102030 is 0x10, 0x20 and 0x30.
    auto* color = dynamic_cast<Graphics::CColorDrawer*>(&top[2]->GetGraphics());
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetColor().r, 0x10);
    EXPECT_EQ(color->GetColor().g, 0x20);
    EXPECT_EQ(color->GetColor().b, 0x30);
    EXPECT_FALSE(top[0]->IsMouseSensitive());

    // Level 2 holds the progress messages of the passes, while level 0 holds the errors and must
    // stay empty for a good skin.
    const auto info = fixture.Messages(2);
    const int preParse = IndexOf(info, "Pre-Parsing the skin...");
    const int parse = IndexOf(info, "Parsing the string...");
    const int build = IndexOf(info, "Building widgets...");
    // This is the only check against -1 that is needed: the next two demand strictly growing
    // positions, so a missing later message fails them as well.
    EXPECT_GE(preParse, 0);
    EXPECT_GT(parse, preParse);
    EXPECT_GT(build, parse);
    EXPECT_TRUE(fixture.Messages(0).empty());
}

TEST(SkinUIFactory, LaysOutColumnsAndRowsInDocumentOrderAtTheElementScale)
{
    SSkinUIFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN>
        <COLUMN>
            <WIDGET width="10" height="20"/>
            <ROW><WIDGET width="5" height="5"/><WIDGET width="6" height="6" scaling="2"/></ROW>
        </COLUMN>
    </SKIN>)"));
    const auto widgets = fixture.RootChildren();
    // COLUMN and ROW only place widgets and add none of their own, so the root lists the three
    // widgets flat: the one above the row, then the two in it.
    ASSERT_EQ(widgets.size(), 3U);
    // The scaling of 2 applies to this element alone: 6 by 6 becomes 12 by 12, while its neighbor
    // keeps its own size.
    EXPECT_EQ(Size(widgets[2]->GetSize()), Pair(12, 12));
    // The column stacks the first widget above the row; the row puts its two side by side.
    EXPECT_LT(widgets[0]->GetPosition().y + 20, widgets[1]->GetPosition().y + 1);
    // The row leaves no gap, so the second widget starts exactly 5 to the right of the first,
    // which is 5 wide.
    EXPECT_EQ(widgets[1]->GetPosition().x + 5, widgets[2]->GetPosition().x);
}

TEST(SkinUIFactory, TablesAndGroupBoxesHoldTheirWidgetsInDocumentOrder)
{
    SSkinUIFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN>
        <TABLE>
            <TABLE_ROW><WIDGET width="4" height="4"/><WIDGET width="5" height="5"/></TABLE_ROW>
            <TABLE_ROW><WIDGET width="6" height="6"/></TABLE_ROW>
        </TABLE>
        <IMAGE_GROUP_BOX width="30" height="20"><WIDGET width="3" height="3" h_align="left"/></IMAGE_GROUP_BOX>
    </SKIN>)"));
    const auto widgets = fixture.RootChildren();
    // Three widgets come from the table cells and the fourth is the group box. The widget inside
    // the box is counted as the child of the box, not of the root.
    ASSERT_EQ(widgets.size(), 4U);
    EXPECT_EQ(Size(widgets[0]->GetSize()), Pair(4, 4));
    EXPECT_EQ(Size(widgets[2]->GetSize()), Pair(6, 6));
    EXPECT_LT(widgets[0]->GetPosition().x, widgets[1]->GetPosition().x);
    // Index 2 is the first cell of the second row, so it must lie lower than index 0, the first
    // cell of the first row.
    EXPECT_GT(widgets[2]->GetPosition().y, widgets[0]->GetPosition().y);
    EXPECT_FALSE(widgets[3]->IsMouseSensitive());
    const auto boxed = SSkinUIFixture::Children(*widgets[3]);
    ASSERT_EQ(boxed.size(), 1U);
    EXPECT_EQ(Size(boxed[0]->GetSize()), Pair(3, 3));
    // The box is 30 wide and its widget only 3, so the x of 0 comes from h_align="left" and not
    // from a lack of room.
    EXPECT_EQ(boxed[0]->GetPosition().x, 0);
}

// The size of the skin's native widget while the first element inside SKIN starts (the layout
// then sizes the root to its content).
Pair g_sizeAtFirstElement;
// A parse handler is a plain function that receives only the factory and the attributes, so the
// widget to measure reaches it through this global. It is not owned and points into the current
// fixture, so it must be set anew for each one.
GUI::IWidget* g_measured = nullptr;
bool MeasureRoot(AppEngine::CSkinModelFactory& /*factory*/, const Containers::IConstNamedAttributes& /*attributes*/)
{
    g_sizeAtFirstElement = Size(g_measured->GetSize());
    return true;
}

// Every case starts from a native widget of 300 by 200. A width of 400 at scale 2 gives 800 and
// leaves the height at 200. With no dimension given, the scale applies to both current ones: 600
// by 400. The width "x" is no number, so 300 stays while the height becomes 50.
TEST(SkinUIFactory, TheSkinSizeReplacesOnlyTheGivenDimensionsAtTheSkinScale)
{
    const std::pair<const char*, Pair> cases[] = {
        {R"(width="400" scaling="2")", {800, 200}}, {R"(scaling="2")", {600, 400}}, {R"(height="50" width="x")", {300, 50}}};
    for (const auto& [attributes, size] : cases) {
        SSkinUIFixture fixture({300, 200});
        g_measured = fixture.widget.m_adapter.get();
        // The handler and g_measured must both be in place before Load, because the handler runs
        // during it.
        fixture.Model().GetElementTable().SetParseHandlers("MEASURE", &MeasureRoot);
        ASSERT_TRUE(fixture.Load(std::string("<SKIN ") + attributes + "><MEASURE/></SKIN>"));
        // The three expected sizes all differ, so a size left over from the previous case cannot
        // pass if the handler did not run.
        EXPECT_EQ(g_sizeAtFirstElement, size) << attributes;
    }
}

TEST(SkinUIFactory, HandsTheSkinSettingsToTheSkinWidget)
{
    struct SCase {
        const char* attributes;
        bool showInfo, showWarnings;
        int priority;
    };
    // The words "yes" and "no" do not switch the flags: the first case ends with the same values
    // as the last, which leaves both attributes out (info off, warnings on). Only "1" and "0"
    // change them here. The priorities low, normal and high arrive as 0, 1 and 2.
    const SCase cases[] = {
        {R"(show_info="yes" show_warnings="no" refresh_priority="low")", false, true, 0},
        {R"(show_info="1" show_warnings="0" refresh_priority="high")", true, false, 2},
        {R"(refresh_priority="normal")", false, true, 1},
    };
    for (const SCase& c : cases) {
        SSkinUIFixture fixture;
        ASSERT_TRUE(fixture.Load(std::string("<SKIN name=\"n\" author=\"a\" language_version=\"1.0\" ") + c.attributes + "/>"));
        EXPECT_EQ(fixture.widget.m_showInfo, c.showInfo) << c.attributes;
        EXPECT_EQ(fixture.widget.m_showWarnings, c.showWarnings) << c.attributes;
        EXPECT_EQ(fixture.widget.m_refreshPriority, c.priority) << c.attributes;
        EXPECT_EQ(fixture.widget.m_name, "n");
        EXPECT_EQ(fixture.widget.m_author, "a");
        // The skin text states no engine version, so this value does not come from the attributes
        // as the other three strings do.
        EXPECT_EQ(fixture.widget.m_engineVersion, "2.7.4");
        EXPECT_EQ(fixture.widget.m_languageVersion, "1.0");
    }
}

TEST(SkinUIFactory, WindowOpacityIsAPercentageOrANumberClampedToOneAndAnEmptyValueMakesNoCall)
{
    struct SCase {
        const char* value;
        double opacity;
        int calls;
    };
    // A percentage is divided by 100 before the clamp, so "150%" is 1.5 and ends at 1.0. A plain
    // number is taken as it is, so "2" also ends at 1.0, and "-1" is raised to 0.0.
    const SCase cases[] = {{"50%", 0.5, 1}, {"0.5", 0.5, 1}, {"150%", 1.0, 1}, {"2", 1.0, 1}, {"-1", 0.0, 1}, {"", 1.0, 0}};
    for (const SCase& c : cases) {
        SSkinUIFixture fixture;
        ASSERT_TRUE(fixture.Load(std::string("<SKIN window.opacity=\"") + c.value + "\"/>"));
        EXPECT_DOUBLE_EQ(fixture.widget.m_opacity, c.opacity) << c.value;
        // The opacity alone cannot tell "" from "2", since both end at 1.0. The number of calls
        // shows that the empty value never reached the widget.
        EXPECT_EQ(fixture.widget.m_opacityCalls, c.calls) << c.value;
    }
}

TEST(SkinUIFactory, TheWindowPropertiesExistOnlyWhenTheSkinNamesThem)
{
    SSkinUIFixture unnamed;
    ASSERT_TRUE(unnamed.Load(R"(<SKIN window.opacity="0.25"/>)"));
    // Setting the opacity is not enough to create the object; the second skin gets both objects
    // because REQUIRED_OBJECTS lists their ids.
    EXPECT_EQ(unnamed.Find("window.opacity"), nullptr);
    EXPECT_EQ(unnamed.Find("window.loaded"), nullptr);

    SSkinUIFixture named;
    ASSERT_TRUE(named.Load(R"(<SKIN window.opacity="0.25" window.opacity.name="Fade">
        <REQUIRED_OBJECTS object_ids="window.opacity;window.loaded"/></SKIN>)"));
    ICaptureParam* opacity = Param(named, "window.opacity");
    ASSERT_NE(opacity, nullptr);
    // The attribute value becomes the default of the parameter, and window.opacity.name becomes
    // its display name.
    EXPECT_DOUBLE_EQ(opacity->GetInfo().GetDefault(), 0.25);
    EXPECT_STREQ(opacity->GetObjectInfo().GetName(), "Fade");
    // The parameter writes through to the widget, so a change after loading takes effect without
    // another load.
    opacity->SetValue(0.75);
    EXPECT_DOUBLE_EQ(named.widget.m_opacity, 0.75);
    Runtime::IDynamicObject* loaded = named.Find("window.loaded");
    ASSERT_NE(loaded, nullptr);
    auto* loadedParam = loaded->GetMemberAs<IConstCaptureParam>();
    ASSERT_NE(loadedParam, nullptr);
    EXPECT_EQ(loadedParam->GetValue(), 0.0);
    // The parameter was fetched before this change and still reports it, so it follows the
    // widget's state instead of keeping the value from load time.
    named.widget.SetLoaded(true);
    EXPECT_EQ(loadedParam->GetValue(), 1.0);
    // The caller owns the returned text, so it is held in an array pointer that frees it with
    // delete[].
    std::unique_ptr<char[]> text(loadedParam->GetValueText());
    EXPECT_STREQ(text.get(), "Loaded");
}

// Without clearing the pre-parsed flag a second string load would skip its pre-parse pass and
// lose the requests of its document.
TEST(SkinUIFactory, EveryStringLoadRunsItsOwnPreParsePass)
{
    SSkinUIFixture fixture;
    ASSERT_TRUE(fixture.Load("<SKIN/>"));
    EXPECT_FALSE(fixture.factory.IsPreParsed());
    // The factory, the skin data and the log are all emptied before the fixture is used again.
    // With the log cleared, the pre-parse message found below can only come from the second load.
    fixture.factory.ResetForNextLoad();
    fixture.widget.m_skinData.Clear();
    fixture.log.Clear();
    ASSERT_TRUE(fixture.Load(R"(<SKIN><REQUIRED_OBJECTS object_ids="window.opacity"/></SKIN>)"));
    EXPECT_GE(IndexOf(fixture.Messages(2), "Pre-Parsing the skin..."), 0);
    EXPECT_NE(fixture.Find("window.opacity"), nullptr);
}

TEST(SkinUIFactory, ALoadTakesTheSharedPreParseOfTheSameFileAndDefinesOnly)
{
    TestSupport::CTempFolder folder;
    SSkinUIFixture first;
    // Defines must be set before loading, because the shared pre-parse is matched by them as well
    // as by the file.
    first.parser.SetDefine("look", "dark");
    ASSERT_TRUE(first.LoadInFolder(folder, R"(<SKIN><WIDGET id="a" width="10" height="20"/></SKIN>)"));
    EXPECT_FALSE(first.factory.TookSharedPreParse());
    struct SCase {
        const char* what;
        const char* name;
        const char* value;
        bool taken;
    };
    const SCase cases[] = {
        {"the same define", "look", "dark", true},
        {"another value", "look", "light", false},
        {"another name", "feel", "dark", false},
        // The parts are kept apart: the name and value run together are another define.
        {"the name and value run together", "lookdark", "", false},
    };
    for (const SCase& c : cases) {
        SSkinUIFixture next;
        next.parser.SetDefine(c.name, c.value);
        // Every case opens the same file with a new factory, so the define alone decides whether
        // the pre-parse of an earlier load is taken.
        ASSERT_TRUE(next.factory.LoadFile(folder.Sub("skin.vsml").c_str(), nullptr)) << c.what;
        EXPECT_EQ(next.factory.TookSharedPreParse(), c.taken) << c.what;
    }
}

TEST(SkinUIFactory, AFailedParseLogsTheFatalErrorAndSkipsTheBuildPass)
{
    SSkinUIFixture fixture;
    EXPECT_FALSE(fixture.Load("<SKIN><WIDGET></SKIN>"));
    const auto errors = fixture.Messages(0);
    ASSERT_FALSE(errors.empty());
    // More specific errors may come before it, so only the last message is compared.
    EXPECT_EQ(errors.back(), "Fatal error: skin loading failed");
    // The unclosed WIDGET already ends the load in the pre-parse pass, so the message of the
    // following pass must be absent too.
    EXPECT_EQ(IndexOf(fixture.Messages(2), "Parsing the string..."), -1);
}

// Without the attribute the widget has no action. An empty value still hands it one, together with
// its ownership. An id that matches no object makes the whole load fail with an error that names
// the id.
TEST(SkinUIFactory, TheRightClickActionIsClearedOrIgnoredOrConnectedAtLinkTime)
{
    SSkinUIFixture absent;
    ASSERT_TRUE(absent.Load("<SKIN/>"));
    EXPECT_EQ(absent.widget.m_rightClick, nullptr);

    SSkinUIFixture empty;
    ASSERT_TRUE(empty.Load(R"(<SKIN right_click_action=""/>)"));
    ASSERT_NE(empty.widget.m_rightClick, nullptr);
    EXPECT_TRUE(empty.widget.m_ownedRightClick);

    SSkinUIFixture missing;
    EXPECT_FALSE(missing.Load(R"(<SKIN right_click_action="menu"/>)"));
    EXPECT_GE(IndexOf(missing.Messages(0), "menu: Unknown identifier (object does not exist)."), 0);
}

// The GUI actions are registered under their skin names as built-in types; a recording double
// stands for one here.
TEST(SkinUIFactory, TheRightClickActionConnectsToAnActionOfABuiltInTypeDeclaredLater)
{
    // The element table registers the user-interface actions, so the name is taken already.
    AppEngine::Testing::SProbeJournal journal;
    SSkinUIFixture fixture;
    EXPECT_FALSE(fixture.Model().RegisterBuiltInActionFactory(
        "DisplayMessageBox", new AppEngine::Testing::CProbeCustomActionFactory(journal, "box"), true));
    // The attribute on SKIN is read before the ACTION element that defines "go", so the connection
    // can only be made once the objects of the document exist.
    ASSERT_TRUE(fixture.Load(R"(<SKIN right_click_action="go"><ACTION type="DisplayMessageBox" id="go"/></SKIN>)"))
        << ::testing::PrintToString(fixture.Messages(0));
    ASSERT_NE(fixture.widget.m_connectedAction, nullptr);
    // The registration above was refused, so the probe factory must not have created anything; the
    // connected action is the built-in one.
    EXPECT_EQ(journal.created, 0);
}

TEST(SkinUIFactory, TheBlendModeConstantTellsSkinsBufferingIsNotNeeded)
{
    SSkinUIFixture fixture;
    // No skin is loaded here: the constant is already defined once the fixture exists, and its
    // value is the text "false", not a boolean.
    EXPECT_STREQ(fixture.Model().GetDefines().GetValue("_blend_mode_requires_buffering_"), "false");
}

} // namespace
