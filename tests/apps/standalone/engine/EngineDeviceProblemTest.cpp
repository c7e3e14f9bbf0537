// What the engine says when the chosen audio device does not run, and the set-up values it refuses
// to use: the cases the user meets (a JACK server that is not running, a server at another rate
// than the set-up's, a device that is gone) and the values a broken set-up file brings.
#include "apps/standalone/engine/CAudioMIDIEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/midi/CMIDISystem.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "tests/support/midi/FakePortMidi.h"
#include "tests/support/standalone/CFakeAudioDevices.h"
#include "tests/support/standalone/CTestProcessor.h"

namespace {

using namespace Vesk;
using TestSupport::Standalone::CFakeAudioSystem;
using TestSupport::Standalone::CFakeSubSystem;
using TestSupport::Standalone::CTestProcessor;
using VeskExt::StandAlonePlugin::CAudioMIDIEngine;

// Member order matters here: the engine takes pointers to the fakes and the MIDI system, so it
// stands last, is built after them and is destroyed before them.
struct CEngineOn {
    CEngineOn() : engine(&audio, &midiSystem, nullptr) {}
    // Makes the user's choices first, then opens and starts, so the engine meets driver, device
    // and rate together. A test must add its drivers and devices to the fake audio system before
    // it calls this.
    void Open(const std::string& driver, const std::string& device, double rate)
    {
        engine.Init();
        engine.SetProcessor(&processor);
        engine.SetSubSystemName(driver);
        engine.SetInputDeviceName(device);
        engine.SetOutputDeviceName(device);
        engine.SetSampleRate(rate);
        engine.OpenAudio(false);
        engine.Start();
    }
    CFakeAudioSystem audio;
    TestMIDI::FakePortMidi midi;
    Audio::MIDIIO::CMIDISystem midiSystem{&midi};
    CTestProcessor processor{2, 2};
    CAudioMIDIEngine engine;
};

TEST(EngineDeviceProblem, AMissingJackServerIsSaidWithHowToStartOneAndTheEngineRunsWithoutADevice)
{
    CEngineOn fixture;
    fixture.audio.AddSubSystem("ALSA").AddDevice("HDA Intel", 2, 2);
    fixture.audio.AddSubSystem("Network Audio").AddDevice("Network Device", 2, 2);
    fixture.Open("JACK", "system", 48000.0);
    const std::string problem = fixture.engine.GetDeviceProblem();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The advice that follows is checked by two key phrases, which leaves the rest of its
    // wording free to change.
    EXPECT_EQ(problem.rfind("The audio driver \"JACK\" is not available: no JACK server is running.", 0), 0u) << problem;
    EXPECT_NE(problem.find("jackd -d alsa"), std::string::npos) << problem;
    EXPECT_NE(problem.find("Restart Audio Engine"), std::string::npos) << problem;
    // Zero means that no rate is offered; with no server there is none to propose.
    EXPECT_EQ(fixture.engine.GetOfferedSampleRate(), 0.0);
    EXPECT_TRUE(fixture.engine.IsAudioRunning()) << "on the device-less session meanwhile";
}

TEST(EngineDeviceProblem, ARateTheServerDoesNotRunStopsTheEngineWithTheServersRateOffered)
{
    CEngineOn fixture;
    // Listed under its full name but chosen as "JACK" below: the engine finds the driver by a part
    // of its name.
    CFakeSubSystem& jack = fixture.audio.AddSubSystem("JACK Audio Connection Kit");
    jack.AddDevice("system", 2, 2);
    // The fake device runs at this rate alone, so opening it at 44100 fails and 48000 is what the
    // engine can offer instead.
    jack.onlyRate = 48000.0;
    fixture.audio.AddSubSystem("Network Audio").AddDevice("Network Device", 2, 2);
    fixture.Open("JACK", "system", 44100.0);
    EXPECT_FALSE(fixture.engine.IsAudioRunning());
    EXPECT_EQ(fixture.engine.GetDeviceProblem(), "The audio device \"system\" cannot run at 44100 Hz: it runs at 48000 Hz.");
    EXPECT_EQ(fixture.engine.GetOfferedSampleRate(), 48000.0);
    // Taking the offer is a single setter call. No OpenAudio or Start follows, so the setter
    // itself has to bring the stopped engine back, clear the problem text and withdraw the offer.
    fixture.engine.SetSampleRate(fixture.engine.GetOfferedSampleRate());
    EXPECT_TRUE(fixture.engine.IsAudioRunning());
    EXPECT_EQ(fixture.engine.GetDeviceProblem(), "");
    EXPECT_EQ(fixture.engine.GetOfferedSampleRate(), 0.0);
}

// Separates two outcomes. A driver that is present with a device that is missing or not chosen
// leaves the engine stopped with a problem text, whereas choosing no driver at all is valid and
// reports nothing.
TEST(EngineDeviceProblem, ADeviceThatIsGoneOrNoneChosenIsSaid)
{
    struct Case {
        const char* device;
        const char* problem;
    };
    const Case cases[] = {
        {"USB Audio", "The audio device \"USB Audio\" is not available in \"ALSA\"."},
        {"", "No audio device of \"ALSA\" is chosen."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // A new engine for each case, so that no problem text or session is carried over from the
        // case before.
        CEngineOn fixture;
        fixture.audio.AddSubSystem("ALSA").AddDevice("HDA Intel", 2, 2);
        fixture.audio.AddSubSystem("Network Audio").AddDevice("Network Device", 2, 2);
        fixture.Open("ALSA", c.device, 48000.0);
        EXPECT_EQ(fixture.engine.GetDeviceProblem(), c.problem);
        EXPECT_FALSE(fixture.engine.IsAudioRunning());
    }
    // An empty driver name stands for "None", and the empty device name beside it is then no
    // problem, unlike in the second case above.
    CEngineOn none;
    none.audio.AddSubSystem("ALSA").AddDevice("HDA Intel", 2, 2);
    none.audio.AddSubSystem("Network Audio").AddDevice("Network Device", 2, 2);
    none.Open("", "", 48000.0);
    EXPECT_EQ(none.engine.GetDeviceProblem(), "") << "the driver \"None\" is a choice, not a problem";
    // As the run command writes it when no JACK server could be started.
    CEngineOn named;
    named.audio.AddSubSystem("ALSA").AddDevice("HDA Intel", 2, 2);
    named.audio.AddSubSystem("Network Audio").AddDevice("Network Device", 2, 2);
    // The device name "Input" matches no device of the fakes, yet it raises no problem: without a
    // driver the device names do not count.
    named.Open("None", "Input", 48000.0);
    EXPECT_EQ(named.engine.GetDeviceProblem(), "") << "the driver named \"None\" is the same choice";
    EXPECT_TRUE(named.engine.IsAudioRunning()) << "on the device-less session";
}

// A set-up whose rate, buffer size, tempo or time signature lies outside what the preferences
// offer is refused as a whole: a rate of 1e9 sized buffers of gigabytes, 1e308 aborted the program
// and NaN ran the engine at "nan Hz".
TEST(EngineDeviceProblem, ASetupOutsideThePreferencesRangesIsRefusedWithNothingApplied)
{
    // Rate, buffer size, tempo and device names differ from what a new engine holds (44100, 256,
    // 120, "Input"), so a value applied from this text would show up in the checks below.
    const std::string valid =
        R"(<Config configIndex="0" subSystemName="" inputDeviceName="In" outputDeviceName="Out" bufferSize="512")"
        R"( sampleRate="48000" tempo="90" timeSigTop="3" timeSigBottom="8"><audioInputsMap itemCount="0"/>)"
        R"(<audioOutputsMap itemCount="0"/></Config>)";
    struct Case {
        const char* key;
        const char* value;
    };
    // Each row spoils one attribute and leaves the others valid. The "nan" rows matter on their
    // own: ordered comparisons with NaN are false, so a check that asks whether a value is below
    // the minimum or above the maximum would let it through.
    const Case cases[] = {
        {"sampleRate", "1e9"}, {"sampleRate", "1e308"}, {"sampleRate", "nan"},     {"sampleRate", "0"}, {"sampleRate", "-48000"},
        {"sampleRate", "inf"}, {"bufferSize", "0"},     {"bufferSize", "9000"},    {"tempo", "nan"},    {"tempo", "0"},
        {"tempo", "400.5"},    {"timeSigTop", "0"},     {"timeSigBottom", "4097"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        std::string text = valid;
        // The key includes the equals sign and the opening quote, so the position found plus the
        // key's length is the first character of the value. The text up to the closing quote is
        // then replaced: sampleRate="48000" becomes sampleRate="1e9". A new row needs a key that
        // occurs in the valid text.
        const std::string key = std::string(c.key) + "=\"";
        const size_t at = text.find(key) + key.size();
        text.replace(at, text.find('"', at) - at, c.value);
        Serialization::CXmlDataObject document("Config");
        ASSERT_TRUE(document.LoadFromText(text.c_str()));
        std::string reason;
        // The check is static and needs no engine. Its reason has to open with the quoted name of
        // the spoiled attribute, which proves that this value caused the refusal.
        EXPECT_FALSE(CAudioMIDIEngine::ValidateSetup(document, reason));
        EXPECT_EQ(reason.rfind(std::string("\"") + c.key + "\" is ", 0), 0u) << reason;
        CEngineOn fixture;
        fixture.engine.Init();
        EXPECT_FALSE(fixture.engine.ReadSetup(document));
        // These are the values from before the reading. In the tempo rows, for instance, the
        // document's rate of 48000 is valid by itself and still must not arrive.
        EXPECT_EQ(fixture.engine.GetSampleRate(), 44100.0);
        EXPECT_EQ(fixture.engine.GetBufferSize(), 256);
        EXPECT_EQ(fixture.engine.GetTempo(), 120.0);
        EXPECT_EQ(fixture.engine.GetInputDeviceName(), "Input") << "nothing of a refused set-up is applied";
    }
    // The counterpart to the table: the unspoiled text is accepted and applied, so the refusals
    // above come from the replaced values and not from the rest of the document.
    Serialization::CXmlDataObject document("Config");
    ASSERT_TRUE(document.LoadFromText(valid.c_str()));
    CEngineOn fixture;
    fixture.engine.Init();
    EXPECT_TRUE(fixture.engine.ReadSetup(document));
    EXPECT_EQ(fixture.engine.GetSampleRate(), 48000.0);
    EXPECT_EQ(fixture.engine.GetTimeSigBottom(), 8);
}

} // namespace
