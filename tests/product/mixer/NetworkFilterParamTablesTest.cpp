// Hosts, presets and the mixer's saved state address the network send and receive filters'
// parameters by index, so both keep their parameter descriptions exactly (names, order, units,
// ranges, defaults, texts, positions, metadata). Each filter's picture
// (tests/support/dsp/ParamTableDump.h) is pinned by its hash; a changed one prints its picture.
// The receiver's "uPnP Status" has a fifth value, "Not Confirmed" (a redirect restored from a
// document that the user has not chosen in this session).

#include <gtest/gtest.h>

#include <string>

#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "tests/support/dsp/ParamTableDump.h"

namespace {

using namespace Vesk;
using namespace Vesk::Audio::DSP::Filters;

TEST(NetworkFilterParamTables, SendAndReceiveFiltersKeepTheirParameterDescriptions)
{
    const CNetworkClientFilter send(2, false);
    const std::string sendPicture = TestSupport::DumpParamTables(send);
    EXPECT_EQ(TestSupport::HashPicture(sendPicture), 0x3929aba5d9cf10a5ull) << sendPicture;

    const CNetworkServerFilter receive(2, "Lumbra Test", false);
    const std::string receivePicture = TestSupport::DumpParamTables(receive);
    EXPECT_EQ(TestSupport::HashPicture(receivePicture), 0x29126941a37802f3ull) << receivePicture;
}

} // namespace
