// The application's main window on the X11 back end of a private Xvfb server: a real X11 window
// whose content view the core's editor is opened in by the window's X11 id; its pixels are written
// as a PNG for a person to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "apps/standalone/CPluginApplication.h"
#include "audio/midi/CMIDISystem.h"
#include "framework/gui/application/CApplication.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CX11Backend.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/midi/FakePortMidi.h"
#include "tests/support/plugin/CFixtureDefaultSkin.h"
#include "tests/support/standalone/CFakeAudioDevices.h"

// Last: Xlib's macros would clash with the headers above.
#include "tests/support/gui/X11WindowGrab.h"

namespace {

using namespace Vesk;
using VeskExt::StandAlonePlugin::CPluginApplication;

TEST(MainWindowX11, TheMainWindowIsAnX11WindowWithTheCoresEditorInIt)
{
    TestSupport::CXvfbServer server;
    if (!server.Start())
        GTEST_SKIP() << server.GetFailure();
    TestSupport::CTempFolder folder;
    const TestSupport::CScopedEnvironment display("DISPLAY", server.GetDisplayName().c_str());
    const TestSupport::CScopedEnvironment config("XDG_CONFIG_HOME", folder.Sub("config").c_str());
    const TestSupport::CScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.Sub("documents").c_str());
    GUI::Native::CX11Backend backend;
    ASSERT_TRUE(backend.Open(nullptr));
    GUI::Native::CNativeLoop& loop = GUI::Native::CNativeLoop::Main();
    GUI::Native::CBackendWindows windows(backend, loop);
    const TestSupport::CFixtureDefaultSkin skin;
    TestSupport::Standalone::CFakeAudioSystem audio;
    TestMIDI::FakePortMidi portMidi;
    Audio::MIDIIO::CMIDISystem midiSystem(&portMidi);
    GUI::CApplication application(nullptr, nullptr);
    CPluginApplication::CServices services;
    services.audioSystem = &audio;
    services.midiSystem = &midiSystem;
    auto lumbra = std::make_unique<CPluginApplication>(std::move(services));
    TestSupport::CRecordingMessageBoxes boxes(1);
    ASSERT_TRUE(lumbra->OnStart(application));

    auto& window = lumbra->GetEditorWindow();
    ASSERT_TRUE(window.IsCreated());
    const auto id = static_cast<GUI::Native::CNativeWindow*>(window.GetNativeHandle())->GetBackendWindow();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(window.GetEditorParent(), reinterpret_cast<void*>(static_cast<uintptr_t>(id))) << "editors get the X11 window id";
    const Core::C2DSize size = window.GetSize();
    ASSERT_GT(size.width, 0);
    ASSERT_GT(size.height, 0);

    // The window is centred for a 1920-point screen; the test server's is 640 x 480.
    (void)window.SetPosition({0, 0});
    Display* connection = XOpenDisplay(server.GetDisplayName().c_str());
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(loop.RunUntil(
        [&] {
            XWindowAttributes attributes{};
            return XGetWindowAttributes(connection, static_cast<::Window>(id), &attributes) != 0 &&
                   attributes.map_state == IsViewable && attributes.width == size.width && attributes.x + attributes.width <= 640;
        },
        std::chrono::seconds(30)));
    (void)loop.RunUntil([] { return false; }, std::chrono::milliseconds(300)); // let it paint
    cairo_surface_t* pixels = TestSupport::GrabX11Window(connection, id, size.width, size.height);
    XCloseDisplay(connection);
    ASSERT_NE(pixels, nullptr);
    const std::string png = testing::TempDir() + "lumbra-main-window.png";
    EXPECT_EQ(cairo_surface_write_to_png(pixels, png.c_str()), CAIRO_STATUS_SUCCESS);
    std::printf("The main window's pixels: %s\n", png.c_str());
    cairo_surface_destroy(pixels);

    application.RemoveQuitListeners();
    EXPECT_EQ(lumbra->OnQuit(), 0);
}

} // namespace
