// The port mapping against an in-process gateway: no socket is opened and no discovery is sent.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "product/mixer/net/CMiniUPnPGateway.h"
#include "product/mixer/net/CUPnPPortMapping.h"
#include "product/mixer/net/UPnPStatus.h"
#include "tests/support/mixer/CFakeUPnPGateway.h"

using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CFakeUPnPGateway;
using Script = CFakeUPnPGateway::CScript;

namespace {

// Follows a port mapping through creation, renewal and removal by checking which gateway calls it
// makes and in what order. A test keeps one shared script, which both steers the fake gateway's
// answers and records the requests, while Map hands the fake itself over to the mapping. The
// script outlives the mapping, so the calls made by the destructor can still be read after a
// reset. The last test instead drives the miniupnpc gateway directly, in its state before any
// connection.
std::unique_ptr<CUPnPPortMapping> Map(const std::shared_ptr<Script>& script, int port = 8010,
                                      const char* description = "QV Lumbra")
{
    return std::make_unique<CUPnPPortMapping>(port, description, std::make_unique<CFakeUPnPGateway>(script));
}

TEST(UPnPPortMapping, SuccessMapsTheTcpPortWithAFiniteLeaseAndSetsTheExternalAddress)
{
    auto script = std::make_shared<Script>();
    auto mapping = Map(script);
    EXPECT_TRUE(mapping->IsSuccess());
    EXPECT_EQ(mapping->GetExternalAddress(), "203.0.113.7");
    EXPECT_STREQ(GetUPnPStatusText(GetUPnPStatus(*mapping)), "Success");
    EXPECT_EQ(script->lastDiscoveryDelayMs, 2000);
    // An ASSERT, because the lines below index the first entry and must not run on an empty list.
    ASSERT_EQ(script->added.size(), 1u);
    EXPECT_EQ(script->added[0].port, "8010");
    EXPECT_EQ(script->added[0].description, "QV Lumbra");
    EXPECT_EQ(script->added[0].protocol, "TCP");
    // Never a permanent mapping: one hour, renewed by the owner.
    EXPECT_EQ(script->added[0].leaseSeconds, 3600);
    EXPECT_GT(script->added[0].leaseSeconds, 0);
    // The closing disconnect shows that no gateway connection is held during the lease, so removal
    // has to connect again.
    EXPECT_EQ(script->calls, (std::vector<std::string>{"connect", "add", "address", "disconnect"}));
}

TEST(UPnPPortMapping, DestroyingRemovesTheMappingThatWasMade)
{
    auto script = std::make_shared<Script>();
    auto mapping = Map(script, 8020, "Studio Server");
    EXPECT_EQ(script->added[0].description, "Studio Server");
    // Drops the calls made by construction, so the comparison after the reset sees the
    // destructor's alone.
    script->calls.clear();
    mapping.reset();
    ASSERT_EQ(script->deleted.size(), 1u);
    EXPECT_EQ(script->deleted[0].port, "8020");
    EXPECT_EQ(script->deleted[0].protocol, "TCP");
    EXPECT_EQ(script->calls, (std::vector<std::string>{"connect", "delete", "disconnect"}));
}

// One row per stage that can fail: with false, true no gateway is found; with true, false one is
// found but refuses the mapping.
struct Failure {
    const char* label;
    bool gatewayFound;
    bool mappingAccepted;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Failure.
void PrintTo(const Failure& row, std::ostream* os)
{
    *os << row.label;
}

class UPnPPortMappingFailure : public testing::TestWithParam<Failure> {};

TEST_P(UPnPPortMappingFailure, LeavesErrorAndNoAddressAndDestroyingCallsNothing)
{
    auto script = std::make_shared<Script>();
    script->gatewayFound = GetParam().gatewayFound;
    script->mappingAccepted = GetParam().mappingAccepted;
    auto mapping = Map(script);
    EXPECT_FALSE(mapping->IsSuccess());
    EXPECT_TRUE(mapping->GetExternalAddress().empty());
    EXPECT_STREQ(GetUPnPStatusText(GetUPnPStatus(*mapping)), "Error");
    EXPECT_TRUE(script->added.empty());

    // A failed mapping is neither renewed nor removed: no call reaches the gateway.
    script->calls.clear();
    EXPECT_FALSE(mapping->Renew());
    mapping.reset();
    EXPECT_TRUE(script->calls.empty());
    EXPECT_TRUE(script->deleted.empty());
}

// The label becomes the end of the test's name, as in "/NoGateway", so labels must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, UPnPPortMappingFailure,
                         testing::Values(Failure{"NoGateway", false, true}, Failure{"MappingRefused", true, false}),
                         [](const testing::TestParamInfo<Failure>& info) { return std::string(info.param.label); });

TEST(UPnPPortMapping, RenewAddsTheSameMappingWithAFreshLease)
{
    auto script = std::make_shared<Script>();
    auto mapping = Map(script, 8030);
    EXPECT_TRUE(mapping->Renew());
    // Entry 0 comes from construction and entry 1 from the renewal.
    ASSERT_EQ(script->added.size(), 2u);
    EXPECT_EQ(script->added[1].port, "8030");
    EXPECT_EQ(script->added[1].leaseSeconds, CUPnPPortMapping::kLeaseSeconds);
    // With an interval as long as the lease, the mapping could lapse before its renewal.
    EXPECT_LT(CUPnPPortMapping::kRenewIntervalSeconds, CUPnPPortMapping::kLeaseSeconds);

    // A gateway that stopped answering: the renewal fails, the mapping is still removed later.
    script->gatewayFound = false;
    EXPECT_FALSE(mapping->Renew());
    // Success records that a mapping was made, so a failed renewal leaves it set and the
    // destructor still deletes.
    EXPECT_TRUE(mapping->IsSuccess());
    script->gatewayFound = true;
    mapping.reset();
    EXPECT_EQ(script->deleted.size(), 1u);
}

} // namespace

namespace {

// The miniupnpc gateway answers every request with a refusal until a gateway was found; these
// calls send nothing (discovery only runs in Connect, which this test never calls).
TEST(MiniUPnPGateway, RefusesEveryRequestBeforeAGatewayWasFound)
{
    CMiniUPnPGateway gateway;
    // A non-empty start value tells an output left alone from one that was cleared.
    std::string address = "untouched";
    EXPECT_FALSE(gateway.AddPortMapping("8010", "QV Lumbra", "TCP", CUPnPPortMapping::kLeaseSeconds));
    EXPECT_FALSE(gateway.GetExternalAddress(address));
    EXPECT_EQ(address, "untouched");
    EXPECT_FALSE(gateway.DeletePortMapping("8010", "TCP"));
    gateway.Disconnect();
}

} // namespace
