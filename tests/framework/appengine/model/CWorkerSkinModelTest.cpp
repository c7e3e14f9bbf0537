#include "framework/appengine/model/CWorkerSkinModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "framework/appengine/model/SkinModelSharing.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/core/system/ITimerProvider.h"
#include "framework/datamodel/IDisconnectAndPause.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CPumpedInvoker.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/WaitFor.h"
#include "tests/support/appengine/PublishObject.h"
#include "tests/support/datamodel/CRecordingListener.h"
#include "tests/support/datamodel/FakeModelObjects.h"
#include "tests/support/datamodel/ProxyTestKit.h"

using namespace Vesk;
using namespace Vesk::AppEngine;
using TestSupport::CFunctionCommand;
using TestSupport::WaitFor;

namespace {

// A link that records whether it is paused and on which thread it was last paused or resumed.
class CRecordingLink : public DataModel::IDisconnectAndPause {
public:
    void Pause(bool pause) override
    {
        m_lastThread = std::this_thread::get_id();
        m_paused = pause;
    }
    void Disconnect() override {}
    bool IsPaused() const { return m_paused; }
    std::thread::id GetLastThread() const { return m_lastThread; }

private:
    std::atomic<bool> m_paused{false};
    std::atomic<std::thread::id> m_lastThread{};
};

// A link that runs a timer of the model's timer provider while it is not paused, as a skin's
// timers do. The timer's command reports whether it ran while the link was paused.
class CTimerLink : public DataModel::IDisconnectAndPause {
public:
    CTimerLink(System::ITimerProvider& timers, std::function<void(bool paused)> tick, std::atomic<int>& destroyed)
        : m_timers(timers), m_tick([this, tick] { tick(m_paused); }), m_destroyed(destroyed)
    {
    }
    ~CTimerLink() override
    {
        m_timers.RemoveTimer(&m_tick, false);
        ++m_destroyed;
    }
    void Pause(bool pause) override
    {
        m_paused = pause;
        if (pause)
            m_timers.RemoveTimer(&m_tick, false);
        else
            m_timers.AddTimer(1, &m_tick);
    }
    void Disconnect() override { m_timers.RemoveTimer(&m_tick, false); }

private:
    System::ITimerProvider& m_timers;
    bool m_paused = false; // the model's thread only
    CFunctionCommand m_tick;
    std::atomic<int>& m_destroyed;
};

std::thread::id ThreadOf(System::IThreadInvoker& invoker)
{
    std::thread::id id;
    TestKit::RunOn(invoker, [&] { id = std::this_thread::get_id(); });
    return id;
}

TEST(CWorkerSkinModelTest, EnablingIsPostedAndDisablingWaitsBothOnTheWorkerThread)
{
    CRecordingLink link; // outlives the model
    CWorkerSkinModel worker;
    ASSERT_TRUE(worker.GetMessageLoop().Start(-1.0f));
    const std::thread::id workerThread = ThreadOf(worker.GetMessageLoop());
    ASSERT_NE(workerThread, std::this_thread::get_id());

    worker.GetModel().AddLink(&link, 0);
    EXPECT_TRUE(link.IsPaused()) << "the model is built disabled";
    std::atomic<int> enabledChanges{0};
    CFunctionCommand onEnabled([&] { ++enabledChanges; });
    worker.GetModel().GetEnabledEventProvider().AddListenerRef(onEnabled);

    worker.PostEnable();
    ASSERT_TRUE(WaitFor([&] { return !link.IsPaused(); }));
    EXPECT_EQ(link.GetLastThread(), workerThread);

    worker.Disconnect();
    EXPECT_TRUE(link.IsPaused()) << "Disconnect returns once the worker thread has disabled the model";
    EXPECT_EQ(link.GetLastThread(), workerThread);
    EXPECT_EQ(enabledChanges.load(), 2);
    worker.Disconnect();
    EXPECT_EQ(enabledChanges.load(), 2) << "already disabled";
    worker.GetModel().GetEnabledEventProvider().RemoveListenerRef(onEnabled);
}

TEST(CWorkerSkinModelTest, AWorkerNeverEnabledStopsQuietly)
{
    {
        CWorkerSkinModel neverStarted;
    }

    CWorkerSkinModel worker;
    ASSERT_TRUE(worker.GetMessageLoop().Start(-1.0f));
    std::atomic<int> enabledChanges{0};
    CFunctionCommand onEnabled([&] { ++enabledChanges; });
    worker.GetModel().GetEnabledEventProvider().AddListenerRef(onEnabled);
    worker.Disconnect();
    EXPECT_EQ(enabledChanges.load(), 0);
    EXPECT_EQ(worker.GetMessageLoop().GetQueuedCommandCount(), 0) << "nothing was posted";
    worker.GetModel().GetEnabledEventProvider().RemoveListenerRef(onEnabled);
}

// The outer skin owns the worker and is destroyed while the worker's timer runs.
TEST(CWorkerSkinModelTest, DestroyingTheOuterSkinDisablesJoinsAndSilencesTheWorker)
{
    TestSupport::CQueueInvoker guiInvoker;
    std::atomic<int> ticks{0};
    std::atomic<int> linksDestroyed{0};
    bool tickedWhilePaused = false; // written on the worker thread, read after the join
    int lastTick = 0;               // the same
    std::thread::id workerThread;
    {
        CSkinModel skin(nullptr, &guiInvoker, nullptr, nullptr);
        auto worker = std::make_unique<CWorkerSkinModel>();
        ASSERT_TRUE(worker->GetMessageLoop().Start(-1.0f));
        workerThread = ThreadOf(worker->GetMessageLoop());
        CSkinModel& model = worker->GetModel();
        model.AddLink(new CTimerLink(
                          *model.GetTimerProvider(),
                          [&](bool paused) {
                              tickedWhilePaused = tickedWhilePaused || paused;
                              lastTick = ++ticks;
                          },
                          linksDestroyed),
                      1);
        CWorkerSkinModel* running = worker.get();
        skin.AddDisconnectable(worker.release(), 1);
        running->PostEnable();
        ASSERT_TRUE(WaitFor([&] { return ticks.load() >= 3; }));
    }
    EXPECT_EQ(linksDestroyed.load(), 1);
    EXPECT_FALSE(tickedWhilePaused) << "the timer stopped with the disabling, on the worker thread";
    const int afterDestruction = ticks.load();
    EXPECT_EQ(lastTick, afterDestruction) << "the worker thread was joined";
    std::this_thread::yield();
    EXPECT_EQ(ticks.load(), afterDestruction);
    EXPECT_NE(workerThread, std::thread::id());
}

// The skin (on the test thread, whose invoker the test pumps) sees a worker model w that exposes
// a parameter gain and a read-only string label.
TEST(CWorkerSkinModelTest, TheSkinSeesTheWorkersObjectsThroughProxies)
{
    DataModel::Objects::CCaptureParam gain; // belongs to the worker thread once it runs
    gain.GetInfoRecord().SetMax(1.0);
    DataModel::Objects::CCaptureString label("idle");
    TestSupport::CQueueInvoker guiInvoker;
    CoreUtilities::CMemMessageLog log;
    CSkinModel skin(nullptr, &guiInvoker, nullptr, &log);

    auto worker = std::make_unique<CWorkerSkinModel>();
    ASSERT_TRUE(worker->GetMessageLoop().Start(-1.0f));
    CSkinModel& model = worker->GetModel();
    model.SetName("w");
    ASSERT_TRUE(TestSupport::PublishObject(model, "gain", TestSupport::MakeParamObject(gain), true));
    ASSERT_TRUE(TestSupport::PublishObject(model, "label", TestSupport::MakeStringObject(label, false), true));
    // Export first, then hand the worker over: the skin then destroys the proxies before it.
    ASSERT_TRUE(ImportModelObjectsMT(skin, model, nullptr));
    CWorkerSkinModel* running = worker.get();
    skin.AddDisconnectable(worker.release(), 1);
    running->PostEnable();
    skin.SetEnabled(true);

    ASSERT_NE(skin.GetObjects().Find("w"), nullptr);
    EXPECT_EQ(skin.GetObjects().Find("w")->GetMemberAs<ISkinModel>(), &model);
    ASSERT_NE(skin.GetObjects().Find("w.gain"), nullptr);
    auto* gainProxy = skin.GetObjects().Find("w.gain")->GetMemberAs<DataModel::ICaptureParam>();
    ASSERT_NE(gainProxy, nullptr);
    ASSERT_NE(skin.GetObjects().Find("w.label"), nullptr);
    EXPECT_EQ(skin.GetObjects().Find("w.label")->GetMemberAs<DataModel::ICaptureString>(), nullptr);
    auto* labelProxy = skin.GetObjects().Find("w.label")->GetMemberAs<DataModel::IConstCaptureString>();
    ASSERT_NE(labelProxy, nullptr);

    {
        // A write on the worker thread reaches a listener on the skin's thread.
        TestSupport::CRecordingListener gainHeard(gainProxy->GetValueChangedEventProvider());
        TestSupport::CRecordingListener labelHeard(labelProxy->GetValueChangedEventProvider());
        running->GetMessageLoop().Post(new CFunctionCommand([&] {
                                           gain.SetValue(0.5);
                                           label.SetValue("busy");
                                       }),
                                       true);
        ASSERT_TRUE(WaitFor([&] {
            guiInvoker.RunPending();
            return gainHeard.GetCount() >= 1 && labelHeard.GetCount() >= 1;
        }));
        EXPECT_EQ(gainProxy->GetValue(), 0.5);
        EXPECT_STREQ(labelProxy->GetValue(), "busy");

        // A write on the skin's thread reaches the worker's object on its thread.
        gainProxy->SetValue(0.25);
        double seen = -1.0;
        TestKit::RunOn(running->GetMessageLoop(), [&] { seen = gain.GetValue(); });
        EXPECT_EQ(seen, 0.25);
        EXPECT_EQ(log.CountMessages(), 0);
    }
    skin.Clear();
    guiInvoker.RunPending(); // updates posted for the proxies that are gone do nothing
}

// The worker imports the skin's model (the skin's thread is the test's, driven by a pumped invoker
// as a run loop drives it): the worker's proxies wait for the skin's thread, which therefore keeps
// pumping while it waits for the worker.
TEST(CWorkerSkinModelTest, TheWorkerSeesTheSkinsObjectsThroughProxies)
{
    std::atomic<double> seenOnWorker{-1.0};
    std::atomic<bool> listenerOnWorkerThread{true};
    DataModel::Objects::CCaptureParam volume;
    volume.GetInfoRecord().SetMax(1.0);
    CRecordingLink link;
    TestSupport::CPumpedInvoker guiInvoker;
    CSkinModel skin(nullptr, &guiInvoker, nullptr, nullptr);
    skin.SetName("skin");
    ASSERT_TRUE(TestSupport::PublishObject(skin, "volume", TestSupport::MakeParamObject(volume), true));

    auto worker = std::make_unique<CWorkerSkinModel>();
    ASSERT_TRUE(worker->GetMessageLoop().Start(-1.0f));
    CWorkerSkinModel* running = worker.get();
    const std::thread::id workerThread = ThreadOf(running->GetMessageLoop());
    CSkinModel& model = worker->GetModel();
    model.AddLink(&link, 0);
    ASSERT_TRUE(ImportModelObjectsMT(model, skin, nullptr));
    ASSERT_NE(model.GetObjects().Find("skin"), nullptr);
    EXPECT_EQ(model.GetObjects().Find("skin")->GetMemberAs<ISkinModel>(), &skin);
    ASSERT_NE(model.GetObjects().Find("skin.volume"), nullptr);
    auto* proxy = model.GetObjects().Find("skin.volume")->GetMemberAs<DataModel::ICaptureParam>();
    ASSERT_NE(proxy, nullptr);
    CFunctionCommand onVolume([&] {
        listenerOnWorkerThread = listenerOnWorkerThread && std::this_thread::get_id() == workerThread;
        seenOnWorker = proxy->GetValue();
    });
    proxy->GetValueChangedEventProvider().AddListenerRef(onVolume);
    skin.AddDisconnectable(worker.release(), 1);

    running->PostEnable();
    ASSERT_TRUE(WaitFor([&] {
        guiInvoker.RunPending();
        return !link.IsPaused();
    })) << "enabling refreshes the proxies from the skin's thread";

    volume.SetValue(0.75);
    ASSERT_TRUE(WaitFor([&] {
        guiInvoker.RunPending();
        return seenOnWorker.load() == 0.75;
    })) << "a change on the skin's thread reaches a listener on the worker thread";
    EXPECT_TRUE(listenerOnWorkerThread.load());

    running->GetMessageLoop().Post(new CFunctionCommand([&] { proxy->SetValue(0.25); }), true);
    ASSERT_TRUE(WaitFor([&] {
        guiInvoker.RunPending();
        return volume.GetValue() == 0.25;
    })) << "a write on the worker thread reaches the skin's object";

    // Everything the worker queued has run before the skin waits for it.
    std::atomic<bool> idle{false};
    running->GetMessageLoop().Post(new CFunctionCommand([&] { idle = true; }), true);
    ASSERT_TRUE(WaitFor([&] {
        guiInvoker.RunPending();
        return idle.load();
    }));
    skin.Clear();
    EXPECT_TRUE(link.IsPaused());
    guiInvoker.RunPending();
}

} // namespace
