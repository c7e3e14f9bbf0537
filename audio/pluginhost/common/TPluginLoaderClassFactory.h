#pragma once

#include <cstring>
#include <memory>

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/IObjectFactory.h"
#include "framework/datamodel/objects/IDynamicPropertyValueLoader.h"

namespace Vesk::Audio::PluginHost {

class IShellPluginChooser;
class IPluginLoadErrorDisplay;

// The class-registry factory of a plug-in file loader class L (its ClassId, constructed over the
// shell chooser and the load-error display): new loaders over the user-interface pieces given at
// registration, which live as long as the process. Set-up only.
template <class L>
class TPluginLoaderClassFactory : public Runtime::IObjectFactory {
public:
    TPluginLoaderClassFactory(IShellPluginChooser& chooser, IPluginLoadErrorDisplay& errors)
        : m_chooser(chooser), m_errors(errors)
    {
    }
    void* Create(const char* classId, const char* interfaceId) override
    {
        if (classId == nullptr || interfaceId == nullptr || std::strcmp(classId, L::ClassId) != 0 ||
            std::strcmp(interfaceId, DataModel::Objects::IDynamicPropertyValueLoader::InterfaceId) != 0)
            return nullptr;
        return static_cast<DataModel::Objects::IDynamicPropertyValueLoader*>(new L(m_chooser, m_errors));
    }

    // Registers L's factory once per process; true when new.
    static bool Register(IShellPluginChooser& chooser, IPluginLoadErrorDisplay& errors)
    {
        static std::unique_ptr<TPluginLoaderClassFactory> factory;
        if (factory)
            return false;
        factory = std::make_unique<TPluginLoaderClassFactory>(chooser, errors);
        return Runtime::RegisterClass(L::ClassId, DataModel::Objects::IDynamicPropertyValueLoader::InterfaceId, factory.get());
    }

private:
    IShellPluginChooser& m_chooser;
    IPluginLoadErrorDisplay& m_errors;
};

} // namespace Vesk::Audio::PluginHost
