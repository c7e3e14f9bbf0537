#pragma once

#include "framework/core/runtime/IDynamicObjectsDictionary.h"
#include "framework/core/runtime/INamedObjectsFactory.h"
#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::DataModel::Objects {

// Identifiers of the proxy faces (a capture interface joined with its update control) that the
// factory builds beside the capture interfaces themselves.
inline constexpr const char* kCaptureParamProxyId = "{A8AA2B66-EB69-4C72-9AC9-37369F16311C}";
inline constexpr const char* kConstCaptureParamProxyId = "{BAC12AE3-7DDA-424B-A108-5576161281A6}";
inline constexpr const char* kCaptureStringProxyId = "{F1B8BEA2-6A67-4A55-8861-D6F8FC80CB85}";
inline constexpr const char* kConstCaptureStringProxyId = "{38FB6757-9CDB-44F1-AAF0-873477AE0819}";
inline constexpr const char* kCaptureCurveProxyId = "{7DA8231B-9D60-4743-AF67-5D5DF1D40180}";
inline constexpr const char* kConstCaptureCurveProxyId = "{C4A61C8A-65F0-4933-8949-A12FDCE557FD}";
inline constexpr const char* kCaptureSurfaceProxyId = "{2492DF0E-0252-4F8E-9EBA-88F489CF775E}";
inline constexpr const char* kConstCaptureSurfaceProxyId = "{91338A77-B291-40CF-8C1F-05E09722D0B5}";
inline constexpr const char* kCaptureCustomPropertyProxyId = "{2224A92F-9E26-465A-910E-FEF1186B5FF1}";
inline constexpr const char* kConstCaptureCustomPropertyProxyId = "{EF6F657A-84DA-4B14-B207-16850C0956A4}";
inline constexpr const char* kValueDeSerializeId = "{D1F0A0F3-3AD5-4A22-8010-78E0372FD076}";
inline constexpr const char* kValueSerializeId = "{953AB8FA-6848-432F-8E73-D4F694BF659F}";
inline constexpr const char* kValueSerializableId = "{4D6801CB-A793-4C49-ABD4-A1DC158287FA}";

// A named-objects factory over one dictionary whose objects belong to another thread: instead of
// an object's own face it hands out a new proxy of it for the calling thread, chosen by the
// interface identifier from a process-wide registry (filled once, on first use). The context of
// CreateNamedObject is the proxy thread's invoker (a System::IThreadInvoker* passed as void*, or
// null for proxies that poll). The caller owns the result and destroys it through the interface
// it asked for, or with DestroyNamedObject and the same identifier. The dictionary and the source
// invoker must outlive the factory and every proxy made through it, and the dictionary must not
// change while a proxy is being made.
class CNamedObjectsMTProxyFactory : public virtual Runtime::INamedObjectsFactory {
public:
    CNamedObjectsMTProxyFactory(Runtime::IDynamicObjectsDictionary& dictionary, System::IThreadInvoker& sourceInvoker);
    ~CNamedObjectsMTProxyFactory() override;

    // Any thread. The new proxy connects on the source thread, through its invoker (a call from
    // another thread waits for it).
    void* CreateNamedObject(const char* name, const char* interfaceId, void* context) const override;
    // Any thread. The proxy disconnects on the source thread, through its invoker (a call from
    // another thread waits for it). True for every registered identifier (also with a null object, which deletes
    // nothing).
    bool DestroyNamedObject(void* object, const char* interfaceId) const override;
    // Any thread (the dictionary must not change meanwhile).
    Containers::IConstValueIterator<const char*>* NewNamesIterator() const override;

private:
    Runtime::IDynamicObjectsDictionary* m_dictionary;
    System::IThreadInvoker* m_sourceInvoker;
};

} // namespace Vesk::DataModel::Objects
