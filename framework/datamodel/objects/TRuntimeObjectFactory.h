#pragma once

#include <cstring>
#include <strings.h>

#include "framework/core/core/CCharString.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/IUnchangingNamedObjectsFactory.h"
#include "framework/core/runtime/TInterfaceIdentifier.h"

namespace Vesk::DataModel::Objects {

// A named factory: answers one name, asked for interface I, with a new object of one registered
// class, created through the class registry. The skin engine adds such factories (loaders of
// custom property values) to a metadata. C is the type the object is destroyed as. The name is
// matched without regard to ASCII case: skins declare "WAV_file_loader" where the loader of a
// custom property asks for "wav_file_loader". Name and class never change once the factory is
// made, so copies of a metadata share it. The plug-in file loaders' `TClassObjectFactory` of the
// product's design is this template.
template <class I, class C>
class TRuntimeObjectFactory : public Runtime::IUnchangingNamedObjectsFactory {
public:
    TRuntimeObjectFactory(const char* name, const char* classId) : m_name(name), m_classId(classId) {}

    void* CreateNamedObject(const char* name, const char* interfaceId, void* /*context*/) const override
    {
        if (name == nullptr || interfaceId == nullptr || std::strcmp(interfaceId, Runtime::TInterfaceIdentifier<I>::Get()) != 0 ||
            strcasecmp(m_name.GetString(), name) != 0)
            return nullptr;
        return Runtime::CreateObject(m_classId.GetString(), interfaceId);
    }
    bool DestroyNamedObject(void* object, const char* interfaceId) const override
    {
        if (interfaceId == nullptr || std::strcmp(interfaceId, Runtime::TInterfaceIdentifier<I>::Get()) != 0)
            return false;
        delete static_cast<C*>(object);
        return true;
    }
    Containers::IConstValueIterator<const char*>* NewNamesIterator() const override { return nullptr; }
    Runtime::IClonableNamedObjectsFactory* Clone() const override
    {
        return new TRuntimeObjectFactory(m_name.GetString(), m_classId.GetString());
    }

private:
    Core::CCharString m_name;
    Core::CCharString m_classId;
};

} // namespace Vesk::DataModel::Objects
