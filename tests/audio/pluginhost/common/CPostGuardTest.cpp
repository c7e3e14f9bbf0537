// A posted command runs its target's member unless the guard was revoked (or went) before it ran;
// a revoke with nothing posted leaves later posts live.
#include "audio/pluginhost/common/CPostGuard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/CQueueInvoker.h"

namespace {

using Vesk::Audio::PluginHost::CPostGuard;
using Vesk::TestSupport::CQueueInvoker;

struct STarget {
    void Run() { ++runs; }
    int runs = 0;
};

// Steps: 'p' posts, 'r' revokes, 'x' runs what is queued, 'd' destroys the guard.
struct SGuardCase {
    const char* name;
    const char* steps;
    int runs;
};

TEST(CPostGuard, PostedCommandsRunUnlessRevokedBefore)
{
    const SGuardCase cases[] = {
        {"posted and run", "ppx", 2},
        {"revoked before running", "prx", 0},
        {"revoked with nothing posted, then posted", "rrpx", 1},
        {"revoked after running, then posted", "pxrpx", 2},
        {"posted on both sides of a revoke", "prpx", 1},
        {"two revokes between posts", "prrpprx", 0},
        {"guard gone before running", "pdx", 0},
    };
    for (const SGuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        CQueueInvoker invoker;
        STarget target;
        auto guard = std::make_unique<CPostGuard>();
        for (const char step : std::string(c.steps)) {
            if (step == 'p')
                EXPECT_TRUE(guard->Post(invoker, target, &STarget::Run));
            else if (step == 'r')
                guard->Revoke();
            else if (step == 'x')
                invoker.RunPending();
            else if (step == 'd')
                guard.reset();
        }
        EXPECT_EQ(target.runs, c.runs);
    }
}

} // namespace
