// Hosted plug-ins notify gestures and bypass changes from their own threads; listeners only
// post to the main thread's invoker. The shared fake plug-in behaves that way, also through the
// oversampling wrapper.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "audio/pluginhost/common/CAudioPluginWrapper.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/WaitFor.h"
#include "tests/support/plugin/CFakeHostedPlugin.h"

namespace {

using namespace Vesk;
using TestSupport::CFakeAudioPlugin;
using TestSupport::CFunctionCommand;

TEST(HostedPluginEventsTest, GesturesAndBypassFromAPluginThreadReachTheMainThreadAsPosts)
{
    auto* fake = new CFakeAudioPlugin(2, 2);
    Audio::PluginHost::CAudioPluginWrapper wrapper(fake, 1, 2.0);
    TestSupport::CQueueInvoker mainThread;
    std::atomic<int> gestures{0};
    std::atomic<int> bypasses{0};
    CFunctionCommand onGesture([&] { mainThread.Post(new CFunctionCommand([&] { ++gestures; }), true); });
    CFunctionCommand onBypass([&] { mainThread.Post(new CFunctionCommand([&] { ++bypasses; }), true); });
    fake->processor.gestureEvents.AddListenerRef(onGesture);
    wrapper.GetProcessor()->GetBypassEvents()->AddListenerRef(onBypass);

    std::thread pluginThread([&] {
        fake->processor.BeginGesture(3);
        wrapper.GetProcessor()->SetParamValue(3, 0.6);
        fake->processor.EndGesture(3);
        wrapper.GetProcessor()->SetBypass(true);
        wrapper.GetProcessor()->SetBypass(true); // no change, no event
    });
    ASSERT_TRUE(TestSupport::WaitFor([&] { return mainThread.GetPendingCount() == 3; }));
    pluginThread.join();
    EXPECT_EQ(gestures.load(), 0); // nothing ran on the plug-in's thread
    mainThread.RunPending();
    EXPECT_EQ(gestures.load(), 2);
    EXPECT_EQ(bypasses.load(), 1);
    EXPECT_EQ(fake->processor.lastGestureParam.load(), 3);
    EXPECT_EQ(fake->processor.openGestures.load(), 0);
    EXPECT_DOUBLE_EQ(fake->processor.GetParamValue(3), 0.6);
    EXPECT_TRUE(wrapper.GetProcessor()->IsBypassed());

    fake->processor.gestureEvents.RemoveListenerRef(onGesture);
    wrapper.GetProcessor()->GetBypassEvents()->RemoveListenerRef(onBypass);
}

} // namespace
