// The receive filter on its own: persistent channel names, a port another receiver holds,
// dropouts, the offline wait of a render whose sender is gone, and the UPnP mapping through a
// fake gateway (never a real router).
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "tests/support/WaitFor.h"
#include "tests/support/mixer/CFakeUPnPGateway.h"
#include "tests/support/mixer/CNetworkFilterDriver.h"

using namespace Vesk::Audio::DSP::Filters;
using Vesk::Serialization::CMemDataObject;
using Vesk::Serialization::IReadDataStream;
using Vesk::TestSupport::CFakeUPnPGateway;
using Vesk::TestSupport::CNetworkFilterDriver;
using Vesk::TestSupport::WaitFor;

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 64;

// Reads a nested object through a function.
class Reader : public virtual Vesk::Serialization::IDeSerialize {
public:
    explicit Reader(std::function<bool(const IReadDataStream&)> read) : m_read(std::move(read)) {}
    bool DeSerialize(const IReadDataStream& stream) override { return m_read(stream); }

private:
    std::function<bool(const IReadDataStream&)> m_read;
};

std::string OutputString(CNetworkServerFilter& filter, int index)
{
    filter.UpdateOutputData();
    return filter.GetOutputStringsValues().GetAt(index);
}

double OutputParam(CNetworkServerFilter& filter, int index)
{
    filter.UpdateOutputParams();
    return filter.GetPrivateOutputParamsValues().GetAt(index);
}

std::string OutputText(CNetworkServerFilter& filter, int index)
{
    char* text = filter.GetPrivateOutputParamsInfo().GetAt(index).GetValueToText()->ValueToText(OutputParam(filter, index));
    std::string result = text ? text : "";
    delete[] text;
    return result;
}

TEST(CNetworkServerFilter, ChannelNamesRoundTripThroughThePersistentState)
{
    CNetworkServerFilter saved(3, "Lumbra test", true);
    CMemDataObject stored;
    // Three names as a loaded state gives them, shown until a sender's names arrive.
    auto* state = dynamic_cast<CNetworkServerFilter::CPersistentState*>(saved.GetPersistentState());
    ASSERT_NE(state, nullptr);
    state->items.resize(3);
    state->items[0].SetName("Kick");
    state->items[1].SetName("Snare");
    state->items[2].SetName("Hat");
    saved.ApplyPersistentState();
    EXPECT_EQ(OutputString(saved, 2), "Kick");
    EXPECT_EQ(OutputString(saved, 4), "Hat");
    saved.UpdatePersistentState();
    ASSERT_TRUE(saved.GetPersistentState()->Serialize(stored));

    // The layout: "rcvChannels" holding "cCount" and c0, c1, ... each with "name".
    int32_t count = 0;
    std::string second;
    Reader item([&](const IReadDataStream& stream) {
        char* name = nullptr;
        const bool read = stream.ReadString("name", name);
        second = name ? name : "";
        delete[] name;
        return read;
    });
    Reader channels([&](const IReadDataStream& stream) {
        return stream.ReadInt("cCount", count) && stream.ReadObject("c1", item) && !stream.HasValue("c3");
    });
    ASSERT_TRUE(stored.ReadObject("rcvChannels", channels));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(second, "Snare");

    // Into a filter of two channels: two names are kept, the count read stays.
    CNetworkServerFilter loaded(2, "Lumbra test", true);
    ASSERT_TRUE(loaded.GetPersistentState()->DeSerialize(stored));
    loaded.ApplyPersistentState();
    EXPECT_EQ(loaded.GetReceivedChannelCount(), 3);
    EXPECT_EQ(OutputString(loaded, 2), "Kick");
    EXPECT_EQ(OutputString(loaded, 3), "Snare");

    // A state without "rcvChannels" empties the list; a filter that keeps none has no state.
    ASSERT_TRUE(loaded.GetPersistentState()->DeSerialize(CMemDataObject()));
    loaded.ApplyPersistentState();
    EXPECT_EQ(loaded.GetReceivedChannelCount(), 0);
    CNetworkServerFilter stateless(2, "Lumbra test", false);
    EXPECT_EQ(stateless.GetPersistentState(), nullptr);
}

TEST(CNetworkServerFilter, ShownChannelNamesFollowEveryChangeOfTheStoredAndTheDefaultNames)
{
    CNetworkServerFilter filter(3, "Lumbra test", true);
    auto* state = dynamic_cast<CNetworkServerFilter::CPersistentState*>(filter.GetPersistentState());
    ASSERT_NE(state, nullptr);
    const auto apply = [&](std::initializer_list<const char*> names) {
        state->items.clear();
        for (const char* name : names) {
            state->items.emplace_back();
            state->items.back().SetName(name);
        }
        filter.ApplyPersistentState();
    };
    const auto shown = [&] { return OutputString(filter, 2) + "|" + OutputString(filter, 3) + "|" + OutputString(filter, 4); };
    EXPECT_EQ(shown(), "||");
    filter.SetChannelDefaultName(1, "IN 2");
    EXPECT_EQ(shown(), "|IN 2|");
    apply({"Kick", "", "Hat"});
    EXPECT_EQ(shown(), "Kick|IN 2|Hat");
    // Asked again with nothing changed, the names stand.
    EXPECT_EQ(shown(), "Kick|IN 2|Hat");
    // A default renamed under a stored name shows once the stored name goes.
    filter.SetChannelDefaultName(0, "IN 1");
    EXPECT_EQ(shown(), "Kick|IN 2|Hat");
    apply({"", "Snare"});
    EXPECT_EQ(shown(), "IN 1|Snare|");
    apply({});
    EXPECT_EQ(shown(), "IN 1|IN 2|");
    // A copy shows what its source shows.
    std::unique_ptr<Vesk::Audio::DSP::IFilter> copy(filter.Clone());
    auto& copied = dynamic_cast<CNetworkServerFilter&>(*copy);
    EXPECT_EQ(OutputString(copied, 2) + "|" + OutputString(copied, 3), "IN 1|IN 2");
}

struct PortCase {
    const char* label;
    int scope;
};

class ReceivePortTest : public testing::TestWithParam<PortCase> {};

TEST_P(ReceivePortTest, ASecondReceiverOnATakenPortStaysInactiveUntilThePortIsFree)
{
    const int scope = GetParam().scope;
    auto first = std::make_unique<CNetworkServerFilter>(2, "Lumbra test", false);
    CNetworkFilterDriver a(*first, 2, kRate, kBlock);
    a.Param(CNetworkServerFilter::kScope, scope);
    a.Param(CNetworkServerFilter::kPort, scope == 0 ? 47100 : 0);
    a.Param(CNetworkServerFilter::kReceive, 1.0);
    a.Apply();
    ASSERT_TRUE(WaitFor([&] {
        a.Process();
        return first->IsServerActive();
    }));
    const int port = scope == 0 ? 47100 : first->GetListeningPort();

    CNetworkServerFilter second(2, "Lumbra test", false);
    CNetworkFilterDriver b(second, 2, kRate, kBlock);
    b.Param(CNetworkServerFilter::kScope, scope);
    b.Param(CNetworkServerFilter::kPort, port);
    b.Param(CNetworkServerFilter::kReceive, 1.0);
    b.Apply();
    for (int i = 0; i < 200; ++i) {
        b.in[0].assign(kBlock, 0.5f);
        b.Process();
    }
    EXPECT_FALSE(second.IsServerActive()) << "the port is shared with nobody";
    EXPECT_EQ(b.out[0], std::vector<float>(kBlock, 0.0f));
    EXPECT_EQ(OutputParam(second, CNetworkServerFilter::kBufferLevel), 0.0);
    EXPECT_EQ(OutputString(second, 0), "[NOT CONNECTED]");

    // Every block retries: once the first receiver is gone, the second one starts.
    first.reset();
    EXPECT_TRUE(WaitFor([&] {
        b.Process();
        return second.IsServerActive();
    }));
}

INSTANTIATE_TEST_SUITE_P(Scopes, ReceivePortTest, testing::Values(PortCase{"Application", 0}, PortCase{"LocalMachine", 1}),
                         [](const testing::TestParamInfo<PortCase>& info) { return std::string(info.param.label); });

TEST(CNetworkServerFilter, ReceiveOffOutputsSilenceAndUnknownLatency)
{
    CNetworkServerFilter filter(2, "Lumbra test", false);
    CNetworkFilterDriver driver(filter, 2, kRate, kBlock);
    driver.out[1].assign(kBlock, 0.25f);
    driver.Process();
    EXPECT_EQ(driver.out[1], std::vector<float>(kBlock, 0.0f));
    EXPECT_EQ(OutputString(filter, 0), "[NOT CONNECTED]");
    EXPECT_EQ(OutputText(filter, CNetworkServerFilter::kBufferLevel), "0");
    EXPECT_EQ(OutputText(filter, CNetworkServerFilter::kNetworkLatency), "Unknown");
    EXPECT_EQ(OutputText(filter, CNetworkServerFilter::kUPnPStatus), "Disabled");
}

TEST(CNetworkServerFilter, DropoutsShowHundredPlusAndResetWhenTheTriggerMoves)
{
    // Application scope: the sender writes one block for every two the receiver reads, so
    // every second read underruns. The buffer is fixed at two blocks: an automatic one follows
    // the arrival times, which a loaded machine spreads until it fills half its rings before
    // each dropout.
    CNetworkServerFilter receiver(1, "Lumbra test", false);
    CNetworkClientFilter sender(1, false);
    CNetworkFilterDriver rx(receiver, 1, kRate, kBlock);
    CNetworkFilterDriver tx(sender, 1, kRate, kBlock);
    rx.Param(CNetworkServerFilter::kPort, 47110);
    rx.Param(CNetworkServerFilter::kBuffer, 2.0 * kBlock);
    rx.Param(CNetworkServerFilter::kReceive, 1.0);
    rx.Apply();
    tx.Param(CNetworkClientFilter::kPort, 47110);
    tx.Param(CNetworkClientFilter::kSend, 1.0);
    tx.Apply();
    tx.in[0].assign(kBlock, 0.5f);
    int dropouts = 0;
    ASSERT_TRUE(WaitFor([&] {
        tx.Process();
        rx.Process();
        rx.Process();
        dropouts = int(OutputParam(receiver, CNetworkServerFilter::kDropOuts));
        return dropouts >= 101;
    }));
    EXPECT_EQ(dropouts, 101);
    EXPECT_EQ(OutputText(receiver, CNetworkServerFilter::kDropOuts), "100+");
    rx.Param(CNetworkServerFilter::kDropoutsReset, 1.0);
    rx.Apply();
    rx.Process();
    EXPECT_LE(OutputParam(receiver, CNetworkServerFilter::kDropOuts), 1.0);
}

TEST(CNetworkServerFilter, AnOfflineRenderWhoseSenderIsGoneStopsWaitingAfterFiveSeconds)
{
    CNetworkServerFilter filter(2, "Lumbra test", false);
    int looks = 0;
    filter.SetOfflineWaitClock([&looks] { return int64_t(++looks) * 10000; });
    CNetworkFilterDriver driver(filter, 2, kRate, 512, true);
    driver.PrivateParam(0, 1.0);
    driver.Param(CNetworkServerFilter::kScope, 1.0);
    driver.Param(CNetworkServerFilter::kPort, 0.0);
    driver.Param(CNetworkServerFilter::kReceive, 1.0);
    driver.Apply();
    for (int b = 0; b < 20; ++b) {
        driver.out[0].assign(512, 0.25f);
        driver.Process(0, true);
        EXPECT_EQ(driver.out[0], std::vector<float>(512, 0.0f));
    }
    EXPECT_EQ(filter.GetOfflineWait().GetTimeOutsCount(), 5);
    EXPECT_EQ(filter.GetOfflineWait().GetTotalWaitedMs(), 5000);
}

// A receiver on the Network scope, listening on loopback, with its mappings made through a
// fake gateway and its lease clock in the test's hand.
class ReceiveUPnPTest : public testing::Test {
protected:
    // restored: the values come as a state document's do, after the filter took the document's state.
    void Start(int scope, double upnp, bool restored = false)
    {
        filter = std::make_unique<CNetworkServerFilter>(2, "Lumbra test", false);
        filter->SetNetworkListenAddress("127.0.0.1");
        filter->SetGatewayFactory([this] { return std::make_unique<CFakeUPnPGateway>(script); });
        filter->SetUpkeepClock([this] { return nowMs.load(); });
        driver = std::make_unique<CNetworkFilterDriver>(*filter, 2, kRate, 4096);
        driver->Param(CNetworkServerFilter::kScope, scope);
        driver->Param(CNetworkServerFilter::kPort, 0.0);
        driver->Param(CNetworkServerFilter::kUPnP, upnp);
        driver->Param(CNetworkServerFilter::kReceive, 1.0);
        if (restored)
            filter->ApplyPersistentState();
        driver->Apply();
        ASSERT_TRUE(WaitFor([&] {
            driver->Process();
            return filter->IsServerActive();
        }));
    }

    std::shared_ptr<CFakeUPnPGateway::CScript> script = std::make_shared<CFakeUPnPGateway::CScript>();
    std::atomic<int64_t> nowMs{0};
    std::unique_ptr<CNetworkServerFilter> filter;
    std::unique_ptr<CNetworkFilterDriver> driver;
};

TEST_F(ReceiveUPnPTest, MapsThePortRenewsTheLeaseAndRemovesTheMappingOnStop)
{
    Start(2, 1.0);
    ASSERT_TRUE(WaitFor([&] { return OutputParam(*filter, CNetworkServerFilter::kUPnPStatus) == 2.0; }));
    EXPECT_EQ(OutputString(*filter, 1), "203.0.113.7");
    ASSERT_EQ(script->added.size(), 1u);
    EXPECT_EQ(script->added[0].description, "Lumbra test");
    EXPECT_EQ(script->added[0].leaseSeconds, CUPnPPortMapping::kLeaseSeconds);
    EXPECT_TRUE(filter->IsAcceptingAnyPeer()) << "reachable from the Internet: peers from any address";

    // Half a lease later the upkeep, woken by the audio it sees, renews.
    nowMs.store(int64_t(CUPnPPortMapping::kRenewIntervalSeconds) * 1000);
    EXPECT_TRUE(WaitFor([&] {
        driver->Process();
        return filter->GetUPnPRenewalsCount() == 1;
    }));
    EXPECT_EQ(script->added.size(), 2u);

    driver->Param(CNetworkServerFilter::kReceive, 0.0);
    driver->Apply();
    EXPECT_TRUE(WaitFor([&] {
        driver->Process();
        return OutputParam(*filter, CNetworkServerFilter::kUPnPStatus) == 0.0 && script->deleted.size() == 1u;
    }));
    EXPECT_EQ(OutputString(*filter, 1), "");
}

TEST_F(ReceiveUPnPTest, AFailedMappingShowsErrorAndTheReceiverStillListens)
{
    script->gatewayFound = false;
    Start(2, 1.0);
    EXPECT_TRUE(WaitFor([&] { return OutputText(*filter, CNetworkServerFilter::kUPnPStatus) == "Error"; }));
    EXPECT_EQ(OutputString(*filter, 1), "");
    EXPECT_GT(filter->GetListeningPort(), 0);
}

// A state or preset with "Receive" and "uPnP Redirect" on keeps the value but opens nothing: no
// gateway search, private peers only, "Not Confirmed" shown, until the user switches it on in
// this session or confirms the port.
TEST_F(ReceiveUPnPTest, ARedirectRestoredFromADocumentOpensNothingUntilTheUserChoosesIt)
{
    const std::function<void()> userChoices[] = {[this] {
                                                     driver->Param(CNetworkServerFilter::kUPnP, 0.0);
                                                     driver->Apply();
                                                     driver->Param(CNetworkServerFilter::kUPnP, 1.0);
                                                     driver->Apply();
                                                 },
                                                 [this] { filter->ConfirmUPnPRedirect(); }};
    for (const auto& choose : userChoices) {
        script = std::make_shared<CFakeUPnPGateway::CScript>();
        Start(2, 1.0, true);
        for (int i = 0; i < 8; ++i)
            driver->Process();
        EXPECT_TRUE(script->calls.empty()) << "searched for a gateway";
        EXPECT_FALSE(filter->IsAcceptingAnyPeer());
        EXPECT_FALSE(filter->IsUPnPConfirmed());
        EXPECT_EQ(OutputText(*filter, CNetworkServerFilter::kUPnPStatus), "Not Confirmed");

        choose();
        EXPECT_TRUE(WaitFor([&] {
            driver->Process();
            return OutputParam(*filter, CNetworkServerFilter::kUPnPStatus) == 2.0;
        }));
        EXPECT_EQ(script->added.size(), 1u);
        EXPECT_TRUE(filter->IsAcceptingAnyPeer());
        filter.reset();
    }
}

TEST_F(ReceiveUPnPTest, WithoutRedirectOrOffTheNetworkScopeNoMappingAndPrivatePeersOnly)
{
    Start(1, 1.0);
    EXPECT_FALSE(filter->IsAcceptingAnyPeer());
    filter.reset();
    Start(2, 0.0);
    EXPECT_FALSE(filter->IsAcceptingAnyPeer());
    filter.reset();
    EXPECT_TRUE(script->calls.empty());
}

} // namespace
