// The mixer's default skin, loaded through the editor of the product's real mixer plug-in: on the
// offscreen back end it loads without an error or a warning and binds every parameter, meter and
// text the mixer publishes; its picture is written for a person to look at
// (build/tests/default-skin.png with the default counts, default-skin-full.png with every strip
// and bus shown); and it opens the same way in a window of a private Xvfb server
// (default-skin-x11.png), where its macro window maps at its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "audio/dsp/core/IFilter.h"
#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/paths/DataFolders.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/appengine/ui/CGUISkinAboutDialog.h"
#include "framework/appengine/widgets/CGUIStringViewer.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/system/Paths.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "product/entry/ProductEntry.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/gui/CScriptedPanels.h"
#include "tests/support/gui/LightWidgetGeometry.h"
#include "tests/support/gui/WindowPixels.h"
#include "tests/support/mixer/CMixerEditor.h"
// Xlib's macros after the other headers.
#include "tests/support/gui/CX11TestWindow.h"
#include "tests/support/gui/X11WindowGrab.h"

using namespace Vesk;
using namespace std::chrono_literals;

namespace {

// The console is as large as what it shows: with the first counts (1 input strip, Self and 1 bus,
// master and aux) five strips of 72 px, 2 px apart inside margins of 6, below the top bar in five
// lines; with every strip and bus, eighteen strips below the top bar in one line.
constexpr int kStripStep = 72 + 2;
constexpr int kWidth = 2 * 6 + 5 * kStripStep - 2;
constexpr int kHeight = 819;
constexpr int kFullWidth = 2 * 6 + 18 * kStripStep - 2;
constexpr int kFullHeight = 700;
// The skin's background colour.
constexpr uint32_t kBackground = 0x131518u;

std::string PictureFolder()
{
    return TestSupport::ProgramFolder();
}

std::string Messages(const TestSupport::CRecordingMessageBoxes& boxes)
{
    return boxes.GetText();
}

// The product's mixer plug-in with its editor.
class DefaultSkin : public testing::Test {
protected:
    Audio::Plugin::CAudioPluginInternalsBase& Internals() { return m_mixer.Internals(); }
    Audio::Plugin::CAudioPluginSkinGUI& Editor() { return m_mixer.Editor(); }
    AppEngine::IAppObjectsDictionary& Objects() { return m_mixer.Objects(); }
    int PublishedInput(const char* name) { return m_mixer.PublishedInput(name); }

    // Sets the mixer's "Inputs" and "Busses" counts before the editor opens.
    void ShowEverything()
    {
        m_mixer.SetInput("Inputs", 8.0);
        m_mixer.SetInput("Busses", 8.0);
    }

    // Opens the editor in the window's content.
    void Open(GUI::Native::CNativeView& content, GUI::Native::CNativeWindow& window)
    {
        ASSERT_NE(m_plugin, nullptr);
        ASSERT_NE(m_plugin->GetEditor(), nullptr) << "the data folder holds no default skin";
        // Top-down, as the hosts' windows are: a new height keeps the editor's top edge.
        content.SetFlipped(true);
        content.SetFrame({0, 0, kWidth, kHeight});
        window.MakeKeyWindow();
        ASSERT_TRUE(m_plugin->GetEditor()->Open(&content)) << Messages(m_boxes);
        ASSERT_TRUE(Editor().GetSkinWidget().IsStarted());
    }

    void WaitUntilDisplayed(const char* cell, double shown)
    {
        auto* display = AppEngine::GetTypedObject<DataModel::ICaptureParam>(Objects(), cell, false);
        ASSERT_NE(display, nullptr) << cell;
        EXPECT_TRUE(GUI::Native::CNativeLoop::Main().RunUntil([&] { return display->GetValue() == shown; }, 10s)) << cell;
    }

    TestSupport::CMixerEditor m_mixer;
    TestSupport::CRecordingMessageBoxes m_boxes;
    // A failed load asks for another skin: the question is answered with cancel.
    TestSupport::CScriptedPanels m_panels;
    Audio::Plugin::IAudioPlugin* m_plugin = m_mixer.GetPlugin();
};

} // namespace

TEST_F(DefaultSkin, LoadsCleanAndBindsEveryControlTheMixerPublishes)
{
    GUI::Native::CNativeView content;
    GUI::Native::CNativeWindow window(&content);
    Open(content, window);
    EXPECT_TRUE(m_boxes.GetBoxes().empty()) << Messages(m_boxes);

    const Audio::DSP::IFilter* mixer = Internals().GetDSPCore();
    ASSERT_NE(mixer, nullptr);
    std::set<std::string> unbound;
    const auto& inputs = mixer->GetInputParamsInfo();
    for (int i = 0; i < inputs.GetCount(); ++i) {
        const std::string name = inputs.GetAt(i).GetName();
        // Nothing reads a strip's "Reserved" place holder: the skin gives it no control.
        if (name.size() > 9 && name.compare(name.size() - 9, 9, " Reserved") == 0)
            continue;
        const int published = PublishedInput(name.c_str());
        if (published < 0 || Objects().Find(("dsp.input" + std::to_string(published)).c_str()) == nullptr)
            unbound.insert("input " + name);
    }
    const auto& connections = Internals().GetGUIConnections();
    for (int i = 0; i < connections.GetPrivateOutputParams()->GetCount(); ++i) {
        if (Objects().Find(("dsp.private_output" + std::to_string(i)).c_str()) == nullptr)
            unbound.insert(std::string("output ") + connections.GetPrivateOutputParams()->GetAt(i).GetInfo().GetName());
    }
    for (int i = 0; i < connections.GetInputStrings()->GetCount(); ++i) {
        if (Objects().Find(("dsp.input_string" + std::to_string(i)).c_str()) == nullptr)
            unbound.insert("input string " + std::to_string(i));
    }
    for (int i = 0; i < connections.GetOutputStrings()->GetCount(); ++i) {
        if (Objects().Find(("dsp.output_string" + std::to_string(i)).c_str()) == nullptr)
            unbound.insert("output string " + std::to_string(i));
    }
    std::string list;
    for (const std::string& name : unbound)
        list += name + "\n";
    EXPECT_TRUE(unbound.empty()) << unbound.size() << " not bound:\n" << list;
    for (const char* id :
         {"OpenPresetsMenu", "OpenMenu", "OpenGlobalSettings", "gui.zoom", "NextPreset", "PreviousPreset", "DisplayAbout"})
        EXPECT_NE(Objects().Find(id), nullptr) << id;
    // The windows of a bus's received channels and of the macro controls open from their switches.
    for (const char* id : {"bus_window_1.visible", "bus_window_7.visible", "routing.visible", "macros.visible"}) {
        auto* visible = AppEngine::GetTypedObject<DataModel::ICaptureParam>(Objects(), id, false);
        ASSERT_NE(visible, nullptr) << id;
        EXPECT_EQ(visible->GetValue(), 0.0) << id;
        visible->SetValue(1.0);
        EXPECT_EQ(visible->GetValue(), 1.0) << id;
    }
    EXPECT_TRUE(m_boxes.GetBoxes().empty()) << Messages(m_boxes);
    m_plugin->GetEditor()->Close();
}

// The mixer's undo history across editor opens: a change a host made while the editor was closed
// is what an undo of the next edit comes back to, and the edits before it stay where they were.
TEST_F(DefaultSkin, AnUndoAfterTheOpenComesBackToWhatChangedWhileTheEditorWasClosed)
{
    ASSERT_GE(PublishedInput("Mute"), 0);
    ASSERT_GE(PublishedInput("Aux Mute"), 0);
    const auto& params = *Internals().GetGUIConnections().GetInputParams();
    auto value = [&](const char* name) { return params.GetAt(PublishedInput(name)).GetValue(); };
    auto& history = Internals().GetUndoHistory();
    GUI::Native::CNativeView content;
    GUI::Native::CNativeWindow window(&content);
    Open(content, window);
    m_mixer.SetInput("Mute", 1.0);
    history.AddStep();
    m_plugin->GetEditor()->Close();

    m_mixer.SetInput("Aux Mute", 1.0);
    Open(content, window);
    m_mixer.SetInput("Mute", 0.0);
    history.AddStep();
    std::vector<std::pair<double, double>> seen;
    for (const bool back : {true, true, false, false}) {
        back ? history.Undo() : history.Redo();
        seen.emplace_back(value("Mute"), value("Aux Mute"));
    }
    const std::vector<std::pair<double, double>> expected{{1.0, 1.0}, {0.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}};
    EXPECT_EQ(seen, expected);
    m_plugin->GetEditor()->Close();
}

// A person looks at these: the console as it opens (one input strip, Self and one bus) and with
// every strip and bus shown.
TEST_F(DefaultSkin, WritesItsPictureWithTheDefaultCountsAndWithEverythingShown)
{
    for (const bool everything : {false, true}) {
        SCOPED_TRACE(everything ? "everything shown" : "default counts");
        const int width = everything ? kFullWidth : kWidth;
        const int height = everything ? kFullHeight : kHeight;
        TestSupport::CRecordingMessageBoxes boxes;
        if (everything)
            ShowEverything();
        GUI::Native::CNativeView content;
        GUI::Native::CNativeWindow window(&content);
        Open(content, window);
        WaitUntilDisplayed("input_strip_1.display", 1.0);
        WaitUntilDisplayed("input_strip_8.display", everything ? 1.0 : 0.0);
        WaitUntilDisplayed("bus_strip_1.display", 1.0);
        WaitUntilDisplayed("bus_strip_7.display", everything ? 1.0 : 0.0);
        const auto size = m_plugin->GetEditor()->GetSize();
        EXPECT_EQ(size.width, width);
        EXPECT_EQ(size.height, height);
        window.SetContentSize(size.width, size.height);
        (void)window.DisplayIfNeeded();
        Graphics::CBitmapContext* backing = window.GetBacking();
        ASSERT_NE(backing, nullptr);
        EXPECT_EQ(TestSupport::GetBackingPixel(*backing, width - 2, height - 2), kBackground);
        // The first strip's panel starts below the top bar, inside the margin; the aux strip is the
        // last, at the right edge.
        EXPECT_NE(TestSupport::GetBackingPixel(*backing, 20, height - 300), kBackground);
        EXPECT_NE(TestSupport::GetBackingPixel(*backing, width - 6 - 36, height - 300), kBackground);
        const std::string path = PictureFolder() + (everything ? "/default-skin-full.png" : "/default-skin.png");
        EXPECT_TRUE(TestSupport::WriteBackingPNG(*backing, path.c_str())) << path;
        EXPECT_TRUE(boxes.GetBoxes().empty()) << Messages(boxes);
        m_plugin->GetEditor()->Close();
    }
}

// The links' first updates show and hide strips while the tree is laid out only once after them:
// the editor opens as it would have with a layout after each, and laying the whole tree out again
// moves nothing.
TEST_F(DefaultSkin, OpensLaidOutAsAFreshLayoutOfTheWholeTreeLeavesIt)
{
    for (const bool everything : {false, true}) {
        SCOPED_TRACE(everything ? "everything shown" : "default counts");
        if (everything)
            ShowEverything();
        GUI::Native::CNativeView content;
        GUI::Native::CNativeWindow window(&content);
        Open(content, window);
        AppEngine::CGUISkinWidget& skin = Editor().GetSkinWidget();
        GUI::ILightWidget* root = skin.GetLightWidget();
        Layout::ILayoutCell* top = skin.GetSkinUI().GetTopLayoutCell();
        ASSERT_NE(root, nullptr);
        ASSERT_NE(top, nullptr);
        std::string opened;
        TestSupport::AppendGeometry(*root, opened);

        top->SetAutoLayout(false, false);
        top->RequestLayout();
        top->SetAutoLayout(true, true);
        std::string again;
        TestSupport::AppendGeometry(*root, again);
        EXPECT_EQ(opened, again);
        const auto size = m_plugin->GetEditor()->GetSize();
        EXPECT_EQ(size.width, everything ? kFullWidth : kWidth);
        EXPECT_EQ(size.height, everything ? kFullHeight : kHeight);
        m_plugin->GetEditor()->Close();
    }
}

// Counts changed while the editor is open (by the host, a preset): the editor takes the size of
// what it shows then, and tells its host.
TEST_F(DefaultSkin, TakesTheSizeOfTheStripsShownWhenTheCountsChangeWhileOpen)
{
    struct SCase {
        double inputs;
        double busses;
        int width;
    };
    const SCase cases[] = {
        {8.0, 2.0, 2 * 6 + 12 * kStripStep - 2},
        {1.0, 8.0, 2 * 6 + 11 * kStripStep - 2},
        {8.0, 8.0, kFullWidth},
        {1.0, 2.0, kWidth},
    };
    GUI::Native::CNativeView content;
    GUI::Native::CNativeWindow window(&content);
    Open(content, window);
    struct CCountCalls : Core::ICommand {
        void Execute() override { ++calls; }
        int calls = 0;
    } count;
    const int& told = count.calls;
    m_plugin->GetEditor()->GetSizeEvents().AddListenerRef(count);
    for (const SCase& test : cases) {
        SCOPED_TRACE(std::to_string(test.inputs) + " inputs, " + std::to_string(test.busses) + " busses");
        const int toldBefore = told;
        m_mixer.SetInput("Inputs", test.inputs);
        m_mixer.SetInput("Busses", test.busses);
        EXPECT_TRUE(
            GUI::Native::CNativeLoop::Main().RunUntil([&] { return m_plugin->GetEditor()->GetSize().width == test.width; }, 10s))
            << m_plugin->GetEditor()->GetSize().width;
        EXPECT_GT(told, toldBefore) << "the host heard of the new size";
    }
    EXPECT_EQ(m_plugin->GetEditor()->GetSize().height, kHeight);
    m_plugin->GetEditor()->GetSizeEvents().RemoveListenerRef(count);
    m_plugin->GetEditor()->Close();
}

// The texts shown under the widget (drawn at least once, on the screen), and the string viewers
// among them.
void CollectShownTexts(GUI::ILightWidget& widget, std::vector<std::string>& texts,
                       std::vector<DataModel::GUIWidgets::CGUIStringViewer*>& viewers, int depth = 0)
{
    if (!widget.IsVisibleOnScreen() || depth > 64)
        return;
    if (auto* drawer = dynamic_cast<Graphics::CTextDrawer*>(&widget.GetGraphics());
        drawer != nullptr && !drawer->GetText().empty())
        texts.push_back(drawer->GetText());
    if (auto* viewer = dynamic_cast<DataModel::GUIWidgets::CGUIStringViewer*>(&widget))
        viewers.push_back(viewer);
    std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> children(widget.CreateChildIterator());
    if (children == nullptr)
        return;
    for (children->First(); !children->IsEnd(); children->Next())
        CollectShownTexts(children->GetValue(), texts, viewers, depth + 1);
}

// The top bar counts in the singular for one ("1 strip", "1 bus"), and a bus strip tells where its
// bus sends while it sends (not who it would receive from: "[NOT CONNECTED]").
TEST_F(DefaultSkin, CountsReadInTheSingularForOneAndASendingBusShowsWhereItSends)
{
    struct SCase {
        double inputs;
        double busses;
        double sends;
        std::vector<std::string> shown;
        std::vector<std::string> notShown;
        const char* busStatus;
    };
    const SCase cases[] = {
        {1.0, 2.0, 0.0, {"1 strip", "2 busses"}, {"1 strips"}, "dsp.output_string1"},
        {2.0, 1.0, 0.0, {"2 strips", "1 bus"}, {"1 busses"}, nullptr},
        {1.0, 2.0, 1.0, {"1 strip"}, {}, "dsp.output_string0"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(std::to_string(test.inputs) + " inputs, " + std::to_string(test.busses) + " busses, send " +
                     std::to_string(test.sends));
        m_mixer.SetInput("Inputs", test.inputs);
        m_mixer.SetInput("Busses", test.busses);
        m_mixer.SetInput("B1 Send", test.sends);
        GUI::Native::CNativeView content;
        GUI::Native::CNativeWindow window(&content);
        Open(content, window);
        WaitUntilDisplayed("bus_strip_1.display", test.busses > 1.5 ? 1.0 : 0.0);
        WaitUntilDisplayed("bus_strip_1_sends.display", test.sends);
        (void)window.DisplayIfNeeded();
        std::vector<std::string> texts;
        std::vector<DataModel::GUIWidgets::CGUIStringViewer*> viewers;
        CollectShownTexts(*Editor().GetSkinWidget().GetLightWidget(), texts, viewers);
        auto shows = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
        for (const std::string& text : test.shown)
            EXPECT_TRUE(shows(text)) << text;
        for (const std::string& text : test.notShown)
            EXPECT_FALSE(shows(text)) << text;
        // The bus strip's first line: the status of bus 1's sender ("dsp.output_string0") or of its
        // receiver ("dsp.output_string1").
        std::set<std::string> statuses;
        for (const char* id : {"dsp.output_string0", "dsp.output_string1"}) {
            auto* status = AppEngine::GetTypedObject<DataModel::IConstCaptureString>(Objects(), id, false);
            ASSERT_NE(status, nullptr) << id;
            for (auto* viewer : viewers)
                if (&viewer->GetViewer().GetInfo() == &status->GetInfo())
                    statuses.insert(id);
        }
        if (test.busStatus == nullptr)
            EXPECT_TRUE(statuses.empty());
        else
            EXPECT_EQ(statuses, std::set<std::string>{test.busStatus});
        EXPECT_TRUE(m_boxes.GetBoxes().empty()) << Messages(m_boxes);
        m_plugin->GetEditor()->Close();
    }
}

TEST_F(DefaultSkin, OpensInAWindowOfTheXServer)
{
    TestSupport::CX11TestWindow x11;
    // The server's screen is the window's size: as wide as the full console, so that the macro
    // window fits on it too.
    if (!x11.Open(kFullWidth, kHeight, "Lumbra default skin")) {
        if (x11.IsServerMissing())
            GTEST_SKIP() << x11.GetFailure();
        FAIL() << x11.GetFailure();
    }
    GUI::Native::CNativeView content;
    GUI::Native::CNativeWindow window(&content);
    window.BindBackend(&x11.GetBackend(), x11.GetId());
    Open(content, window);
    EXPECT_TRUE(m_boxes.GetBoxes().empty()) << Messages(m_boxes);
    (void)window.DisplayIfNeeded();

    Display* display = XOpenDisplay(x11.GetDisplayName().c_str());
    ASSERT_NE(display, nullptr);
    // The drawing reaches the server on the back end's own connection: wait until this one sees it.
    EXPECT_TRUE(x11.GetLoop().RunUntil(
        [&] {
            cairo_surface_t* probe = TestSupport::GrabX11Window(display, x11.GetId(), kWidth, kHeight);
            const bool drawn = probe != nullptr && TestSupport::PixelAt(probe, kWidth - 2, kHeight - 2) == kBackground &&
                               TestSupport::PixelAt(probe, 20, 120) != kBackground;
            if (probe != nullptr)
                cairo_surface_destroy(probe);
            return drawn;
        },
        30s));
    cairo_surface_t* pixels = TestSupport::GrabX11Window(display, x11.GetId(), kWidth, kHeight);
    ASSERT_NE(pixels, nullptr);
    const std::string path = PictureFolder() + "/default-skin-x11.png";
    EXPECT_EQ(cairo_surface_write_to_png(pixels, path.c_str()), CAIRO_STATUS_SUCCESS) << path;
    cairo_surface_destroy(pixels);

    // The macro window, switched visible, maps as a window of the server at its content's size and
    // paints its background.
    GUI::Native::CBackendWindows windows(x11.GetBackend(), GUI::Native::CNativeLoop::Main());
    auto* visible = AppEngine::GetTypedObject<DataModel::ICaptureParam>(Objects(), "macros.visible", false);
    ASSERT_NE(visible, nullptr);
    visible->SetValue(1.0);
    GUI::Native::CNativeWindow* macros = nullptr;
    for (GUI::Native::CNativeWindow* owned : window.GetOwnedWindows()) {
        if (owned->GetTitle() == "Macro Controls")
            macros = owned;
    }
    ASSERT_NE(macros, nullptr);
    const GUI::Native::NativeWindowId id = macros->GetBackendWindow();
    ASSERT_NE(id, 0u);
    constexpr int kMacrosWidth = 1012;
    constexpr int kMacrosHeight = 508;
    XWindowAttributes attributes{};
    EXPECT_TRUE(GUI::Native::CNativeLoop::Main().RunUntil(
        [&] {
            return XGetWindowAttributes(display, static_cast<::Window>(id), &attributes) != 0 &&
                   attributes.map_state == IsViewable;
        },
        30s));
    EXPECT_EQ(attributes.width, kMacrosWidth);
    EXPECT_EQ(attributes.height, kMacrosHeight);
    if (attributes.width == kMacrosWidth && attributes.height == kMacrosHeight) {
        EXPECT_TRUE(GUI::Native::CNativeLoop::Main().RunUntil(
            [&] {
                // Centred on the native layer's screen, the window may reach past this smaller one:
                // its top left margin is on it.
                cairo_surface_t* probe = TestSupport::GrabX11Window(display, id, 4, 4);
                const bool painted = probe != nullptr && TestSupport::PixelAt(probe, 1, 1) == kBackground;
                if (probe != nullptr)
                    cairo_surface_destroy(probe);
                return painted;
            },
            30s));
    }
    XCloseDisplay(display);
    m_plugin->GetEditor()->Close();
}

// The about box of the data folder, built as the editor builds it, loads without a message.
TEST(DefaultAboutBox, LoadsCleanWithTheProductAndTheSkinDefines)
{
    Core::CCharString path = Audio::Plugin::GetModuleDataFolder();
    System::AppendPathComponent(path, "About/about.xml");
    TestSupport::CRecordingMessageBoxes boxes;
    {
        AppEngine::CGUISkinAboutDialog dialog(path.GetString(), 1.0);
        dialog.Show(false);
        dialog.SetProductInfo(ProductEntry::GetProductInfo());
        dialog.SetDefine("SKIN_NAME", "Lumbra Console");
        dialog.SetDefine("SKIN_AUTHOR", "Tarnwick Audio");
        dialog.SetDefine("SKIN_ENGINE_VERSION", "2.7.4");
        ASSERT_TRUE(dialog.CreateNative(nullptr)) << Messages(boxes);
        EXPECT_NE(AppEngine::GetTypedObject<DataModel::Objects::IConstAction>(
                      dialog.GetSkinWidget().GetSkinUI().GetModel().GetObjects(), "CloseWindow", false),
                  nullptr);
        dialog.Destroy();
    }
    (void)GUI::Native::CNativeLoop::Main().RunUntil([] { return GUI::Native::CNativeLoop::Main().GetQueuedCount() == 0; }, 10s);
    EXPECT_TRUE(boxes.GetBoxes().empty()) << Messages(boxes);
}
