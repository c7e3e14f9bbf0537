/*
 * Exercises the skin model directly, with fakes in place of links, proxies, collections and script
 * engines. The model destroys objects handed to it, so the fakes report through journals and
 * shared counts that outlive them. The tests follow an object's life: adding it publishes it and
 * its sub-objects under dotted identifiers, making it persistent ties its changes to the model's
 * own events, and Disconnect followed by Clear takes everything down. Counters are registered by
 * reference and declared after the fixture, so each is removed again before it goes out of scope
 * ahead of the model.
 */
#include "framework/appengine/model/CSkinModel.h"

#include <gtest/gtest.h>

#include "framework/core/core/IRefreshTime.h"
#include "framework/core/events/TArgEventProvider.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/core/runtime/EventProviderTypeInfo.h"
#include "framework/datamodel/ICollection.h"
#include "framework/datamodel/IDisconnectAndPause.h"
#include "framework/datamodel/IProxyValueUpdate.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/scripting/IAppScriptEngine.h"
#include "framework/scripting/IAppScriptEngineFactory.h"
#include "tests/support/appengine/SkinModelTestKit.h"

namespace Vesk::AppEngine::Testing {
namespace {

// Counts the runs of a command.
struct SCounter : Core::ICommand {
    void Execute() override { ++count; }
    int count = 0;
};

// A link that records what the model asks of it.
class CFakeLink : public DataModel::IDisconnectAndPause {
public:
    explicit CFakeLink(std::vector<std::string>& journal) : m_journal(journal) {}
    void Disconnect() override { m_journal.push_back("disconnect"); }
    void Pause(bool pause) override { m_journal.push_back(pause ? "pause" : "resume"); }

private:
    // Held by reference, so the vector must outlive the model, which still calls Disconnect on the
    // link while it is being destroyed.
    std::vector<std::string>& m_journal;
};

// A parameter that stands in for a proxy: it counts refreshes and follows the active flag.
template <class ProxyFace>
class TFakeParamProxy : public CCountedParam, public virtual ProxyFace {
public:
    using CCountedParam::CCountedParam;
    // Counts refreshes without touching the value, so a test can tell how often the model asked
    // for one.
    void UpdateValue() override { ++updates; }
    void EnableUpdates(bool enable) override { active = enable; }
    int updates = 0;
    bool active = true;
};
class CFakeTimerProxy : public TFakeParamProxy<ICaptureParamTimerProxy> {
public:
    using TFakeParamProxy::TFakeParamProxy;
    void SetRefreshTime(int milliseconds) override { refreshTime = milliseconds; }
    int GetRefreshTime() const override { return refreshTime; }
    // The timer test reads this 40 back through the refresh-time interface that the model
    // publishes for the proxy.
    int refreshTime = 40;
};
using CFakeMTProxy = TFakeParamProxy<ICaptureParamMTProxy>;

class CFakeScriptEngine : public IAppScriptEngine {
public:
    explicit CFakeScriptEngine(const CSharedCount& disconnects) : m_disconnects(disconnects) {}
    void Disconnect() override { m_disconnects.Add(); }
    // This and the calls below report success without doing anything, except CreateScriptCommand,
    // which has no command to give. The tests look only at how the engine is created and
    // disconnected.
    bool AddScriptFile(const char*, Core::IMessageLog*) override { return true; }
    bool AddScriptSection(const char*, const char*, Core::IMessageLog*, int) override { return true; }
    bool UseNamespace(const char*) override { return true; }
    Core::ICommand* CreateScriptCommand(const char*, const char*, const char*, int) override { return nullptr; }
    bool Build(Core::IMessageLog*) override { return true; }
    bool DeclareClass(const char*, const char*) override { return true; }
    bool RegisterObjectTypes(const Runtime::IConstDynamicObjectsDictionary&, Core::IMessageLog*) override { return true; }
    bool CreateScriptObjects(const Runtime::IConstDynamicObjectsDictionary&, Core::IMessageLog*) override { return true; }

private:
    // Copies of a CSharedCount share one number, so the test can read the disconnections from the
    // factory's copy without reaching into the engine.
    CSharedCount m_disconnects;
};

class CFakeScriptEngineFactory : public IAppScriptEngineFactory {
public:
    IAppScriptEngine* CreateScriptEngine(const SAppScriptEngineOptions* options) override
    {
        ++created;
        // Keeps what the model passed, so the test can compare it with its script settings. Null
        // options leave both flags false.
        jit = options != nullptr && options->jitEnabled;
        gc = options != nullptr && options->garbageCollectionEnabled;
        return new CFakeScriptEngine(disconnects);
    }
    int created = 0;
    CSharedCount disconnects;
    bool jit = false;
    bool gc = false;
};

TEST(CSkinModelTest, EnablingRefreshesProxiesResumesLinksAndNotifiesOnce)
{
    // Declared before the fixture, so it is destroyed after it and the link's reference stays
    // valid to the end.
    std::vector<std::string> journal;
    SModelFixture fixture;
    SCounter enabledChanges;
    fixture.model->GetEnabledEventProvider().AddListenerRef(enabledChanges);
    EXPECT_FALSE(fixture.model->IsEnabled());
    // The model is still disabled, so a link added now is paused at once instead of running until
    // the next change of state.
    fixture.model->AddLink(new CFakeLink(journal), 1);
    EXPECT_EQ(journal, std::vector<std::string>{"pause"});
    CSharedCount destroyed;
    auto* proxy = new CFakeMTProxy(destroyed);
    ASSERT_TRUE(fixture.model->AddParamMTProxy("gain", proxy, nullptr, 1));
    fixture.model->SetEnabled(true);
    // Enabling an enabled model does nothing: the checks below still find one refresh, one
    // notification and one "resume".
    fixture.model->SetEnabled(true);
    EXPECT_EQ(proxy->updates, 1);
    EXPECT_EQ(enabledChanges.count, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"pause", "resume"}));
    // Reaches the proxy as EnableUpdates(false). It is separate from enabling the model, which
    // stays enabled here.
    fixture.model->SetProxiesActive(false);
    EXPECT_FALSE(proxy->active);
    fixture.model->SetEnabled(false);
    EXPECT_EQ(journal.back(), "pause");
    // One notification for enabling and one for disabling; switching the proxies off added none.
    EXPECT_EQ(enabledChanges.count, 2);
    // The event provider belongs to the model, so the listener has to go before the model is
    // reset.
    fixture.model->GetEnabledEventProvider().RemoveListenerRef(enabledChanges);
    // Destroying the model also destroys the proxy, which was added with 1 as its last argument,
    // and disconnects the link without an explicit Disconnect call.
    fixture.model.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(journal.back(), "disconnect");
}

TEST(CSkinModelTest, ATimerProxyIsListedEvenWhenALaterSubObjectIsTaken)
{
    SModelFixture fixture;
    SCounter squatter;
    Core::CEventProvider taken;
    // Takes the identifier that the proxy's own sub-object will need, so that adding the proxy
    // fails halfway. The 0 leaves the provider, a local variable, in the test's ownership.
    ASSERT_TRUE(fixture.model->AddEventProvider("gain.value_changed", &taken, nullptr, 0));
    ASSERT_TRUE(fixture.model->AddEventProvider("level.value_changed", &taken, nullptr, 0));
    CSharedCount destroyed;
    auto* timer = new CFakeTimerProxy(destroyed);
    auto* mt = new CFakeMTProxy(destroyed);
    // The result is false because "gain.value_changed" is taken, yet "gain" itself is already
    // stored and stays. A false result here does not mean that nothing was added.
    EXPECT_FALSE(fixture.model->AddParamTimerProxy("gain", timer, nullptr, 1));
    EXPECT_FALSE(fixture.model->AddParamMTProxy("level", mt, nullptr, 1));
    EXPECT_NE(fixture.model->GetObjects().Find("level"), nullptr);
    auto* refresh = static_cast<Core::IRefreshTime*>(fixture.model->GetObjects().Find("gain")->GetMember(kRefreshTimeId));
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->GetRefreshTime(), 40);
    fixture.model->SetEnabled(true);
    // The two kinds differ after the same failure: enabling refreshes the timer proxy, while the
    // other one, though found under "level", is not refreshed.
    EXPECT_EQ(timer->updates, 1);
    EXPECT_EQ(mt->updates, 0);
}

TEST(CSkinModelTest, PersistentObjectsAreWatchedUntilRemoved)
{
    SModelFixture fixture;
    SCounter valueChanges;
    SCounter stateChanges;
    fixture.model->GetValueChangedEventProvider().AddListenerRef(valueChanges);
    fixture.model->GetStateChangedEventProvider().AddListenerRef(stateChanges);
    CSharedCount destroyed;
    auto* gain = new CCountedParam(destroyed, "Gain", 0.0, 10.0);
    ASSERT_TRUE(fixture.model->AddParam("gain", gain, nullptr, 1));
    // Only an object that the model already holds can be made persistent, so an unknown identifier
    // is refused.
    EXPECT_FALSE(fixture.model->AddPersistentObject("missing", nullptr, true));
    ASSERT_TRUE(fixture.model->AddPersistentObject("gain", nullptr, true));
    // Adding a persistent object twice is refused, so one change is not reported twice. Exposing
    // an object again, as below, counts as success.
    EXPECT_FALSE(fixture.model->AddPersistentObject("gain", nullptr, true));
    EXPECT_TRUE(fixture.model->AddExposedObject("gain", nullptr));
    EXPECT_TRUE(fixture.model->AddExposedObject("gain", nullptr));
    // One change of a persistent parameter reaches both of the model's events, once each.
    gain->SetValue(3.0);
    EXPECT_EQ(valueChanges.count, 1);
    EXPECT_EQ(stateChanges.count, 1);
    // Removal also takes the object out of the persistent and exposed sets and stops the watching.
    // Sub-objects keep their own entries, as "gain.value_changed" shows.
    fixture.model->RemoveObject("gain");
    EXPECT_EQ(fixture.model->GetPersistentObjects().Find("gain"), nullptr);
    EXPECT_EQ(fixture.model->GetExposedObjects().Find("gain"), nullptr);
    EXPECT_NE(fixture.model->GetObjects().Find("gain.value_changed"), nullptr);
    // The parameter is still used here: RemoveObject takes away its name but does not destroy it.
    // The counts stay at 1 because the model no longer listens.
    gain->SetValue(4.0);
    EXPECT_EQ(valueChanges.count, 1);
    EXPECT_EQ(stateChanges.count, 1);
    fixture.model->GetValueChangedEventProvider().RemoveListenerRef(valueChanges);
    fixture.model->GetStateChangedEventProvider().RemoveListenerRef(stateChanges);
}

TEST(CSkinModelTest, MetadataItemsArePublishedAndWatched)
{
    DataModel::Objects::CMTSharedMetadata metadata;
    metadata.AddLockedMetadata(0.0);
    metadata.AddReadOnlyMetadata();
    SModelFixture fixture;
    CSharedCount destroyed;
    auto* gain = new CCountedParam(destroyed);
    gain->GetInfoRecord().SetFactory(&metadata);
    ASSERT_TRUE(fixture.model->AddParam("gain", gain, nullptr, 1));
    const auto names = fixture.Names();
    // Each metadata item is published as the parameter's identifier, ".meta." and the item's name,
    // and gets sub-objects of its own, just as a parameter does.
    for (const char* id : {"gain.meta.locked", "gain.meta.locked.value_changed", "gain.meta.read_only", "gain.meta.locked.info"})
        EXPECT_EQ(names.count(id), 1u) << id;

    SCounter stateChanges;
    fixture.model->GetStateChangedEventProvider().AddListenerRef(stateChanges);
    ASSERT_TRUE(fixture.model->AddPersistentObject("gain", nullptr, true));
    auto* locked = fixture.Face<DataModel::ICaptureParam>("gain.meta.locked");
    ASSERT_NE(locked, nullptr);
    locked->SetValue(1.0);
    // Runs the work waiting in the fixture's invoker, so that a notification queued by the change
    // is delivered before the count is read. The check asks for at least one, not an exact number.
    fixture.invoker.RunPending();
    EXPECT_GE(stateChanges.count, 1);
    fixture.model->GetStateChangedEventProvider().RemoveListenerRef(stateChanges);
}

// Metadata whose one item "self" is a parameter carrying the same metadata again, so every level
// of items has a further level.
class CSelfNestingMetadata : public Runtime::IClonableNamedObjectsFactory {
public:
    // Answers only when both the name and the interface fit, since the caller gets an untyped
    // pointer and has to rely on the interface it asked for.
    void* CreateNamedObject(const char* name, const char* interfaceId, void*) const override
    {
        if (std::string(name) != "self" || std::string(interfaceId) != Runtime::TTypeInfo<DataModel::ICaptureParam>::Id())
            return nullptr;
        auto* item = new DataModel::Objects::CCaptureParam();
        // The new item carries this same metadata, so asking the item for its own items leads back
        // here. That makes the nesting endless.
        item->GetInfoRecord().SetFactory(this);
        // The cast matters because the result turns into void*: the caller will read it as an
        // ICaptureParam, whose address inside the object may differ from that of the
        // CCaptureParam.
        return static_cast<DataModel::ICaptureParam*>(item);
    }
    bool DestroyNamedObject(void*, const char*) const override { return false; }
    Containers::IConstValueIterator<const char*>* NewNamesIterator() const override { return new COneName(); }
    IClonableNamedObjectsFactory* Clone() const override { return new CSelfNestingMetadata(); }

private:
    class COneName : public Containers::IConstValueIterator<const char*> {
    public:
        bool IsEnd() const override { return m_at != 0; }
        void Reset() override { m_at = 1; }
        void First() override { m_at = 0; }
        void Next() override { ++m_at; }
        const char* GetValue() const override { return "self"; }

    private:
        // Starts at the end, so IsEnd is true until First is called. First sets 0, the one name is
        // read, and Next gives 1, which ends the walk.
        int m_at = 1;
    };
};

TEST(CSkinModelTest, MetadataThatNestsForEverStopsAtAFixedDepth)
{
    CSelfNestingMetadata metadata;
    SModelFixture fixture;
    CSharedCount destroyed;
    auto* gain = new CCountedParam(destroyed);
    gain->GetInfoRecord().SetFactory(&metadata);
    EXPECT_TRUE(fixture.model->AddParam("gain", gain, nullptr, 1));
    EXPECT_TRUE(fixture.model->AddPersistentObject("gain", nullptr, true));
    const auto names = fixture.Names();
    // Four levels of items are published and the fifth is not. Reaching the limit is no error, as
    // both calls above return true.
    EXPECT_EQ(names.count("gain.meta.self.meta.self.meta.self.meta.self"), 1u);
    EXPECT_EQ(names.count("gain.meta.self.meta.self.meta.self.meta.self.meta.self"), 0u);
}

TEST(CSkinModelTest, TheScriptEngineIsMadeOnceAndDisconnectedWithTheModel)
{
    SModelFixture fixture;
    // Without a factory there is nothing to create an engine with, so the result is null, and
    // asking again changes nothing.
    EXPECT_EQ(fixture.model->GetOrCreateScriptEngine(), nullptr);
    EXPECT_EQ(fixture.model->GetOrCreateScriptEngine(), nullptr);
    CFakeScriptEngineFactory factory;
    EXPECT_EQ(fixture.model->SetScriptEngineFactory(&factory), nullptr);
    // Set before the engine is first asked for, because the options are passed at its creation.
    // The two values differ so that swapping them would be noticed.
    fixture.model->SetScriptSettings(false, true);
    IAppScriptEngine* engine = fixture.model->GetOrCreateScriptEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(fixture.model->GetOrCreateScriptEngine(), engine);
    EXPECT_EQ(factory.created, 1);
    EXPECT_FALSE(factory.jit);
    EXPECT_TRUE(factory.gc);
    fixture.model->Disconnect();
    // The engine hears of the first call only, so disconnecting the model again is harmless to it.
    fixture.model->Disconnect();
    EXPECT_EQ(factory.disconnects, 1);
    fixture.model->Clear();
    EXPECT_EQ(fixture.model->GetScriptEngine(), nullptr);
}

TEST(CSkinModelTest, ClearAfterDisconnectEmptiesEverything)
{
    SModelFixture fixture;
    CSharedCount destroyed;
    ASSERT_TRUE(fixture.model->AddParam("gain", new CCountedParam(destroyed), nullptr, 1));
    ASSERT_TRUE(fixture.model->AddPersistentObject("gain", nullptr, true));
    fixture.model->GetRequiredSet().Add("gain");
    fixture.model->SetName("main");
    EXPECT_STREQ(fixture.model->GetName(), "main");
    fixture.model->Disconnect();
    // Disconnect destroys nothing; the parameter lives on until Clear. This split lets objects be
    // cut off from each other before any of them goes away.
    EXPECT_EQ(destroyed, 0);
    fixture.model->Clear();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(fixture.model->GetObjects().Find("gain"), nullptr);
    EXPECT_EQ(fixture.model->GetPersistentObjects().Find("gain"), nullptr);
    // Clear empties the required set as well, so identifiers collected for one model do not carry
    // over to the next.
    EXPECT_FALSE(fixture.model->GetRequiredSet().Contains("gain"));
}

// A collection that counts its disconnections and notifies its count changes.
class CFakeCollection : public DataModel::ICollection {
public:
    explicit CFakeCollection(const CSharedCount& disconnects) : m_disconnects(disconnects) {}
    int GetCount() const override { return m_count; }
    void SetCount(int count) override
    {
        // The count is stored before the event is raised, so a listener that calls GetCount sees
        // the new value.
        m_count = count;
        m_countChanged.Notify();
    }
    void Disconnect() override { m_disconnects.Add(); }
    Core::TIArgEventProvider<int>& GetCountChangingEvent() override { return m_countChanging; }
    Core::IEventProvider& GetCountChangedEvent() override { return m_countChanged; }
    DataModel::ICollectionItem* GetItem(int) override { return nullptr; }
    bool Precompile() override { return true; }
    const DataModel::Objects::IConstParamInfo* GetCountInfo() const override { return nullptr; }

private:
    CSharedCount m_disconnects;
    int m_count = 0;
    // Here only to satisfy the interface; SetCount raises just the changed event.
    Core::TArgEventProvider<int> m_countChanging;
    Core::CEventProvider m_countChanged;
};

TEST(CSkinModelTest, ACollectionIsPublishedAloneWatchedByItsCountAndDisconnected)
{
    SModelFixture fixture;
    CSharedCount disconnects;
    auto* voices = new CFakeCollection(disconnects);
    ASSERT_TRUE(fixture.model->AddCollection("voices", voices, nullptr, 1));
    // Unlike a parameter, a collection brings no sub-objects: its own identifier is the only one
    // published.
    EXPECT_EQ(fixture.Names(), std::set<std::string>{"voices"});
    EXPECT_EQ(fixture.Face<DataModel::ICollection>("voices"), voices);
    SCounter stateChanges;
    fixture.model->GetStateChangedEventProvider().AddListenerRef(stateChanges);
    ASSERT_TRUE(fixture.model->AddPersistentObject("voices", nullptr, true));
    // The changed event of the count is what the model watches on a persistent collection, and it
    // arrives as one state change.
    voices->SetCount(3);
    EXPECT_EQ(stateChanges.count, 1);
    fixture.model->GetStateChangedEventProvider().RemoveListenerRef(stateChanges);
    fixture.model->Disconnect();
    EXPECT_EQ(disconnects, 1);
}

TEST(CSkinModelTest, EventProvidersSitInTheirOwnDynamicObject)
{
    SModelFixture fixture;
    Core::CEventProvider provider;
    // The provider is a local variable, so 0 is passed to keep the model from deleting it. The
    // call further down passes 1 for one made with new.
    ASSERT_TRUE(fixture.model->AddEventProvider("tick", &provider, nullptr, 0));
    EXPECT_EQ(fixture.Face<Core::IEventProvider>("tick"), &provider);
    EXPECT_FALSE(fixture.model->AddEventProvider("tick", new Core::CEventProvider(), nullptr, 1)); // freed at once
}

} // namespace
} // namespace Vesk::AppEngine::Testing
