// Exposed widget properties and the connections of widgets to model objects, through string skins:
// a property exists only when the skin names it, a duplicate id fails the load with the
// dictionary's message, and every kind of widget target connects to its own kind of object, later
// in the document included, or fails with the lookup's message.
#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/controls/CBaseStringViewer.h"
#include "framework/datamodel/controls/CParamControl.h"
#include "framework/datamodel/controls/CParamViewer.h"
#include "framework/graphics/CColorDrawer.h"
#include "tests/support/appengine/SSkinUIFixture.h"
#include <gtest/gtest.h>
#include <memory>

using namespace Vesk;
using DataModel::ICaptureParam;
using DataModel::IConstCaptureParam;
using TestSupport::SSkinUIFixture;

namespace {

// Null means either that the id is not published or that its object is not a writable parameter. A
// test that must tell these apart also calls Find, as the one for "w.mouse_over" does.
ICaptureParam* Param(SSkinUIFixture& fixture, const char* id)
{
    Runtime::IDynamicObject* object = fixture.Find(id);
    return object != nullptr ? object->GetMemberAs<ICaptureParam>() : nullptr;
}

// A bad index or a widget whose graphics are not a colour drawer throws, through at() or the
// reference cast, so a wrong skin ends the test instead of reading a wrong object.
Graphics::CColorDrawer& Drawer(SSkinUIFixture& fixture, std::size_t index)
{
    return dynamic_cast<Graphics::CColorDrawer&>(fixture.RootChildren().at(index)->GetGraphics());
}

TEST(WidgetExposures, AColourChannelExistsOnlyWhenNamedAndStoresItsValueAsAByte)
{
    SSkinUIFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN>
        <REQUIRED_OBJECTS object_ids="w.background_color.r;w.background_color.b"/><WIDGET id="w" background_color="#336699"/>
    </SKIN>)"));
    // The widget has a green channel, but the skin requests only r and b.
    EXPECT_EQ(fixture.Find("w.background_color.g"), nullptr);
    ICaptureParam* red = Param(fixture, "w.background_color.r");
    ASSERT_NE(red, nullptr);
    // The default comes from the colour in the skin: 0x33 is 51, and 51 / 255 is 0.2.
    EXPECT_NEAR(red->GetInfo().GetDefault(), 0x33 / 255.0, 1e-12);
    // 0.5 * 255 is 127.5 and is stored as 128, so the value is rounded and not cut off; 1.2 and
    // -0.1 are clamped to the ends of the byte range.
    const std::pair<double, int> writes[] = {{0.5, 128}, {1.2, 255}, {-0.1, 0}};
    for (const auto& [value, stored] : writes) {
        red->SetValue(value);
        EXPECT_EQ(Drawer(fixture, 0).GetColor().r, stored) << value;
        // Writing red must leave the other channels of the shared colour alone; green stays at
        // 0x66 from the skin.
        EXPECT_EQ(Drawer(fixture, 0).GetColor().g, 0x66) << value;
    }
    ASSERT_NE(Param(fixture, "w.background_color.b"), nullptr);
}

// One widget has a colour but no id to build the property's name from; the other has an id but no
// colour. Requesting their ids still lets the load succeed: an id that nothing publishes is not an
// error in itself.
TEST(WidgetExposures, AWidgetWithoutIdOrBackgroundExposesNoColour)
{
    SSkinUIFixture fixture;
    ASSERT_TRUE(fixture.Load(
        R"(<SKIN><REQUIRED_OBJECTS object_ids="background_color.r;plain.background_color.r"/><WIDGET background_color="#336699"/>
        <WIDGET id="plain"/></SKIN>)"));
    EXPECT_EQ(fixture.Find("background_color.r"), nullptr);
    EXPECT_EQ(fixture.Find("plain.background_color.r"), nullptr);
}

TEST(WidgetExposures, ADuplicateIdWithARequestedPropertyFailsTheLoadWithTheDictionaryMessage)
{
    // Both widgets would publish "w.background_color.r", and the second one meets the first in the
    // dictionary. Here the property is requested through drag_source_ids and not REQUIRED_OBJECTS,
    // which counts as naming it too.
    SSkinUIFixture fixture;
    EXPECT_FALSE(fixture.Load(R"(<SKIN drag_source_ids="w.background_color.r">
        <WIDGET id="w" background_color="#000000"/><WIDGET id="w" background_color="#ffffff"/>
        <WIDGET drag_source_ids="w.background_color.r"/>
    </SKIN>)"));
    const auto errors = fixture.Messages(0);
    // The whole message must be in the list, at any position; other messages may stand beside it.
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "'w.background_color.r' : this object identifier already exists, use another identifier."),
              errors.end());
}

TEST(WidgetExposures, OpacityFocusAndEnabledArePublishedOnDemand)
{
    SSkinUIFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN>
        <REQUIRED_OBJECTS object_ids="w.opacity;w.enabled;w.mouse_over"/><WIDGET id="w" opacity="40%" opacity.name="Fade"/>
    </SKIN>)"));
    // Not in the list of required ids, so it is absent although its neighbours exist.
    EXPECT_EQ(fixture.Find("w.focus"), nullptr);
    ICaptureParam* opacity = Param(fixture, "w.opacity");
    ASSERT_NE(opacity, nullptr);
    EXPECT_STREQ(opacity->GetObjectInfo().GetName(), "Fade");
    // "40%" in the skin becomes 0.4, and the attribute opacity.name gives the parameter its
    // display name.
    EXPECT_NEAR(opacity->GetInfo().GetDefault(), 0.4, 1e-6);
    opacity->SetValue(0.25);
    EXPECT_FLOAT_EQ(fixture.RootChildren().at(0)->GetOpacity(), 0.25F);
    ICaptureParam* enabled = Param(fixture, "w.enabled");
    ASSERT_NE(enabled, nullptr);
    enabled->SetValue(0.0);
    EXPECT_FALSE(fixture.RootChildren().at(0)->IsEnabled());
    // The object exists, yet it does not offer the writable parameter interface, so Param gives
    // null for it.
    ASSERT_NE(fixture.Find("w.mouse_over"), nullptr);
    EXPECT_EQ(Param(fixture, "w.mouse_over"), nullptr);
}

TEST(WidgetExposures, TheInputPropertiesArePublishedOnDemandWithTheirRanges)
{
    SSkinUIFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN><REQUIRED_OBJECTS object_ids="w.mouse_down;w.mouse_position.x;)"
                             R"(w.key_pressed.key;w.key_released.characters;w.mouse_wheel_up;w.mouse_double_clicked"/>)"
                             R"(<WIDGET id="w" handled_keys="all"/></SKIN>)"));
    // Asked for through the read-only interface, since a skin can watch the mouse and keys but
    // these tests do not write them.
    auto* buttons = fixture.Find("w.mouse_down")->GetMemberAs<IConstCaptureParam>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->GetInfo().GetMax(), 7.0);
    EXPECT_EQ(buttons->GetValue(), 0.0);
    ASSERT_NE(fixture.Find("w.mouse_position.x"), nullptr);
    // Each coordinate is a property of its own: requesting x does not bring y.
    EXPECT_EQ(fixture.Find("w.mouse_position.y"), nullptr);
    EXPECT_EQ(fixture.Find("w.mouse_screen_position.x"), nullptr);
    auto* key = fixture.Find("w.key_pressed.key")->GetMemberAs<IConstCaptureParam>();
    ASSERT_NE(key, nullptr);
    // The caller owns the returned text; the array form of unique_ptr frees it. No key has been
    // pressed yet, hence "unknown".
    std::unique_ptr<char[]> text(key->GetValueText());
    EXPECT_STREQ(text.get(), "unknown");
    EXPECT_NE(fixture.Find("w.key_released.characters"), nullptr);
    EXPECT_NE(fixture.Find("w.mouse_wheel_up"), nullptr);
    EXPECT_EQ(fixture.Find("w.mouse_wheel_down"), nullptr);
    EXPECT_NE(fixture.Find("w.mouse_double_clicked"), nullptr);
}

// A test element, PROBE, whose "kind" chooses a widget target and whose "ref" names the object.
struct SProbes {
    // Held by pointer so that a widget keeps its address when its list grows: the handler receives
    // a reference that is used after StartProbe has returned.
    std::vector<std::unique_ptr<DataModel::Controls::CParamViewer>> paramViewers;
    std::vector<std::unique_ptr<DataModel::Controls::CParamControl>> paramControls;
    std::vector<std::unique_ptr<DataModel::Controls::CStringViewer>> stringViewers;
    std::vector<std::unique_ptr<DataModel::Controls::CStringControl>> stringControls;
    // Borrowed from the fixture's factory, not owned.
    AppEngine::CSkinUIElementsHandler* handler = nullptr;
};
// The element table takes plain functions, which cannot carry a fixture with them, so StartProbe
// finds its fixture's lists here. Only one SProbeFixture may live at a time.
SProbes* g_probes = nullptr;

// Creates the widget named by "kind" and asks the handler to connect it to the object named by
// "ref". It returns true even for a bad ref, because the lookup comes later, when objects declared
// after the probe exist; a failure then fails the whole load.
bool StartProbe(AppEngine::CSkinModelFactory& /*factory*/, const Containers::IConstNamedAttributes& attributes)
{
    AppEngine::CSkinUIElementsHandler& handler = *g_probes->handler;
    const std::string kind = attributes.GetValue("kind");
    if (kind == "param_viewer") {
        auto& viewer = *g_probes->paramViewers.emplace_back(std::make_unique<DataModel::Controls::CParamViewer>());
        // The interface in the angle brackets decides what the lookup accepts and which message it
        // gives: this one reports an unknown "read only parameter", the writable one below an
        // unknown "parameter".
        handler.ConnectWidget<const IConstCaptureParam>(viewer, nullptr, attributes, "ref");
    } else if (kind == "param_control") {
        auto& control = *g_probes->paramControls.emplace_back(std::make_unique<DataModel::Controls::CParamControl>());
        handler.ConnectWidget<ICaptureParam>(control, nullptr, attributes, "ref");
    } else if (kind == "string_viewer") {
        auto& viewer = *g_probes->stringViewers.emplace_back(std::make_unique<DataModel::Controls::CStringViewer>());
        handler.ConnectViewer("ref", viewer, attributes, "");
    } else {
        // Any kind not named above ends here, so a misspelt kind in a test gives a string control
        // and not an error.
        auto& control = *g_probes->stringControls.emplace_back(std::make_unique<DataModel::Controls::CStringControl>());
        handler.ConnectWidget<DataModel::ICaptureString>(control, &control, attributes, "ref");
    }
    return true;
}

// Runs ahead of StartProbe and adds the ref to the ids the skin requires, so that the object is
// wanted before the main parse reaches it. A probe without a ref passes through here as well.
bool PreParseProbe(AppEngine::CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes)
{
    AppEngine::CModelAttributeGroups(factory).AddRequiredIdFromAttribute(attributes, "ref");
    return true;
}

struct SProbeFixture : SSkinUIFixture {
    SProbeFixture()
    {
        // The handler, the global and both parse functions must be in place before the first load,
        // since PROBE is known to the table only from here on.
        probes.handler = &factory.GetElementsHandler();
        g_probes = &probes;
        Model().GetElementTable().SetParseHandlers("PROBE", &StartProbe);
        Model().GetElementTable().SetPreParseHandlers("PROBE", &PreParseProbe);
    }
    ~SProbeFixture()
    {
        // As a skin unloads: disconnected, then the widgets, then the model.
        widget.m_skinData.Disconnect();
        // Assigning an empty value destroys the widgets now, after they were disconnected and
        // before the model's objects go. Leaving it to the member's own destructor would put it
        // after the Clear below.
        probes = SProbes();
        widget.m_skinData.Clear();
        g_probes = nullptr;
    }
    // A skin whose probe comes before the objects it may name.
    bool LoadProbe(const std::string& probe)
    {
        // The probe stands first, so each object it names is declared later in the document. The
        // value "hello" is what the string tests expect to read through a connected widget.
        return Load("<SKIN>" + probe + R"(<PARAM id="p" default="0.25"/><STRING id="s" default="hello"/>
            <PARAM id="a.parameter.named.well.past.a.short.text" default="0.5"/></SKIN>)");
    }
    SProbes probes;
};

TEST(WidgetConnections, EachTargetConnectsToItsKindOfObjectDeclaredLaterOrFailsWithTheLookupMessage)
{
    struct SCase {
        const char* kind;
        const char* ref;
        const char* error; // null: connected
    };
    // Each kind is paired with an object of its own type and with one of the wrong type, then come
    // the special ids. An empty ref is looked up and fails, with nothing before the colon; a ref
    // that is absent altogether is a different case with its own test below.
    const SCase cases[] = {
        {"param_viewer", "p", nullptr},
        {"param_viewer", "s", "s: Unknown read only parameter identifier (wrong object type)."},
        {"param_control", "p", nullptr},
        {"param_control", "s", "s: Unknown parameter identifier (wrong object type)."},
        {"string_viewer", "s", nullptr},
        {"string_viewer", "p", "p: Unknown read only string identifier (wrong object type)."},
        {"string_control", "s", nullptr},
        {"string_control", "p", "p: Unknown string identifier (wrong object type)."},
        {"param_viewer", "nothing", "nothing: Unknown identifier (object does not exist)."},
        {"param_control", "", ": Unknown identifier (object does not exist)."},
        // The element's texts are gone when the command runs: it looks up a copy of the id.
        {"param_control", "a.parameter.named.well.past.a.short.text", nullptr},
    };
    // A new fixture for each case, so that neither messages nor widgets carry over from the one
    // before.
    for (const SCase& c : cases) {
        SProbeFixture fixture;
        const bool loaded = fixture.LoadProbe(std::string("<PROBE kind=\"") + c.kind + "\" ref=\"" + c.ref + "\"/>");
        const auto errors = fixture.Messages(0);
        const std::string context = std::string(c.kind) + " -> " + c.ref;
        if (c.error == nullptr) {
            EXPECT_TRUE(loaded) << context;
            EXPECT_TRUE(errors.empty()) << context << ": " << (errors.empty() ? "" : errors[0]);
        } else {
            EXPECT_FALSE(loaded) << context;
            EXPECT_NE(std::find(errors.begin(), errors.end(), c.error), errors.end()) << context;
        }
        // After a failed load there is no connection to look at.
        if (c.error != nullptr)
            continue;
        // A case creates one widget, so one of these four loops has something to check and the
        // other three pass over empty lists.
        for (const auto& viewer : fixture.probes.paramViewers)
            EXPECT_NE(viewer->GetCaptureObject(), nullptr) << context;
        for (const auto& control : fixture.probes.paramControls)
            EXPECT_NE(control->GetParam(), nullptr) << context;
        // Reading "hello" shows not only that the viewer is connected but that it reached the
        // object "s".
        for (const auto& viewer : fixture.probes.stringViewers)
            EXPECT_STREQ(viewer->GetValue(), "hello") << context;
        for (const auto& control : fixture.probes.stringControls)
            EXPECT_STREQ(control->GetValue(), "hello") << context;
    }
}

TEST(WidgetConnections, AnAbsentIdLeavesTheWidgetUnconnectedWithoutFailing)
{
    SProbeFixture fixture;
    EXPECT_TRUE(fixture.LoadProbe(R"(<PROBE kind="param_control"/>)"));
    EXPECT_TRUE(fixture.Messages(0).empty());
    // The probe was parsed and its widget created; only the connection is left out.
    ASSERT_EQ(fixture.probes.paramControls.size(), 1U);
    EXPECT_EQ(fixture.probes.paramControls[0]->GetParam(), nullptr);
}

TEST(WidgetConnections, UnloadingTheSkinDisconnectsTheWidget)
{
    SProbeFixture fixture;
    ASSERT_TRUE(fixture.LoadProbe(R"(<PROBE kind="string_control" ref="s"/>)"));
    ASSERT_STREQ(fixture.probes.stringControls.at(0)->GetValue(), "hello");
    // Called here by hand, and again by the fixture's destructor, so disconnecting twice has to be
    // harmless. The control itself still exists afterwards and reads as null.
    fixture.widget.m_skinData.Disconnect();
    EXPECT_EQ(fixture.probes.stringControls.at(0)->GetValue(), nullptr);
}

} // namespace
