// The bus chain's send logic: what "Send Multi Ch", "Inputs" and the per-input "Enabled" switches
// do to the selector, the latency summer and the send filter; the per-source delays with the
// compensation; and how many sub-mixer strips a received stream needs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CFilterProperties.h"
#include "audio/midi/CMIDIRouter.h"
#include "product/mixer/CCustomLumbraFilterChain.h"
#include "product/mixer/CLumbraLatencyFilter.h"
#include "product/mixer/CLumbraMultiChSelector.h"
#include "product/mixer/CLumbraSubMixer.h"
#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/mixer/CNetworkFilterDriver.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CNetworkFilterDriver;
using Vesk::TestSupport::WaitFor;

namespace {

constexpr int kChannels = 2;
constexpr int kBlock = 256;
// Both constants count from the index held in send: 0 is the mode switch, 1 is "Inputs", 2 to 9
// are the "Enabled" switches and 10 to 17 the "Delayed" ones. A parameter inserted ahead of them
// shifts both.
constexpr int kEnabled = 2;
constexpr int kDelayed = 10;

// A bus chain with its summer, selector and send filter, set up, its send parameters at their
// defaults.
class BusChainFixture : public testing::Test {
protected:
    // The chain has to know each filter's index, so every filter is added first and then
    // registered under the index AddFilter returned. The send filter gets kChannels channels for
    // each possible source, so even a send of all sources fits.
    BusChainFixture() : chain(13, kChannels)
    {
        summer = new CLumbraLatencyFilter(kChannels, 4);
        summerIndex = chain.AddFilter(summer, true);
        chain.SetSummer(summer, summerIndex);
        selector = new CLumbraMultiChSelector(CCustomLumbraFilterChain::kSources, kChannels);
        selectorIndex = chain.AddFilter(selector, true);
        chain.SetSelector(selector, selectorIndex);
        sender = new CNetworkClientFilter(CCustomLumbraFilterChain::kSources * kChannels, false);
        senderIndex = chain.AddFilter(sender, true);
        chain.SetSendFilter(sender, senderIndex);
        // Returns the index of the first send parameter. It runs before InitFromFilterDefaults,
        // which reads the chain's parameters, so that values has slots for the send parameters
        // too.
        send = chain.AddSendParams(nullptr, "B1 ");
        chain.Setup(StripFilterTest::MakeSetup(kBlock), 48000.0);
        values.InitFromFilterDefaults(chain);
        chain.SetInputProperties(values);
        // From here on only what a test changes with Set is dirty at its next Apply.
        values.ClearDirtyFlags();
    }

    // Writes the value and marks it dirty; the chain sees nothing until Apply. The flag is set
    // even when the value stays the same.
    void Set(int offset, double value)
    {
        values.GetParamsValues().SetAt(send + offset, value);
        values.GetDirtyFlags(kParamsKind).GetAt(send + offset).SetDirty();
    }
    // Hands over everything set since the last call in one go, so a mode switch and its inputs can
    // arrive together. Clearing the flags afterwards keeps old changes from being reported again.
    void Apply()
    {
        chain.SetInputProperties(values);
        values.ClearDirtyFlags();
    }
    bool Bypassed(int index) { return chain.GetItem(index).bypassManager->IsBypassed(); }

    CCustomLumbraFilterChain chain;
    CLumbraLatencyFilter* summer = nullptr;
    CLumbraMultiChSelector* selector = nullptr;
    CNetworkClientFilter* sender = nullptr;
    int summerIndex = -1;
    int selectorIndex = -1;
    int senderIndex = -1;
    int send = -1;
    CFilterProperties values;
};

TEST_F(BusChainFixture, SendParametersAreNamedAndRanged)
{
    const auto& params = chain.GetInputParamsInfo();
    EXPECT_EQ(std::string(params.GetAt(send).GetName()), "B1 Send Multi Ch");
    EXPECT_EQ(std::string(params.GetAt(send + 1).GetName()), "Inputs");
    EXPECT_EQ(params.GetAt(send + 1).GetMin(), 1.0);
    EXPECT_EQ(params.GetAt(send + 1).GetMax(), 8.0);
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(std::string(params.GetAt(send + kEnabled + j).GetName()), "Enabled");
        EXPECT_EQ(std::string(params.GetAt(send + kDelayed + j).GetName()), "Delayed");
        EXPECT_EQ(params.GetAt(send + kDelayed + j).GetDefault(), 1.0);
    }
    // The send parameters were added last, so they must also end the chain's list.
    EXPECT_EQ(params.GetCount(), send + CCustomLumbraFilterChain::kSendParamsCount);
}

// One row of send settings with the state they must lead to. enabledBytes may list fewer sources
// than are active; only the listed ones are checked.
struct SendCase {
    const char* label;
    double multiChannel;
    double inputs;
    int enabledMask; // bit j: "Enabled" j
    int activeSources;
    std::vector<bool> enabledBytes;
    int sendChannels;
    bool summerBypassed;
    bool selectorBypassed;
};

class SendModes : public BusChainFixture, public testing::WithParamInterface<SendCase> {};

TEST_P(SendModes, SteerSelectorSummerAndSender)
{
    const SendCase& c = GetParam();
    Set(0, c.multiChannel);
    Set(1, c.inputs);
    // All eight switches are written, also those beyond "Inputs", so a case can show that the
    // surplus ones have no effect.
    for (int j = 0; j < 8; ++j)
        Set(kEnabled + j, (c.enabledMask >> j) & 1);
    Apply();
    EXPECT_EQ(selector->GetActiveSourcesCount(), c.activeSources);
    for (size_t j = 0; j < c.enabledBytes.size(); ++j)
        EXPECT_EQ(selector->IsSourceEnabled(static_cast<int>(j)), c.enabledBytes[j]) << j;
    // In multi-channel mode this is two channels per enabled source among the first "Inputs" ones:
    // mask 0b1110 with 2 inputs leaves only source 1, hence 2 channels. The stereo mix sends the
    // bus's own 2 channels whatever the mask.
    EXPECT_EQ(sender->GetSendChannelCount(), c.sendChannels);
    EXPECT_EQ(Bypassed(summerIndex), c.summerBypassed);
    EXPECT_EQ(Bypassed(selectorIndex), c.selectorBypassed);
}

INSTANTIATE_TEST_SUITE_P(
    BusChain, SendModes,
    testing::Values(SendCase{"fourInputsTwoEnabled", 1, 4, 0b0101, 4, {true, false, true, false}, 4, true, false},
                    SendCase{"noneEnabled", 1, 4, 0, 4, {false, false, false, false}, 0, true, true},
                    SendCase{"enabledBeyondInputsIgnored", 1, 2, 0b1110, 2, {false, true}, 2, true, false},
                    SendCase{"inputsFromHostStateHeldAtEight", 1, 99, 0xff, 8, {true, true}, 16, true, false},
                    SendCase{"stereoMix", 0, 4, 0b0101, 0, {}, 2, false, true}),
    [](const testing::TestParamInfo<SendCase>& info) { return std::string(info.param.label); });

TEST_F(BusChainFixture, EnabledChangesWaitForTheMultiChannelMode)
{
    Set(0, 1.0);
    Set(1, 4.0);
    Apply();
    // Four inputs, all enabled by default, times 2 channels.
    ASSERT_EQ(sender->GetSendChannelCount(), 8);
    Set(0, 0.0);
    Apply();
    ASSERT_EQ(sender->GetSendChannelCount(), 2);

    // Switched off while the stereo mix is sent: the selector must keep its old state until the
    // mode returns.
    Set(kEnabled + 1, 0.0);
    Apply();
    EXPECT_TRUE(selector->IsSourceEnabled(1));
    EXPECT_EQ(sender->GetSendChannelCount(), 2);
    EXPECT_TRUE(Bypassed(selectorIndex));

    // Only the mode is dirty in this Apply, as the flag of "Enabled" 1 was cleared by the one
    // before. The chain must still pick up that earlier change: three sources remain, so 6
    // channels.
    Set(0, 1.0);
    Apply();
    EXPECT_FALSE(selector->IsSourceEnabled(1));
    EXPECT_EQ(sender->GetSendChannelCount(), 6);
    EXPECT_FALSE(Bypassed(selectorIndex));
}

TEST_F(BusChainFixture, DelayedSourcesGetTheCompensation)
{
    // Source j gets a delay of 100 * j samples, so each expected value below shows which source it
    // came from.
    for (int j = 0; j < 8; ++j)
        chain.SetSourceDelay(j, 100 * j);
    chain.SetCompensation(37);
    Set(0, 1.0);
    Set(1, 4.0);
    // "Delayed" is on by default. Turned off, source 1 keeps its own 100 samples, while the others
    // get 37 on top, such as 200 + 37 = 237 for source 2.
    Set(kDelayed + 1, 0.0);
    Apply();
    StripFilterTest::Block block(4 * kChannels, kChannels, kBlock);
    chain.Process(block.data);
    EXPECT_EQ(selector->GetSource(0).delay, 37);
    EXPECT_EQ(selector->GetSource(1).delay, 100);
    EXPECT_EQ(selector->GetSource(2).delay, 237);
    EXPECT_EQ(selector->GetSource(3).delay, 337);

    // Turning the switch off later must take the compensation away again, 237 back to 200, without
    // a new SetSourceDelay call.
    Set(kDelayed + 2, 0.0);
    Apply();
    chain.Process(block.data);
    EXPECT_EQ(selector->GetSource(2).delay, 200);
}

TEST(BusChainStrips, ReceivedChannelsSpreadOverStrips)
{
    struct Case {
        int width;
        int received;
        int strips;
    };
    // The count is received / width rounded up, so 7 channels on width 2 need 4 strips. It is 0
    // when the stream fits the bus itself (2 on 2), when nothing is received and when the width is
    // 0.
    for (const Case& c :
         {Case{2, 6, 3}, Case{2, 2, 0}, Case{2, 7, 4}, Case{2, 0, 0}, Case{2, 16, 8}, Case{0, 6, 0}, Case{1, 8, 8}})
        EXPECT_EQ(CCustomLumbraFilterChain::StripsForReceived(c.width, c.received), c.strips) << c.width << " " << c.received;
}

// A six-channel stream arrives at the bus's receive filter (in-process link): the sub-mixer of
// 2-channel strips runs three strips; once reads fail it is bypassed again.
TEST(BusChainStrips, SubMixerFollowsTheReceivedStream)
{
    // Declared ahead of the filters, so the folder and the variable outlast them; locals are
    // destroyed in reverse order.
    Vesk::TestSupport::CTempFolder documents;
    Vesk::TestSupport::CScopedEnvironment documentsVariable("XDG_DOCUMENTS_DIR", documents.GetPath().c_str());
    constexpr int kApplicationScope = 0;
    constexpr int kAppPort = 47310;
    CNetworkServerFilter receiver(16, "Lumbra test", false);
    CNetworkClientFilter sender(6, false);
    CNetworkFilterDriver rx(receiver, 16, 48000.0, 64);
    CNetworkFilterDriver tx(sender, 6, 48000.0, 64);
    rx.Param(CNetworkServerFilter::kScope, kApplicationScope);
    rx.Param(CNetworkServerFilter::kPort, kAppPort);
    rx.Param(CNetworkServerFilter::kReceive, 1.0);
    rx.Apply();
    // The server starts while the receiver is being processed, so the wait has to keep calling
    // Process. The sender is switched on only once the server is active.
    ASSERT_TRUE(WaitFor([&] {
        rx.Process();
        return receiver.IsServerActive();
    }));
    tx.Param(CNetworkClientFilter::kScope, kApplicationScope);
    tx.Param(CNetworkClientFilter::kPort, kAppPort);
    tx.Param(CNetworkClientFilter::kSend, 1.0);
    tx.Apply();
    for (auto& channel : tx.in)
        channel.assign(64, 0.25f);

    // The sub-mixer is given the router's address and the chain the receiver's, so both are
    // declared before the chain and outlive it.
    Vesk::Audio::MIDI::CMIDIRouter router(18, false);
    CCustomLumbraFilterChain chain(13, kChannels);
    auto* mixer = new CLumbraSubMixer(&router, kChannels, 73, "B1");
    const int index = chain.AddSubMixer(mixer, true);
    chain.SetReceiveFilter(&receiver);
    chain.Setup(StripFilterTest::MakeSetup(kBlock), 48000.0);
    EXPECT_TRUE(chain.GetItem(index).bypassManager->IsBypassed());

    // Both ends must be processed for the stream to flow. The channel count and a successful read
    // are awaited together, as the chain's decision below rests on the receiver's state at that
    // moment.
    ASSERT_TRUE(WaitFor([&] {
        tx.Process();
        rx.Process();
        return receiver.GetReceivedChannelCount() == 6 && receiver.DidLastReadSucceed();
    }));
    // Called directly instead of processing the whole chain: this is the step that fits the
    // sub-mixer to the stream, here 6 channels / 2 = 3 strips.
    chain.BeforeChildProcess(index);
    EXPECT_EQ(mixer->GetActiveCount(), 3);
    EXPECT_FALSE(chain.GetItem(index).bypassManager->IsBypassed());

    // The sender is no longer processed, so the receiver uses up what is buffered until a read
    // fails.
    ASSERT_TRUE(WaitFor([&] {
        rx.Process();
        return !receiver.DidLastReadSucceed();
    }));
    chain.BeforeChildProcess(index);
    EXPECT_TRUE(chain.GetItem(index).bypassManager->IsBypassed());
}

} // namespace
