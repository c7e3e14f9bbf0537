/*
 * Sends raw MIDI messages through a CMIDICCMessage and checks what a learner attached to it writes
 * into a setting. A learner joins one message source to one setting and acts while it is enabled,
 * so the tests call SetEnabled before ReceiveEvent unless they test the disabled state. A table
 * covers how the type held before steers the type that is learned. One-shot learners switch
 * themselves off after a message, and the others stay on. The enable switch of the setting is
 * separate from that of the learner and stays off throughout.
 */
#include <gtest/gtest.h>

#include "audio/plugin/midicontrol/CMIDIActionTriggerSetting.h"
#include "audio/plugin/midicontrol/CMIDICCMessage.h"
#include "audio/plugin/midicontrol/CMIDICCSetting.h"
#include "audio/plugin/midicontrol/CMIDILearner.h"
#include "audio/plugin/midicontrol/CMIDITriggerLearner.h"
#include "tests/audio/plugin/MIDITestEvents.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace Vesk::Audio::Plugin {
namespace {

using PluginTest::MakeEvent;
using Type = IMIDICCSetting::EEventTrigger;

// One message and its outcome: before is the type the setting holds when status and data1 arrive,
// and type, number and channel are what it has to hold afterwards.
struct LearnCase {
    const char* name;
    Type before;
    unsigned char status;
    unsigned char data1;
    Type type;
    int number;
    int channel;
};

// The channel is the low half of the status byte plus one, so 0xB1 gives 2 and 0xDF gives 16. A
// 14-bit controller is a pair 32 apart and is named by the lower one, so 39 becomes 7. Number 100
// with channel 0 marks the rows where the message must leave the setting alone.
const LearnCase kLearnCases[] = {
    {"CC 39 into 14-bit is 7", IMIDICCSetting::kCC14Bit, 0xB1, 39, IMIDICCSetting::kCC14Bit, 7, 2},
    {"CC 7 into 14-bit is 7", IMIDICCSetting::kCC14Bit, 0xB1, 7, IMIDICCSetting::kCC14Bit, 7, 2},
    {"CC 39 into NRPN becomes CC", IMIDICCSetting::kNRPN, 0xB0, 39, IMIDICCSetting::kCC, 39, 1},
    {"note on keeps Note", IMIDICCSetting::kNote, 0x92, 61, IMIDICCSetting::kNote, 61, 3},
    {"note on keeps Note On/Off", IMIDICCSetting::kNoteOnOff, 0x92, 61, IMIDICCSetting::kNoteOnOff, 61, 3},
    {"note on into CC becomes velocity", IMIDICCSetting::kCC, 0x92, 61, IMIDICCSetting::kNoteVelocity, 61, 3},
    {"poly pressure into pitch bend", IMIDICCSetting::kPitchBend, 0xA5, 60, IMIDICCSetting::kPolyTouch, 60, 6},
    {"pitch bend", IMIDICCSetting::kCC, 0xE4, 12, IMIDICCSetting::kPitchBend, 0, 5},
    {"channel pressure", IMIDICCSetting::kNote, 0xDF, 80, IMIDICCSetting::kChannelTouch, 0, 16},
    {"note off changes nothing", IMIDICCSetting::kNRPN, 0x85, 60, IMIDICCSetting::kNRPN, 100, 0},
    {"program change changes nothing", IMIDICCSetting::kCC, 0xC5, 3, IMIDICCSetting::kCC, 100, 0},
};

TEST(CMIDILearner, LearnsChannelTypeAndNumber)
{
    for (const LearnCase& c : kLearnCases) {
        for (const bool oneShot : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.name << (oneShot ? " (one shot)" : ""));
            CMIDICCMessage message;
            CMIDICCSetting setting;
            setting.SetType(c.before);
            // No row learns the number 100, so finding it afterwards shows that nothing was
            // written.
            setting.SetNumber(100);
            CMIDILearner learner(message, setting, oneShot);
            TestSupport::CRecordingListener enabledEvents(*learner.GetEnableEventProvider());
            learner.SetEnabled(true);
            // The last byte is not zero because a note on with velocity 0 counts as a note off in
            // MIDI.
            message.ReceiveEvent(MakeEvent(c.status, c.data1, 90), true);
            EXPECT_EQ(c.type, setting.GetType());
            EXPECT_EQ(c.number, setting.GetNumber());
            EXPECT_EQ(c.channel, setting.GetChannel());
            EXPECT_FALSE(setting.IsMIDIEnabled()) << "the enable switch is not touched";
            // This holds for the rows that learn nothing as well: a one-shot learner is used up by
            // the message itself, not by a successful learn.
            EXPECT_EQ(!oneShot, learner.IsEnabled());
            // Switching on gives one event, and a one-shot learner adds a second when it switches
            // itself off.
            EXPECT_EQ(oneShot ? 2 : 1, enabledEvents.GetCount());
        }
    }
}

TEST(CMIDILearner, DisabledLearnerIgnoresEveryMessage)
{
    CMIDICCMessage message;
    CMIDICCSetting setting;
    // Even a one-shot learner starts disabled and has to be switched on. The controller message
    // below would otherwise be learned.
    CMIDILearner learner(message, setting, true);
    TestSupport::CRecordingListener changed(*setting.GetChangedEventProvider());
    message.ReceiveEvent(MakeEvent(0xB3, 20, 1), true);
    EXPECT_EQ(0, changed.GetCount());
    EXPECT_FALSE(learner.IsEnabled());
}

TEST(CMIDITriggerLearner, LearnsControlChangesAndNotesOnly)
{
    CMIDICCMessage message;
    CMIDIActionTriggerSetting setting;
    // Not a one-shot learner, so being enabled once serves the three messages that follow.
    CMIDITriggerLearner learner(message, setting, false);
    learner.SetEnabled(true);
    message.ReceiveEvent(MakeEvent(0x94, 36, 100), true);
    EXPECT_EQ(IMIDIActionTriggerSetting::kNoteOn, setting.GetType());
    EXPECT_EQ(5, setting.GetChannel());
    EXPECT_EQ(36, setting.GetNumber());
    message.ReceiveEvent(MakeEvent(0xB0, 64, 127), true);
    EXPECT_EQ(IMIDIActionTriggerSetting::kCC, setting.GetType());
    EXPECT_EQ(1, setting.GetChannel());
    EXPECT_EQ(64, setting.GetNumber());
    message.ReceiveEvent(MakeEvent(0xE2, 0, 64), true);
    EXPECT_EQ(64, setting.GetNumber()) << "pitch bend is no trigger";
    EXPECT_FALSE(setting.IsMIDIEnabled());

    // The first learner is still enabled and hears the next message too, so the number staying at
    // 64 shows that neither of them learns from a note off.
    CMIDITriggerLearner oneShot(message, setting, true);
    oneShot.SetEnabled(true);
    message.ReceiveEvent(MakeEvent(0x80, 1, 0), true);
    EXPECT_FALSE(oneShot.IsEnabled()) << "a one-shot learner stops after any message";
    EXPECT_EQ(64, setting.GetNumber());
}

} // namespace
} // namespace Vesk::Audio::Plugin
