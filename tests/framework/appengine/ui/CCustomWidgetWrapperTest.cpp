// Custom widgets: the size an element gives them, the connection during linking with
// "veskUI.current_widget", the wrapper's size notification and input that the widget's handlers
// leave to the widget's own handling.
#include "framework/appengine/ui/CCustomWidgetWrapper.h"

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CGUISkinData.h"
#include "framework/appengine/ui/CustomWidgetElements.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "tests/support/appengine/AttributeSets.h"
#include "tests/support/appengine/SSkinUIFixture.h"
#include "tests/support/gui/CLightWidgetTestWindow.h"
#include "tests/support/gui/LightTestEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Vesk::AppEngine {
namespace {

using TestSupport::MakeAttributes;

// Reports the sizes a test stores in width and height and records the sizes pushed to it in
// separate fields, so a SetWidth(40) never changes what GetWidth() answers. A reported -1 means
// that the renderer leaves this dimension open. The recorders start at -2, so one that was never
// written can be told from one that received -1.
class CFakeRenderer : public ICustomNative2DRenderer {
public:
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    void SetWidth(int w) override { setWidth = w; }
    void SetHeight(int h) override { setHeight = h; }
    void Draw(void*, double, double) override {}
    bool IsTransparent() override { return false; }
    bool HitTest(int, int) override { return true; }

    int width = -1;
    int height = -1;
    int setWidth = -2;
    int setHeight = -2;
};

// Refuses every mouse event and writes the ones it heard into the log.
class CRefusingMouse : public ICustomWidgetMouseHandler {
public:
    // The log is held by reference and shared with the recorder of the widget's own handling, so
    // that one string shows the order in which the two heard an event.
    explicit CRefusingMouse(std::string& log) : m_log(log) {}
    // The four left-button events go through Hear(), which logs them and answers false: the widget
    // did not handle them.
    bool OnLeftButtonDown(const GUI::IMouseEvent&) override { return Hear("down"); }
    bool OnLeftButtonUp(const GUI::IMouseEvent&) override { return Hear("up"); }
    bool OnLeftClick(const GUI::IMouseEvent&) override { return Hear("click"); }
    bool OnLeftDoubleClick(const GUI::IMouseEvent&) override { return Hear("double"); }
    // The four right-button events answer true and leave no entry, which tells the caller that
    // they are handled. The click test below uses this as its counter-example to the refused left
    // click.
    bool OnRightButtonDown(const GUI::IMouseEvent&) override { return true; }
    bool OnRightButtonUp(const GUI::IMouseEvent&) override { return true; }
    bool OnRightClick(const GUI::IMouseEvent&) override { return true; }
    bool OnRightDoubleClick(const GUI::IMouseEvent&) override { return true; }
    bool OnMouseEnter(const GUI::IMouseEvent&) override { return false; }
    bool OnMouseMove(const GUI::IMouseEvent&) override { return false; }
    bool OnMouseHover(const GUI::IMouseEvent&) override { return false; }
    bool OnMouseLeave(const GUI::IEvent&) override { return false; }
    bool OnMouseDrag(const GUI::IMouseEvent&) override { return false; }
    bool OnMouseWheel(const GUI::IMouseWheelEvent&) override { return false; }

private:
    bool Hear(const char* what)
    {
        m_log += std::string("widget:") + what + ";";
        return false;
    }
    std::string& m_log;
};

// A widget whose parts a test can swap: the renderer can be hidden, the mouse handler is a
// borrowed pointer, and onConnect decides the result of Connect(). The renderer is a member, so
// the pointer from GetNativeRenderer() is valid only as long as the widget lives.
class CFakeWidget : public ICustomWidget {
public:
    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override
    {
        Core::IMessageLog* previous = m_log;
        m_log = log;
        return previous;
    }
    // Without an onConnect function the connection succeeds, so a test that does not care about
    // linking need not set one.
    bool Connect(IAppGuiConnect& connect) override { return onConnect ? onConnect(connect) : true; }
    void Disconnect() override { ++disconnects; }
    ICustomNative2DRenderer* GetNativeRenderer() override { return withRenderer ? &renderer : nullptr; }
    ICustomWidgetKeyboardHandler* GetKeyboardHandler() override { return nullptr; }
    ICustomWidgetMouseHandler* GetMouseHandler() override { return mouse; }

    CFakeRenderer renderer;
    bool withRenderer = true;
    ICustomWidgetMouseHandler* mouse = nullptr;
    std::function<bool(IAppGuiConnect&)> onConnect;
    int disconnects = 0;

private:
    Core::IMessageLog* m_log = nullptr;
};

TEST(CustomWidgetSize, TheRendererSizeFillsWhatTheElementLeavesOpen)
{
    CFakeRenderer renderer;
    Containers::CNamedAttributes sized;
    // Both dimensions are open here: the renderer still reports -1 and the element has no
    // attributes. The result is 0 by 0 with both free flags set, and nothing is written to the
    // output attributes.
    SCustomWidgetSize size = ComputeCustomWidgetSize(&renderer, MakeAttributes({}), sized);
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
    EXPECT_TRUE(size.widthFree && size.heightFree);
    EXPECT_EQ(sized.GetCount(), 0);

    renderer.width = 200;
    renderer.height = 100;
    Containers::CNamedAttributes sizedToo;
    // The element's own value wins over the renderer's: height is 50 although the renderer reports
    // 100, while the missing width is filled with 200. The output then holds three attributes, the
    // copied id and height plus the added width.
    size = ComputeCustomWidgetSize(&renderer, MakeAttributes({{"height", "50"}, {"id", "w"}}), sizedToo);
    EXPECT_EQ(size.width, 200);
    EXPECT_EQ(size.height, 50);
    EXPECT_FALSE(size.widthFree || size.heightFree);
    EXPECT_EQ(sizedToo.GetCount(), 3);
    EXPECT_STREQ(sizedToo.GetValue("width"), "200");
    EXPECT_STREQ(sizedToo.GetValue("height"), "50");

    Containers::CNamedAttributes withoutRenderer;
    // With no renderer at all, the missing height becomes 0 and is written out as "0". This
    // differs from the first case, where a renderer that reports -1 left the attributes empty.
    size = ComputeCustomWidgetSize(nullptr, MakeAttributes({{"width", "30"}}), withoutRenderer);
    EXPECT_EQ(size.width, 30);
    EXPECT_EQ(size.height, 0);
    EXPECT_STREQ(withoutRenderer.GetValue("height"), "0");
}

TEST(CustomWidgetWrapper, ASizeNotificationKeepsWhatTheRendererLeavesOpen)
{
    auto* widget = new CFakeWidget();
    CCustomWidgetWrapper wrapper(widget);
    // Setting the graphics size passes the new size on to the renderer, which the recorded
    // setWidth of 40 shows.
    wrapper.GetGraphics().SetSize({40, 30});
    EXPECT_EQ(widget->renderer.setWidth, 40);
    // The renderer now asks for a width of 80 and leaves the height open, so the notification must
    // change 40 by 30 into 80 by 30 and must not take -1 as a height.
    widget->renderer.width = 80;
    widget->renderer.height = -1;
    wrapper.NotifySizeChanged();
    EXPECT_EQ(wrapper.GetGraphics().GetSize().width, 80);
    EXPECT_EQ(wrapper.GetGraphics().GetSize().height, 30);
    // The widget is read once more after this call, so Disconnect() has to tell the widget without
    // destroying it.
    wrapper.Disconnect();
    EXPECT_EQ(widget->disconnects, 1);
}

TEST(CustomWidgetWrapper, TheCurrentWidgetIsPublishedOnlyWhileTheWidgetConnects)
{
    CoreUtilities::CMemMessageLog log;
    CGUISkinData data(nullptr, nullptr, nullptr, nullptr, &log);
    CSkinParser parser(&log);
    // The factory is given the log, the parser and the model inside data, so all three are
    // declared before it and are destroyed after it.
    CSkinModelFactory factory(&log, &parser, &data.GetModel());
    auto* widget = new CFakeWidget();
    CCustomWidgetWrapper wrapper(widget);
    TestSupport::CLightWidgetTestWindow window(100, 100);
    // The wrapper gets its host widget by being added to a window, and the assertion below makes
    // sure of that before the connection is tried.
    window.Add(wrapper, {0, 0});
    ASSERT_NE(wrapper.GetHostWidget(), nullptr);
    bool seen = false;
    IAppGuiNotifier* notifier = nullptr;
    // Runs inside connect.Execute() and stores what it finds in the test's locals. It returns
    // false on purpose: the connection then fails, and the checks afterwards show that the
    // published object is withdrawn on the failure path as well.
    widget->onConnect = [&](IAppGuiConnect& connect) {
        seen = connect.GetObject(kCurrentWidgetId) != nullptr &&
               connect.GetObject(kCurrentWidgetId)->QueryInterface("{38101C8C-BF9A-4DC9-A467-2ED34D14D7CB}") != nullptr;
        notifier = connect.GetNotifier();
        return false;
    };
    CCustomWidgetConnect connect(factory, wrapper);
    EXPECT_FALSE(connect.Execute());
    EXPECT_TRUE(seen);
    // The notifier offered to the widget is the wrapper itself, which is how a widget's size
    // notification reaches NotifySizeChanged().
    EXPECT_EQ(notifier, &wrapper);
    EXPECT_EQ(data.GetModel().GetObjects().Find(kCurrentWidgetId), nullptr);
    // The wrapper is a local declared before the window, so the window is destroyed first. Taking
    // the wrapper out of the tree here keeps the window from still holding it at that point.
    window.Root().RemoveChild(&wrapper);

    // A wrapper can be built around no widget; connecting it then reports failure.
    CCustomWidgetWrapper empty(nullptr);
    CCustomWidgetConnect none(factory, empty);
    EXPECT_FALSE(none.Execute());
}

TEST(CustomWidgetWrapper, AClickTheWidgetRefusesRunsTheWidgetsOwnHandling)
{
    std::string log;
    CRefusingMouse mouse(log);
    CFakeWidget widget;
    widget.mouse = &mouse;
    // Stands for the widget's own handling and writes into the same log with the prefix "own".
    TestSupport::CRecordingHandler own(log, "own");
    CCustomWidgetMouseHandler handler(&widget, &own);
    const TestSupport::CTestMouseEvent event({1, 1});
    handler.OnLeftClick(event);
    handler.OnRightClick(event);
    // Compares the log up to and including the first "own", so the widget must have been asked
    // before its own handling ran. If "own" is missing, find() gives npos, npos + 3 wraps round to
    // 2, and the two-character result fails the comparison.
    EXPECT_EQ(log.substr(0, log.find("own") + 3), "widget:click;own");
    // The right click was answered with true, so it must not have reached the own handling, which
    // would have logged it.
    EXPECT_EQ(log.find("rclick"), std::string::npos) << log;
}

// Makes widgets of 200 by 100 that ask for "gain" and report what they found while connecting.
class CFakeFactory : public ICustomWidgetFactory {
public:
    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override { return log; }
    ICustomWidget* CreateWidget(const Containers::IConstNamedAttributes&) const override
    {
        auto* widget = new CFakeWidget();
        widget->renderer.width = 200;
        widget->renderer.height = 100;
        // The lambda captures the factory, so the factory must still exist whenever one of its
        // widgets connects. Each call appends one entry, for example "gain+host;" when both the
        // object and the current widget are found.
        widget->onConnect = [this](IAppGuiConnect& connect) {
            const bool gain = connect.GetObject("gain") != nullptr;
            log += std::string(gain ? "gain" : "no gain") + (connect.GetObject(kCurrentWidgetId) ? "+host;" : ";");
            return true;
        };
        return widget;
    }
    // Mutable because CreateWidget() is const and the widgets it makes still have to write here.
    mutable std::string log;
};

TEST(CustomWidgetElement, ASkinBuildsSizesAndConnectsTheHostsWidget)
{
    TestSupport::SSkinUIFixture fixture;
    auto* factory = new CFakeFactory();
    ASSERT_TRUE(fixture.factory.GetElementsHandler().AddCustomWidgetType("PLUGIN_EDITOR_WIDGET", factory, true));
    // The name is already taken, so the second registration, here with a null factory, is turned
    // down and the first one stays in use.
    EXPECT_FALSE(fixture.factory.GetElementsHandler().AddCustomWidgetType("PLUGIN_EDITOR_WIDGET", nullptr, false));
    ASSERT_TRUE(fixture.Load(R"(<SKIN><MODEL><PARAM id="gain"/></MODEL><PLUGIN_EDITOR_WIDGET height="50"/></SKIN>)"))
        << ::testing::PrintToString(fixture.Messages());
    // The pre-parse made "gain" required, so the link step found it.
    EXPECT_EQ(factory->log, "no gain;gain+host;");
    const std::vector<GUI::ILightWidget*> children = fixture.RootChildren();
    ASSERT_EQ(children.size(), 1U);
    auto* wrapper = dynamic_cast<CCustomWidgetWrapper*>(children[0]);
    ASSERT_NE(wrapper, nullptr);
    // The element gives only the height of 50, so the width of 200 comes from the renderer, the
    // same rule as in the size test above.
    EXPECT_EQ(wrapper->GetGraphics().GetSize().width, 200);
    EXPECT_EQ(wrapper->GetGraphics().GetSize().height, 50);
    // After loading, the current widget can no longer be found among the skin's objects.
    EXPECT_EQ(fixture.Find(kCurrentWidgetId), nullptr);
}

} // namespace
} // namespace Vesk::AppEngine
