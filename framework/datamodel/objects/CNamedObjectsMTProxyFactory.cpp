/*
 * Builds proxies for objects that live on another thread, so that callers can read them and listen
 * to them from their own. CreateNamedObject finds the object in the dictionary, looks up the
 * interface identifier in a registry and runs the creation function stored there;
 * DestroyNamedObject uses the same identifier to reach the matching deletion function. The
 * description and serialization proxies defined here do their source-side work by handing short
 * commands to the source invoker and waiting for them. The registry is filled once and only read
 * afterwards, so lookups take no lock.
 */
#include "framework/datamodel/objects/CNamedObjectsMTProxyFactory.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "framework/core/core/IValueChangedEventProvider.h"
#include "framework/core/datamodel/CObjectInfo.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/events/TConstCommand.h"
#include "framework/core/serialization/IValueSerializable.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/datamodel/CEventProviderMTProxy.h"
#include "framework/datamodel/CProxyPoster.h"
#include "framework/datamodel/CaptureObjectProxies.h"
#include "framework/datamodel/objects/CConstActionMTProxy.h"

namespace Vesk::DataModel::Objects {

namespace {

// Compares the text, not the pointers. A null on either side never matches, so two nulls are
// unequal as well.
bool Is(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// A copy of an object's description, refreshed on the source thread when the source's record
// changed. Without a proxy invoker its listeners run on the source thread, at the change.
class CConstObjectInfoProxy : public virtual IConstObjectInfo {
public:
    CConstObjectInfoProxy(const IConstObjectInfo& source, System::IThreadInvoker* proxyInvoker,
                          System::IThreadInvoker* sourceInvoker)
        : m_source(&source), m_sourceInvoker(sourceInvoker), m_proxyInvoker(proxyInvoker),
          m_onSourceChanged(this, &CConstObjectInfoProxy::OnSourceChanged),
          m_notifyIfStale(this, &CConstObjectInfoProxy::NotifyIfStale), m_refresh(this, &CConstObjectInfoProxy::Refresh)
    {
        // The command lives on this stack frame, so the constructor depends on Invoke returning
        // only after Connect has run. By then the description has been copied, and the first
        // getter needs no trip to the source thread unless a change has come in since.
        Core::TCommand<CConstObjectInfoProxy> connect(this, &CConstObjectInfoProxy::Connect);
        m_sourceInvoker->Invoke(&connect, false);
    }
    CConstObjectInfoProxy(const CConstObjectInfoProxy&) = delete;
    CConstObjectInfoProxy& operator=(const CConstObjectInfoProxy&) = delete;

    const char* GetName() const override
    {
        RefreshIfStale();
        return m_info.GetName();
    }
    const char* GetDescription() const override
    {
        RefreshIfStale();
        return m_info.GetDescription();
    }
    // The copy's own clone of the source's metadata, as of the last refresh.
    const Runtime::IClonableNamedObjectsFactory* GetFactory() const override { return m_info.GetFactory(); }
    Core::IEventProvider& GetEventProvider() const override { return m_changed; }
    ~CConstObjectInfoProxy() override
    {
        m_poster.Cancel();
        // m_onSourceChanged is registered with the source by reference, so it must be removed
        // before the members are destroyed. The removal goes through the same invoker as the
        // registration did, and the destructor waits for it.
        Core::TCommand<CConstObjectInfoProxy> disconnect(this, &CConstObjectInfoProxy::Disconnect);
        m_sourceInvoker->Invoke(&disconnect, false);
    }

private:
    void Connect()
    {
        // Listening starts before the first copy. A change reported after registration marks the
        // copy stale again; with the two steps swapped, a change that fell between them would go
        // unnoticed.
        m_source->GetEventProvider().AddListenerRef(m_onSourceChanged);
        Refresh();
    }
    void Disconnect() { m_source->GetEventProvider().RemoveListenerRef(m_onSourceChanged); }
    void Refresh()
    {
        // Cleared before the copy, so a change reported while CopyFrom runs sets the flag again
        // and the next getter refreshes once more. Clearing it afterwards would erase that mark.
        m_stale.store(false);
        m_info.CopyFrom(*m_source);
    }
    // While the copy is current the getters read it directly; only a stale one costs a call to the
    // source thread. The const_cast is there because the getters are const while Invoke takes a
    // non-const command.
    void RefreshIfStale() const
    {
        if (m_stale.load())
            m_sourceInvoker->Invoke(const_cast<Core::TCommand<CConstObjectInfoProxy>*>(&m_refresh), false);
    }
    void OnSourceChanged()
    {
        // The flag goes up before anyone is told, so a listener that calls GetName from its
        // callback gets a fresh copy rather than the old one.
        m_stale.store(true);
        if (m_proxyInvoker != nullptr)
            m_poster.Post(*m_proxyInvoker, m_notifyIfStale, &m_posted);
        else
            m_changed.Notify();
    }
    // Runs when the posted command reaches the proxy's invoker. If a getter has refreshed the copy
    // in the meantime, listeners are not called: after a change followed by GetName, this command
    // finds m_stale false and stays silent.
    void NotifyIfStale()
    {
        if (m_stale.load())
            m_changed.Notify();
    }

    // Not owned. The destructor still uses the source to disconnect, so the source must live at
    // least that long.
    const IConstObjectInfo* m_source;
    System::IThreadInvoker* m_sourceInvoker;
    CObjectInfo m_info;
    System::IThreadInvoker* m_proxyInvoker;
    mutable System::CMTEventProvider m_changed;
    Core::TCommand<CConstObjectInfoProxy> m_onSourceChanged;
    // Set by OnSourceChanged and cleared by Refresh. It is atomic because getters test it on the
    // caller's thread while the source thread may be writing it.
    std::atomic<bool> m_stale{true};
    Core::TCommand<CConstObjectInfoProxy> m_notifyIfStale;
    Core::TCommand<CConstObjectInfoProxy> m_refresh;
    std::atomic<bool> m_posted{false};
    CProxyPoster m_poster;
};

// Reads a value on the source thread while the caller waits. One call at a time.
class CValueDeSerializeProxy : public virtual Serialization::IValueDeSerialize {
public:
    CValueDeSerializeProxy(Serialization::IValueDeSerialize& source, System::IThreadInvoker* sourceInvoker)
        : m_source(&source), m_sourceInvoker(sourceInvoker)
    {
    }
    // A null stream calls nothing and answers the previous result (false for the first call).
    bool DeSerialize(const Serialization::IReadDataHolder& holder) override
    {
        // Run takes no arguments and returns nothing, so the stream travels to it in m_stream and
        // the answer comes back in m_result. Both are plain members without a lock, which is why
        // two calls must not overlap.
        m_stream = &holder;
        Core::TCommand<CValueDeSerializeProxy> command(this, &CValueDeSerializeProxy::Run);
        m_sourceInvoker->Invoke(&command, false);
        // The holder belongs to the caller and is only borrowed for this call, so the pointer is
        // not kept.
        m_stream = nullptr;
        return m_result;
    }
    ~CValueDeSerializeProxy() override = default;

private:
    void Run()
    {
        if (m_stream != nullptr)
            m_result = m_source->DeSerialize(*m_stream);
    }

    Serialization::IValueDeSerialize* m_source;
    System::IThreadInvoker* m_sourceInvoker;
    const Serialization::IReadDataHolder* m_stream = nullptr;
    bool m_result = false;
};

// Writes a value on the source thread while the caller waits. One call at a time.
class CValueSerializeProxy : public virtual Serialization::IValueSerialize {
public:
    CValueSerializeProxy(const Serialization::IValueSerialize& source, System::IThreadInvoker* sourceInvoker)
        : m_source(&source), m_sourceInvoker(sourceInvoker)
    {
    }
    // Works like DeSerialize, but as a const method: the command is bound to a const Run, and the
    // stream and result members are mutable so that they can be filled from here.
    bool Serialize(Serialization::IWriteDataHolder& holder) const override
    {
        m_stream = &holder;
        Core::TConstCommand<CValueSerializeProxy> command(this, &CValueSerializeProxy::Run);
        m_sourceInvoker->Invoke(&command, false);
        m_stream = nullptr;
        return m_result;
    }
    ~CValueSerializeProxy() override = default;

private:
    void Run() const
    {
        if (m_stream != nullptr)
            m_result = m_source->Serialize(*m_stream);
    }

    const Serialization::IValueSerialize* m_source;
    System::IThreadInvoker* m_sourceInvoker;
    mutable Serialization::IWriteDataHolder* m_stream = nullptr;
    mutable bool m_result = false;
};

// Reads through one base and writes through the other, both aimed at the same source. Because the
// interfaces are inherited virtually, the bases' DeSerialize and Serialize also implement
// IValueSerializable, and no forwarding is needed here. Each base keeps its own stream and result.
class CValueSerializableProxy : public CValueDeSerializeProxy,
                                public CValueSerializeProxy,
                                public virtual Serialization::IValueSerializable {
public:
    CValueSerializableProxy(Serialization::IValueSerializable& source, System::IThreadInvoker* sourceInvoker)
        : CValueDeSerializeProxy(source, sourceInvoker), CValueSerializeProxy(source, sourceInvoker)
    {
    }
    ~CValueSerializableProxy() override = default;
};

// Puts a proxied event provider behind the value-changed interface, so listeners register with
// m_provider instead of with the source. The member is mutable because the const getter hands out
// a non-const reference.
class CValueChangedEventProviderMTProxy : public virtual Core::IValueChangedEventProvider {
public:
    CValueChangedEventProviderMTProxy(Core::IEventProvider& source, System::IThreadInvoker* proxyInvoker,
                                      System::IThreadInvoker* sourceInvoker)
        : m_provider(source, proxyInvoker, sourceInvoker)
    {
    }
    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_provider; }
    ~CValueChangedEventProviderMTProxy() override = default;

private:
    mutable CEventProviderMTProxy m_provider;
};

// The registry: identifier -> how to build and how to destroy the proxy.
using CreateFunction =
    std::function<void*(Runtime::IDynamicObject& object, const char* id, void* context, System::IThreadInvoker* source)>;
using DestroyFunction = std::function<bool(void* object, const char* id)>;

// create is given the identifier it was looked up by, because one function may serve two of them
// and must know which face to return.
struct CEntry {
    CreateFunction create;
    DestroyFunction destroy;
};

class CRegistry {
public:
    // A null or empty identifier is skipped; the first entry of an identifier stays.
    void Add(const char* id, CreateFunction create, DestroyFunction destroy)
    {
        if (id == nullptr || *id == '\0')
            return;
        m_entries.emplace(std::string(id), CEntry{std::move(create), std::move(destroy)});
    }
    // Matches the exact text of the identifier, including case and braces. The returned pointer
    // stays valid because entries are never removed and unordered_map does not move its elements
    // when it grows. Building a std::string from null is undefined, hence the early return.
    const CEntry* Find(const char* id) const
    {
        if (id == nullptr)
            return nullptr;
        const auto found = m_entries.find(std::string(id));
        return found != m_entries.end() ? &found->second : nullptr;
    }

private:
    std::unordered_map<std::string, CEntry> m_entries;
};

// Face must be the exact type whose pointer the creation function turned into void*. The faces of
// one proxy can lie at different addresses, so casting back to another type would delete through a
// wrong pointer. The lambda keeps ownId as a pointer, not a copy, so the text must outlive the
// registry.
template <class Face>
DestroyFunction DestroyAs(const char* ownId)
{
    return [ownId](void* object, const char* id) {
        if (!Is(id, ownId))
            return false;
        if (object != nullptr)
            delete static_cast<Face*>(object);
        return true;
    };
}

// The void* must have been made from a System::IThreadInvoker*; a pointer to a derived class
// converted straight to void* could point elsewhere in the object. Null passes through as null.
System::IThreadInvoker* ProxyInvoker(void* context)
{
    return static_cast<System::IThreadInvoker*>(context);
}

// Both identifiers of a capture kind build the same proxy over the object's capture face; the
// capture identifier returns the capture face, the proxy identifier the proxy face.
template <class Face, class ProxyFace, class Proxy>
void AddCaptureKind(CRegistry& registry, const char* captureId, const char* proxyId)
{
    CreateFunction create = [captureId, proxyId](Runtime::IDynamicObject& object, const char* id, void* context,
                                                 System::IThreadInvoker* source) -> void* {
        const bool asCapture = Is(id, captureId);
        if (!asCapture && !Is(id, proxyId))
            return nullptr;
        // The object is asked for its capture face even when the proxy identifier was requested,
        // since that identifier names a face of the proxy. An object without the capture face
        // yields null before anything is allocated.
        auto* face = static_cast<Face*>(object.QueryInterface(captureId));
        if (face == nullptr)
            return nullptr;
        auto* proxy = new Proxy(*face, ProxyInvoker(context), source);
        // The conversion to the requested face must happen before the pointer becomes void*.
        // Asking with captureId gives a Face* that DestroyAs<Face> deletes; asking with proxyId
        // gives a ProxyFace* for DestroyAs<ProxyFace>.
        if (asCapture)
            return static_cast<Face*>(proxy);
        return static_cast<ProxyFace*>(proxy);
    };
    registry.Add(captureId, create, DestroyAs<Face>(captureId));
    registry.Add(proxyId, create, DestroyAs<ProxyFace>(proxyId));
}

// The other identifiers: the object's face of the same identifier, wrapped by make.
template <class Face, class Result, class Make>
void AddSingle(CRegistry& registry, const char* id, Make make)
{
    CreateFunction create = [id, make](Runtime::IDynamicObject& object, const char* asked, void* context,
                                       System::IThreadInvoker* source) -> void* {
        if (!Is(asked, id))
            return nullptr;
        auto* face = static_cast<Face*>(object.QueryInterface(id));
        if (face == nullptr)
            return nullptr;
        // make returns the concrete proxy type; the cast to Result* comes first so that
        // DestroyAs<Result> can reverse it.
        return static_cast<Result*>(make(*face, ProxyInvoker(context), source));
    };
    registry.Add(id, create, DestroyAs<Result>(id));
}

// An identifier not registered here makes CreateNamedObject return null and DestroyNamedObject
// return false. A new entry's Face must match what QueryInterface returns for its identifier,
// because the trip through void* hides a mismatch from the compiler.
void Fill(CRegistry& registry)
{
    using Runtime::TTypeInfo;
    AddCaptureKind<ICaptureParam, ICaptureParamProxy, CCaptureParamMTProxy>(registry, TTypeInfo<ICaptureParam>::Id(),
                                                                            kCaptureParamProxyId);
    AddCaptureKind<IConstCaptureParam, IConstCaptureParamProxy, CConstCaptureParamMTProxy>(
        registry, TTypeInfo<IConstCaptureParam>::Id(), kConstCaptureParamProxyId);
    AddCaptureKind<ICaptureString, ICaptureStringProxy, CCaptureStringMTProxy>(registry, TTypeInfo<ICaptureString>::Id(),
                                                                               kCaptureStringProxyId);
    AddCaptureKind<IConstCaptureString, IConstCaptureStringProxy, CConstCaptureStringMTProxy>(
        registry, TTypeInfo<IConstCaptureString>::Id(), kConstCaptureStringProxyId);
    AddCaptureKind<ICaptureCurve, ICaptureCurveProxy, CCaptureCurveMTProxy>(registry, TTypeInfo<ICaptureCurve>::Id(),
                                                                            kCaptureCurveProxyId);
    AddCaptureKind<IConstCaptureCurve, IConstCaptureCurveProxy, CConstCaptureCurveMTProxy>(
        registry, TTypeInfo<IConstCaptureCurve>::Id(), kConstCaptureCurveProxyId);
    AddCaptureKind<ICaptureSurface, ICaptureSurfaceProxy, CCaptureSurfaceMTProxy>(registry, TTypeInfo<ICaptureSurface>::Id(),
                                                                                  kCaptureSurfaceProxyId);
    AddCaptureKind<IConstCaptureSurface, IConstCaptureSurfaceProxy, CConstCaptureSurfaceMTProxy>(
        registry, TTypeInfo<IConstCaptureSurface>::Id(), kConstCaptureSurfaceProxyId);
    AddCaptureKind<ICaptureCustomProperty, ICaptureCustomPropertyProxy, CCaptureCustomPropertyMTProxy>(
        registry, TTypeInfo<ICaptureCustomProperty>::Id(), kCaptureCustomPropertyProxyId);
    AddCaptureKind<IConstCaptureCustomProperty, IConstCaptureCustomPropertyProxy, CConstCaptureCustomPropertyMTProxy>(
        registry, TTypeInfo<IConstCaptureCustomProperty>::Id(), kConstCaptureCustomPropertyProxyId);

    AddSingle<IConstAction, IConstAction>(
        registry, IConstAction::InterfaceId,
        [](IConstAction& action, System::IThreadInvoker* proxyInvoker, System::IThreadInvoker* source) {
            return new CConstActionMTProxy(action, proxyInvoker, source);
        });
    // The three serialization proxies ignore the proxy invoker: they raise no notifications and
    // need only the source thread.
    AddSingle<Serialization::IValueDeSerialize, Serialization::IValueDeSerialize>(
        registry, kValueDeSerializeId,
        [](Serialization::IValueDeSerialize& face, System::IThreadInvoker*, System::IThreadInvoker* source) {
            return new CValueDeSerializeProxy(face, source);
        });
    AddSingle<Serialization::IValueSerialize, Serialization::IValueSerialize>(
        registry, kValueSerializeId,
        [](Serialization::IValueSerialize& face, System::IThreadInvoker*, System::IThreadInvoker* source) {
            return new CValueSerializeProxy(face, source);
        });
    AddSingle<Serialization::IValueSerializable, Serialization::IValueSerializable>(
        registry, kValueSerializableId,
        [](Serialization::IValueSerializable& face, System::IThreadInvoker*, System::IThreadInvoker* source) {
            return new CValueSerializableProxy(face, source);
        });
    AddSingle<IConstObjectInfo, IConstObjectInfo>(
        registry, kConstObjectInfoId,
        [](IConstObjectInfo& info, System::IThreadInvoker* proxyInvoker, System::IThreadInvoker* source) {
            return new CConstObjectInfoProxy(info, proxyInvoker, source);
        });
    // What gets wrapped is the event provider obtained from the face at creation, not the face
    // itself; the proxy goes on using that provider.
    AddSingle<Core::IValueChangedEventProvider, Core::IValueChangedEventProvider>(
        registry, kValueChangedEventProviderId,
        [](Core::IValueChangedEventProvider& face, System::IThreadInvoker* proxyInvoker, System::IThreadInvoker* source) {
            return new CValueChangedEventProviderMTProxy(face.GetValueChangedEventProvider(), proxyInvoker, source);
        });
}

// call_once makes callers that arrive during the filling wait until every entry is in. After that
// the map is read without a lock, so nothing may add to it later.
const CRegistry& Registry()
{
    static CRegistry registry;
    static std::once_flag filled;
    std::call_once(filled, [] { Fill(registry); });
    return registry;
}

} // namespace

CNamedObjectsMTProxyFactory::CNamedObjectsMTProxyFactory(Runtime::IDynamicObjectsDictionary& dictionary,
                                                         System::IThreadInvoker& sourceInvoker)
    : m_dictionary(&dictionary), m_sourceInvoker(&sourceInvoker)
{
    // Fills the registry now, so that the first request for a proxy does not have to.
    Registry();
}

CNamedObjectsMTProxyFactory::~CNamedObjectsMTProxyFactory() = default;

// Answers null in three cases: the dictionary has no such name, the identifier is not registered,
// or the object lacks the interface. The last is found out only inside the creation function.
void* CNamedObjectsMTProxyFactory::CreateNamedObject(const char* name, const char* interfaceId, void* context) const
{
    Runtime::IDynamicObject* object = m_dictionary->Find(name);
    if (object == nullptr)
        return nullptr;
    const CEntry* entry = Registry().Find(interfaceId);
    if (entry == nullptr || !entry->create)
        return nullptr;
    return entry->create(*object, interfaceId, context, m_sourceInvoker);
}

bool CNamedObjectsMTProxyFactory::DestroyNamedObject(void* object, const char* interfaceId) const
{
    const CEntry* entry = Registry().Find(interfaceId);
    if (entry == nullptr || !entry->destroy)
        return false;
    // The result can be ignored: the entry was found by the same identifier that its deletion
    // function checks against, so that check succeeds.
    entry->destroy(object, interfaceId);
    return true;
}

Containers::IConstValueIterator<const char*>* CNamedObjectsMTProxyFactory::NewNamesIterator() const
{
    // Names come straight from the dictionary, so an object is listed even if it offers none of
    // the registered interfaces.
    return m_dictionary->NewNamesIterator();
}

} // namespace Vesk::DataModel::Objects
