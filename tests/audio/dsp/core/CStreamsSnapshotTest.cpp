#include <gtest/gtest.h>

#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CStreamsSnapshot.h"
#include "tests/support/dsp/CTestStreams.h"

using namespace Vesk;
using namespace Vesk::Audio::DSP;

namespace {
using COwnedStreams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;
using StreamMap = Containers::TVectorMapper<IAudioStream, IAudioStreams>;
} // namespace

// A snapshot vouches for a vector only while nothing it cannot see may have moved its streams:
// kinds whose streams move only with what it compares match until that changes, any other kind
// (a map asking its sources, a subclass of a known kind) never matches.
TEST(StreamsSnapshot, MatchesOnlyVectorsWhoseStreamsCannotMoveUnseen)
{
    CAudioStream views[2];
    CAudioStreams block(views, 2);
    COwnedStreams owned;
    owned.GetVector().SetCount(2, false);
    StreamMap resolved;
    resolved.SetCount(1);
    resolved.SetResolvedItem(0, &owned, 1);
    StreamMap asking;
    asking.SetCount(1);
    asking.SetItem(0, &owned, 1);
    TestSupport::CTestStreams derived(2, 4);
    struct Case {
        const char* what;
        IAudioStreams* vector;
        bool matches;
    };
    const Case cases[] = {
        {"views", &block, true},          {"owned streams", &owned, true},           {"a map of elements", &resolved, true},
        {"a map asking", &asking, false}, {"a derived collection", &derived, false}, {"none", nullptr, true},
    };
    for (const Case& c : cases) {
        CStreamsSnapshot snapshot;
        EXPECT_FALSE(snapshot.Matches(c.vector)) << c.what << ", before any";
        snapshot.Take(c.vector);
        EXPECT_EQ(snapshot.Matches(c.vector), c.matches) << c.what;
        EXPECT_FALSE(snapshot.Matches(c.vector == &block ? static_cast<IAudioStreams*>(&owned) : &block)) << c.what;
        snapshot.Forget();
        EXPECT_FALSE(snapshot.Matches(c.vector)) << c.what << ", forgotten";
    }

    CStreamsSnapshot ofOwned;
    ofOwned.Take(&owned);
    CStreamsSnapshot ofMap;
    ofMap.Take(&resolved);
    owned.GetVector().SetCount(1, false);
    EXPECT_FALSE(ofOwned.Matches(&owned)) << "fewer streams";
    owned.GetVector().SetCount(2, false);
    EXPECT_TRUE(ofOwned.Matches(&owned)) << "the same streams again";
    owned.GetVector().SetCount(3, false);
    owned.GetVector().SetCount(2, false);
    EXPECT_FALSE(ofOwned.Matches(&owned)) << "streams moved";
    resolved.SetResolvedItem(0, &owned, 0);
    EXPECT_FALSE(ofMap.Matches(&resolved)) << "an entry set to another stream";
}
