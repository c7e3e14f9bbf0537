// The application's main window on the X11 back end of a private Xvfb server: a real X11 window
// whose content view the core's editor is opened in by the window's X11 id; its pixels are written
// as a PNG for a person to look at. With the mixer's default skin and a tone on the inputs of a
// fake audio device, the meters of the window light up. Resized from outside (as a window manager
// does), the window keeps every control within the mouse's reach and fills what the console does
// not cover with the skin's background. The splash screen shows first and goes once the main
// window is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/standalone/CAppPrefsWindow.h"
#include "apps/standalone/CPluginApplication.h"
#include "apps/standalone/MainWindowFit.h"
#include "apps/standalone/prefs/CPrefsWindow.h"
#include "audio/midi/CMIDISystem.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "framework/appengine/widgets/CGUIImageParamButton.h"
#include "framework/core/system/Paths.h"
#include "framework/gui/application/CApplication.h"
#include "framework/gui/controls/CScrollablePane.h"
#include "framework/gui/dialogs/CSplashScreen.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CMenuBar.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CX11Backend.h"
#include "product/entry/ProductEntry.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/appengine/ShownSkinWidget.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/gui/CWindowManagerPeer.h"
#include "tests/support/gui/CutTexts.h"
#include "tests/support/midi/FakePortMidi.h"
#include "tests/support/plugin/CFixtureDefaultSkin.h"
#include "tests/support/standalone/CFakeAudioDevices.h"

// Last: Xlib's macros would clash with the headers above.
#include "tests/support/gui/X11WindowGrab.h"
#include "tests/support/gui/X11WindowProperties.h"
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

namespace {

using namespace Vesk;
using VeskExt::StandAlonePlugin::CPluginApplication;

// The program's start on a private X server with fake audio and MIDI systems; the fake audio
// system has one sub-system "Fake" with a stereo "Device", which a set-up file (written by
// UseFakeDevice) names.
class MainWindowX11 : public testing::Test {
protected:
    void SetUp() override
    {
        // The size of screen the windows are centred on: by default one the main window shows the
        // whole skin on.
        m_server.SetScreenSize(m_screenWidth, m_screenHeight);
        if (!m_server.Start())
            GTEST_SKIP() << m_server.GetFailure();
        m_display.emplace("DISPLAY", m_server.GetDisplayName().c_str());
        ASSERT_TRUE(m_backend.Open(nullptr));
        m_windows = std::make_unique<GUI::Native::CBackendWindows>(m_backend, Loop());
    }
    void TearDown() override
    {
        if (m_connection != nullptr)
            XCloseDisplay(m_connection);
        if (m_lumbra) {
            m_application.RemoveQuitListeners();
            EXPECT_EQ(m_lumbra->OnQuit(), 0);
        }
    }

    static GUI::Native::CNativeLoop& Loop() { return GUI::Native::CNativeLoop::Main(); }
    static void Pump(std::chrono::milliseconds time)
    {
        (void)Loop().RunUntil([] { return false; }, time);
    }

    void UseFakeDevice()
    {
        m_fake = &m_audio.AddSubSystem("Fake");
        m_fake->AddDevice("Device", 2, 2);
        const std::string path = VeskExt::StandAlonePlugin::CPrefsWindow::MakeSetupFilePath(&ProductEntry::GetPackageInfo());
        ASSERT_TRUE(System::CreateDirectories(path.substr(0, path.rfind('/')).c_str()));
        std::ofstream(path) << R"(<?xml version="1.0" encoding="UTF-8"?><Config configIndex="0" subSystemName="Fake" )"
                               R"(inputDeviceName="Device" outputDeviceName="Device" bufferSize="256" sampleRate="48000" )"
                               R"(tempo="120" timeSigTop="4" timeSigBottom="4" mtcSync="0" midiClockSync="0" mtcSend="0" )"
                               R"(midiClockSend="0" midiInputs="None" midiOutputs="None">)"
                               R"(<audioInputsMap itemCount="2" item0="0" item1="1"/>)"
                               R"(<audioOutputsMap itemCount="2" item0="0" item1="1"/></Config>)";
    }

    // Starts the program and waits until its main window is mapped at its size.
    void Start()
    {
        CPluginApplication::CServices services;
        services.audioSystem = &m_audio;
        services.midiSystem = &m_midiSystem;
        services.startSteps = m_startSteps;
        m_lumbra = std::make_unique<CPluginApplication>(std::move(services));
        ASSERT_TRUE(m_lumbra->OnStart(m_application));
        auto& window = m_lumbra->GetEditorWindow();
        ASSERT_TRUE(window.IsCreated());
        m_window = static_cast<GUI::Native::CNativeWindow*>(window.GetNativeHandle())->GetBackendWindow();
        ASSERT_NE(m_window, 0u);
        m_size = window.GetSize();
        ASSERT_GT(m_size.width, 0);
        ASSERT_GT(m_size.height, 0);
        m_connection = XOpenDisplay(m_server.GetDisplayName().c_str());
        ASSERT_NE(m_connection, nullptr);
        ASSERT_TRUE(Loop().RunUntil(
            [&] {
                XWindowAttributes attributes{};
                return XGetWindowAttributes(m_connection, static_cast<::Window>(m_window), &attributes) != 0 &&
                       attributes.map_state == IsViewable && attributes.width == m_size.width;
            },
            std::chrono::seconds(30)));
    }

    // The window's pixels (0xRRGGBB, row by row), of its top-left part of that size (the
    // window's content size without one).
    std::vector<uint32_t> Grab(std::optional<Core::C2DSize> part = std::nullopt)
    {
        const Core::C2DSize size = part.value_or(m_size);
        cairo_surface_t* pixels = TestSupport::GrabX11Window(m_connection, m_window, size.width, size.height);
        std::vector<uint32_t> copy;
        if (pixels == nullptr)
            return copy;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                copy.push_back(TestSupport::PixelAt(pixels, x, y));
        cairo_surface_destroy(pixels);
        return copy;
    }

    // The user (through the window manager, another X client) resizes the X11 window to that
    // size; answers once the program's window has followed.
    void ResizeFromOutside(int width, int height)
    {
        XResizeWindow(m_connection, static_cast<::Window>(m_window), static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(m_connection, False);
        auto& window = m_lumbra->GetEditorWindow();
        ASSERT_TRUE(Loop().RunUntil(
            [&] {
                const Core::C2DSize size = window.GetSize();
                return size.width == width && size.height + static_cast<int>(GUI::Native::CMenuBar::kHeight) == height;
            },
            std::chrono::seconds(10)));
        Pump(std::chrono::milliseconds(100)); // the repaint
    }
    // The main window's content (below the menu bar) on the screen.
    void ContentOrigin(int& x, int& y)
    {
        ASSERT_TRUE(TestSupport::RootOrigin(m_connection, static_cast<::Window>(m_window), x, y));
        y += static_cast<int>(GUI::Native::CMenuBar::kHeight);
    }
    void Press(int x, int y, bool down)
    {
        XTestFakeMotionEvent(m_connection, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(m_connection, 1, down ? True : False, CurrentTime);
        XSync(m_connection, False);
        Pump(std::chrono::milliseconds(30));
    }
    // A press at from, moves to to, the release there.
    void Drag(int fromX, int fromY, int toX, int toY)
    {
        XTestFakeMotionEvent(m_connection, -1, fromX, fromY, CurrentTime);
        XSync(m_connection, False);
        Pump(std::chrono::milliseconds(100)); // a tooltip of the control left goes
        Press(fromX, fromY, true);
        for (int step = 1; step <= 8; ++step) {
            XTestFakeMotionEvent(m_connection, -1, fromX + (toX - fromX) * step / 8, fromY + (toY - fromY) * step / 8,
                                 CurrentTime);
            XSync(m_connection, False);
            Pump(std::chrono::milliseconds(20));
        }
        Press(toX, toY, false);
    }

    int m_screenWidth = 1920;
    int m_screenHeight = 1080;
    TestSupport::CXvfbServer m_server;
    TestSupport::CTempFolder m_folder;
    const TestSupport::CScopedEnvironment m_config{"XDG_CONFIG_HOME", m_folder.Sub("config").c_str()};
    const TestSupport::CScopedEnvironment m_documents{"XDG_DOCUMENTS_DIR", m_folder.Sub("documents").c_str()};
    std::optional<TestSupport::CScopedEnvironment> m_display;
    GUI::Native::CX11Backend m_backend;
    std::unique_ptr<GUI::Native::CBackendWindows> m_windows;
    const TestSupport::CFixtureDefaultSkin m_skin;
    TestSupport::Standalone::CFakeAudioSystem m_audio;
    TestSupport::Standalone::CFakeSubSystem* m_fake = nullptr;
    TestMIDI::FakePortMidi m_portMidi;
    Audio::MIDIIO::CMIDISystem m_midiSystem{&m_portMidi};
    GUI::CApplication m_application{nullptr, nullptr};
    TestSupport::CRecordingMessageBoxes m_boxes{1};
    std::unique_ptr<CPluginApplication> m_lumbra;
    std::function<void(const char*)> m_startSteps;
    Display* m_connection = nullptr;
    unsigned long m_window = 0;
    Core::C2DSize m_size{};
};

TEST_F(MainWindowX11, TheMainWindowIsAnX11WindowWithTheCoresEditorInIt)
{
    Start();
    auto& window = m_lumbra->GetEditorWindow();
    EXPECT_EQ(window.GetEditorParent(), reinterpret_cast<void*>(static_cast<uintptr_t>(m_window)))
        << "editors get the X11 window id";
    const Audio::Plugin::ICustomPluginGUI::CSize editor = m_lumbra->GetCore().GetEditor()->GetSize();
    EXPECT_EQ(m_size.width, editor.width) << "a large screen shows the whole skin";
    EXPECT_EQ(m_size.height, editor.height);
    Pump(std::chrono::milliseconds(300)); // let it paint
    cairo_surface_t* pixels = TestSupport::GrabX11Window(m_connection, m_window, m_size.width, m_size.height);
    ASSERT_NE(pixels, nullptr);
    const std::string png = testing::TempDir() + "lumbra-main-window.png";
    EXPECT_EQ(cairo_surface_write_to_png(pixels, png.c_str()), CAIRO_STATUS_SUCCESS);
    std::printf("The main window's pixels: %s\n", png.c_str());
    cairo_surface_destroy(pixels);
}

// At the first run, Ok at the question opens the preferences as a dialog of the main window (the
// window manager keeps it above its owner), though the start asks before its main window is up:
// they opened as a window of their own and came up behind the main window.
TEST_F(MainWindowX11, OkAtTheFirstRunQuestionOpensThePreferencesAsADialogOfTheMainWindow)
{
    m_boxes.SetAnswer(0);
    Start();
    ASSERT_FALSE(m_boxes.GetBoxes().empty());
    EXPECT_EQ(m_boxes.GetBoxes().back().messageText, "Configure Audio Interface?");
    auto* prefs = dynamic_cast<VeskExt::StandAlonePlugin::CAppPrefsWindow*>(m_lumbra->GetPrefsWindow());
    ASSERT_NE(prefs, nullptr);
    ASSERT_TRUE(prefs->GetWindow().IsCreated());
    const auto id =
        static_cast<::Window>(static_cast<GUI::Native::CNativeWindow*>(prefs->GetWindow().GetNativeHandle())->GetBackendWindow());
    ASSERT_TRUE(Loop().RunUntil(
        [&] {
            XWindowAttributes attributes{};
            return XGetWindowAttributes(m_connection, id, &attributes) != 0 && attributes.map_state == IsViewable;
        },
        std::chrono::seconds(30)));
    EXPECT_EQ(TestSupport::TransientFor(m_connection, id), static_cast<::Window>(m_window));
    EXPECT_EQ(TestSupport::WindowType(m_connection, id), "_NET_WM_WINDOW_TYPE_DIALOG");
}

// The splash screen of the program's data folder comes on the screen first, centred, at the
// picture's shown size, and goes once the main window is up.
TEST_F(MainWindowX11, TheSplashScreenShowsFirstAndGoesOnceTheMainWindowIsUp)
{
    UseFakeDevice();
    Display* watcher = XOpenDisplay(m_server.GetDisplayName().c_str());
    ASSERT_NE(watcher, nullptr);
    XSelectInput(watcher, DefaultRootWindow(watcher), SubstructureNotifyMask);
    XSync(watcher, False);
    std::string splashType;
    m_startSteps = [&](const char*) {
        auto* native = static_cast<GUI::Native::CNativeWindow*>(m_lumbra->GetSplashScreen()->GetNativeHandle());
        splashType = TestSupport::WindowType(watcher, static_cast<::Window>(native->GetBackendWindow()));
    };
    Start();
    XSync(watcher, False);
    struct SCreated {
        ::Window window;
        int x, y, width, height;
    };
    std::vector<SCreated> created;
    std::vector<std::string> order;
    auto name = [&](::Window window) -> std::string {
        if (window == static_cast<::Window>(m_window))
            return "main";
        for (const SCreated& c : created)
            if (c.window == window && c.width == 320 && c.height == 160)
                return "splash";
        return "other";
    };
    // The windows are made small and then take their size and place.
    std::vector<XEvent> events;
    while (XPending(watcher) > 0) {
        events.emplace_back();
        XNextEvent(watcher, &events.back());
        if (events.back().type == CreateNotify)
            created.push_back({events.back().xcreatewindow.window, 0, 0, 0, 0});
    }
    for (const XEvent& event : events)
        for (SCreated& c : created)
            if (event.type == ConfigureNotify && event.xconfigure.window == c.window)
                c = {c.window, event.xconfigure.x, event.xconfigure.y, event.xconfigure.width, event.xconfigure.height};
    for (const XEvent& event : events) {
        if (event.type == MapNotify)
            order.push_back("map " + name(event.xmap.window));
        else if (event.type == DestroyNotify && name(event.xdestroywindow.window) == "splash")
            order.push_back("destroy splash");
    }
    XCloseDisplay(watcher);
    const std::vector<std::string> expected = {"map splash", "map main", "destroy splash"};
    std::vector<std::string> seen;
    for (const std::string& step : order)
        if (step != "map other")
            seen.push_back(step);
    EXPECT_EQ(seen, expected);
    for (const SCreated& c : created)
        if (name(c.window) == "splash") {
            EXPECT_EQ(c.x, (m_screenWidth - 320) / 2) << "centred";
            EXPECT_EQ(c.y, (m_screenHeight - 160) / 3);
        }
    EXPECT_EQ(m_lumbra->GetSplashScreen(), nullptr);
    EXPECT_EQ(splashType, "_NET_WM_WINDOW_TYPE_SPLASH") << "the window manager gives it no frame";
}

// Under a window manager the splash is mapped only once the manager has framed it, after the
// program drew its first status line: every later status line still shows the whole picture,
// not a white panel with a line of text on it.
TEST_F(MainWindowX11, UnderAWindowManagerTheSplashShowsItsPictureWhileTheProgramStarts)
{
    TestSupport::CWindowManagerPeer manager;
    if (!manager.Start(m_server.GetDisplayName()))
        GTEST_SKIP() << manager.GetFailure();
    UseFakeDevice();
    Display* watcher = XOpenDisplay(m_server.GetDisplayName().c_str());
    ASSERT_NE(watcher, nullptr);
    bool mapped = false;
    int white = -1;
    int total = 0;
    m_startSteps = [&](const char* step) {
        auto* native = static_cast<GUI::Native::CNativeWindow*>(m_lumbra->GetSplashScreen()->GetNativeHandle());
        const auto splash = static_cast<::Window>(native->GetBackendWindow());
        if (std::string(step) == "Starting audio engine...") {
            // The manager maps the splash on its own; the program's loop is not needed for it.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!mapped && std::chrono::steady_clock::now() < until) {
                XWindowAttributes attributes{};
                mapped = XGetWindowAttributes(watcher, splash, &attributes) != 0 && attributes.map_state == IsViewable;
                if (!mapped)
                    std::this_thread::yield();
            }
        } else if (std::string(step) == "Loading user interface..." && mapped) {
            cairo_surface_t* pixels = TestSupport::GrabX11Window(watcher, splash, 320, 160);
            if (pixels == nullptr)
                return;
            white = 0;
            for (int y = 0; y < 160; ++y)
                for (int x = 0; x < 320; ++x, ++total)
                    white += TestSupport::PixelAt(pixels, x, y) == 0xffffffu ? 1 : 0;
            cairo_surface_destroy(pixels);
        }
    };
    Start();
    XCloseDisplay(watcher);
    ASSERT_TRUE(mapped) << "the window manager mapped the splash";
    ASSERT_GE(white, 0) << "the splash's pixels were read";
    EXPECT_LT(white, total / 10) << white << " of " << total << " pixels are white";
}

// Where a control of the skin stands in the main window's content (the program's own view).
Core::C2DPoint InContent(GUI::Native::CNativeWindow& window, GUI::ILightWidget& control)
{
    double x = 0.0;
    double y = 0.0;
    window.GetScreenOrigin(x, y);
    const Core::C2DPoint place = control.GetScreenPosition();
    return {place.x - static_cast<int>(x), place.y - static_cast<int>(y)};
}

// The console's switch that reaches farthest right (right) or down (!right).
GUI::ILightWidget* FarthestSwitch(GUI::Native::CNativeWindow& window, GUI::ILightWidget& root, bool right)
{
    GUI::ILightWidget* found = nullptr;
    int farthest = -1;
    (void)TestSupport::FindShownWidget(root, [&](GUI::ILightWidget& widget) {
        if (dynamic_cast<DataModel::GUIWidgets::CGUIImageParamButton*>(&widget) == nullptr)
            return false;
        const Core::C2DPoint place = InContent(window, widget);
        const Core::C2DSize size = widget.GetSize();
        const int edge = right ? place.x + size.width : place.y + size.height;
        if (edge > farthest) {
            found = &widget;
            farthest = edge;
        }
        return false;
    });
    return found;
}

TEST_F(MainWindowX11, ResizedFromOutsideTheWindowKeepsEveryControlReachableAndFillsWithTheSkinsBackground)
{
    Start();
    ASSERT_TRUE(Loop().RunUntil([&] { return !Grab().empty(); }, std::chrono::seconds(10)));
    Pump(std::chrono::milliseconds(300));
    const std::vector<uint32_t> original = Grab();
    const int bar = static_cast<int>(GUI::Native::CMenuBar::kHeight);
    const int width = m_size.width;
    const int height = m_size.height + bar;

    // Larger: the new area has the skin's background colour (#131518), and the old size gives the
    // old picture back.
    ResizeFromOutside(width + 200, height + 150);
    const std::vector<uint32_t> grown = Grab(Core::C2DSize{width + 200, height + 150});
    ASSERT_FALSE(grown.empty());
    for (const auto& [x, y] :
         {std::pair{width + 100, bar + 20}, std::pair{width + 190, height + 140}, std::pair{20, height + 75}})
        EXPECT_EQ(grown[static_cast<size_t>(y) * static_cast<size_t>(width + 200) + static_cast<size_t>(x)], 0x131518u)
            << "at " << x << ", " << y;
    ResizeFromOutside(width, height);
    const std::vector<uint32_t> restored = Grab();
    ASSERT_EQ(restored.size(), original.size());
    size_t changed = 0;
    for (size_t i = 0; i < original.size(); ++i)
        changed += original[i] != restored[i] ? 1 : 0;
    EXPECT_LT(changed, original.size() / 200) << "the picture at the old size is the old one";

    // Smaller: dragging the scroll bars' thumbs brings the switch farthest down and then the one
    // farthest right into the window, and a click on each switches it (the last may open a window).
    auto& main = *static_cast<GUI::Native::CNativeWindow*>(m_lumbra->GetEditorWindow().GetNativeHandle());
    auto& skin = static_cast<Audio::Plugin::CAudioPluginSkinGUI&>(*m_lumbra->GetCore().GetInternals().GetCustomGUI());
    GUI::ILightWidget* rightmost = FarthestSwitch(main, *skin.GetSkinWidget().GetLightWidget(), true);
    GUI::ILightWidget* lowest = FarthestSwitch(main, *skin.GetSkinWidget().GetLightWidget(), false);
    ASSERT_TRUE(rightmost != nullptr && lowest != nullptr);
    constexpr int kSmall = 500;
    constexpr int kScrollBar = 15;
    const int content = kSmall - bar;
    ResizeFromOutside(kSmall, kSmall);
    int left = 0;
    int top = 0;
    ContentOrigin(left, top);
    const int horizontal = top + content - kScrollBar / 2;
    const int vertical = left + kSmall - kScrollBar / 2;
    const auto clickReached = [&](GUI::ILightWidget& control) {
        const Core::C2DPoint place = InContent(main, control);
        const Core::C2DSize size = control.GetSize();
        const int x = left + place.x + size.width / 2;
        const int y = top + place.y + size.height / 2;
        ASSERT_TRUE(x > left && x < left + kSmall - kScrollBar && y > top && y < top + content - kScrollBar)
            << "the switch's centre " << x - left << ", " << y - top << " is out of the window's " << kSmall << " x " << content;
        DataModel::ICaptureParam* param = TestSupport::ParamControlOf(control)->GetParam();
        ASSERT_NE(param, nullptr);
        const double before = param->GetValue();
        Press(x, y, true);
        Press(x, y, false);
        EXPECT_TRUE(Loop().RunUntil([&] { return param->GetValue() != before; }, std::chrono::seconds(10)))
            << "the click switches the switch";
    };
    Drag(vertical, top + 12, vertical, top + content); // the vertical thumb to the bottom
    clickReached(*lowest);
    Drag(vertical, top + content - kScrollBar - 12, vertical, top); // back to the top
    Drag(left + 12, horizontal, left + kSmall, horizontal);         // the horizontal thumb to the right end
    clickReached(*rightmost);
}

// The fake session has no thread of its own: the test is its audio thread, between turns of the
// main loop.
class CToneFeed {
public:
    explicit CToneFeed(TestSupport::Standalone::CFakeSession& session) : m_session(session) {}

    // Blocks of a 1 kHz sine at the amplitude on both inputs (0: silence).
    void Feed(int blocks, float amplitude)
    {
        auto& inputs = m_session.Inputs();
        const int frames = m_session.GetBufferSize();
        for (int b = 0; b < blocks; ++b) {
            for (auto& stream : inputs) {
                float* samples = stream.GetSamplesForWriting();
                for (int i = 0; i < frames; ++i)
                    samples[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * (m_frame + i) / 48000.0));
            }
            CStreams in(inputs);
            CStreams out(m_session.Outputs());
            ASSERT_NE(m_session.GetCallback(), nullptr);
            (void)m_session.GetCallback()->Process(in, out, frames, {});
            m_frame += frames;
        }
    }

private:
    class CStreams : public Audio::IO::IAudioStreams {
    public:
        explicit CStreams(std::vector<Audio::DSP::CDynamicAudioStream>& streams) : m_streams(streams) {}
        int GetCount() const override { return static_cast<int>(m_streams.size()); }
        const Audio::DSP::IAudioStream& GetAt(int i) const override { return m_streams[static_cast<size_t>(i)]; }
        Audio::DSP::IAudioStream& GetAt(int i) override { return m_streams[static_cast<size_t>(i)]; }

    private:
        std::vector<Audio::DSP::CDynamicAudioStream>& m_streams;
    };

    TestSupport::Standalone::CFakeSession& m_session;
    int64_t m_frame = 0;
};

// Pixels whose green clearly leads: the lit part of a meter.
int CountLit(const std::vector<uint32_t>& pixels)
{
    int lit = 0;
    for (const uint32_t p : pixels) {
        const int r = static_cast<int>((p >> 16) & 0xFF);
        const int g = static_cast<int>((p >> 8) & 0xFF);
        const int b = static_cast<int>(p & 0xFF);
        if (g > 120 && g > r + 40 && g > b + 40)
            ++lit;
    }
    return lit;
}

// The program on the fake device, its session's callback set: the test feeds its blocks.
class MainWindowX11Fed : public MainWindowX11 {
protected:
    void StartFed()
    {
        UseFakeDevice();
        Start();
        TestSupport::Standalone::CFakeSession* session = m_fake->lastSession;
        ASSERT_NE(session, nullptr) << "the program opens the fake device";
        ASSERT_TRUE(
            Loop().RunUntil([&] { return session->running && session->GetCallback() != nullptr; }, std::chrono::seconds(30)));
        m_feed.emplace(*session);
    }
    // Silence until the window rests: two looks a quarter of a second apart see the same pixels.
    // Answers those pixels (empty when the window did not come to rest).
    std::vector<uint32_t> BringToRest()
    {
        using Clock = std::chrono::steady_clock;
        std::vector<uint32_t> resting;
        std::vector<uint32_t> previous;
        for (const auto until = Clock::now() + std::chrono::seconds(30); Clock::now() < until;) {
            previous = std::move(resting);
            m_feed->Feed(48, 0.0f);
            Pump(std::chrono::milliseconds(250));
            resting = Grab();
            if (!resting.empty() && resting == previous)
                return resting;
        }
        return {};
    }

    std::optional<CToneFeed> m_feed;
};

TEST_F(MainWindowX11Fed, AMinusTwelveDBToneOnTheInputsLightsTheMetersAndSilenceLetsThemFall)
{
    using Clock = std::chrono::steady_clock;
    ASSERT_NO_FATAL_FAILURE(StartFed());
    CToneFeed& feed = *m_feed;
    const std::vector<uint32_t> resting = BringToRest();
    ASSERT_FALSE(resting.empty()) << "the window comes to rest in silence";
    const int litAtRest = CountLit(resting);

    // -12 dBFS: the meters rise at the output refresh rate.
    int lit = litAtRest;
    for (const auto until = Clock::now() + std::chrono::seconds(20); Clock::now() < until && lit <= litAtRest + 100;) {
        feed.Feed(8, 0.25f);
        Pump(std::chrono::milliseconds(50));
        lit = CountLit(Grab());
    }
    EXPECT_GT(lit, litAtRest + 100) << "lit pixels at rest " << litAtRest << ", with the tone " << lit;

    // Silence again: the meters fall back to where they rested.
    for (const auto until = Clock::now() + std::chrono::seconds(20); Clock::now() < until && lit > litAtRest;) {
        feed.Feed(8, 0.0f);
        Pump(std::chrono::milliseconds(50));
        lit = CountLit(Grab());
    }
    EXPECT_LE(lit, litAtRest);
}

// Shown at rest, with silent blocks coming as a device brings them, the window wakes its loop for
// nothing: no timer fires, no command runs (a repaint is one), and the pixels stay as they were.
TEST_F(MainWindowX11Fed, AtRestInSilenceTheWindowsLoopRunsNothingWhileBlocksCome)
{
    ASSERT_NO_FATAL_FAILURE(StartFed());
    const std::vector<uint32_t> resting = BringToRest();
    ASSERT_FALSE(resting.empty()) << "the window comes to rest in silence";
    // Each turn: a quarter of a second of blocks, then the loop waits until something is due, up
    // to five of the meters' refresh periods (50 ms).
    for (int turn = 0; turn < 8; ++turn) {
        m_feed->Feed(48, 0.0f);
        EXPECT_FALSE(Loop().RunOnce(std::chrono::milliseconds(250))) << "turn " << turn;
    }
    EXPECT_TRUE(Grab() == resting);
}

// A laptop's screen of 1366 x 768: the first main window fits it with a window manager's frame and
// a desktop panel (below the panel where the window manager tells the work area), and scrolls the
// whole skin.
class MainWindowX11OnALaptop : public MainWindowX11 {
protected:
    MainWindowX11OnALaptop()
    {
        m_screenWidth = 1366;
        m_screenHeight = 768;
    }
    // The window manager's word: the root window's _NET_WORKAREA (one desktop).
    void TellWorkArea(long x, long y, long width, long height)
    {
        Display* display = XOpenDisplay(m_server.GetDisplayName().c_str());
        ASSERT_NE(display, nullptr);
        const long area[] = {x, y, width, height};
        XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(area), 4);
        XSync(display, False);
        XCloseDisplay(display);
    }
    // The X11 window's place and size on the screen.
    XWindowAttributes Attributes()
    {
        XWindowAttributes attributes{};
        EXPECT_NE(XGetWindowAttributes(m_connection, static_cast<::Window>(m_window), &attributes), 0);
        return attributes;
    }
};

TEST_F(MainWindowX11OnALaptop, TheFirstWindowLeavesRoomForAFrameAndAPanelAndScrollsTheSkin)
{
    Start();
    const XWindowAttributes window = Attributes();
    EXPECT_LE(window.width + VeskExt::StandAlonePlugin::kFrameWidth, 1366);
    EXPECT_LE(window.height + VeskExt::StandAlonePlugin::kFrameHeight + VeskExt::StandAlonePlugin::kPanelRoom, 768);
    EXPECT_GE(window.x, 0);
    EXPECT_GE(window.y, 0);
    const Audio::Plugin::ICustomPluginGUI::CSize editor = m_lumbra->GetCore().GetEditor()->GetSize();
    // The skin scrolls up and down, and the window is a scroller wider than the skin, so that the
    // skin's whole width shows beside the scroller (no scrolling sideways).
    EXPECT_LT(m_size.height, editor.height) << "the skin scrolls in the window";
    const int scroller = static_cast<int>(GUI::Widgets::CScrollablePane::kScrollerWidth);
    EXPECT_EQ(m_size.width, std::min(editor.width + scroller, 1366 - VeskExt::StandAlonePlugin::kFrameWidth));
    Pump(std::chrono::milliseconds(300));
    cairo_surface_t* pixels = TestSupport::GrabX11Window(m_connection, m_window, window.width, window.height);
    ASSERT_NE(pixels, nullptr);
    const std::string png = testing::TempDir() + "lumbra-main-window-1366x768.png";
    EXPECT_EQ(cairo_surface_write_to_png(pixels, png.c_str()), CAIRO_STATUS_SUCCESS);
    std::printf("The main window on a 1366 x 768 screen: %s\n", png.c_str());
    cairo_surface_destroy(pixels);

    // The program's own texts (the master's recording file among them) are whole, or their
    // tooltip holds them whole.
    auto& main = *static_cast<GUI::Native::CNativeWindow*>(m_lumbra->GetEditorWindow().GetNativeHandle());
    auto& skin = static_cast<Audio::Plugin::CAudioPluginSkinGUI&>(*m_lumbra->GetCore().GetInternals().GetCustomGUI());
    int cut = 0;
    EXPECT_EQ(TestSupport::CutTextsWithoutTheirTooltip(*skin.GetSkinWidget().GetLightWidget(), *main.GetContentView(), cut), "");
}

TEST_F(MainWindowX11OnALaptop, TheFirstWindowOpensInTheWorkAreaTheWindowManagerTells)
{
    TellWorkArea(0, 27, 1366, 741); // a panel of 27 pixels at the top
    Start();
    const XWindowAttributes window = Attributes();
    EXPECT_GE(window.y, 27) << "below the panel";
    EXPECT_LE(window.y + window.height + VeskExt::StandAlonePlugin::kFrameHeight, 768);
    EXPECT_EQ(window.height, 741 - VeskExt::StandAlonePlugin::kFrameHeight) << "the area's whole height";
}

} // namespace
