/*
 * Checks the network audio device's saved settings, its channel names and the MIDI sessions opened
 * on it, without starting a server or a client. Each test builds its own subsystem and works on
 * the device that subsystem hands out, so no settings carry over between tests. Settings are
 * checked through the XML they save to and through the getters after a load.
 */
#include "product/mixer/net/CNetworkAudioDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/core/serialization/CXmlDataObject.h"
#include "product/mixer/net/CNetworkMIDISession.h"

namespace {

using namespace Vesk;
using Audio::IO::CNetworkAudioDevice;
using Audio::IO::CNetworkAudioSubSystem;

// Returns the settings as XML text, so one string comparison covers names, values and attribute
// order. The text comes back as an array the caller owns, hence the copy before delete[].
std::string Saved(const CNetworkAudioDevice& device)
{
    Serialization::CXmlDataObject document("Config");
    EXPECT_TRUE(device.Serialize(document));
    char* text = nullptr;
    (void)document.SaveToText(text);
    std::string result = text;
    delete[] text;
    return result;
}

TEST(NetworkAudioDevice, ANewDeviceAnnouncesTheProgramAndUsesTheDefaultPorts)
{
    CNetworkAudioSubSystem subSystem;
    CNetworkAudioDevice& device = subSystem.GetDevice();
    const std::string expected = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Config displayName=\"") +
                                 "lumbra_mixer_tests Server" +
                                 "\" localServer=\"1\" serverPort=\"8080\" serverResamplingQuality=\"0\" "
                                 "serverUpnpEnabled=\"0\" clientEnabled=\"1\" localClient=\"1\" "
                                 "clientHostName=\"localhost\" clientPort=\"8081\" clientAudioCompression=\"1\"/>";
    EXPECT_EQ(Saved(device), expected);
    EXPECT_STREQ(subSystem.GetName(), "Network Audio");
    EXPECT_STREQ(device.GetName(), "Wayline Slave");
    EXPECT_FALSE(subSystem.CanUseDifferentInputAndOutputDevices());
}

// A key missing from the document does not leave the setting alone: compression goes from 1 to 0
// and the host from "studio" to "localhost". A value that is present but out of range, such as
// port 70000, leaves the current one in place.
TEST(NetworkAudioDevice, AbsentKeysTakeTheirReadingDefaultsAndOutOfRangeValuesKeepTheCurrent)
{
    CNetworkAudioSubSystem subSystem;
    CNetworkAudioDevice& device = subSystem.GetDevice();
    device.SetClientHostName("studio");
    Serialization::CXmlDataObject document("Config");
    ASSERT_TRUE(document.LoadFromText("<Config serverPort=\"70000\" clientPort=\"0\" serverResamplingQuality=\"3\"/>"));
    // False does not mean the device is unchanged, as the defaults for absent keys have been
    // applied by then.
    EXPECT_FALSE(device.DeSerialize(document));
    EXPECT_EQ(device.GetClientAudioCompression(), 0);
    EXPECT_EQ(device.GetClientHostName(), "localhost");
    EXPECT_EQ(device.GetServerPort(), 8080);
    EXPECT_EQ(device.GetClientPort(), 8081);
    EXPECT_EQ(device.GetServerResamplingQuality(), 0);
    // The setters hold the same port range as loading: 0 and 65536 lie just outside it and are
    // ignored.
    device.SetServerPort(0);
    device.SetClientPort(65536);
    EXPECT_EQ(device.GetServerPort(), 8080);
    EXPECT_EQ(device.GetClientPort(), 8081);
}

TEST(NetworkAudioDevice, ChannelNamesAndTheOutputsOfADisabledClient)
{
    CNetworkAudioSubSystem subSystem;
    CNetworkAudioDevice& device = subSystem.GetDevice();
    EXPECT_STREQ(device.GetInputChannelName(0), "Input 1");
    EXPECT_STREQ(device.GetInputChannelName(31), "Input 32");
    // Names count from one and indexes from zero, so 31 is the last valid index.
    EXPECT_STREQ(device.GetInputChannelName(32), "None");
    EXPECT_EQ(device.GetOutputChannelCount(), 32);
    device.SetClientEnabled(false);
    EXPECT_EQ(device.GetOutputChannelCount(), 0);
    // Names do not depend on the reported count, which is 0 here.
    EXPECT_STREQ(device.GetOutputChannelName(31), "Output 32");
    EXPECT_STREQ(device.GetOutputChannelName(-1), "None");
}

TEST(NetworkMIDISession, AStoppedDeviceDropsWritesWithSuccessAndReadsComeOldestFirst)
{
    CNetworkAudioSubSystem subSystem;
    CNetworkAudioDevice& device = subSystem.GetDevice();
    std::unique_ptr<Audio::MIDIIO::IMIDIDevice> midi(subSystem.CreateNetworkMIDIDevice(0));
    ASSERT_NE(midi, nullptr);
    EXPECT_STREQ(midi->GetInterfaceName(), "Network MIDI");
    std::unique_ptr<Audio::MIDIIO::IMIDIOutputSession> output(midi->OpenOutputSession(64, nullptr, 0.0));
    std::unique_ptr<Audio::MIDIIO::IMIDIInputSession> input(midi->OpenInputSession(64, nullptr));
    EXPECT_EQ(device.GetMIDIOutputSession(), output.get());
    Audio::MIDI::CMIDIEvent event;
    event.SetSize(3);
    // The device is not running yet, so the event is discarded although the call returns true.
    EXPECT_TRUE(output->ReceiveEvent(event));
    auto* session = static_cast<Audio::MIDIIO::CNetworkMIDISession*>(input.get());
    device.SetRunning(true);
    for (int i = 0; i < 10; ++i) {
        event.SetTime(i);
        ASSERT_TRUE(session->ReceiveEvent(event));
    }
    Audio::MIDI::CBufferMIDITarget four(4);
    four.Resize(4);
    // Ten events wait but the target holds four, so times 0 to 3 come out and the single read
    // below continues at 4.
    EXPECT_EQ(input->ReadEvents(four.GetMutableEvents()), 4);
    EXPECT_EQ(four.GetAt(3).GetTime(), 3.0);
    Audio::MIDI::CMIDIEvent next;
    ASSERT_TRUE(input->ReadEvent(next));
    EXPECT_EQ(next.GetTime(), 4.0);
    // The device only refers to the session, and destroying the session clears that pointer.
    output.reset();
    EXPECT_EQ(device.GetMIDIOutputSession(), nullptr);
}

} // namespace
