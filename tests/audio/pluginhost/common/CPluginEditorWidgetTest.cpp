// The plug-in editor skin widget over a skin model with a slot, hosted in a native widget of an
// offscreen window: the factory's attributes, the editor opened without a show parameter and with
// one above 0.5, "keep_open", the zoom, the reported size, the idle time, the slot changing its
// plug-in, and the messages for a missing or wrong-typed slot property.
#include "audio/pluginhost/common/CPluginEditorWidget.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/pluginhost/common/CPluginEditorWidgetFactory.h"
#include "framework/appengine/ui/CustomWidgetElements.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "tests/audio/pluginhost/common/FakePluginEditor.h"
#include "tests/audio/pluginhost/common/SlotActionTestKit.h"

namespace {

using namespace Vesk;
using Audio::PluginHost::CPluginEditorWidget;
using Audio::PluginHost::CPluginEditorWidgetFactory;
using TestSupport::CPluginWithEditor;
using TestSupport::CTestSlotValue;

// Counts the size reports a widget sends to its surroundings; redraw requests are ignored.
class CCountingNotifier : public AppEngine::IAppGuiNotifier {
public:
    void Invalidate(int, int, int, int) override {}
    void NotifySizeChanged() override { ++sizeChanges; }
    int sizeChanges = 0;
};

// The slot model fixture supplies the model, the message log, the timers and the helpers that
// publish slots and parameters. A test calls Make, then ConnectWidget, and acts on the widget
// through the slot, the parameters or the fake editor.
class PluginEditorWidgetTest : public testing::Test, public TestSupport::SSlotModelFixture {
protected:
    PluginEditorWidgetTest()
    {
        // The host's face is put into the model's objects before any widget connects, since
        // ConnectWidget hands that same object table to the widget.
        EXPECT_TRUE(model->GetObjects().Add(AppEngine::kCurrentWidgetId, m_host.NewFace(), true));
        slot = &PublishSlot("slot");
        // The slot value takes the plug-in over; the raw pointer is kept for looking at the
        // editor. It may be used only while a slot value still holds that plug-in, so a test that
        // puts another one into the slot must stop using it or set it anew.
        plugin = new CPluginWithEditor;
        slot->SetValue(CTestSlotValue(plugin));
    }
    ~PluginEditorWidgetTest() override
    {
        // A test that failed halfway may leave the widget connected, so it is disconnected here
        // while host and model still exist. Some tests have disconnected already, so Disconnect
        // must bear a second call; a test that made no widget has a null pointer.
        if (widget != nullptr)
            widget->Disconnect();
    }
    // Extra attributes are set after the default slot id, so an extra "plugin_property_id"
    // replaces it. Each call destroys the previous widget, which a test that connected it
    // disconnects beforehand.
    void Make(std::initializer_list<std::pair<const char*, std::string>> extra = {})
    {
        Containers::CNamedAttributes attributes = Attributes({{"plugin_property_id", "slot"}});
        for (const auto& [key, value] : extra)
            attributes.SetValue(key, value.c_str());
        // The factory hands out a base pointer that the caller owns. The cast holds because this
        // factory builds plug-in editor widgets.
        widget.reset(static_cast<CPluginEditorWidget*>(CPluginEditorWidgetFactory::Instance().CreateWidget(attributes)));
    }
    // The test's log is in place only during Connect and the previous one is put back whatever the
    // result, so the errors a test reads come from connecting.
    bool ConnectWidget()
    {
        AppEngine::CLinkGuiConnect connect(model->GetObjects(), *model, &notifier);
        Core::IMessageLog* previous = widget->SetMessageLog(&log);
        const bool connected = widget->Connect(connect);
        (void)widget->SetMessageLog(previous);
        return connected;
    }
    void* HostView() const { return m_host.widget.GetNativeHandle(); }

    GUI::Native::CNativeLoop& m_loop = GUI::Native::CNativeLoop::Main();
    GUI::Native::COffscreenBackend m_backend;
    GUI::Native::CBackendWindows m_windows{m_backend, m_loop};
    TestSupport::CHostWidget m_host;
    CCountingNotifier notifier;
    DataModel::Objects::CCaptureCustomProperty* slot = nullptr;
    CPluginWithEditor* plugin = nullptr;
    // Declared last so that it is destroyed first, before the notifier, the host and the back end
    // it was connected to.
    std::unique_ptr<CPluginEditorWidget> widget;
};

TEST_F(PluginEditorWidgetTest, FlagsHoldOnlyForExactlyTrue)
{
    // The comparison is exact: "1", "True" and "yes" count as false, just like an empty text.
    const char* const texts[] = {"true", "1", "True", "yes", ""};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Make({{"keep_open", text}, {"use_generic_editor", text}});
        const bool expected = std::string(text) == "true";
        EXPECT_EQ(widget->GetConfig().keepOpen, expected);
        EXPECT_EQ(widget->GetConfig().useGenericEditor, expected);
    }
    Make();
    EXPECT_FALSE(widget->GetConfig().keepOpen);
    EXPECT_EQ(widget->GetConfig().showParamId, "");
    EXPECT_EQ(widget->GetConfig().genericEditorSkinPath, "");
}

TEST_F(PluginEditorWidgetTest, WithoutShowParameterTheEditorOpensAtOnceWithItsSizeAndIdleTime)
{
    Make();
    ASSERT_TRUE(ConnectWidget());
    ASSERT_EQ(plugin->editor.parents.size(), 1u);
    EXPECT_EQ(plugin->editor.parents[0], HostView());
    // 320 by 200 is the size the fake editor starts with. The widget takes it over on connecting
    // and reports it once.
    EXPECT_EQ(widget->GetWidth(), 320);
    EXPECT_EQ(widget->GetHeight(), 200);
    EXPECT_EQ(notifier.sizeChanges, 1);

    plugin->editor.Resize(400, 260);
    EXPECT_EQ(widget->GetWidth(), 400);
    EXPECT_EQ(notifier.sizeChanges, 2);
    plugin->editor.Resize(400, 260);
    EXPECT_EQ(notifier.sizeChanges, 2) << "the same size reports nothing";

    // Each timer tick passes one idle call to the editor, so two ticks make two. After Disconnect
    // the timer is gone, and a further tick leaves the count at 2.
    timers.Tick(2);
    EXPECT_EQ(plugin->editor.idles, 2);
    widget->Disconnect();
    EXPECT_EQ(plugin->editor.closes, 1);
    EXPECT_EQ(timers.GetTimerCount(), 0);
    timers.Tick();
    EXPECT_EQ(plugin->editor.idles, 2);
}

TEST_F(PluginEditorWidgetTest, AShowParameterAboveHalfOpensAndKeepOpenHoldsTheEditorAtZeroSize)
{
    DataModel::Objects::CCaptureParam& show = PublishParam("show", 0.0, 0.0, 1.0);
    // The zoom parameter is in percent and the editor takes a factor: 150 becomes 1.5.
    DataModel::Objects::CCaptureParam& zoom = PublishParam("gui.actual_zoom", 150.0);
    for (bool keepOpen : {false, true}) {
        SCOPED_TRACE(keepOpen ? "keep open" : "close");
        show.SetValue(0.0);
        // Both rounds use the same plug-in, so what its editor recorded in the first is cleared
        // before the second.
        plugin->editor.parents.clear();
        plugin->editor.closes = 0;
        Make({{"show_plugin_param_id", "show"}, {"keep_open", keepOpen ? "true" : "false"}});
        ASSERT_TRUE(ConnectWidget());
        EXPECT_TRUE(plugin->editor.parents.empty());
        EXPECT_EQ(widget->GetWidth(), 0);
        // Cleared once more after connecting, so that the count below holds only closes caused by
        // the show parameter.
        plugin->editor.closes = 0;

        // The limit is strict: 0.51 opens the editor, and exactly 0.5 hides it again.
        show.SetValue(0.51);
        EXPECT_EQ(plugin->editor.parents.size(), 1u);
        EXPECT_DOUBLE_EQ(plugin->editor.zoom, 1.5);
        EXPECT_EQ(widget->GetHeight(), 200);
        show.SetValue(0.5);
        // With "keep_open" the editor is not closed, yet the widget gives up its space in both
        // cases: width and height are 0.
        EXPECT_EQ(plugin->editor.closes, keepOpen ? 0 : 1);
        EXPECT_EQ(widget->GetWidth(), 0);
        EXPECT_EQ(widget->GetHeight(), 0);

        zoom.SetValue(200.0);
        EXPECT_DOUBLE_EQ(plugin->editor.zoom, 2.0) << "the zoom applies while hidden too";
        // Back to 150, because the next round expects its editor to open with a factor of 1.5.
        zoom.SetValue(150.0);
        widget->Disconnect();
    }
}

TEST_F(PluginEditorWidgetTest, AnotherPluginClosesTheOldEditorFirstTheSameHolderChangesNothing)
{
    // Both editors write to this one string, which shows the order of closing and opening across
    // them. It ends with the test body, before the fixture disconnects the widget; by then the
    // empty slot has closed both editors.
    std::string journal;
    plugin->editor.journal = &journal;
    plugin->editor.name = "first";
    Make();
    ASSERT_TRUE(ConnectWidget());
    slot->SetValue(slot->GetValue()); // a copy shares the plug-in's holder
    EXPECT_EQ(journal, "open first;");

    auto* next = new CPluginWithEditor;
    next->editor.journal = &journal;
    next->editor.name = "second";
    next->editor.size = {100, 50};
    slot->SetValue(CTestSlotValue(next));
    // The old editor must be closed before the new one opens, since both use the same host view.
    EXPECT_EQ(journal, "open first;close first;open second;");
    EXPECT_EQ(widget->GetWidth(), 100);
    plugin = next;

    slot->SetValue(CTestSlotValue(nullptr));
    EXPECT_EQ(journal, "open first;close first;open second;close second;");
    EXPECT_EQ(widget->GetWidth(), 0) << "a slot without plug-in shows nothing";
}

TEST_F(PluginEditorWidgetTest, TheGenericEditorStandsInForAMissingEditorOrWhenTheSkinPrefersIt)
{
    (void)PublishParam("show", 0.0, 0.0, 1.0); // hidden: the choice is made, nothing opens
    struct Case {
        bool ownEditor;
        const char* useGeneric;
        const char* path;
        const char* shown;
    };
    // The generic editor needs a skin path. With one, it is chosen when the skin asks for it or
    // when the plug-in has no editor. Without one, the flag has no effect: the plug-in's own
    // editor is used, or none.
    const Case cases[] = {
        {true, "false", "/skins/generic.xml", "own"},
        {true, "true", "/skins/generic.xml", "generic"},
        {true, "true", "", "own"},
        {false, "false", "/skins/generic.xml", "generic"},
        {false, "false", "", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " " + c.useGeneric + " " + c.path);
        // The two branches create different types, so one is cast to the common base to give the
        // expression a single type.
        auto* held = c.ownEditor ? static_cast<TestSupport::CFakeAudioPlugin*>(new CPluginWithEditor)
                                 : new TestSupport::CFakeAudioPlugin(2, 2);
        slot->SetValue(CTestSlotValue(held));
        Make({{"show_plugin_param_id", "show"}, {"use_generic_editor", c.useGeneric}, {"generic_editor_skin_path", c.path}});
        ASSERT_TRUE(ConnectWidget());
        Audio::Plugin::IPluginEditor* editor = widget->GetEditor();
        // The plug-in's own editor is recognised by its address; any other editor that is not null
        // must be the generic one.
        const std::string shown = editor == nullptr ? "none" : editor == held->GetEditor() ? "own" : "generic";
        EXPECT_EQ(shown, c.shown);
        widget->Disconnect();
    }
    // The first row already replaced the plug-in the fixture made, so the pointer to it is
    // dropped.
    plugin = nullptr;
}

TEST_F(PluginEditorWidgetTest, AMissingOrWrongTypedSlotIsLoggedAndLeavesTheWidgetEmpty)
{
    (void)PublishParam("param", 0.0);
    struct Case {
        const char* id;
        const char* message;
    };
    // Two different failures: the first id names no object at all, the second an existing
    // parameter that is not a slot.
    const Case cases[] = {
        {"nothing", "nothing: Unknown identifier (object does not exist)."},
        {"param", "param: Unknown object identifier (wrong object type)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Emptied for each row, so exactly one error must come from this row's Connect.
        log.Clear();
        Make({{"plugin_property_id", c.id}});
        EXPECT_FALSE(ConnectWidget());
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_EQ(Errors()[0], c.message);
        EXPECT_EQ(widget->GetWidth(), 0);
        EXPECT_TRUE(plugin->editor.parents.empty());
        // Disconnected even though Connect failed, because the next Make destroys this widget.
        widget->Disconnect();
    }
}

} // namespace
