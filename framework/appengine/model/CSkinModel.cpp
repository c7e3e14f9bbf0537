/*
 * Keeps the named objects of a skin together, connects them and reports their changes. The main
 * dictionary owns the objects; the persistent and exposed dictionaries only point at some of them.
 * Persistent objects are subscribed to through two commands, which pass a change on to the model's
 * own providers. Links, disconnectables and proxies sit in lists of plain pointers that enabling
 * and disconnecting walk. Teardown has a fixed order: disable, unsubscribe, disconnect, empty the
 * dictionaries, destroy what was handed over, drop the script engine.
 */
#include "framework/appengine/model/CSkinModel.h"

#include "framework/appengine/model/MetadataHelperCallback.h"
#include "framework/appengine/model/SkinModelStateIO.h"
#include "framework/core/coreutilities/TDestroyAdapter.h"
#include "framework/core/datamodel/IConstObjectInfo.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/core/runtime/EventProviderTypeInfo.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/ICollection.h"
#include "framework/datamodel/IDisconnectAndPause.h"
#include "framework/datamodel/IProxyValueUpdate.h"
#include "framework/scripting/IAppScriptEngine.h"
#include "framework/scripting/IAppScriptEngineFactory.h"

namespace Vesk::AppEngine {

CSkinModel::CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                       DataModel::Objects::ICustomPropertyInitFactory* propertyFactory, Core::IMessageLog* log)
    : m_timerProvider(timerProvider), m_threadInvoker(threadInvoker), m_objects(log),
      m_valueChangedCommand(this, &CSkinModel::NotifyValueChanged), m_stateChangedCommand(this, &CSkinModel::NotifyStateChanged),
      m_requiredSet(true), m_exposedSet(true), m_propertyFactory(propertyFactory)
{
}

CSkinModel::~CSkinModel()
{
    // Clear disconnects once more, but by then the model is disabled and the lists are empty, so
    // the second pass finds no link or disconnectable to call.
    Disconnect();
    Clear();
}

Core::IMessageLog* CSkinModel::SetMessageLog(Core::IMessageLog* log)
{
    return m_objects.SetMessageLog(log);
}

bool CSkinModel::Serialize(Serialization::IWriteDataStream& stream) const
{
    return SerializeSkinModel(*this, stream);
}

bool CSkinModel::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return DeSerializeSkinModel(*this, stream);
}

void CSkinModel::SaveState(CModelState& state, const Containers::IConstNamedAttributes* context) const
{
    SaveSkinModelState(*this, state, context);
}

void CSkinModel::LoadState(CModelState& state)
{
    LoadSkinModelState(*this, state);
}

void CSkinModel::SetName(const char* name)
{
    // A std::string must not be assigned a null pointer, so null is stored as an empty name.
    m_name = name != nullptr ? name : "";
}

DataModel::Objects::ICustomPropertyInitFactory*
CSkinModel::SetPropertyFactory(DataModel::Objects::ICustomPropertyInitFactory* factory)
{
    DataModel::Objects::ICustomPropertyInitFactory* previous = m_propertyFactory;
    m_propertyFactory = factory;
    return previous;
}

IAppScriptEngineFactory* CSkinModel::SetScriptEngineFactory(IAppScriptEngineFactory* factory)
{
    IAppScriptEngineFactory* previous = m_scriptEngineFactory;
    m_scriptEngineFactory = factory;
    return previous;
}

void CSkinModel::SetScriptSettings(bool jitEnabled, bool garbageCollectionEnabled)
{
    m_scriptJitEnabled = jitEnabled;
    m_scriptGarbageCollectionEnabled = garbageCollectionEnabled;
}

IAppScriptEngine* CSkinModel::GetOrCreateScriptEngine()
{
    if (m_scriptEngine)
        return m_scriptEngine.get();
    if (m_scriptEngineFactory == nullptr)
        return nullptr;
    // The settings and the file rule are read once, here. An existing engine keeps the values it
    // was made with, so SetScriptSettings and SetFileAccess have to come before the call that
    // creates it.
    const SAppScriptEngineOptions options{m_scriptJitEnabled, m_scriptGarbageCollectionEnabled, m_fileAccess.IsTrusted(),
                                          m_fileAccess.GetSkinFolder()};
    m_scriptEngine.reset(m_scriptEngineFactory->CreateScriptEngine(&options));
    // When the factory answers null, nothing is registered and the next call tries again. A new
    // engine joins the disconnect list, so Disconnect reaches it before Clear destroys it.
    if (m_scriptEngine)
        m_disconnects.push_back(m_scriptEngine.get());
    return m_scriptEngine.get();
}

bool CSkinModel::AddEventProvider(const char* id, Core::IEventProvider* provider, const ISkinModelExposure* /*filter*/, int owned)
{
    auto* object = new Runtime::CDynamicObject();
    // The dictionary stores dynamic objects, so the provider is wrapped in one as a member under
    // its type id. The wrapper belongs to the dictionary; the provider goes with it only for owned
    // 1.
    object->AddMemberPointer(provider, Runtime::TTypeInfo<Core::IEventProvider>::Id(), owned == 1);
    return m_objects.Add(id, object, true);
}

void CSkinModel::AddLink(DataModel::IDisconnectAndPause* link, int owned)
{
    if (link == nullptr)
        return;
    // While the model is disabled its links rest, and SetEnabled(true) resumes this one with the
    // others. In an enabled model the link stays in the state it came in.
    if (!m_enabled)
        link->Pause(true);
    m_links.push_back(link);
    // The list only borrows the link. The adapter carries the ownership and is destroyed in Clear,
    // after the link was disconnected.
    if (owned == 1)
        AddOwnedObject(new CoreUtilities::TDestroyAdapter<DataModel::IDisconnectAndPause>(link));
}

void CSkinModel::AddDisconnectable(Core::IDisconnect* object, int owned)
{
    if (object == nullptr)
        return;
    m_disconnects.push_back(object);
    if (owned == 1)
        AddOwnedObject(new CoreUtilities::TDestroyAdapter<Core::IDisconnect>(object));
}

void CSkinModel::RemoveDisconnectable(Core::IDisconnect* object)
{
    // Drops every entry of this pointer and does nothing when there is none. An adapter made for
    // owned 1 stays, so Clear still destroys the object.
    std::erase(m_disconnects, object);
}

void CSkinModel::AddOwnedObject(Core::IDestroy* adapter)
{
    if (adapter != nullptr)
        m_ownedObjects.emplace_back(adapter);
}

void CSkinModel::AddProxy(DataModel::IProxyValueUpdate* proxy)
{
    if (proxy != nullptr)
        m_proxies.push_back(proxy);
}

void CSkinModel::SetProxiesActive(bool active)
{
    for (DataModel::IProxyValueUpdate* proxy : m_proxies)
        proxy->EnableUpdates(active);
}

bool CSkinModel::AddPersistentObject(const char* id, Runtime::IDynamicObject* object, bool stateFlag)
{
    // Null stands for the object already registered under this id in the main dictionary.
    if (object == nullptr)
        object = m_objects.Find(id);
    if (object == nullptr || !m_persistentObjects.Add(id, object, false))
        return false;
    // A refused entry has returned above, so repeating a taken id does not subscribe the object a
    // second time.
    Watch(*object, stateFlag);
    return true;
}

bool CSkinModel::AddExposedObject(const char* id, Runtime::IDynamicObject* object)
{
    if (object == nullptr)
        object = m_objects.Find(id);
    if (object == nullptr)
        return false;
    // A taken identifier keeps its first entry; the object was found, which is what counts.
    (void)m_exposedObjects.Add(id, object, false);
    return true;
}

void CSkinModel::RemoveObject(const char* id)
{
    // Unsubscribing needs the object alive, and the main dictionary owns it. So Unwatch runs
    // first, the two borrowing dictionaries let go next and the owner comes last.
    if (Runtime::IDynamicObject* object = m_objects.Find(id))
        Unwatch(*object);
    m_exposedObjects.Remove(id);
    m_persistentObjects.Remove(id);
    m_objects.Remove(id);
}

namespace {

// What a watched object notifies on a change: its value-changed provider, or a collection's count.
Core::IEventProvider* ChangeEventProviderOf(Runtime::IDynamicObject& object)
{
    // The value-changed provider wins when an object is a collection as well. The cast relies on
    // the member filed under this id being exactly this interface.
    if (auto* provider =
            static_cast<Core::IValueChangedEventProvider*>(object.GetMember(DataModel::kValueChangedEventProviderId)))
        return &provider->GetValueChangedEventProvider();
    if (auto* collection = object.GetMemberAs<DataModel::ICollection>())
        return &collection->GetCountChangedEvent();
    // An object with neither source is accepted; Watch and Unwatch then skip the listener part.
    return nullptr;
}

} // namespace

void CSkinModel::Watch(Runtime::IDynamicObject& object, bool stateFlag)
{
    if (Core::IEventProvider* changes = ChangeEventProviderOf(object)) {
        changes->AddListenerRef(m_valueChangedCommand);
        if (stateFlag)
            changes->AddListenerRef(m_stateChangedCommand);
    }
    auto* info = static_cast<const DataModel::IConstObjectInfo*>(object.GetMember(DataModel::kConstObjectInfoId));
    // The lookup keeps a second call for the same object from building watchers that emplace would
    // only discard.
    if (info != nullptr && m_metadataWatchers.find(&object) == m_metadataWatchers.end()) {
        std::unique_ptr<MetadataHelperCallback> watchers =
            BuildMetadataWatchers(*info, stateFlag, m_threadInvoker, m_valueChangedCommand, m_stateChangedCommand);
        if (watchers)
            m_metadataWatchers.emplace(&object, std::move(watchers));
    }
}

void CSkinModel::Unwatch(Runtime::IDynamicObject& object)
{
    if (Core::IEventProvider* changes = ChangeEventProviderOf(object)) {
        // The flag given to Watch is not stored, so both commands are taken off whichever of them
        // were added.
        changes->RemoveListenerRef(m_valueChangedCommand);
        changes->RemoveListenerRef(m_stateChangedCommand);
    }
    m_metadataWatchers.erase(&object);
}

void CSkinModel::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    if (enabled) {
        // Values are refreshed while the links still rest, then the links resume, and the flag and
        // the notification come last. Listeners thus find refreshed proxies and running links.
        for (DataModel::IProxyValueUpdate* proxy : m_proxies)
            proxy->UpdateValue();
        for (DataModel::IDisconnectAndPause* link : m_links)
            link->Pause(false);
        m_enabled = true;
        m_enabledProvider.Notify();
        return;
    }
    // Disabling runs the other way round: listeners are told, and read IsEnabled as false, before
    // the links are paused.
    m_enabled = false;
    m_enabledProvider.Notify();
    for (DataModel::IDisconnectAndPause* link : m_links)
        link->Pause(true);
}

void CSkinModel::Disconnect()
{
    SetEnabled(false);
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> persistent(m_persistentObjects.NewIterator());
    // This needs the persistent objects alive, so it comes before the disconnecting. The
    // dictionary keeps its entries until Clear.
    for (persistent->First(); !persistent->IsEnd(); persistent->Next())
        Unwatch(persistent->GetValue());
    m_metadataWatchers.clear();
    // The lists are taken first: a disconnected object may call back into the model.
    const std::vector<Core::IDisconnect*> disconnects = std::move(m_disconnects);
    const std::vector<DataModel::IDisconnectAndPause*> links = std::move(m_links);
    m_disconnects.clear();
    m_links.clear();
    m_proxies.clear();
    // Something added by such a callback lands in the emptied member list and waits for the next
    // Disconnect.
    for (Core::IDisconnect* object : disconnects)
        object->Disconnect();
    for (DataModel::IDisconnectAndPause* link : links)
        link->Disconnect();
}

void CSkinModel::Clear()
{
    Disconnect();
    m_exposedObjects.Clear();
    m_persistentObjects.Clear();
    m_objects.Clear();
    std::vector<std::unique_ptr<Core::IDestroy>> owned = std::move(m_ownedObjects);
    m_ownedObjects.clear();
    // A vector does not promise in which order it destroys its elements; resetting them one by one
    // gives first come, first destroyed.
    for (std::unique_ptr<Core::IDestroy>& adapter : owned)
        adapter.reset();
    m_requiredSet.Clear();
    m_exposedSet.Clear();
    // The engine goes after the objects, and a later GetOrCreateScriptEngine makes a new one.
    // Name, engine factory, script settings and file rule survive Clear.
    m_scriptEngine.reset();
}

} // namespace Vesk::AppEngine
