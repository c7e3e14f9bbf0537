// The last MIDI control message crosses from the audio thread to the GUI timer: the audio
// thread's write allocates nothing, and a writer and a ticking reader on two threads never
// show a torn message (run under TSan in the tsan build).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "audio/plugin/midicontrol/CConstMIDICCMessageTimerProxy.h"
#include "audio/plugin/midicontrol/CMIDICCMessage.h"
#include "tests/audio/plugin/MIDITestEvents.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/WaitFor.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace Vesk::Audio::Plugin {
namespace {

using PluginTest::MakeEvent;

// Message i: a control change whose controller and value bytes and time all follow from i.
MIDI::CMIDIEvent NumberedEvent(int i)
{
    return MakeEvent(static_cast<unsigned char>(0xB0 | (i % 16)), static_cast<unsigned char>(i % 128),
                     static_cast<unsigned char>((i / 128) % 128), static_cast<double>(i));
}

bool IsConsistent(const MIDI::IConstMIDIEvent& event)
{
    const int i = static_cast<int>(event.GetTime());
    const MIDI::CMIDIEvent expected = NumberedEvent(i);
    for (int b = 0; b < 3; ++b)
        if (event.GetData()[b] != expected.GetData()[b])
            return false;
    return event.GetSize() == 3;
}

TEST(MIDIControlThreads, AudioThreadWriteAllocatesNothing)
{
    CMIDICCMessage message;
    TestSupport::CFakeTimerProvider timer;
    CConstMIDICCMessageTimerProxy proxy(message, timer);
    const MIDI::CMIDIEvent first = NumberedEvent(1);
    const MIDI::CMIDIEvent second = NumberedEvent(2);
    std::size_t allocations = 0;
    {
        TestSupport::CAllocationCounter counter;
        for (int i = 0; i < 100; ++i) {
            message.ReceiveEvent(i % 2 == 0 ? first : second, true);
            message.ReceiveEvent(first, false);
        }
        allocations = counter.GetCount();
    }
    EXPECT_EQ(0u, allocations);
}

TEST(MIDIControlThreads, WriterAndTickingReaderNeverSeeATornMessage)
{
    constexpr int kLast = 20000;
    CMIDICCMessage message;
    TestSupport::CFakeTimerProvider timer;
    CConstMIDICCMessageTimerProxy proxy(message, timer);
    std::atomic<bool> torn{false};
    std::atomic<int> lastSeen{-1};
    TestSupport::CRecordingListener changed(*proxy.GetChangedEventProvider(), [&] {
        if (!IsConsistent(proxy.GetEvent()))
            torn = true;
        lastSeen = static_cast<int>(proxy.GetEvent().GetTime());
        return 0.0;
    });

    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop.load())
            timer.Tick();
    });
    std::thread writer([&] {
        for (int i = 1; i <= kLast; ++i)
            message.ReceiveEvent(NumberedEvent(i), true);
    });
    writer.join();
    EXPECT_TRUE(TestSupport::WaitFor([&] { return lastSeen.load() == kLast; }));
    stop = true;
    reader.join();
    EXPECT_FALSE(torn.load());
    EXPECT_GT(changed.GetCount(), 0);
}

} // namespace
} // namespace Vesk::Audio::Plugin
