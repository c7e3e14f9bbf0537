#pragma once
// An engine for the preferences window's tests: fake audio sub-systems, a fake PortMidi with
// two inputs and one output, a processor with named IO configurations, and the window over a
// set-up file in a temporary folder; plus the key and loop helpers the window's tests share.
#include <chrono>
#include <memory>
#include <string>

#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "apps/standalone/prefs/CPrefsWindow.h"
#include "audio/dsp/core/CIOConfiguration.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/midi/CMIDISystem.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/KeyTranslation.h"
#include "framework/gui/native/NativeEvent.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/midi/FakePortMidi.h"
#include "tests/support/standalone/CFakeAudioDevices.h"
#include "tests/support/standalone/CTestProcessor.h"

namespace Vesk::TestSupport::Standalone {

// A test processor whose process information lists the given configurations.
class CConfiguredProcessor : public CTestProcessor {
public:
    CConfiguredProcessor(int count, const Audio::DSP::CIOConfiguration* configurations)
        : CTestProcessor(2, 2), m_info(count, configurations, 0)
    {
    }
    const Audio::DSP::IProcessInfo& GetProcessInfo() const override { return m_info; }
    const Audio::DSP::IIOConfiguration& GetIOConfiguration() const override { return m_info; }

private:
    Audio::DSP::CProcessInfo m_info;
};

inline GUI::Native::CNativeWindow& NativeOf(GUI::CWindowBase& window)
{
    return *static_cast<GUI::Native::CNativeWindow*>(window.GetNativeHandle());
}

// A press and release of the key (an X11 keysym) sent to the window, as the back end sends them.
inline void Stroke(GUI::CWindowBase& window, uint32_t keysym)
{
    for (bool press : {true, false}) {
        GUI::Native::NativeEvent event;
        GUI::Native::TranslateKey(event, keysym, 0, press);
        if (window.IsCreated())
            (void)NativeOf(window).SendEvent(event);
    }
}

inline void Type(GUI::CWindowBase& window, const char* text)
{
    for (const char* p = text; *p != '\0'; ++p)
        Stroke(window, static_cast<unsigned char>(*p));
}

// Runs what is posted to the main loop until nothing is left.
inline void DrainLoop()
{
    GUI::Native::CNativeLoop& loop = GUI::Native::CNativeLoop::Main();
    (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, std::chrono::seconds(10));
    (void)loop.RunOnce(std::chrono::milliseconds(0));
}

struct CPrefsWindowFixture {
    static Audio::DSP::CIOConfiguration Configuration(int inputs, int outputs, const char* name)
    {
        return Audio::DSP::CIOConfiguration(inputs, outputs, name);
    }

    CPrefsWindowFixture()
    {
        midi.AddDevice("Keys", true, false);
        midi.AddDevice("Pads", true, false);
        midi.AddDevice("Synth", false, true);
    }
    ~CPrefsWindowFixture()
    {
        window.reset();
        DrainLoop();
        if (engine != nullptr)
            engine->CloseAudio();
    }
    // Builds the engine, opens and starts it, then builds the window.
    void Create()
    {
        engine = std::make_unique<VeskExt::StandAlonePlugin::CAudioMIDIEngine>(&audio, &midiSystem, nullptr);
        engine->Init();
        engine->SetProcessor(&processor);
        engine->OpenAudio(false);
        engine->Start();
        window = std::make_unique<VeskExt::StandAlonePlugin::CPrefsWindow>(*engine, temp.Sub("audio-midi-setup.xml"), nullptr);
    }
    std::string SetupFile() const { return temp.Sub("audio-midi-setup.xml"); }

    const Audio::DSP::CIOConfiguration configurations[3] = {Configuration(2, 2, "Stereo"), Configuration(1, 0, ""),
                                                            Configuration(4, 4, "Quad")};
    CFakeAudioSystem audio;
    TestMIDI::FakePortMidi midi;
    Audio::MIDIIO::CMIDISystem midiSystem{&midi};
    CConfiguredProcessor processor{3, configurations};
    CTempFolder temp;
    std::unique_ptr<VeskExt::StandAlonePlugin::CAudioMIDIEngine> engine;
    std::unique_ptr<VeskExt::StandAlonePlugin::CPrefsWindow> window;
};

} // namespace Vesk::TestSupport::Standalone
