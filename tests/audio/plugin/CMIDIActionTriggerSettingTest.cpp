/*
 * Checks the setting that decides which MIDI message triggers an action: its setters, its copies
 * and its XML form. A listener counts the changed events, and the read cases come from a table,
 * each run against a fresh setting.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/plugin/midicontrol/CMIDIActionTriggerSetting.h"
#include "tests/support/datamodel/CRecordingListener.h"
#include "tests/support/serialization/XmlText.h"

namespace Vesk::Audio::Plugin {
namespace {

using TestSupport::CRecordingListener;
using TestSupport::XmlFromBody;
using Type = IMIDIActionTriggerSetting::EEventTrigger;

TEST(CMIDIActionTriggerSetting, SettersFireOnlyOnAChangeAndCheckNoRange)
{
    CMIDIActionTriggerSetting setting;
    CRecordingListener changed(*setting.GetChangedEventProvider());
    // These four values are those of a new setting, so nothing changes and nothing fires.
    setting.SetType(IMIDIActionTriggerSetting::kCC);
    setting.SetChannel(0);
    setting.SetNumber(0);
    setting.SetMIDIEnabled(false);
    EXPECT_EQ(0, changed.GetCount());
    setting.SetType(IMIDIActionTriggerSetting::kNoteOn);
    // Channel 20 and number 300 lie outside what MIDI can carry, yet both are stored as given.
    setting.SetChannel(20);
    setting.SetNumber(300);
    setting.SetMIDIEnabled(true);
    EXPECT_EQ(4, changed.GetCount());
    EXPECT_EQ(300, setting.GetNumber());

    CMIDIActionTriggerSetting target;
    CRecordingListener targetChanged(*target.GetChangedEventProvider());
    // Assignment copies the values silently; a listener on the target hears nothing of it.
    target = setting;
    EXPECT_EQ(0, targetChanged.GetCount());
    EXPECT_EQ(IMIDIActionTriggerSetting::kNoteOn, target.GetType());
    // The cast picks the constructor that takes the interface instead of the copy constructor.
    EXPECT_EQ(20, CMIDIActionTriggerSetting(static_cast<const IMIDIActionTriggerSetting&>(setting)).GetChannel());
}

TEST(CMIDIActionTriggerSetting, StoredFormIsExact)
{
    CMIDIActionTriggerSetting setting;
    setting.SetType(IMIDIActionTriggerSetting::kNoteOn);
    setting.SetChannel(10);
    setting.SetNumber(36);
    setting.SetMIDIEnabled(true);
    Serialization::CXmlDataObject stored;
    EXPECT_TRUE(setting.Serialize(stored));
    EXPECT_EQ(std::string(TestSupport::kXmlDeclaration) +
                  "<Root channel=\"10\" number=\"36\" midiEnabled=\"1\" type=\"NoteOn\"/>",
              TestSupport::XmlText(stored));
    CMIDIActionTriggerSetting read;
    EXPECT_TRUE(read.DeSerialize(stored));
    EXPECT_EQ(IMIDIActionTriggerSetting::kNoteOn, read.GetType());

    // This type has no name to store, so Serialize fails and leaves the attribute out.
    setting.SetType(static_cast<Type>(2));
    Serialization::CXmlDataObject bad;
    EXPECT_FALSE(setting.Serialize(bad));
    EXPECT_FALSE(bad.HasValue("type"));
}

// One stored form and what a read makes of it. The setting starts as NoteOn with channel 0, so
// type and channel show whether the stored value was taken or not.
struct TriggerReadCase {
    const char* name;
    const char* body;
    bool result;
    Type type;
    int channel;
    int fires;
};

TEST(CMIDIActionTriggerSetting, ReadsTypesByName)
{
    // A false result does not undo the read: "Note On" with a space is no known name, so the type
    // stays, but channel 2 is still taken.
    const TriggerReadCase cases[] = {
        {"CC", "<Root channel=\"2\" number=\"7\" midiEnabled=\"1\" type=\"CC\"/>", true, IMIDIActionTriggerSetting::kCC, 2, 1},
        {"spaced name not recognised", "<Root channel=\"2\" number=\"7\" midiEnabled=\"1\" type=\"Note On\"/>", false,
         IMIDIActionTriggerSetting::kNoteOn, 2, 1},
        {"absent type kept", "<Root channel=\"2\" number=\"7\" midiEnabled=\"1\"/>", false, IMIDIActionTriggerSetting::kNoteOn, 2,
         1},
        {"absent channel", "<Root number=\"7\" midiEnabled=\"1\" type=\"NoteOn\"/>", false, IMIDIActionTriggerSetting::kNoteOn, 0,
         1},
        {"nothing changed", "<Root channel=\"0\" number=\"0\" midiEnabled=\"0\" type=\"NoteOn\"/>", true,
         IMIDIActionTriggerSetting::kNoteOn, 0, 0},
    };
    for (const TriggerReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMIDIActionTriggerSetting setting;
        setting.SetType(IMIDIActionTriggerSetting::kNoteOn);
        // Attached after SetType, so the change that prepares the case is not counted.
        CRecordingListener changed(*setting.GetChangedEventProvider());
        auto stored = XmlFromBody(c.body);
        ASSERT_NE(nullptr, stored);
        EXPECT_EQ(c.result, setting.DeSerialize(*stored));
        EXPECT_EQ(c.type, setting.GetType());
        EXPECT_EQ(c.channel, setting.GetChannel());
        // A read fires once however many fields it changes: the CC case changes all four and
        // counts 1.
        EXPECT_EQ(c.fires, changed.GetCount());
    }
}

} // namespace
} // namespace Vesk::Audio::Plugin
