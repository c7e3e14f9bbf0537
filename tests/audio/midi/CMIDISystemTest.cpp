/*
 * Checks how CMIDISystem builds, keeps and clears its three device lists from two sources, the
 * PortMidi back end and an optional network source. Most tests pass in a FakePortMidi with preset
 * devices or results and, where needed, a FakeNetwork that counts its living devices, then call
 * Initialize and Terminate and compare the lists by name. The last test runs on the real library
 * and accepts whatever it reports.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "audio/midi/CMIDISystem.h"
#include "audio/midi/CPortMidiBackEnd.h"
#include "tests/support/midi/FakePortMidi.h"

// PortMidi keeps the default device names it finds while initialising for the life of the
// process; that is the library's, not ours.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer finds this hook by its exact C name. The pattern matches leaks whose stack
    // passes through that library, so leaks elsewhere are still reported.
    return "leak:libportmidi.so\n";
}

namespace {

using Vesk::Audio::MIDIIO::CMIDISystem;
using Vesk::Audio::MIDIIO::IMIDIDevice;
using Vesk::Audio::MIDIIO::IMIDIInputSession;
using Vesk::Audio::MIDIIO::IMIDIOutputSession;
using Vesk::Audio::MIDIIO::INetworkMIDIDeviceSource;
using Vesk::TestMIDI::FakePortMidi;

// Network MIDI devices as the network audio subsystem will make them: both directions, id -1.
class FakeNetworkDevice : public IMIDIDevice {
public:
    // The counter belongs to the FakeNetwork that made the device and is touched again on
    // destruction, so the network must outlive its devices. The tests declare it before the system
    // for that reason.
    explicit FakeNetworkDevice(std::string name, int* alive) : m_name(std::move(name)), m_alive(alive) { ++*m_alive; }
    ~FakeNetworkDevice() override { --*m_alive; }
    const char* GetName() const override { return m_name.c_str(); }
    const char* GetInterfaceName() const override { return "Network MIDI"; }
    int GetId() const override { return -1; }
    bool IsInput() const override { return true; }
    bool IsOutput() const override { return true; }
    IMIDIInputSession* OpenInputSession(int, Vesk::System::ITimeProvider*) override { return nullptr; }
    IMIDIOutputSession* OpenOutputSession(int, Vesk::System::ITimeProvider*, double) override { return nullptr; }

private:
    std::string m_name;
    int* m_alive;
};

class FakeNetwork : public INetworkMIDIDeviceSource {
public:
    int GetNetworkDeviceCount() override { return static_cast<int>(names.size()); }
    // Ownership of the new device passes to the caller. The index must be below
    // GetNetworkDeviceCount, as it is not checked here.
    IMIDIDevice* CreateNetworkMIDIDevice(int index) override
    {
        return new FakeNetworkDevice(names[static_cast<size_t>(index)], &alive);
    }
    std::vector<std::string> names;
    int alive = 0;
};

std::vector<std::string> Names(Vesk::Containers::IVector<IMIDIDevice>& list)
{
    std::vector<std::string> out;
    // A null name is replaced by a marker because building a std::string from a null pointer is
    // undefined.
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(list.GetAt(i).GetName() != nullptr ? list.GetAt(i).GetName() : "<none>");
    return out;
}

TEST(MIDISystem, ListsPortMidiDevicesThenNetworkDevicesByDirection)
{
    FakePortMidi fake;
    fake.AddDevice("A in", true, false);
    fake.AddDevice("B both", true, true);
    fake.AddDevice("C out", false, true);
    FakeNetwork network;
    network.names = {"Studio", "Laptop"};
    CMIDISystem system(&fake, &network);
    EXPECT_FALSE(system.IsInitialized());
    // Construction alone lists nothing, not even the network devices; that waits for Initialize.
    EXPECT_EQ(system.GetDevices().GetCount(), 0);

    ASSERT_TRUE(system.Initialize());
    EXPECT_TRUE(system.IsInitialized());
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(system.GetDevices()), (V{"A in", "B both", "C out", "Studio", "Laptop"}));
    EXPECT_EQ(Names(system.GetInputDevices()), (V{"A in", "B both", "Studio", "Laptop"}));
    // "B both" works in both directions and appears in both filtered lists, at position 1 for
    // input and 0 for output. Network devices follow the PortMidi ones in each list.
    EXPECT_EQ(Names(system.GetOutputDevices()), (V{"B both", "C out", "Studio", "Laptop"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(system.GetDevices().GetAt(i).GetId(), i) << "position i is PortMidi device i";
    EXPECT_EQ(&system.GetInputDevices().GetAt(1), &system.GetOutputDevices().GetAt(0)) << "the same object";

    // Once built, the lists stay.
    EXPECT_TRUE(system.Initialize());
    // The second Initialize returned true without reaching PortMidi, so device pointers held by
    // callers are not disturbed by it.
    EXPECT_EQ(fake.initializeCalls, 1);
    EXPECT_EQ(system.GetDevices().GetCount(), 5);

    EXPECT_TRUE(system.Terminate());
    EXPECT_EQ(fake.terminateCalls, 1);
    EXPECT_FALSE(system.IsInitialized());
    EXPECT_EQ(system.GetDevices().GetCount(), 0);
    EXPECT_EQ(system.GetInputDevices().GetCount(), 0);
    EXPECT_EQ(system.GetOutputDevices().GetCount(), 0);
    // The system is still in scope here, so it is Terminate, not the destructor, that deleted
    // them. Device references taken earlier are invalid from then on.
    EXPECT_EQ(network.alive, 0) << "the system owns and deletes the network devices";
}

TEST(MIDISystem, FailedInitialisationListsOnlyNetworkDevices)
{
    FakePortMidi fake;
    fake.AddDevice("never listed", true, true);
    fake.initializeResult = pmHostError;
    FakeNetwork network;
    network.names = {"Studio"};
    {
        CMIDISystem system(&fake, &network);
        // A PortMidi failure is reported as false, yet the network devices are listed and usable
        // from the lists.
        EXPECT_FALSE(system.Initialize());
        EXPECT_FALSE(system.IsInitialized());
        EXPECT_EQ(Names(system.GetDevices()), std::vector<std::string>{"Studio"});
        EXPECT_EQ(system.GetInputDevices().GetCount(), 1);
        EXPECT_EQ(system.GetOutputDevices().GetCount(), 1);
        // A retry lists the network devices once, not twice.
        EXPECT_FALSE(system.Initialize());
        EXPECT_EQ(system.GetDevices().GetCount(), 1);
        // One living device after the retry shows that no earlier copy was left behind outside the
        // list.
        EXPECT_EQ(network.alive, 1);
        // Nothing to terminate.
        EXPECT_TRUE(system.Terminate());
        EXPECT_EQ(fake.terminateCalls, 0);
    }
    EXPECT_EQ(network.alive, 0);
}

TEST(MIDISystem, WithoutNetworkDevicesOnlyPortMidiIsListed)
{
    FakePortMidi fake;
    fake.AddDevice("Only", false, true);
    CMIDISystem system(&fake, nullptr);
    // Terminate before Initialize counts as success and does not call the back end.
    EXPECT_TRUE(system.Terminate()) << "terminating an uninitialised system";
    EXPECT_EQ(fake.terminateCalls, 0);
    ASSERT_TRUE(system.Initialize());
    EXPECT_EQ(system.GetDevices().GetCount(), 1);
    EXPECT_EQ(system.GetInputDevices().GetCount(), 0);
    EXPECT_EQ(system.GetOutputDevices().GetCount(), 1);
}

TEST(MIDISystem, FailedTerminationStaysInitialised)
{
    FakePortMidi fake;
    fake.terminateResult = pmHostError;
    CMIDISystem system(&fake, nullptr);
    ASSERT_TRUE(system.Initialize());
    // When PortMidi refuses to terminate, the system keeps reporting itself as initialised, so its
    // state matches the library's.
    EXPECT_FALSE(system.Terminate());
    EXPECT_TRUE(system.IsInitialized());
}

// The real PortMidi on a machine without MIDI hardware (CI has no ALSA sequencer): listing
// works and finds what PortMidi reports, and opening nothing fails loudly.
TEST(MIDISystem, RealBackEndListsWhatIsThereWithoutFailing)
{
    CMIDISystem system;
    // The result is ignored because both outcomes are valid on a test machine; the branches below
    // state what each must list.
    system.Initialize();
    const int listed = system.GetDevices().GetCount();
    // The counts can agree only if the default system adds no network devices of its own.
    if (system.IsInitialized())
        EXPECT_EQ(listed, Vesk::Audio::MIDIIO::CPortMidiBackEnd::Get().CountDevices());
    else
        EXPECT_EQ(listed, 0);
    for (int i = 0; i < listed; ++i)
        EXPECT_NE(system.GetDevices().GetAt(i).GetName(), nullptr);
    EXPECT_TRUE(system.Terminate());
    EXPECT_EQ(system.GetDevices().GetCount(), 0);

    // The process-wide instance is one object.
    EXPECT_EQ(&Vesk::Audio::MIDIIO::GetMIDISystem(), &Vesk::Audio::MIDIIO::GetMIDISystem());
}

} // namespace
