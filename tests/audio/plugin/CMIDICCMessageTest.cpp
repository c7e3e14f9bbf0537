/*
 * Checks the holder of the last MIDI message and the proxy that shows it to listeners at the pace
 * of a timer. The holder fires one event for a message received and another when the stored
 * message is replaced. The proxy gathers what its source receives and passes on the latest at a
 * tick. The fake timer is ticked by hand, so a test decides when that happens.
 */
#include <gtest/gtest.h>

#include <thread>

#include "audio/midi/MIDIMessageFunctions.h"
#include "audio/plugin/midicontrol/CConstMIDICCMessageTimerProxy.h"
#include "audio/plugin/midicontrol/CMIDICCMessage.h"
#include "tests/audio/plugin/MIDITestEvents.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace Vesk::Audio::Plugin {
namespace {

using PluginTest::MakeEvent;
using TestSupport::CFakeTimerProvider;
using TestSupport::CRecordingListener;

// The message is declared first because the listeners attach to its event providers; it is built
// before them and destroyed after them.
struct MessageFixture : ::testing::Test {
    CMIDICCMessage message;
    CRecordingListener changed{*message.GetChangedEventProvider()};
    CRecordingListener received{*message.GetReceivedEventProvider()};
};

TEST_F(MessageFixture, StartsAsThreeZeroBytes)
{
    EXPECT_EQ(3, message.GetEvent().GetSize());
    EXPECT_EQ(-1, message.GetEvent().GetPort());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, message.GetEvent().GetData()[i]);
}

TEST_F(MessageFixture, EqualMessageAtAnotherTimeIsNotStoredButReceived)
{
    message.ReceiveEvent(MakeEvent(0xB0, 7, 100, 10.0));
    message.ReceiveEvent(MakeEvent(0xB0, 7, 100, 20.0));
    // The second message differs only in its time, so the stored one stays with time 10, while
    // received fires for both.
    EXPECT_EQ(1, changed.GetCount());
    EXPECT_EQ(2, received.GetCount());
    EXPECT_EQ(10.0, message.GetEvent().GetTime());
}

TEST_F(MessageFixture, ForcedEqualMessageIsStoredAgainAndFiresBoth)
{
    auto event = MakeEvent(0xB0, 7, 100, 10.0);
    event.SetPort(2);
    // With true as second argument the comparison with the stored message does not hold the new
    // one back, so its later time is stored and changed fires again.
    message.ReceiveEvent(event, true);
    event.SetTime(30.0);
    message.ReceiveEvent(event, true);
    EXPECT_EQ(2, changed.GetCount());
    EXPECT_EQ(2, received.GetCount());
    EXPECT_EQ(30.0, message.GetEvent().GetTime());
    EXPECT_EQ(2, message.GetEvent().GetPort());
}

TEST_F(MessageFixture, GettersReadKindChannelAndNumber)
{
    // The low half of 0x93 is 3 and channels count from 1, so the channel is 4.
    message.ReceiveEvent(MakeEvent(0x93, 60, 90));
    EXPECT_EQ(MIDI::kNoteOn, message.GetType());
    EXPECT_EQ(4, message.GetChannel());
    EXPECT_EQ(60, message.GetNumber());
    // 0xF8 is a system real-time message with neither channel nor data byte, which the getters
    // report as 0 and -1.
    message.ReceiveEvent(MakeEvent(0xF8, 0, 0, 0.0, 1));
    EXPECT_EQ(-1, message.GetNumber());
    EXPECT_EQ(0, message.GetChannel());
}

TEST_F(MessageFixture, SettersChangeOnlyWhatDiffersButAlwaysFireReceived)
{
    message.ReceiveEvent(MakeEvent(0xB2, 7, 100));
    changed.Reset();
    received.Reset();
    // 0xB2 with 7 is already a control change on channel 3 with number 7, so the next three calls
    // change nothing but still fire received.
    message.SetType(MIDI::kControlChange);
    message.SetChannel(3);
    message.SetNumber(7);
    EXPECT_EQ(0, changed.GetCount());
    EXPECT_EQ(3, received.GetCount());
    message.SetType(MIDI::kNoteOn);
    message.SetChannel(5);
    message.SetNumber(64);
    EXPECT_EQ(3, changed.GetCount());
    // Note on is 0x90 and channel 5 is stored as 4, which together give 0x94.
    EXPECT_EQ(0x94, message.GetEvent().GetData()[0]);
    EXPECT_EQ(64, message.GetEvent().GetData()[1]);
}

TEST_F(MessageFixture, CopyFromTakesTheOtherMessage)
{
    CMIDICCMessage other;
    other.ReceiveEvent(MakeEvent(0xE0, 1, 64));
    message.CopyFrom(other, false);
    EXPECT_EQ(MIDI::kPitchBend, message.GetType());
    EXPECT_EQ(1, changed.GetCount());
}

// The proxy attaches to the source and the timer, so both are declared before it and outlive it.
// The listeners write to order, 'r' for received and 'c' for changed, so it stands before them.
struct ProxyFixture : ::testing::Test {
    CMIDICCMessage source;
    CFakeTimerProvider timer;
    CConstMIDICCMessageTimerProxy proxy{source, timer};
    std::vector<char> order;
    CRecordingListener changed{*proxy.GetChangedEventProvider(), [this] {
                                   order.push_back('c');
                                   return 0.0;
                               }};
    CRecordingListener received{*proxy.GetReceivedEventProvider(), [this] {
                                    order.push_back('r');
                                    return 0.0;
                                }};
};

TEST_F(ProxyFixture, ShowsOnlyTheLatestMessageOfAPeriod)
{
    auto first = MakeEvent(0xB0, 1, 10, 5.0);
    first.SetPort(7);
    source.ReceiveEvent(first, true);
    // Both messages arrive before the tick, so this one replaces the first, which the proxy's
    // listeners never see.
    source.ReceiveEvent(MakeEvent(0x91, 60, 100, 6.0), true);
    EXPECT_EQ(0, changed.GetCount()) << "nothing reaches the proxy's listeners before a tick";
    timer.Tick();
    EXPECT_EQ(1, changed.GetCount());
    EXPECT_EQ(1, received.GetCount());
    // At a tick, received fires before changed.
    EXPECT_EQ((std::vector<char>{'r', 'c'}), order);
    EXPECT_EQ(MIDI::kNoteOn, proxy.GetType());
    EXPECT_EQ(2, proxy.GetChannel());
    EXPECT_EQ(60, proxy.GetNumber());
    EXPECT_EQ(6.0, proxy.GetEvent().GetTime());
    EXPECT_EQ(-1, proxy.GetEvent().GetPort()) << "the port is not taken over";
    // Nothing came in since the last tick, so this one is silent: a message is passed on once.
    timer.Tick();
    EXPECT_EQ(1, changed.GetCount());
    EXPECT_EQ(1, received.GetCount());
}

TEST_F(ProxyFixture, AnUnchangedMessageFiresOnlyReceived)
{
    source.ReceiveEvent(MakeEvent(0xB0, 1, 10));
    timer.Tick();
    source.ReceiveEvent(MakeEvent(0xB0, 1, 10));
    timer.Tick();
    EXPECT_EQ(1, changed.GetCount());
    EXPECT_EQ(2, received.GetCount());
}

TEST_F(ProxyFixture, RefreshTimeReRegistersTheTick)
{
    EXPECT_EQ(50, proxy.GetRefreshTime());
    EXPECT_EQ(50, timer.GetPeriod(proxy.GetTimerCommand()));
    proxy.SetRefreshTime(20);
    EXPECT_EQ(20, proxy.GetRefreshTime());
    EXPECT_EQ(20, timer.GetPeriod(proxy.GetTimerCommand()));
    // Still one timer: the new period replaces the old registration and does not add a second one.
    EXPECT_EQ(1, timer.GetTimerCount());
    source.ReceiveEvent(MakeEvent(0xB0, 2, 3));
    timer.Tick();
    EXPECT_EQ(1, changed.GetCount());
}

// A window whose proxy receives nothing is not woken: the tick waits for a signal, which a message
// from the audio thread gives; each message is still taken at the next tick, and only once, with
// the setting of a new refresh time too.
TEST_F(ProxyFixture, TheTickWaitsForAMessageThatAnyThreadSignals)
{
    // The fake timer now passes over timers that nothing has armed, which shows whether the proxy
    // asks for its tick.
    timer.SetSkipsDisarmed(true);
    timer.Tick(); // the run that its registration arms
    for (const int refresh : {50, 20}) {
        SCOPED_TRACE(refresh);
        proxy.SetRefreshTime(refresh);
        timer.Tick();
        EXPECT_EQ(1, timer.GetSignalledCount());
        EXPECT_EQ(0, timer.GetArmedCount()) << "armed with no message";
        const int before = received.GetCount();
        // The thread is joined before the checks, so they read a settled state. The refresh time
        // doubles as the controller number, so each round sends a different message and the last
        // check can tell them apart.
        std::thread audio([&] { source.ReceiveEvent(MakeEvent(0xB0, refresh, 100), true); });
        audio.join();
        EXPECT_EQ(1, timer.GetArmedCount());
        // Three ticks for one message: received goes up by one, not by three.
        timer.Tick(3);
        EXPECT_EQ(before + 1, received.GetCount());
        EXPECT_EQ(refresh, proxy.GetNumber());
    }
}

TEST(CConstMIDICCMessageTimerProxy, DestructionDetachesFromSourceAndTimer)
{
    CMIDICCMessage source;
    CFakeTimerProvider timer;
    {
        // The inner block ends the proxy while its source and timer live on; its destructor has to
        // give up both the timer registration and the listeners on the source.
        CConstMIDICCMessageTimerProxy proxy(source, timer);
        EXPECT_EQ(1, timer.GetTimerCount());
    }
    EXPECT_EQ(0, timer.GetTimerCount());
    source.ReceiveEvent(MakeEvent(0xB0, 1, 1), true); // must not reach a dead proxy (ASan)
}

} // namespace
} // namespace Vesk::Audio::Plugin
