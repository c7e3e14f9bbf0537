#include "audio/plugin/midicontrol/CMIDIControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/midi/CMIDIEvent.h"
#include "audio/plugin/MTCaptureParamCollections.h"
#include "audio/plugin/midicontrol/CMIDIController.h"
#include "audio/plugin/midicontrol/MIDIMessageParts.h"
#include "tests/audio/plugin/MIDITestEvents.h"
#include "tests/support/CRecordingMIDITarget.h"
#include "tests/support/allocation/CAllocationCounter.h"

namespace Vesk::Audio::Plugin {
namespace {

using PluginTest::MakeEvent;
using Type = IMIDICCSetting::EEventTrigger;

// A plug-in of `inputs` parameters and `outputs` output parameters, each 0..1, with MIDI control.
struct CControlFixture {
    CMTCaptureParams inputs;
    CConstMTCaptureParams outputs;
    CMIDIController controller;
    CMIDIControl control;
    TestSupport::MIDI::CRecordingTarget target;
    MIDI::CMIDIEvent scratch;

    explicit CControlFixture(int inputCount, int outputCount = 0)
        : inputs(inputCount), outputs(outputCount), controller(inputCount, outputCount),
          control(inputs, outputs, controller, nullptr)
    {
        for (int i = 0; i < inputCount; ++i)
            inputs.GetVector()[i].GetInfoRecord().SetMax(1.0);
        for (int i = 0; i < outputCount; ++i)
            outputs.GetVector()[i].GetInfoRecord().SetMax(1.0);
    }
    IMIDICCSetting& Input(int i) { return controller.GetInputCCSettings().GetAt(i); }
    IMIDICCSetting& Output(int i) { return controller.GetOutputCCSettings().GetAt(i); }
    double Value(int i) { return inputs.GetAt(i).GetValue(); }
    bool Send(unsigned char status, unsigned char data1, unsigned char data2 = 0)
    {
        return control.HandleMIDIInputEvent(MakeEvent(status, data1, data2), scratch);
    }
};

void Enable(IMIDICCSetting& setting, Type type, int number, int channel = 0)
{
    setting.SetType(type);
    setting.SetNumber(number);
    setting.SetChannel(channel);
    setting.SetMin(0.0);
    setting.SetMax(1.0);
    setting.SetMIDIEnabled(true);
}

struct TypeCase {
    const char* name;
    Type type;
    int number;
    std::vector<std::vector<unsigned char>> events; // on channel 1
    int midiValue;                                  // of the parameter afterwards
    double range;
    std::vector<std::string> sent; // the parameter's value sent back on channel 1
};

const TypeCase kTypeCases[] = {
    {"CC", IMIDICCSetting::kCC, 7, {{0xB0, 7, 64}}, 64, 127, {"B0 07 40@0"}},
    {"14-bit CC: coarse then fine",
     IMIDICCSetting::kCC14Bit,
     7,
     {{0xB0, 7, 64}, {0xB0, 39, 5}},
     64 * 128 + 5,
     16383,
     {"B0 07 40@0", "B0 27 05@0"}},
    {"NRPN 300 after its address",
     IMIDICCSetting::kNRPN,
     300,
     {{0xB0, 99, 2}, {0xB0, 98, 44}, {0xB0, 6, 16}},
     16 * 128,
     16383,
     {"B0 63 02@0", "B0 62 2C@0", "B0 06 10@0", "B0 26 00@0"}},
    {"velocity", IMIDICCSetting::kNoteVelocity, 60, {{0x90, 60, 100}}, 100, 127, {"90 3C 64@0"}},
    {"note on/off: on", IMIDICCSetting::kNoteOnOff, 61, {{0x90, 61, 1}}, 127, 127, {"90 3D 7F@0"}},
    {"note on/off: off", IMIDICCSetting::kNoteOnOff, 61, {{0x90, 61, 1}, {0x80, 61, 50}}, 0, 127, {"80 3D 7F@0"}},
    {"note", IMIDICCSetting::kNote, 62, {{0x90, 62, 80}}, 80, 127, {"90 3E 50@0"}},
    {"poly touch", IMIDICCSetting::kPolyTouch, 63, {{0xA0, 63, 32}}, 32, 127, {"A0 3F 20@0"}},
    {"pitch bend", IMIDICCSetting::kPitchBend, 0, {{0xE0, 0, 0x50}}, 0x50 * 128, 16383, {"E0 00 50@0"}},
    {"channel touch", IMIDICCSetting::kChannelTouch, 0, {{0xD0, 48, 0}}, 48, 127, {"D0 30 00@0"}},
};

TEST(CMIDIControl, EveryTypeSetsItsParameterAndSendsItBack)
{
    for (const TypeCase& c : kTypeCases) {
        SCOPED_TRACE(c.name);
        CControlFixture f(1);
        Enable(f.Input(0), c.type, c.number);
        for (const auto& bytes : c.events)
            EXPECT_TRUE(f.Send(bytes[0], bytes[1], bytes[2]));
        EXPECT_NEAR(c.midiValue / c.range, f.Value(0), 1e-9);
        EXPECT_EQ(c.midiValue, f.control.GetInputMIDIValue(0, 1));
        EXPECT_TRUE(f.inputs.GetAt(0).IsCapturing());

        f.Input(0).SetChannel(1);
        f.controller.SetParamsMIDIOutputEnabled(true);
        f.control.EmitParamsMIDIOutput(f.target);
        EXPECT_TRUE(f.target.Take().empty()) << "the value received is not sent back";
        f.control.ForgetMIDIValues();
        f.control.EmitParamsMIDIOutput(f.target);
        EXPECT_EQ(c.sent, f.target.Take());
    }
}

TEST(CMIDIControl, EventsThatMatchNoSettingLeaveTheParameter)
{
    CControlFixture f(2);
    Enable(f.Input(0), IMIDICCSetting::kCC, 7, 3);
    Enable(f.Input(1), IMIDICCSetting::kNoteVelocity, 60);
    EXPECT_TRUE(f.Send(0xB0, 7, 100)) << "channel 1, setting on channel 3";
    EXPECT_TRUE(f.Send(0xB2, 8, 100)) << "another controller";
    EXPECT_TRUE(f.Send(0x80, 60, 100)) << "velocity answers note on only";
    EXPECT_FALSE(f.Send(0xC0, 7)) << "program change";
    EXPECT_FALSE(f.Send(0xF8, 0)) << "clock";
    EXPECT_EQ(0.0, f.Value(0));
    EXPECT_EQ(0.0, f.Value(1));
    EXPECT_TRUE(f.Send(0xB2, 7, 127));
    EXPECT_EQ(1.0, f.Value(0));
    EXPECT_EQ(0xB2, f.scratch.GetData()[0]);
}

TEST(CMIDIControl, SettingsTurnedOffAndOnAgainDriveOnlyTheirParameters)
{
    CControlFixture f(3);
    Enable(f.Input(0), IMIDICCSetting::kCC, 7);
    Enable(f.Input(1), IMIDICCSetting::kCC, 8);
    Enable(f.Input(2), IMIDICCSetting::kCC, 9);
    EXPECT_TRUE(f.Send(0xB0, 8, 127));
    EXPECT_EQ(1.0, f.Value(1));

    f.Input(0).SetMIDIEnabled(false);
    f.Input(1).SetMIDIEnabled(false);
    EXPECT_TRUE(f.Send(0xB0, 7, 127));
    EXPECT_TRUE(f.Send(0xB0, 8, 0));
    EXPECT_TRUE(f.Send(0xB0, 9, 127));
    EXPECT_EQ(0.0, f.Value(0));
    EXPECT_EQ(1.0, f.Value(1));
    EXPECT_EQ(1.0, f.Value(2));

    Enable(f.Input(1), IMIDICCSetting::kCC, 10);
    EXPECT_TRUE(f.Send(0xB0, 10, 0));
    EXPECT_TRUE(f.Send(0xB0, 9, 0));
    EXPECT_EQ(0.0, f.Value(1));
    EXPECT_EQ(0.0, f.Value(2));
}

TEST(CMIDIControl, NRPNIncrementAndDecrementCarryAt128)
{
    CControlFixture f(1);
    Enable(f.Input(0), IMIDICCSetting::kNRPN, 5);
    f.Send(0xB0, 99, 0);
    f.Send(0xB0, 98, 5);
    f.Send(0xB0, 38, 127);
    EXPECT_EQ(127, f.control.GetInputMIDIValue(0, 1));
    f.Send(0xB0, 96, 1);
    EXPECT_EQ(128, f.control.GetInputMIDIValue(0, 1)) << "low 127 + 1 is high 1, low 0";
    f.Send(0xB0, 97, 1);
    EXPECT_EQ(127, f.control.GetInputMIDIValue(0, 1));
    f.Send(0xB0, 97, 127);
    f.Send(0xB0, 97, 127);
    EXPECT_EQ(0, f.control.GetInputMIDIValue(0, 1)) << "stops at 0";
    f.Send(0xB0, 99, 0);
    EXPECT_EQ(0, f.control.GetInputMIDIValue(0, 1)) << "controller 99 alone addresses NRPN 0, not 5";
}

TEST(CMIDIControl, ChannelZeroAnswersEveryChannelAndSendsOnAll)
{
    CControlFixture f(1, 2);
    Enable(f.Input(0), IMIDICCSetting::kCC, 1);
    f.Send(0xBF, 1, 127);
    EXPECT_EQ(1.0, f.Value(0));
    f.controller.SetParamsMIDIOutputEnabled(true);
    f.control.EmitParamsMIDIOutput(f.target);
    const std::vector<std::string> sent = f.target.Take();
    ASSERT_EQ(15u, sent.size()) << "channel 16 already holds the value";
    EXPECT_EQ("B0 01 7F@0", sent.front());
    EXPECT_EQ("BE 01 7F@0", sent.back());

    // Output settings: channel 0 sends on channel 1, channel 5 on 5; once per change.
    Enable(f.Output(0), IMIDICCSetting::kCC, 20, 0);
    Enable(f.Output(1), IMIDICCSetting::kCC, 21, 5);
    f.control.EmitParamChangesMIDI(f.target);
    EXPECT_EQ((std::vector<std::string>{"B0 14 00@0", "B4 15 00@0"}), f.target.Take());
    f.control.EmitParamChangesMIDI(f.target);
    EXPECT_TRUE(f.target.Take().empty());
}

TEST(CMIDIControl, RemembersZeroAndTheTopValueUntilForgotten)
{
    CControlFixture f(2, 1);
    Enable(f.Input(0), IMIDICCSetting::kCC, 7);
    EXPECT_TRUE(f.Send(0xB0, 7, 0));
    EXPECT_TRUE(f.Send(0xBF, 7, 127));
    EXPECT_EQ(0, f.control.GetInputMIDIValue(0, 1));
    EXPECT_EQ(127, f.control.GetInputMIDIValue(0, 16));
    EXPECT_EQ(-1, f.control.GetInputMIDIValue(0, 2)) << "never set";
    EXPECT_EQ(-1, f.control.GetInputMIDIValue(1, 1)) << "never set";

    // An output value of 0 is a change from none, then no change.
    Enable(f.Output(0), IMIDICCSetting::kCC, 20, 1);
    f.control.EmitParamChangesMIDI(f.target);
    EXPECT_EQ((std::vector<std::string>{"B0 14 00@0"}), f.target.Take());
    f.control.EmitParamChangesMIDI(f.target);
    EXPECT_TRUE(f.target.Take().empty());

    f.control.ForgetMIDIValues();
    f.control.EmitParamChangesMIDI(f.target);
    EXPECT_EQ((std::vector<std::string>{"B0 14 00@0"}), f.target.Take()) << "sent again once forgotten";
    for (int channel = 1; channel <= 16; ++channel) {
        EXPECT_EQ(-1, f.control.GetInputMIDIValue(0, channel)) << "channel " << channel;
        EXPECT_EQ(-1, f.control.GetInputMIDIValue(1, channel)) << "channel " << channel;
    }
}

TEST(CMIDIControl, TriggersStepPresetsAndBanks)
{
    CControlFixture f(0);
    IMIDIActionTriggerSetting& next = f.controller.GetNextPresetTrigger();
    next.SetNumber(20);
    next.SetMIDIEnabled(true);
    IMIDIActionTriggerSetting& previousBank = f.controller.GetPreviousBankTrigger();
    previousBank.SetType(IMIDIActionTriggerSetting::kNoteOn);
    previousBank.SetNumber(36);
    previousBank.SetChannel(2);
    previousBank.SetMIDIEnabled(true);
    f.Send(0xB0, 20, 0);
    f.Send(0xB0, 20, 127);
    f.Send(0x90, 20, 100); // a note does not fire a CC trigger
    f.Send(0x90, 36, 100); // wrong channel
    f.Send(0x91, 36, 100);
    EXPECT_EQ(2, f.control.TakePresetSteps());
    EXPECT_EQ(-1, f.control.TakeBankSteps());
    EXPECT_EQ(0, f.control.TakePresetSteps());
}

TEST(CMIDIControl, ProgramChangeWithBankSelectRequestsAPreset)
{
    CControlFixture f(0);
    CMIDIControl::CPresetRequest request;
    f.Send(0xC4, 3);
    EXPECT_FALSE(f.control.TakePresetRequest(request)) << "program change channel is off";

    f.control.SetProgramChangeChannel(0);
    f.Send(0xB4, 0, 0);
    f.Send(0xB4, 32, 2);
    EXPECT_FALSE(f.control.TakePresetRequest(request)) << "a bank select alone changes nothing";
    EXPECT_EQ(-1, f.control.GetCurrentBank());
    f.Send(0xC4, 3);
    ASSERT_TRUE(f.control.TakePresetRequest(request));
    EXPECT_EQ(3, request.program);
    EXPECT_EQ(5, request.channel);
    EXPECT_EQ(2, request.bank);
    EXPECT_FALSE(f.control.TakePresetRequest(request));

    // No announcement until the request has been applied.
    f.controller.SetProgramChangeOutputEnabled(true);
    f.control.SetCurrentPreset(2, 3);
    MIDI::CMIDIEvent event;
    EXPECT_FALSE(f.control.GetPresetMIDIOutputEvent(2, event, 0));
    f.control.CompletePresetRequest();
    ASSERT_TRUE(f.control.GetPresetMIDIOutputEvent(2, event, 0));
    EXPECT_EQ(0xC0, event.GetData()[0]);
    EXPECT_EQ(3, event.GetData()[1]);
}

TEST(CMIDIControl, TheCurrentPresetIsAnnouncedOnceOnEveryChannel)
{
    CControlFixture f(0);
    f.control.SetProgramChangeChannel(0);
    f.controller.SetProgramChangeOutputEnabled(true);
    f.controller.SetBankSelectOutputEnabled(true);
    f.control.SetCurrentPreset(130, 7);
    const auto announce = [&](int kind) {
        MIDI::CMIDIEvent event;
        for (int i = 0; f.control.GetPresetMIDIOutputEvent(kind, event, i); ++i)
            f.target.ReceiveEvent(event);
        return f.target.Take();
    };
    std::vector<std::string> msb = announce(0);
    ASSERT_EQ(16u, msb.size());
    EXPECT_EQ("B0 00 01@0", msb[0]);
    std::vector<std::string> lsb = announce(1);
    ASSERT_EQ(16u, lsb.size());
    EXPECT_EQ("BF 20 02@0", lsb[15]);
    std::vector<std::string> programs = announce(2);
    ASSERT_EQ(16u, programs.size());
    EXPECT_EQ("C5 07 00@0", programs[5]);
    EXPECT_TRUE(announce(1).empty());
    EXPECT_TRUE(announce(2).empty());

    f.control.SetCurrentPreset(130, 200);
    EXPECT_TRUE(announce(2).empty()) << "an index above 127 is not announced";
}

TEST(CMIDIControl, BuildMIDIMessagePartStopsAfterTheLastPart)
{
    MIDI::CMIDIEvent event;
    EXPECT_TRUE(BuildMIDIMessagePart(IMIDICCSetting::kNRPN, 300, 1, event, 3));
    EXPECT_FALSE(BuildMIDIMessagePart(IMIDICCSetting::kNRPN, 300, 1, event, 4));
    EXPECT_FALSE(BuildMIDIMessagePart(IMIDICCSetting::kCC14Bit, 7, 1, event, 2));
    EXPECT_FALSE(BuildMIDIMessagePart(IMIDICCSetting::kCC, 7, 1, event, 1));
    EXPECT_FALSE(BuildMIDIMessagePart(99, 7, 1, event, 0));
}

// Takes events without keeping them.
class CDiscardTarget : public MIDI::IMIDITarget {
public:
    bool ReceiveEvent(const MIDI::IConstMIDIEvent&) override
    {
        ++count;
        return true;
    }
    bool ReceiveEvents(const Containers::IConstVector<MIDI::IConstMIDIEvent>& list) override
    {
        count += list.GetCount();
        return true;
    }
    int count = 0;
};

TEST(CMIDIControl, InputAndOutputAllocateNothing)
{
    CDiscardTarget target;
    CControlFixture f(64, 8);
    for (int i = 0; i < 64; ++i)
        Enable(f.Input(i), static_cast<Type>(i % 9), i, i % 17);
    for (int i = 0; i < 8; ++i)
        Enable(f.Output(i), IMIDICCSetting::kCC, i);
    f.controller.SetParamsMIDIOutputEnabled(true);
    f.control.SetProgramChangeChannel(0);
    const MIDI::CMIDIEvent events[] = {MakeEvent(0xB3, 9, 90), MakeEvent(0x93, 5, 90), MakeEvent(0xE1, 3, 90),
                                       MakeEvent(0xB0, 99, 0), MakeEvent(0xB0, 96, 3), MakeEvent(0xC0, 2, 0)};
    std::size_t allocations = 0;
    {
        TestSupport::CAllocationCounter counter;
        for (int round = 0; round < 20; ++round) {
            f.Input(round % 64).SetMin(0.01 * round); // a change rebuilds the index on the audio side
            for (const MIDI::CMIDIEvent& event : events)
                (void)f.control.HandleMIDIInputEvent(event, f.scratch);
            f.control.EmitParamsMIDIOutput(target);
            f.control.EmitParamChangesMIDI(target);
        }
        allocations = counter.GetCount();
    }
    EXPECT_EQ(0u, allocations);
    EXPECT_LT(0, target.count);
}

} // namespace
} // namespace Vesk::Audio::Plugin
