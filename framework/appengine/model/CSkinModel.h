/*
 * Declares a model that holds named objects in one owning dictionary, points at some of them from
 * two others, and keeps the lists needed to pause and take apart what connects them. It starts
 * disabled, so objects and links can be registered before anything flows, and SetEnabled(true)
 * then refreshes the proxies and starts the links. Changes of persistent objects come out through
 * two event providers, the enabled state through a third. Disconnect stops the traffic but keeps
 * the dictionaries; Clear empties them too and leaves a model that can be filled again.
 */
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/appengine/model/CAppObjectsDictionary.h"
#include "framework/appengine/model/CSkinModelExposure.h"
#include "framework/appengine/model/ISkinModel.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"

namespace Vesk::DataModel {
// The model holds proxies by pointer, so this declaration is enough here; the source file that
// calls them includes the full interface.
class IProxyValueUpdate;
}

namespace Vesk::AppEngine {

// Declared without a body because Register takes it by reference only. Code that reads a kind's
// fields needs the full definition first.
template <class F>
struct SModelKind;

// The skin model (see ISkinModel). It owns the dynamic objects of its main dictionary and the
// objects handed over with owned 1 (through destroy adapters, destroyed in the order they came,
// after everything was disconnected), never the host objects published into it.
//
// Main thread (or the thread of the invoker it was built with) only: it takes no lock.
class CSkinModel : public virtual ISkinModel {
public:
    // The property factory and the message log may be null. The log receives the refused
    // identifiers of the main dictionary.
    CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
               DataModel::Objects::ICustomPropertyInitFactory* propertyFactory, Core::IMessageLog* log);
    // Disconnect, then Clear.
    ~CSkinModel() override;
    // A copy would be wrong: the two commands are bound to this very object, and the lists and the
    // engine would end up with two owners or none.
    CSkinModel(const CSkinModel&) = delete;
    CSkinModel& operator=(const CSkinModel&) = delete;

    // Replaces the main dictionary's log (hosts set one for the time of a load); answers the previous.
    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log);

    // The result tells whether writing succeeded and must be looked at. The work is done by a free
    // function that receives the whole model, as for DeSerialize, SaveState and LoadState.
    [[nodiscard]] bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Never null. The pointer reaches into the stored string, so it holds until the next SetName
    // or the end of the model.
    const char* GetName() const override { return m_name.c_str(); }
    void SetName(const char* name) override;
    // The timer provider and the invoker are fixed at construction and not owned. Collection items
    // take both from their parent model, so they have to outlive those models as well.
    System::ITimerProvider* GetTimerProvider() const override { return m_timerProvider; }
    System::IThreadInvoker* GetThreadInvoker() const override { return m_threadInvoker; }
    DataModel::Objects::ICustomPropertyInitFactory* GetPropertyFactory() const override { return m_propertyFactory; }
    // Answers the previous factory, so a caller can put it back afterwards. Neither the old nor
    // the new one is owned.
    DataModel::Objects::ICustomPropertyInitFactory*
    SetPropertyFactory(DataModel::Objects::ICustomPropertyInitFactory* factory) override;

    // Replacing the factory does not touch an engine that exists; the new one is used when the
    // next engine is made.
    IAppScriptEngineFactory* SetScriptEngineFactory(IAppScriptEngineFactory* factory) override;
    // Takes effect when an engine is created. Called later, the values wait until Clear has
    // dropped the current engine.
    void SetScriptSettings(bool jitEnabled, bool garbageCollectionEnabled) override;
    // Null when there is no engine yet and no factory is set, or when the factory could not make
    // one. The model keeps the ownership, so the pointer is good until Clear.
    IAppScriptEngine* GetOrCreateScriptEngine() override;
    // Never creates: it answers null until GetOrCreateScriptEngine has succeeded, and again after
    // Clear.
    IAppScriptEngine* GetScriptEngine() const override { return m_scriptEngine.get(); }
    // The skin's file rule, set before the build: its trust (only a skin from the product's own
    // skins folder is trusted; the engine made next may then reach the machine), its own folder and
    // the user's folders. A skin without trust and without a folder by default.
    void SetFileAccess(const Graphics::CSkinFileAccess& access) { m_fileAccess = access; }
    const Graphics::CSkinFileAccess& GetFileAccess() const override { return m_fileAccess; }
    // Read from the file rule at each call, so it can differ from what an already created engine
    // was told.
    [[nodiscard]] bool AreScriptsTrusted() const { return m_fileAccess.IsTrusted(); }

    void SaveState(CModelState& state, const Containers::IConstNamedAttributes* context) const override;
    void LoadState(CModelState& state) override;

    // In this family of operations owned is a number, and 1 is the value that hands the object
    // over. Otherwise the caller keeps it and must keep it alive while the model still points at
    // it.
    bool AddCaptureParam(const char* id, DataModel::Objects::CCaptureParam* object, const ISkinModelExposure* filter,
                         int owned) override;
    bool AddParam(const char* id, ICaptureParam* object, const ISkinModelExposure* filter, int owned) override;
    bool AddParamWrapper(const char* id, ICaptureParamWrapper* object, const ISkinModelExposure* filter, int owned) override;
    bool AddParamMTProxy(const char* id, ICaptureParamMTProxy* object, const ISkinModelExposure* filter, int owned) override;
    bool AddParamTimerProxy(const char* id, ICaptureParamTimerProxy* object, const ISkinModelExposure* filter,
                            int owned) override;
    bool AddConstParam(const char* id, IConstCaptureParam* object, const ISkinModelExposure* filter, int owned) override;
    bool AddConstParamWrapper(const char* id, IConstCaptureParamWrapper* object, const ISkinModelExposure* filter,
                              int owned) override;
    bool AddConstParamMTProxy(const char* id, IConstCaptureParamMTProxy* object, const ISkinModelExposure* filter,
                              int owned) override;
    bool AddConstParamTimerProxy(const char* id, IConstCaptureParamTimerProxy* object, const ISkinModelExposure* filter,
                                 int owned) override;
    bool AddCurve(const char* id, ICaptureCurve* object, const ISkinModelExposure* filter, int owned) override;
    bool AddCurveMTProxy(const char* id, ICaptureCurveMTProxy* object, const ISkinModelExposure* filter, int owned) override;
    bool AddCurveTimerProxy(const char* id, ICaptureCurveTimerProxy* object, const ISkinModelExposure* filter,
                            int owned) override;
    bool AddConstCurve(const char* id, IConstCaptureCurve* object, const ISkinModelExposure* filter, int owned) override;
    bool AddConstCurveWrapper(const char* id, IConstCaptureCurveWrapper* object, const ISkinModelExposure* filter,
                              int owned) override;
    bool AddConstCurveMTProxy(const char* id, IConstCaptureCurveMTProxy* object, const ISkinModelExposure* filter,
                              int owned) override;
    bool AddConstCurveTimerProxy(const char* id, IConstCaptureCurveTimerProxy* object, const ISkinModelExposure* filter,
                                 int owned) override;
    bool AddString(const char* id, ICaptureString* object, const ISkinModelExposure* filter, int owned) override;
    bool AddStringWrapper(const char* id, ICaptureStringWrapper* object, const ISkinModelExposure* filter, int owned) override;
    bool AddStringMTProxy(const char* id, ICaptureStringMTProxy* object, const ISkinModelExposure* filter, int owned) override;
    bool AddStringTimerProxy(const char* id, ICaptureStringTimerProxy* object, const ISkinModelExposure* filter,
                             int owned) override;
    bool AddConstString(const char* id, IConstCaptureString* object, const ISkinModelExposure* filter, int owned) override;
    bool AddConstStringWrapper(const char* id, IConstCaptureStringWrapper* object, const ISkinModelExposure* filter,
                               int owned) override;
    bool AddConstStringMTProxy(const char* id, IConstCaptureStringMTProxy* object, const ISkinModelExposure* filter,
                               int owned) override;
    bool AddConstStringTimerProxy(const char* id, IConstCaptureStringTimerProxy* object, const ISkinModelExposure* filter,
                                  int owned) override;
    bool AddSurface(const char* id, ICaptureSurface* object, const ISkinModelExposure* filter, int owned) override;
    bool AddSurfaceMTProxy(const char* id, ICaptureSurfaceMTProxy* object, const ISkinModelExposure* filter, int owned) override;
    bool AddSurfaceTimerProxy(const char* id, ICaptureSurfaceTimerProxy* object, const ISkinModelExposure* filter,
                              int owned) override;
    bool AddConstSurface(const char* id, IConstCaptureSurface* object, const ISkinModelExposure* filter, int owned) override;
    bool AddConstSurfaceWrapper(const char* id, IConstCaptureSurfaceWrapper* object, const ISkinModelExposure* filter,
                                int owned) override;
    bool AddConstSurfaceMTProxy(const char* id, IConstCaptureSurfaceMTProxy* object, const ISkinModelExposure* filter,
                                int owned) override;
    bool AddConstSurfaceTimerProxy(const char* id, IConstCaptureSurfaceTimerProxy* object, const ISkinModelExposure* filter,
                                   int owned) override;
    bool AddCustomProperty(const char* id, ICaptureCustomProperty* object, const ISkinModelExposure* filter, int owned) override;
    bool AddCustomPropertyMTProxy(const char* id, ICaptureCustomPropertyMTProxy* object, const ISkinModelExposure* filter,
                                  int owned) override;
    bool AddCustomPropertyTimerProxy(const char* id, ICaptureCustomPropertyTimerProxy* object, const ISkinModelExposure* filter,
                                     int owned) override;
    bool AddConstCustomProperty(const char* id, IConstCaptureCustomProperty* object, const ISkinModelExposure* filter,
                                int owned) override;
    bool AddConstCustomPropertyMTProxy(const char* id, IConstCaptureCustomPropertyMTProxy* object,
                                       const ISkinModelExposure* filter, int owned) override;
    bool AddConstCustomPropertyTimerProxy(const char* id, IConstCaptureCustomPropertyTimerProxy* object,
                                          const ISkinModelExposure* filter, int owned) override;
    bool AddAction(const char* id, DataModel::Objects::IConstAction* object, const ISkinModelExposure* filter,
                   int owned) override;
    bool AddActionProxy(const char* id, DataModel::Objects::IConstActionProxy* object, const ISkinModelExposure* filter,
                        int owned) override;
    bool AddActionWrapper(const char* id, DataModel::Objects::IConstActionWrapper* object, const ISkinModelExposure* filter,
                          int owned) override;
    bool AddConstCollection(const char* id, DataModel::IConstCollection* object, const ISkinModelExposure* filter,
                            int owned) override;
    bool AddCollection(const char* id, DataModel::ICollection* object, const ISkinModelExposure* filter, int owned) override;

    // The filter is not looked at here, and the provider is filed in the main dictionary without
    // being subscribed to. False means that the dictionary refused the identifier.
    bool AddEventProvider(const char* id, Core::IEventProvider* provider, const ISkinModelExposure* filter, int owned) override;
    bool AddObjectsGroup(const char* id, DataModel::IObjectsGroup* group, const ISkinModelExposure* filter, int owned) override;
    bool AddConstObjectsGroup(const char* id, DataModel::IConstObjectsGroup* group, const ISkinModelExposure* filter,
                              int owned) override;
    // There is no owned argument, so the metadata stays with the caller.
    bool ExposeMetadata(const char* id, const Runtime::INamedObjectsFactory* metadata, const ISkinModelExposure* filter) override;

    // Null is ignored. The link is paused at once if the model is disabled, and Disconnect both
    // disconnects it and forgets it.
    void AddLink(DataModel::IDisconnectAndPause* link, int owned) override;
    void AddDisconnectable(Core::IDisconnect* object, int owned) override;
    // An object that dies before the model disconnects must be taken out with this, since
    // Disconnect calls it through a plain pointer.
    void RemoveDisconnectable(Core::IDisconnect* object) override;
    // Takes the adapter over; null is ignored. It is destroyed in Clear, not in Disconnect.
    void AddOwnedObject(Core::IDestroy* adapter) override;

    // The references to both sets stay good for the life of the model. Clear empties the sets,
    // Disconnect leaves them as they are.
    ISkinModelExposure& GetRequiredSet() override { return m_requiredSet; }
    ISkinModelExposure& GetExposedSet() override { return m_exposedSet; }
    // Reaches the proxies listed at the time of the call; one added later is not switched. It is
    // independent of SetEnabled, which asks the proxies for a single refresh.
    void SetProxiesActive(bool active) override;

    // With a null object the id is looked up in the main dictionary. False means that nothing was
    // found or the id was refused. With stateFlag true a change is reported as a state change in
    // addition to a value change.
    bool AddPersistentObject(const char* id, Runtime::IDynamicObject* object, bool stateFlag) override;
    // Unlike AddPersistentObject this subscribes to nothing, and it answers true even when the id
    // was already exposed.
    bool AddExposedObject(const char* id, Runtime::IDynamicObject* object) override;

    // The dictionaries are handed out live, not as copies, and the exposed one does not own its
    // objects.
    const IAppObjectsDictionary& GetExposedObjects() const override { return m_exposedObjects; }
    IAppObjectsDictionary& GetExposedObjects() override { return m_exposedObjects; }
    const IAppObjectsDictionary& GetPersistentObjects() const override { return m_persistentObjects; }
    // An entry added directly here is not watched, and one removed directly keeps its listeners,
    // because Disconnect finds the objects to unsubscribe by walking this dictionary. Use
    // AddPersistentObject and RemoveObject instead.
    IAppObjectsDictionary& GetPersistentObjects() override { return m_persistentObjects; }
    const IAppObjectsDictionary& GetObjects() const override { return m_objects; }
    IAppObjectsDictionary& GetObjects() override { return m_objects; }
    // Takes the id out of the three dictionaries and ends the subscriptions of the object found
    // under it. Links and disconnectables that refer to the object are not touched.
    void RemoveObject(const char* id) override;

    // Notifies on a change of a persistent object, whatever its stateFlag.
    Core::IEventProvider& GetValueChangedEventProvider() override { return m_valueChangedProvider; }
    // Notifies only for persistent objects added with stateFlag true. Such a change raises the
    // value event as well.
    Core::IEventProvider& GetStateChangedEventProvider() override { return m_stateChangedProvider; }
    // May be repeated. The objects can still be found afterwards, but their changes are no longer
    // reported and the links are gone, so enabling again does not bring them back.
    void Disconnect() override;
    void Clear() override;
    bool IsEnabled() const override { return m_enabled; }
    // Setting the current value does nothing and notifies nobody, so listeners hear of real
    // changes only.
    void SetEnabled(bool enabled) override;
    Core::IEventProvider& GetEnabledEventProvider() override { return m_enabledProvider; }
    // The same provider as GetEnabledEventProvider, given as a pointer; here it is never null.
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enabledProvider; }

    // The proxy list (refreshed when the model is enabled); for the registration steps.
    void AddProxy(DataModel::IProxyValueUpdate* proxy);

private:
    // The one registration behind every operation of a kind (see SkinModelRegistration.cpp).
    template <class F, class Object>
    bool Register(const SModelKind<F>& kind, const char* id, Object* object, const ISkinModelExposure* filter, int owned);
    bool ExposeMetadataItem(const char* full, const Runtime::INamedObjectsFactory& metadata, const char* item,
                            const ISkinModelExposure* filter);
    // Subscribes the commands to the object's change event and to its metadata, as far as it has
    // either.
    void Watch(Runtime::IDynamicObject& object, bool stateFlag);
    // Must run while the object is alive, since it asks the object for its event provider again.
    void Unwatch(Runtime::IDynamicObject& object);
    // Target of m_valueChangedCommand. The event does not say which object changed.
    void NotifyValueChanged() { m_valueChangedProvider.Notify(); }
    void NotifyStateChanged() { m_stateChangedProvider.Notify(); }

    // Borrowed pointers; a link handed over has its owner in m_ownedObjects.
    std::vector<DataModel::IDisconnectAndPause*> m_links;
    // Borrowed as well, and it includes the script engine once that exists. Disconnect calls the
    // entries in the order they were added, before the links.
    std::vector<Core::IDisconnect*> m_disconnects;
    // Proxies are not owned through this list, and Disconnect empties it without calling them.
    std::vector<DataModel::IProxyValueUpdate*> m_proxies;
    std::vector<std::unique_ptr<Core::IDestroy>> m_ownedObjects;
    // Keyed by address, with at most one entry per object. The watchers are built with references
    // to the two commands, which are declared further down and so destroyed earlier; the
    // destructor therefore relies on Disconnect to empty this map first.
    std::unordered_map<Runtime::IDynamicObject*, std::unique_ptr<Core::IDestroy>> m_metadataWatchers;
    System::ITimerProvider* m_timerProvider;
    System::IThreadInvoker* m_threadInvoker;
    // Points at objects that the main dictionary may own, so it has to be cleared before that one.
    CAppObjectsDictionary m_persistentObjects;
    CAppObjectsDictionary m_exposedObjects;
    // The owning dictionary, and the one that is given the message log.
    CAppObjectsDictionary m_objects;
    std::string m_name;
    Core::CEventProvider m_stateChangedProvider;
    Core::CEventProvider m_valueChangedProvider;
    Core::CEventProvider m_enabledProvider;
    // One command serves every watched object, and the same command is named again to unsubscribe.
    // Both commands hold the address of this model.
    Core::TCommand<CSkinModel> m_valueChangedCommand;
    Core::TCommand<CSkinModel> m_stateChangedCommand;
    // False at first, so links added during the build are paused until the first SetEnabled(true).
    bool m_enabled = false;
    CSkinModelExposure m_requiredSet;
    CSkinModelExposure m_exposedSet;
    IAppScriptEngineFactory* m_scriptEngineFactory = nullptr;
    // Owned here and also listed in m_disconnects, so it must not be destroyed while that entry
    // remains; Clear disconnects first.
    std::unique_ptr<IAppScriptEngine> m_scriptEngine;
    // Both switches are copied into the options when an engine is created and are not consulted
    // afterwards.
    bool m_scriptJitEnabled = true;
    bool m_scriptGarbageCollectionEnabled = true;
    Graphics::CSkinFileAccess m_fileAccess;
    DataModel::Objects::ICustomPropertyInitFactory* m_propertyFactory;
};

} // namespace Vesk::AppEngine
