#pragma once

#include <cstring>

#include "framework/core/runtime/IObjectFactory.h"
#include "framework/core/runtime/TClassIdentifier.h"
#include "framework/core/runtime/TInterfaceIdentifier.h"

namespace Vesk::Runtime {

// Stateless factory of default-constructed C objects seen as I. One instance per (C, I): a
// function-local static made on first use and never freed (the registry does not own it).
template <class C, class I>
class TObjectFactory : public virtual IObjectFactory {
public:
    static TObjectFactory& GetInstance()
    {
        static TObjectFactory instance;
        return instance;
    }

    void* Create(const char* classId, const char* interfaceId) override
    {
        if (!Matches(classId, TClassIdentifier<C>::Get()) || !Matches(interfaceId, TInterfaceIdentifier<I>::Get()))
            return nullptr;
        I* object = new C();
        return object;
    }
    ~TObjectFactory() override = default;

    // Deletes an object made by this factory. Only the interface identifier is checked (an
    // object is handed back as I); true when it matched, even for a null object.
    virtual bool Destroy(const char* interfaceId, void* object)
    {
        if (!Matches(interfaceId, TInterfaceIdentifier<I>::Get()))
            return false;
        delete static_cast<I*>(object);
        return true;
    }

private:
    static bool Matches(const char* given, const char* own)
    {
        return given != nullptr && own != nullptr && std::strcmp(given, own) == 0;
    }
};

} // namespace Vesk::Runtime
