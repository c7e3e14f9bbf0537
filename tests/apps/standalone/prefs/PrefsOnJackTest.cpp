// The preferences window over the real PortAudio devices with a private JACK server on its dummy
// driver: the driver list offers JACK, whose device list holds "system", and choosing it runs
// the engine there. Skipped when jackd is not installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>

#include "apps/standalone/engine/portaudio/CAudioSystem.h"
#include "apps/standalone/prefs/CPrefsWindow.h"
#include "framework/gui/native/CNativeMenu.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/standalone/CJackServer.h"
#include "tests/support/standalone/CPrefsWindowFixture.h"

namespace {

using namespace Vesk;
using Audio::IOPortAudioImpl::CAudioSystem;
using TestSupport::Standalone::CJackServer;

// access() returns 0 when the file exists and may be executed. Only these two places are looked
// at: with jackd anywhere else the test is skipped.
bool JackdInstalled()
{
    return access("/usr/bin/jackd", X_OK) == 0 || access("/usr/local/bin/jackd", X_OK) == 0;
}

// The position of the first item containing part, -1 when none does.
int FindItem(const GUI::Widgets::CDropDownListWidgetBase& list, const std::string& part)
{
    // A list without a native menu fails the loop condition at once and gives -1, as if nothing
    // matched.
    GUI::Native::CNativeMenu* menu = list.GetNativeMenu();
    for (int i = 0; menu != nullptr && i < menu->GetItemCount(); ++i)
        if (menu->GetItem(i)->title.find(part) != std::string::npos)
            return i;
    return -1;
}

TEST(PrefsOnJack, JackListsSystemAndRunsTheEngine)
{
    if (!JackdInstalled())
        GTEST_SKIP() << "jackd is not installed";
    CJackServer server;
    ASSERT_TRUE(server.Start());
    CAudioSystem system;
    // The server needs time to come up, so its device is waited for, up to 20 seconds, before an
    // engine is built on the system.
    ASSERT_TRUE(TestSupport::Standalone::WaitForJackSystemDevice(system, std::chrono::seconds(20)))
        << "no JACK server named " << server.GetName() << " came up";
    {
        // This block ends before system.Terminate(), so everything using the audio system is gone
        // by then. Inside it the order matters too: each object is declared after those it is
        // given pointers or references to, and so is destroyed before them.
        TestMIDI::FakePortMidi midi;
        Audio::MIDIIO::CMIDISystem midiSystem{&midi};
        TestSupport::Standalone::CTestProcessor processor(2, 2);
        VeskExt::StandAlonePlugin::CAudioMIDIEngine engine(&system, &midiSystem, nullptr);
        engine.Init();
        engine.SetProcessor(&processor);
        engine.SetSampleRate(48000.0);
        engine.OpenAudio(false);
        engine.Start();
        TestSupport::CTempFolder temp;
        VeskExt::StandAlonePlugin::CPrefsWindow window(engine, temp.Sub("audio-midi-setup.xml"), nullptr);
        window.Open();
        auto& pane = window.GetGeneralPane();
        EXPECT_EQ(pane.GetStatusText(), "Audio Engine Is Running") << "driver \"None\"";

        const int jack = FindItem(pane.GetDriverList(), "JACK");
        // Above 0 rules out both "not found" (-1) and the first item of the list.
        ASSERT_GT(jack, 0);
        ASSERT_TRUE(pane.GetDriverList().GetNativeMenu()->ChooseItem(jack));
        // The device lists depend on the driver, so they are searched only after JACK has been
        // chosen.
        const int input = FindItem(pane.GetInputDeviceList(), "system");
        const int output = FindItem(pane.GetOutputDeviceList(), "system");
        ASSERT_GT(input, 0);
        ASSERT_GT(output, 0);
        ASSERT_TRUE(pane.GetInputDeviceList().GetNativeMenu()->ChooseItem(input));
        ASSERT_TRUE(pane.GetOutputDeviceList().GetNativeMenu()->ChooseItem(output));
        EXPECT_NE(engine.GetSubSystemName().find("JACK"), std::string::npos);
        EXPECT_EQ(engine.GetInputDeviceName(), "system");
        EXPECT_EQ(pane.GetStatusText(), "Audio Engine Is Running");
        // The count is read before waiting, because frames already ran under driver "None". Only
        // 48000 further ones, one second at the rate set above, show that the core runs now.
        const int64_t before = processor.frames.load();
        EXPECT_TRUE(TestSupport::WaitFor([&] { return processor.frames.load() >= before + 48000; }, std::chrono::seconds(20)))
            << "the core runs on JACK's clock";
        // The window goes first, then the loop is drained, and only then is the audio closed, all
        // while the engine still exists.
        window.Destroy();
        TestSupport::Standalone::DrainLoop();
        engine.CloseAudio();
    }
    EXPECT_TRUE(system.Terminate());
}

} // namespace
