// The effect class in process: the dispatcher's answers, parameters and their texts, channels
// and pins, and the notifications the timer hands to the host.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "framework/core/serialization/CXmlDataObject.h"
#include "tests/plugins/vst2/VSTPlugTestFixture.h"

namespace VeskExt::VSTPlugin {
namespace {

using namespace Vesk::Platform::Vst2;
using Testing::CPlugFixture;

TEST(CVSTPlugTest, CapabilitiesAnswerAsTheTableSays)
{
    CPlugFixture fixture;
    ASSERT_NE(fixture.plug, nullptr);
    struct Row {
        const char* text;
        VstIntPtr answer;
    };
    // 0xBEEF0000 does not fit a signed 32-bit integer, so the answer has to travel at the full
    // width of VstIntPtr. Cut to int32_t on the way it would come back negative and the row would
    // fail. An unknown question and an empty one both get 0.
    const Row rows[] = {
        {"sendVstMidiEvent", 1},
        {"receiveVstTimeInfo", 1},
        {"bypass", 1},
        {"hasCockosExtensions", 0xBEEF0000},
        {"hasTarnwickExtensions", 0x54776B58},
        // The test product has no interface, so no view as configuration.
        {"hasCockosViewAsConfig", 0},
        {"offline", 0},
        {"", 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(fixture.Dispatch(effCanDo, 0, 0, const_cast<char*>(row.text)), row.answer) << row.text;
    // A question without a text gets the same 0 as an unknown one.
    EXPECT_EQ(fixture.Dispatch(effCanDo), 0);
    EXPECT_EQ(fixture.Dispatch(effGetNumMidiInputChannels), 16);
    EXPECT_EQ(fixture.Dispatch(effCanBeAutomated, 3), 1);
    EXPECT_EQ(fixture.effect->flags & effFlagsHasEditor, 0);
    char name[64] = {};
    // Index 7 still gets a name from this product. With factory presets loaded, an index past the
    // last program answers 0 instead, as the loopback test checks.
    EXPECT_EQ(fixture.Dispatch(effGetProgramNameIndexed, 7, 0, name), 1);
    EXPECT_STREQ(name, "User Program");
}

TEST(CVSTPlugTest, VersionTextsAndCategoriesMapToTheHostsNumbers)
{
    // The digits are read in order, dots skipped, and filled up with zeros to four places: "1.05"
    // gives 1, 0, 5 and so 1050, while "1.4" gives 1400. The zero in "1.05" therefore has to
    // count, or it would equal "1.5".
    const std::pair<const char*, int32_t> versions[] = {{"1.41", 1410}, {"1.05", 1050}, {"2.1.3", 2130},
                                                        {"3", 3000},    {"", 0},        {"1.4", 1400}};
    for (const auto& [text, version] : versions)
        EXPECT_EQ(CVSTPlug::VendorVersion(text), version) << text;
    EXPECT_EQ(CVSTPlug::VendorVersion(nullptr), 0);
    // Codes without a counterpart, here 14, 15 and -1, fall back to the unknown category, so a
    // negative code must not be used as a table index unchecked.
    const std::pair<int32_t, int32_t> categories[] = {
        {0, kPlugCategEffect},     {1, kPlugCategSynth},    {5, kPlugCategMastering}, {9, kPlugCategRoomFx},
        {12, kPlugCategGenerator}, {14, kPlugCategUnknown}, {15, kPlugCategUnknown},  {-1, kPlugCategUnknown}};
    for (const auto& [code, category] : categories)
        EXPECT_EQ(CVSTPlug::PlugCategory(code), category) << code;
}

TEST(CVSTPlugTest, BypassFollowsParameterZeroAndTheBypassOpcode)
{
    CPlugFixture fixture;
    char text[32] = {};
    // Bypass has two ways in, the parameter and the opcode, and one state behind them. Each change
    // below is made through one and read back through the parameter or its text.
    fixture.effect->setParameter(fixture.effect, 0, 1.0f);
    fixture.Dispatch(effGetParamDisplay, 0, 0, text);
    EXPECT_STREQ(text, "On");
    // The state travels in the value argument: 0 switches bypass off although the parameter had
    // just switched it on.
    EXPECT_EQ(fixture.Dispatch(effSetBypass, 0, 0), 1);
    fixture.Dispatch(effGetParamDisplay, 0, 0, text);
    EXPECT_STREQ(text, "Off");
    EXPECT_EQ(fixture.effect->getParameter(fixture.effect, 0), 0.0f);
    fixture.Dispatch(effSetBypass, 0, 1);
    EXPECT_EQ(fixture.effect->getParameter(fixture.effect, 0), 1.0f);
    // The host's own changes are not echoed back as automation.
    EXPECT_TRUE(fixture.host.calls.empty());
}

TEST(CVSTPlugTest, TextsParseIntoValuesAndTheCockosExtensionFormatsAndParses)
{
    CPlugFixture fixture;
    // The gain runs from 0 to 4 in plain units and the host sees it scaled to 0..1, so the text
    // "2" becomes 2 / 4 = 0.5.
    EXPECT_EQ(fixture.Dispatch(effString2Parameter, 1, 0, const_cast<char*>("2")), 1);
    EXPECT_FLOAT_EQ(fixture.effect->getParameter(fixture.effect, 1), 0.5f);
    // Unparsable text changes nothing and still answers 1.
    EXPECT_EQ(fixture.Dispatch(effString2Parameter, 1, 0, const_cast<char*>("loud")), 1);
    EXPECT_FLOAT_EQ(fixture.effect->getParameter(fixture.effect, 1), 0.5f);
    char display[256] = {};
    // In the extension call the index holds the inner opcode, the value holds the parameter and
    // opt the normalised value to format. The text is made from that value, 0.25 * 4 = 1.00, and
    // not from the 0.5 the parameter holds at this point.
    EXPECT_EQ(fixture.Dispatch(effVendorSpecific, effGetParamDisplay, 1, display, 0.25f), 0xBEEF);
    EXPECT_STREQ(display, "1.00");
    // Without a buffer the call is still acknowledged, so a host can ask whether formatting is
    // supported before it provides room for a text.
    EXPECT_EQ(fixture.Dispatch(effVendorSpecific, effGetParamDisplay, 1, nullptr, 0.25f), 0xBEEF);
    // The buffer is input and output at once: the plain text "3" is replaced by the normalised 3 /
    // 4. The result is longer than the input, so the buffer needs room beyond the text it brings.
    char parse[256] = "3";
    EXPECT_EQ(fixture.Dispatch(effVendorSpecific, effString2Parameter, 1, parse), 0xBEEF);
    EXPECT_STREQ(parse, "0.750000");
    char bad[256] = "loud";
    // Here a text that does not parse is reported with 0, unlike effString2Parameter above, which
    // answers 1 either way. An unknown inner opcode gets 0 as well.
    EXPECT_EQ(fixture.Dispatch(effVendorSpecific, effString2Parameter, 1, bad), 0);
    EXPECT_EQ(fixture.Dispatch(effVendorSpecific, 12345, 1, bad), 0);
}

TEST(CVSTPlugTest, TailAndLatencyReachTheHostTheLatencyChangeFromTheTimer)
{
    CPlugFixture fixture;
    fixture.Start();
    struct Row {
        double tail;
        VstIntPtr answer;
    };
    // A tail of 0 samples is answered with 1, because 0 is already the answer for a negative tail.
    // Longer tails pass through as they are, 512 as 512.
    for (const Row& row : {Row{0.0, 1}, Row{-1.0, 0}, Row{512.0, 512}}) {
        fixture.SetCoreValue(3, row.tail);
        // The answer is read after two blocks, so the test accepts a core value that takes effect
        // one block late.
        fixture.Process(64, 0.0f);
        fixture.Process(64, 0.0f);
        EXPECT_EQ(fixture.Dispatch(effGetTailSize), row.answer) << row.tail;
    }
    fixture.SetCoreValue(2, 100.0);
    fixture.Process(64, 0.0f);
    fixture.Process(64, 0.0f);
    // The effect's own delay field is current as soon as the blocks have run, but the host has not
    // been told yet: processing must not call it.
    EXPECT_EQ(fixture.effect->initialDelay, 100);
    EXPECT_TRUE(fixture.host.calls.empty());
    // The tick posts the notification and RunPending runs it in the main thread's place, so both
    // steps are needed before the host hears of the change.
    fixture.timers.Tick();
    fixture.invoker.RunPending();
    EXPECT_EQ(fixture.host.calls, std::vector<std::string>{"ioChanged"});
    // The latency is still 100, so a second tick has nothing new to report.
    fixture.timers.Tick();
    fixture.invoker.RunPending();
    EXPECT_EQ(fixture.host.calls.size(), 1u) << "reported once";
}

TEST(CVSTPlugTest, GesturesOnTheMainThreadGoStraightToTheHostAndBeginTwiceOpensOne)
{
    CPlugFixture fixture;
    auto& gain = fixture.plug->GetCoreProcessor().GetInputParams().GetVector()[1];
    // Begin and end are not counted as nested levels. The second begin opens nothing, the first
    // end closes the gesture and the second end finds none to close, which leaves one pair for the
    // host.
    gain.BeginCapture();
    gain.BeginCapture();
    gain.SetValue(3.0);
    gain.EndCapture();
    gain.EndCapture();
    EXPECT_EQ(fixture.host.calls, (std::vector<std::string>{"begin 1", "automate 1", "end 1"}));
    // Outside a gesture the host reads the value when it asks.
    gain.SetValue(1.0);
    EXPECT_EQ(fixture.host.calls.size(), 3u);
    // The unannounced value is there all the same: 1 of 4 reads as 0.25.
    EXPECT_FLOAT_EQ(fixture.effect->getParameter(fixture.effect, 1), 0.25f);
}

TEST(CVSTPlugTest, AGestureOffTheMainThreadWaitsForTheTimerAndAGoneHostHearsNothing)
{
    CPlugFixture fixture;
    auto& gain = fixture.plug->GetCoreProcessor().GetInputParams().GetVector()[1];
    // No second thread is started. The flag makes the invoker report this thread as a foreign one,
    // so the gesture has to be stored instead of being sent to the host.
    fixture.invoker.SetIsInvokerThread(false);
    gain.BeginCapture();
    gain.SetValue(2.0);
    gain.SetValue(3.0);
    gain.EndCapture();
    fixture.invoker.SetIsInvokerThread(true);
    EXPECT_TRUE(fixture.host.calls.empty());
    fixture.timers.Tick();
    EXPECT_TRUE(fixture.host.calls.empty()) << "posted, not run on the timer's thread";
    fixture.invoker.RunPending();
    // Only the last value is sent.
    EXPECT_EQ(fixture.host.calls, (std::vector<std::string>{"begin 1", "automate 1", "end 1"}));
    // A flush the timer posted before the plug went does nothing after it.
    fixture.invoker.SetIsInvokerThread(false);
    // The gesture is left open on purpose, so that the tick below has something to post and the
    // flush is still queued when the plug closes.
    gain.BeginCapture();
    fixture.invoker.SetIsInvokerThread(true);
    fixture.timers.Tick();
    fixture.host.calls.clear();
    // The close destroys the effect, so the fixture's two pointers are dropped at once and nothing
    // later can use them. Calls the close itself made to the host would also show up in the final
    // check.
    fixture.Dispatch(effClose);
    fixture.effect = nullptr;
    fixture.plug = nullptr;
    // The 1 proves that the posted flush was still in the queue and did run. Without it the empty
    // call list would also pass if the work had been lost.
    EXPECT_EQ(fixture.invoker.RunPending(), 1);
    EXPECT_TRUE(fixture.host.calls.empty());
}

TEST(CVSTPlugTest, AnOutputWithAutomationOnOpensOneGestureThatSuspendCloses)
{
    for (const bool automated : {false, true}) {
        CPlugFixture fixture;
        fixture.Start();
        // Output 0 of the controller settings is the host's parameter 4, fed by core value 1. The
        // switch decides whether the host is notified; the value itself can be read in both runs.
        fixture.plug->GetInternals().GetMIDIController().GetOutputCCSettings().GetAt(0).SetAutomationEnabled(automated);
        fixture.SetCoreValue(1, 2.0);
        // The blocks run on the audio thread, where the host is not called.
        // The outputs are refreshed 50 times a second: 20 blocks of 64 frames hold a refresh.
        fixture.invoker.SetIsInvokerThread(false);
        for (int block = 0; block < 20; ++block)
            fixture.Process(64, 0.0f);
        // The second value comes before the first has been sent. The host is to get a single
        // automate, and the parameter then reads the later value, 3 / 4 = 0.75.
        fixture.SetCoreValue(1, 3.0);
        for (int block = 0; block < 20; ++block)
            fixture.Process(64, 0.0f);
        fixture.invoker.SetIsInvokerThread(true);
        EXPECT_TRUE(fixture.host.calls.empty());
        fixture.timers.Tick();
        fixture.invoker.RunPending();
        EXPECT_FLOAT_EQ(fixture.effect->getParameter(fixture.effect, 4), 0.75f);
        // A value of 0 suspends the effect. The calls are compared after it because the list has
        // to include the end that closes the output's gesture.
        fixture.Dispatch(effMainsChanged, 0, 0);
        if (automated)
            EXPECT_EQ(fixture.host.calls, (std::vector<std::string>{"begin 4", "automate 4", "end 4"}));
        else
            EXPECT_TRUE(fixture.host.calls.empty());
    }
}

TEST(CVSTPlugTest, TheSerializableFaceWritesNothingBeforeTheFirstPreparationAndReadsQuietly)
{
    using Vesk::Serialization::CXmlDataObject;
    CPlugFixture fixture;
    // SaveToText allocates the text and hands it over, so it is copied into a string and released
    // here with delete[]. A failed save yields an empty string.
    const auto text = [](const CXmlDataObject& document) {
        char* printed = nullptr;
        std::string result = document.SaveToText(printed) && printed != nullptr ? printed : "";
        delete[] printed;
        return result;
    };
    // An untouched document with the same root name is the yardstick for "nothing written", so the
    // comparison does not depend on how the root is printed.
    CXmlDataObject empty("Preset");
    const std::string nothing = text(empty);
    CXmlDataObject early("Preset");
    // Serialising before the first preparation succeeds and leaves the document as it was. A
    // caller cannot tell from the result that there was no state to save.
    ASSERT_TRUE(fixture.plug->Serialize(early));
    EXPECT_EQ(text(early), nothing);
    fixture.Start();
    fixture.SetCoreValue(1, 3.0);
    CXmlDataObject saved("Preset");
    ASSERT_TRUE(fixture.plug->Serialize(saved));
    EXPECT_NE(text(saved), nothing);
    fixture.SetCoreValue(1, 1.0);
    // Calls made up to here are dropped, so the last check covers the restore alone. The tick and
    // the pump after it give a delayed notification its chance to appear.
    fixture.host.calls.clear();
    ASSERT_TRUE(fixture.plug->DeSerialize(saved));
    EXPECT_FLOAT_EQ(fixture.effect->getParameter(fixture.effect, 1), 0.75f);
    fixture.timers.Tick();
    fixture.invoker.RunPending();
    EXPECT_TRUE(fixture.host.calls.empty());
}

TEST(CVSTPlugTest, AStereoConfigurationReportsStereoPinsAndTheHostsArrangementWhenItFits)
{
    CPlugFixture fixture;
    VstPinProperties pin{};
    ASSERT_EQ(fixture.Dispatch(effGetInputProperties, 0, 0, &pin), 1);
    // The stereo flag marks the first pin of a pair. The second, output pin 1 below, is just
    // active, and pin 2 does not exist and is answered with 0.
    EXPECT_EQ(pin.flags, kVstPinIsActive | kVstPinIsStereo);
    EXPECT_EQ(pin.arrangementType, kSpeakerArrStereo);
    ASSERT_EQ(fixture.Dispatch(effGetOutputProperties, 1, 0, &pin), 1);
    EXPECT_EQ(pin.flags, kVstPinIsActive);
    EXPECT_EQ(fixture.Dispatch(effGetOutputProperties, 2, 0, &pin), 0);

    VstSpeakerArrangement stereo{};
    stereo.type = kSpeakerArrStereo;
    stereo.numChannels = 2;
    VstSpeakerArrangement quad{};
    quad.type = kSpeakerArrUserDefined;
    quad.numChannels = 4;
    // The input arrangement travels as a pointer in the value argument, the output arrangement in
    // ptr. Four inputs fit no configuration, so the answer is 0, yet the two sides are judged
    // separately: the output pin then carries the host's arrangement and the input pin does not.
    EXPECT_EQ(fixture.Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&quad), &stereo), 0);
    ASSERT_EQ(fixture.Dispatch(effGetInputProperties, 0, 0, &pin), 1);
    EXPECT_EQ(pin.flags & kVstPinUseSpeaker, 0);
    ASSERT_EQ(fixture.Dispatch(effGetOutputProperties, 0, 0, &pin), 1);
    EXPECT_NE(pin.flags & kVstPinUseSpeaker, 0);
    // The refused side keeps its two active inputs.
    EXPECT_EQ(fixture.plug->GetActiveInputs(), 2);
    EXPECT_EQ(fixture.Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&stereo), &stereo), 1);
}

TEST(CVSTPlugTest, TheHostsChannelsChooseTheConfigurationTheCoreIsPreparedFor)
{
    CPlugFixture fixture(true);
    // The effect publishes two inputs even though a mono configuration exists. The host's
    // arrangement below picks the configuration, not the number of pins.
    ASSERT_EQ(fixture.effect->numInputs, 2);
    VstSpeakerArrangement mono{};
    mono.type = kSpeakerArrMono;
    mono.numChannels = 1;
    fixture.Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    EXPECT_EQ(fixture.Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), &mono), 1);
    // The setup is read right after the arrangement call, so the preparation has to happen inside
    // that call and not wait for resume.
    EXPECT_EQ(fixture.plug->GetPreparedSetup().ioConfigurationIndex, 0);
    EXPECT_EQ(fixture.plug->GetPreparedSetup().inputsCount, 1);
    const int preparations = fixture.plug->GetPreparationCount();
    // The same channels again at resume prepare nothing.
    fixture.Dispatch(effMainsChanged, 0, 1);
    EXPECT_EQ(fixture.plug->GetPreparationCount(), preparations);
    // Frame 31 is the last of the 32, so the checks see that the block was filled to its end, both
    // in the processed channel and in the silent one.
    fixture.Process(32, 0.5f);
    EXPECT_FLOAT_EQ(fixture.out[0][31], 0.5f);
    EXPECT_FLOAT_EQ(fixture.out[1][31], 0.0f) << "the channel the configuration lacks is silent";
}

} // namespace
} // namespace VeskExt::VSTPlugin
