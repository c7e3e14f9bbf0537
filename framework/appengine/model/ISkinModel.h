#pragma once

#include "framework/appengine/model/IAppObjectsDictionary.h"
#include "framework/appengine/model/ISkinModelExposure.h"
#include "framework/appengine/model/SkinModelObjectFaces.h"
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/core/IDestroy.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/core/core/IEnable.h"
#include "framework/core/events/IEventProvider.h"
#include "framework/core/runtime/INamedObjectsFactory.h"
#include "framework/core/runtime/TTypeInfo.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/graphics/SkinFileAccess.h"

namespace Vesk::System {
class ITimerProvider;
class IThreadInvoker;
} // namespace Vesk::System

namespace Vesk::DataModel {
class IConstCollection;
class ICollection;
class IConstObjectsGroup;
class IObjectsGroup;
class IDisconnectAndPause;
namespace Objects {
class CCaptureParam;
class IConstAction;
class IConstActionProxy;
class IConstActionWrapper;
class ICustomPropertyInitFactory;
} // namespace Objects
} // namespace Vesk::DataModel

namespace Vesk::AppEngine {

class CModelState;
class IAppScriptEngine;
class IAppScriptEngineFactory;

// The live model of one skin: three dictionaries of named dynamic objects (every published
// object; the persistent objects that make up the skin state; the objects offered to an outer
// model), one registration operation per object kind and flavour, each of which publishes the
// object with its sub-objects and may take ownership of it, the links, proxies and disconnectable
// objects that make the model run, two change notifications and the skin's script engine.
//
// Every operation runs on the model's thread, the thread of the invoker it was built with; other
// threads reach its objects only through multi-thread proxies.
//
// Registration operations take (identifier, object, registration filter or null for everything,
// owned: 1 hands the object to the model, which destroys it when cleared) and answer true when
// everything the filter accepted was published.
class ISkinModel : public virtual Serialization::ISerializable, public virtual Core::IEnable {
public:
    // Serialize (write stream) and DeSerialize (read stream) come from ISerializable: the skin
    // state, written as the object "state".
    ~ISkinModel() override = default;

    // "" when the model has no name.
    virtual const char* GetName() const = 0;
    virtual void SetName(const char* name) = 0;
    virtual System::ITimerProvider* GetTimerProvider() const = 0;
    virtual System::IThreadInvoker* GetThreadInvoker() const = 0;
    virtual DataModel::Objects::ICustomPropertyInitFactory* GetPropertyFactory() const = 0;
    // Answers the previous factory.
    virtual DataModel::Objects::ICustomPropertyInitFactory*
    SetPropertyFactory(DataModel::Objects::ICustomPropertyInitFactory* factory) = 0;

    // Answers the previous factory (not owned).
    virtual IAppScriptEngineFactory* SetScriptEngineFactory(IAppScriptEngineFactory* factory) = 0;
    virtual void SetScriptSettings(bool jitEnabled, bool garbageCollectionEnabled) = 0;
    // The engine, created on first demand through the factory; null without a factory.
    virtual IAppScriptEngine* GetOrCreateScriptEngine() = 0;
    virtual IAppScriptEngine* GetScriptEngine() const = 0;
    // The rule for the files the skin names at run time: whether it is trusted, its own folder,
    // the user's folders. The engine made next takes the trust and the folder.
    virtual const Graphics::CSkinFileAccess& GetFileAccess() const = 0;

    // The state captures the persistent objects in the given serialization context.
    virtual void SaveState(CModelState& state, const Containers::IConstNamedAttributes* context) const = 0;
    // Applies the state to the persistent objects, with the model disabled meanwhile.
    virtual void LoadState(CModelState& state) = 0;

    // Registration, one operation per kind and flavour.
    virtual bool AddCaptureParam(const char* id, DataModel::Objects::CCaptureParam* object, const ISkinModelExposure* filter,
                                 int owned) = 0;
    virtual bool AddParam(const char* id, ICaptureParam* object, const ISkinModelExposure* filter, int owned) = 0;
    virtual bool AddParamWrapper(const char* id, ICaptureParamWrapper* object, const ISkinModelExposure* filter, int owned) = 0;
    virtual bool AddParamMTProxy(const char* id, ICaptureParamMTProxy* object, const ISkinModelExposure* filter, int owned) = 0;
    virtual bool AddParamTimerProxy(const char* id, ICaptureParamTimerProxy* object, const ISkinModelExposure* filter,
                                    int owned) = 0;
    virtual bool AddConstParam(const char* id, IConstCaptureParam* object, const ISkinModelExposure* filter, int owned) = 0;
    virtual bool AddConstParamWrapper(const char* id, IConstCaptureParamWrapper* object, const ISkinModelExposure* filter,
                                      int owned) = 0;
    virtual bool AddConstParamMTProxy(const char* id, IConstCaptureParamMTProxy* object, const ISkinModelExposure* filter,
                                      int owned) = 0;
    virtual bool AddConstParamTimerProxy(const char* id, IConstCaptureParamTimerProxy* object, const ISkinModelExposure* filter,
                                         int owned) = 0;
    virtual bool AddCurve(const char* id, ICaptureCurve* object, const ISkinModelExposure* filter, int owned) = 0;
    virtual bool AddCurveMTProxy(const char* id, ICaptureCurveMTProxy* object, const ISkinModelExposure* filter, int owned) = 0;
    virtual bool AddCurveTimerProxy(const char* id, ICaptureCurveTimerProxy* object, const ISkinModelExposure* filter,
                                    int owned) = 0;
    virtual bool AddConstCurve(const char* id, IConstCaptureCurve* object, const ISkinModelExposure* filter, int owned) = 0;
    virtual bool AddConstCurveWrapper(const char* id, IConstCaptureCurveWrapper* object, const ISkinModelExposure* filter,
                                      int owned) = 0;
    virtual bool AddConstCurveMTProxy(const char* id, IConstCaptureCurveMTProxy* object, const ISkinModelExposure* filter,
                                      int owned) = 0;
    virtual bool AddConstCurveTimerProxy(const char* id, IConstCaptureCurveTimerProxy* object, const ISkinModelExposure* filter,
                                         int owned) = 0;
    virtual bool AddString(const char* id, ICaptureString* object, const ISkinModelExposure* filter, int owned) = 0;
    virtual bool AddStringWrapper(const char* id, ICaptureStringWrapper* object, const ISkinModelExposure* filter, int owned) = 0;
    virtual bool AddStringMTProxy(const char* id, ICaptureStringMTProxy* object, const ISkinModelExposure* filter, int owned) = 0;
    virtual bool AddStringTimerProxy(const char* id, ICaptureStringTimerProxy* object, const ISkinModelExposure* filter,
                                     int owned) = 0;
    virtual bool AddConstString(const char* id, IConstCaptureString* object, const ISkinModelExposure* filter, int owned) = 0;
    virtual bool AddConstStringWrapper(const char* id, IConstCaptureStringWrapper* object, const ISkinModelExposure* filter,
                                       int owned) = 0;
    virtual bool AddConstStringMTProxy(const char* id, IConstCaptureStringMTProxy* object, const ISkinModelExposure* filter,
                                       int owned) = 0;
    virtual bool AddConstStringTimerProxy(const char* id, IConstCaptureStringTimerProxy* object, const ISkinModelExposure* filter,
                                          int owned) = 0;
    virtual bool AddSurface(const char* id, ICaptureSurface* object, const ISkinModelExposure* filter, int owned) = 0;
    virtual bool AddSurfaceMTProxy(const char* id, ICaptureSurfaceMTProxy* object, const ISkinModelExposure* filter,
                                   int owned) = 0;
    virtual bool AddSurfaceTimerProxy(const char* id, ICaptureSurfaceTimerProxy* object, const ISkinModelExposure* filter,
                                      int owned) = 0;
    virtual bool AddConstSurface(const char* id, IConstCaptureSurface* object, const ISkinModelExposure* filter, int owned) = 0;
    virtual bool AddConstSurfaceWrapper(const char* id, IConstCaptureSurfaceWrapper* object, const ISkinModelExposure* filter,
                                        int owned) = 0;
    virtual bool AddConstSurfaceMTProxy(const char* id, IConstCaptureSurfaceMTProxy* object, const ISkinModelExposure* filter,
                                        int owned) = 0;
    virtual bool AddConstSurfaceTimerProxy(const char* id, IConstCaptureSurfaceTimerProxy* object,
                                           const ISkinModelExposure* filter, int owned) = 0;
    virtual bool AddCustomProperty(const char* id, ICaptureCustomProperty* object, const ISkinModelExposure* filter,
                                   int owned) = 0;
    virtual bool AddCustomPropertyMTProxy(const char* id, ICaptureCustomPropertyMTProxy* object, const ISkinModelExposure* filter,
                                          int owned) = 0;
    virtual bool AddCustomPropertyTimerProxy(const char* id, ICaptureCustomPropertyTimerProxy* object,
                                             const ISkinModelExposure* filter, int owned) = 0;
    virtual bool AddConstCustomProperty(const char* id, IConstCaptureCustomProperty* object, const ISkinModelExposure* filter,
                                        int owned) = 0;
    virtual bool AddConstCustomPropertyMTProxy(const char* id, IConstCaptureCustomPropertyMTProxy* object,
                                               const ISkinModelExposure* filter, int owned) = 0;
    virtual bool AddConstCustomPropertyTimerProxy(const char* id, IConstCaptureCustomPropertyTimerProxy* object,
                                                  const ISkinModelExposure* filter, int owned) = 0;
    virtual bool AddAction(const char* id, DataModel::Objects::IConstAction* object, const ISkinModelExposure* filter,
                           int owned) = 0;
    virtual bool AddActionProxy(const char* id, DataModel::Objects::IConstActionProxy* object, const ISkinModelExposure* filter,
                                int owned) = 0;
    virtual bool AddActionWrapper(const char* id, DataModel::Objects::IConstActionWrapper* object,
                                  const ISkinModelExposure* filter, int owned) = 0;
    virtual bool AddConstCollection(const char* id, DataModel::IConstCollection* object, const ISkinModelExposure* filter,
                                    int owned) = 0;
    virtual bool AddCollection(const char* id, DataModel::ICollection* object, const ISkinModelExposure* filter, int owned) = 0;

    // The provider in a dynamic object of its own under id; the filter is not consulted (callers
    // test it). False when id is taken.
    virtual bool AddEventProvider(const char* id, Core::IEventProvider* provider, const ISkinModelExposure* filter,
                                  int owned) = 0;
    virtual bool AddObjectsGroup(const char* id, DataModel::IObjectsGroup* group, const ISkinModelExposure* filter,
                                 int owned) = 0;
    virtual bool AddConstObjectsGroup(const char* id, DataModel::IConstObjectsGroup* group, const ISkinModelExposure* filter,
                                      int owned) = 0;
    // Publishes every item of the metadata as id + ".meta." + name, each with its own
    // sub-objects; true when everything the filter accepted was published.
    virtual bool ExposeMetadata(const char* id, const Runtime::INamedObjectsFactory* metadata,
                                const ISkinModelExposure* filter) = 0;

    // A link is paused while the model is disabled and disconnected with it.
    virtual void AddLink(DataModel::IDisconnectAndPause* link, int owned) = 0;
    virtual void AddDisconnectable(Core::IDisconnect* object, int owned) = 0;
    // Forgets every occurrence of the object; it is neither disconnected nor destroyed.
    virtual void RemoveDisconnectable(Core::IDisconnect* object) = 0;
    // The model destroys the adapter (and what it holds) when cleared.
    virtual void AddOwnedObject(Core::IDestroy* adapter) = 0;

    virtual ISkinModelExposure& GetRequiredSet() = 0;
    virtual ISkinModelExposure& GetExposedSet() = 0;
    virtual void SetProxiesActive(bool active) = 0;

    // Puts an entry of the main dictionary (object null: the main dictionary's entry of id) into
    // the persistent-objects dictionary and watches it; false when none or when already there.
    virtual bool AddPersistentObject(const char* id, Runtime::IDynamicObject* object, bool stateFlag) = 0;
    // The same into the exposed-objects dictionary; true whenever an object was found.
    virtual bool AddExposedObject(const char* id, Runtime::IDynamicObject* object) = 0;

    virtual const IAppObjectsDictionary& GetExposedObjects() const = 0;
    virtual IAppObjectsDictionary& GetExposedObjects() = 0;
    virtual const IAppObjectsDictionary& GetPersistentObjects() const = 0;
    virtual IAppObjectsDictionary& GetPersistentObjects() = 0;
    virtual const IAppObjectsDictionary& GetObjects() const = 0;
    virtual IAppObjectsDictionary& GetObjects() = 0;
    // Removes id from the three dictionaries (stops watching it); the object's own sub-objects stay.
    virtual void RemoveObject(const char* id) = 0;

    // Notified when any watched object (or a metadata item of one) changes.
    virtual Core::IEventProvider& GetValueChangedEventProvider() = 0;
    // Notified when a persistent object watched with the state flag (or its metadata) changes.
    virtual Core::IEventProvider& GetStateChangedEventProvider() = 0;
    // Disables the model, stops watching, disconnects the objects and links, empties the lists.
    virtual void Disconnect() = 0;
    // Disconnect, then empties the dictionaries, destroys the owned objects, empties the rule
    // sets and destroys the script engine.
    virtual void Clear() = 0;
    // IsEnabled and SetEnabled come from IEnable.
    virtual Core::IEventProvider& GetEnabledEventProvider() = 0;
};

} // namespace Vesk::AppEngine

VESK_DECLARE_TYPE_INFO(Vesk::AppEngine::ISkinModel, "ISkinModel", "{B016A005-F4AF-4481-90F5-E26269045BAE}");
